// Level: the ropes, grappling points, pendulums, area forces and moving
// platforms that InitMission step 2 places on the mission's waypoints.
#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "Level/Level.h"
#include "osp/Log.h"

#include <new>

namespace {

// Only the first 4096 waypoints place actors.
enum { MAX_PLACING_WAYPOINTS = 4096 };
// Builds the actor lists for ropes, grappling points, pendulums, area forces and moving platforms
// from the mission's waypoints. Each Init function counts the waypoints of its kind among the
// placing waypoints and remakes its list with that many actors through MakeActorList. It then
// walks the waypoints again and initialises the actors in waypoint order. Waypoint type 9 serves
// both anchors and ropes, told apart by the sign of the first property. A failed init returns a
// negative code for its kind, except that a platform without a collision box is dropped from its
// list and the rest go on.
enum { WP_ROPE_OR_ANCHOR = 9, WP_AREA_FORCE = 11, WP_PLATFORM = 13, WP_PENDULUM = 14 };
enum { WP_FLAG_DISABLED = 0x1, WP_FLAG_BLADE = 0x1, WP_FLAG_KILLER = 0x2, WP_FLAG_ON_X = 0x4, WP_FLAG_INSTANT = 0x8 };

// A missing property reads as 0: a waypoint with two properties gives 0 for Prop(w, 4).
int Prop(const WAYPOINT& w, int i) { return w.pProps && i < w.nProps ? w.pProps[i] : 0; }

// Which waypoints a list is made of.
bool IsAnchor(const WAYPOINT& w) { return w.type == WP_ROPE_OR_ANCHOR && Prop(w, 0) <= 0; }
bool IsRope(const WAYPOINT& w) { return w.type == WP_ROPE_OR_ANCHOR && Prop(w, 0) > 0; }
bool IsPendulum(const WAYPOINT& w) { return w.type == WP_PENDULUM; }
bool IsForce(const WAYPOINT& w) { return w.type == WP_AREA_FORCE; }
// A platform waypoint counts only when bit 0 of its flags is set.
bool IsPlatform(const WAYPOINT& w) { return w.type == WP_PLATFORM && (w.flags & 1); }

} // namespace

// The waypoint count, capped at MAX_PLACING_WAYPOINTS: 5000 waypoints give 4096, and no resource
// gives 0.
int Level::PlacingWaypoints()
{
    CGameResource* res = GetGameResource();
    const int n = res ? res->m_nWaypoints : 0;
    return n < MAX_PLACING_WAYPOINTS ? n : MAX_PLACING_WAYPOINTS;
}

// Deletes the actors of list k and remakes it with one T for each placing waypoint that `counts`
// accepts, each typed k and numbered from 0 in order. Returns -1 if an allocation fails, and
// nb_of_actors[k] then counts only the actors made so far. An empty list still gets a one-element
// array.
template <class T>
int Level::MakeActorList(int k, bool (*counts)(const WAYPOINT&))
{
    int n = 0;
    for (int i = 0; i < PlacingWaypoints(); ++i)
        n += counts(m_gameResource.m_waypoints[i]) ? 1 : 0;
    for (int i = 0; i < nb_of_actors[k]; ++i)
        delete actors[k][i];
    delete[] actors[k];
    nb_of_actors[k] = 0;
    actors[k] = new (std::nothrow) CActor*[n > 0 ? n : 1];
    if (!actors[k])
        return -1;
    for (; nb_of_actors[k] < n; ++nb_of_actors[k]) {
        CActor* a = new (std::nothrow) T();
        if (!a)
            return -1;
        a->SetActorType(k);
        a->SetActorId(nb_of_actors[k]);
        actors[k][nb_of_actors[k]] = a;
    }
    return 0;
}

int Level::InitGrapplingPoints()
{
    if (MakeActorList<CGrapplingPoint>(ACTOR_TYPE_GRAPPLING_POINT, IsAnchor) < 0)
        return -1;
    int next = 0;
    for (int i = 0; i < PlacingWaypoints(); ++i) {
        WAYPOINT& w = m_gameResource.m_waypoints[i];
        if (w.type != WP_ROPE_OR_ANCHOR)
            continue;
        // The disabled bit is cleared on every type-9 waypoint, ropes included, here and again in
        // InitRopes.
        w.flags &= ~WP_FLAG_DISABLED;
        if (Prop(w, 0) != 0)
            continue;
        auto* gp = static_cast<CGrapplingPoint*>(actors[ACTOR_TYPE_GRAPPLING_POINT][next++]);
        gp->m_initialWaypointID = i;
        gp->m_ScriptTriggerId = w.script;
        if (gp->Init(w.x, w.y, w.z) < 0)
            return -2;
    }
    // Anchors of a negative first property are counted but not placed: they stay
    // switched off rather than offering a hook point at the origin.
    for (int j = next; j < nb_of_actors[ACTOR_TYPE_GRAPPLING_POINT]; ++j)
        actors[ACTOR_TYPE_GRAPPLING_POINT][j]->clearActorFlag(ACTOR_FLAG_ACTIVE);
    return 0;
}

