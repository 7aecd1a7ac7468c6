// A sample-mixer wrapper that the sound manager keeps; it holds bookkeeping only
// and plays nothing.
#pragma once
#include "common/Types.h"

class CSoundWrap {
public:
    CSoundWrap();
    ~CSoundWrap() {}

    void SampleLoad(int idx, char* _ptr, int length);
    void SampleFree(int idx);
    // The entry of the loaded table for a sound id; false outside the table.
    static bool SampleLoaded(int idx);
    bool SamplePlaying(int idx) { return false; }
    bool Init();
    void Start() {}
    void Stop() {}
    void Update() {}
    void Suspend() {}
    void Resume() {}
    void SetMasterVolume(u8) {}
    void SetSfxVolume(u8) {}
    void SetMusicVolume(u8) {}
    void SampleStart(int idx, bool loop, bool resetPitch) {}
    void SampleStop(int idx) {}
    void MusicStart(bool loop) {}
    void MusicStop() {}

    bool m_bIsSoundAndMusicInitialized;
    bool m_bIsResumed;
    bool m_bIsStarted;
    bool m_bInPhoneCall;
    bool m_bMuteWhenInCall;
    u8 m_bMasterVolume;
    bool m_bStoppedVol;
};
