// The media player: opens an mp3 file or a video file under a game path,
// decodes its sound while the shared output mixes it, and reports opening, the
// end of the clip and errors to its listener on the game thread.
//
// A video's clock is the output itself: the frames mixed while it plays. When
// the clock reaches the next picture, the mixing side posts an event, and the
// game thread decodes the picture into the buffer the player was constructed
// with (an overlay panel's). A video ends when both its sound and its last
// picture have played. Looping applies to sound-only clips.
//
// Only the game thread changes a player's state. The mixing side only notes that
// the clip ended or failed and posts an event; the state follows when the event
// is delivered, so the game sees a state change between frames, never within one.
//
// The game thread opens a file and sets up its decoders without any lock, then
// hands the ready sound (a SoundStream) to the mixing side under the engine
// lock; the mixing side takes it up at the start of its next mix and decodes it
// without that lock. What it no longer needs it puts away, and the game thread
// deletes that at its next hand-over. So neither side waits on the other's file
// work: the device's callback never waits on an open, and the game thread's
// player calls never wait on a decode.
#include "osp/Media.h"

#include "media/AudioEngine.h"
#include "media/SoundStream.h"
#include "media/SourceSessions.h"
#include "media/VideoDecoder.h"
#include "osp/Io.h"
#include "osp/Log.h"
#include "osp/Ui.h"
#include "ui/Overlay.h"

#include <algorithm>
#include <new>

using namespace Osp::Base;
using Platform::Media::EngineMutex;
using Platform::Media::SoundStream;

namespace Osp {
namespace Media {

namespace {
// Sounds that nobody plays any more, deleted when this goes out of scope: declared
// before the engine lock's guard, it closes their files after the lock is released.
struct UnusedSounds {
    ~UnusedSounds()
    {
        delete first;
        delete second;
    }
    SoundStream* first = nullptr;
    SoundStream* second = nullptr;
};
} // namespace

class PlayerCore : public Platform::Media::AudioSource {
public:
    PlayerCore(Player* owner, IPlayerEventListener* listener);
    ~PlayerCore() override;
    void BeginMix() override;
    void MixInto(int32_t* acc, int frames) override;
    void EndMix() override;

    // Game thread, with the engine lock held.
    void SetTicket(uint32_t ticket);
    // Gives the mixing side `sound` (null: none) in place of the one it plays,
    // from the start; the sounds this leaves unused go to `unused`.
    void HandOver(SoundStream* sound, UnusedSounds& unused);
    long long ClipMs() const { return m_clipFrames * 1000 / Platform::Media::OUTPUT_RATE; }
    // Game thread, without the engine lock: back to the clip's start, then in
    // state `next`. The pictures rewind at once, the sound at the next mix.
    void Restart(PlayerState next);
    PlayerState State() const;

