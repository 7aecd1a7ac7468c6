// CActorHuman: steps through the collision world. The movement code never
// decides what to do about an obstacle: it classifies it and hands it to the
// behaviour's events (level, actor, wall, ladder, near fall).
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"

using HumanUnits::CmFromFx;
using HumanUnits::FxFromCm;

namespace {
typedef HumanState H;

// The collision body (16.16 m): half side 0.25 m, from 0.48 m to 1.8 m above the feet.
enum { BODY_HALF = 0x4000, BODY_BOTTOM = 31457, BODY_TOP = 117964 };
// Drops, steps and walls (16.16 m unless named cm).
enum {
    NEAR_FALL_DROP = 62913,      // 0.96 m
    PROBE_BEHIND = 10485,        // 0.16 m
    PROBE_AHEAD = 41943,         // 0.64 m
    WALL_MEASURE_START = 62914,  // 0.96 m
    WALL_MEASURE_STEP = 41943,   // 0.64 m
    WALL_MEASURE_STEPS = 64,     // ~41 m of climbing before giving up
    SMALL_BOX_PERIMETER = 499999,
    VAULT_STEP_MIN_CM = 57, VAULT_STEP_MAX_CM = 143,
    VAULT_WALL_MIN_CM = 49, VAULT_WALL_MAX_CM = 150,
    LOW_WALL = 104857,           // 1.6 m
    CLIMB_WALL = 289426,         // 4.42 m
    JUMP_CLIMB_WALL = 299999,    // 4.58 m
    UNSTICK_DIST_CM = 50, UNSTICK_ANGLE = 682, UNSTICK_TRIES = 6,
    TOUCH_RADIUS_CM = 40, NEIGHBOUR_MAN_DIST = 300, NEIGHBOUR_SQR_DIST = 90000
};
// Side codes come from a box face's mat_id_face. SIDE_NONE is also the probe's default for no hit.
enum { SIDE_WALL = 1, SIDE_CLIMBABLE = 3, SIDE_NONE = 7 };

// Perimeter of a box (16.16); 0 for anything that is not a box.
long long BoxPerimeter(const RigidAABOX* box)
{
    if (!box)
        return 0;
    return 2 * ((long long)(box->bb.maxX - box->bb.minX) + (box->bb.maxY - box->bb.minY));
}

// What the wall probe found: the side code, the heading facing it, the point
// and box hit.
struct WallProbe {
    // The default values mean nothing was hit.
    int code = SIDE_NONE;
    int dir = 0;
    CollisionPoint point;
};

int GroundFx(Level* level, int xFx, int yFx, int zFx)
{
    return level->GetGroundZ(xFx, yFx, zFx);
}
} // namespace

// Takes 16.16 feet coordinates and reports free (1) when there is no world. The box starts
// BODY_BOTTOM above the feet, so ground bumps lower than that never block it.
int CActorHuman::IsColFree(int x, int y, int z)
{
    Level* level = TheLevel();
    RigidWorld* world = level ? level->GetRigidWorld() : nullptr;
    if (!world)
        return 1;
    AABOX body;
    body.minX = x - BODY_HALF;
    body.maxX = x + BODY_HALF;
    body.minY = y - BODY_HALF;
    body.maxY = y + BODY_HALF;
    body.minZ = z + BODY_BOTTOM;
    body.maxZ = z + BODY_TOP;
    return world->IntersectsAABox(body) ? 0 : 1;
}

bool CActorHuman::IsCollidingWithHero(Vector3d& vTestPos)
{
    CActorHero* hero = TheHero();
    return hero && hero->IsIntersecting(vTestPos, TOUCH_RADIUS_CM);
}

// Only the single closest active human within the search limits is tested against the point.
// Returns null when the level disables actor collisions.
CActor* CActorHuman::IsCollidingWithActors(Vector3d& vTestPos)
{
    Level* level = TheLevel();
    if (!level || level->m_disableActorsCollisions)
        return nullptr;
    CActor* other =
        level->GetClosestActiveActor(this, ACTOR_TYPE_HUMAN, -1, NEIGHBOUR_MAN_DIST, NEIGHBOUR_SQR_DIST, nullptr);
    if (other && other->IsIntersecting(vTestPos, TOUCH_RADIUS_CM))
        return other;
    return nullptr;
}

