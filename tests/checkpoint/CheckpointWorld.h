// A running mission for the checkpoint tests: a level loaded through its load
// steps from a data-kit mission with a collision box and two placed instances,
// the hero in list 0, and list 3 holding `orbs` orbs placed before the pools of
// thrown objects, as the mission start lays them out. Pack 0 of the game's
// storage can be taken out as stored and put back, or decoded and re-encoded, so
// that a checkpoint moves from one run of the mission to the next.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "LevelWorld.h"
#include "MissionScriptBuilder.h"

class CActorHero;
class CActorHuman;
class StorageMgr;

namespace qvtest {

// The box's centre (cm): a 1 m cube standing on the floor at (5 m, 5 m).
enum { BOX_X = 550, BOX_Y = 550, BOX_Z = 50 };

class CheckpointWorld {
public:
    // With `npcs` above 0 the objects library holds the NPCs' model (which the hero
    // shares) and their carried objects, and list 1 has room for that many NPCs.
    explicit CheckpointWorld(const datakit::MissionResource& resource = DefaultMission(), int orbs = 2,
                             int npcs = 0);
    // The behaviour pools are class-wide: they go with this world's NPCs.
    ~CheckpointWorld();

    // A new active NPC at the end of list 1, set up from a waypoint type and
    // appearance; null when the list is full or the set-up fails.
    CActorHuman* AddNpc(int wpType, int appearance);

    bool ok() const { return m_ok; }
    // Waypoints 0 (100, 100) and 1 (300, 400), no scripts.
    static datakit::MissionResource DefaultMission();

    // Pack 0 as stored: its s16 length and that many coded bytes.
    std::vector<uint8_t> StoredPack0() const;
    void PutStoredPack0(const std::vector<uint8_t>& stored) const;
    // Pack 0's content, decoded from what is stored, and written back coded.
    std::vector<uint8_t> DecodedPack0() const;
    void PutDecodedPack0(const std::vector<uint8_t>& content) const;

    std::unique_ptr<LevelWorld> world;
    Level* level = nullptr;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;
    StorageMgr* storage = nullptr;

private:
    bool m_ok = false;
    int m_npcCapacity = 0;
};

// Offset of the first occurrence of a little-endian s32 in bytes, or -1.
int FindS32(const std::vector<uint8_t>& bytes, int32_t value);
void PutS32(std::vector<uint8_t>& bytes, int at, int32_t value);

} // namespace qvtest
