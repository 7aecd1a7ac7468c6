// CDefaultBehaviour: the pool, the frame update (alarm stance, patrol, the script
// in progress) and the movement handlers.
#include "Actors/Behaviours/CDefaultBehaviour.h"

#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "CGameResource.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"

namespace {
// An NPC within this of its waypoint (cm, squared) stands on it.
enum { ARRIVED_SQ = 30 * 30 };
// Heights (cm) of a destination that asks for a wall run, a jump or a drop.
enum { WALL_RUN_HEIGHT = 100, JUMP_HEIGHT = 25 };
// A drop (16.16 m) over which an NPC being hurt may trip backwards, and the
// chances (draws of 0..100) of the better-trained guards.
enum { TRIP_DROP = 500, TRIP_CHANCE_CATEGORY_3 = 9, TRIP_CHANCE_CATEGORY_2 = 14 };
// The sniper's waypoints carry this flag.
enum { WP_FLAG_SNIPE = 4 };

Level* TheLevel() { return g_pGame ? g_pGame->pLevel : nullptr; }

long long SquaredDistXY(const CActorHuman* n, int x, int y)
{
    // 64-bit, so the squares cannot overflow.
    const long long dx = x - n->position.x, dy = y - n->position.y;
    return dx * dx + dy * dy;
}
} // namespace

// ---- the frame ----

bool CDefaultBehaviour::ReactToStance(CActorHuman* n)
{
    // Returns true when the stance reaction replaces the rest of this frame.
    Level* level = TheLevel();
    const bool sleepy = n->getActorFlag(ACTOR_FLAG_SLEEPY);
    // Guards react unless told to ignore the alarm; sleepy guards react even then.
    if (n->IsOneOfTypes(NPC_KIND_GUARD) && (!n->m_IgnoreAlarm || sleepy)) {
        switch (n->m_stance) {
        case E_Stance::STANCE_AGGRESSIVE:
            // A sleepy guard that ignores the alarm does not fight on an aggressive stance; it
            // returns false and goes on with its patrol.
            if (!n->m_IgnoreAlarm) {
                n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
                return true;
            }
            return false;
        case E_Stance::STANCE_SUSPICIOUS: n->ActionSuspicious(); return true;
        default: n->ActionLeaveSuspicious(); return false;
        }
    }
    if (n->IsOneOfTypes(NPC_KIND_ARCHER)) {
        enum { SLEEPY_ARCHER_ICON_FRAMES = 75 };
        // A sleepy, alarm-ignoring archer showing the suspicious icon keeps it up for 75 more
        // frames and skips the frame.
        if (sleepy && n->m_stance == E_Stance::STANCE_SUSPICIOUS &&
            n->m_iconAboveHead_type == ICON_OBJECT_SUSPICIOUS && n->m_IgnoreAlarm) {
            n->m_iconAboveHead_timer = SLEEPY_ARCHER_ICON_FRAMES;
            return true;
        }
        return false;
    }
    // Civilians other than monks flee when the alarm is up or they are scared, and only on a frame
    // they see the hero.
    if (n->IsOneOfTypes(NPC_KIND_CIVILIAN) && n->m_appearence != CLOTHES_MONK &&
        n->m_appearence != CLOTHES_LEAD_MONK) {
        const int alarm = level && level->m_pAlarmManager ? level->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
        CActorHero* hero = level ? level->HeroActor() : nullptr;
        if (hero && (alarm != 0 || n->m_IsSCared)) {
            using HumanUnits::CmFromFx;
            if (n->CheckVisibility(CmFromFx(hero->m_vPos.x), CmFromFx(hero->m_vPos.y), CmFromFx(hero->m_vPos.z), 0) ==
                CActorHuman::PERCEIVED_SEEN) {
                n->SetBehaviour(CActorHuman::BEHAVIOUR_FLEE);
                return true;
            }
        }
    }
    return false;
}

