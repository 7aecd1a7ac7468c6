// What the benchmarks measured (mean CPU milliseconds of the calling thread), for
// the summary printed after them; 0 where a benchmark did not run.
#pragma once

namespace bench {

// Loads measured beside the work they cannot avoid, over `pairs` pairs: the
// means, and each pair's ratio of its load to its reading, inflating and
// uploading.
struct LoadPairs {
    enum { MAX_PAIRS = 64 };
    int pairs = 0;
    double loadMs = 0;
    double readMs = 0;   // reading and inflating what the load read
    double uploadMs = 0; // a bare upload of each image the load uploaded
    double ratios[MAX_PAIRS] = {};
};

struct MissionResults {
    double firstLoadMs = 0; // the process's first load of the mission
    LoadPairs warm;         // each side on memory the other has just freed
    LoadPairs cold;         // each side after the heap went back to the system
    double frameMs = 0;
    long long peakHeap = 0; // the game's own heap over the load and the frames
};

// The measured missions: the first sample mission, then the generated mission at
// a quarter, a half and all of the limits.
enum { SLOT_SAMPLE, SLOT_QUARTER, SLOT_HALF, SLOT_FULL, MISSION_SLOTS };

struct BenchResults {
    double startUpMs = 0;
    // The game's heap peak before a frame benchmark started counting anew.
    long long earlierHeapPeak = 0;
    MissionResults missions[MISSION_SLOTS];
};

extern BenchResults g_results;

} // namespace bench
