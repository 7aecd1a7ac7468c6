// NPCs in a running level beside the hero: the hero harness with the shared human
// model that carries the NPCs' appearances and their carried objects, and a list
// 1 the tests add NPCs to (the level frees them with the mission).
#pragma once
#include "HeroWorld.h"
#include "RigidWorld/RigidWorld.h"

class CActorHuman;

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

    explicit NpcWorld(const datakit::MissionResource* resource = nullptr);
    // The behaviour pools are class-wide: they go with this world's NPCs.
    ~NpcWorld();

    // A new NPC of list 1, active, set up from a waypoint type and appearance
    // index; `result` receives SetTypeAndAppearence's result.
    CActorHuman* AddNpc(int wpType, int appearance, int* result = nullptr);
};

} // namespace qvtest
