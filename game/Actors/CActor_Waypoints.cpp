// CActor: waypoint claims and path steps over the mission resource's waypoints.
// Every waypoint, child and link index taken from the data or from the actor is
// checked before use.
#include <cstddef>

#include "Actors/ActorLevel.h"
#include "Actors/CActor.h"
#include "CGameResource.h"

enum { WP_FLAG_DISABLED = 0x1, WP_FLAG_OCCUPIED = 0x2, CHILD_FLAG_OCCUPIED = 0x2 };
// The most waypoints a resource can hold (an s16 count).
enum { MAX_WAYPOINTS = 0x7FFF };

// Waypoint types a path may step onto, and those a free neighbour may be.
static const int PATH_TYPES[] = {0, 2, 3, 15, 16, 21, 22};
static const int ADVANCE_TYPES[] = {0, 2, 3, 12, 15, 16, 18, 21, 22, 23};

template <size_t N> static bool Accepts(const int (&types)[N], int t)
{
    for (int v : types)
        if (v == t)
            return true;
    return false;
}

static CGameResource* Resource(IActorLevel* level)
{
    return level ? level->GetGameResource() : nullptr;
}

static WAYPOINT* Waypoint(CGameResource* res, int index)
{
    return res && res->m_waypoints && index >= 0 && index < res->m_nWaypoints ? &res->m_waypoints[index] : nullptr;
}

static WP_CHILD* Child(WAYPOINT* w, int index)
{
    return w && w->pChildren && index >= 0 && index < w->nChildren ? &w->pChildren[index] : nullptr;
}

static int FirstFreeChild(WAYPOINT* w)
{
    for (int i = 0; w && w->pChildren && i < w->nChildren; ++i)
        if (!(w->pChildren[i].flags & CHILD_FLAG_OCCUPIED))
            return i;
    return -1;
}

int CActor::IsInitialWPEnabled()
{
    WAYPOINT* w = Waypoint(Resource(pLevel), m_initialWaypointID);
    return w && !(w->flags & WP_FLAG_DISABLED) ? 1 : 0;
}

void CActor::ReleaseWP()
{
    WAYPOINT* w = Waypoint(Resource(pLevel), wID);
    if (!w)
        return;
    // Only a claim that names this actor is released: an actor never placed still
    // holds waypoint 0, child 0, which may be another actor's.
    if (cID >= 0) {
        WP_CHILD* c = Child(w, cID);
        if (c && c->actorId == actor_id) {
            c->flags &= ~CHILD_FLAG_OCCUPIED;
            c->actorId = -1;
        }
        return;
    }
    if (w->actorId == actor_id) {
        w->flags &= ~WP_FLAG_OCCUPIED;
        w->actorId = -1;
    }
}

int CActor::SelectWP(int newWP)
{
    WAYPOINT* w = Waypoint(Resource(pLevel), newWP);
    if (!w)
        return cID;
    if (w->nChildren <= 0 || !w->pChildren) {
        ReleaseWP();
        w->actorId = (s16)actor_id;
        w->flags |= WP_FLAG_OCCUPIED;
        wID = newWP;
        cID = -1;
        return cID;
    }
    const int i = FirstFreeChild(w);
    if (i < 0)
        return cID;
    ReleaseWP();
    wtID = wID;
    wID = newWP;
    cID = i;
    w->pChildren[i].flags |= CHILD_FLAG_OCCUPIED;
    w->pChildren[i].actorId = (s16)actor_id;
    wtID = GetTargetWP(wtID);
    return cID;
}

int CActor::GetTargetWP(int nWP)
{
    CGameResource* res = Resource(pLevel);
    if (nWP < 0 || !Waypoint(res, nWP))
        return -1;
    // Breadth-first: entries of (waypoint, depth, first hop); a waypoint enters
    // the queue once, so the queue never holds more entries than waypoints.
    static s16 queue[MAX_WAYPOINTS][3];
    static u8 queued[MAX_WAYPOINTS];
    const int count = res->m_nWaypoints < MAX_WAYPOINTS ? res->m_nWaypoints : MAX_WAYPOINTS;
    for (int i = 0; i < count; ++i)
        queued[i] = 0;
    int head = 0, tail = 0;
    queue[tail][0] = (s16)nWP;
    queue[tail][1] = 0;
    queue[tail][2] = -1;
    ++tail;
    queued[nWP] = 1;
    while (head < tail) {
        const s16* e = queue[head++];
        const WAYPOINT& w = res->m_waypoints[e[0]];
        for (int l = 0; w.pLinks && l < w.nLinks; ++l) {
            const int t = w.pLinks[l];
            if (t < 0 || t >= count || queued[t])
                continue;
            const WAYPOINT& target = res->m_waypoints[t];
            if ((target.flags & WP_FLAG_DISABLED) || !Accepts(PATH_TYPES, target.type))
                continue;
            if (t == wID)
                return e[1] == 0 ? t : e[2];
            queued[t] = 1;
            queue[tail][0] = (s16)t;
            queue[tail][1] = (s16)(e[1] + 1);
            queue[tail][2] = e[1] == 0 ? (s16)t : e[2];
            ++tail;
        }
    }
    return -1;
}

int CActor::GetAdvanceWP()
{
    CGameResource* res = Resource(pLevel);
    WAYPOINT* w = Waypoint(res, wID);
    for (int l = 0; w && w->pLinks && l < w->nLinks; ++l) {
        const int t = w->pLinks[l];
        WAYPOINT* target = Waypoint(res, t);
        if (t == wID || !target || (target->flags & WP_FLAG_DISABLED) || !Accepts(ADVANCE_TYPES, target->type))
            continue;
        if (FirstFreeChild(target) >= 0)
            return t;
    }
    return -1;
}

void CActor::GetWPPos(short& x, short& y, short& z)
{
    if (wtID < 0)
        wtID = wID;
    WAYPOINT* w = Waypoint(Resource(pLevel), wtID);
    if (!w) {
        x = y = z = 0;
        return;
    }
    // A waypoint on the way whose children do not include the claimed slot gives
    // its own position.
    const WP_CHILD* c = Child(w, cID);
    if (w->nChildren <= 0 || !c) {
        x = w->x;
        y = w->y;
    } else {
        x = c->x;
        y = c->y;
    }
    z = w->z;
}
