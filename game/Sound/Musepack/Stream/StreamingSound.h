// A playing Musepack stream (voice-over or ambience music): decodes in chunks
// and keeps the four buffers of its mixer track fed, with a loop count, a volume
// and a fade-out.
#pragma once
#include "common/Types.h"

#include <cstdio>

class CMpcStream;
class CTrackStereo;

class StreamingSound {
public:
    enum { STATUS_IDLE = 0, STATUS_PLAYING = 1, STATUS_LOOPING = 2, STATUS_PREPARED = 3 };
    enum { BUFFER_SIZE = 18432 };

    StreamingSound(int vol, bool isVoice);
    ~StreamingSound();

    void SetInputFile(FILE* file) { input = file; }
    void InitializeTrack(int offset, int size);
    void Play(int loop);
    void Update();
    void Stop(bool useLock);
    void StopFade(int time);
    void CleanUp();
    bool IsPlaying();
    void SetVolume(int vol);
    void DebugStatus(char*) {}
    void lockProcessing() {}
    void unlockProcessing() {}

    FILE* input;
    CMpcStream* m_mpcStream;
    int m_bufferSize;
    signed char* m_buffer;
    int m_rate;
    int m_channel;
    int m_nSample;
    int m_nLoop;          // loops still to play, minus one
    int m_resId;
    bool m_bFadeOut;
    u32 m_nFadeStart;
    u32 m_nFadeTime;
    int m_nFadeStartVolume;
    u32 m_lastUpdateTime;
    CTrackStereo* m_track;
    int m_status;
    int m_nSoundVolume;
    bool m_bIsVoice;

private:
    StreamingSound(const StreamingSound&) = delete;
    StreamingSound& operator=(const StreamingSound&) = delete;
    void EndFade();
    // Frames of the stream that fit the decode buffer.
    int FramesPerBuffer() const { return m_bufferSize / (m_channel * 2); }
};
