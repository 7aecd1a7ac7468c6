// The shield guards' behaviour: one object shared by every shield guard.
// Its decisions and handlers arrive with the behaviour itself; this holds its type id and pool.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class CShieldGuyBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 10 };
    static CBaseBehaviour* m_Root;

    // Null when memory runs out.
    static CShieldGuyBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
};
