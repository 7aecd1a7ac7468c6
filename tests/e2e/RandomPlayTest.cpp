// Random play on the game binary: a seeded careless player (RandomPlay.h) from a
// fresh home and from the campaign replays' saved homes in each mission. Any
// sanitizer report, crash or hang fails the run, and the failure prints the seed,
// the home and the input script, kept with the command that replays it.
// QV_RANDOM_PLAY_SEED, QV_RANDOM_PLAY_ROUNDS and QV_RANDOM_PLAY_FRAMES make the
// runs longer or different (scripts/randomplay).
#include "RandomPlay.h"
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using e2e::GameRun;

struct Start {
    const char* name;
    // The replay whose saved files are the home; none: a fresh home.
    const char* home;
    // What the player does first: the way into a mission.
    const char* prefix;
    int randomFrom;
};

// Play at (500, 243) goes on with the saved campaign; a fresh home first chooses
// English, then starts a new game at Easy.
const Start kStarts[] = {
    {"FreshHomeIntoTheTrainingYard", nullptr,
     "150 down 0 406 100\n152 up 0 406 100\n260 down 0 500 243\n262 up 0 500 243\n360 down 0 400 213\n"
     "362 up 0 400 213\n",
     380},
    {"TheGuardsYardFromItsStart", "campaign_training_yard", "100 down 0 500 243\n102 up 0 500 243\n", 200},
    {"TheGuardsYardFromItsHalfwayCheckpoint", "campaign_guards_yard_3", "100 down 0 500 243\n102 up 0 500 243\n",
     200},
    {"TheRooftopsFromItsStart", "campaign_guards_yard_4", "100 down 0 500 243\n102 up 0 500 243\n", 200},
    {"TheRooftopsFromItsCheckpoint", "campaign_rooftops_yard_1", "100 down 0 500 243\n102 up 0 500 243\n", 200},
    {"TheGateHome", "campaign_rooftops_yard_2", "100 down 0 500 243\n102 up 0 500 243\n", 200},
};

int Setting(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A run hangs when it advances no frame for this many wall-clock seconds; a slow
// screen (a sanitizer build draws some screens at a dozen frames a second) goes on
// for as long as it takes. Progress is read from every CAPTURE_EVERY-th frame,
// saved as the run passes it.
enum { STALL_SECONDS = 120, CAPTURE_EVERY = 20, CI_FRAMES = 2000, CI_SEED = 65 };

// The number of the latest frame saved in folder; the saved frames are removed.
long LatestFrame(const fs::path& folder)
{
    long latest = -1;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string(); // frame_00040.png
        if (name.rfind("frame_", 0) == 0)
            latest = std::max(latest, std::atol(name.c_str() + 6));
        fs::remove(e.path(), ec);
    }
    return latest;
}

struct RandomPlay : ::testing::TestWithParam<Start> {};

} // namespace

TEST_P(RandomPlay, NoSanitizerReportCrashOrHang)
{
    const Start& start = GetParam();
    const int frames = Setting("QV_RANDOM_PLAY_FRAMES", CI_FRAMES);
    const int rounds = Setting("QV_RANDOM_PLAY_ROUNDS", 1);
    const uint32_t firstSeed = (uint32_t)Setting("QV_RANDOM_PLAY_SEED", CI_SEED);
    for (int round = 0; round < rounds; round++) {
        uint32_t seed = firstSeed + (uint32_t)round * 7919u;
        for (const char* c = start.name; *c; c++)
            seed = seed * 31u + (uint8_t)*c; // each start plays its own script
        const fs::path dir = fs::temp_directory_path() /
                             ("qv-random-" + std::string(start.name) + "-" + std::to_string(seed) + "-" +
                              std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        if (start.home)
            for (const char* save : {"data.sav", "options.sav"})
                fs::copy_file(fs::path(QV_FIXTURES_DIR) / "replay" / start.home / save, dir / "home" / save);
        // The home as it was, for the replay command.
        fs::copy(dir / "home", dir / "home-at-start", fs::copy_options::recursive);
        const std::string script =
            std::string(start.prefix) + e2e::RandomPlayer(seed, start.randomFrom, frames - 10).Script();
        std::ofstream(dir / "input.txt") << script;
        const std::string args = "--headless --home " + (dir / "home").string() + " --frames " +
                                 std::to_string(frames) + " --input " + (dir / "input.txt").string();
        const fs::path saved = dir / "frames";
        const GameRun run = e2e::RunGame(
            "", QV_GAME_BINARY,
            args + " --capture " + saved.string() + " --capture-every " + std::to_string(CAPTURE_EVERY),
            dir / "log.txt",
            {[&] { return LatestFrame(saved); }, STALL_SECONDS});
        const bool reported = run.log.find("Sanitizer") != std::string::npos ||
                              run.log.find("runtime error") != std::string::npos;
        if (run.exitCode == 0 && !reported) {
            fs::remove_all(dir);
            continue;
        }
        ADD_FAILURE() << start.name << ", seed " << seed << ": "
                      << (run.stalled ? "hung: no frame advanced for " + std::to_string(STALL_SECONDS) +
                                            " s after frame " + std::to_string(run.reached)
                          : reported ? "sanitizer report"
                                     : "crashed or failed (exit " + std::to_string(run.exitCode) + ")")
                      << "\nreplay: cp -r " << (dir / "home-at-start").string() << " "
                      << (dir / "replay-home").string() << " && " << QV_GAME_BINARY << " --headless --home "
                      << (dir / "replay-home").string() << " --frames " << frames << " --input "
                      << (dir / "input.txt").string() << "\n--- log ---\n"
                      << run.log << "--- input script ---\n"
                      << script;
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(E2e, RandomPlay, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });
