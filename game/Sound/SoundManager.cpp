/*
 * Plays the game's sounds through the platform players held by the shared listener. Effects take
 * the first free effect player, music has one player, and voice lines come from packs indexed by
 * level and mission. Each play call opens a file under /Res/ and marks the player pending, and the
 * listener starts it once the open completes at the master-scaled volumes. update, called each
 * frame, turns a finished voice line into a delayed SELECT key tap, repeats the waterfall effect
 * and closes players that are in error. Sound ids whose file failed to open are remembered and not
 * tried again.
 */
#include "Sound/SoundManager.h"

#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sound/BadaAudioListener.h"
#include "Sound/CSoundWrap.h"
#include "Sound/Musepack/Stream/StreamingSound.h"
#include "Sound/SoundTables.h"

#include "osp/Media.h"

#include <cstdio>

using namespace Osp::Media;
using Osp::Base::IsFailed;

namespace {
// Volumes are percentages clamped to 0..100.
const int MAX_VOLUME = 100;
// playSound1D plays nothing farther away than this.
const int MAX_1D_DISTANCE = 2000;
const int VOICE_TAP_DELAY = 20;   // updates from a voice line's end to its key tap
// Once the latest waterfall copy has played past this position, update starts another copy.
const int WATERFALL_REPEAT_MS = 1000;
// Voice ids are reduced modulo this before the pack lookup; example 1030 becomes 6.
const int VOICE_ID_WRAP = 1024;

enum { SOUND_PATH_SIZE = 64 };

BadaAudioListener* Listener()
{
    return _badaAudioListenerInstance;
}

Player* MusicPlayer()
{
    return Listener() ? Listener()->_musicPlayer : nullptr;
}

Player* VoicePlayer()
{
    return Listener() ? Listener()->_voicePlayer : nullptr;
}

Player* SfxPlayer(int i)
{
    return Listener() ? Listener()->_sfxPlayer[i] : nullptr;
}

bool IsIn(Player* p, PlayerState s)
{
    return p && p->GetState() == s;
}

u8 ClampVolume(int v)
{
    // Example: -5 gives 0 and 130 gives 100.
    return (u8)(v < 0 ? 0 : v > MAX_VOLUME ? MAX_VOLUME : v);
}

Player* NewPlayer(BadaAudioListener& listener)
{
    Player* p = new Player();
    // A player whose Construct fails is deleted and its slot left null; the play and volume paths
    // skip null slots.
    if (p && IsFailed(p->Construct(listener))) {
        delete p;
        p = nullptr;
    }
    return p;
}

void SetVolumeOf(Player* p, int volume)
{
    if (p)
        p->SetVolume(volume);
}

void BuildPath(char* path, const char* name)
{
    // snprintf cuts a path longer than 63 characters.
    snprintf(path, SOUND_PATH_SIZE, "/Res/%s", name);
}
} // namespace

SoundManager::SoundManager()
    : m_soundWrap(new CSoundWrap()), m_bPlaySounds(false), m_nCurrentVoice(-1), m_nVoiceCoolDownTime(-1),
      m_nLoadedLevelVoices(-1), m_VoiceOver(nullptr), current_level(0), current_mission(0), m_nNumberVoices(-1),
      m_nNumberMusics(-1), m_nMusicToPlay(-1), m_nMusicToPlayLoop(0), m_AmbianceMusic(nullptr), m_nMasterVolume(0),
      m_nSoundVolume(0), m_nMusicVolume(0)
{
    // -1 marks that no music is current.
    if (g_pGame)
        g_pGame->m_currentMusicIndex = -1;
    BadaAudioListener* listener = new BadaAudioListener();
    _badaAudioListenerInstance = listener;
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        _sfxId[i] = 0;
    for (bool& unopenable : m_bUnopenable)
        unopenable = false;
    Sound_Check_Loop = false;
    player_num = 0;
    if (!listener)
        return;
    // Each player is constructed with the listener, so all their events reach it.
    listener->_musicPlayer = NewPlayer(*listener);
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        listener->_sfxPlayer[i] = NewPlayer(*listener);
    listener->_voicePlayer = NewPlayer(*listener);
    // -1 so that no music id matches before the first play.
    listener->last_music_id = -1;
    listener->last_sfx_id = -1;
}

