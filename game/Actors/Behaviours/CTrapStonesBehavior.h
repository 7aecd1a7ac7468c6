// The trap stones: a crowd on the group waypoint's slots that throws stones,
// at the guards around each thrower when helping the hero (script state 2) or at
// the hero when stopping him (1). One object per group waypoint; it stays listed
// (and updated) when its last NPC leaves.
#pragma once
#include "Actors/Behaviours/CGroupBehavior.h"

class CTrapStonesBehavior : public CGroupBehavior {
public:
    enum { BEHAVIOUR_TYPE = 6 };
    enum StateG : u8 { INACTIVE = 0, HELP_ZABRIN = 1, STOP_ZABRIN = 2 };
    // Frames between throws, drawn; the guards a helper aims at: kind 2 within
    // 1000 cm in the plane and 50 cm in height, any direction.
    enum { THROW_WAIT_MIN = 10, THROW_WAIT_MAX = 40 };
    enum { GUARD_KINDS = 2, GUARD_REACH = 1000, GUARD_HEIGHT = 50, ANY_ANGLE = 4096 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    // Null when memory runs out.
    static CTrapStonesBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();

    void SetNewState(int state) override;
    void UpdateFormation() override { FormUp(-1); }
    // At its slot and idle: a stone when the member's timer has run out.
    void PlayActorBehavior(int id) override;
    void DieActorCallback() override { SetNewState(0); }
};
