// What the benchmarks measured (mean CPU milliseconds of the calling thread), for
// the summary printed after them; 0 where a benchmark did not run.
#pragma once

namespace bench {

struct BenchResults {
    double startUpMs = 0;
    double loadMs = 0;
    double readMs = 0;
    double frameMs = 0;
};

extern BenchResults g_results;

} // namespace bench
