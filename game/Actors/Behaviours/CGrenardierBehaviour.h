// The grenadier's behaviour; one object per NPC.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CGrenardierBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 12 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CGrenardierBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
