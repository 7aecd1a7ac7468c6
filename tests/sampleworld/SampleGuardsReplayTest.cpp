// A replay of the game binary headless on the sample data set, through the first
// fight of the guards' yard: a player who has begun the campaign (and seen the
// tutorials) opens the yard from the mission menu, runs at the patrolling guard,
// who notices him and attacks, and strikes until the guard dies; the guard's
// death saves the checkpoint. The saved checkpoint is compared with its reference
// under tests/fixtures/replay/guards_yard_first_fight/, and so are reduced frames
// at a few points. Run with QV_UPDATE_FIXTURES=1 to write them anew; a changed
// reference is reviewed like code.
#include "CampaignHome.h"
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleLevel.h"

namespace {

using namespace e2e;

const char* const SCRIPT_NAME = "guards_yard_first_fight";

// The yard's index in the level, found by its title.
int YardMission()
{
    return mkdata::SampleMissionTitled("The guards' yard");
}

// The input script, frame by frame (display coordinates, 800x480): the main
// menu's Missions item, the yard's button, a run to the right that ends a few
// metres before the guard's beat, then the attack button (the hero carries a
// throwing weapon, so the attack is the button at the bottom right) pressed
// every eight frames until the guard falls.
std::string InputScript(int mission)
{
    std::string s = "100 down 0 500 391\n102 up 0 500 391\n"; // Missions
    s += Tap(200, MissionButtonX(mission), MISSION_BUTTON_Y);
    s += "320 down 0 116 391\n322 move 0 150 391\n324 move 0 185 391\n372 up 0 185 391\n";
    for (int f = 420; f < 520; f += 8)
        s += std::to_string(f) + " down 1 770 455\n" + std::to_string(f + 2) + " up 1 770 455\n";
    return s;
}
const int FRAMES = 700;

const std::vector<ReplayPoint> POINTS = {
    {300, "the yard, the companion beside the hero"},
    {460, "the guard has noticed the hero: the fight"},
    {580, "the guard's death: the checkpoint's message"},
    {680, "the guard gone"},
};
const char* const SAVE = "data.sav";

class SampleGuardsReplay : public ReplayTest {};

TEST_F(SampleGuardsReplay, TheHeroKillsThePatrollingGuardAndItsDeathSavesTheCheckpoint)
{
    const int mission = YardMission();
    ASSERT_GE(mission, 0) << "the yard is not in the level's table";
    const fs::path home = m_dir / "home";
    WriteCampaignHome(home, mission);
    const std::string before = ReadAll(home / SAVE);
    GameRun run = Replay(home, InputScript(mission), FRAMES);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;

    // A checkpoint of the yard that can be continued was saved.
    const std::string saved = ReadAll(home / SAVE);
    ASSERT_NE(saved, before) << "no checkpoint was saved";
    const Checkpoint checkpoint = ReadCheckpoint(saved);
    ASSERT_TRUE(checkpoint.valid);
    EXPECT_EQ(checkpoint.mission, mission);
    EXPECT_EQ(checkpoint.level, CAMPAIGN_LEVEL);
    EXPECT_TRUE(checkpoint.continuable);
    EXPECT_FALSE(checkpoint.minimal) << "a whole checkpoint";

    if (MatchReferences(SCRIPT_NAME, POINTS, home, {SAVE}))
        GTEST_SKIP() << "references written";
}

} // namespace
