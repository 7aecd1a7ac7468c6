// The trap stones: a crowd on the group waypoint's slots that throws stones,
// at the guards around each thrower when helping the hero (script state 2) or at
// the hero when stopping him (1). One object per group waypoint; it stays listed
// (and updated) when its last NPC leaves.
#pragma once
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CPooledBehaviour.h"

class CTrapStonesBehavior : public CPooledBehaviour<CTrapStonesBehavior, CGroupBehavior> {
public:
    enum { BEHAVIOUR_TYPE = 6 };
    enum StateG : u8 { INACTIVE = 0, HELP_ZABRIN = 1, STOP_ZABRIN = 2 };
    // Frames between throws, drawn; the guards a helper aims at: kind 2 within
    // 1000 cm in the plane and 50 cm in height, any direction.
    enum { THROW_WAIT_MIN = 10, THROW_WAIT_MAX = 40 };
    enum { GUARD_KINDS = 2, GUARD_REACH = 1000, GUARD_HEIGHT = 50, ANY_ANGLE = 4096 };

    // The group stays on the active list without NPCs.
    void FreeBehaviour() override {}
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    void SetNewState(int state) override;
    void UpdateFormation() override { FormUp(-1); }
    // At its slot and idle: a stone when the member's timer has run out.
    void PlayActorBehavior(int id) override;
    void DieActorCallback() override { SetNewState(0); }
};
