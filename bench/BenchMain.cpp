// Runs the benchmarks, then prints where the game stands against its targets:
// a frame under 1/25 of the frame budget, a load under 1.5 times reading and
// inflating the same data, the game's own heap under 64 MB (the process's peak
// resident size beside it, the graphics driver's memory included).
#include <benchmark/benchmark.h>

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

void PrintSummary()
{
    const double mb = 1024.0 * 1024.0;
    std::printf("\nAgainst the targets:\n");
    if (g_results.frameMs > 0) {
        const double share = g_results.frameMs / bench::BenchGame::FRAME_MS;
        std::printf("  mission frame   %.3f ms of CPU = 1/%.0f of the %d ms budget (target under 1/25): %s\n",
                    g_results.frameMs, 1.0 / share, (int)bench::BenchGame::FRAME_MS, Verdict(share < 1.0 / 25));
    }
    if (g_results.loadMs > 0 && g_results.readMs > 0) {
        const double ratio = g_results.loadMs / g_results.readMs;
        std::printf("  mission load    %.2f ms against %.2f ms to read and inflate its data = %.2fx (target under 1.5x): %s\n",
                    g_results.loadMs, g_results.readMs, ratio, Verdict(ratio < 1.5));
    }
    if (g_results.startUpMs > 0)
        std::printf("  start-up        %.1f ms of CPU to the main menu\n", g_results.startUpMs);
    const GameHeapStats heap = GetGameHeapStats();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  peak heap       %.1f MB held by the game's own code (target under 64 MB): %s\n", heap.peak / mb,
                Verdict(heap.peak < 64 * mb));
    std::printf("  peak RSS        %.1f MB for the whole process, driver included\n", usage.ru_maxrss / 1024.0);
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
