// The axe guard's behaviour: it stands until the hero comes near, charges at him
// around obstacles and swings one of two attacks; the heavy overhead blow knocks
// the hero down. The state machine plays the attacks out. One object per NPC,
// pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"

class CAxeGuyBehavior : public CPooledBehaviour<CAxeGuyBehavior> {
public:
    enum { BEHAVIOUR_TYPE = 7 };
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    enum {
        COMBAT_AMBIANCE_DIST = 1500, ATTACK_DIST = 299, CHARGE_DIST = 799, CHARGE_ATTACK_DIST = 300, ATTACK_DZ = 179, CHARGE_DZ = 180,
        HEAVY_DAMAGE = -60, HEAVY_RANGE = 300, STUCK_FRAMES = 50, SND_KNOCKED_DOWN = 174
    };

    // The heavy attack in progress has already tried to hit the hero.
    bool m_bHurtZabrin;
    // ms of the last charge-direction choice, and the direction (0..4095).
    int m_nDirChangeTimer;
    int m_nChargeDir;

    void Init() override;
    void Update() override;
    // The axe guard never jumps or drops.
    void HandleNearFallEvent(int, int) override {}
    bool SaveBehaviour(StoragePack*) override { return true; }
    int LoadBehaviour(StoragePack*) override { return 0; }
    int GetCollisionDist(int angle);

private:
    // From a standing or charging axe guard: attack 1, or the heavy attack.
    void StartAttack(CActorHuman* n, bool heavy);
    void UpdateHeavyAttack(CActorHuman* n, int r);
};
