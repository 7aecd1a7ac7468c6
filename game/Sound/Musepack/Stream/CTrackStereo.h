// One source of the software mixer fed through four rotating buffers.
#pragma once
#include "common/Types.h"

class CTrackStereo {
public:
    enum { NUM_BUFFERS = 4 };

    CTrackStereo();
    ~CTrackStereo();

    void Init(int channel, int rate, int bufferSize, bool looping);
    void Cleanup();
    void Play();
    void Stop();
    void Pause();
    void SetVolume(int vol);
    void ClearSoundFile() { iTotalBuffersProcessed = 0; }
    // Fills buffer bufferNo (0..3), or with -1 the buffer that has been played
    // longest, with bufferSize bytes (-1: the track's buffer size; 0: none) and
    // queues it.
    void Update(signed char* buffer, int bufferNo, int bufferSize);

    int GetSourceState();
    int GetProcessedBuffer();
    int GetQueuedBuffer();
    bool IsPlaying();

    int iTotalBuffersProcessed, iBuffersProcessed, iQueuedBuffers;
    u8 m_nChannel;
    int m_rate;
    int m_bufferSize;
    unsigned long ulFormat;
    unsigned uiBuffers[NUM_BUFFERS];
    unsigned uiBuffer;
    unsigned uiSource;
    bool m_isBufferInited;
};
