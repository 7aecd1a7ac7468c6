/*
 * Drives a group of NPCs from one group waypoint. InitFromWP sizes the member and slot tables.
 * Each frame Update recruits NPCs whose initial waypoint matches a member's spawn link, lets
 * AutoActivate switch state by where the hero stands, forms up through the subclass's
 * UpdateFormation, then walks each slotted member to its slot child and lets it act there.
 * m_actors and m_formation mirror each other: SetSlot and ResetSlot write a member's slot and the
 * slot's holder together, and releasing a member clears both.
 */
#include "Actors/Behaviours/CGroupBehavior.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
// The running game's level, or null before a game exists; the constructor and InitFromWP both read
// it.
Level* TheLevel()
{
    return g_pGame ? g_pGame->pLevel : nullptr;
}

// Squared plane distance in 64 bits, so the products cannot overflow for any int coordinates; e.g.
// (0,0) to (3,4) gives 25.
long long D2(int ax, int ay, int bx, int by)
{
    const long long dx = (long long)ax - bx, dy = (long long)ay - by;
    return dx * dx + dy * dy;
}

// A waypoint count is used only when its array exists; a negative count or a null array gives 0,
// so loops over it do not run.
int Count(s16 n, const void* array)
{
    return array && n > 0 ? n : 0;
}
} // namespace

// Head of the single list every group is drawn from; ClearAll empties it.
CBaseBehaviour* CGroupBehavior::m_Root = nullptr;

CGroupBehavior::CGroupBehavior()
    : pLevel(TheLevel()), m_state(INACTIVE), m_active(0), m_active_counter(0), m_size(0), m_wpID(-1), m_type(0),
      m_attitude(0), m_autoActivate(0), m_actors(nullptr), m_formation(nullptr)
{
}

CGroupBehavior::~CGroupBehavior()
{
    FreeMembers();
}

// m_size drops to 0 with the tables, so every bounds check (MemberNpc, SetSlot, the loops) rejects
// all indices afterwards.
void CGroupBehavior::FreeMembers()
{
    delete[] m_actors;
    delete[] m_formation;
    m_actors = nullptr;
    m_formation = nullptr;
    m_size = 0;
}

CGroupBehavior* CGroupBehavior::AllocBehaviour()
{
    return AllocShared<CGroupBehavior>(&m_Root, true);
}

// The shared object stays.
void CGroupBehavior::FreeBehaviour()
{
    CleanUp();
}

void CGroupBehavior::ClearAll()
{
    ClearList(&m_Root);
}

// ---- set-up ----

WAYPOINT* CGroupBehavior::GroupWaypoint()
{
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    // Null for a level without a game resource, without a waypoint table, or for an id outside
    // 0..m_nWaypoints-1, such as the -1 the constructor sets.
    if (!res || !res->m_waypoints || m_wpID < 0 || m_wpID >= res->m_nWaypoints)
        return nullptr;
    return &res->m_waypoints[m_wpID];
}

int CGroupBehavior::NumSlots()
{
    const WAYPOINT* wp = GroupWaypoint();
    // The waypoint's children are the formation slots; with no waypoint there are none, so FormUp
    // and UpdateBehaviors place nobody.
    return wp ? Count(wp->nChildren, wp->pChildren) : 0;
}

int CGroupBehavior::InitFromWP(int wpID)
{
    // Read again here so the group uses the level current at set-up, not the one current at
    // construction.
    pLevel = TheLevel();
    m_wpID = wpID;
    // The old tables go first, so an early return below leaves the group empty (m_size 0), not
    // holding stale members.
    FreeMembers();
    const WAYPOINT* wp = GroupWaypoint();
    if (!wp)
        return ERR_WAYPOINT;
    const int nLinks = Count(wp->nLinks, wp->pLinks);
    const int nProps = Count(wp->nProps, wp->pProps);
    // The size is the largest of children, property 1 and links; e.g. 3 children, property 1 = 5
    // and 4 links give 5 members, of which 0..3 get spawn links and member 4 stays unbound.
    int size = Count(wp->nChildren, wp->pChildren);
    if (nProps > 1 && wp->pProps[1] > size)
        size = wp->pProps[1];
    if (nLinks > size)
        size = nLinks;
    // Property 0 is the group kind, which TakeStandingAttitude also uses as the standings index.
    m_type = nProps > 0 ? wp->pProps[0] : 0;
    // A waypoint with nothing to size from is not an error: the group just has no members.
    if (size == 0)
        return 0;
    m_actors = new GROUP_MEMBER[size];
    m_formation = new int[size];
    if (!m_actors || !m_formation) {
        FreeMembers();
        return ERR_ALLOC;
    }
    // m_size is set only once both tables exist, so it always matches their length.
    m_size = size;
    for (int i = 0; i < size; ++i) {
        // Members past the link count get -1, which BuildGroup skips, so they never recruit an
        // NPC.
        m_actors[i].m_wpSpawnID = i < nLinks ? wp->pLinks[i] : -1;
        m_formation[i] = -1;
    }
    return 0;
}

