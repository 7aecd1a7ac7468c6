// replay_steer <leg>...: steers the hero along tests/fixtures/replay/<leg>/route.txt
// in the game run in-process on the sample data, replays the script it made to
// check that it reproduces the run frame by frame, and only then writes the
// leg's input.txt and points.txt.
#include "Route.h"
#include "Steering.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 0 when the leg's files were written.
int SteerLeg(const std::string& leg)
{
    const fs::path folder = fs::path(QV_FIXTURES_DIR) / "replay" / leg;
    const fs::path routeFile = folder / "route.txt";
    steer::Route route;
    std::string error;
    if (!fs::exists(routeFile)) {
        std::fprintf(stderr, "%s: no such file\n", routeFile.c_str());
        return 1;
    }
    if (!steer::ParseRoute(steer::ReadFile(routeFile), route, error)) {
        std::fprintf(stderr, "%s: %s\n", routeFile.c_str(), error.c_str());
        return 1;
    }
    const std::string home = (fs::temp_directory_path() / ("qv-steer-" + std::to_string(getpid()))).string();
    if (!steer::PrepareHome(route.home, home, QV_FIXTURES_DIR, error)) {
        std::fprintf(stderr, "%s: %s\n", leg.c_str(), error.c_str());
        return 1;
    }
    const steer::SteerResult result = steer::SteerRoute(route, QV_SAMPLE_DATA, home);
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", routeFile.c_str(), result.error.c_str());
        fs::remove_all(home);
        return 1;
    }
    steer::PrepareHome(route.home, home, QV_FIXTURES_DIR, error);
    const std::vector<steer::HeroSample> replay = steer::ReplayTrace(result.script, result.frames, QV_SAMPLE_DATA, home);
    fs::remove_all(home);
    const int differs = steer::FirstDifference(result.trace, replay);
    if (differs >= 0) {
        std::fprintf(stderr, "%s: the script does not reproduce the run: the hero differs at frame %d\n", leg.c_str(),
                     differs);
        return 1;
    }
    std::ofstream(folder / "input.txt") << result.script;
    std::ofstream(folder / "points.txt") << steer::PointsText(result);
    std::printf("%s: %d frames, %zu marks\n", leg.c_str(), result.frames, result.marks.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: replay_steer LEG...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        if (SteerLeg(argv[i]) != 0)
            return 1;
    return 0;
}
