// Media services of the phone platform as the game calls them: the media player
// that plays an audio file, and the PCM output that plays blocks of samples.
// Every event reaches its listener on the game's thread, between frames.
#pragma once
#include "osp/Base.h"

namespace Osp {
namespace Graphics {
struct BufferInfo;
}
namespace Media {

enum PlayerState {
    PLAYER_STATE_INITIALIZED = 0,
    PLAYER_STATE_OPENING = 1,
    PLAYER_STATE_OPENED = 2,
    PLAYER_STATE_ENDOFCLIP = 3,
    PLAYER_STATE_STOPPED = 4,
    PLAYER_STATE_PAUSED = 5,
    PLAYER_STATE_PLAYING = 6,
    PLAYER_STATE_CLOSED = 7,
    PLAYER_STATE_ERROR = 8,
};

enum PlayerErrorReason {
    PLAYER_ERROR_NONE = 0,
    PLAYER_ERROR_INVALID_DATA = 1,
    PLAYER_ERROR_DEVICE_FAILED = 2,
};

class IPlayerEventListener {
public:
    virtual ~IPlayerEventListener() {}
    virtual void OnPlayerOpened(Osp::Base::result r) = 0;
    virtual void OnPlayerEndOfClip() = 0;
    virtual void OnPlayerSeekCompleted(Osp::Base::result r) {}
    virtual void OnPlayerBuffering(int percent) = 0;
    virtual void OnPlayerErrorOccurred(PlayerErrorReason r) = 0;
    virtual void OnPlayerInterrupted() = 0;
    virtual void OnPlayerReleased() = 0;
};

class PlayerCore;

// Plays one file at a time: an mp3 file, or a video file (mp4) whose pictures
// go to the buffer given at construction (an overlay panel's, see
// osp/UiControls.h) at the file's frame rate and whose sound plays like an mp3's.
// Opening with isAsync reports OnPlayerOpened later; until then the player is
// OPENING and cannot play. Calls in a state that does not allow them fail with
// E_INVALID_STATE and change nothing.
class Player : public Osp::Base::Object {
public:
    Player();
    ~Player() override;
    // pBufferInfo: where video pictures are drawn (32-bit RGBA); null for none.
    Osp::Base::result Construct(IPlayerEventListener& listener, const Osp::Graphics::BufferInfo* pBufferInfo = nullptr);

    // A game path ("/Res/..."). Allowed when INITIALIZED or CLOSED; a file that
    // cannot be found or decoded fails at once and leaves the state as it was.
    // Files named "*.mp3" are read as mp3, any other through FFmpeg.
    Osp::Base::result OpenFile(const Osp::Base::String& filePath, bool isAsync = false);
    Osp::Base::result Close();
    Osp::Base::result Play();
    Osp::Base::result Pause();
    Osp::Base::result Stop();

    PlayerState GetState() const;
    // Milliseconds of the clip played so far.
    long GetPosition() const;
    // 0..100.
    Osp::Base::result SetVolume(int volume);
    int GetVolume() const;
    Osp::Base::result SetMute(bool mute);
    bool IsMuted() const;
    Osp::Base::result SetLooping(bool looping);
    bool IsLooping() const;

private:
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    PlayerCore* m_pCore;
};

enum AudioSampleType {
    AUDIO_TYPE_NONE = 0,
    AUDIO_TYPE_PCM_U8 = 1,
    AUDIO_TYPE_PCM_S16_LE = 2,
};

enum AudioChannelType {
    AUDIO_CHANNEL_TYPE_NONE = 0,
    AUDIO_CHANNEL_TYPE_MONO = 1,
    AUDIO_CHANNEL_TYPE_STEREO = 2,
};

enum AudioOutState {
    AUDIOOUT_STATE_INITIALIZED = 0,
    AUDIOOUT_STATE_PREPARED = 1,
    AUDIOOUT_STATE_PLAYING = 2,
    AUDIOOUT_STATE_STOPPED = 3,
    AUDIOOUT_STATE_UNPREPARED = 4,
    AUDIOOUT_STATE_ERROR = 5,
};

class AudioOut;

class IAudioOutEventListener {
public:
    virtual ~IAudioOutEventListener() {}
    virtual void OnAudioOutBufferEndReached(AudioOut& src) = 0;
    virtual void OnAudioOutErrorOccurred(AudioOut& src, Osp::Base::result r) = 0;
    virtual void OnAudioOutInterrupted(AudioOut& src) = 0;
    virtual void OnAudioOutReleased(AudioOut& src) = 0;
};

class AudioOutCore;

// Plays blocks of PCM samples in the order written; each block that has been
// played is reported through OnAudioOutBufferEndReached.
class AudioOut : public Osp::Base::Object {
public:
    enum { MAX_QUEUED_BUFFERS = 8, MAX_BUFFER_BYTES = 65536 };

    AudioOut();
    ~AudioOut() override;
    Osp::Base::result Construct(IAudioOutEventListener& listener);
    // Rates 8000..48000 Hz.
    Osp::Base::result Prepare(AudioSampleType sampleType, AudioChannelType channelType, int sampleRate);
    Osp::Base::result Unprepare();
    Osp::Base::result Start();
    Osp::Base::result Stop();
    // Drops the blocks not yet played.
    Osp::Base::result Reset();
    // Copies the bytes from 0 to the buffer's limit. Fails when MAX_QUEUED_BUFFERS
    // blocks wait already or the block is empty or too large.
    Osp::Base::result WriteBuffer(const Osp::Base::ByteBuffer& userData);
    AudioOutState GetState() const;

private:
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    AudioOutCore* m_pCore;
};

} // namespace Media
} // namespace Osp