// Deleting the listener stops, closes and deletes every player.
SoundManager::~SoundManager()
{
    if (m_soundWrap) {
        for (int id = 0; id < NUM_SOUNDS; ++id)
            m_soundWrap->SampleFree(id);
    }
    delete m_soundWrap;
    m_soundWrap = nullptr;
    delete _badaAudioListenerInstance;
    _badaAudioListenerInstance = nullptr;
    delete m_VoiceOver;
    delete m_AmbianceMusic;
    m_VoiceOver = nullptr;
    m_AmbianceMusic = nullptr;
}

void SoundManager::initialize(bool)
{
    if (m_soundWrap)
        m_soundWrap->m_bIsSoundAndMusicInitialized = true;
}

// ---------------------------------------------------------------------------
// Volumes and mute

void SoundManager::SetMasterVolume(u8 vol)
{
    // The clamped master is stored and the master-scaled volumes are applied to every player.
    m_nMasterVolume = ClampVolume(vol);
    if (g_pGame)
        g_pGame->sound_master = m_nMasterVolume;
    SetVolumeOf(MusicPlayer(), ScaledMusicVolume());
    SetVolumeOf(VoicePlayer(), ScaledSoundVolume());
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        SetVolumeOf(SfxPlayer(i), ScaledSoundVolume());
}

void SoundManager::SetSfxVolume(u8 vol)
{
    // Unlike SetMasterVolume, players get the volume without master scaling, and the listener's
    // stored volume for later starts is not changed.
    m_nSoundVolume = ClampVolume(vol);
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        SetVolumeOf(SfxPlayer(i), m_nSoundVolume);
    SetVolumeOf(VoicePlayer(), m_nSoundVolume);
}

void SoundManager::SetMusicVolume(u8 vol)
{
    m_nMusicVolume = ClampVolume(vol);
    SetVolumeOf(MusicPlayer(), m_nMusicVolume);
}

void SoundManager::ChangeSound(int vol)
{
    // Example: master 90 with vol 20 clamps to 100.
    SetMasterVolume(ClampVolume(m_nMasterVolume + vol));
}

void SoundManager::ChangeMasterVolume(int changed)
{
    // All three volumes move by the same step, and the scaled ones are stored in the listener for
    // players started later; running effect players keep their volume.
    m_nMasterVolume = ClampVolume(m_nMasterVolume + changed);
    m_nMusicVolume = ClampVolume(m_nMusicVolume + changed);
    m_nSoundVolume = ClampVolume(m_nSoundVolume + changed);
    if (!Listener())
        return;
    Listener()->m_nMusicVolume = ScaledMusicVolume();
    Listener()->m_nSoundVolume = ScaledSoundVolume();
    SetVolumeOf(MusicPlayer(), Listener()->m_nMusicVolume);
    SetVolumeOf(VoicePlayer(), Listener()->m_nSoundVolume);
}

void SoundManager::setMute(bool isMute)
{
    // Music and voice are muted only when both players exist.
    if (MusicPlayer() && VoicePlayer()) {
        MusicPlayer()->SetMute(isMute);
        VoicePlayer()->SetMute(isMute);
    }
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        if (SfxPlayer(i))
            SfxPlayer(i)->SetMute(isMute);
    }
}

// ---------------------------------------------------------------------------
// Playing

void SoundManager::playSound(int soundId, int, int, int, int, int)
{
    // A sound id whose file once failed to open is never tried again.
    if (soundId < 0 || soundId >= NUM_SOUNDS || !Listener() || m_bUnopenable[soundId])
        return;
    char path[SOUND_PATH_SIZE];
    BuildPath(path, Sound_FileName[soundId]);
    // Volumes are stored before opening because the listener applies them when the open completes.
    Listener()->m_nMusicVolume = ScaledMusicVolume();
    Listener()->m_nSoundVolume = ScaledSoundVolume();
    // A MAPPING_FILE entry of 0 marks an effect, and any other value marks music.
    if (MAPPING_FILE[soundId] == 0)
        PlayEffect(soundId, path);
    else
        PlayMusic(soundId, path);
}

