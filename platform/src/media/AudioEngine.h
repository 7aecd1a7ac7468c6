// The one shared audio output of the platform: every playing media player and
// PCM output is a source that the engine mixes. Window runs play through SDL's
// audio device (mixing in its callback); headless runs mix into a null sink that
// follows the virtual clock, so positions advance deterministically with it.
#pragma once
#include <cstdint>
#include <mutex>

namespace Platform {
namespace Media {

const int OUTPUT_RATE = 44100;
const int OUTPUT_CHANNELS = 2;

class AudioSource {
public:
    virtual ~AudioSource() {}
    // Adds `frames` interleaved stereo frames at OUTPUT_RATE to acc. Runs on the
    // audio thread (or, headless, on the thread that moved the clock) with the
    // engine lock held.
    virtual void MixInto(int32_t* acc, int frames) = 0;
};

// Guards every source's mixing state and the source list.
std::mutex& EngineMutex();

// Without the engine lock held. The output opens with the first source and
// closes when the last one is gone.
void AddSource(AudioSource* source);
void RemoveSource(AudioSource* source);

// Events of the media objects, delivered on the game thread. `ticket` names the
// session they belong to; the receiver looks it up and drops stale ones.
enum EventKind { EVENT_OPENED = 1, EVENT_END_OF_CLIP, EVENT_ERROR, EVENT_BUFFER_END, EVENT_VIDEO_FRAME };
// Any thread.
void PostMediaEvent(EventKind kind, uint32_t ticket);
// The receivers, on the game thread: PCM outputs get EVENT_BUFFER_END, players
// the others.
void DeliverPlayerEvent(EventKind kind, uint32_t ticket);
void DeliverAudioOutEvent(uint32_t ticket);
// A ticket never handed out before (never 0).
uint32_t NewTicket();

// Headless: mixes into the null sink up to the virtual time `ticks`.
void CatchUp(long long ticks);
// The largest absolute sample the null sink received since the last call (the
// way tests hear the headless output).
int TakePeakLevel();

} // namespace Media
} // namespace Platform
