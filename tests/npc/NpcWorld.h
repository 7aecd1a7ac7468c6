// NPCs in a running level beside the hero: the hero harness with the shared human
// model that carries the NPCs' appearances and their carried objects, and a list
// 1 the tests add NPCs to (the level frees them with the mission).
#pragma once
#include "HeroWorld.h"

class CActorHuman;

namespace qvtest {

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
