// The charge of the heavy enemies (axe guard and charger): the three-ray obstacle
// probe ahead of the NPC and the choice of the charge direction around obstacles.
#pragma once
#include <climits>

class CActorHuman;

namespace HeavyCharge {
enum {
    PROBE_RAISE_CM = 50,        // the probe starts this high above the feet
    PROBE_LENGTH = 0x20000,     // 2 m (16.16)
    PROBE_SIDE = 0x6666,        // 0.4 m (16.16) to either side
    AHEAD_CM = 200,             // the charge aims this far ahead
    RECHOOSE_MS = 499,          // a clear direction is kept this long
    NO_OBSTACLE = INT_MAX
};

// The distance (cm) from the NPC to the first obstacle within 2 m in direction
// `angle`, or NO_OBSTACLE.
int GetCollisionDist(const CActorHuman* n, int angle);
// One frame of the charge: keeps or chooses again the direction `chargeDir`
// (0..4095, timed by `dirChangeTimer`, ms) toward the hero at (heroX, heroY) cm,
// then aims the NPC 200 cm ahead along it.
void Steer(CActorHuman* n, int& chargeDir, int& dirChangeTimer, int heroX, int heroY);
} // namespace HeavyCharge