bool CGroupBehavior::IsActive()
{
    const WAYPOINT* wp = GroupWaypoint();
    return wp && !(wp->flags & WPF_DISABLED);
}

// ---- members ----

CActorHuman* CGroupBehavior::MemberNpc(int i)
{
    if (i < 0 || i >= m_size || !pLevel)
        return nullptr;
    return static_cast<CActorHuman*>(pLevel->GetActor(ACTOR_TYPE_HUMAN, m_actors[i].m_actorID));
}

// Both indices are checked, and the two tables are written together so m_formation[slot] and
// m_actors[actorIndex].slot agree. A previous slot of the member is not cleared here; FormUp only
// passes members that have none.
void CGroupBehavior::SetSlot(int slot, int actorIndex)
{
    if (slot < 0 || slot >= m_size || actorIndex < 0 || actorIndex >= m_size)
        return;
    m_actors[actorIndex].slot = slot;
    m_formation[slot] = actorIndex;
}

// Frees a slot through its holder, so the holder's slot field is cleared too. A free slot, or an
// index out of range such as an unslotted member's -1, changes nothing.
void CGroupBehavior::ResetSlot(int slot)
{
    if (slot < 0 || slot >= m_size)
        return;
    const int holder = m_formation[slot];
    if (holder < 0 || holder >= m_size)
        return;
    m_actors[holder].slot = -1;
    m_formation[slot] = -1;
}

void CGroupBehavior::RemoveActor(int Idx)
{
    // The NPC is taken before the base class removes it, because it is needed afterwards to find
    // its member.
    CActorHuman* n = GetActor(Idx);
    if (!n)
        return;
    CBaseBehaviour::RemoveActor(Idx);
    // The member is the one holding this NPC: several members may share a spawn
    // waypoint.
    for (int i = 0; i < m_size; ++i) {
        if (MemberNpc(i) != n)
            continue;
        ResetSlot(m_actors[i].slot);
        m_actors[i].m_actorID = -1;
        // Only the first member holding this NPC is released.
        return;
    }
}

void CGroupBehavior::BuildGroup()
{
    // An inactive group recruits nobody; FormUp then releases the NPCs it still holds.
    if (m_state == INACTIVE || !pLevel)
        return;
    const int npcs = pLevel->GetActorsCount(ACTOR_TYPE_HUMAN);
    for (int i = 0; i < m_size; ++i) {
        GROUP_MEMBER& m = m_actors[i];
        // Members that already have an NPC, or have no spawn link, are skipped.
        if (m.m_actorID >= 0 || m.m_wpSpawnID < 0)
            continue;
        bool found = false;
        // Every NPC whose initial waypoint equals the member's spawn link is a candidate; the
        // first one free to take is recruited.
        for (int j = 0; j < npcs; ++j) {
            CActorHuman* n = static_cast<CActorHuman*>(pLevel->GetActor(ACTOR_TYPE_HUMAN, j));
            if (!n || n->m_initialWaypointID != m.m_wpSpawnID)
                continue;
            found = true;
            // A matching NPC that is dying or inactive switches the group off and ends recruitment
            // for this frame. Zeroing m_active_counter skips FormUp's countdown, so the formation
            // is released without delay once the state is INACTIVE.
            if (n->IsDying() || !n->IsActive()) {
                SetNewState(0);
                DieActorCallback();
                m.m_actorID = -1;
                m_active_counter = 0;
                return;
            }
            // An NPC in a fight is left alone this frame, one that another
            // member holds stays with it, and a full group takes no more.
            if (n->IsInCombat() || GetActorIdx(n) >= 0 || m_NumActors >= MAX_ACTORS)
                continue;
            // The NPC's index j in the level's human list, the index MemberNpc looks up.
            m.m_actorID = j;
            m.m_ResumePos = n->position;
            // Once attached, GetActorIdx finds the NPC (the check above), so another member with
            // the same spawn link passes it over.
            n->SetBehaviour(this);
            break;
        }
        // No NPC carries this spawn link at all: the group is switched off, though the remaining
        // members are still scanned this frame.
        if (!found)
            SetNewState(0);
    }
}

