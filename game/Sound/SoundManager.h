// The game's one sound service: plays the numbered sounds (effects on five
// players, music on one) and the missions' voice lines (on one more) through the
// platform's media players, keeps the volumes, and once per frame turns the end
// of a voice line into a key tap and repeats the waterfall.
#pragma once
#include "Sound/SoundTables.h"
#include "common/Types.h"

class CSoundWrap;
class StreamingSound;

class SoundManager {
public:
    SoundManager();
    ~SoundManager();

    // Volumes 0..100 and mute.
    void SetMasterVolume(u8 vol);
    void SetSfxVolume(u8 vol);
    void SetMusicVolume(u8 vol);
    void ChangeSound(int vol);
    void ChangeMasterVolume(int changed);
    void setMute(bool isMute);
    void SetSoundStatus(bool status) { m_bPlaySounds = status; }

    // Playing by sound id (0..175); every sound plays once.
    void playSound(int soundId, int loopCount, int actorKey, int delay, int replayDelay, int priorityMod);
    void playSound(int soundId, int mode);
    // Nothing beyond 2000 (centimetres from the hero).
    void playSound1D(int soundId, int Distance);
    void playSound1D(int soundId, int Distance, int loopCount, int actorKey, int delay, int replayDelay, int priorityMod);
    void stopSound(int soundId, int mode);
    void stopAllSounds(bool bUseLockProcessing);
    void stopAllSoundsNoFades() { stopAllSounds(true); }
    bool PauseMusic();
    void ResumeMusic();

    // Voice lines.
    int LoadVoiceBuffers(int level, int mission, bool useLock, bool justOpenTheBloodyFile);
    void UnloadVoiceBuffers() { m_nLoadedLevelVoices = -1; }
    void PlayVoice(int level, int mission, int id);
    void PlayVoice(int) {}
    void StopVoice();
    void markVoiceEnded();
    void markMusicEnded();

    // Queries.
    bool isPlaying(int id);
    bool isMusicPlaying();
    // The id of the music the music player plays, -1 when it plays none
    // (isPlaying answers for any music).
    int PlayingMusicId();
    bool isPlaying() { return isMusicPlaying(); }
    int isSilence();
    bool isPlaying(int idLow, int idHigh);
    bool isVoicePlaying(int id);
    // The requested voice line is still to be heard: its player opens, plays or
    // is paused. A line stopped before its end stays requested, as its end is
    // never reported, but is no longer heard.
    bool isCurrentVoiceSounding();

    // Once per frame.
    void update();

    // Parts of a loading and streaming design that this game does not use.
    int loadNeededSounds(bool) { return 1; }
    int LoadSoundBuffers() { return 0; }
    void PreLoadFirstVoice() {}
    void LoadAmbianceMusic(bool, bool) {}
    void PlayAmbianceMusic(int, int) {}
    void destroy(bool) {}
    void stopFade(int) {}
    void lockProcessing() {}
    void unlockProcessing() {}
    void initialize(bool);

    CSoundWrap* m_soundWrap;
    bool m_bPlaySounds;
    int m_nCurrentVoice;        // the voice line requested, -1 when none
    int m_nVoiceCoolDownTime;   // updates left until the end-of-line tap
    int m_nLoadedLevelVoices;
    StreamingSound* m_VoiceOver;
    int current_level, current_mission;
    int m_nNumberVoices;
    int m_nNumberMusics;
    int m_nMusicToPlay;
    int m_nMusicToPlayLoop;
    StreamingSound* m_AmbianceMusic;
    u8 m_nMasterVolume, m_nSoundVolume, m_nMusicVolume;
    // Sounds whose file did not open: tried once, not again every frame.
    bool m_bUnopenable[NUM_SOUNDS];

private:
    // The scaled volumes: master x music / 100 and master x effects / 100.
    u8 ScaledMusicVolume() const { return (u8)(m_nMasterVolume * m_nMusicVolume / 100); }
    u8 ScaledSoundVolume() const { return (u8)(m_nMasterVolume * m_nSoundVolume / 100); }
    void PlayEffect(int soundId, const char* path);
    void PlayMusic(int soundId, const char* path);
};

// How many effect players last played this sound id.
int MaxNumPlayers(int id);
// Playback position (ms) of the first effect player that last played this id;
// 0 when none did.
long GetDuration_Sfx(int id);
