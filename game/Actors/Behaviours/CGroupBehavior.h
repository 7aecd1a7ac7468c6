// Group formations: the base of the trap groups; its one shared object is
// initialised again at every allocation (nothing allocates it).
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CGroupBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 4 };
    static CBaseBehaviour* m_Root;

    // Null when memory runs out.
    static CGroupBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void ClearAll();
};
