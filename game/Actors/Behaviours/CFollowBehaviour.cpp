/*
 * Keeps an NPC on the hero's trail. Each Update first records hints from the hero (LookForHints),
 * then picks the hint to head for (TakeNextHint), then moves the NPC toward that hint, or toward
 * the hero when no hint is held. The pending queue, the current hint and the last jump hint
 * reached are the state these steps share. The wall, ladder, hang and near-fall handlers compare
 * the height of the same target with the NPC's to decide whether to run up, climb, jump or drop.
 */
#include "Actors/Behaviours/CFollowBehaviour.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"

namespace {
CActorHero* TheHero()
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    return level ? level->HeroActor() : nullptr;
}

long long D2(int ax, int ay, int bx, int by)
{
    const long long dx = (long long)ax - bx, dy = (long long)ay - by;
    return dx * dx + dy * dy;
}

// Without a hero it returns false and leaves the outputs untouched; callers set them to 0
// beforehand or return.
bool HeroCm(int& x, int& y, int& z)
{
    CActorHero* hero = TheHero();
    if (!hero)
        return false;
    x = HumanUnits::CmFromFx(hero->m_vPos.x);
    y = HumanUnits::CmFromFx(hero->m_vPos.y);
    z = HumanUnits::CmFromFx(hero->m_vPos.z);
    return true;
}
} // namespace

CFollowBehaviour::CFollowBehaviour()
    : m_CurrentHint(), m_GotCurrentHint(false), m_PrevHint(), m_FollowHints(),
      m_NumFollowHints(0), m_last_hero_state(-1)
{
}

void CFollowBehaviour::Init()
{
    CBaseBehaviour::Init();
    m_GotCurrentHint = false;
    // Set far off so that IsInActionHintRange, and with it ShouldJump, stays false until a jump
    // hint is reached.
    m_PrevHint.m_x = m_PrevHint.m_y = m_PrevHint.m_z = FAR_AWAY;
    m_NumFollowHints = 0;
    m_last_hero_state = -1;
}

void CFollowBehaviour::GetTargetXYZ(int& X, int& Y, int& Z)
{
    if (m_GotCurrentHint) {
        X = m_CurrentHint.m_x;
        Y = m_CurrentHint.m_y;
        Z = m_CurrentHint.m_z;
        return;
    }
    X = Y = Z = 0;
    HeroCm(X, Y, Z);
}

void CFollowBehaviour::AddFollowHint(int X, int Y, int Z, int Dir, FollowHintTypes::_enum Type)
{
    // The queue keeps the newest hint first, so each entry shifts one slot up. With four hints the
    // oldest lands in the fifth slot, outside the count, and is dropped.
    for (int i = m_NumFollowHints; i >= 1; --i)
        m_FollowHints[i] = m_FollowHints[i - 1];
    m_NumFollowHints = m_NumFollowHints + 1 < MAX_HINTS ? m_NumFollowHints + 1 : MAX_HINTS;
    FollowHint& h = m_FollowHints[0];
    h.m_x = X;
    h.m_y = Y;
    h.m_z = Z;
    h.m_dir = Dir;
    h.m_id = 0;
    h.m_hint = Type;
}

void CFollowBehaviour::LookForHints()
{
    CActorHuman* n = GetActor(0);
    CActorHero* hero = TheHero();
    int hx, hy, hz;
    if (!n || !HeroCm(hx, hy, hz))
        return;
    const int s = hero->m_state;
    const int prev = m_last_hero_state;
    m_last_hero_state = s;
    const bool airborne = s == ZabrinState::JUMP || s == ZabrinState::FALL || s == ZabrinState::WALL_RUN;
    // A hint is added only when the hero enters an airborne state or switches between two of them,
    // as from jump to fall. While the hero is airborne, no waypoint hints are added.
    if (s != prev && airborne) {
        const FollowHintTypes::_enum type = s == ZabrinState::FALL       ? FollowHintTypes::HINT_FALL
                                            : s == ZabrinState::WALL_RUN ? FollowHintTypes::HINT_CLIMB
                                                                         : FollowHintTypes::HINT_JUMP;
        AddFollowHint(hx, hy, hz, hero->m_dir, type);
        return;
    }
    if (airborne)
        return;
    int rx = n->position.x, ry = n->position.y;
    if (m_NumFollowHints > 0) {
        rx = m_FollowHints[0].m_x;
        ry = m_FollowHints[0].m_y;
    } else if (m_GotCurrentHint) {
        rx = m_CurrentHint.m_x;
        ry = m_CurrentHint.m_y;
    }
    // A waypoint hint is added once the hero is more than about 110 cm from the reference point.
    // That point is the newest hint, else the current one, else the NPC. Example: a hint at (0,0)
    // and the hero at (110,0) give 12100 > 12000, so a new hint is added.
    if (D2(rx, ry, hx, hy) > HINT_STEP_D2)
        AddFollowHint(hx, hy, hz, hero->m_dir, FollowHintTypes::HINT_WAYPOINT);
}