    Player* m_pOwner;
    IPlayerEventListener* m_pListener;
    // Shared, under the engine lock. Only the game thread writes these; it reads
    // them without the lock.
    PlayerState m_state;
    uint32_t m_ticket;   // the open session; 0 when none
    int m_volume;
    bool m_muted;
    bool m_looping;
    bool m_hasSound;
    bool m_hasVideo;
    long long m_videoEndMs;
    long long m_nextFrameMs; // time of the next picture; -1 when none is left
    unsigned m_restarts;     // counts hand-overs and rewinds
    // Requests that the mixing side takes up in BeginMix, under the engine lock.
    SoundStream* m_pHandedOver; // to play instead of its sound (when m_replace)
    bool m_replace;
    bool m_rewind;              // its sound back to the start
    // What the mixing side reports, under the engine lock (a restart resets it).
    SoundStream* m_pPutAway;    // no longer played, for the game thread to delete
    bool m_ended;        // the clip played to its end (not looping)
    bool m_failed;       // the sound or the pictures could not be decoded
    bool m_audioEnded;   // the sound has played to its end (or there is none)
    long long m_framesPlayed; // output frames of the clip's sound mixed
    bool m_framePosted;    // a picture event is on its way to the game thread
    long long m_clipFrames; // output frames played: the clip's clock
    // The mixing side's own, from BeginMix to EndMix.
    SoundStream* m_pSound;
    unsigned m_mixRestarts;
    bool m_mixRewind;
    bool m_mixPlaying;
    bool m_mixSounding;
    int m_mixGain;
    bool m_mixLooping;
    int m_mixFrames;
    SoundStream::Outcome m_mixOutcome;
    // The game thread's own: the pictures, and the buffer they go to (null:
    // none; looked up again before each use).
    Platform::Media::VideoDecoder m_video;
    const void* m_pSurface;
    int m_surfaceWidth, m_surfaceHeight, m_surfacePitch;
    char m_gamePath[Osp::Io::MAX_GAME_PATH]; // the open file, to name it
    bool m_damageNamed;                      // its damaged pictures are told

private:
    // With the engine lock held: the clip's position back to its start; a mix
    // under way then reports nothing.
    void ResetPosition();
    void EndAudio();
    void AdvanceVideo(int frames);
};

namespace {
// Open sessions by ticket, so that an event finds its player (or nothing).
Platform::Media::SessionMap<PlayerCore> s_sessions;

const char* StateName(PlayerState s)
{
    static const char* const names[] = {"INITIALIZED", "OPENING", "OPENED", "ENDOFCLIP", "STOPPED", "PAUSED", "PLAYING", "CLOSED", "ERROR"};
    return (unsigned)s < 9 ? names[s] : "?";
}
} // namespace

PlayerCore::PlayerCore(Player* owner, IPlayerEventListener* listener)
    : m_pOwner(owner), m_pListener(listener), m_state(PLAYER_STATE_INITIALIZED), m_ticket(0), m_volume(100), m_muted(false),
      m_looping(false), m_hasSound(false), m_hasVideo(false), m_videoEndMs(0), m_nextFrameMs(-1), m_restarts(0),
      m_pHandedOver(nullptr), m_replace(false), m_rewind(false), m_pPutAway(nullptr), m_ended(false), m_failed(false),
      m_audioEnded(true), m_framesPlayed(0), m_framePosted(false), m_clipFrames(0), m_pSound(nullptr), m_mixRestarts(0),
      m_mixRewind(false), m_mixPlaying(false), m_mixSounding(false), m_mixGain(0), m_mixLooping(false), m_mixFrames(0),
      m_mixOutcome(SoundStream::SOUNDING), m_pSurface(nullptr), m_surfaceWidth(0), m_surfaceHeight(0), m_surfacePitch(0),
      m_gamePath(), m_damageNamed(false)
{
}

// Out of the mix by now: nothing else touches the sounds.
PlayerCore::~PlayerCore()
{
    SetTicket(0);
    delete m_pSound;
    delete m_pHandedOver;
    delete m_pPutAway;
}

void PlayerCore::SetTicket(uint32_t ticket)
{
    s_sessions.Rebind(this, m_ticket, ticket);
}

PlayerState PlayerCore::State() const
{
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_state;
}

void PlayerCore::HandOver(SoundStream* sound, UnusedSounds& unused)
{
    // The mixing side puts its sound away only when it takes up a hand-over, so
    // whatever it put away is collected here before the next hand-over.
    unused.first = m_pPutAway;
    unused.second = m_pHandedOver; // handed over before and never taken up
    m_pPutAway = nullptr;
    m_pHandedOver = sound;
    m_replace = true;
    m_rewind = false;
    m_hasSound = sound != nullptr;
    m_failed = false;
    ResetPosition();
}

void PlayerCore::ResetPosition()
{
    ++m_restarts;
    m_audioEnded = !m_hasSound;
    m_ended = false;
    m_framesPlayed = 0;
    m_framePosted = false;
    m_clipFrames = 0;
}

void PlayerCore::Restart(PlayerState next)
{
    if (m_hasVideo)
        m_video.Rewind();
    std::lock_guard<std::mutex> lock(EngineMutex());
    m_rewind = true;
    ResetPosition();
    m_nextFrameMs = m_hasVideo ? m_video.NextFrameMs() : -1;
    m_state = next;
}

void PlayerCore::BeginMix()
{
    if (m_replace) {
        m_pPutAway = m_pSound;
        m_pSound = m_pHandedOver;
        m_pHandedOver = nullptr;
        m_replace = false;
    }
    m_mixRewind = m_rewind;
    m_rewind = false;
    m_mixRestarts = m_restarts;
    m_mixPlaying = m_state == PLAYER_STATE_PLAYING && !m_ended && !m_failed;
    m_mixSounding = m_mixPlaying && !m_audioEnded && m_pSound;
    m_mixGain = m_muted ? 0 : m_volume;
    m_mixLooping = m_looping && !m_hasVideo;
}

void PlayerCore::MixInto(int32_t* acc, int frames)
{
    if (m_mixRewind && m_pSound)
        m_pSound->Rewind();
    m_mixFrames = m_mixPlaying ? frames : 0;
    m_mixOutcome = m_mixSounding ? m_pSound->Mix(acc, frames, m_mixGain, m_mixLooping) : SoundStream::SOUNDING;
}

void PlayerCore::EndMix()
{
    // A restart since BeginMix made this mix's outcome stale.
    if (m_restarts != m_mixRestarts || !m_mixPlaying)
        return;
    if (m_mixSounding) {
        m_framesPlayed = m_pSound->FramesPlayed();
        if (m_mixOutcome == SoundStream::FAILED) {
            m_failed = true;
            Platform::Media::PostMediaEvent(Platform::Media::EVENT_ERROR, m_ticket);
            return;
        }
        if (m_mixOutcome == SoundStream::ENDED)
            EndAudio();
    }
    if (m_hasVideo)
        AdvanceVideo(m_mixFrames);
}

void PlayerCore::EndAudio()
{
    m_audioEnded = true;
    if (m_hasVideo)
        return; // the pictures decide when the clip ends
    m_ended = true;
    Platform::Media::PostMediaEvent(Platform::Media::EVENT_END_OF_CLIP, m_ticket);
}

void PlayerCore::AdvanceVideo(int frames)
{
    m_clipFrames += frames;
    long long ms = ClipMs();
    if (!m_framePosted && m_nextFrameMs >= 0 && ms >= m_nextFrameMs) {
        m_framePosted = true;
        Platform::Media::PostMediaEvent(Platform::Media::EVENT_VIDEO_FRAME, m_ticket);
    }
    if (m_audioEnded && ms >= m_videoEndMs) {
        m_ended = true;
        Platform::Media::PostMediaEvent(Platform::Media::EVENT_END_OF_CLIP, m_ticket);
    }
}

Player::Player() : m_pCore(nullptr) {}

Player::~Player()
{
    Platform::Media::DeleteSource(m_pCore);
}

result Player::Construct(IPlayerEventListener& listener, const Osp::Graphics::BufferInfo* pBufferInfo)
{
    if (m_pCore)
        return E_INVALID_STATE;
    if (pBufferInfo && (!pBufferInfo->pPixels || pBufferInfo->bitsPerPixel != 32 || pBufferInfo->width <= 0
                        || pBufferInfo->height <= 0 || pBufferInfo->pitch < pBufferInfo->width * 4))
        return E_INVALID_ARG;
    m_pCore = new (std::nothrow) PlayerCore(this, &listener);
    if (!m_pCore)
        return E_OUT_OF_MEMORY;
    if (pBufferInfo) {
        m_pCore->m_pSurface = pBufferInfo->pPixels;
        m_pCore->m_surfaceWidth = pBufferInfo->width;
        m_pCore->m_surfaceHeight = pBufferInfo->height;
        m_pCore->m_surfacePitch = pBufferInfo->pitch;
    }
    Platform::Media::AddSource(m_pCore);
    return E_SUCCESS;
}

result Player::OpenFile(const String& filePath, bool isAsync)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    PlayerCore& c = *m_pCore;
    if (c.m_state != PLAYER_STATE_INITIALIZED && c.m_state != PLAYER_STATE_CLOSED)
        return E_INVALID_STATE;
    char gamePath[Osp::Io::MAX_GAME_PATH];
    char hostPath[Osp::Io::MAX_GAME_PATH * 2];
    filePath.ToUtf8(gamePath, sizeof(gamePath));
    if (!Osp::Io::ResolveGamePath(gamePath, hostPath, sizeof(hostPath))) {
        AppLogException("Cannot play \"%s\": not a game path", gamePath);
        return E_INVALID_ARG;
    }
    // Closed or never opened: the pictures are the game thread's alone, and the
    // mixing side plays nothing of this player.
    SoundStream* sound = new (std::nothrow) SoundStream();
    if (!sound)
        return E_OUT_OF_MEMORY;
    SoundStream::OpenResult opened = sound->Open(hostPath);
    if (opened != SoundStream::OPENED) {
        delete sound;
        sound = nullptr;
    }
    bool video = !Platform::Media::IsMp3Name(hostPath) && c.m_video.Open(hostPath);
    if (opened == SoundStream::NO_CONVERSION) {
        c.m_video.Close();
        AppLogException("Cannot play \"%s\": its sound cannot be converted to the output's rate", gamePath);
        return E_OUT_OF_MEMORY;
    }
    if (!sound && !video) {
        AppLogException("Cannot play \"%s\" (looked for at \"%s\"): missing, or not a sound or video file", gamePath, hostPath);
        return E_FILE_NOT_FOUND;
    }
    snprintf(c.m_gamePath, sizeof(c.m_gamePath), "%s", gamePath);
    c.m_damageNamed = false;
    UnusedSounds unused;
    std::lock_guard<std::mutex> lock(EngineMutex());
    c.HandOver(sound, unused);
    c.m_hasVideo = video;
    c.m_videoEndMs = video ? c.m_video.EndMs() : 0;
    c.m_nextFrameMs = video ? c.m_video.NextFrameMs() : -1;
    c.SetTicket(Platform::Media::NewTicket());
    if (isAsync) {
        c.m_state = PLAYER_STATE_OPENING;
        Platform::Media::PostMediaEvent(Platform::Media::EVENT_OPENED, c.m_ticket);
    } else {
        c.m_state = PLAYER_STATE_OPENED;
    }
    return E_SUCCESS;
}

result Player::Close()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    PlayerCore& c = *m_pCore;
    if (c.m_state == PLAYER_STATE_INITIALIZED || c.m_state == PLAYER_STATE_CLOSED)
        return E_INVALID_STATE;
    {
        UnusedSounds unused;
        std::lock_guard<std::mutex> lock(EngineMutex());
        c.HandOver(nullptr, unused);
        c.SetTicket(0);
        c.m_state = PLAYER_STATE_CLOSED;
        c.m_hasVideo = false;
        c.m_nextFrameMs = -1;
    }
    c.m_video.Close();
    return E_SUCCESS;
}

