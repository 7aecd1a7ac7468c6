// The follow behaviour: an NPC that follows the hero; one object per NPC.
// Its own decisions and handlers come with its behaviour; this is its type and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CFollowBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 3 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CFollowBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
