// The sample campaign's courses played through the game binary headless, as a
// player pushes the stick: Play goes on with the mission the campaign is at, the
// stick is pushed toward the goal, and the mission's end is reached, under a sky;
// a new game's hero run into the training yard's pit stays on the screen under
// the death veil until the yard restarts.
#include "CampaignHome.h"
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "SampleLevel.h"

namespace {

using namespace e2e;

// The main menu's Play (display coordinates, 800x480), then the stick pushed to
// the right, toward the course's end, from `from` until `to`: in pushes of 12
// frames with a short let-go between them, as a player lets go when the hero
// wobbles on a beam (a walk on one loses the balance at random; a still stick
// regains it).
std::string PlayAndPushTheStick(int from, int to)
{
    enum { PUSH = 12, LET_GO = 3 };
    std::string s = "100 down 0 500 243\n102 up 0 500 243\n";
    for (int f = from; f + PUSH < to; f += PUSH + LET_GO)
        s += std::to_string(f) + " down 0 116 391\n" + std::to_string(f + 1) + " move 0 150 391\n" +
             std::to_string(f + 2) + " move 0 185 391\n" + std::to_string(f + PUSH) + " up 0 185 391\n";
    return s;
}

// The level and mission the profile goes on with (level 255 once the campaign
// is won), as the game stored them in the options file.
std::pair<int, int> NextPoint(const std::string& optionsFile)
{
    const size_t level = (size_t)datakit::PROFILE_FILE_HEAD + datakit::PROFILE_LAST_NEXT_LEVEL,
                 mission = (size_t)datakit::PROFILE_FILE_HEAD + datakit::PROFILE_LAST_NEXT_MISSION;
    if (optionsFile.size() <= mission)
        return {-1, -1};
    return {(uint8_t)optionsFile[level], (uint8_t)optionsFile[mission]};
}

class SampleCampaignRun : public ReplayTest {};

TEST_F(SampleCampaignRun, PushingTheStickTowardTheGoalFinishesTheMission)
{
    // Over the rooftops the hero crosses the beam, climbs out of the alleys and
    // runs on to the yard's exit; in the gate home he vaults the low wall.
    struct Case {
        const char* title;
        int frames;
        int nextLevel; // 255: the campaign is won
        const char* nextTitle;
    } cases[] = {
        {"Over the rooftops", 2000, CAMPAIGN_LEVEL, "The gate home"},
        {"The gate home", 900, 255, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int mission = mkdata::SampleMissionTitled(c.title);
        ASSERT_GT(mission, 0) << "not in the level's table";
        const fs::path home = m_dir / ("home-" + std::to_string(mission));
        WriteCampaignHome(home, mission, mission);
        GameRun run = Replay(home, PlayAndPushTheStick(300, c.frames - 100), c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;
        // The mission runs under its sky: the top of the view, between the HUD's
        // corners, is nowhere the black of an empty void.
        for (int frame : {200, 300}) {
            const Image view = Frame(Frames(), frame);
            EXPECT_EQ(view.Count(250, 0, 300, 60, [](int r, int g, int b) { return r + g + b < 60; }), 0)
                << "frame " << frame;
        }
        const std::pair<int, int> next = NextPoint(ReadAll(home / "options.sav"));
        EXPECT_EQ(next.first, c.nextLevel) << "the mission was not finished";
        if (c.nextTitle) {
            EXPECT_EQ(next.second, mkdata::SampleMissionTitled(c.nextTitle));
        }
    }
}

// A new game from an empty home: English, Play, Easy, the orb message and the
// skill prompt closed (display coordinates), then the stick held right from the
// start: the hero runs into the training yard's gap without a jump and dies on
// the pit's floor at about frame 760; the yard restarts at about 960.
const char* const INTO_THE_PIT = "150 down 0 406 100\n152 up 0 406 100\n"
                                 "260 down 0 500 243\n262 up 0 500 243\n"
                                 "360 down 0 400 213\n362 up 0 400 213\n"
                                 "601 down 0 116 391\n601 move 0 185 391\n620 up 0 185 391\n"
                                 "651 down 2 400 8\n653 up 2 400 8\n"
                                 "671 down 2 733 213\n673 up 2 733 213\n"
                                 "675 down 0 116 391\n675 move 0 185 391\n950 up 0 185 391\n";

TEST_F(SampleCampaignRun, AHeroFallenIntoThePitStaysOnTheScreenUnderTheDeathVeil)
{
    enum { FRAMES = 1100, FIRST_LOOKED_AT = 700, MIN_VEILED_FRAMES = 100, MIN_HERO_PIXELS = 500 };
    // Below the message box, where the veil covers the world.
    enum { VIEW_X = 0, VIEW_Y = 140, VIEW_W = 800, VIEW_H = 340 };
    const fs::path home = m_dir / "home";
    fs::create_directories(home);
    GameRun run = Replay(home, INTO_THE_PIT, FRAMES, 1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto black = [](int r, int g, int b) { return r + g + b < 30; };
    // The hero's red tunic.
    const auto heroRed = [](int r, int g, int b) { return r > 120 && g < 60 && b < 60 && r > 2 * g; };
    int veiled = 0;
    std::string hidden;
    for (int f = FIRST_LOOKED_AT; f < FRAMES; ++f) {
        const Image view = Frame(Frames(), f);
        if (view.Count(VIEW_X, VIEW_Y, VIEW_W, VIEW_H, black) < VIEW_W * VIEW_H / 2)
            continue;
        ++veiled;
        if (view.Count(VIEW_X, VIEW_Y, VIEW_W, VIEW_H, heroRed) < MIN_HERO_PIXELS)
            hidden += " " + std::to_string(f);
    }
    EXPECT_GE(veiled, MIN_VEILED_FRAMES) << "the hero did not die under the veil";
    EXPECT_TRUE(hidden.empty()) << "the hero is not on the screen under the veil in frames" << hidden;
}

} // namespace
