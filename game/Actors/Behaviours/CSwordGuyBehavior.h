// The sword master's behaviour: a boss who charges the hero around obstacles and
// opens a two-blow attack in slow motion. Evading both blows leaves him dizzy, and
// a hero attack then starts a duel (the hero's code reads the presses): each duel
// the hero wins costs the master health, the last kills him. One object per NPC,
// pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Lib3D/Vector.h"

class CActorHero;

class CSwordGuyBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 11 };
    static CBaseBehaviour* m_pRoot;
    static CBaseBehaviour* m_pFreeRoot;

    // Null when memory runs out.
    static CSwordGuyBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void ClearAll();

    enum {
        ALARM_DIST = 999, LEVEL_DZ = 180, STAND_DZ = 179, ATTACK_DIST = 300, CHARGE_ATTACK_DIST = 200,
        ATTACK_EVERY_MS = 2000, ATTACK_DRAW = 9, PROBE_CM = 150, RECHOOSE_MS = 499, DIZZY_LOOPS = 10,
        SLOW_MOTION = 70, FULL_SPEED = 100, BLOW_DAMAGE = -35, BLOW_RANGE = 300, BLOCKED_HIT_DIST = 200,
        DUEL_LOST_DAMAGE = -20, DUEL_RANGE = 4000, DUEL_WON_DAMAGE = 20, FINAL_DUEL_DAMAGE = 40,
        PH_HERO_GUARD = 16, NEAR_BLOW_DIST = 199,
        SND_SECOND_BLOW = 172, SND_BLOW_NEAR = 162, SND_BLOW_FAR = 166, SND_EVADE = 118
    };

    // Further plays of the dizzy loop still due.
    s8 m_nDizzyLoops;
    // From the start of a blow until it lands; a master that leaves in between
    // gives the world its normal speed back.
    u8 m_bAttackStarted;
    // ms of the last attack opened from standing.
    u32 m_nLastAttackTime;
    // ms of the last charge-direction choice, and the direction (0..4095).
    int m_nDirChangeTimer;
    int m_nChargeDir;
    // Blows that reached the hero: 0..3, then -1 for good.
    int m_nConsecutiveHits;
    // The master's last position free of collision (cm); he is put back there.
    Vector3d m_vLastPos;
    // The player pressed the evade key during the opening blow.
    bool m_bAttackSuccess;

    CSwordGuyBehavior();
    void Init() override;
    // The master's own position is his first free one.
    bool AddActor(CActorHuman* Act) override;
    // Gives the world its normal speed back when a blow is under way.
    void CleanUp() override;
    void Update() override;
    // The sword master never drops down a ledge.
    void HandleNearFallEvent(int, int) override {}
    bool SaveBehaviour(StoragePack*) override { return true; }
    int LoadBehaviour(StoragePack*) override { return 0; }

    // The distance (cm) to the nearest obstacle within `range` cm in direction
    // `angle`, or INT_MAX.
    int GetCollisionDist(int angle, int range);
    // Readies the hero for one of the master's blows.
    void AttackStart();
    // Lands the first (true) or the second (false) blow.
    void AttackHurt(bool bFirstAttack);

private:
    void OpenAttack(CActorHuman* n, CActorHero* hero);
    void UpdateIdle(CActorHuman* n, CActorHero* hero, int dx, int dy, int dz, long long d2, int r);
    void UpdateCharge(CActorHuman* n, CActorHero* hero, int dx, int dy, int dz, long long d2);
    // The recovery, the dizzy spell and the duels; other states do nothing.
    void UpdateDuel(CActorHuman* n, CActorHero* hero);
    // The slow motion an opening set ends with the blow.
    void EndBlow();
};