void CDefaultBehaviour::Update()
{
    CActorHuman* n = GetActor(0);
    // Only slot 0 is driven; nothing happens during combat states or while the NPC is dying.
    if (!n || CActorHuman::IsCombatState(n->m_state) || n->IsDying())
        return;
    // The stance is checked before the base update, so a reaction also skips any avoidance walk
    // this frame.
    if (ReactToStance(n))
        return;
    CBaseBehaviour::Update();
    // Read before the archer watch runs; this value is what the crossbow hunt receives.
    const bool wasInside = m_bHeroInsideWPArea;
    if (n->IsOneOfTypes(NPC_KIND_ARCHER) && WatchAsArcher(n))
        return;
    Level* level = TheLevel();
    // A shield guard tries to attack on every frame a hero exists, whatever its patrol state.
    if (n->IsOneOfTypes(NPC_KIND_SHIELD) && level && level->HeroActor())
        n->ShieldGuyTryToAttack();
    switch (m_state) {
    case IDLE: UpdateIdle(n); break;
    case PLAY_SCRIPT: RunAction(n->crtAction); break;
    case GOTO_WP: UpdateGotoWP(n); break;
    case WAIT_NEXT_WP: UpdateWaitNextWP(n); break;
    case CROSSBOW_HERO_HUNT: UpdateCrossbowHunt(n, wasInside); break;
    case YSEL_SNIPE:
        // The snipe lasts only while the NPC stays in one of its two sniping states.
        if (n->m_state != HumanState::YSEL_SNIPE_IDLE && n->m_state != HumanState::YSEL_SNIPE_SHOOT)
            m_state = IDLE;
        break;
    default: break;
    }
}

// ---- the patrol ----

void CDefaultBehaviour::GotoWP()
{
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    short x = 0, y = 0, z = 0;
    n->GetWPPos(x, y, z);
    m_state = GOTO_WP;
    // Any nonzero move type runs to the waypoint; zero walks.
    if (n->m_move_type != 0)
        n->ActionRunTo(x, y, z);
    else
        n->ActionWalkTo(x, y, z);
}

void CDefaultBehaviour::UpdateIdle(CActorHuman* n)
{
    // Nothing happens unless the NPC is idle on the ground, has a waypoint, and that waypoint is
    // not the one marked unreachable.
    if (!n->IsIdleOnGround() || n->wID < 0 || n->wID == m_UnreachableWP)
        return;
    short x = 0, y = 0, z = 0;
    n->GetWPPos(x, y, z);
    // Example: 40 cm off gives 1600, which is above 900, so the NPC walks to the waypoint; at 30
    // cm or less it moves on to the next one.
    if (SquaredDistXY(n, x, y) > ARRIVED_SQ) {
        GotoWP();
        return;
    }
    const int next = n->GetAdvanceWP();
    // With no next waypoint, the NPC stays idle on the current one.
    if (next < 0)
        return;
    n->SelectWP(next);
    GotoWP();
}

void CDefaultBehaviour::UpdateGotoWP(CActorHuman* n)
{
    // Waits until the NPC stands idle, that is, until the current move has finished.
    if (!n->IsIdleOnGround())
        return;
    if (n->wtID != n->wID) {
        // One hop of the path per frame; the idle state then walks to the waypoint.
        const int hop = n->GetTargetWP(n->wtID);
        if (hop < 0) {
            // No path from here: head straight for the waypoint instead of asking
            // for a hop forever; a walk that gets stuck ends the patrol.
            n->wtID = n->wID;
            m_state = IDLE;
            return;
        }
        n->wtID = hop;
        return;
    }
    ArriveAtWP(n);
}

void CDefaultBehaviour::ArriveAtWP(CActorHuman* n)
{
    // IDLE is set first, so any other state found at the end was set by the waypoint's script.
    m_state = IDLE;
    Level* level = TheLevel();
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    if (res)
        res->ResetTimer(n->wID, n->cID);
    n->ActionSetIdle(false);
    // Only a waypoint index inside the resource table is used; any other index means no script and
    // no snipe.
    const WAYPOINT* wp =
        res && res->m_waypoints && n->wID >= 0 && n->wID < res->m_nWaypoints ? &res->m_waypoints[n->wID] : nullptr;
    if (wp && wp->script > 0)
        n->ExecuteScript(wp->script);
    // The script may have handed the NPC to another behaviour.
    if (n->m_CurrentBehaviour != this)
        return;
    if (n->IsOneOfTypes(NPC_KIND_SNIPER) && wp && (wp->flags & WP_FLAG_SNIPE)) {
        m_state = YSEL_SNIPE;
        n->Ysel_StartSniping();
        return;
    }
    // A script that asked to wait is checked at once, so a wait with no frames left moves on this
    // frame.
    if (m_state == WAIT_NEXT_WP)
        UpdateWaitNextWP(n);
}

