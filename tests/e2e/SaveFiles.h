// What a replay's save files under the home folder say: the head of the
// checkpoint in "data.sav" and the campaign progress in "options.sav".
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The checkpoint head: its magic, then mission, level, whether it can be
// continued and whether it is the minimal one.
const uint8_t CHECKPOINT_MAGIC[4] = {0x44, 0x33, 0x22, 0x11};
enum { SAVE_FILE_HEAD = 8, BLOCK_HEAD = 6, PROFILE_FILE_HEAD = 12 };

// The first bytes of the checkpoint pack of a save file, run-length decoded
// (runs 0x80|k of one byte, literal groups of k bytes).
inline std::vector<uint8_t> PackHead(const std::string& file, size_t want)
{
    std::vector<uint8_t> out;
    size_t at = SAVE_FILE_HEAD + BLOCK_HEAD;
    while (at < file.size() && out.size() < want) {
        const uint8_t code = (uint8_t)file[at++];
        const int k = code & 0x7F;
        if (code & 0x80) {
            if (at < file.size())
                out.insert(out.end(), (size_t)k, (uint8_t)file[at++]);
        } else {
            for (int i = 0; i < k && at < file.size(); ++i)
                out.push_back((uint8_t)file[at++]);
        }
    }
    if (out.size() > want)
        out.resize(want);
    return out;
}

struct Checkpoint {
    bool valid = false; // the magic was found
    int mission = -1, level = -1;
    bool continuable = false, minimal = false;
};

inline Checkpoint ReadCheckpoint(const std::string& file)
{
    Checkpoint c;
    // A cleared checkpoint stops after the flag that it cannot be continued.
    const std::vector<uint8_t> head = PackHead(file, 8);
    if (head.size() < 7 || !std::equal(head.begin(), head.begin() + 4, CHECKPOINT_MAGIC))
        return c;
    c.valid = true;
    c.mission = head[4];
    c.level = head[5];
    c.continuable = head[6] != 0;
    c.minimal = head.size() > 7 && head[7] != 0;
    return c;
}

// The campaign's progress in the profile: the last mission finished and the one
// to play next, each as level and mission (-1 when the file is too short).
struct Progress {
    int unlockedLevel = -1, unlockedMission = -1, nextLevel = -1, nextMission = -1;
};

inline Progress ReadProgress(const std::string& file)
{
    Progress p;
    auto s32 = [&](size_t offset) {
        const size_t at = PROFILE_FILE_HEAD + offset;
        if (at + 4 > file.size())
            return -1;
        return (int)((uint32_t)(uint8_t)file[at] | (uint32_t)(uint8_t)file[at + 1] << 8 |
                     (uint32_t)(uint8_t)file[at + 2] << 16 | (uint32_t)(uint8_t)file[at + 3] << 24);
    };
    // After the health slots and the hints switch: four 32-bit fields.
    p.unlockedLevel = s32(2);
    p.unlockedMission = s32(6);
    p.nextLevel = s32(10);
    p.nextMission = s32(14);
    return p;
}

} // namespace e2e
