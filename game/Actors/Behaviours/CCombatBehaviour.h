// The combat ring: one object shared by every NPC fighting the hero. Each NPC
// owns a bearing and a distance from the hero and takes that spot from time to
// time; NPCs that stand too close in bearing are spread; one at a time, while
// the hero is free, steps in and attacks. NPCs give up and walk back to where
// they joined when they lose sight of the hero for long, get stuck, are called
// off, or (shield guards) are led too far from home.
#pragma once
#include "Actors/Behaviours/CRingBehaviour.h"
#include "Actors/Behaviours/CSharedBehaviour.h"

class CCombatBehaviour : public CSharedBehaviour<CCombatBehaviour, CRingBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 2 };
    // Attack radius and ring distance of shield guards (cm), their leash, and the
    // squared distances at which a guard stops following or an archer gives up.
    enum { SHIELD_ATTACK_RADIUS = 100, SHIELD_DIST_MIN = 50, SHIELD_DIST_MAX = 115, SHIELD_LEASH = 600 };

    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    // Every ring NPC gives up (the script that calms the alarm).
    static void CoolDownAll();

    void CoolDown();

    void HandleLevelCollision(int EvSrcIdx, int X, int Y) override;

protected:
    // A joining guard starts engaged.
    bool JoinsEngaged() const override { return true; }
    bool UpdateCombatant(int i, const Vector3d& H) override;

private:
    void UpdateEngaged(int i, const Vector3d& H, long long d2);
    void UpdateClosingIn(int i);
};
