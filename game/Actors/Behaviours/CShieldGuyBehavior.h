// A ring written for shield guards, built like the combat ring: the guards keep
// spots around the hero, counted by proximity rather than sight, and never
// attack from it. Only SetBehaviour(10) attaches it and the level neither
// updates nor clears it with the others (the combat ring handles shield guards).
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Lib3D/Vector.h"

class CShieldGuyBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 10 };

    struct Combatant {
        int m_CombatantsDir = 0;
        int m_CombatantsDist = 0;
        int m_CombatantsTime = 0;
        int m_CoolDownTimer = 0;
        int m_StuckRecTimer = 0;
        u8 m_bCloseCombatEngaged = 0;
        Vector3d m_ResumePos;
    };

    static CBaseBehaviour* m_Root;
    Combatant m_Combatants[MAX_ACTORS];

    // Null when memory runs out.
    static CShieldGuyBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();

    void Init() override;
    bool AddActor(CActorHuman* Act) override;
    using CBaseBehaviour::RemoveActor;
    void RemoveActor(int Idx) override;
    void Update() override;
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
};
