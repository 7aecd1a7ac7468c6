// The trap stones group: one object per group waypoint; it stays listed (and
// updated) when its last NPC leaves.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CGroupBehavior.h"

class CTrapStonesBehavior : public CGroupBehavior {
public:
    enum { BEHAVIOUR_TYPE = 6 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CTrapStonesBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
