// The seven platform players of the game (music, five effects, voice) and the
// one listener they share: it starts a player once its file has opened and
// recycles players whose clips have ended.
#pragma once
#include "common/Types.h"
#include "osp/Media.h"

enum { NUM_SFX_PLAYERS = 5 };

class BadaAudioListener : public Osp::Media::IPlayerEventListener {
public:
    BadaAudioListener();
    ~BadaAudioListener() override;

    void OnPlayerOpened(Osp::Base::result r) override;
    void OnPlayerEndOfClip() override;
    void OnPlayerSeekCompleted(Osp::Base::result r) override {}
    void OnPlayerBuffering(int percent) override {}
    void OnPlayerErrorOccurred(Osp::Media::PlayerErrorReason r) override;
    void OnPlayerInterrupted() override {}
    void OnPlayerReleased() override {}

    void AudioPlayerPause(Osp::Media::Player* pCurrentPlayer);
    void AudioPlayerStop(Osp::Media::Player* pCurrentPlayer);
    void AudioPlayerPlay(Osp::Media::Player*) {}
    void AssignCurrentPlayer(Osp::Media::Player*) {}

    // Closes the voice player; a line that had not started yet has ended.
    void CloseVoicePlayer();

    Osp::Media::Player* _musicPlayer;
    Osp::Media::Player* _sfxPlayer[NUM_SFX_PLAYERS];
    Osp::Media::Player* _voicePlayer;
    bool Vocie_End;        // the voice player reached the end of its clip
    bool m_bVoiceFailed;   // the pending voice line could not start
    // Pending starts: set once a player was asked to open a file, cleared when
    // it has been started or has failed to start.
    bool _musFlag;
    bool _voiceFlag;
    bool _sfxFlag[NUM_SFX_PLAYERS];
    int last_music_id;
    int last_sfx_id;
    // Master-scaled volumes given to a player when it starts.
    u8 m_nSoundVolume;
    u8 m_nMusicVolume;

private:
    // Starts a pending player that has opened; false when its Play failed (the
    // player is then closed and its start no longer pending).
    bool StartIfOpened(Osp::Media::Player* player, bool& pending, u8 volume);
};

extern BadaAudioListener* _badaAudioListenerInstance;
// The sound id last given to each effect player, -1 once that player is closed.
extern int _sfxId[NUM_SFX_PLAYERS];
// The waterfall loop runs; player_num plays its latest copy.
extern bool Sound_Check_Loop;
extern int player_num;
