/*
 * Runs the game's platform players from one shared event listener. A player that has been asked to
 * open a file is marked pending. When any player reports an open, every pending player that has
 * reached the opened state is started at the volume stored in the listener. Clip ends and errors
 * close players and reset the file-level `_sfxId` slots, which the sound manager reads to tell
 * which sound each effect player holds. The destructor stops, closes and deletes the music, voice
 * and effect players; the sound manager creates them and sets the pending flags.
 */
#include "Sound/BadaAudioListener.h"

#include "osp/Log.h"

using namespace Osp::Media;
using Osp::Base::IsFailed;

// The one listener the sound manager creates; the manager's player helpers return null while it is
// null.
BadaAudioListener* _badaAudioListenerInstance = nullptr;
// Indexed like `_sfxPlayer`; -1 marks a slot whose player was closed or failed, so a lookup by
// sound id never matches it.
int _sfxId[NUM_SFX_PLAYERS];
// Set when the waterfall effect starts on effect player `player_num`; the manager's update starts
// another copy while it is set, and stopping any playing effect clears it.
bool Sound_Check_Loop = false;
int player_num = 0;

// Every player starts null and every pending flag false; the volumes stay 0 until the manager
// stores scaled ones before opening a file.
BadaAudioListener::BadaAudioListener()
    : _musicPlayer(nullptr), _sfxPlayer(), _voicePlayer(nullptr), Vocie_End(false), m_bVoiceFailed(false),
      _musFlag(false), _voiceFlag(false), _sfxFlag(), last_music_id(0), last_sfx_id(0), m_nSoundVolume(0), m_nMusicVolume(0)
{
}

namespace {
// Stops a player that is opened, at its end, paused or playing, closes it when
// that leaves it stopped, and deletes it.
void ShutDown(Player*& player)
{
    if (!player)
        return;
    // Stop is called only in states that may hold a running or open clip, and a stopped player
    // only needs closing; any other state goes straight to delete.
    switch (player->GetState()) {
    case PLAYER_STATE_OPENED:
    case PLAYER_STATE_ENDOFCLIP:
    case PLAYER_STATE_PAUSED:
    case PLAYER_STATE_PLAYING:
        player->Stop();
        player->Close();
        break;
    case PLAYER_STATE_STOPPED:
        player->Close();
        break;
    default:
        break;
    }
    delete player;
    player = nullptr;
}
} // namespace

// Deleting the listener is what frees the players, although the sound manager created them.
BadaAudioListener::~BadaAudioListener()
{
    ShutDown(_musicPlayer);
    ShutDown(_voicePlayer);
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        ShutDown(_sfxPlayer[i]);
}

bool BadaAudioListener::StartIfOpened(Player* player, bool& pending, u8 volume)
{
    // With no start pending, no player, or a player not yet opened, there is nothing to do, and
    // the flag stays set for a later open event; true is returned so the caller sees no failure.
    if (!pending || !player || player->GetState() != PLAYER_STATE_OPENED)
        return true;
    // Cleared before Play, so a failed start is not tried again on the next open event.
    pending = false;
    if (IsFailed(player->Play())) {
        player->Close();
        return false;
    }
    // Volume is applied only after Play succeeds.
    player->SetVolume(volume);
    return true;
}

void BadaAudioListener::OnPlayerOpened(Osp::Base::result)
{
    // Every player's open event comes here; each pending player that has opened
    // starts, and one that fails to start does not hold up the others.
    StartIfOpened(_musicPlayer, _musFlag, m_nMusicVolume);
    // A voice line that cannot start is flagged, so the manager's update drops the current voice
    // id without scheduling a key tap.
    if (!StartIfOpened(_voicePlayer, _voiceFlag, m_nSoundVolume))
        m_bVoiceFailed = true;
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        // -1 makes the manager's isPlaying and duration lookups forget this slot's sound.
        if (!StartIfOpened(_sfxPlayer[i], _sfxFlag[i], m_nSoundVolume))
            _sfxId[i] = -1;
    }
}