void SoundManager::PlayEffect(int soundId, const char* path)
{
    BadaAudioListener& l = *Listener();
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        Player* p = l._sfxPlayer[i];
        // Only an initialized or closed player is free; any other state stays in use until the
        // listener closes it.
        if (!p || (p->GetState() != PLAYER_STATE_INITIALIZED && p->GetState() != PLAYER_STATE_CLOSED))
            continue;
        // The waterfall loop follows the latest copy, which update restarts once it is past one
        // second.
        if (soundId == SOUND_WATERFALL) {
            Sound_Check_Loop = true;
            player_num = i;
        }
        l.last_sfx_id = soundId;
        if (IsFailed(p->OpenFile(Osp::Base::String(path), true))) {
            // Nothing will open on this player: it stays free.
            m_bUnopenable[soundId] = true;
            _sfxId[i] = -1;
            l._sfxFlag[i] = false;
        } else {
            // Pending: OnPlayerOpened starts it.
            _sfxId[i] = soundId;
            l._sfxFlag[i] = true;
        }
        // Only one player is used per call.
        return;
    }
    // No free effect player: the sound is dropped.
}

void SoundManager::PlayMusic(int soundId, const char* path)
{
    BadaAudioListener& l = *Listener();
    Player* p = l._musicPlayer;
    if (!p)
        return;
    PlayerState s = p->GetState();
    // Asking for the music that is already playing leaves it running.
    if (s == PLAYER_STATE_PLAYING && l.last_music_id == soundId)
        return;
    if (s == PLAYER_STATE_PLAYING || s == PLAYER_STATE_PAUSED)
        p->Stop();
    // A player that is not already closed is closed before the new file is opened.
    if (s != PLAYER_STATE_INITIALIZED && s != PLAYER_STATE_CLOSED)
        p->Close();
    l._musFlag = false;
    bool opened = !IsFailed(p->OpenFile(Osp::Base::String(path), true));
    m_bUnopenable[soundId] = !opened;
    l.last_music_id = soundId;
    l._musFlag = opened;
}

void SoundManager::playSound(int soundId, int)
{
    playSound(soundId, 1, 0, 0, 0, 0);
}

void SoundManager::playSound1D(int soundId, int Distance)
{
    // Example: a distance of 1500 plays and 2500 is dropped; distance does not change the volume.
    if (Distance <= MAX_1D_DISTANCE)
        playSound(soundId, 1, 0, 0, 0, 0);
}

void SoundManager::playSound1D(int soundId, int Distance, int, int, int, int, int)
{
    playSound1D(soundId, Distance);
}

void SoundManager::stopSound(int soundId, int)
{
    Player* music = MusicPlayer();
    // Only the current music id can be stopped; effect ids are ignored.
    if (!music || soundId != Listener()->last_music_id)
        return;
    if (IsIn(music, PLAYER_STATE_PLAYING) || IsIn(music, PLAYER_STATE_PAUSED))
        music->Stop();
}

void SoundManager::stopAllSounds(bool)
{
    if (IsIn(MusicPlayer(), PLAYER_STATE_PLAYING))
        MusicPlayer()->Stop();
    if (IsIn(VoicePlayer(), PLAYER_STATE_PLAYING))
        VoicePlayer()->Stop();
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        if (IsIn(SfxPlayer(i), PLAYER_STATE_PLAYING)) {
            SfxPlayer(i)->Stop();
            // Stopping any playing effect ends the waterfall loop.
            Sound_Check_Loop = false;
        }
    }
}

bool SoundManager::PauseMusic()
{
    Player* music = MusicPlayer();
    if (!music)
        return false;
    // A player that is not playing is closed instead, which drops a pending start so the music
    // will not begin later; true means only that a player exists.
    if (music->GetState() == PLAYER_STATE_PLAYING) {
        music->Pause();
    } else {
        music->Close();
        Listener()->_musFlag = false;
    }
    return true;
}

void SoundManager::ResumeMusic()
{
    if (IsIn(MusicPlayer(), PLAYER_STATE_PAUSED))
        MusicPlayer()->Play();
}

// ---------------------------------------------------------------------------
// Voice

int SoundManager::LoadVoiceBuffers(int level, int mission, bool, bool)
{
    // Only records the level and mission, and always reports 0.
    current_level = level;
    current_mission = mission;
    return 0;
}

