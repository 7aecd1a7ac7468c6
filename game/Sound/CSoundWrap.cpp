/*
 * Keeps a per-sound loaded table shared by every wrapper instance, with range-checked setters and
 * a query. Init resets only the resume, start and call flags; nothing here produces audio.
 */
#include "Sound/CSoundWrap.h"
#include "Sound/SoundTables.h"

// File scope lets the static SampleLoaded read it; constructing any wrapper clears the whole
// table.
static bool loaded[NUM_SOUNDS];

CSoundWrap::CSoundWrap()
    : m_bIsSoundAndMusicInitialized(false), m_bIsResumed(false), m_bIsStarted(false), m_bInPhoneCall(false),
      m_bMuteWhenInCall(false), m_bMasterVolume(0), m_bStoppedVol(false)
{
    for (int i = 0; i < NUM_SOUNDS; ++i)
        loaded[i] = false;
}

void CSoundWrap::SampleLoad(int idx, char*, int)
{
    // Ids outside 0..NUM_SOUNDS-1 are ignored; the data pointer and length are not kept.
    if (idx >= 0 && idx < NUM_SOUNDS)
        loaded[idx] = true;
}

void CSoundWrap::SampleFree(int idx)
{
    if (idx >= 0 && idx < NUM_SOUNDS)
        loaded[idx] = false;
}

bool CSoundWrap::SampleLoaded(int idx)
{
    return idx >= 0 && idx < NUM_SOUNDS && loaded[idx];
}

bool CSoundWrap::Init()
{
    m_bIsResumed = true;
    m_bIsStarted = false;
    m_bInPhoneCall = false;
    m_bMuteWhenInCall = false;
    m_bStoppedVol = false;
    return true;
}
