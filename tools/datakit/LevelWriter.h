// Level archives "/Res/levelNN.bar": a ".bar" table of five entries, entry 0 the
// level descriptor and entry 4 the mission table (a ".bar" table of the mission
// blocks).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// One typed descriptor parameter: 1 s8, 2 s16, 3 s32, 4 text; other types carry
// no value.
struct LevelParam {
    int8_t type = 3;
    int32_t value = 0;
    std::string text;

    static LevelParam Int(int32_t v) { return {3, v, {}}; }
    static LevelParam Short(int16_t v) { return {2, v, {}}; }
    static LevelParam Byte(int8_t v) { return {1, v, {}}; }
    static LevelParam Text(const std::string& t) { return {4, 0, t}; }
};

// What the game reads of one mission from the descriptor's parameters.
struct LevelMissionParams {
    uint32_t fog = 0;
    int32_t minimap[4] = {0, 0, 0, 0}; // x, y, width, height
    bool pickpocketing = false;
    int32_t pauseSound = -1;
    int32_t ambient[4] = {-1, -1, -1, -1};
    bool interrogation = false;
};

// The twelve s32 parameters of one mission, in the order the game takes them.
std::vector<LevelParam> MissionParams(const LevelMissionParams& mission);

struct LevelMissionExclusions {
    std::vector<uint16_t> animations;
    std::vector<int16_t> textures;
    std::vector<int16_t> meshGroups;
    std::vector<int16_t> characters;
};

struct LevelDescriptorData {
    std::vector<LevelMissionExclusions> missions; // one per mission; the count is written from its size
    std::vector<LevelParam> params;               // usually MissionParams of each mission, in order
};

// Entry 0 of a level archive.
std::vector<uint8_t> BuildLevelDescriptor(const LevelDescriptorData& data);
// Writes one parameter as the descriptor stores it.
void WriteLevelParam(std::vector<uint8_t>& out, const LevelParam& p);

// A whole level archive: the descriptor, entries 1 to 3 as given, and the mission
// blocks gathered into entry 4's mission table.
std::vector<uint8_t> BuildLevelArchive(const std::vector<uint8_t>& descriptor,
                                       const std::vector<std::vector<uint8_t>>& entries1to3,
                                       const std::vector<std::vector<uint8_t>>& missionBlocks);

} // namespace datakit
