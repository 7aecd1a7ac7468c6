// The follow behaviour: an NPC follows the hero over the roofs. It records points
// of the hero's trail (a waypoint every 110 cm or so, and the spots where the hero
// jumped, fell or ran up a wall) and walks from hint to hint, jumping, dropping
// and climbing where the hero did. One object per NPC, pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"
#include "Level/CHintManager.h"

class CFollowBehaviour : public CPooledBehaviour<CFollowBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 3 };
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    enum {
        MAX_HINTS = 4, HINT_SLOTS = 5, FAR_AWAY = 9999999, HINT_STEP_D2 = 12000, HINT_REACHED_D2 = 8000,
        ACTION_HINT_D2 = 25000, SET_OFF_D2 = 40000, STOP_D2 = 24999, CLIMB_DZ = 40
    };

    FollowHint m_CurrentHint;
    bool m_GotCurrentHint;
    // The last jump hint reached: it arms the next jump.
    FollowHint m_PrevHint;
    // Pending hints, newest first.
    FollowHint m_FollowHints[HINT_SLOTS];
    int m_NumFollowHints;
    int m_last_hero_state;

    CFollowBehaviour();
    void Init() override;
    void Update() override;
    bool SaveBehaviour(StoragePack*) override { return true; }
    int LoadBehaviour(StoragePack*) override { return 0; }

    void GetTargetXYZ(int& X, int& Y, int& Z);
    void LookForHints();
    void AddFollowHint(int X, int Y, int Z, int Dir, FollowHintTypes::_enum Type);
    void TakeNextHint();
    bool IsInHintRange();
    bool IsInActionHintRange();
    bool ShouldJump(int EvSrcIdx);
    bool ShouldWallRun(int EvSrcIdx);
    bool ShouldFall(int EvSrcIdx);

    void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir) override;
    void HandleWallHang(int EvSrcIdx) override;
    void HandleNearFallEvent(int EvSrcIdx, int DeltaZ) override;

private:
    void TakeOldestHint();
};
