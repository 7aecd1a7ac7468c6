// The combat ring: one object shared by every NPC fighting the hero.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CCombatBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 2 };
    static CBaseBehaviour* m_Root;

    // Null when memory runs out.
    static CCombatBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
