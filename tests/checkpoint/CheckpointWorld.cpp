/*
 * Builds a running mission for the checkpoint tests and moves pack 0 of its storage in and out.
 * The constructor loads mission 0 from a data-kit world with one added box, gives the game a
 * storage block if it has none, adds the hero, and rebuilds list 3 as the orbs followed by the
 * pools. Any failed step returns early with ok() false and the later pointers left null, so
 * callers check ok() first. StoredPack0 and PutStoredPack0 copy the raw stored bytes, DecodedPack0
 * undoes the run-length code, and PutDecodedPack0 writes content back through the pack coder.
 */
#include "CheckpointWorld.h"

#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelHero.h"
#include "Storage/StorageMgr.h"

namespace qvtest {

namespace {

enum { ORB_KIND = 0x8 };

// The box spans 5 to 6 m in x and y and 0 to 1 m in z, so its centre is BOX_X, BOX_Y, BOX_Z (550,
// 550, 50 cm).
datakit::CollisionWorldData WorldWithBox()
{
    datakit::CollisionWorldData w = LevelWorldMission::FloorWorld();
    datakit::CollisionBox box;
    box.minX = datakit::Metres(5);
    box.maxX = datakit::Metres(6);
    box.minY = datakit::Metres(5);
    box.maxY = datakit::Metres(6);
    box.minZ = 0;
    box.maxZ = datakit::Metres(1);
    w.boxes.push_back(box);
    // The world is sorted again because a box was appended.
    datakit::SortCollisionWorld(w);
    return w;
}

} // namespace

// Two waypoints of type 1; the snap test expects the hero at waypoint 1's (300, 400).
datakit::MissionResource CheckpointWorld::DefaultMission()
{
    datakit::MissionResource r;
    datakit::ResWaypoint a, b;
    a.id = 0;
    a.type = 1;
    a.x = 100;
    a.y = 100;
    b.id = 1;
    b.type = 1;
    b.x = 300;
    b.y = 400;
    r.waypoints = {a, b};
    return r;
}

CheckpointWorld::CheckpointWorld(const datakit::MissionResource& resource, int orbs, int npcs)
{
    LevelWorldData data;
    data.missions[0].resource = resource;
    data.missions[0].world = WorldWithBox();
    data.missions[0].instances = {{LW_BAKED, 100, 100, 0}, {LW_BAKED, 200, 100, 0}};
    // With NPCs, the hero's object id takes the character model that the NPCs share, beside their
    // carried objects; without NPCs it takes the hero model alone.
    if (npcs > 0) {
        data.extraObjects = datakit::NpcCarriedObjects();
        data.extraObjects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteCharacterModel()});
    } else {
        data.extraObjects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()});
    }
    world = std::make_unique<LevelWorld>(data);
    if (!world->ok() || world->LoadMission(0) != 0)
        return;
    level = world->level;
    game = world->game;
    // The storage block as the start-up makes it (the game object frees it).
    if (!game->pStoreManager) {
        game->pStoreManager = new StorageMgr();
        if (game->pStoreManager->Init() != 0)
            return;
        game->pStoreManager->ClearAllPacks();
    }
    storage = game->pStoreManager;

    hero = AddLevelHero(level);
    if (!hero)
        return;

    // The orbs of the mission's waypoints come first in list 3, the pools after.
    delete[] level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    // The trailing () sets every slot to null; with 2 orbs, slots 0 and 1 are orbs and the pools
    // start at 2.
    level->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[orbs + NUM_POOL_OBJECTS]();
    level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = orbs + NUM_POOL_OBJECTS;
    for (int i = 0; i < orbs; i++) {
        LevelObject* orb = new LevelObject();
        // The orbs are spaced 50 apart along x from 100, at y 200.
        orb->Init(100 + 50 * i, 200, 0, 0, 0, 0, ORB_KIND, 0, -1);
        orb->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        orb->SetActorId(i);
        level->actors[ACTOR_TYPE_LEVEL_OBJECT][i] = orb;
    }
    // The pools are filled in from index orbs onward, which sets m_stone_index_0 (5 when there are
    // 5 orbs).
    if (level->InitLevelObjectPools(orbs) != 0)
        return;
    if (npcs > 0) {
        delete[] level->actors[ACTOR_TYPE_HUMAN];
        // List 1 becomes empty with room for npcs; m_npcCapacity bounds AddNpc and tells the
        // destructor to clear the behaviours.
        level->actors[ACTOR_TYPE_HUMAN] = new CActor*[npcs]();
        level->nb_of_actors[ACTOR_TYPE_HUMAN] = 0;
        m_npcCapacity = npcs;
    }
    m_ok = storage && storage->m_pData;
}

