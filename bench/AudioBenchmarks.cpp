// The sound output while effects start many times a second. A thread stands in
// for the sound device: every 1024 frames of output time (23.2 ms) it asks the
// engine for a buffer, as SDL's audio thread does, and times the call. The game
// thread meanwhile starts an effect every 5 ms on eight effect players, round
// the sample data's effect files, the way the sound manager does: stop, close,
// open, play. A callback that ran while a file was being opened should take no
// longer than any other, and the game thread's player calls should not wait on
// a decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "media/AudioEngine.h"
#include "osp/Media.h"
#include "platform/Platform.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

const int DEVICE_FRAMES = 1024;
const int EFFECT_PLAYERS = 8;
const Clock::duration START_PERIOD = std::chrono::milliseconds(5);
const Clock::duration RUN_TIME = std::chrono::seconds(5);

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

class NoListener : public Osp::Media::IPlayerEventListener {
public:
    void OnPlayerOpened(Osp::Base::result) override {}
    void OnPlayerEndOfClip() override {}
    void OnPlayerBuffering(int) override {}
    void OnPlayerErrorOccurred(Osp::Media::PlayerErrorReason) override {}
    void OnPlayerInterrupted() override {}
    void OnPlayerReleased() override {}
};

// The longest and the total of a series of timed calls.
struct Timings {
    void Note(Clock::duration d)
    {
        longest = std::max(longest, d);
        total += d;
        ++count;
    }
    Clock::duration longest{};
    Clock::duration total{};
    int count = 0;
};

double MeanMicroseconds(const Timings& t) { return t.count ? Microseconds(t.total) / t.count : 0; }

// A file open on the game thread, as the device thread sees it.
struct OpenWatch {
    std::atomic<bool> underway{ false };
    std::atomic<unsigned> begun{ 0 };
};

// Stands in for the sound device's thread until destroyed.
class DeviceThread {
public:
    explicit DeviceThread(const OpenWatch& opens) : m_opens(opens), m_thread([this] { Run(); }) {}
    ~DeviceThread() { Stop(); }
    // Ends the thread: the timings are final from then on.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop.store(true);
        m_thread.join();
    }
    // Every callback, and those that overlapped a file's opening.
    Timings all, duringOpen;

private:
    void Run()
    {
        const Clock::duration period = std::chrono::microseconds(1000000LL * DEVICE_FRAMES / Platform::Media::OUTPUT_RATE);
        std::vector<int16_t> buffer(DEVICE_FRAMES * Platform::Media::OUTPUT_CHANNELS);
        Clock::time_point next = Clock::now();
        while (!m_stop.load()) {
            const bool opening = m_opens.underway.load();
            const unsigned begun = m_opens.begun.load();
            const Clock::time_point start = Clock::now();
            Platform::Media::MixDeviceBuffer(buffer.data(), DEVICE_FRAMES);
            const Clock::duration took = Clock::now() - start;
            all.Note(took);
            if (opening || m_opens.begun.load() != begun)
                duringOpen.Note(took);
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    const OpenWatch& m_opens;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
};

// The sample's effect files as game paths.
std::vector<std::string> EffectFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SampleData(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("sfx_", 0) == 0 && entry.path().extension() == ".mp3")
            files.push_back("/Res/" + name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

template <class Call> void Timed(Timings& timings, Call call)
{
    const Clock::time_point start = Clock::now();
    call();
    timings.Note(Clock::now() - start);
}

void BM_EffectsStartedUnderTheDeviceCallback(benchmark::State& state)
{
    const std::vector<std::string> files = EffectFiles();
    if (files.empty()) {
        state.SkipWithError("no effect files in the sample data");
        return;
    }
    Platform::Config config;
    config.headless = true; // the null sink: only the stand-in device mixes
    config.resDir = SampleData();
    Platform::Configure(config);

    NoListener listener;
    std::vector<std::unique_ptr<Osp::Media::Player>> players;
    for (int i = 0; i < EFFECT_PLAYERS; ++i) {
        players.push_back(std::make_unique<Osp::Media::Player>());
        players.back()->Construct(listener);
    }
    Timings opens, calls;
    int started = 0, failed = 0;
    OpenWatch watch;
    Timings callbacks, callbacksDuringOpen;
    for (auto _ : state) {
        DeviceThread device(watch);
        Clock::time_point next = Clock::now();
        const Clock::time_point end = next + RUN_TIME;
        for (int i = 0; Clock::now() < end; ++i) {
            Osp::Media::Player& p = *players[i % EFFECT_PLAYERS];
            Timed(calls, [&] { p.Stop(); });
            Timed(calls, [&] { p.Close(); });
            const Osp::Base::String path(files[i % files.size()].c_str());
            watch.begun.fetch_add(1);
            watch.underway.store(true);
            Osp::Base::result r = Osp::Base::E_SUCCESS;
            Timed(opens, [&] { r = p.OpenFile(path); });
            watch.underway.store(false);
            if (Osp::Base::IsFailed(r)) {
                ++failed;
                continue;
            }
            Timed(calls, [&] { p.Play(); });
            Timed(calls, [&] { p.GetPosition(); });
            ++started;
            next += START_PERIOD;
            std::this_thread::sleep_until(next);
        }
        device.Stop();
        callbacks = device.all;
        callbacksDuringOpen = device.duringOpen;
    }
    players.clear();
    Platform::Configure(Platform::Config());
    if (failed)
        state.SkipWithError("an effect file did not open");
    state.counters["effects_per_s"] = started / std::chrono::duration<double>(RUN_TIME).count();
    state.counters["callbacks"] = callbacks.count;
    state.counters["callback_mean_us"] = MeanMicroseconds(callbacks);
    state.counters["callback_max_us"] = Microseconds(callbacks.longest);
    state.counters["callbacks_in_open"] = callbacksDuringOpen.count;
    state.counters["callback_in_open_mean_us"] = MeanMicroseconds(callbacksDuringOpen);
    state.counters["callback_in_open_max_us"] = Microseconds(callbacksDuringOpen.longest);
    state.counters["open_max_us"] = Microseconds(opens.longest);
    state.counters["open_mean_us"] = MeanMicroseconds(opens);
    state.counters["player_call_mean_us"] = MeanMicroseconds(calls);
    state.counters["player_call_max_us"] = Microseconds(calls.longest);
}

} // namespace

BENCHMARK(BM_EffectsStartedUnderTheDeviceCallback)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace bench
