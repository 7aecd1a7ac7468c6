// CBaseBehaviour: the NPC list, the default handlers with the collision-avoidance
// walk, and the class-list primitives.
#include "Actors/Behaviours/CBaseBehaviour.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"

// Starts with no actors and the default random offset limit for collision avoidance.
CBaseBehaviour::CBaseBehaviour()
    : m_flags(0), m_Next(nullptr), m_Prev(nullptr), m_RandomDistLimit(RANDOM_DIST_LIMIT), m_NumActors(0),
      m_Actors(), m_IsResolvingCollision(), m_WasRunning(), m_DestX(), m_DestY(), m_DestZ()
{
}

void CBaseBehaviour::Init()
{
    // Only the count is reset; slots at or past m_NumActors are never read.
    m_flags = 0;
    m_NumActors = 0;
    m_RandomDistLimit = RANDOM_DIST_LIMIT;
}

void CBaseBehaviour::CleanUp()
{
    // Detaches every actor from this behaviour and its group.
    for (int i = 0; i < m_NumActors; ++i)
        if (m_Actors[i]) {
            m_Actors[i]->m_CurrentBehaviour = nullptr;
            m_Actors[i]->IsInGroupBehavior = 0;
        }
    m_NumActors = 0;
}

// ---- the NPC list ----

bool CBaseBehaviour::AddActor(CActorHuman* Act)
{
    // Rejects null, an actor already listed, or a full list.
    if (!Act || GetActorIdx(Act) >= 0 || m_NumActors >= MAX_ACTORS)
        return false;
    // Each added actor starts with walk commands unlocked and no collision avoidance pending.
    Act->UnLockWalkCommands();
    m_Actors[m_NumActors] = Act;
    m_IsResolvingCollision[m_NumActors] = 0;
    m_WasRunning[m_NumActors] = 0;
    ++m_NumActors;
    return true;
}

void CBaseBehaviour::RemoveActor(CActorHuman* Act)
{
    const int idx = GetActorIdx(Act);
    if (idx >= 0)
        RemoveActor(idx);
}

void CBaseBehaviour::RemoveActor(int Idx)
{
    if (Idx < 0 || Idx >= m_NumActors)
        return;
    // The departing actor is detached before its slot is reused.
    m_Actors[Idx]->m_CurrentBehaviour = nullptr;
    m_Actors[Idx]->IsInGroupBehavior = 0;
    // When the only actor leaves, the behaviour calls FreeBehaviour and returns without moving any
    // slot.
    if (m_NumActors == 1) {
        m_NumActors = 0;
        FreeBehaviour();
        return;
    }
    const int last = m_NumActors - 1;
    // The last slot fills the gap, with all parallel arrays moved together, so actor indices
    // change and order is not kept.
    m_Actors[Idx] = m_Actors[last];
    m_IsResolvingCollision[Idx] = m_IsResolvingCollision[last];
    m_WasRunning[Idx] = m_WasRunning[last];
    m_DestX[Idx] = m_DestX[last];
    m_DestY[Idx] = m_DestY[last];
    m_DestZ[Idx] = m_DestZ[last];
    m_NumActors = last;
}

CActorHuman* CBaseBehaviour::GetActor(int Idx) const
{
    return Idx >= 0 && Idx < m_NumActors ? m_Actors[Idx] : nullptr;
}

int CBaseBehaviour::GetActorIdx(CActorHuman* Act) const
{
    for (int i = 0; i < m_NumActors; ++i)
        if (m_Actors[i] == Act)
            return i;
    return -1;
}

// ---- default handlers: the collision-avoidance walk ----

int CBaseBehaviour::ActorReadyForActions(int ActorIdx)
{
    const CActorHuman* n = GetActor(ActorIdx);
    // Returns 0 while avoidance runs or in any state but the five listed.
    if (!n || m_IsResolvingCollision[ActorIdx])
        return 0;
    switch (n->m_state) {
    case HumanState::IDLE:
    case HumanState::WALK:
    case HumanState::RUN:
    case HumanState::LOOK_AT:
    case HumanState::SUSPICIOUS:
        return 1;
    default:
        return 0;
    }
}

void CBaseBehaviour::HandleLevelCollision(int EvSrcIdx, int, int)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return;
    const int s = n->m_state;
    // Combat, dying, falling and silent-kill states cancel any avoidance instead of starting one.
    if (CActorHuman::IsCombatState(s) || n->IsDying() || s == HumanState::FALL || s == HumanState::COMBAT_TRIP_BACK ||
        s == HumanState::SILENT_KILL_HIT || s == HumanState::SILENT_KILL_IDLE ||
        s == HumanState::SILENT_KILL_COUNTER) {
        m_IsResolvingCollision[EvSrcIdx] = 0;
        n->UnLockWalkCommands();
        return;
    }
    // Target and running flag are saved only on the first collision, so repeated hits keep the
    // original destination.
    if (!m_IsResolvingCollision[EvSrcIdx]) {
        m_IsResolvingCollision[EvSrcIdx] = 1;
        n->GetTarget(m_DestX[EvSrcIdx], m_DestY[EvSrcIdx], m_DestZ[EvSrcIdx]);
        m_WasRunning[EvSrcIdx] = n->IsRunning() ? 1 : 0;
    }
    n->UnLockWalkCommands();
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    // Each axis gets a random offset within plus or minus m_RandomDistLimit; without a level the
    // actor walks to its own position.
    const int r1 = level ? level->getRand(-m_RandomDistLimit, m_RandomDistLimit) : 0;
    const int r2 = level ? level->getRand(-m_RandomDistLimit, m_RandomDistLimit) : 0;
    n->ActionWalkTo(n->position.x + r1, n->position.y + r2, n->position.z);
    // Walk commands stay locked until Update resumes the saved route or CancelColAvoid ends it.
    n->LockWalkCommands();
}

