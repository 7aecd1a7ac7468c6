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
#include "osp/Media.h"

#include "media/AudioEngine.h"
#include "media/ClipDecoder.h"
#include "media/Resampler.h"
#include "media/SourceSessions.h"
#include "osp/Ui.h"
#include "ui/Overlay.h"
#include "osp/Io.h"
#include "osp/Log.h"

#include <algorithm>
#include <new>

using namespace Osp::Base;
using Platform::Media::EngineMutex;

namespace Osp {
namespace Media {

class PlayerCore : public Platform::Media::AudioSource {
public:
    enum { PCM_FRAMES = 2048, MIX_PIECE_FRAMES = 256 };

    PlayerCore(Player* owner, IPlayerEventListener* listener);
    ~PlayerCore() override;
    void MixInto(int32_t* acc, int frames) override;

    // The rest runs on the game thread with the engine lock held.
    void SetTicket(uint32_t ticket);
    void ResetPosition();
    long long ClipMs() const { return m_clipFrames * 1000 / Platform::Media::OUTPUT_RATE; }

    Player* m_pOwner;
    IPlayerEventListener* m_pListener;
    Platform::Media::ClipDecoder m_decoder;
    PlayerState m_state;
    uint32_t m_ticket;   // the open session; 0 when none
    int m_volume;
    bool m_muted;
    bool m_looping;
    // Mixing side.
    bool m_ended;        // the clip played to its end (not looping)
    bool m_failed;       // the decoder failed
    bool m_inputEnded;   // the decoder has given its last frame to the resampler
    long long m_framesPlayed; // output frames of the clip's sound mixed
    int16_t m_pcm[PCM_FRAMES * 2];
    Platform::Media::Resampler m_resampler;
    // Video clips.
    bool m_hasVideo;
    bool m_audioEnded;     // the sound has played to its end (or there is none)
    bool m_framePosted;    // a picture event is on its way to the game thread
    long long m_clipFrames; // output frames played: the clip's clock
    long long m_nextFrameMs; // time of the next picture; -1 when none is left
    long long m_videoEndMs;
    // The buffer the pictures go to (null: none); looked up again before each use.
    const void* m_pSurface;
    int m_surfaceWidth, m_surfaceHeight, m_surfacePitch;

private:
    // Decodes the next block into the resampler (or tells it the input ended);
    // false once nothing more will come.
    bool Refill();
    void EndAudio();
    void MixAudio(int32_t* acc, int frames);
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
      m_looping(false), m_ended(false), m_failed(false), m_inputEnded(false), m_framesPlayed(0), m_pcm(), m_hasVideo(false), m_audioEnded(false), m_framePosted(false), m_clipFrames(0), m_nextFrameMs(-1),
      m_videoEndMs(0), m_pSurface(nullptr), m_surfaceWidth(0), m_surfaceHeight(0), m_surfacePitch(0)
{
}

PlayerCore::~PlayerCore()
{
    SetTicket(0);
}

void PlayerCore::SetTicket(uint32_t ticket)
{
    s_sessions.Rebind(this, m_ticket, ticket);
}

void PlayerCore::ResetPosition()
{
    m_decoder.Rewind();
    m_framesPlayed = 0;
    m_resampler.Clear();
    m_inputEnded = false;
    m_ended = false;
    m_audioEnded = !m_decoder.HasAudio();
    m_framePosted = false;
    m_clipFrames = 0;
    m_nextFrameMs = m_hasVideo ? m_decoder.Video().NextFrameMs() : -1;
}

bool PlayerCore::Refill()
{
    if (m_inputEnded)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int n = m_decoder.Read(m_pcm, PCM_FRAMES);
        if (n > 0 && m_resampler.Put(m_pcm, n))
            return true;
        if (n != 0) {
            m_failed = true;
            Platform::Media::PostMediaEvent(Platform::Media::EVENT_ERROR, m_ticket);
            return false;
        }
        if (m_hasVideo || !m_looping || !m_decoder.RewindAudio())
            break;
        // The loop goes on without a gap; the position restarts once the frames
        // of the previous round still in the resampler have played.
        m_framesPlayed = -m_resampler.Available();
    }
    m_inputEnded = true;
    m_resampler.Flush();
    return true;
}

void PlayerCore::EndAudio()
{
    if (m_hasVideo) {
        m_audioEnded = true; // the pictures decide when the clip ends
        return;
    }
    m_ended = true;
    Platform::Media::PostMediaEvent(Platform::Media::EVENT_END_OF_CLIP, m_ticket);
}

void PlayerCore::MixInto(int32_t* acc, int frames)
{
    if (m_state != PLAYER_STATE_PLAYING || m_ended || m_failed)
        return;
    if (!m_audioEnded)
        MixAudio(acc, frames);
    if (m_hasVideo && !m_failed)
        AdvanceVideo(frames);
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

void PlayerCore::MixAudio(int32_t* acc, int frames)
{
    int gain = m_muted ? 0 : m_volume;
    int16_t piece[MIX_PIECE_FRAMES * 2];
    for (int done = 0; done < frames;) {
        int n = m_resampler.Get(piece, std::min(frames - done, (int)MIX_PIECE_FRAMES));
        if (n == 0) {
            if (Refill())
                continue;
            if (!m_failed)
                EndAudio();
            return;
        }
        for (int i = 0; i < 2 * n; ++i)
            acc[2 * done + i] += piece[i] * gain / 100;
        done += n;
        m_framesPlayed += n;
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
    char gamePath[Osp::Io::MAX_GAME_PATH];
    char hostPath[Osp::Io::MAX_GAME_PATH * 2];
    filePath.ToUtf8(gamePath, sizeof(gamePath));
    std::lock_guard<std::mutex> lock(EngineMutex());
    PlayerCore& c = *m_pCore;
    if (c.m_state != PLAYER_STATE_INITIALIZED && c.m_state != PLAYER_STATE_CLOSED)
        return E_INVALID_STATE;
    if (!Osp::Io::ResolveGamePath(gamePath, hostPath, sizeof(hostPath))) {
        AppLogException("Cannot play \"%s\": not a game path", gamePath);
        return E_INVALID_ARG;
    }
    if (!c.m_decoder.Open(hostPath)) {
        AppLogException("Cannot play \"%s\" (looked for at \"%s\"): missing, or not a sound or video file", gamePath, hostPath);
        return E_FILE_NOT_FOUND;
    }
    c.m_hasVideo = c.m_decoder.HasVideo();
    c.m_videoEndMs = c.m_hasVideo ? c.m_decoder.Video().EndMs() : 0;
    if (c.m_decoder.HasAudio()
        && !c.m_resampler.Open(Platform::Media::Resampler::PCM_S16_HOST, c.m_decoder.Channels(), c.m_decoder.Rate())) {
        c.m_decoder.Close();
        AppLogException("Cannot play \"%s\": its sound cannot be converted to the output's rate", gamePath);
        return E_OUT_OF_MEMORY;
    }
    c.m_failed = false;
    c.ResetPosition();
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
    std::lock_guard<std::mutex> lock(EngineMutex());
    PlayerCore& c = *m_pCore;
    if (c.m_state == PLAYER_STATE_INITIALIZED || c.m_state == PLAYER_STATE_CLOSED)
        return E_INVALID_STATE;
    c.m_decoder.Close();
    c.SetTicket(0);
    c.m_state = PLAYER_STATE_CLOSED;
    c.m_framesPlayed = 0;
    c.m_clipFrames = 0;
    c.m_hasVideo = false;
    return E_SUCCESS;
}

result Player::Play()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    PlayerCore& c = *m_pCore;
    switch (c.m_state) {
    case PLAYER_STATE_OPENED:
    case PLAYER_STATE_PAUSED:
        break;
    case PLAYER_STATE_STOPPED:
    case PLAYER_STATE_ENDOFCLIP:
        c.ResetPosition();
        break;
    default:
        AppLogDebug("Player::Play in state %s", StateName(c.m_state));
        return E_INVALID_STATE;
    }
    c.m_state = PLAYER_STATE_PLAYING;
    return E_SUCCESS;
}

result Player::Pause()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    if (m_pCore->m_state != PLAYER_STATE_PLAYING)
        return E_INVALID_STATE;
    m_pCore->m_state = PLAYER_STATE_PAUSED;
    return E_SUCCESS;
}

result Player::Stop()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    PlayerCore& c = *m_pCore;
    if (c.m_state != PLAYER_STATE_PLAYING && c.m_state != PLAYER_STATE_PAUSED)
        return E_INVALID_STATE;
    c.ResetPosition();
    c.m_state = PLAYER_STATE_STOPPED;
    return E_SUCCESS;
}

PlayerState Player::GetState() const
{
    if (!m_pCore)
        return PLAYER_STATE_INITIALIZED;
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_pCore->m_state;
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
    int r = core->m_decoder.Video().DrawFrameAt(ms, pixels, core->m_surfaceWidth, core->m_surfaceHeight, core->m_surfacePitch);
    std::lock_guard<std::mutex> lock(EngineMutex());
    core->m_nextFrameMs = core->m_decoder.Video().NextFrameMs();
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