result Player::Play()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    PlayerCore& c = *m_pCore;
    switch (c.m_state) {
    case PLAYER_STATE_OPENED:
    case PLAYER_STATE_PAUSED: {
        std::lock_guard<std::mutex> lock(EngineMutex());
        c.m_state = PLAYER_STATE_PLAYING;
        return E_SUCCESS;
    }
    case PLAYER_STATE_STOPPED:
    case PLAYER_STATE_ENDOFCLIP:
        c.Restart(PLAYER_STATE_PLAYING);
        return E_SUCCESS;
    default:
        AppLogDebug("Player::Play in state %s", StateName(c.m_state));
        return E_INVALID_STATE;
    }
}

result Player::Pause()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    if (m_pCore->m_state != PLAYER_STATE_PLAYING)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    m_pCore->m_state = PLAYER_STATE_PAUSED;
    return E_SUCCESS;
}

result Player::Stop()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    if (m_pCore->m_state != PLAYER_STATE_PLAYING && m_pCore->m_state != PLAYER_STATE_PAUSED)
        return E_INVALID_STATE;
    m_pCore->Restart(PLAYER_STATE_STOPPED);
    return E_SUCCESS;
}

PlayerState Player::GetState() const
{
    return m_pCore ? m_pCore->State() : PLAYER_STATE_INITIALIZED;
}

