// The charge of the heavy enemies (axe guard, charger, sword master): the three-ray
// obstacle probe ahead of the NPC and the choice of the charge direction around
// obstacles.
#pragma once
#include <climits>

class CActorHuman;

namespace HeavyCharge {
enum {
    PROBE_RAISE_CM = 50,        // the probe starts this high above the feet
    PROBE_CM = 200,             // the probe's default length
    PROBE_SIDE = 0x6666,        // 0.4 m (16.16) to either side
    AHEAD_CM = 200,             // the charge aims this far ahead
    RECHOOSE_MS = 499,          // a clear direction is kept this long
    NO_OBSTACLE = INT_MAX
};

// The distance (cm) from the NPC to the first obstacle within `rangeCm` in
// direction `angle`, or NO_OBSTACLE.
int GetCollisionDist(const CActorHuman* n, int angle, int rangeCm = PROBE_CM);

// One of the five ways around a heading: its offset and the clearance ahead.
struct Way {
    int offset;
    int clearance;
};
// Of the headings `dir` + 0, +256, -256, +512, -512, the one with the most
// clearance within `rangeCm`; among equals the one whose point `rangeCm` ahead
// lies nearest the hero at (heroX, heroY) cm; among equals the earlier.
Way FreestWay(const CActorHuman* n, int dir, int rangeCm, int heroX, int heroY);
// One frame of the charge: keeps or chooses again the direction `chargeDir`
// (0..4095, timed by `dirChangeTimer`, ms) toward the hero at (heroX, heroY) cm,
// then aims the NPC 200 cm ahead along it.
void Steer(CActorHuman* n, int& chargeDir, int& dirChangeTimer, int heroX, int heroY);
} // namespace HeavyCharge
