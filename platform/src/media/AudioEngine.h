// The one shared audio output of the platform: every playing media player and
// PCM output is a source that the engine mixes. Window runs play through SDL's
// audio device (mixing in its callback); headless runs mix into a null sink that
// follows the virtual clock, so positions advance deterministically with it.
//
// Two locks keep the mixing side and the game thread from waiting on each other:
// - the mixing lock is held by whatever mixes (the device's callback, the
//   real-time sink's thread, headless the thread that moves the clock) through
//   the whole mix, decoding included. It guards the list of sources and what
//   each source keeps for its mixing. The game thread takes it only to add or
//   remove a source.
// - the engine lock guards what the game thread and the mixing side share: what
//   the game thread asks of a source and what its mixing came to. It is held
//   for a few assignments at a time, never while a file is opened or decoded.
// The mixing lock is taken before the engine lock.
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
    // A mix takes every source through three steps, on the mixing side:
    // 1. with the engine lock held: takes up what the game thread asked for
    //    since the last mix.
    virtual void BeginMix() {}
    // 2. without it: adds `frames` interleaved stereo frames at OUTPUT_RATE to
    //    acc.
    virtual void MixInto(int32_t* acc, int frames) = 0;
    // 3. with the engine lock held again: makes what the mix came to known to
    //    the game thread, and posts its events.
    virtual void EndMix() {}
};

std::mutex& EngineMutex();

// With neither lock held; they wait for a mix under way. The output opens with
// the first source and closes when the last one is gone.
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

// What the sound device's callback does: mixes `frames` stereo frames of every
// source into out. SDL's audio thread calls it; the audio benchmark calls it in
// that thread's place to time it.
void MixDeviceBuffer(int16_t* out, int frames);

// Headless: mixes into the null sink up to the virtual time `ticks`.
void CatchUp(long long ticks);
// The largest absolute sample the null sink received since the last call (the
// way tests hear the headless output).
int TakePeakLevel();

} // namespace Media
} // namespace Platform