void CFollowBehaviour::TakeOldestHint()
{
    m_CurrentHint = m_FollowHints[m_NumFollowHints - 1];
    m_GotCurrentHint = true;
    --m_NumFollowHints;
}

void CFollowBehaviour::TakeNextHint()
{
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    int hx = 0, hy = 0, hz = 0;
    HeroCm(hx, hy, hz);
    const long long heroD2 = D2(n->position.x, n->position.y, hx, hy);
    // While hints are pending, a current hint farther from the NPC than the hero is gets replaced
    // by the oldest pending one.
    while (m_NumFollowHints > 0 && D2(n->position.x, n->position.y, m_CurrentHint.m_x, m_CurrentHint.m_y) > heroD2)
        TakeOldestHint();
    // Within about 89 cm the hint counts as reached. A reached jump hint becomes m_PrevHint, which
    // arms ShouldJump while the NPC is within about 158 cm of it.
    if (IsInHintRange()) {
        m_GotCurrentHint = false;
        if (m_CurrentHint.m_hint == FollowHintTypes::HINT_JUMP)
            m_PrevHint = m_CurrentHint;
    }
    if (!m_GotCurrentHint && m_NumFollowHints > 0)
        TakeOldestHint();
}

bool CFollowBehaviour::IsInHintRange()
{
    CActorHuman* n = GetActor(0);
    return m_GotCurrentHint && n &&
           D2(n->position.x, n->position.y, m_CurrentHint.m_x, m_CurrentHint.m_y) < HINT_REACHED_D2;
}

bool CFollowBehaviour::IsInActionHintRange()
{
    CActorHuman* n = GetActor(0);
    return n && D2(n->position.x, n->position.y, m_PrevHint.m_x, m_PrevHint.m_y) < ACTION_HINT_D2;
}

bool CFollowBehaviour::ShouldJump(int)
{
    return IsInActionHintRange() && m_PrevHint.m_hint == FollowHintTypes::HINT_JUMP;
}

bool CFollowBehaviour::ShouldWallRun(int EvSrcIdx)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    // True when the target is more than 40 cm above the NPC; it needs a hero even when a hint sets
    // the target.
    if (!n || !TheHero())
        return false;
    int x, y, z;
    GetTargetXYZ(x, y, z);
    return z - n->position.z > CLIMB_DZ;
}

bool CFollowBehaviour::ShouldFall(int EvSrcIdx)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return false;
    int x, y, z;
    GetTargetXYZ(x, y, z);
    return n->position.z - z > CLIMB_DZ;
}

void CFollowBehaviour::HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (n && ShouldWallRun(EvSrcIdx))
        n->ActionWallRun(Point, Dir);
    else
        CBaseBehaviour::HandleWallCollision(EvSrcIdx, Point, Dir);
}

void CFollowBehaviour::HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (n && ShouldWallRun(EvSrcIdx))
        n->ActionUseLadder(Point, Dir);
    else
        CBaseBehaviour::HandleLadderTouch(EvSrcIdx, Point, Dir);
}

void CFollowBehaviour::HandleWallHang(int EvSrcIdx)
{
    if (CActorHuman* n = GetActor(EvSrcIdx))
        n->ActionClimb();
}

void CFollowBehaviour::HandleNearFallEvent(int EvSrcIdx, int DeltaZ)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return;
    // A jump armed by a reached jump hint wins over a drop. The drop also needs the target more
    // than 40 cm below the NPC.
    if (ShouldJump(EvSrcIdx) && !n->IsInert()) {
        n->ActionJump();
        return;
    }
    if (ShouldTestForJumpFall() && ShouldFall(EvSrcIdx) && DeltaZ <= NEAR_FALL_LIMIT)
        n->ActionFall();
}

void CFollowBehaviour::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    LookForHints();
    TakeNextHint();
    int tx, ty, tz;
    GetTargetXYZ(tx, ty, tz);
    int hx = 0, hy = 0, hz = 0;
    HeroCm(hx, hy, hz);
    const long long d2 = D2(n->position.x, n->position.y, hx, hy);
    if (!ActorReadyForActions(0))
        return;
    if (n->IsIdleOnGround()) {
        // The hero's distance has hysteresis: an idle NPC sets off beyond 200 cm, and a moving one
        // stops under about 158 cm. At 180 cm an idle NPC stays idle and a running one keeps
        // running. The walk uses the hero's height, not the target's.
        if (d2 > SET_OFF_D2)
            n->ActionWalkTo(tx, ty, hz);
        else
            n->ActionLookAt(tx, ty);
    } else if (d2 <= STOP_D2) {
        n->ActionSetIdle(false);
    } else {
        n->ActionRun();
    }
}
