// Runs the benchmarks, then prints where the game stands against its targets:
// a frame under 1/25 of the frame budget, a load under 1.5 times reading,
// inflating and uploading the same data in the middle of the pairs measured,
// warm and cold (beside the ratio to reading and inflating alone), the game's own heap under 64 MB (the process's peak
// resident size beside it, the graphics driver's memory included); and for the
// generated mission at the limits, a frame under 1/10 of the budget that grows
// no faster than the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "BenchGame.h"
#include "BenchResults.h"
#include "Game_Mem.h"

namespace bench {
BenchResults g_results;
}

using bench::g_results;

namespace {

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

// The middle of the pairs' ratios. Each pair's sides run one after the other
// under the same conditions; on a shared machine another program's burst lands
// on one side of a pair now and then, which moves the means but not the middle.
double MiddleRatio(const bench::LoadPairs& p)
{
    double r[bench::LoadPairs::MAX_PAIRS];
    std::copy(p.ratios, p.ratios + p.pairs, r);
    std::sort(r, r + p.pairs);
    return p.pairs % 2 ? r[p.pairs / 2] : (r[p.pairs / 2 - 1] + r[p.pairs / 2]) / 2;
}

// A mission's loads against reading and inflating its data, and against
// reading, inflating and uploading it, warm and cold: the means, then the
// pairs' middle ratio and spread; then the first load against the cold replay.
// The target, held to the middle ratio, is the sample mission's.
void PrintLoad(const char* what, const bench::MissionResults& m, bool target)
{
    const struct {
        const char* name;
        const bench::LoadPairs& p;
    } kinds[] = {{"warm", m.warm}, {"cold", m.cold}};
    const char* label = what;
    for (const auto& k : kinds) {
        const bench::LoadPairs& p = k.p;
        if (p.pairs == 0 || p.readMs <= 0)
            return;
        const double unavoidable = p.readMs + p.uploadMs;
        const double middle = MiddleRatio(p);
        std::printf("  %-12s %s %.2f ms = %.2fx reading and inflating its data (%.2f ms), %.2fx reading, "
                    "inflating and uploading it (%.2f ms); over %d pairs %.2fx in the middle (%.2f-%.2fx)",
                    label, k.name, p.loadMs, p.loadMs / p.readMs, p.readMs, p.loadMs / unavoidable, unavoidable,
                    p.pairs, middle, *std::min_element(p.ratios, p.ratios + p.pairs),
                    *std::max_element(p.ratios, p.ratios + p.pairs));
        if (target)
            std::printf(" (target under 1.5x in the middle): %s", Verdict(middle < 1.5));
        std::printf("\n");
        label = "";
    }
    std::printf("  %-12s the first load %.2f ms = %.2fx the cold reading, inflating and uploading\n", "",
                m.firstLoadMs, m.firstLoadMs / (m.cold.readMs + m.cold.uploadMs));
}

// How the generated mission's frame grows from a quarter to a half to all of the
// limits: the work doubles at each step, so the frame should at most double.
void PrintGrowth()
{
    static const char* const names[] = {"a quarter", "a half", "all"};
    const bench::MissionResults* m = &g_results.missions[bench::SLOT_QUARTER];
    std::printf("\nThe generated mission at a share of the limits:\n");
    for (int i = 0; i < 3; ++i) {
        if (m[i].frameMs <= 0)
            continue;
        std::printf("  %-9s frame %.3f ms of CPU = 1/%.0f of the budget", names[i], m[i].frameMs,
                    bench::BenchGame::FRAME_MS / m[i].frameMs);
        if (i > 0 && m[i - 1].frameMs > 0)
            std::printf(", %.2fx the size before (at most 2x)", m[i].frameMs / m[i - 1].frameMs);
        std::printf("\n");
    }
    const bench::MissionResults& full = m[2];
    if (full.frameMs > 0) {
        const double share = full.frameMs / bench::BenchGame::FRAME_MS;
        std::printf("  at all of the limits the frame takes 1/%.0f of the budget (target under 1/10): %s\n", 1.0 / share,
                    Verdict(share < 0.1));
        std::printf("  at all of the limits the game's own heap peaks at %.1f MB (target under 64 MB): %s\n",
                    full.peakHeap / (1024.0 * 1024.0), Verdict(full.peakHeap < 64ll * 1024 * 1024));
    }
}

void PrintSummary()
{
    const double mb = 1024.0 * 1024.0;
    const bench::MissionResults& sample = g_results.missions[bench::SLOT_SAMPLE];
    std::printf("\nAgainst the targets:\n");
    if (sample.frameMs > 0) {
        const double share = sample.frameMs / bench::BenchGame::FRAME_MS;
        std::printf("  mission frame   %.3f ms of CPU = 1/%.0f of the %d ms budget (target under 1/25): %s\n",
                    sample.frameMs, 1.0 / share, (int)bench::BenchGame::FRAME_MS, Verdict(share < 1.0 / 25));
    }
    PrintLoad("mission load", sample, true);
    static const char* const generated[] = {"load at 1/4", "load at 1/2", "load at all"};
    for (int i = 0; i < 3; ++i)
        PrintLoad(generated[i], g_results.missions[bench::SLOT_QUARTER + i], false);
    if (g_results.startUpMs > 0)
        std::printf("  start-up        %.1f ms of CPU to the main menu\n", g_results.startUpMs);
    long long peak = std::max(GetGameHeapStats().peak, g_results.earlierHeapPeak);
    for (const bench::MissionResults& m : g_results.missions)
        peak = std::max(peak, m.peakHeap);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  peak heap       %.1f MB held by the game's own code (target under 64 MB): %s\n", peak / mb,
                Verdict(peak < 64 * mb));
    std::printf("  peak RSS        %.1f MB for the whole process, driver included\n", usage.ru_maxrss / 1024.0);
    PrintGrowth();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
