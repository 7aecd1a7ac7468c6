// The game's speed: start-up to the main menu, then for the first sample mission
// and for a generated mission at a quarter, a half and all of a level's limits,
// the load against only reading and inflating what it reads and against that
// plus a bare upload of what it uploads, measured side by side under the same
// conditions, and a running frame against the frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <GLES/gl.h>
#include <climits>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchResults.h"
#include "DebugCheats.h"
#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/gxGameState.h"
#include "Game_Mem.h"
#include "LoadTrace.h"
#include "StressMission.h"
#include "menu/GS_SelectLanguage.h"

namespace bench {

namespace {

const int SAMPLE_LEVEL = 1;
const int SAMPLE_MISSION = 0;
const int MAX_FRAMES = 3000;
// The language list's English entry on a first start.
const int ENGLISH_X = 244, ENGLISH_Y = 67;

double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A home where the language has been chosen, so that a start goes straight to
// the main menu as it does for a returning player.
const std::string& ReturningPlayerHome()
{
    static std::string home;
    if (!home.empty())
        return home;
    home = MakeFolder("home");
    BenchGame first(home);
    if (!first.ok())
        return home;
    for (int frames = 0; frames < MAX_FRAMES; ++frames) {
        gxGameState* top = first.game()->CurrentState();
        if (top && top->isKindOf(STATE_KIND_MAIN_MENU))
            break;
        if (dynamic_cast<GS_SelectLanguage*>(top))
            first.Tap(ENGLISH_X, ENGLISH_Y);
        else {
            first.Frame();
            first.FinishDrawing();
        }
    }
    return home;
}

// A game at the main menu, or an error on the benchmark's state.
bool ReachMainMenu(BenchGame& g, benchmark::State& state)
{
    if (!g.ok()) {
        state.SkipWithError("the game does not start (no OpenGL ES context or no sample data?)");
        return false;
    }
    if (g.RunUntilState(STATE_KIND_MAIN_MENU, MAX_FRAMES) < 0) {
        state.SkipWithError("the main menu never came");
        return false;
    }
    return true;
}

// The mission's load steps, one after another as the loading state runs them.
bool LoadMission(cGame* game)
{
    if (!game->StartLevelLoad(SAMPLE_LEVEL, SAMPLE_MISSION))
        return false;
    game->m_nLevelLoadStep = 0;
    for (int steps = 0; steps < 1000; ++steps) {
        int r = game->doLoadLevel(false, true);
        if (r < 0)
            return false;
        if (r == 0)
            return true;
    }
    return false;
}

// The generated missions' data sets, written once for the run and removed after it.
struct StressFolders {
    std::map<int, std::string> dirs;
    ~StressFolders()
    {
        for (const auto& d : dirs)
            RemoveFolder(d.second);
    }
};

// The data set of a generated mission at `quarters` quarters of the limits; null
// when it cannot be written.
const char* StressData(int quarters, benchmark::State& state)
{
    static StressFolders s_folders;
    auto known = s_folders.dirs.find(quarters);
    if (known != s_folders.dirs.end())
        return known->second.c_str();
    const std::string dir = MakeFolder(("stress" + std::to_string(quarters)).c_str());
    std::string error;
    if (!WriteStressData(SampleData(), dir, StressAt(quarters), error)) {
        RemoveFolder(dir);
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return s_folders.dirs.emplace(quarters, dir).first->second.c_str();
}

// One load of the mission from the main menu and its CPU milliseconds (negative
// when it fails); back at the main menu after it, outside the time.
double TimedLoad(BenchGame& g, LoadTrace* trace)
{
    if (trace)
        StartTracing(*trace);
    const double start = ThreadCpuMs();
    const bool loaded = LoadMission(g.game());
    const double ms = ThreadCpuMs() - start;
    if (trace)
        StopTracing();
    g.game()->quitGameToMenu();
    return loaded ? ms : -1;
}

// The work the load cannot avoid, replayed bare: reading and inflating every
// stream it read, then one bare upload of each image it uploaded; the names
// are deleted after it, outside the time. Null, or what failed.
const char* TimedBaseline(const LoadTrace& trace, const std::vector<unsigned char>& source, LoadPairs& sum)
{
    std::vector<unsigned> names;
    const double start = ThreadCpuMs();
    if (!ReadAndInflate(trace.streams))
        return "a stream the load read cannot be read again";
    const double read = ThreadCpuMs();
    const bool uploaded = ReplayUploads(trace.uploads, source, names);
    sum.uploadMs += ThreadCpuMs() - read;
    sum.readMs += read - start;
    glDeleteTextures((GLsizei)names.size(), names.data());
    return uploaded ? nullptr : "an image the load uploaded has a format the replay does not know";
}

// Keeps what the heap frees for the heap's own reuse. Left to itself, the C
// library moves its thresholds with the sizes freed, mapping some large blocks
// apart and giving the heap's top back to the system: then a side of a warm
// pair now and then takes the driver's texture storage fresh from the system,
// several times slower, and the pair is warm on one side only.
void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

// Gives the heap's free memory back to the system: the next side then takes
// every page it touches fresh from the system, as the process's first load does.
void StartCold() { malloc_trim(0); }

// One bare replay, then one load, each started at the main menu with the
// other's textures and buffers freed; cold: each after StartCold. Added to
// `sum`; null, or what failed.
const char* MeasurePair(BenchGame& g, const LoadTrace& trace, const std::vector<unsigned char>& source,
                        bool cold, LoadPairs& sum)
{
    const double read = sum.readMs, upload = sum.uploadMs;
    if (cold)
        StartCold();
    if (const char* error = TimedBaseline(trace, source, sum))
        return error;
    if (cold)
        StartCold();
    const double load = TimedLoad(g, nullptr);
    if (load < 0)
        return "the mission does not load";
    if (sum.pairs >= LoadPairs::MAX_PAIRS)
        return "more pairs than the results can hold";
    sum.ratios[sum.pairs++] = load / (sum.readMs - read + sum.uploadMs - upload);
    sum.loadMs += load;
    return nullptr;
}

void Average(LoadPairs& p)
{
    if (p.pairs == 0)
        return;
    p.loadMs /= p.pairs;
    p.readMs /= p.pairs;
    p.uploadMs /= p.pairs;
}

// The load and the work it cannot avoid, measured side by side in one game and
// context. The first iteration is the process's first load of the mission,
// traced, and reported apart. Each later iteration measures a pair: a load and
// the bare replay of what the first load read and uploaded. Half the pairs are
// warm (each side on the memory the other has just freed), then half are cold
// (each side after the heap's free memory went back to the system, so both
// fault in every page they touch, as the first load does). The replay goes
// first in every pair, the traced load before the first, so that the two sides
// take turns all along and each always runs right after the other. Either
// side runs 5 to 15 % slower right after itself than after the other; pairs
// whose order swapped measured one side after itself and the other after the
// other, a different side each time, and their ratios fell in two heaps with
// the middle between them.
void MeasureLoad(benchmark::State& state, const char* res, int slot)
{
    KeepFreedMemory();
    MissionResults& out = g_results.missions[slot];
    BenchGame g(ReturningPlayerHome(), res);
    if (!ReachMainMenu(g, state))
        return;
    LoadTrace trace;
    std::vector<unsigned char> source;
    int iteration = 0;
    for (auto _ : state) {
        const char* error = nullptr;
        if (iteration++ == 0) {
            out.firstLoadMs = TimedLoad(g, &trace);
            if (out.firstLoadMs < 0)
                error = "the mission does not load";
            source.assign(std::max<size_t>(LargestUpload(trace.uploads), 1), 0x5A);
        } else {
            // The warm pairs first: a cold pair leaves the heap's memory to fault in anew.
            const bool cold = iteration > (int)(state.max_iterations + 1) / 2;
            error = MeasurePair(g, trace, source, cold, cold ? out.cold : out.warm);
        }
        if (error) {
            state.SkipWithError(error);
            return;
        }
    }
    Average(out.warm);
    Average(out.cold);
    state.counters["first_ms"] = out.firstLoadMs;
    state.counters["warm_ms"] = out.warm.loadMs;
    state.counters["cold_ms"] = out.cold.loadMs;
    std::set<int> opens;
    for (const StreamRead& s : trace.streams)
        opens.insert(s.open);
    state.counters["opens"] = (double)opens.size();
    state.counters["uploads"] = (double)trace.uploads.size();
}

// Frames of the running mission; the hero cannot die (the stress mission's
// guards fight him all along), and the game's heap peak is taken over the load
// and the frames.
void MeasureFrame(benchmark::State& state, const char* res, int slot)
{
    MissionResults& out = g_results.missions[slot];
    BenchGame g(ReturningPlayerHome(), res);
    if (!ReachMainMenu(g, state))
        return;
    g_results.earlierHeapPeak = std::max(g_results.earlierHeapPeak, GetGameHeapStats().peak);
    ResetGameHeapPeak();
    if (!g.game()->StartLevelLoad(SAMPLE_LEVEL, SAMPLE_MISSION)) {
        state.SkipWithError("the mission does not start loading");
        return;
    }
    g.game()->ChangeState(new GS_LoadLevel(true, 0, false, true));
    if (g.RunUntilState(STATE_KIND_RUN, MAX_FRAMES) < 0) {
        state.SkipWithError("the mission never runs");
        return;
    }
    g_bCheatGodMode = true;
    // Past the first frames' fade and save.
    for (int i = 0; i < 60; ++i) {
        g.Frame();
        g.FinishDrawing();
    }
    double cpu = 0;
    for (auto _ : state) {
        double start = ThreadCpuMs();
        g.Frame();
        cpu += ThreadCpuMs() - start;
        state.PauseTiming();
        g.FinishDrawing();
        state.ResumeTiming();
    }
    g_bCheatGodMode = false;
    out.frameMs = cpu / state.iterations();
    out.peakHeap = GetGameHeapStats().peak;
    state.counters["cpu_ms"] = out.frameMs;
    state.counters["of_budget"] = out.frameMs / BenchGame::FRAME_MS;
}

int StressSlot(int quarters)
{
    return quarters == 1 ? SLOT_QUARTER : quarters == 2 ? SLOT_HALF : SLOT_FULL;
}

} // namespace

void BM_StartUpToMainMenu(benchmark::State& state)
{
    const std::string& home = ReturningPlayerHome();
    double cpu = 0;
    for (auto _ : state) {
        double start = ThreadCpuMs();
        std::unique_ptr<BenchGame> g(new BenchGame(home));
        if (!ReachMainMenu(*g, state))
            return;
        cpu += ThreadCpuMs() - start;
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    g_results.startUpMs = cpu / state.iterations();
    state.counters["cpu_ms"] = g_results.startUpMs;
}

void BM_MissionLoad(benchmark::State& state) { MeasureLoad(state, SampleData(), SLOT_SAMPLE); }
void BM_MissionFrame(benchmark::State& state) { MeasureFrame(state, SampleData(), SLOT_SAMPLE); }

// The generated mission; the argument is the share of the limits in quarters.
void BM_StressLoad(benchmark::State& state)
{
    const int q = (int)state.range(0);
    if (const char* res = StressData(q, state))
        MeasureLoad(state, res, StressSlot(q));
}
void BM_StressFrame(benchmark::State& state)
{
    const int q = (int)state.range(0);
    if (const char* res = StressData(q, state))
        MeasureFrame(state, res, StressSlot(q));
}

BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
// The first load, then twenty warm pairs and twenty cold ones.
BENCHMARK(BM_MissionLoad)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_StressLoad)->Unit(benchmark::kMillisecond)->Iterations(13)->Arg(1)->Arg(2)->Arg(4);
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond)->Iterations(500)->Arg(1)->Arg(2)->Arg(4);

} // namespace bench