void CBaseBehaviour::HandleActorCollision(int EvSrcIdx, CActor* ColAct)
{
    if (ColAct)
        HandleLevelCollision(EvSrcIdx, ColAct->position.x, ColAct->position.y);
}

void CBaseBehaviour::HandleWallCollision(int EvSrcIdx, CollisionPoint*, int)
{
    const CActorHuman* n = GetActor(EvSrcIdx);
    if (n)
        HandleLevelCollision(EvSrcIdx, n->position.x, n->position.y);
}

void CBaseBehaviour::HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    HandleWallCollision(EvSrcIdx, Point, Dir);
}

void CBaseBehaviour::HandleNearFallEvent(int EvSrcIdx, int DeltaZ)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    // The actor falls only for a drop whose DeltaZ is at most NEAR_FALL_LIMIT.
    if (n && DeltaZ <= NEAR_FALL_LIMIT)
        n->ActionFall();
}

void CBaseBehaviour::Update()
{
    for (int i = 0; i < m_NumActors; ++i) {
        if (!m_IsResolvingCollision[i])
            continue;
        CActorHuman* n = m_Actors[i];
        // Unlocked so the resume order can be issued; an actor still moving is locked again and
        // checked next frame.
        n->UnLockWalkCommands();
        if (!n->IsIdleOnGround()) {
            n->LockWalkCommands();
            continue;
        }
        m_IsResolvingCollision[i] = 0;
        // The actor resumes toward the saved destination, running if it was running when the
        // collision began.
        if (m_WasRunning[i])
            n->ActionRunTo(m_DestX[i], m_DestY[i], m_DestZ[i]);
        else
            n->ActionWalkTo(m_DestX[i], m_DestY[i], m_DestZ[i]);
    }
}

void CBaseBehaviour::CancelColAvoid(int ActorIdx)
{
    CActorHuman* n = GetActor(ActorIdx);
    if (!n)
        return;
    m_IsResolvingCollision[ActorIdx] = 0;
    n->UnLockWalkCommands();
    n->ActionSetIdle(true);
}

bool CBaseBehaviour::ShouldTestForJumpFall()
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero || !hero->m_on_ground)
        return false;
    const int s = hero->m_state;
    // False during wall jumps through falls, wall runs through hook throws, and dying through
    // failure, as ranges of the state enum.
    return !(s >= ZabrinState::WALL_JUMP && s <= ZabrinState::FALL) &&
           !(s >= ZabrinState::WALL_RUN && s <= ZabrinState::HOOK_TROW) &&
           !(s >= ZabrinState::DYING && s <= ZabrinState::FAILURE);
}

// ---- class lists ----

void CBaseBehaviour::AddToList(CBaseBehaviour** Root, CBaseBehaviour* Ref)
{
    // Root is the newest item; m_Prev links toward older items and m_Next toward newer ones.
    Ref->m_Prev = *Root;
    Ref->m_Next = nullptr;
    if (*Root)
        (*Root)->m_Next = Ref;
    *Root = Ref;
}

void CBaseBehaviour::RemoveFromList(CBaseBehaviour** Root, CBaseBehaviour* Ref)
{
    if (Ref->m_Next)
        Ref->m_Next->m_Prev = Ref->m_Prev;
    if (Ref->m_Prev)
        Ref->m_Prev->m_Next = Ref->m_Next;
    // Removing the root makes its older neighbour the new root.
    if (*Root == Ref)
        *Root = Ref->m_Prev;
    Ref->m_Next = Ref->m_Prev = nullptr;
}

void CBaseBehaviour::RemoveFromList(CBaseBehaviour** Root)
{
    if (*Root)
        RemoveFromList(Root, *Root);
}

void CBaseBehaviour::UpdateList(CBaseBehaviour* Root)
{
    for (CBaseBehaviour* b = Root; b;) {
        // The next item is saved first so the walk survives b leaving the list during its Update.
        CBaseBehaviour* next = b->m_Prev;
        b->Update();
        b = next;
    }
}

void CBaseBehaviour::DrawList(CBaseBehaviour* Root)
{
    for (CBaseBehaviour* b = Root; b;) {
        // Saved before the call for the same reason as in UpdateList.
        CBaseBehaviour* next = b->m_Prev;
        b->Draw();
        b = next;
    }
}

void CBaseBehaviour::ClearList(CBaseBehaviour** Root)
{
    // Items are taken from the root, cleaned up and deleted until the list is empty.
    while (CBaseBehaviour* b = *Root) {
        *Root = b->m_Prev;
        b->CleanUp();
        delete b;
    }
}

void CBaseBehaviour::FreeToPool(CBaseBehaviour** Root, CBaseBehaviour** FreeRoot)
{
    // The object is not deleted: it moves from the active list onto the free list for reuse.
    CleanUp();
    RemoveFromList(Root, this);
    AddToList(FreeRoot, this);
}