// ---- the frame ----

void CGroupBehavior::Update()
{
    // Recruiting first lets the formation and the actions below see NPCs taken this frame.
    BuildGroup();
    AutoActivate();
    UpdateFormation();
    UpdateBehaviors();
}

void CGroupBehavior::AutoActivate()
{
    if (!m_autoActivate || !pLevel)
        return;
    CActorHero* hero = pLevel->HeroActor();
    WAYPOINT* wp = GroupWaypoint();
    if (!hero || !wp)
        return;
    // The hero's position is fixed point and is converted to cm for the area test.
    const bool inside = pLevel->IsInsideWaypointArea(HumanUnits::CmFromFx(hero->m_vPos.x),
                                                     HumanUnits::CmFromFx(hero->m_vPos.y), *wp, 0, -1);
    // Only a change of side switches state: entering while m_active is 0, or leaving while it is
    // set.
    if (inside && !m_active)
        SetNewState(STATE_STANDING_IN);
    else if (!inside && m_active)
        SetNewState(STATE_STANDING_OUT);
}

void CGroupBehavior::FormUp(int openSlot)
{
    // Inactive, the group waits out m_active_counter frames, then on each later frame calls
    // ClearFormation(true), releasing every NPC it still holds whatever the distance; e.g. a
    // counter of 3 releases on the fourth frame.
    if (m_state == INACTIVE) {
        if (m_active_counter > 0)
            --m_active_counter;
        else
            ClearFormation(true);
        return;
    }
    const int slots = NumSlots();
    // Slots go up to the smaller of m_size and the waypoint's children; members beyond that stay
    // without a slot.
    for (int s = 0; s < m_size && s < slots; ++s) {
        // openSlot is emptied on every call, even when held. Its holder then has no slot and can
        // take a later free one in this same loop.
        if (s == openSlot) {
            ResetSlot(s);
            continue;
        }
        if (m_formation[s] >= 0)
            continue;
        // The lowest member with an NPC and no slot takes the slot; e.g. with members 0 and 2
        // bound and slot 0 held by member 0, slot 1 goes to member 2.
        for (int i = 0; i < m_size; ++i)
            if (m_actors[i].m_actorID >= 0 && m_actors[i].slot < 0) {
                SetSlot(s, i);
                break;
            }
    }
}

void CGroupBehavior::UpdateBehaviors()
{
    // Finished avoidance walks resume as in every behaviour; an NPC still on one
    // is not ready for actions below.
    CBaseBehaviour::Update();
    const WAYPOINT* wp = GroupWaypoint();
    const int slots = NumSlots();
    // Without a group waypoint nobody moves, since slot positions come from its children.
    for (int i = 0; wp && i < m_size; ++i) {
        const int slot = m_actors[i].slot;
        CActorHuman* n = MemberNpc(i);
        const int k = GetActorIdx(n);
        // A member acts only if its NPC is still listed in this behaviour (k), it holds a slot,
        // and that slot exists among the waypoint's children.
        if (!n || k < 0 || slot < 0 || slot >= slots)
            continue;
        if (!n->IsActive() || !ActorReadyForActions(k))
            continue;
        const WP_CHILD& p = wp->pChildren[slot];
        // Beyond 30 cm (900 squared) the NPC runs to its slot. E.g. 20 cm and 25 cm off gives
        // 1025, so it runs. At 900 or less, the subclass's PlayActorBehavior acts.
        if (D2(n->position.x, n->position.y, p.x, p.y) > AT_SLOT_D2)
            n->ActionRunTo(p.x, p.y, p.z);
        else
            PlayActorBehavior(i);
    }
}

