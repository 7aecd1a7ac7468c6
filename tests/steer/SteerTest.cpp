// The route file and the steering run: bad lines are refused with their line
// number, and a route steered through the first sample mission gives a script
// that replays the run frame for frame.
#include "Route.h"
#include "Steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace steer;
namespace fs = std::filesystem;


// Every step form in one route: a home line may follow comment lines, and "# " is stripped from
// both note lines and a line's own comment.
TEST(Route, ReadsStepsWithTheirCommentsAndHome)
{
    Route route;
    std::string error;
    ASSERT_TRUE(ParseRoute("# the yard\n"
                           "home campaign 0\n"
                           "tap 500 391   # Missions\n"
                           "until mission 0 within 400\n"
                           "goto wp 3 walk radius 40 keep\n"
                           "hold jump 6\n"
                           "raw 4 down 1 716 405\n"
                           "mark over the gap\n"
                           "until dying 2 within 600 tap kick every 8\n"
                           "until npc 6 43\n"
                           "end\n"
                           "# done\n",
                           route, error))
        << error;
    EXPECT_EQ(route.home.kind, HomeKind::Campaign);
    // Nine steps. The end line counts as a step, while the home line and the comment lines do not.
    ASSERT_EQ(route.steps.size(), 9u);
    const Step& tap = route.steps[0];
    EXPECT_EQ(tap.kind, StepKind::Press);
    // tap is a press whose release follows TAP_FRAMES later.
    EXPECT_EQ(tap.frames, (int)TAP_FRAMES);
    EXPECT_EQ(tap.button.x, 500);
    EXPECT_EQ(tap.comment, "Missions");
    EXPECT_EQ(tap.notes, std::vector<std::string>{"the yard"});
    EXPECT_EQ(route.steps[1].frames, 400);
    EXPECT_EQ(route.steps[1].condition.kind, CondKind::Mission);
    const Step& go = route.steps[2];
    EXPECT_EQ(go.point.kind, PointKind::Waypoint);
    EXPECT_TRUE(go.walk && go.keep);
    EXPECT_EQ(go.radius, 40);
    // The jump button is touched with finger 1.
    EXPECT_EQ(route.steps[3].button.pointer, 1);
    EXPECT_EQ(route.steps[3].frames, 6);
    EXPECT_EQ(route.steps[4].text, "down 1 716 405");
    EXPECT_EQ(route.steps[5].text, "over the gap");
    const Step& strikes = route.steps[6];
    EXPECT_EQ(strikes.condition.kind, CondKind::Dying);
    EXPECT_EQ(strikes.frames, 600);
    // The kick button sits at 716 405 with finger 1, the same spot the raw line names and the
    // timeout test counts.
    EXPECT_EQ(strikes.button.x, 716);
    EXPECT_EQ(strikes.every, 8);
    EXPECT_EQ(route.steps[7].condition.kind, CondKind::Npc);
    EXPECT_EQ(route.steps[7].condition.value, 6);
    EXPECT_EQ(route.steps[7].condition.state, 43);
    // The comment after the end line is kept as a trailing note rather than attached to a step.
    EXPECT_EQ(route.trailing, std::vector<std::string>{"done"});
}

