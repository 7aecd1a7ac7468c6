// Mission blocks, the entries of a level archive's mission table: a ".bar" table of
// three parts read one after another: the collision section (CollisionWriter.h),
// the placed instances and the mission resource (MissionResourceWriter.h).
// Placed instances: u16 count; per instance u16 object type, s16 x, y, z (renderer
// position units), s16 quaternion x, y, z, w with 16384 = 1.0.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

struct PlacedInstance {
    uint16_t type = 0;
    int16_t x = 0, y = 0, z = 0;
    int16_t qx = 0, qy = 0, qz = 0, qw = 16384;
};

enum { PLACED_INSTANCE_RECORD_SIZE = 16 };

std::vector<uint8_t> BuildPlacedInstances(const std::vector<PlacedInstance>& instances);

// The three parts behind their table.
std::vector<uint8_t> BuildMissionBlock(const std::vector<uint8_t>& collisionSection,
                                       const std::vector<PlacedInstance>& instances,
                                       const std::vector<uint8_t>& missionResource);

// A block whose table lists the given parts (any number), for tests of tables
// that do not hold three.
std::vector<uint8_t> BuildMissionBlockParts(const std::vector<std::vector<uint8_t>>& parts);

} // namespace datakit
