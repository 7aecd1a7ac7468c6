// A route steered through the game run in-process headless: each frame the
// step in hand looks at the running game (the hero's physics position, the
// camera's turn of the stick, the mission's waypoints and actors) and posts the
// touches a player would make; every posted touch is also written as a line of
// the input script, at the frame it is delivered, so that the script replays
// the run. A replay of the script records the same trace for comparison.
#pragma once
#include "Route.h"

#include <string>
#include <vector>

namespace steer {

// A frame the replay looks at.
struct Mark {
    int frame;
    std::string what;
};

// The hero's physics position after a frame (16.16 metres); `placed` is false
// while there is no hero.
struct HeroSample {
    bool placed = false;
    int x = 0, y = 0, z = 0;
    bool operator==(const HeroSample& o) const
    {
        return placed == o.placed && (!placed || (x == o.x && y == o.y && z == o.z));
    }
};

struct SteerResult {
    bool ok = false;
    std::string error;  // the failed step, its line, the frame and the hero's position
    std::string script; // the input script
    int frames = 0;     // frames the leg runs (the end step's)
    std::vector<Mark> marks;
    std::vector<HeroSample> trace; // one per frame
};

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Makes `home` the home the route starts from (emptied first); the saves of
// another leg come from `fixtures`/replay/<leg>/.
bool PrepareHome(const Home& home, const std::string& dir, const std::string& fixtures, std::string& error);

// Runs the route on the game in-process, from the prepared home and the data in `res`.
SteerResult SteerRoute(const Route& route, const std::string& res, const std::string& home);

// Runs the input script for `frames` frames in-process and records the hero's
// trace; with a `capture` folder, the last frame is saved there too.
std::vector<HeroSample> ReplayTrace(const std::string& script, int frames, const std::string& res,
                                    const std::string& home, const std::string& capture = "");

// The first frame at which the traces differ, or -1.
int FirstDifference(const std::vector<HeroSample>& a, const std::vector<HeroSample>& b);

// The named moments as the replay tests read them: "frames N", then "<frame> <what>" lines.
std::string PointsText(const SteerResult& result);

} // namespace steer