// Each error only has to contain the given text. The blank line in the third case still counts
// toward the line number, and a pixel pair that matches no button is refused.
TEST(Route, BadLinesAreRefusedWithTheirNumber)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 10\nwalk 3\nend\n", "line 2: unknown step"},
        {"wait\nend\n", "line 1: wait needs"},
        {"wait 10\n\ntap nowhere\nend\n", "line 3: unknown button"},
        {"tap 900 100\nend\n", "line 1: unknown button"},
        {"goto wp\nend\n", "line 1: a point is"},
        {"goto at 10 20 fast\nend\n", "line 1: unexpected \"fast\""},
        {"until sunset\nend\n", "line 1: unknown condition"},
        {"until near human 2\nend\n", "line 1: near needs"},
        {"until npc 6\nend\n", "line 1: npc needs"},
        {"raw 3 dance\nend\n", "line 1: raw needs"},
        {"# x\nwait 1\nhome fresh\nend\n", "line 3: home must be"},
        {"mark\nend\n", "line 1: mark needs"},
        {"wait 5\nend\nwait 5\n", "line 3: nothing may follow"},
        {"wait 5\n", "the route has no end"},
        {"hold jump\nend\n", "line 1: hold needs"},
        {"until running tap kick\nend\n", "line 1: tap needs every"},
        {"until running tap kick every 2\nend\n", "line 1: tap needs every"},
        {"goto wp 3 tap kick every 8\nend\n", "line 1: unexpected \"tap\""},
        {"home campaign 0 later\nend\n", "line 1: home is"},
    };
    // A fresh route and error are used for each case, so nothing carries over between cases.
    for (const auto& c : cases) {
        Route route;
        std::string error;
        EXPECT_FALSE(ParseRoute(c.text, route, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

// The first sample mission from the mission menu; the hero is steered round a
// corner to a point and a mark.
const char* const ROUTE = "home campaign 0\n"
                          "wait 99\n"
                          "tap 500 391  # Missions\n"
                          "wait 100\n"
                          "tap 121 384  # The training yard\n"
                          "until mission 0 within 300\n"
                          "# to the side, then on along the course\n"
                          "goto at 500 200 walk radius 40\n"
                          "goto at 800 300 radius 50\n"
                          "mark arrived\n"
                          "end\n";

// The home folder is named after the process id, and TearDown removes it.
class Steering : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = (std::filesystem::temp_directory_path() / ("qv-steer-test-" + std::to_string(getpid()))).string();
    }
    void TearDown() override { std::filesystem::remove_all(m_home); }
    std::string m_home;
};

TEST_F(Steering, ARouteThroughTheTrainingYardGivesAScriptThatReplaysIt)
{
    Route route;
    std::string error;
    // The home is prepared before each run, because running the game changes the home folder.
    ASSERT_TRUE(ParseRoute(ROUTE, route, error)) << error;
    ASSERT_TRUE(PrepareHome(route.home, m_home, QV_FIXTURES_DIR, error)) << error;
    const SteerResult run = SteerRoute(route, QV_SAMPLE_DATA, m_home);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.marks.size(), 1u);
    // A mark lands on a multiple of 10 and before the end frame.
    EXPECT_EQ(run.marks[0].frame % 10, 0);
    EXPECT_LT(run.marks[0].frame, run.frames);
    EXPECT_NE(run.script.find("# to the side, then on along the course"), std::string::npos) << run.script;
    // The tap's comment follows it onto its "down" event, which is written with finger 0.
    EXPECT_NE(run.script.find("down 0 500 391  # Missions"), std::string::npos) << run.script;

    // Where the route ended, the hero is at the point (cm from the 16.16 metres).
    const HeroSample& end = run.trace.back();
    ASSERT_TRUE(end.placed);
    // 16.16 metres to cm: a value of 524288 (8 m) gives 800.
    const double x = end.x * 100.0 / 65536, y = end.y * 100.0 / 65536;
    // The tolerance is wider than the goto's radius of 50 cm, leaving room for the frames run
    // after the radius was reached.
    EXPECT_LT(std::hypot(x - 800, y - 300), 120.0) << x << " " << y;

    // The script replayed in-process retraces the run frame for frame, and the
    // game binary, run as the replay tests run it, ends on the same picture.
    const fs::path inProcess = fs::path(m_home).parent_path() / (fs::path(m_home).filename().string() + "-frames");
    // The steering run changed the home, so it is rebuilt to give the replay the same starting
    // saves.
    ASSERT_TRUE(PrepareHome(route.home, m_home, QV_FIXTURES_DIR, error)) << error;
    const std::vector<HeroSample> replay = ReplayTrace(run.script, run.frames, QV_SAMPLE_DATA, m_home, inProcess);
    EXPECT_EQ(FirstDifference(run.trace, replay), -1) << run.script;

    ASSERT_TRUE(PrepareHome(route.home, m_home, QV_FIXTURES_DIR, error)) << error;
    const fs::path script = fs::path(m_home).parent_path() / (fs::path(m_home).filename().string() + ".txt");
    std::ofstream(script) << run.script;
    const std::string binary = fs::path(m_home).parent_path() / (fs::path(m_home).filename().string() + "-binary");
    // Capturing every run.frames - 1 frames captures the last frame, as ReplayTrace's capture
    // does, so both runs write a file of the same name.
    const std::string command = std::string(QV_GAME_BINARY) + " --headless --res " + QV_SAMPLE_DATA + " --home " +
                                m_home + " --frames " + std::to_string(run.frames) + " --input " + script.string() +
                                " --capture " + binary + " --capture-every " + std::to_string(run.frames - 1) +
                                " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    char last[32];
    std::snprintf(last, sizeof last, "frame_%05d.png", run.frames - 1);
    const std::string a = ReadFile(inProcess / last), b = ReadFile(fs::path(binary) / last);
    EXPECT_FALSE(a.empty()) << last;
    // The two captured images are compared byte for byte.
    EXPECT_TRUE(a == b) << "the binary's last frame differs from the in-process replay's";
    fs::remove_all(inProcess);
    fs::remove_all(binary);
    fs::remove(script);
}

// A step that times out names its line and where the hero stood, and writes
// nothing of the way to its goal; an until's taps keep their rhythm till then.
TEST_F(Steering, AStepThatTimesOutFailsWithWhereTheHeroIs)
{
    // taps is the number of kick presses expected in the written script before the time-out.
    const struct {
        const char* step;
        const char* error;
        size_t taps;
    } cases[] = {
        {"goto at 5000 400 within 30", "line 7: timed out after 30 frames", 0},
        {"until not running within 40 tap kick every 10", "line 7: timed out after 40 frames", 4},
    };
    for (const auto& c : cases) {
        Route route;
        std::string error;
        ASSERT_TRUE(ParseRoute(std::string("home campaign 0\nwait 99\ntap 500 391\nwait 100\ntap 121 384\n"
                                           "until mission 0 within 300\n") +
                                   c.step + "\nend\n",
                               route, error))
            << error;
        // Each case gets a freshly prepared home, since the previous case's run changed it.
        ASSERT_TRUE(PrepareHome(route.home, m_home, QV_FIXTURES_DIR, error)) << error;
        const SteerResult run = SteerRoute(route, QV_SAMPLE_DATA, m_home);
        EXPECT_FALSE(run.ok) << c.step;
        EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
        EXPECT_NE(run.error.find("hero at"), std::string::npos) << run.error;
        // The goal's coordinates never appear in the script, which holds only touch events.
        EXPECT_TRUE(run.script.find("5000") == std::string::npos);
        size_t taps = 0;
        // Each kick tap is written as a "down 1 716 405" line. The goto case has none, and the
        // until case has one for each 10 frames of its 40.
        for (size_t at = run.script.find("down 1 716 405"); at != std::string::npos;
             at = run.script.find("down 1 716 405", at + 1))
            ++taps;
        EXPECT_EQ(taps, c.taps) << run.script;
    }
}

} // namespace