// States from FALL_TO_DEATH to FADE_DIE_BY_SCRIPT are excluded as one range, so this relies on
// their order in HumanState. With no behaviour, the NPC is collidable.
int CActorHuman::IsCollidable()
{
    const int s = m_state;
    if (s == H::PUSHED_FALL || s == H::COMBAT_ONGROUND || (s >= H::FALL_TO_DEATH && s <= H::FADE_DIE_BY_SCRIPT))
        return 0;
    if (!m_CurrentBehaviour)
        return 1;
    return m_CurrentBehaviour->IsActorCollidable(m_CurrentBehaviour->GetActorIdx(this)) ? 1 : 0;
}

// Used after the full move would drop more than NEAR_FALL_DROP. It tries only the component along
// the facing quadrant's axis. If that alone keeps the drop within the limit, it zeroes the other
// component and returns true. Ground is probed from BODY_TOP above the current feet.
bool CActorHuman::TrySlideMove1(int& Dx, int& Dy)
{
    Level* level = TheLevel();
    if (!level)
        return false;
    const int q = ((dir + 512) >> 10) & 3;
    const int zFx = FxFromCm(position.z);
    auto dropAt = [&](int x, int y) {
        return (long long)zFx - GroundFx(level, FxFromCm(x), FxFromCm(y), zFx + BODY_TOP);
    };
    if (angle4_dx[q] != 0) {
        if (dropAt(position.x + Dx, position.y) <= NEAR_FALL_DROP) {
            Dy = 0;
            return true;
        }
    } else if (dropAt(position.x, position.y + Dy) <= NEAR_FALL_DROP) {
        Dx = 0;
        return true;
    }
    return false;
}

void CActorHuman::TrySlideMove2(int&, int&) {}

// The side ahead along the move's octant, measured from (x, y) (cm) at the
// height zCm; wallHeight receives the height of a hit wall above zCm (16.16).
static WallProbe ProbeWall(Level* level, CActorHuman* npc, int moveDir, int x, int y, int zCm, int& wallHeight)
{
    WallProbe probe;
    wallHeight = 0;
    RigidWorld* world = level->GetRigidWorld();
    if (!world)
        return probe;
    // Adding 256 then shifting by 9 rounds the heading to one of eight octants. Example: moveDir
    // 1000 gives 1256 >> 9 = 2. A diagonal octant casts both rays, and a y hit replaces an x hit.
    const int o = ((moveDir + 256) >> 9) & 7, ax = angle8_dx[o], ay = angle8_dy[o];
    const int xFx = FxFromCm(x), yFx = FxFromCm(y), zFx = FxFromCm(zCm), rayZ = zFx + BODY_BOTTOM;
    CollisionPoint hit;
    if (ax != 0) {
        const int sx = ax > 0 ? 1 : -1;
        const CollisionPoint none;
        // Each ray starts PROBE_BEHIND back, so a wall already touching the body is still found.
        // It reaches PROBE_AHEAD forward at body-bottom height.
        CollisionPoint c = sx > 0 ? world->IntersectsRayXPos(xFx - PROBE_BEHIND, yFx, rayZ, xFx + PROBE_AHEAD, none)
                                  : world->IntersectsRayXNeg(xFx + PROBE_BEHIND, yFx, rayZ, xFx - PROBE_AHEAD, none);
        if (c.result == 2 && c.pRigidAABOX) {
            hit = c;
            // The probe's own y and ray height replace the hit's, so the point lies on the NPC's
            // line of travel.
            hit.y = yFx;
            hit.z = rayZ;
            probe.code = c.pRigidAABOX->mat_id_face[sx > 0 ? 2 : 3];
            // The heading stored is the one facing the hit wall: a +x hit gives 1024, -x 3072, +y
            // 2048 and -y 0.
            probe.dir = sx > 0 ? 1024 : 3072;
        }
    }
    if (ay != 0) {
        const int sy = ay > 0 ? 1 : -1;
        CollisionPoint c = sy > 0 ? world->IntersectsRayYPos(xFx, yFx - PROBE_BEHIND, rayZ, yFx + PROBE_AHEAD, hit)
                                  : world->IntersectsRayYNeg(xFx, yFx + PROBE_BEHIND, rayZ, yFx - PROBE_AHEAD, hit);
        if (c.result == 2 && c.pRigidAABOX) {
            hit = c;
            hit.x = xFx;
            hit.z = rayZ;
            probe.code = c.pRigidAABOX->mat_id_face[sy > 0 ? 4 : 5];
            probe.dir = sy > 0 ? 2048 : 0;
        }
    }
    probe.point = hit;
    if (probe.code == SIDE_NONE || !hit.pRigidAABOX)
        return probe;
    // Climb above the wall 0.64 m ahead until the body fits, then take the ground there.
    const int px = xFx + ax * PROBE_AHEAD, py = yFx + ay * PROBE_AHEAD;
    int top = zFx + WALL_MEASURE_START;
    // The test height rises in WALL_MEASURE_STEP increments from WALL_MEASURE_START until the body
    // fits, at most WALL_MEASURE_STEPS times. If it never fits, top keeps the last raised value.
    for (int i = 0; i < WALL_MEASURE_STEPS && !npc->IsColFree(px, py, top); ++i)
        top += WALL_MEASURE_STEP;
    int ground = GroundFx(level, px, py, top + BODY_BOTTOM);
    // The height is never less than the hit box's top. Example: at feet height 0, ground found at
    // 1.0 m on a box topped at 1.2 m gives a 1.2 m wall.
    if (ground < hit.pRigidAABOX->bb.maxZ)
        ground = hit.pRigidAABOX->bb.maxZ;
    wallHeight = ground - zFx;
    return probe;
}

