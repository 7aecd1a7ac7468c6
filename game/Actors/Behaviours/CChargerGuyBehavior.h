// The charger's behaviour: it charges at the hero like the axe guard, stumbles
// into dizzy spells, and grabs: a catch holds the hero, throws him down and hits;
// a miss leaves the charger where the grab began. While the hero lies on the
// ground it may stomp. One object per NPC, pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"
#include "Lib3D/Vector.h"

class CChargerGuyBehavior : public CPooledBehaviour<CChargerGuyBehavior> {
public:
    enum { BEHAVIOUR_TYPE = 8 };
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    enum {
        GRAB_DIST = 199, GRAB_FROM_IDLE_DIST = 300, GRAB_EVERY_MS = 2800, LEVEL_DZ = 179, CHARGE_DZ = 180,
        HOLD_FRAME_POS = 786, HOLD_PLACEHOLDER = 11, DIZZY_LOOPS = 5, THROW_DAMAGE = -50, STOMP_DAMAGE = -40,
        STOMP_RANGE = 200, SND_STOMP = 79
    };

    int m_nDirChangeTimer;
    // ms of the last grab, or of the last frame the hero lay on the ground.
    int m_nHeroStandTimer;
    // A stomp is due once the hero lies on the ground.
    bool m_bPerformAttack3;
    int m_nChargeDir;
    // Where the last grab began; a missed grab puts the charger back there.
    Vector3d m_AttackStartPos;
    bool m_AttackFailed;

    void Init() override;
    void Update() override;
    void HandleNearFallEvent(int, int) override {}
    bool SaveBehaviour(StoragePack*) override { return true; }
    int LoadBehaviour(StoragePack*) override { return 0; }
    int GetCollisionDist(int angle);
    // Starts a grab; true when it caught the hero.
    bool StartAttack1();

private:
    void UpdateIdle(CActorHuman* n, int dx, int dy, int dz, long long d2, bool heroDown);
};
