// The charger's behaviour; one object per NPC.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CChargerGuyBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 8 };
    static CBaseBehaviour* s_pRoot;
    static CBaseBehaviour* s_pFreeRoot;

    // Null when memory runs out.
    static CChargerGuyBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
