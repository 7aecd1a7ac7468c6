// What the combat ring and the shield guards' ring are both made of: a record
// per NPC (its bearing and distance from the hero, its timers, where it joined),
// joining with a jittered bearing, leaving with the sword put away, the frame
// that walks the records, and the movement-event handlers that chase the hero
// (CombatRing). Each ring says how one NPC's frame goes and whether a joining
// NPC starts engaged.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Lib3D/Vector.h"

class CRingBehaviour : public CBaseBehaviour {
public:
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

    Combatant m_Combatants[MAX_ACTORS];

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

    void HandleActorCollision(int EvSrcIdx, CActor* ColAct) override;
    void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleWallHang(int EvSrcIdx) override;
    void HandleNearFallEvent(int EvSrcIdx, int DeltaZ) override;
    void HandleStuckEvent(int EvSrcIdx) override;

protected:
    // Whether a joining NPC starts engaged.
    virtual bool JoinsEngaged() const = 0;
    // One NPC's frame; false when the NPC list changed and the frame must end.
    virtual bool UpdateCombatant(int i, const Vector3d& H) = 0;
};
