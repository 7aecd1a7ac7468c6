/*
 * Wraps one source of the Ulmar mixer and its four buffers. Init creates them once and picks the
 * 16-bit mono or stereo format. Update fills a buffer by index for the first fills, or with -1
 * takes back a played buffer, refills it and restarts the source if it has run dry. Cleanup stops
 * the source, unqueues and deletes everything, and the destructor calls it.
 */
#include "Sound/Musepack/Stream/CTrackStereo.h"

#include "Game.h"
#include "Ulmar/Ulmar.h"

CTrackStereo::CTrackStereo()
    : iTotalBuffersProcessed(0), iBuffersProcessed(0), iQueuedBuffers(0), m_nChannel(0), m_rate(0), m_bufferSize(0),
      ulFormat(ULMAR_FORMAT_STEREO16), uiBuffers(), uiBuffer(0), uiSource(0), m_isBufferInited(false)
{
}

CTrackStereo::~CTrackStereo()
{
    Cleanup();
}

void CTrackStereo::Init(int channel, int rate, int bufferSize, bool looping)
{
    m_nChannel = (u8)channel;
    m_rate = rate;
    m_bufferSize = bufferSize;
    // Buffers and source are created only once, so Init can be called again to change the format,
    // rate or size.
    if (!m_isBufferInited && !uiSource) {
        ulmarCreateBuffers(NUM_BUFFERS, uiBuffers);
        ulmarCreateSounds(1, &uiSource);
    }
    if (looping)
        ulmarSetSoundi(uiSource, ULMAR_LOOPING, 1);
    Stop();
    ulFormat = channel == 1 ? ULMAR_FORMAT_MONO16 : ULMAR_FORMAT_STEREO16;
    m_isBufferInited = true;
    iTotalBuffersProcessed = 0;
}

void CTrackStereo::Cleanup()
{
    iTotalBuffersProcessed = 0;
    if (uiSource) {
        Stop();
        if (!isApplicationClosing) {
            int queued = GetQueuedBuffer();
            for (int i = 0; i < queued; ++i) {
                unsigned id = 0;
                ulmarSoundUnqueue(uiSource, 1, &id);
            }
        }
        ulmarKillSounds(1, &uiSource);
        ulmarKillBuffers(NUM_BUFFERS, uiBuffers);
    }
    for (int i = 0; i < NUM_BUFFERS; ++i)
        uiBuffers[i] = 0;
    uiSource = 0;
    uiBuffer = 0;
    m_isBufferInited = false;
}

void CTrackStereo::Play()
{
    ulmarSoundPlay(uiSource);
}

void CTrackStereo::Stop()
{
    ulmarSoundStop(uiSource);
    ulmarSetSoundi(uiSource, ULMAR_BUFFER, 0);
}

void CTrackStereo::Pause()
{
    ulmarSoundPause(uiSource);
}

void CTrackStereo::SetVolume(int vol)
{
    // Example: 80 gives a gain of 0.8, and 100 is full scale.
    ulmarSetSoundf(uiSource, ULMAR_GAIN, vol / 100.0f);
}

void CTrackStereo::Update(signed char* buffer, int bufferNo, int bufferSize)
{
    bool refill = bufferNo == -1;
    if (refill) {
        // Only a buffer that has been played may be filled again.
        uiBuffer = 0;
        if (uiSource) {
            ulmarSoundUnqueue(uiSource, 1, &uiBuffer);
            ++iTotalBuffersProcessed;
        }
        if (!uiBuffer)
            return;
    } else {
        if (bufferNo < 0 || bufferNo >= NUM_BUFFERS)
            return;
        uiBuffer = uiBuffers[bufferNo];
    }
    // Example: -1 with a track buffer size of 18432 fills 18432 bytes.
    if (bufferSize == -1)
        bufferSize = m_bufferSize;
    if (bufferSize <= 0 || !buffer)
        return;
    ulmarSetBufferData(uiBuffer, (int)ulFormat, buffer, bufferSize, m_rate);
    ulmarSoundQueue(uiSource, 1, &uiBuffer);
    // A source that has played its whole queue stops; restarting it only on refills keeps the
    // first fills from starting playback before Play.
    if (refill && !IsPlaying() && GetQueuedBuffer() > 0)
        Play();
}

int CTrackStereo::GetSourceState()
{
    // With no source, ULMAR_INITIAL is returned, so IsPlaying reads false.
    int state = ULMAR_INITIAL;
    if (uiSource)
        ulmarGetSoundi(uiSource, ULMAR_SOURCE_STATE, &state);
    return state;
}

int CTrackStereo::GetProcessedBuffer()
{
    // Reset before the query so a missing source reads as zero; the same holds for
    // GetQueuedBuffer.
    iBuffersProcessed = 0;
    if (uiSource)
        ulmarGetSoundi(uiSource, ULMAR_BUFFERS_PROCESSED, &iBuffersProcessed);
    return iBuffersProcessed;
}

int CTrackStereo::GetQueuedBuffer()
{
    iQueuedBuffers = 0;
    if (uiSource)
        ulmarGetSoundi(uiSource, ULMAR_BUFFERS_QUEUED, &iQueuedBuffers);
    return iQueuedBuffers;
}

bool CTrackStereo::IsPlaying()
{
    return GetSourceState() == ULMAR_PLAYING;
}
