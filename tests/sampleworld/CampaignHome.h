// A player's home folder for a run of the game binary on the sample level: a
// campaign begun at level 1 in English with every tutorial seen, and a minimal
// checkpoint (nothing to continue) that names the mission the campaign is at,
// as finishing the mission before it leaves.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SaveWriter.h"

namespace e2e {

// The game's checkpoint head: its magic, then mission, level, whether it can be
// continued and whether it is the minimal one.
const uint8_t CHECKPOINT_MAGIC[4] = {0x44, 0x33, 0x22, 0x11};
enum { CAMPAIGN_LEVEL = 1 };

// `unlocked`: the last mission the mission menu opens; `next`: the mission the
// main menu's Play goes on with (0, the first, starts a new campaign instead).
inline void WriteCampaignHome(const std::filesystem::path& home, int unlocked, int next = 0)
{
    std::filesystem::create_directories(home);
    datakit::ProfileFields profile;
    profile.language = 0;
    profile.tutorialFlags = 0xFFFFFFFFu;
    profile.lastUnlockedLevel = profile.lastNextLevel = CAMPAIGN_LEVEL;
    profile.lastUnlockedMission = profile.lastNextMission = unlocked;
    const std::vector<uint8_t> options = datakit::BuildProfileFile(datakit::BuildProfileData(profile));
    std::ofstream(home / "options.sav", std::ios::binary).write((const char*)options.data(), (std::streamsize)options.size());
    const std::vector<uint8_t> head = {CHECKPOINT_MAGIC[0], CHECKPOINT_MAGIC[1], CHECKPOINT_MAGIC[2],
                                       CHECKPOINT_MAGIC[3], (uint8_t)next, CAMPAIGN_LEVEL, 0, 1};
    const std::vector<uint8_t> data = datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(head));
    std::ofstream(home / "data.sav", std::ios::binary).write((const char*)data.data(), (std::streamsize)data.size());
}

} // namespace e2e
