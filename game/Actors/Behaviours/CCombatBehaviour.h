// The combat ring: one object shared by every NPC fighting the hero. Each NPC
// owns a bearing and a distance from the hero and takes that spot from time to
// time; NPCs that stand too close in bearing are spread; one at a time, while
// the hero is free, steps in and attacks. NPCs give up and walk back to where
// they joined when they lose sight of the hero for long, get stuck, are called
// off, or (shield guards) are led too far from home.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Lib3D/Vector.h"

class CCombatBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 2 };
    // Attack radius and ring distance of shield guards (cm), their leash, and the
    // squared distances at which a guard stops following or an archer gives up.
    enum { SHIELD_ATTACK_RADIUS = 100, SHIELD_DIST_MIN = 50, SHIELD_DIST_MAX = 115, SHIELD_LEASH = 600 };

    struct Combatant {
        int m_CombatantsDir = 0;
        int m_CombatantsDist = 0;
        int m_CombatantsTime = 0;
        int m_CoolDownTimer = 0;
        int m_StuckRecTimer = 0;
        u8 m_bCloseCombatEngaged = 0;
        u8 m_bForcedCoolDown = 0;
        Vector3d m_ResumePos;
    };

    static CBaseBehaviour* m_Root;
    Combatant m_Combatants[MAX_ACTORS];

    // Null when memory runs out.
    static CCombatBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();
    // Every ring NPC gives up (the script that calms the alarm).
    static void CoolDownAll();

    void Init() override;
    bool AddActor(CActorHuman* Act) override;
    using CBaseBehaviour::RemoveActor;
    void RemoveActor(int Idx) override;
    void Update() override;
    void CoolDown();
    void SpreadAngles();
    static void GetTargetXYZ(int& X, int& Y, int& Z);
    bool ShouldFall(int EvSrcIdx);
    bool ShouldJump(int EvSrcIdx);
    bool ShouldClimb(int EvSrcIdx);

    void HandleLevelCollision(int EvSrcIdx, int X, int Y) override;
    void HandleActorCollision(int EvSrcIdx, CActor* ColAct) override;
    void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleWallHang(int EvSrcIdx) override;
    void HandleNearFallEvent(int EvSrcIdx, int DeltaZ) override;
    void HandleStuckEvent(int EvSrcIdx) override;

private:
    // One NPC's frame; false when the NPC list changed and the frame must end.
    bool UpdateCombatant(int i, const Vector3d& H);
    void UpdateEngaged(int i, const Vector3d& H, long long d2);
    void UpdateClosingIn(int i);
};
