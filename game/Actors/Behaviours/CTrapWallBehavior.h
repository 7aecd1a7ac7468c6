// The trap wall: a line of angry people on the group waypoint's slots that stands
// in the hero's way. Calling the hero (script state 2) leaves the first slot
// open, blocking him (1) fills every slot, blocking the guards (3) leaves the last
// one open. One object per group waypoint; it stays listed (and updated) when its
// last NPC leaves.
#pragma once
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CPooledBehaviour.h"

class CTrapWallBehavior : public CPooledBehaviour<CTrapWallBehavior, CGroupBehavior> {
public:
    enum { BEHAVIOUR_TYPE = 5 };
    enum StateG : u8 { INACTIVE = 0, CALL_ZABRIN = 1, BLOCK_ZABRIN = 2, BLOCK_GUARDS = 3, MAX_STATES = 4 };
    // Chance of the first angry animation (a draw of 0..100 at most 24).
    enum { ANGRY_1_MAX_DRAW = 24 };

    // The group stays on the active list without NPCs.
    void FreeBehaviour() override {}
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    void SetNewState(int state) override;
    void UpdateFormation() override;
    // At its slot and idle: an angry animation now and then, else a look at the hero.
    void PlayActorBehavior(int id) override;
    void DieActorCallback() override { SetNewState(0); }
};