int Level::InitRopes()
{
    if (MakeActorList<CRope>(ACTOR_TYPE_ROPE, IsRope) < 0)
        return -1;
    int next = 0;
    for (int i = 0; i < PlacingWaypoints(); ++i) {
        WAYPOINT& w = m_gameResource.m_waypoints[i];
        if (w.type != WP_ROPE_OR_ANCHOR)
            continue;
        w.flags &= ~WP_FLAG_DISABLED;
        // A rope needs a positive first property, which is also passed to it as a parameter.
        if (Prop(w, 0) <= 0)
            continue;
        auto* rope = static_cast<CRope*>(actors[ACTOR_TYPE_ROPE][next++]);
        rope->m_initialWaypointID = i;
        if (rope->Init(w.x, w.y, w.z, Prop(w, 0)) < 0)
            return -4;
    }
    return 0;
}

// Makes list k of T, one actor per waypoint that `counts` picks, and has `init`
// place them in waypoint order; the first that fails returns `failure`.
template <class T, class Init>
static int PlaceOnWaypoints(Level& level, int k, bool (*counts)(const WAYPOINT&), int failure, Init init)
{
    if (level.MakeActorList<T>(k, counts) < 0)
        return -1;
    int next = 0;
    // This pass uses the same predicate as the count in MakeActorList, so `next` never runs past
    // the list's end.
    for (int i = 0; i < level.PlacingWaypoints(); ++i) {
        const WAYPOINT& w = level.m_gameResource.m_waypoints[i];
        if (!counts(w))
            continue;
        if (init(*static_cast<T*>(level.actors[k][next++]), w) < 0)
            return failure;
    }
    return 0;
}

int Level::InitPendulums()
{
    // Bit 0 of the flags is passed as the pendulum's blade switch, and properties 0 to 4 are
    // passed in order.
    return PlaceOnWaypoints<CPendul>(*this, ACTOR_TYPE_PENDUL, IsPendulum, -5, [](CPendul& p, const WAYPOINT& w) {
        return p.Init(w.x, w.y, w.z, Prop(w, 0), Prop(w, 1), Prop(w, 2), Prop(w, 3), Prop(w, 4), w.id,
                      (signed char)(w.flags & WP_FLAG_BLADE));
    });
}

int Level::InitAreaForces()
{
    return PlaceOnWaypoints<CAreaForce>(*this, ACTOR_TYPE_AREA_FORCE, IsForce, -18,
                                        [](CAreaForce& f, const WAYPOINT& w) {
                                            return f.Init(w.x, w.y, w.z, Prop(w, 0), Prop(w, 1), Prop(w, 2),
                                                          Prop(w, 3), Prop(w, 4), Prop(w, 5));
                                        });
}

int Level::InitMobilePlatforms()
{
    enum { K = ACTOR_TYPE_MOBILE_PLATFORM };
    if (MakeActorList<CMobilePlatform>(K, IsPlatform) < 0)
        return -1;
    int next = 0;
    for (int i = 0; i < PlacingWaypoints(); ++i) {
        const WAYPOINT& w = m_gameResource.m_waypoints[i];
        if (!IsPlatform(w))
            continue;
        auto* p = static_cast<CMobilePlatform*>(actors[K][next]);
        // Flag bits 1, 2 and 3 are passed as the killer, X-axis and instant switches.
        const int rc = p->Init(Prop(w, 0), i, (signed char)((w.flags & WP_FLAG_KILLER) != 0),
                               (signed char)((w.flags & WP_FLAG_ON_X) != 0),
                               (signed char)((w.flags & WP_FLAG_INSTANT) != 0));
        if (rc < 0) {
            // A platform without a box is left out; the rest of the mission goes on.
            AppLog("Warning: the platform of waypoint %d finds no collision box (%d); it is left out", i, rc);
            delete p;
            // The later actors each move down one slot and are renumbered, so ids stay 0 up to the
            // count. `next` stays where it is for the next platform.
            for (int j = next; j + 1 < nb_of_actors[K]; ++j) {
                actors[K][j] = actors[K][j + 1];
                actors[K][j]->SetActorId(j);
            }
            --nb_of_actors[K];
            continue;
        }
        ++next;
    }
    return 0;
}
