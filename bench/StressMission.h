// A mission at the limits of what a level holds, written at benchmark time into a
// copy of the sample data set (it takes the place of the sample level's first
// mission): a terrain of many faces, for the collision world and drawn; guards
// pacing their beats round the hero and guards fighting him; orbs, crates and
// see-through panes that fill the alpha list; an instance of every particle
// manager's object, so that every manager emits; the level's rain.
#pragma once
#include <string>

namespace bench {

struct StressSize {
    int npcs;           // guards within sight of the hero (each NPC pool, behaviour list and ring is filled at full size)
    int fighters;       // of them, the guards that attack the hero at once (the combat ring holds 16)
    int terrainCells;   // cells along each side of the terrain grid, two faces each (collision and drawn)
    int orbs;           // power-up orbs (a level gives at most 20)
    int crates;         // pushable crates, level objects
    int panes;          // see-through panes, each an entry of the alpha list (which holds 128)
};

// The mission at `quarters` quarters of the limits (1, 2 or 4).
StressSize StressAt(int quarters);
// Copies the data set of `sampleDir` into `dir` and writes the stress level and the
// objects it places over it. False with a message when a file cannot be written.
bool WriteStressData(const std::string& sampleDir, const std::string& dir, const StressSize& size, std::string& error);

} // namespace bench