void CDefaultBehaviour::UpdateWaitNextWP(CActorHuman* n)
{
    const int next = n->GetAdvanceWP();
    // Waits while frames remain to wait or while there is no next waypoint.
    if (next < 0 || n->frames2Wait > 0)
        return;
    n->SelectWP(next);
    GotoWP();
}

void CDefaultBehaviour::HandleStuckEvent(int EvSrcIdx)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n || m_state != GOTO_WP)
        return;
    // The waypoint is marked unreachable, so UpdateIdle skips it until the NPC is given another.
    m_UnreachableWP = n->wID;
    m_state = IDLE;
    CancelColAvoid(EvSrcIdx);
}

// ---- movement handlers ----

bool CDefaultBehaviour::ShouldWallRun(int EvSrcIdx)
{
    const CActorHuman* n = GetActor(EvSrcIdx);
    // A target more than 100 cm above the feet asks for a wall run or the ladder.
    return n && n->m_targetZ - n->position.z > WALL_RUN_HEIGHT;
}

bool CDefaultBehaviour::ShouldJump(int EvSrcIdx)
{
    // A script hint forces one jump and is then used up.
    if (m_HintJump) {
        m_HintJump = 0;
        return true;
    }
    const CActorHuman* n = GetActor(EvSrcIdx);
    // Example: a target 60 cm higher means a jump (above 25 cm) but no wall run (not above 100
    // cm).
    return n && n->m_targetZ - n->position.z > JUMP_HEIGHT;
}

bool CDefaultBehaviour::ShouldFall(int EvSrcIdx)
{
    if (m_HintFall) {
        m_HintFall = 0;
        return true;
    }
    const CActorHuman* n = GetActor(EvSrcIdx);
    // A target more than 25 cm below the feet means a drop.
    return n && n->position.z - n->m_targetZ > JUMP_HEIGHT;
}

void CDefaultBehaviour::HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    // Without a wall run, the base avoidance walk takes over.
    CActorHuman* n = GetActor(EvSrcIdx);
    if (n && ShouldWallRun(EvSrcIdx))
        n->ActionWallRun(Point, Dir);
    else
        CBaseBehaviour::HandleWallCollision(EvSrcIdx, Point, Dir);
}

void CDefaultBehaviour::HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (n && ShouldWallRun(EvSrcIdx))
        n->ActionUseLadder(Point, Dir);
    else
        CBaseBehaviour::HandleLadderTouch(EvSrcIdx, Point, Dir);
}

void CDefaultBehaviour::HandleWallHang(int EvSrcIdx)
{
    // A wall hang always turns into a climb.
    if (CActorHuman* n = GetActor(EvSrcIdx))
        n->ActionClimb();
}

void CDefaultBehaviour::HandleNearFallEvent(int EvSrcIdx, int DeltaZ)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return;
    // A hurt NPC facing a drop of more than TRIP_DROP trips back. Guards and archers of category 3
    // do so on a draw of 9 or less and those of category 2 on 14 or less; any other NPC always
    // trips. Either way it neither jumps nor falls.
    if (n->IsBeingHurt() && DeltaZ > TRIP_DROP) {
        bool trip = true;
        if (n->IsOneOfTypes(NPC_KIND_GUARD | NPC_KIND_ARCHER) && g_pGame) {
            if (n->m_category == 3)
                trip = g_pGame->getRand(0, 100) <= TRIP_CHANCE_CATEGORY_3;
            else if (n->m_category == 2)
                trip = g_pGame->getRand(0, 100) <= TRIP_CHANCE_CATEGORY_2;
        }
        if (trip)
            n->ActionCombatTripBack();
        return;
    }
    // The jump hint is asked first, so it is used up before a drop hint is read.
    if (ShouldJump(EvSrcIdx) && !n->IsInert())
        n->ActionJump();
    else if (ShouldFall(EvSrcIdx) && DeltaZ <= NEAR_FALL_LIMIT)
        n->ActionFall();
}
