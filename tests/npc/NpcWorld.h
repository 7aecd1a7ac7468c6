// NPCs in a running level beside the hero: the hero harness with the shared human
// model that carries the NPCs' appearances and their carried objects, and a list
// 1 the tests add NPCs to (the level frees them with the mission).
#pragma once
#include <cstdint>
#include <vector>

#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroWorld.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

namespace qvtest {

// A box of the collision world, x and y in cm, z in 16.16, one side code on every
// face, that leaves the world again with the test.
struct TempBox {
    RigidWorld* world;
    RigidAABOX box;
    TempBox(RigidWorld* w, int minXcm, int maxXcm, int minYcm, int maxYcm, int minZfx, int maxZfx, int code)
        : world(w)
    {
        box.bb = {FxOfCm(minXcm), FxOfCm(maxXcm), FxOfCm(minYcm), FxOfCm(maxYcm), minZfx, maxZfx};
        for (int& c : box.mat_id_face)
            c = code;
        world->AddDynamicAABOX(&box);
    }
    ~TempBox() { world->RemoveDynamicAABOX(&box); }
    TempBox(const TempBox&) = delete;
    TempBox& operator=(const TempBox&) = delete;
    static int FxOfCm(int cm) { return (int)((long long)cm * 65536 / 100); }
};

class NpcWorld : public HeroWorld {
public:
    enum { CAPACITY = 24 };

    // `world` replaces the 20 m floor (walls and ladders of the data kit).
    explicit NpcWorld(const datakit::MissionResource* resource = nullptr,
                      const datakit::CollisionWorldData& world = LevelWorldMission::FloorWorld());
    // `characterModel` (library entry bytes) replaces the data kit's human model.
    NpcWorld(const datakit::MissionResource* resource, const datakit::CollisionWorldData& world,
             const std::vector<uint8_t>& characterModel);
    // The behaviour pools are class-wide: they go with this world's NPCs.
    ~NpcWorld();

    // A new NPC of list 1, active, set up from a waypoint type and appearance
    // index; `result` receives SetTypeAndAppearence's result.
    CActorHuman* AddNpc(int wpType, int appearance, int* result = nullptr);
};

// 16.16 metres of a centimetre value, rounded up.
inline int FxOfCmUp(int cm)
{
    return (int)(((long long)cm * 65536 + 99) / 100);
}

// One NPC at (NPC_X, NPC_Y) cm given a behaviour, and the hero placed around it.
struct BehaviourWorld : NpcWorld {
    enum { NPC_X = 10000, NPC_Y = 10000 };
    CActorHuman* n = nullptr;

    // An NPC of `wpType` given `behaviour`: its behaviour as B, or null when it
    // has another or none.
    template <class B> B* Add(int wpType, int behaviour)
    {
        n = AddNpc(wpType, 0);
        if (!n)
            return nullptr;
        n->position.Init(NPC_X, NPC_Y, 0);
        n->SetBehaviour(behaviour);
        return n->m_CurrentBehaviour && n->m_CurrentBehaviour->GetBehaviourType() == B::BEHAVIOUR_TYPE
                   ? static_cast<B*>(n->m_CurrentBehaviour)
                   : nullptr;
    }
    // The hero (dx, dy, dz) cm from the NPC.
    void PutHero(int dx, int dy = 0, int dz = 0)
    {
        hero->m_vPos = G3DXVECTOR3(FxOfCmUp(NPC_X + dx), FxOfCmUp(NPC_Y + dy), FxOfCmUp(dz));
        hero->position.Init(NPC_X + dx, NPC_Y + dy, dz);
    }

    // The level's object list made anew as the level builds it for a mission
    // without objects of its own: the pools of thrown objects alone (bombs,
    // explosions, stones, ...). False when the level refuses them.
    bool UseObjectPools()
    {
        Level* lvl = level();
        if (!lvl)
            return false;
        CActor** old = lvl->actors[ACTOR_TYPE_LEVEL_OBJECT];
        for (int i = 0; old && i < lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
            delete old[i];
        delete[] old;
        lvl->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[NUM_POOL_OBJECTS]();
        lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = NUM_POOL_OBJECTS;
        if (lvl->InitLevelObjectPools(0) != 0)
            return false;
        for (int i = 0; i < NUM_POOL_OBJECTS; ++i)
            lvl->actors[ACTOR_TYPE_LEVEL_OBJECT][i]->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        return true;
    }
    // Object `index` of the level's object list.
    LevelObject* ListObject(int index)
    {
        Level* lvl = level();
        return lvl && index >= 0 && index < lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]
                   ? static_cast<LevelObject*>(lvl->actors[ACTOR_TYPE_LEVEL_OBJECT][index])
                   : nullptr;
    }
};

} // namespace qvtest
