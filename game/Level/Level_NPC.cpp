// The level's NPCs: list 1 built from the children of the NPC waypoints (with the
// spawn pools of type-7 waypoints, inactive), the behaviour classes' frame walk
// in its fixed order after the NPCs' perception pass, and their clear with the
// mission.
#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CFleeBehaviour.h"
#include "Actors/Behaviours/CFollowBehaviour.h"
#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CShieldGuyBehavior.h"
#include "Actors/Behaviours/CSwordGuyBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Level/Level_UpdateEntities.h"

namespace {
// Where the NPCs not placed yet wait.
enum { UNPLACED_Z = -500 };
// Coughing in smoke: its animation and frames.
enum { SMOKE_COUGH_ANIM = 304, SMOKE_COUGH_FRAMES = 252 };
} // namespace

// Decides which waypoint types own NPC children. InitNPCs calls it in both of its passes, so the
// count and the fill see the same waypoints. The ten listed types return true, and every other
// type returns false, including WP_NPC_SPAWN_POOL.
bool Level::IsNPCWaypointType(int type)
{
    switch (type) {
    case CActorHuman::WP_GUARD:
    case CActorHuman::WP_CIVILIAN:
    case CActorHuman::WP_CIVILIAN2:
    case CActorHuman::WP_ARCHER:
    case CActorHuman::WP_AXE:
    case CActorHuman::WP_CHARGER:
    case CActorHuman::WP_SHIELD:
    case CActorHuman::WP_SWORDMASTER:
    case CActorHuman::WP_SNIPER:
    case CActorHuman::WP_GRENADIER:
        return true;
    default:
        return false;
    }
}

// Works in three steps: it counts the placed children and the pool sizes, makes that many inactive
// NPCs, then activates the first `placed` of them in the same waypoint order. It returns 0,
// ERR_NPC_LIST, or the negative result of SetTypeAndAppearence. For example, a guard waypoint with
// 3 children, 2 of them flagged WPC_PLACED, plus a pool whose pProps[0] is 4, gives a total of 6.
// NPCs 0 and 1 are placed, and NPCs 2 to 5 wait inactive at UNPLACED_Z.
int Level::InitNPCs()
{
    CGameResource* res = GetGameResource();
    // With no game resource there are no waypoints, and the list is still made with a single null
    // entry.
    const int nWP = res ? res->m_nWaypoints : 0;
    int placed = 0, pooled = 0;
    for (int w = 0; w < nWP; ++w) {
        const WAYPOINT& wp = res->m_waypoints[w];
        if (IsNPCWaypointType(wp.type)) {
            // The pChildren test sits in the loop condition, so a waypoint with a child count but
            // no array counts none.
            for (int c = 0; c < wp.nChildren && wp.pChildren; ++c)
                if (wp.pChildren[c].flags & WPC_PLACED)
                    ++placed;
        } else if (wp.type == WP_NPC_SPAWN_POOL && wp.nProps > 0 && wp.pProps && wp.pProps[0] > 0) {
            // Only a pool with a positive first property adds NPCs; a zero or negative size, or
            // missing properties, adds nothing.
            pooled += wp.pProps[0];
        }
    }

    const int total = placed + pooled;
    // A retried step replaces the NPCs it made before.
    m_Ysel = nullptr;
    // The previous list is freed together with its NPCs. The delete loop is bounded by the last
    // run's count, which is why that count only ever covers NPCs that were really made.
    if (actors[ACTOR_TYPE_HUMAN]) {
        for (int i = 0; i < nb_of_actors[ACTOR_TYPE_HUMAN]; ++i)
            delete actors[ACTOR_TYPE_HUMAN][i];
        delete[] actors[ACTOR_TYPE_HUMAN];
    }
    nb_of_actors[ACTOR_TYPE_HUMAN] = 0;
    // The array is value-initialised to nulls. Its size is at least 1, so the list pointer is
    // non-null even when no NPC is needed.
    actors[ACTOR_TYPE_HUMAN] = new CActor*[total > 0 ? total : 1]();
    if (!actors[ACTOR_TYPE_HUMAN])
        return ERR_NPC_LIST;
    // The list counts only the NPCs made, so that a failure leaves no empty entry.
    for (int k = 0; k < total; ++k) {
        CActorHuman* npc = new CActorHuman();
        if (!npc)
            return ERR_NPC_LIST;
        actors[ACTOR_TYPE_HUMAN][k] = npc;
        nb_of_actors[ACTOR_TYPE_HUMAN] = k + 1;
        npc->SetActorType(ACTOR_TYPE_HUMAN);
        // The actor id equals the NPC's index in the list.
        npc->SetActorId(k);
        npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
        npc->position.Init(0, 0, UNPLACED_Z);
        // A value of -1 means the NPC has no waypoint or child yet. Pool NPCs keep this.
        npc->wID = npc->wtID = npc->cID = -1;
    }

    int k = 0;
    // The filter and order match the counting pass, so the k-th placed child gets NPC k. The loop
    // stops at `placed`, which leaves the pool NPCs untouched.
    for (int w = 0; w < nWP && k < placed; ++w) {
        WAYPOINT& wp = res->m_waypoints[w];
        if (!IsNPCWaypointType(wp.type))
            continue;
        for (int c = 0; c < wp.nChildren && wp.pChildren && k < placed; ++c) {
            WP_CHILD& child = wp.pChildren[c];
            if (!(child.flags & WPC_PLACED))
                continue;
            CActorHuman* npc = static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][k]);
            npc->addActorFlag(ACTOR_FLAG_ACTIVE);
            // The appearance comes from the waypoint's second property when it has at least two,
            // else 0. All children of one waypoint share it.
            const int appearance = wp.nProps >= 2 && wp.pProps ? wp.pProps[1] : 0;
            const int r = npc->SetTypeAndAppearence(wp.type, appearance);
            // A failure returns at once. This NPC is already flagged active, and the later ones
            // stay inactive.
            if (r < 0)
                return r;
            // Links the waypoint child back to its NPC by list index.
            child.actorId = (s16)k;
            npc->position.Init(child.x, child.y, wp.z);
            npc->wID = npc->wtID = npc->m_initialWaypointID = w;
            npc->cID = c;
            // The NPC turns toward the waypoint centre only when its child sits off that centre.
            if (wp.x != child.x || wp.y != child.y)
                npc->RotateTowards(wp.x, wp.y);
            npc->SetBehaviour(npc->IsOneOfTypes(NPC_KIND_GRENADIER) ? CActorHuman::BEHAVIOUR_GRENADIER
                                                                     : CActorHuman::BEHAVIOUR_DEFAULT);
            npc->ActionSetIdle(false);
            ++k;
        }
    }
    return 0;
}