CheckpointWorld::~CheckpointWorld()
{
    if (level && m_npcCapacity > 0)
        level->ClearBehaviours();
}

CActorHuman* CheckpointWorld::AddNpc(int wpType, int appearance)
{
    if (!level || level->nb_of_actors[ACTOR_TYPE_HUMAN] >= m_npcCapacity)
        return nullptr;
    // The slot is the current count, and the count grows before set-up, so an NPC whose set-up
    // fails stays in list 1 and is counted even though null is returned.
    const int k = level->nb_of_actors[ACTOR_TYPE_HUMAN]++;
    CActorHuman* npc = new CActorHuman();
    level->actors[ACTOR_TYPE_HUMAN][k] = npc;
    npc->SetActorType(ACTOR_TYPE_HUMAN);
    npc->SetActorId(k);
    npc->addActorFlag(ACTOR_FLAG_ACTIVE);
    // NPCs are placed 60 apart along x from 400, at y 300.
    npc->position.Init(400 + 60 * k, 300, 0);
    return npc->SetTypeAndAppearence(wpType, appearance) < 0 ? nullptr : npc;
}

std::vector<uint8_t> CheckpointWorld::StoredPack0() const
{
    // The stored form is the 2-byte length followed by n coded bytes, so an empty pack gives 2
    // bytes.
    const int n = storage->PackSize(0);
    const uint8_t* at = storage->m_pData + StorageMgr::TABLE_AT;
    return std::vector<uint8_t>(at, at + 2 + n);
}

void CheckpointWorld::PutStoredPack0(const std::vector<uint8_t>& stored) const
{
    // The bytes are copied raw at TABLE_AT, length prefix included, with no commit and no size
    // check against the block.
    std::copy(stored.begin(), stored.end(), storage->m_pData + StorageMgr::TABLE_AT);
}

std::vector<uint8_t> CheckpointWorld::DecodedPack0() const
{
    // Runs 0x80|k repeat the next byte k times; groups k copy k bytes.
    std::vector<uint8_t> out;
    const std::vector<uint8_t> stored = StoredPack0();
    // Index 2 skips the length. For example, 0x83 0x00 gives three zero bytes, and 0x02 A B gives
    // A B; a run or group cut short by the end stops there.
    size_t i = 2;
    while (i < stored.size()) {
        const int c = stored[i++];
        const int k = c & 0x7F;
        if (c & 0x80) {
            if (i < stored.size())
                out.insert(out.end(), k, stored[i++]);
        } else {
            for (int j = 0; j < k && i < stored.size(); j++)
                out.push_back(stored[i++]);
        }
    }
    return out;
}

void CheckpointWorld::PutDecodedPack0(const std::vector<uint8_t>& content) const
{
    // Every pack is cleared first, not only pack 0, and the content is committed as pack 0 alone.
    storage->ClearAllPacks();
    StoragePack* p = storage->SetCurrentPack(0);
    p->Reset();
    std::vector<uint8_t> bytes = content;
    bytes.push_back(0); // the coder holds the last byte back
    p->Write(bytes.data(), (int)bytes.size());
    storage->CommitPackChanges();
}

int FindS32(const std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t v = (uint32_t)value;
    // A byte-by-byte scan for the low byte first; 258 matches 02 01 00 00, and the first match
    // wins.
    for (size_t i = 0; i + 4 <= bytes.size(); i++)
        if (bytes[i] == (v & 0xFF) && bytes[i + 1] == ((v >> 8) & 0xFF) && bytes[i + 2] == ((v >> 16) & 0xFF) &&
            bytes[i + 3] == (v >> 24))
            return (int)i;
    return -1;
}

void PutS32(std::vector<uint8_t>& bytes, int at, int32_t value)
{
    // The low byte is written first; at must leave four bytes within the vector.
    for (int k = 0; k < 4; k++)
        bytes[at + k] = (uint8_t)((uint32_t)value >> (8 * k));
}

} // namespace qvtest