void SoundManager::PlayVoice(int level, int mission, int id)
{
    if (id < 0)
        return;
    id %= VOICE_ID_WRAP;
    if (!g_pGame || !g_pGame->sound_voiceActive)
        return;
    if (level < 0 || level >= VOICE_LEVELS || mission < 0 || mission >= VOICE_MISSIONS)
        return;
    // Packs are laid out by level, then mission. Example: with four missions per level, level 2
    // mission 1 is pack 9.
    int pack = level * VOICE_MISSIONS + mission;
    // An id past the pack's length or an empty entry plays nothing and leaves the current line as
    // it was.
    if (id >= voice_pack_length[pack] || !voice_pack[pack] || !voice_pack[pack][id])
        return;
    Player* voice = VoicePlayer();
    if (!voice)
        return;
    BadaAudioListener& l = *Listener();
    char path[SOUND_PATH_SIZE];
    BuildPath(path, voice_pack[pack][id]);
    l.m_nSoundVolume = ScaledSoundVolume();

    PlayerState s = voice->GetState();
    if (s == PLAYER_STATE_PLAYING || s == PLAYER_STATE_ENDOFCLIP)
        voice->Stop();
    if (s != PLAYER_STATE_INITIALIZED && s != PLAYER_STATE_CLOSED)
        voice->Close();
    // Clearing the pending, failed and ended flags before opening keeps events from the old line
    // from ending the new one.
    l._voiceFlag = false;
    l.m_bVoiceFailed = false;
    l.Vocie_End = false;

    // A line whose file cannot be opened ends at once, so nothing waits for it.
    bool opened = !IsFailed(voice->OpenFile(Osp::Base::String(path), true));
    m_nCurrentVoice = opened ? id : -1;
    l._voiceFlag = opened;
}

void SoundManager::StopVoice()
{
    // While voices are off, nothing is stopped.
    if (!g_pGame || !g_pGame->sound_voiceActive)
        return;
    Player* voice = VoicePlayer();
    if (IsIn(voice, PLAYER_STATE_PLAYING) || IsIn(voice, PLAYER_STATE_PAUSED))
        voice->Stop();
}

void SoundManager::markVoiceEnded()
{
    // Runs once per line: m_nCurrentVoice is -1 afterwards, so a second end report starts no
    // second countdown.
    if (m_nCurrentVoice == -1)
        return;
    m_nCurrentVoice = -1;
    // update counts this down and taps SELECT when it reaches zero.
    m_nVoiceCoolDownTime = VOICE_TAP_DELAY;
}

void SoundManager::markMusicEnded()
{
    if (g_pGame)
        g_pGame->m_currentMusicIndex = -1;
}

// ---------------------------------------------------------------------------
// Queries

bool SoundManager::isPlaying(int id)
{
    if (id < 0 || id >= NUM_SOUNDS)
        return false;
    // All music ids share one player, so any music id reports whether any music plays.
    if (MAPPING_FILE[id] != 0)
        return isMusicPlaying();
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        // _sfxId holds the id given to each slot, so several copies of one effect can match.
        if (_sfxId[i] == id && IsIn(SfxPlayer(i), PLAYER_STATE_PLAYING))
            return true;
    }
    return false;
}

bool SoundManager::isMusicPlaying()
{
    return IsIn(MusicPlayer(), PLAYER_STATE_PLAYING);
}

int SoundManager::PlayingMusicId()
{
    return isMusicPlaying() ? Listener()->last_music_id : -1;
}

int SoundManager::isSilence()
{
    if (!m_bPlaySounds)
        return 1;
    return isMusicPlaying() ? 0 : 1;
}

