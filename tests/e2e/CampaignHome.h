// A home folder written by the data kit for a replay that starts in the middle
// of the campaign, and the mission menu's buttons that open its missions.
#pragma once
#include "SaveFiles.h"
#include "SaveWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace e2e {

enum { CAMPAIGN_LEVEL = 1 };

// A campaign begun at level 1 in English with every tutorial seen, the missions
// up to `mission` open in the mission menu, and a minimal checkpoint head
// (nothing to continue), which is what lets the main menu offer the missions;
// `next` is the mission the main menu's Play goes on with (0, the first, starts
// a new campaign instead).
inline void WriteCampaignHome(const std::filesystem::path& home, int mission, int next = 0)
{
    std::filesystem::create_directories(home);
    datakit::ProfileFields profile;
    profile.language = 0;
    profile.tutorialFlags = 0xFFFFFFFFu;
    profile.lastUnlockedLevel = profile.lastNextLevel = CAMPAIGN_LEVEL;
    profile.lastUnlockedMission = profile.lastNextMission = mission;
    const std::vector<uint8_t> options = datakit::BuildProfileFile(datakit::BuildProfileData(profile));
    std::ofstream(home / "options.sav", std::ios::binary).write((const char*)options.data(), (std::streamsize)options.size());
    const std::vector<uint8_t> head = {CHECKPOINT_MAGIC[0], CHECKPOINT_MAGIC[1], CHECKPOINT_MAGIC[2],
                                       CHECKPOINT_MAGIC[3], (uint8_t)next, CAMPAIGN_LEVEL, 0, 1};
    const std::vector<uint8_t> data = datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(head));
    std::ofstream(home / "data.sav", std::ios::binary).write((const char*)data.data(), (std::streamsize)data.size());
}

// The mission menu's buttons (logical 480x320): level 1's four missions in a row
// centred on the screen, each 96 wide with 15 between, their middle at y 256.
enum { MISSION_BUTTON_W = 96, MISSION_BUTTON_GAP = 15, LEVEL_MISSIONS = 4, MISSION_BUTTON_Y = 256 };
inline int MissionButtonX(int mission)
{
    const int first = (480 - LEVEL_MISSIONS * MISSION_BUTTON_W - (LEVEL_MISSIONS - 1) * MISSION_BUTTON_GAP) >> 1;
    return first + mission * (MISSION_BUTTON_W + MISSION_BUTTON_GAP) + MISSION_BUTTON_W / 2;
}

} // namespace e2e
