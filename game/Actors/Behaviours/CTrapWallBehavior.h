// The trap wall group: one object per group waypoint; it stays listed (and
// updated) when its last NPC leaves.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CGroupBehavior.h"

class CTrapWallBehavior : public CGroupBehavior {
public:
    enum { BEHAVIOUR_TYPE = 5 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CTrapWallBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