bool SoundManager::isPlaying(int idLow, int idHigh)
{
    // Both ends outside the table on the same side give false; otherwise the ends are put in order
    // and clamped. Example: 12 and -3 become 0..12.
    if ((idLow < 0 && idHigh < 0) || (idLow >= NUM_SOUNDS && idHigh >= NUM_SOUNDS) || !m_soundWrap)
        return false;
    if (idLow > idHigh) {
        int t = idLow;
        idLow = idHigh;
        idHigh = t;
    }
    if (idLow < 0)
        idLow = 0;
    if (idHigh >= NUM_SOUNDS)
        idHigh = NUM_SOUNDS - 1;
    // The low end alone decides whether the range is treated as effects or music.
    if (MAPPING_FILE[idLow] == 0) {
        for (int id = idLow; id <= idHigh; ++id) {
            if (m_soundWrap->SamplePlaying(id))
                return true;
        }
        return false;
    }
    if (!m_AmbianceMusic)
        return false;
    // A requested music index wins over the game's current one; the answer is whether it lies
    // between the mapped indices of the two ends.
    int current = m_nMusicToPlay;
    if (current == -1 && g_pGame)
        current = g_pGame->m_currentMusicIndex;
    return current >= MAPPING_FILE[idLow] && current <= MAPPING_FILE[idHigh];
}

bool SoundManager::isVoicePlaying(int id)
{
    if (!m_VoiceOver || !m_VoiceOver->IsPlaying())
        return false;
    // -1 asks about any line.
    return id == -1 || id == m_nCurrentVoice;
}

bool SoundManager::isCurrentVoiceSounding()
{
    if (m_nCurrentVoice == -1)
        return false;
    Player* voice = VoicePlayer();
    // Opening and opened count too, so a line still waiting to start is already treated as
    // sounding.
    return IsIn(voice, PLAYER_STATE_OPENING) || IsIn(voice, PLAYER_STATE_OPENED) || IsIn(voice, PLAYER_STATE_PLAYING)
        || IsIn(voice, PLAYER_STATE_PAUSED);
}

// ---------------------------------------------------------------------------
// Per frame

void SoundManager::update()
{
    BadaAudioListener* l = Listener();
    // The listener sets Vocie_End from its end-of-clip event; it is consumed here at most once per
    // update.
    if (l && l->Vocie_End) {
        l->Vocie_End = false;
        markVoiceEnded();
    }
    // Example: set to 20 by markVoiceEnded, it reaches 0 on the twentieth decrement. From -1 it
    // only goes further negative, so no tap comes until it is set again.
    if (--m_nVoiceCoolDownTime == 0) {
        m_nVoiceCoolDownTime = -1;
        if (g_pGame) {
            // A SELECT press and release are sent to the game.
            g_pGame->KeyPressed(Key_SELECT);
            g_pGame->KeyReleased(Key_SELECT);
        }
    }

    // Each update in which the latest copy is past one second starts another copy on a free
    // player; if none is free, the request is dropped and tried again next update.
    if (Sound_Check_Loop && player_num >= 0 && player_num < NUM_SFX_PLAYERS && SfxPlayer(player_num)
        && SfxPlayer(player_num)->GetPosition() > WATERFALL_REPEAT_MS)
        playSound(SOUND_WATERFALL, 1, 0, 0, 0, 0);

    if (!l)
        return;
    // The same closing as OnPlayerErrorOccurred, run every frame; closing also clears the pending
    // start.
    if (IsIn(l->_musicPlayer, PLAYER_STATE_ERROR)) {
        l->_musicPlayer->Close();
        l->_musFlag = false;
    }
    if (IsIn(l->_voicePlayer, PLAYER_STATE_ERROR))
        l->CloseVoicePlayer();
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        if (IsIn(l->_sfxPlayer[i], PLAYER_STATE_ERROR)) {
            l->_sfxPlayer[i]->Close();
            l->_sfxFlag[i] = false;
            _sfxId[i] = -1;
        }
    }
    if (l->m_bVoiceFailed) {
        // The line could not play: it ends without the tap.
        l->m_bVoiceFailed = false;
        m_nCurrentVoice = -1;
    }
}

// ---------------------------------------------------------------------------

int MaxNumPlayers(int id)
{
    // Counts the effect slots whose last given id is id; closed or failed slots hold -1 and are
    // not counted.
    int n = 0;
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        if (_sfxId[i] == id)
            ++n;
    return n;
}

long GetDuration_Sfx(int id)
{
    // Returns the playback position of the first slot holding id, not the clip's length, and 0
    // when no slot holds it.
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        if (_sfxId[i] == id)
            return SfxPlayer(i) ? SfxPlayer(i)->GetPosition() : 0;
    }
    return 0;
}