// Checks run in a fixed order: ground and steps, hero, other actors, level geometry, unsticking,
// then wall classification. The first check that blocks the move hands it to the behaviour and
// returns.
void CActorHuman::UpdatePositionSpd(int MoveDir, int SpeedX, int SpeedY, int SpeedZ, int rightShift)
{
    Level* level = TheLevel();
    if (!level)
        return;
    const int idx = m_CurrentBehaviour ? m_CurrentBehaviour->GetActorIdx(this) : -1;
    const bool inert = IsInert();
    // The base shift of 12 matches the >>12 applied to Sinus and Cosinus in UpdateJumpPosition.
    // rightShift divides further and is capped at 31. SpeedX goes along MoveDir and SpeedY across
    // it.
    const int s = rightShift + 12 < 31 ? rightShift + 12 : 31;
    const long long sn = Sinus(MoveDir), cs = Cosinus(MoveDir);
    int dx = (int)((SpeedX * cs) >> s) - (int)((SpeedY * sn) >> s);
    int dy = (int)((SpeedX * sn) >> s) + (int)((SpeedY * cs) >> s);
    Vector3d target;
    target.Init(position.x + dx, position.y + dy, position.z);

    if (m_UseGroundCollision) {
        const int zFx = FxFromCm(position.z);
        int g = GroundFx(level, FxFromCm(target.x), FxFromCm(target.y), zFx + BODY_TOP);
        const long long drop = (long long)zFx - g;
        // The near-fall event is sent unless the NPC is area-bound or in PUSHED_FALL. Outside
        // FALL, COMBAT_TRIP_BACK and JUMP, the move is then either slid to one axis or refused
        // with a level collision.
        if (drop > NEAR_FALL_DROP && m_CurrentBehaviour) {
            if (!IsAreaBound() && m_state != H::PUSHED_FALL)
                m_CurrentBehaviour->HandleNearFallEvent(idx, (int)(drop > INT_MAX ? INT_MAX : drop));
            if (m_state != H::FALL && m_state != H::COMBAT_TRIP_BACK && m_state != H::JUMP) {
                if (!TrySlideMove1(dx, dy)) {
                    if (!inert)
                        m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
                    return;
                }
                target.x = position.x + dx;
                target.y = position.y + dy;
                g = GroundFx(level, FxFromCm(target.x), FxFromCm(target.y), zFx + BODY_TOP);
            }
        }
        const int step = CmFromFx(g) - position.z;
        const CollisionPoint& ground = level->m_tmp_collision_point;
        // m_tmp_collision_point is read as the ground query just above left it, so no other level
        // query may come between them.
        const long long p = (ground.result == 2) ? BoxPerimeter(ground.pRigidAABOX) : 0;
        // A rise of VAULT_STEP_MIN_CM..VAULT_STEP_MAX_CM onto a small box, or onto no box, is
        // refused and passed to the behaviour. Example: a 100 cm step is refused, while a 40 cm
        // step is simply climbed by the clamp below.
        if (step > 0 && p <= SMALL_BOX_PERIMETER && step > VAULT_STEP_MIN_CM && step <= VAULT_STEP_MAX_CM) {
            if (!inert && m_CurrentBehaviour)
                m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
            return;
        }
        // The ground clamp keeps the NPC from ending below ground, whatever SpeedZ is.
        target.z = position.z + SpeedZ;
        if (target.z < CmFromFx(g))
            target.z = CmFromFx(g);
    }

    // The hero is checked before other actors. In PUSHED_FALL, contact with the hero zeroes
    // FallSpeed instead of raising an event.
    if (m_UseHeroCollision && IsCollidingWithHero(target)) {
        if (inert)
            return;
        if (m_state == H::PUSHED_FALL)
            FallSpeed = 0;
        else if (m_CurrentBehaviour)
            m_CurrentBehaviour->HandleActorCollision(idx, TheHero());
        return;
    }

    if (m_UseActorsCollision) {
        // Overlap at the current position only reports the event and falls through to the
        // remaining checks. Overlap at the target blocks the move.
        if (CActor* here = IsCollidingWithActors(position)) {
            if (inert)
                return;
            if (m_CurrentBehaviour)
                m_CurrentBehaviour->HandleActorCollision(idx, here);
        } else if (CActor* there = IsCollidingWithActors(target)) {
            if (m_state == H::PUSHED_FALL)
                FallSpeed = 0;
            else if (!inert && m_CurrentBehaviour)
                m_CurrentBehaviour->HandleActorCollision(idx, there);
            return;
        }
    }

    // With level collision off, or a free target, the move is committed as is.
    if (!m_UseLevelCollision || IsColFree(FxFromCm(target.x), FxFromCm(target.y), FxFromCm(target.z))) {
        position = target;
        return;
    }

    if (!IsColFree(FxFromCm(position.x), FxFromCm(position.y), FxFromCm(position.z))) {
        // Inside geometry: out to the first free point around the NPC; the blocked
        // step is still classified below, from there.
        for (int k = 0; k < UNSTICK_TRIES; ++k) {
            // Tries points UNSTICK_DIST_CM away at six headings, spaced UNSTICK_ANGLE apart from
            // 0, and takes the first free one.
            const int a = k * UNSTICK_ANGLE;
            const int ux = position.x + ((UNSTICK_DIST_CM * Sinus(a)) >> 12);
            const int uy = position.y - ((UNSTICK_DIST_CM * Cosinus(a)) >> 12);
            if (IsColFree(FxFromCm(ux), FxFromCm(uy), FxFromCm(position.z))) {
                position.x = ux;
                position.y = uy;
                break;
            }
        }
    }

    // A pushed NPC that hits geometry only stops falling sideways; its wall is not classified.
    if (m_state == H::PUSHED_FALL) {
        FallSpeed = 0;
        return;
    }

    int h = 0;
    // Probes from the position after any unsticking, at the target height.
    WallProbe wall = ProbeWall(level, this, MoveDir, position.x, position.y, target.z, h);
    if (wall.code != SIDE_NONE) {
        const int hCm = CmFromFx(h);
        // Walls VAULT_WALL_MIN_CM..VAULT_WALL_MAX_CM high on a small box are refused as level
        // collisions, before ladder or climb handling.
        if (BoxPerimeter(wall.point.pRigidAABOX) <= SMALL_BOX_PERIMETER && hCm > VAULT_WALL_MIN_CM &&
            hCm <= VAULT_WALL_MAX_CM) {
            if (!inert && m_CurrentBehaviour)
                m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
            return;
        }
    }
    if (inert || !m_CurrentBehaviour)
        return;
    // Ladders, low walls, climbable walls and everything else are told apart in that order. An
    // area-bound NPC gets a plain level collision instead of ladder or wall events.
    if (wall.code == RIGID_SIDE_LADDER) {
        if (IsAreaBound())
            m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
        else
            m_CurrentBehaviour->HandleLadderTouch(idx, &wall.point, wall.dir);
    } else if ((wall.code == SIDE_WALL || wall.code == SIDE_CLIMBABLE) && h <= LOW_WALL) {
        // A wall no higher than LOW_WALL does not stop the NPC, even though the target box
        // collides.
        position = target;
    } else if (wall.code == SIDE_CLIMBABLE && h <= CLIMB_WALL) {
        if (IsAreaBound())
            m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
        else
            m_CurrentBehaviour->HandleWallCollision(idx, &wall.point, wall.dir);
    } else {
        // This branch also covers SIDE_NONE, a blocked move where the probe found no side.
        m_CurrentBehaviour->HandleLevelCollision(idx, target.x, target.y);
    }
}