void CGroupBehavior::ClearFormation(BOOL force)
{
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    for (int i = 0; i < m_size; ++i) {
        CActorHuman* n = MemberNpc(i);
        if (!n)
            continue;
        if (!force) {
            // Without force, NPCs within RELEASE_DIST of the hero stay. With no hero, d2 is 0, so
            // nobody is released.
            const long long d2 = hero ? D2(n->position.x, n->position.y, HumanUnits::CmFromFx(hero->m_vPos.x),
                                           HumanUnits::CmFromFx(hero->m_vPos.y))
                                      : 0;
            if (d2 <= (long long)RELEASE_DIST * RELEASE_DIST)
                continue;
        }
        // Leaving the group releases the member (RemoveActor); one whose NPC is
        // driven by another behaviour already only lets go of it.
        if (n->m_CurrentBehaviour != this) {
            ResetSlot(m_actors[i].slot);
            m_actors[i].m_actorID = -1;
            continue;
        }
        // The NPC is given the default behaviour and set idle, so it starts that behaviour from
        // rest.
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        n->ActionSetIdle(true);
    }
}

// ---- states ----

void CGroupBehavior::SetNewState(int state)
{
    // State 0 clears the attitude, 1 writes 2 and 2 writes 1. Any other state, 256 and 257
    // included, leaves the attitude unchanged here.
    switch (state) {
    case 0: m_attitude = 0; break;
    case 1: m_attitude = 2; break;
    case 2: m_attitude = 1; break;
    default: break;
    }
}

void CGroupBehavior::TakeStandingAttitude()
{
    // Below a standing of 10 the result is drawn at random, so two calls can give different
    // attitudes.
    if (pLevel)
        m_attitude = pLevel->m_groupstandings.GetStandingResult(m_type, pLevel);
}

void CGroupBehavior::CivilianHit(CActorHuman* npc)
{
    CBaseBehaviour* b = npc ? npc->m_CurrentBehaviour : nullptr;
    // Only a civilian whose current behaviour is a trap wall or trap stones counts. The type check
    // is what lets the cast below treat that behaviour as a group.
    if (!b || !npc->IsOneOfTypes(NPC_KIND_CIVILIAN))
        return;
    const int t = b->GetBehaviourType();
    if (t == CActorHuman::BEHAVIOUR_TRAP_WALL || t == CActorHuman::BEHAVIOUR_TRAP_STONES)
        static_cast<CGroupBehavior*>(b)->SetNewState(0);
}

// ---- searches ----

int CGroupBehavior::FindActorsAroundPosition(const Vector3d& position, int dir, int actorType, int type,
                                             int maxDistance, int maxAngle, int maxZDistance, CActor** found)
{
    // Without a level or an output array, nothing is searched and 0 is returned.
    if (!pLevel || !found)
        return 0;
    int count = 0;
    const int n = pLevel->GetActorsCount(actorType);
    const long long reach2 = (long long)maxDistance * maxDistance;
    // The search stops at MAX_FOUND (10) hits, so found needs room for 10, and later actors in
    // list order are left out.
    for (int i = 0; i < n && count < MAX_FOUND; ++i) {
        CActor* a = pLevel->GetActor(actorType, i);
        // type is a bit mask: an actor counts when any of its m_actorType bits is set in it.
        if (!a || !a->IsActive() || a->getActorFlag(ACTOR_FLAG_DESTROYED) || !(a->m_actorType & type))
            continue;
        const long long dx = (long long)a->position.x - position.x, dy = (long long)a->position.y - position.y;
        const long long dz = (long long)a->position.z - position.z;
        // The per-axis tests reject cheaply before the exact squared distance. E.g. with
        // maxDistance 100, an actor at (80, 80) passes the box, but 12800 > 10000 rejects it.
        if (dz > maxZDistance || -dz > maxZDistance || dx > maxDistance || -dx > maxDistance || dy > maxDistance ||
            -dy > maxDistance || dx * dx + dy * dy > reach2)
            continue;
        // The int casts hold because dx and dy are within maxDistance by now. The offset is
        // checked on both sides of dir.
        const int off = AngleDiff((int)dx, (int)dy, dir);
        if (off > maxAngle || -off > maxAngle)
            continue;
        found[count++] = a;
    }
    return count;
}
