/*
 * Builds a level's archive. MissionParams flattens mission settings into parameters, and
 * WriteLevelParam appends one encoded parameter to a buffer. BuildLevelDescriptor writes the
 * exclusion lists and then the parameters. BuildLevelArchive nests that descriptor, three more
 * entries and a BAR of mission blocks inside an outer BAR.
 */
#include "LevelWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"

namespace datakit {

std::vector<LevelParam> MissionParams(const LevelMissionParams& m)
{
    std::vector<LevelParam> p;
    // The order is fixed: fog, the minimap values, pickpocketing, pause sound, the ambient values,
    // then interrogation. The two flags become 1 or 0.
    p.push_back(LevelParam::Int(static_cast<int32_t>(m.fog)));
    for (int v : m.minimap)
        p.push_back(LevelParam::Int(v));
    p.push_back(LevelParam::Int(m.pickpocketing ? 1 : 0));
    p.push_back(LevelParam::Int(m.pauseSound));
    for (int v : m.ambient)
        p.push_back(LevelParam::Int(v));
    p.push_back(LevelParam::Int(m.interrogation ? 1 : 0));
    return p;
}

void WriteLevelParam(std::vector<uint8_t>& out, const LevelParam& p)
{
    ByteWriter w;
    // The type byte comes first and sets what follows: 1 a u8, 2 an s16, 3 an s32, 4 an s16 length
    // and the text bytes. Any other type writes the type byte alone.
    w.u8(static_cast<uint8_t>(p.type));
    switch (p.type) {
    case 1:
        w.u8(static_cast<uint32_t>(p.value));
        break;
    case 2:
        w.s16(p.value);
        break;
    case 3:
        w.s32(p.value);
        break;
    case 4:
        w.s16(static_cast<int32_t>(p.text.size()));
        w.bytes(p.text.data(), p.text.size());
        break;
    default:
        break;
    }
    // Appends to the caller's buffer, so the parameters follow the descriptor bytes already there.
    out.insert(out.end(), w.data().begin(), w.data().end());
}

std::vector<uint8_t> BuildLevelDescriptor(const LevelDescriptorData& data)
{
    ByteWriter w;
    // The leading table of the entry: one offset, no entries.
    w.bytes(BuildBarTable(1, {0}));
    w.s16(static_cast<int32_t>(data.missions.size()));
    for (const LevelMissionExclusions& m : data.missions) {
        // Animation ids use a u16 count and u16 values. The other three lists each use an s16
        // count and s16 values.
        w.u16(static_cast<uint32_t>(m.animations.size()));
        for (uint16_t id : m.animations)
            w.u16(id);
        for (const std::vector<int16_t>* list : {&m.textures, &m.meshGroups, &m.characters}) {
            w.s16(static_cast<int32_t>(list->size()));
            for (int16_t id : *list)
                w.s16(id);
        }
    }
    // An s32 zero sits between the mission lists and the s16 parameter count.
    w.s32(0);
    w.s16(static_cast<int32_t>(data.params.size()));
    std::vector<uint8_t> out = w.data();
    for (const LevelParam& p : data.params)
        WriteLevelParam(out, p);
    return out;
}

std::vector<uint8_t> BuildLevelArchive(const std::vector<uint8_t>& descriptor,
                                       const std::vector<std::vector<uint8_t>>& entries1to3,
                                       const std::vector<std::vector<uint8_t>>& missionBlocks)
{
    std::vector<std::vector<uint8_t>> entries;
    entries.push_back(descriptor);
    // Exactly three middle entries are written. Missing ones become empty and extra ones are
    // ignored, so the mission-block BAR is always entry 4 of five.
    for (size_t i = 0; i < 3; i++)
        entries.push_back(i < entries1to3.size() ? entries1to3[i] : std::vector<uint8_t>{});
    entries.push_back(BuildBar(missionBlocks));
    return BuildBar(entries);
}

} // namespace datakit
