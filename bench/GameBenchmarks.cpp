// The game's speed on the sample data set: start-up to the main menu, the load
// of the first mission against only reading and inflating what it reads, and a
// running mission's frame against the frame budget.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchResults.h"
#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/gxGameState.h"
#include "common/LZMAFile.h"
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

struct StreamRead {
    std::string name;
    int offset;
    bool compressed;
    unsigned delivered;
};
std::vector<StreamRead> s_trace;

void RecordStream(const char* name, int offset, bool compressed, unsigned delivered)
{
    s_trace.push_back({ name, offset, compressed, delivered });
}

// Opens each stream the load read and reads as much of it again, in large reads.
bool ReadAndInflate(const std::vector<StreamRead>& streams)
{
    static unsigned char buffer[64 * 1024];
    for (const StreamRead& s : streams) {
        LZMAFile* f = LZMAFile::Open(s.name.c_str(), 0, s.offset, s.compressed);
        if (!f)
            return false;
        for (unsigned left = s.delivered; left > 0;) {
            unsigned n = left < sizeof buffer ? left : (unsigned)sizeof buffer;
            if (f->read(buffer, n) != 0) {
                LZMAFile::Close(f);
                return false;
            }
            left -= n;
        }
        LZMAFile::Close(f);
    }
    return true;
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

void BM_MissionLoad(benchmark::State& state)
{
    BenchGame g(ReturningPlayerHome());
    if (!ReachMainMenu(g, state))
        return;
    double cpu = 0;
    for (auto _ : state) {
        s_trace.clear();
        LZMAFile::SetStreamTrace(RecordStream);
        double start = ThreadCpuMs();
        bool loaded = LoadMission(g.game());
        cpu += ThreadCpuMs() - start;
        LZMAFile::SetStreamTrace(nullptr);
        if (!loaded) {
            state.SkipWithError("the sample mission does not load");
            return;
        }
        state.PauseTiming();
        g.game()->quitGameToMenu();
        state.ResumeTiming();
    }
    g_results.loadMs = cpu / state.iterations();
    state.counters["cpu_ms"] = g_results.loadMs;
    state.counters["streams"] = (double)s_trace.size();
}

void BM_ReadAndInflateMissionFiles(benchmark::State& state)
{
    if (s_trace.empty()) {
        state.SkipWithError("no load was traced (the load benchmark runs first)");
        return;
    }
    // The game gives the compressed streams their scratch zone.
    BenchGame g(ReturningPlayerHome());
    if (!ReachMainMenu(g, state))
        return;
    double cpu = 0;
    unsigned long long bytes = 0;
    for (auto _ : state) {
        double start = ThreadCpuMs();
        if (!ReadAndInflate(s_trace)) {
            state.SkipWithError("a stream the load read cannot be read again");
            return;
        }
        cpu += ThreadCpuMs() - start;
    }
    for (const StreamRead& s : s_trace)
        bytes += s.delivered;
    g_results.readMs = cpu / state.iterations();
    state.counters["cpu_ms"] = g_results.readMs;
    state.SetBytesProcessed((int64_t)(bytes * state.iterations()));
}

void BM_MissionFrame(benchmark::State& state)
{
    BenchGame g(ReturningPlayerHome());
    if (!ReachMainMenu(g, state))
        return;
    if (!g.game()->StartLevelLoad(SAMPLE_LEVEL, SAMPLE_MISSION)) {
        state.SkipWithError("the sample mission does not start loading");
        return;
    }
    g.game()->ChangeState(new GS_LoadLevel(true, 0, false, true));
    if (g.RunUntilState(STATE_KIND_RUN, MAX_FRAMES) < 0) {
        state.SkipWithError("the sample mission never runs");
        return;
    }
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
    g_results.frameMs = cpu / state.iterations();
    state.counters["cpu_ms"] = g_results.frameMs;
    state.counters["of_budget"] = g_results.frameMs / BenchGame::FRAME_MS;
}

BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MissionLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadAndInflateMissionFiles)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);

} // namespace bench