long Player::GetPosition() const
{
    if (!m_pCore)
        return 0;
    std::lock_guard<std::mutex> lock(EngineMutex());
    if (m_pCore->m_hasVideo)
        return (long)m_pCore->ClipMs();
    long long frames = std::max(m_pCore->m_framesPlayed, 0LL);
    return (long)(frames * 1000 / Platform::Media::OUTPUT_RATE);
}

result Player::SetVolume(int volume)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    if (volume < 0 || volume > 100)
        return E_OUT_OF_RANGE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    m_pCore->m_volume = volume;
    return E_SUCCESS;
}

int Player::GetVolume() const
{
    if (!m_pCore)
        return 0;
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_pCore->m_volume;
}

result Player::SetMute(bool mute)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    m_pCore->m_muted = mute;
    return E_SUCCESS;
}

bool Player::IsMuted() const
{
    if (!m_pCore)
        return false;
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_pCore->m_muted;
}

result Player::SetLooping(bool looping)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    m_pCore->m_looping = looping;
    return E_SUCCESS;
}

bool Player::IsLooping() const
{
    if (!m_pCore)
        return false;
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_pCore->m_looping;
}

} // namespace Media
} // namespace Osp

namespace Platform {
namespace Media {
namespace {

// On the game thread: draws the picture due at the clip's time into the
// player's buffer, if its panel still exists. The decoding runs without the
// lock: only this thread touches the pictures, and it cannot delete the player
// meanwhile.
void DrawDuePicture(Osp::Media::PlayerCore* core)
{
    using namespace Osp::Media;
    long long ms;
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        core->m_framePosted = false;
        if (!core->m_hasVideo || (core->m_state != PLAYER_STATE_PLAYING && core->m_state != PLAYER_STATE_PAUSED))
            return;
        ms = core->ClipMs();
    }
    uint8_t* pixels = core->m_pSurface ? Platform::Ui::FindPanelBuffer(core->m_pSurface, core->m_surfaceWidth,
                                                                         core->m_surfaceHeight, core->m_surfacePitch)
                                       : nullptr;
    int r = core->m_video.DrawFrameAt(ms, pixels, core->m_surfaceWidth, core->m_surfaceHeight, core->m_surfacePitch);
    // A picture the decoder refused is passed over; the file is named once.
    if (!core->m_damageNamed && core->m_video.DamagedPictures() > 0) {
        core->m_damageNamed = true;
        AppLog("Warning: the video \"%s\" is damaged: pictures that do not decode are passed over",
               core->m_gamePath);
    }
    std::lock_guard<std::mutex> lock(EngineMutex());
    core->m_nextFrameMs = core->m_video.NextFrameMs();
    if (r < 0 && !core->m_failed) {
        core->m_failed = true;
        PostMediaEvent(EVENT_ERROR, core->m_ticket);
    }
}

} // namespace

void DeliverPlayerEvent(EventKind kind, uint32_t ticket)
{
    using namespace Osp::Media;
    IPlayerEventListener* listener = nullptr;
    if (kind == EVENT_VIDEO_FRAME) {
        PlayerCore* core = nullptr;
        {
            std::lock_guard<std::mutex> lock(EngineMutex());
            core = s_sessions.Find(ticket);
            if (!core)
                return;
        }
        DrawDuePicture(core);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        PlayerCore* core = s_sessions.Find(ticket);
        if (!core)
            return; // the player was closed or deleted meanwhile
        switch (kind) {
        case EVENT_OPENED:
            if (core->m_state != PLAYER_STATE_OPENING)
                return;
            core->m_state = PLAYER_STATE_OPENED;
            break;
        case EVENT_END_OF_CLIP:
            if (!core->m_ended || (core->m_state != PLAYER_STATE_PLAYING && core->m_state != PLAYER_STATE_PAUSED))
                return;
            core->m_state = PLAYER_STATE_ENDOFCLIP;
            break;
        case EVENT_ERROR:
            if (!core->m_failed)
                return;
            core->m_state = PLAYER_STATE_ERROR;
            break;
        default:
            return;
        }
        listener = core->m_pListener;
    }
    if (!listener)
        return;
    if (kind == EVENT_OPENED)
        listener->OnPlayerOpened(E_SUCCESS);
    else if (kind == EVENT_END_OF_CLIP)
        listener->OnPlayerEndOfClip();
    else
        listener->OnPlayerErrorOccurred(PLAYER_ERROR_INVALID_DATA);
}

} // namespace Media
} // namespace Platform
