/*
 * Serialises placed instances as a count followed by 16-byte records, and puts the collision
 * section, those instances and the mission resource into a ".bar" table as its three entries.
 */
#include "MissionBlockWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"

namespace datakit {

std::vector<uint8_t> BuildPlacedInstances(const std::vector<PlacedInstance>& instances)
{
    ByteWriter w;
    w.u16(static_cast<uint32_t>(instances.size()));
    for (const PlacedInstance& p : instances) {
        w.u16(p.type);
        // Writes the position, then the quaternion, at two bytes each; with the u16 type that
        // makes 16 bytes per instance.
        for (int16_t v : {p.x, p.y, p.z, p.qx, p.qy, p.qz, p.qw})
            w.s16(v);
    }
    return w.data();
}

std::vector<uint8_t> BuildMissionBlockParts(const std::vector<std::vector<uint8_t>>& parts)
{
    return BuildBar(parts);
}

std::vector<uint8_t> BuildMissionBlock(const std::vector<uint8_t>& collisionSection,
                                       const std::vector<PlacedInstance>& instances,
                                       const std::vector<uint8_t>& missionResource)
{
    return BuildMissionBlockParts({collisionSection, BuildPlacedInstances(instances), missionResource});
}

} // namespace datakit