// m_vSpd is 16.16 and is turned into cm, then rotated by dir. The vertical move is always applied.
// The horizontal move is applied only when the body fits and touches neither hero nor actors;
// otherwise horizontal speed is zeroed.
void CActorHuman::UpdateJumpPosition()
{
    Level* level = TheLevel();
    if (!level)
        return;
    const int sx = CmFromFx(m_vSpd.x), sy = CmFromFx(m_vSpd.y), sz = CmFromFx(m_vSpd.z);
    const long long sn = Sinus(dir), cs = Cosinus(dir);
    const int cx = (int)((sx * cs) >> 12) - (int)((sy * sn) >> 12);
    const int cy = (int)((sx * sn) >> 12) + (int)((sy * cs) >> 12);
    Vector3d target;
    target.Init(position.x + cx, position.y + cy, position.z + sz);

    // Probed from above the higher of the two heights: a fall of more than 1.8 m
    // in one frame would otherwise pass through the ground it crosses.
    const int probeZ = target.z > position.z ? target.z : position.z;
    const int g = CmFromFx(GroundFx(level, FxFromCm(target.x), FxFromCm(target.y), FxFromCm(probeZ) + BODY_TOP));
    if (target.z < g) {
        target.z = g;
        // position.z is set before ActionLand, so the landing starts from the ground height.
        position.z = g;
        ActionLand();
        m_vSpd.x = m_vSpd.y = m_vSpd.z = 0;
    }
    position.z = target.z;

    const bool free = IsColFree(FxFromCm(target.x), FxFromCm(target.y), FxFromCm(target.z)) != 0;
    if (free) {
        if (!IsCollidingWithHero(target) && !IsCollidingWithActors(target)) {
            position.x = target.x;
            position.y = target.y;
        } else {
            m_vSpd.x = m_vSpd.y = 0;
        }
        return;
    }
    m_vSpd.x = m_vSpd.y = 0;
    if (m_state != H::JUMP || !m_CurrentBehaviour)
        return;
    int h = 0;
    WallProbe wall = ProbeWall(level, this, dir, position.x, position.y, target.z, h);
    // Only in JUMP can a climbable wall up to JUMP_CLIMB_WALL raise a wall event. Other blocked
    // jumps just lose their horizontal speed.
    if (wall.code == SIDE_CLIMBABLE && h <= JUMP_CLIMB_WALL)
        m_CurrentBehaviour->HandleWallCollision(m_CurrentBehaviour->GetActorIdx(this), &wall.point, wall.dir);
}
