// The flee behaviour: a civilian running from danger; one object per NPC.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CFleeBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 9 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CFleeBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
