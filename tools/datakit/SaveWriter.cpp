/*
 * Builds the bytes of both save files. The checkpoint path runs a pack through EncodeStorageRle,
 * wraps it in a six-byte block head, then prefixes the magic and the block's CRC-32. The profile
 * path writes ProfileFields in a fixed order whose offsets match the ProfileOffset values. It then
 * prefixes the magic, the length and the CRC-32.
 */
#include "SaveWriter.h"

#include <zlib.h>

#include "ByteWriter.h"

namespace datakit {

namespace {

// zlib CRC-32 started from 0, covering only the given bytes and not the magic or length written
// ahead of them.
uint32_t Crc(const std::vector<uint8_t>& bytes) { return static_cast<uint32_t>(crc32(0, bytes.data(), bytes.size())); }

} // namespace

std::vector<uint8_t> EncodeStorageRle(const std::vector<uint8_t>& bytes)
{
    ByteWriter w;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = 1;
        // Runs stop at 120, so 0x80 | run still fits in a byte and stays apart from literal
        // counts, which are at most 120.
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 120)
            run++;
        if (run > 1) {
            w.u8(0x80 | run);
            w.u8(bytes[i]);
            i += run;
            continue;
        }
        // Literal group up to the next pair of equal bytes.
        size_t n = 1;
        // A literal stops just before two equal bytes so they can start a run. A A A B C D D codes
        // as 0x83 A, 0x02 B C, 0x82 D. Empty input gives empty output.
        while (i + n < bytes.size() && n < 120 && !(i + n + 1 < bytes.size() && bytes[i + n] == bytes[i + n + 1]))
            n++;
        w.u8(n);
        w.bytes(bytes.data() + i, n);
        i += n;
    }
    return w.data();
}

std::vector<uint8_t> BuildCheckpointBlock(const std::vector<uint8_t>& pack0, uint8_t version)
{
    std::vector<uint8_t> coded = EncodeStorageRle(pack0);
    ByteWriter w;
    w.u8(version);
    w.u8(0);
    // The total counts the six head bytes plus the coded pack.
    w.s16(static_cast<int32_t>(4 + 2 + coded.size()));
    w.s16(static_cast<int32_t>(coded.size()));
    w.bytes(coded);
    return w.data();
}

std::vector<uint8_t> BuildCheckpointFile(const std::vector<uint8_t>& block)
{
    ByteWriter w;
    w.u32(kSaveMagic);
    w.u32(Crc(block));
    w.bytes(block);
    return w.data();
}

std::vector<uint8_t> BuildProfileFile(const std::vector<uint8_t>& data)
{
    ByteWriter w;
    w.u32(kSaveMagic);
    w.u32(static_cast<uint32_t>(data.size()));
    w.u32(Crc(data));
    w.bytes(data);
    return w.data();
}

std::vector<uint8_t> BuildProfileData(const ProfileFields& f)
{
    ByteWriter w;
    w.u8(f.maxHealthSlots);
    w.u8(f.hintsOn);
    w.s32(f.lastUnlockedLevel);
    w.s32(f.lastUnlockedMission);
    w.s32(f.lastNextLevel);
    w.s32(f.lastNextMission);
    w.u8(f.pickpocketConfiguration);
    w.u8(f.interrogationConfiguration);
    w.u16(f.totalGainedOrbs);
    w.u16(f.totalOrbs);
    w.u8(f.orbsPerLevel);
    w.u8(f.swordUpgrade);
    w.u32(f.unlockedSkills);
    w.u32(f.visitedSkills);
    w.u8(f.interrogationTutorialPlayed);
    w.u8(f.pickpockTutorialPlayed);
    w.u8(f.difficulty);
    // Offsets follow from the field widths. Difficulty ends at 37, and the three 85-byte tables
    // end at 292. The three s32 tables follow, 1020 bytes with each level's five missions in turn,
    // which brings tutorialFlags to 1312.
    w.bytes(f.playedMissions, sizeof(f.playedMissions));
    w.bytes(f.rplSwordUpgrade, sizeof(f.rplSwordUpgrade));
    w.bytes(f.rplUnlockedSkills, sizeof(f.rplUnlockedSkills));
    for (const auto* table : {&f.rplHealthUpgrades, &f.rplTotalGainedOrbs, &f.rplTotalOrbs})
        for (const auto& level : *table)
            for (int32_t v : level)
                w.s32(v);
    w.u32(f.tutorialFlags);
    w.u8(f.language);
    w.u32(f.deviceOrientation);
    w.s16(f.soundFx);
    w.s16(f.soundMusic);
    w.s16(f.soundMaster);
    w.u8(f.joyBehaviour);
    w.u8(f.voiceActive);
    // Eighty zero bytes after voiceActive at 1328 bring the data to PROFILE_SIZE, 1409.
    for (int i = 0; i < 20; i++)
        w.u32(0);
    return w.data();
}

} // namespace datakit