void Level::UpdateNPCAlarmLevels()
{
    // The null-list test in the condition covers calls made before InitNPCs has built the list.
    for (int i = 0; actors[ACTOR_TYPE_HUMAN] && i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++) {
        CActor* a = actors[ACTOR_TYPE_HUMAN][i];
        // Inactive NPCs are skipped, including pool NPCs that were never placed.
        if (a && a->IsActive())
            static_cast<CActorHuman*>(a)->UpdateAlarmLevel();
    }
}

void Level::UpdateBehaviours(bool cutscene)
{
    // The default behaviours also run during cutscenes; every other class updates only outside
    // them, in this fixed order.
    CDefaultBehaviour::UpdateAll();
    if (cutscene)
        return;
    CCombatBehaviour::UpdateAll();
    CFollowBehaviour::UpdateAll();
    CTrapWallBehavior::UpdateAll();
    CTrapStonesBehavior::UpdateAll();
    CAxeGuyBehavior::UpdateAll();
    CChargerGuyBehavior::UpdateAll();
    CFleeBehaviour::UpdateAll();
    CSwordGuyBehavior::UpdateAll();
    CGrenardierBehaviour::UpdateAll();
}

void Level::ClearBehaviours()
{
    CDefaultBehaviour::ClearAll();
    CCombatBehaviour::ClearAll();
    CFollowBehaviour::ClearAll();
    CTrapWallBehavior::ClearAll();
    CTrapStonesBehavior::ClearAll();
    CAxeGuyBehavior::ClearAll();
    CChargerGuyBehavior::ClearAll();
    CFleeBehaviour::ClearAll();
    CSwordGuyBehavior::ClearAll();
    CGrenardierBehaviour::ClearAll();
    // The shared shield-guard and group objects are freed with the mission too.
    CShieldGuyBehavior::ClearAll();
    CGroupBehavior::ClearAll();
    FreeGroups();
    m_Ysel = nullptr;
    m_YselsTarget = nullptr;
    m_canTargetMinimapNPC = 0;
    m_nNPCPrepareToHitCD = 0;
}

bool Level::IsDying(CActor* npc)
{
    // The type is checked before the cast. A null or non-human actor counts as not dying.
    return npc && npc->GetActorType() == ACTOR_TYPE_HUMAN && static_cast<CActorHuman*>(npc)->IsDying();
}

void Level::ActionTakeDamage(CActor* npc, int amount, DamageTypes damageType)
{
    if (npc && npc->GetActorType() == ACTOR_TYPE_HUMAN)
        static_cast<CActorHuman*>(npc)->ActionTakeDamage(amount, damageType);
}

void Level::SmokeBombCough(CActor* npc)
{
    if (!npc || npc->GetActorType() != ACTOR_TYPE_HUMAN)
        return;
    CActorHuman* n = static_cast<CActorHuman*>(npc);
    // Saves the current state before SetState replaces it.
    n->SetPrevState(n->m_state);
    // Speed and acceleration are zeroed, so the NPC coughs on the spot.
    n->m_vSpd = n->m_vAcc = G3DXVECTOR3(0, 0, 0);
    n->SetAnim(SMOKE_COUGH_ANIM, CActorHuman::ANIM_LOOP);
    n->SetState(HumanState::SMOKE_BOMB_COUGH);
    // The cough timer counts from 0 toward SMOKE_COUGH_FRAMES.
    n->crtTime = 0;
    n->maxTime = SMOKE_COUGH_FRAMES;
}

// ---- what the level entities ask of the NPCs ----

CActor* MissionEntityLevel::GetYsel()
{
    // Returns null after ClearBehaviours, or after InitNPCs has rebuilt the list.
    return m_level->m_Ysel;
}

int MissionEntityLevel::GetNpcState(CActor* npc)
{
    // Returns -1 for a null or non-human actor, since no human state exists to report.
    if (!npc || npc->GetActorType() != ACTOR_TYPE_HUMAN)
        return -1;
    return static_cast<CActorHuman*>(npc)->GetState();
}

void MissionEntityLevel::ActionFall(CActor* npc)
{
    if (npc && npc->GetActorType() == ACTOR_TYPE_HUMAN)
        static_cast<CActorHuman*>(npc)->ActionFall();
}
