// The default behaviour: what an NPC does when nothing special drives it. It
// patrols the NPC's waypoints, runs its script action by action, reacts to the
// alarm stance (suspicious guards, guards that join the combat ring, civilians
// that flee) and keeps the sniper in its pose. One object per NPC, pooled.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

class StoragePack;

class CDefaultBehaviour : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 1 };
    enum : u8 { IDLE = 0, PLAY_SCRIPT = 1, GOTO_WP = 2, WAIT_NEXT_WP = 3, CROSSBOW_HERO_HUNT = 4, YSEL_SNIPE = 5 };
    // Instant script actions run in one frame at most; a longer chain goes on in
    // the next frame (a script that switches to itself never ends).
    enum { MAX_INSTANT_ACTIONS_PER_FRAME = 64 };
    static CBaseBehaviour* m_Root;
    static CBaseBehaviour* m_FreeRoot;

    u8 m_bHeroInsideWPArea;
    int m_timer;
    int m_state;
    u8 m_HintFall;
    u8 m_HintJump;
    // The waypoint the NPC could not reach (its walk got stuck); the patrol
    // ends there until the waypoint changes. -1 none.
    int m_UnreachableWP;
    // A chain of instant actions reached the per-frame limit: go on next frame.
    u8 m_ActionsPending;

    CDefaultBehaviour();

    // Null when memory runs out.
    static CDefaultBehaviour* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void UpdateAll();
    static void DrawAll();
    static void ClearAll();

    void Init() override;
    void Update() override;
    int StateFinishedCallback() override;
    void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleWallHang(int EvSrcIdx) override;
    void HandleNearFallEvent(int EvSrcIdx, int DeltaZ) override;
    // A walk to a waypoint that makes no progress ends the patrol there.
    void HandleStuckEvent(int EvSrcIdx) override;
    void ScriptHintFall() override { m_HintFall = 1; }
    void ScriptHintJump() override { m_HintJump = 1; }
    bool IsActorPushable(int) override { return true; }
    bool IsActorCollidable(int) override { return true; }

    // Starts the NPC's m_script from its first action; StartAction's result.
    int StartCurrentScript();
    // Runs the current action and the instant ones after it: 1 when the script
    // has ended (the behaviour is back in IDLE), 0 while an action is under way.
    int StartAction();
    // 0 while nAction is one of the script's actions; else IDLE and 1.
    int RunAction(int nAction);
    void SetState(int s) { m_state = s; }
    // Walks (or runs, by the NPC's move type) to the NPC's waypoint target.
    void GotoWP();
    bool ShouldWallRun(int EvSrcIdx);
    bool ShouldJump(int EvSrcIdx);
    bool ShouldFall(int EvSrcIdx);

    // The checkpoint record: m_timer (s32), m_state, m_HintFall, m_HintJump (u8).
    bool SaveBehaviour(StoragePack* p);
    // False, and the behaviour idle, for a state outside the known ones.
    bool LoadBehaviour(StoragePack* p);

private:
    // The reaction to the NPC's alarm stance; true when this update ends there
    // (the NPC may have left this behaviour).
    bool ReactToStance(CActorHuman* n);
    void UpdateIdle(CActorHuman* n);
    void UpdateGotoWP(CActorHuman* n);
    void UpdateWaitNextWP(CActorHuman* n);
    // The NPC reached its waypoint: timers, the waypoint's script, sniping.
    void ArriveAtWP(CActorHuman* n);
};
