/*
 * Streams one Musepack track to a mixer track. InitializeTrack decodes the first four buffers from
 * the input file's offset, and Play starts the track with a loop count. Update, called each frame,
 * runs the fade-out, refills every buffer the track has played, and stops the sound when no data
 * is left. Stop rewinds the stream and tells the sound manager that the voice or music has ended.
 * SetInputFile must come before InitializeTrack; the byte buffer is kept across tracks and freed
 * only by the destructor.
 */
#include "Sound/Musepack/Stream/StreamingSound.h"

#include "Game.h"
#include "Sound/Musepack/CMpcStream.h"
#include "Sound/Musepack/Stream/CTrackStereo.h"
#include "Sound/SoundManager.h"

StreamingSound::StreamingSound(int vol, bool isVoice)
    : input(nullptr), m_mpcStream(nullptr), m_bufferSize(0), m_buffer(nullptr), m_rate(0), m_channel(0), m_nSample(0), m_nLoop(0),
      m_resId(0), m_bFadeOut(false), m_nFadeStart(0), m_nFadeTime(0), m_nFadeStartVolume(0), m_lastUpdateTime(0),
      m_track(nullptr), m_status(STATUS_IDLE), m_nSoundVolume(0), m_bIsVoice(isVoice)
{
    // m_track is still null here, so only the stored volume is set.
    SetVolume(vol);
}

StreamingSound::~StreamingSound()
{
    CleanUp();
    delete[] m_buffer;
}

void StreamingSound::CleanUp()
{
    delete m_track;
    delete m_mpcStream;
    m_track = nullptr;
    m_mpcStream = nullptr;
    m_status = STATUS_IDLE;
}

void StreamingSound::EndFade()
{
    if (!m_bFadeOut)
        return;
    m_bFadeOut = false;
    SetVolume(m_nFadeStartVolume);
}

void StreamingSound::InitializeTrack(int offset, int size)
{
    // Ending a running fade first lets the new track start at the volume the fade began from.
    EndFade();
    CleanUp();
    m_mpcStream = new CMpcStream(input);
    // -1 keeps the stream's own rate, and 16 gives short samples.
    if (!m_mpcStream || !m_mpcStream->Load(offset, size, -1, 16)) {
        CleanUp();
        return;
    }
    m_channel = m_mpcStream->GetChannel();
    m_rate = m_mpcStream->GetSamplingRate();
    m_bufferSize = BUFFER_SIZE;
    if (!m_buffer)
        m_buffer = new signed char[BUFFER_SIZE];
    m_track = new CTrackStereo();
    if (!m_buffer || !m_track) {
        CleanUp();
        return;
    }
    m_track->Init(m_channel, m_rate, m_bufferSize, false);
    m_track->SetVolume(m_nSoundVolume);
    // Each buffer gets one full decode, and a buffer that decodes nothing is not queued. Example:
    // stereo in 18432 bytes gives 4608 frames per buffer.
    for (int b = 0; b < CTrackStereo::NUM_BUFFERS; ++b) {
        int frames = m_mpcStream->Decode((short*)m_buffer, FramesPerBuffer(), false);
        if (frames > 0)
            m_track->Update(m_buffer, b, frames * m_channel * 2);
    }
    m_status = STATUS_PREPARED;
}

void StreamingSound::Play(int loop)
{
    if (!m_track)
        return;
    // Example: loop 1 gives 0 and loop 3 gives 2; Decode wraps the stream only while the count is
    // above 0.
    m_nLoop = loop - 1;
    m_lastUpdateTime = (u32)cGame::GetTime();
    m_track->Play();
    m_status = STATUS_PLAYING;
}

void StreamingSound::Update()
{
    if (!m_track)
        return;
    // A track that stopped with loops left moves to LOOPING, taking one from a positive count; the
    // refill loop below keeps running in that state.
    if (m_status == STATUS_PLAYING && !m_track->IsPlaying() && (m_nLoop > 0 || m_nLoop < -1)) {
        if (m_nLoop > 0)
            --m_nLoop;
        m_status = STATUS_LOOPING;
    }
    if (m_bFadeOut) {
        u32 elapsed = (u32)cGame::GetTime() - m_nFadeStart;
        // A fade of no time ends at once rather than dividing by its length.
        if (elapsed > m_nFadeTime || m_nFadeTime == 0) {
            EndFade();
            Stop(false);
            return;
        }
        // Linear ramp. Example: start volume 80, a 1000 ms fade and 250 ms elapsed give 750 * 80 /
        // 1000 = 60. The 64-bit product keeps long fades from overflowing.
        SetVolume((int)((long long)(m_nFadeTime - elapsed) * m_nFadeStartVolume / m_nFadeTime));
    }
    bool decodedAny = false;
    int processed;
    while ((m_status == STATUS_PLAYING || m_status == STATUS_LOOPING) && (processed = m_track->GetProcessedBuffer()) > 0) {
        int frames = m_mpcStream->Decode((short*)m_buffer, FramesPerBuffer(), m_nLoop > 0);
        // The stream is over when a pass decodes nothing and at most one buffer is still queued;
        // Stop then reports the end to the sound manager.
        if (frames == 0 && !decodedAny && m_track->GetQueuedBuffer() <= 1) {
            Stop(false);
            return;
        }
        decodedAny = decodedAny || frames > 0;
        m_track->Update(m_buffer, -1, frames * m_channel * 2);
        if (m_track->GetProcessedBuffer() >= processed)
            break; // the track took no buffer back
    }
}

void StreamingSound::Stop(bool)
{
    if (m_track) {
        m_track->Stop();
        // Rewinds the stream to its first sample.
        m_mpcStream->GoTo(0);
        m_status = STATUS_IDLE;
        // Lets the manager clear its current voice id or music index.
        SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
        if (sm) {
            if (m_bIsVoice)
                sm->markVoiceEnded();
            else
                sm->markMusicEnded();
        }
    }
    // Any fade ends, so the volume returns to where the fade began.
    EndFade();
}

void StreamingSound::StopFade(int time)
{
    if (m_bFadeOut)
        return;
    m_nFadeStartVolume = m_nSoundVolume;
    // A negative time becomes 0, which Update ends on its next call.
    m_nFadeTime = (u32)(time > 0 ? time : 0);
    m_nFadeStart = (u32)cGame::GetTime();
    m_bFadeOut = true;
}

bool StreamingSound::IsPlaying()
{
    return m_track && m_track->IsPlaying();
}

void StreamingSound::SetVolume(int vol)
{
    m_nSoundVolume = vol;
    if (m_track)
        m_track->SetVolume(vol);
}
