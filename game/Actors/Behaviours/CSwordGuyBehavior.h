// The sword master's behaviour; one object per NPC.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CSwordGuyBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 11 };
    static CBaseBehaviour* m_pRoot;
    static CBaseBehaviour* m_pFreeRoot;

    // Null when memory runs out.
    static CSwordGuyBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void ClearAll();
};
