#include "EntityWorld.h"

#include <algorithm>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"

namespace qvtest {

// One mesh of 8 vertices. After three leading zeros, each frame gives the corners as x, y, z: a
// base square of ±half at z 0 and the same square at z 2 * half. For half 30 that is a 60 cm cube
// standing on z 0.
datakit::LibraryObject Cube(uint16_t id, int half, int frames, int animations)
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 8;
    m.flags = 3;
    // Two faces are enough: the bounds come from the vertices.
    datakit::MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 2;
    b.v1 = 4; b.v2 = 5; b.v3 = 6;
    m.faces = {a, b};
    o.meshes.push_back(m);
    datakit::MorphAnimation an;
    const int16_t h = (int16_t)half, t = (int16_t)(2 * half);
    for (int f = 0; f < frames; ++f)
        an.frames.push_back({0, 0, 0, (int16_t)-h, (int16_t)-h, 0, h, (int16_t)-h, 0, h, h, 0, (int16_t)-h, h, 0,
                             (int16_t)-h, (int16_t)-h, t, h, (int16_t)-h, t, h, h, t, (int16_t)-h, h, t});
    // Every animation is a copy of the same frame run.
    o.animations.assign((size_t)animations, an);
    return {id, datakit::WriteMorphObject(o)};
}

LevelWorldData EntityWorldData()
{
    LevelWorldData data;
    // The cube is 60 cm with one frame, the fire 40 cm with two, the tar 100 cm with two, and the
    // snake 20 cm with six animations of four frames.
    data.extraObjects = {Cube(EW_CUBE, 30, 1), Cube(EW_FIRE_ABOVE, 20, 2), Cube(EW_TAR, 50, 2),
                         Cube(EW_SNAKE, 10, 4, 6)};
    return data;
}

bool EntityStandIn::IsInsideWaypointArea(int x, int y, int waypoint, int, int)
{
    // A predicate set by the test replaces the default square.
    if (inside)
        return inside(x, y, waypoint);
    CGameResource* res = level->GetGameResource();
    // With no resource, or a waypoint outside 0..m_nWaypoints-1, the answer is false and the
    // waypoint list is never indexed.
    if (!res || waypoint < 0 || waypoint >= res->m_nWaypoints)
        return false;
    const WAYPOINT& w = res->m_waypoints[waypoint];
    // The bounds are inclusive: 100 cm off on both axes is inside, 101 cm off on either is
    // outside.
    return Abs(x - w.x) <= 100 && Abs(y - w.y) <= 100;
}

bool EntityStandIn::IsDying(CActor* npc)
{
    // An NPC is dying only if the test put that exact pointer in dyingNpcs.
    return std::find(dyingNpcs.begin(), dyingNpcs.end(), npc) != dyingNpcs.end();
}

void EntityTest::Start(const LevelWorldData& data)
{
    world = new LevelWorld(data);
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    level = world->level;
    standIn.level = level;
    g_pActorLevel = &standIn;
    g_pEntityLevel = &standIn;
    hero = new CActorDummy();
    hero->position = Vector3d(500, 500, 0);
    hero->SetMaxHealthPoints(100);
    hero->SetHealthPoints(100);
    SetList(ACTOR_TYPE_HERO, {hero});
    standIn.hero = hero;
    // The profile is reset only when the game and its profile exist. Difficulty 1 is the level the
    // flight tests' hurt values assume.
    if (g_pGame && g_pGame->m_pPlayerProfile) {
        g_pGame->m_pPlayerProfile->m_nTotalGainedOrbs = 0;
        g_pGame->m_pPlayerProfile->m_nOrbsPerLevel = 0;
        g_pGame->m_pPlayerProfile->m_nDifficulty = 1;
    }
}

void EntityTest::TearDown()
{
    delete world;
    world = nullptr;
    g_pActorLevel = nullptr;
    g_pEntityLevel = nullptr;
}

void EntityTest::SetList(int k, const std::vector<CActor*>& list)
{
    // The old actors are deleted only if the list exists, because the level owns them.
    for (int i = 0; level->actors[k] && i < level->nb_of_actors[k]; ++i)
        delete level->actors[k][i];
    delete[] level->actors[k];
    // One extra slot, zero-initialised, follows the actors.
    level->actors[k] = new CActor*[list.size() + 1]();
    level->nb_of_actors[k] = (int)list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // Each actor takes the list number as its type and its index as its id.
        list[i]->SetActorType(k);
        list[i]->SetActorId((int)i);
        level->actors[k][i] = list[i];
    }
}

CActorDummy* EntityTest::Npc(int kind, int x, int y, int z)
{
    CActorDummy* npc = new CActorDummy();
    npc->m_actorType = kind;
    npc->position = Vector3d(x, y, z);
    npc->SetMaxHealthPoints(100);
    npc->SetHealthPoints(100);
    return npc;
}

LevelObject* EntityTest::Object(int kind, int x, int y, int z, int script)
{
    LevelObject* o = new LevelObject();
    // The kind is split into its low 16 bits and its high 16 bits, which go in as two separate
    // Init arguments.
    o->Init(x, y, z, 0, 0, 0, kind & 0xFFFF, kind >> 16, script);
    return o;
}

void EntityTest::SetObjectsWithPools(const std::vector<CActor*>& objects)
{
    SetList(ACTOR_TYPE_LEVEL_OBJECT, objects);
    // The objects are copied first and followed by NUM_POOL_OBJECTS null slots. SetList's array is
    // then replaced, but the actors it holds are kept.
    CActor** list = new CActor*[objects.size() + NUM_POOL_OBJECTS]();
    std::copy(objects.begin(), objects.end(), list);
    delete[] level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    level->actors[ACTOR_TYPE_LEVEL_OBJECT] = list;
    level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = (int)objects.size() + NUM_POOL_OBJECTS;
    // The level is given the count of leading objects, so it fills the pool slots after them. The
    // ASSERT returns only from this helper.
    ASSERT_EQ(level->InitLevelObjectPools((int)objects.size()), 0);
}

} // namespace qvtest
