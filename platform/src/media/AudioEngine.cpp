// The shared audio output: SDL's audio device in window runs, a null sink that
// follows the virtual clock in headless runs, and a null sink that follows the
// real clock when a window run has no audio device.
#include "media/AudioEngine.h"

#include "core/Internal.h"
#include "osp/Log.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Platform {
namespace Media {
namespace {

const int MIX_CHUNK_FRAMES = 1024;
const int REALTIME_PERIOD_MS = 10;

std::mutex s_lifecycle; // opening and closing the output; taken before the others
std::mutex s_mixMutex;  // the mixing lock: held through a whole mix
std::mutex s_mutex;     // the engine lock

std::atomic<uint32_t> s_nextTicket{ 1 };

// The rest is guarded by the mixing lock.
std::vector<AudioSource*> s_sources;
int32_t s_acc[MIX_CHUNK_FRAMES * OUTPUT_CHANNELS];

enum OutputKind { OUTPUT_NONE, OUTPUT_VIRTUAL, OUTPUT_DEVICE, OUTPUT_REALTIME };
OutputKind s_output = OUTPUT_NONE;
long long s_mixedUntil = 0;  // ms of the clock the null sink has mixed up to
int s_peak = 0;              // largest absolute sample the null sink received
SDL_AudioDeviceID s_device = 0;
std::thread s_realtimeThread;
std::atomic<bool> s_realtimeStop{ false };

long long FrameAt(long long ms)
{
    return ms * OUTPUT_RATE / 1000;
}

// With the mixing lock held: mixes `frames` frames of every source into out (may be null).
void MixFrames(int16_t* out, long long frames)
{
    while (frames > 0) {
        int n = (int)std::min<long long>(frames, MIX_CHUNK_FRAMES);
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            for (AudioSource* source : s_sources)
                source->BeginMix();
        }
        std::fill(s_acc, s_acc + n * OUTPUT_CHANNELS, 0);
        for (AudioSource* source : s_sources)
            source->MixInto(s_acc, n);
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            for (AudioSource* source : s_sources)
                source->EndMix();
        }
        for (int i = 0; i < n * OUTPUT_CHANNELS; ++i) {
            int v = std::clamp(s_acc[i], -32768, 32767);
            if (out)
                *out++ = (int16_t)v;
            else
                s_peak = std::max(s_peak, v < 0 ? -v : v);
        }
        frames -= n;
    }
}

// With the mixing lock held: the null sink mixes what the clock says has played.
void MixUntil(long long ms)
{
    if (ms < s_mixedUntil) {
        s_mixedUntil = ms; // a new run started the clock again
        return;
    }
    long long frames = FrameAt(ms) - FrameAt(s_mixedUntil);
    s_mixedUntil = ms;
    MixFrames(nullptr, frames);
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len)
{
    MixDeviceBuffer((int16_t*)stream, len / (int)(sizeof(int16_t) * OUTPUT_CHANNELS));
}

void RealtimeLoop()
{
    while (!s_realtimeStop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(REALTIME_PERIOD_MS));
        std::lock_guard<std::mutex> lock(s_mixMutex);
        if (s_output == OUTPUT_REALTIME)
            MixUntil(Internal::RealMilliseconds());
    }
}

bool OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        AppLog("platform: no audio device (%s); sound plays silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = 1024;
    want.callback = DeviceCallback;
    SDL_AudioSpec have = {};
    s_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s_device) {
        AppLog("platform: the audio device cannot be opened (%s); sound plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

// With the mixing lock held (SDL does not wait for the callback when opening).
void OpenOutput()
{
    if (Internal::HeadlessConfigured()) {
        s_output = OUTPUT_VIRTUAL;
        s_mixedUntil = Internal::Now();
        return;
    }
    if (OpenDevice()) {
        s_output = OUTPUT_DEVICE;
        return;
    }
    s_output = OUTPUT_REALTIME;
    s_mixedUntil = Internal::RealMilliseconds();
    s_realtimeStop.store(false);
    s_realtimeThread = std::thread(RealtimeLoop);
}

void DeliverEvent(void* arg)
{
    uintptr_t packed = (uintptr_t)arg;
    EventKind kind = (EventKind)(packed & 0xFF);
    uint32_t ticket = (uint32_t)(packed >> 8);
    if (kind == EVENT_BUFFER_END)
        DeliverAudioOutEvent(ticket);
    else
        DeliverPlayerEvent(kind, ticket);
}

} // namespace

std::mutex& EngineMutex()
{
    return s_mutex;
}

void AddSource(AudioSource* source)
{
    std::lock_guard<std::mutex> outer(s_lifecycle);
    std::lock_guard<std::mutex> lock(s_mixMutex);
    if (std::find(s_sources.begin(), s_sources.end(), source) != s_sources.end())
        return;
    s_sources.push_back(source);
    if (s_output == OUTPUT_NONE)
        OpenOutput();
}

void RemoveSource(AudioSource* source)
{
    std::lock_guard<std::mutex> outer(s_lifecycle);
    std::unique_lock<std::mutex> lock(s_mixMutex);
    s_sources.erase(std::remove(s_sources.begin(), s_sources.end(), source), s_sources.end());
    if (!s_sources.empty())
        return;
    OutputKind closing = s_output;
    SDL_AudioDeviceID device = s_device;
    s_output = OUTPUT_NONE;
    s_device = 0;
    // Closing waits for the device callback or the mixing thread, which take the mixing lock.
    lock.unlock();
    if (closing == OUTPUT_DEVICE) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (closing == OUTPUT_REALTIME) {
        s_realtimeStop.store(true);
        s_realtimeThread.join();
    }
}

uint32_t NewTicket()
{
    uint32_t t = s_nextTicket.fetch_add(1);
    if ((t & 0xFFFFFF) == 0) // tickets travel in 24 bits of an event
        t = s_nextTicket.fetch_add(1);
    return t & 0xFFFFFF;
}

void PostMediaEvent(EventKind kind, uint32_t ticket)
{
    uintptr_t packed = ((uintptr_t)ticket << 8) | (uintptr_t)kind;
    PostToGameThread(DeliverEvent, (void*)packed);
}

void MixDeviceBuffer(int16_t* out, int frames)
{
    std::lock_guard<std::mutex> lock(s_mixMutex);
    MixFrames(out, frames);
}

int TakePeakLevel()
{
    std::lock_guard<std::mutex> lock(s_mixMutex);
    int peak = s_peak;
    s_peak = 0;
    return peak;
}

void CatchUp(long long ticks)
{
    std::lock_guard<std::mutex> lock(s_mixMutex);
    if (s_output == OUTPUT_VIRTUAL)
        MixUntil(ticks);
}

} // namespace Media
} // namespace Platform
