// The two save files under "/Home/" and their contents: the checkpoint block with its
// run-length-coded pack, and the player profile's field sequence.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

constexpr uint32_t kSaveMagic = 0x205A3D4E;

// Run-length code of the checkpoint packs: runs 0x80|k (k equal bytes, 1..120) and
// literal groups k (k bytes, 1..120). Every byte is stored.
std::vector<uint8_t> EncodeStorageRle(const std::vector<uint8_t>& bytes);

// Checkpoint block: u8 version, u8 0, s16 total size, s16 pack length n, n coded bytes.
std::vector<uint8_t> BuildCheckpointBlock(const std::vector<uint8_t>& pack0, uint8_t version = 43);
// "/Home/data.sav": magic, CRC-32 of the block, the block.
std::vector<uint8_t> BuildCheckpointFile(const std::vector<uint8_t>& block);
// "/Home/options.sav": magic, u32 length, CRC-32 of the data, the data.
std::vector<uint8_t> BuildProfileFile(const std::vector<uint8_t>& data);

// Every saved field of the profile, in file order, with the game's first-start values.
struct ProfileFields {
    uint8_t maxHealthSlots = 5;
    uint8_t hintsOn = 1;
    int32_t lastUnlockedLevel = -1, lastUnlockedMission = 0;
    int32_t lastNextLevel = -1, lastNextMission = 0;
    uint8_t pickpocketConfiguration = 0, interrogationConfiguration = 1;
    uint16_t totalGainedOrbs = 0, totalOrbs = 0;
    uint8_t orbsPerLevel = 0, swordUpgrade = 0;
    uint32_t unlockedSkills = 0, visitedSkills = 0;
    uint8_t interrogationTutorialPlayed = 0, pickpockTutorialPlayed = 0;
    uint8_t difficulty = 0;
    uint8_t playedMissions[17][5] = {};
    uint8_t rplSwordUpgrade[17][5] = {};
    uint8_t rplUnlockedSkills[17][5] = {};
    int32_t rplHealthUpgrades[17][5] = {};
    int32_t rplTotalGainedOrbs[17][5] = {};
    int32_t rplTotalOrbs[17][5] = {};
    uint32_t tutorialFlags = 0;
    uint8_t language = 255;
    uint32_t deviceOrientation = 1;
    int16_t soundFx = 75, soundMusic = 25, soundMaster = 75;
    uint8_t joyBehaviour = 0, voiceActive = 1;
};

// The bytes of the profile file before its data: magic, size and checksum.
enum { PROFILE_FILE_HEAD = 12 };
// The 1409 data bytes of the profile file.
std::vector<uint8_t> BuildProfileData(const ProfileFields& fields);

// Data offsets of the profile fields that tests cut, patch or read.
enum ProfileOffset {
    PROFILE_HINTS = 1,
    PROFILE_LAST_NEXT_LEVEL = 10,
    PROFILE_LAST_NEXT_MISSION = 14,
    PROFILE_SWORD_UPGRADE = 25,
    PROFILE_DIFFICULTY = 36,
    PROFILE_TUTORIAL_FLAGS = 1312,
    PROFILE_LANGUAGE = 1316,
    PROFILE_SOUND_FX = 1321,
    PROFILE_SIZE = 1409
};

} // namespace datakit
