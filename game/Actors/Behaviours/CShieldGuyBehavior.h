// A ring written for shield guards, built like the combat ring: the guards keep
// spots around the hero, counted by proximity rather than sight, and never
// attack from it. Only SetBehaviour(10) attaches it and the level neither
// updates nor clears it with the others (the combat ring handles shield guards).
#pragma once
#include "Actors/Behaviours/CRingBehaviour.h"
#include "Actors/Behaviours/CSharedBehaviour.h"

class CShieldGuyBehavior : public CSharedBehaviour<CShieldGuyBehavior, CRingBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 10 };

    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    void HandleLevelCollision(int EvSrcIdx, int X, int Y) override;

protected:
    bool JoinsEngaged() const override { return false; }
    bool UpdateCombatant(int i, const Vector3d& H) override;
};
