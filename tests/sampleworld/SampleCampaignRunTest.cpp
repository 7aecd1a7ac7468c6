// The sample campaign's courses played through the game binary headless, as a
// player holds the stick: Play goes on with the mission the campaign is at, the
// stick is pushed toward the goal and held, and the mission's end is reached.
#include "CampaignHome.h"
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SampleLevel.h"

namespace {

using namespace e2e;

// A mission's index in the level, found by its English title.
int MissionTitled(const char* title)
{
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m)
        if (std::strcmp(mkdata::SampleMissionData(m).title[0], title) == 0)
            return m;
    return -1;
}

// The main menu's Play (display coordinates, 800x480), then the stick pushed to
// the right, toward the course's end, from `from` until `to`.
std::string PlayAndHoldTheStick(int from, int to)
{
    std::string s = "100 down 0 500 243\n102 up 0 500 243\n";
    s += std::to_string(from) + " down 0 116 391\n" + std::to_string(from + 2) + " move 0 150 391\n" +
         std::to_string(from + 4) + " move 0 185 391\n" + std::to_string(to) + " up 0 185 391\n";
    return s;
}

// The level the profile goes on with: 255 once the campaign is won.
int NextLevel(const std::string& optionsFile)
{
    const size_t at = datakit::PROFILE_FILE_HEAD + datakit::PROFILE_LAST_NEXT_LEVEL;
    return optionsFile.size() > at ? (uint8_t)optionsFile[at] : -1;
}

class SampleCampaignRun : public ReplayTest {};

TEST_F(SampleCampaignRun, HoldingTheStickTowardTheGateVaultsTheLowWallAndWinsTheCampaign)
{
    const int gate = MissionTitled("The gate home");
    ASSERT_GT(gate, 0) << "the gate home is not in the level's table";
    const fs::path home = m_dir / "home";
    WriteCampaignHome(home, gate, gate);
    GameRun run = Replay(home, PlayAndHoldTheStick(300, 800), 900);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;
    EXPECT_EQ(NextLevel(ReadAll(home / "options.sav")), 255) << "the campaign was not won";
}

} // namespace