void BadaAudioListener::OnPlayerEndOfClip()
{
    // Any clip's end recycles the effect players that have finished; players
    // whose start is still pending are left to open.
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        Player* p = _sfxPlayer[i];
        // Pending slots are skipped, so a player that has opened but not started yet is not closed
        // before OnPlayerOpened plays it.
        if (!p || _sfxFlag[i])
            continue;
        // A paused player is stopped before closing, and opened, ended and stopped ones close
        // directly; playing ones are left alone, so one effect's end does not cut off another.
        switch (p->GetState()) {
        case PLAYER_STATE_PAUSED:
            p->Stop();
            p->Close();
            _sfxId[i] = -1;
            break;
        case PLAYER_STATE_OPENED:
        case PLAYER_STATE_ENDOFCLIP:
        case PLAYER_STATE_STOPPED:
            p->Close();
            _sfxId[i] = -1;
            break;
        default:
            break;
        }
    }
    if (!_voicePlayer || _voiceFlag)
        return;
    PlayerState voice = _voicePlayer->GetState();
    // Vocie_End is set only on a real clip end, which lets the manager's update schedule the key
    // tap; a paused or stopped voice is closed without it.
    if (voice == PLAYER_STATE_ENDOFCLIP)
        Vocie_End = true;
    if (voice == PLAYER_STATE_PAUSED) {
        _voicePlayer->Stop();
        _voicePlayer->Close();
    } else if (voice == PLAYER_STATE_OPENED || voice == PLAYER_STATE_ENDOFCLIP || voice == PLAYER_STATE_STOPPED) {
        _voicePlayer->Close();
    }
}

// Each error event checks every player, because the callback gets only a reason and not the
// player; closing also clears the pending flag, so OnPlayerOpened will not start it.
void BadaAudioListener::OnPlayerErrorOccurred(PlayerErrorReason)
{
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        if (_sfxPlayer[i] && _sfxPlayer[i]->GetState() == PLAYER_STATE_ERROR) {
            _sfxPlayer[i]->Close();
            _sfxFlag[i] = false;
            _sfxId[i] = -1;
        }
    }
    if (_musicPlayer && _musicPlayer->GetState() == PLAYER_STATE_ERROR) {
        _musicPlayer->Close();
        _musFlag = false;
    }
    if (_voicePlayer && _voicePlayer->GetState() == PLAYER_STATE_ERROR)
        CloseVoicePlayer();
}

void BadaAudioListener::CloseVoicePlayer()
{
    if (!_voicePlayer)
        return;
    _voicePlayer->Close();
    _voiceFlag = false;
    // m_bVoiceFailed makes the manager's update drop the current voice id without the key tap.
    m_bVoiceFailed = true;
}

void BadaAudioListener::AudioPlayerPause(Player* pCurrentPlayer)
{
    // Only a playing player is paused; on failure the error is logged and the player keeps its
    // state.
    if (!pCurrentPlayer || pCurrentPlayer->GetState() != PLAYER_STATE_PLAYING)
        return;
    Osp::Base::result r = pCurrentPlayer->Pause();
    if (IsFailed(r))
        AppLog(">>>>>> (AudioPlayer::AudioPlayerPlay) Pause has failed: %s\n", Osp::Base::GetErrorMessage(r));
}

void BadaAudioListener::AudioPlayerStop(Player* pCurrentPlayer)
{
    if (!pCurrentPlayer)
        return;
    // Looping is cleared whatever the state; Stop is called only when the player is playing or
    // paused.
    if (pCurrentPlayer->IsLooping())
        pCurrentPlayer->SetLooping(false);
    PlayerState s = pCurrentPlayer->GetState();
    if (s == PLAYER_STATE_PLAYING || s == PLAYER_STATE_PAUSED)
        pCurrentPlayer->Stop();
}
