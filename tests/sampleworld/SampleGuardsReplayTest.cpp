// A replay of the game binary headless on the sample data set, through the first
// fight of the guards' yard: a player who has begun the campaign (and seen the
// tutorials) opens the yard from the mission menu, runs at the patrolling guard,
// who notices him and attacks, and strikes until the guard dies; the guard's
// death saves the checkpoint. The saved checkpoint is compared with its reference
// under tests/fixtures/replay/guards_yard_first_fight/, and so are reduced frames
// at a few points. Run with QV_UPDATE_FIXTURES=1 to write them anew; a changed
// reference is reviewed like code.
#include "ReplayReferences.h"
#include "SaveFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleLevel.h"
#include "SaveWriter.h"

namespace {

using namespace e2e;

const char* const SCRIPT_NAME = "guards_yard_first_fight";

// The yard's index in the level, found by its title.
int YardMission()
{
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m)
        if (std::strcmp(mkdata::SampleMissionData(m).title[0], "The guards' yard") == 0)
            return m;
    return -1;
}

// The mission menu's buttons (logical 480x320): level 1's four missions in a row
// centred on the screen, each 238 wide with 15 between, their middle at y 256.
enum { MISSION_BUTTON_W = 238, MISSION_BUTTON_GAP = 15, LEVEL_MISSIONS = 4, MISSION_BUTTON_Y = 256 };
int MissionButtonX(int mission)
{
    const int first = (480 - LEVEL_MISSIONS * MISSION_BUTTON_W - (LEVEL_MISSIONS - 1) * MISSION_BUTTON_GAP) >> 1;
    return first + mission * (MISSION_BUTTON_W + MISSION_BUTTON_GAP) + MISSION_BUTTON_W / 2;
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
    {520, "the guard's death: the checkpoint's message"},
    {640, "the guard gone, his orb taken"},
};
const char* const SAVE = "data.sav";

enum { CAMPAIGN_LEVEL = 1 };

// A campaign begun at level 1 in English with every tutorial seen, the yard open
// in the mission menu, and a minimal checkpoint head (nothing to continue), which
// is what lets the main menu offer the missions.
void WriteHome(const fs::path& home, int mission)
{
    fs::create_directories(home);
    datakit::ProfileFields profile;
    profile.language = 0;
    profile.tutorialFlags = 0xFFFFFFFFu;
    profile.lastUnlockedLevel = profile.lastNextLevel = CAMPAIGN_LEVEL;
    profile.lastUnlockedMission = profile.lastNextMission = mission;
    const std::vector<uint8_t> options = datakit::BuildProfileFile(datakit::BuildProfileData(profile));
    std::ofstream(home / "options.sav", std::ios::binary).write((const char*)options.data(), (std::streamsize)options.size());
    const std::vector<uint8_t> head = {CHECKPOINT_MAGIC[0], CHECKPOINT_MAGIC[1], CHECKPOINT_MAGIC[2],
                                       CHECKPOINT_MAGIC[3], 0, CAMPAIGN_LEVEL, 0, 1};
    const std::vector<uint8_t> data = datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(head));
    std::ofstream(home / SAVE, std::ios::binary).write((const char*)data.data(), (std::streamsize)data.size());
}

class SampleGuardsReplay : public ReplayTest {};

TEST_F(SampleGuardsReplay, TheHeroKillsThePatrollingGuardAndItsDeathSavesTheCheckpoint)
{
    const int mission = YardMission();
    ASSERT_GE(mission, 0) << "the yard is not in the level's table";
    const fs::path home = m_dir / "home";
    WriteHome(home, mission);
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
