// The default behaviour: what an NPC does when nothing special drives it. It
// patrols the NPC's waypoints, runs its script action by action
// (CDefaultBehaviour_Script.cpp, with the checkpoint block), reacts to the alarm
// stance (suspicious guards, guards that join the combat ring, civilians that
// flee) and keeps the sniper in its pose (CDefaultBehaviour.cpp). One object per
// NPC, pooled.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"

class CDefaultBehaviour : public CPooledBehaviour<CDefaultBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 1 };
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    // ---- the NPC's script, run action by action (CDefaultBehaviour_Script.cpp) ----
    // Behaviour states.
    enum { IDLE = 0, PLAY_SCRIPT = 1, GOTO_WP = 2, WAIT_NEXT_WP = 3, CROSSBOW_HERO_HUNT = 4, YSEL_SNIPE = 5,
           NUM_STATES = 6 };
    // Script opcodes this behaviour runs itself; the others go to the NPC.
    enum { OP_WAIT = 1, OP_PLAY_ANIM = 2, OP_COMBAT_SWITCH = 15, OP_SILENT_KILL_TARGET = 347, OP_IGNORE_ALARM = 511,
           OP_PLAY_ANIM_STACKED = 687 };
    // Actions that finish at once run on in the same frame up to this many; the
    // rest start from the next frame (a script that switches to itself loops).
    enum { MAX_INSTANT_ACTIONS = 64 };
    u8 m_bHeroInsideWPArea;
    int m_timer;
    int m_state;
    u8 m_HintFall;
    u8 m_HintJump;
    // The current action is still to be started: the instant actions of a frame
    // ran out, or the script resumes after a checkpoint load. Not saved.
    u8 m_bActionPending;

    CDefaultBehaviour();
    void Init() override;
    // Starts the NPC's m_script from its first action: StartAction's result.
    int StartCurrentScript();
    // Starts the current action: 1 when the script has ended (the behaviour is
    // IDLE again), 0 while an action is in progress.
    int StartAction();
    // The NPC's timed order ended: in PLAY_SCRIPT the next action starts.
    int StateFinishedCallback() override;
    // In PLAY_SCRIPT every frame: 0 while nAction is inside the script (a pending
    // action starts now), else IDLE and 1.
    int RunAction(int nAction);
    void SetState(int s) { m_state = s; }
    void ScriptHintFall() override { m_HintFall = 1; }
    void ScriptHintJump() override { m_HintJump = 1; }
    // m_timer (s32), m_state, m_HintFall, m_HintJump (u8 each). A loaded
    // PLAY_SCRIPT starts the NPC's current action again at the next frame.
    bool SaveBehaviour(StoragePack* p) override;
    int LoadBehaviour(StoragePack* p) override;

    // ---- decisions: stance, patrol and movement handlers (CDefaultBehaviour.cpp) ----
    // The waypoint the NPC could not reach (its walk there got stuck): the patrol
    // ends there until the waypoint changes. -1 none; not saved.
    int m_UnreachableWP;

    void Update() override;
    void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleWallHang(int EvSrcIdx) override;
    void HandleNearFallEvent(int EvSrcIdx, int DeltaZ) override;
    // A walk to a waypoint that makes no progress ends the patrol there.
    void HandleStuckEvent(int EvSrcIdx) override;
    bool IsActorPushable(int) override { return true; }
    bool IsActorCollidable(int) override { return true; }
    // Walks (or runs, by the NPC's move type) to the NPC's waypoint target.
    void GotoWP();
    bool ShouldWallRun(int EvSrcIdx);
    bool ShouldJump(int EvSrcIdx);
    bool ShouldFall(int EvSrcIdx);

private:
    // The reaction to the NPC's alarm stance; true when this update ends there
    // (the NPC may have left this behaviour).
    bool ReactToStance(CActorHuman* n);
    void UpdateIdle(CActorHuman* n);
    void UpdateGotoWP(CActorHuman* n);
    void UpdateWaitNextWP(CActorHuman* n);
    // The NPC reached its waypoint: timers, the waypoint's script, sniping.
    void ArriveAtWP(CActorHuman* n);
    // Archers (CDefaultBehaviour_Archer.cpp): the watch over the first waypoint's
    // area (true when the archer left for the combat ring), and the hunt;
    // wasInside = the hero was in the area before this frame.
    bool WatchAsArcher(CActorHuman* n);
    void StartCrossbowHunt(CActorHuman* n);
    void UpdateCrossbowHunt(CActorHuman* n, bool wasInside);
};
