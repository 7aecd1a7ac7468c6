// The hero's collision box, its ground query and the resolution of a proposed
// move against the collision world: ground following over slopes and steps, the
// stop on steep slopes, corner nudges and slides, the seven trial positions of a
// blocked move; plus the small geometric queries of the input and the camera.
#include "Actors/Hero/CActorHero.h"

#include <algorithm>
#include <climits>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

namespace {

// Eight sectors of 512 units, centred on their headings: 0..255 gives 0, 256..767 gives 1, and
// 3840..4095 wraps to 0.
int Octant(int dir)
{
    return ((dir + 256) >> 9) & 7;
}

// Evade animations of the rope ladder and the climbable wall.
bool IsEvadeLeft(int anim)
{
    return anim >= 251 && anim <= 253;
}

bool IsEvadeRight(int anim)
{
    return anim >= 254 && anim <= 256;
}

// The lengths are 16.16 metres; SLOPE_SIDE_NORMAL is a normal component on the same scale.
enum {
    ABOVE_HEAD = 117964,     // queries start 1.8 m above the point
    EDGE_DROP = 41942,       // PreventEdgeFall: a drop deeper than 0.64 m
    THIN_WALL = 83885,       // 1.28 m
    BEHIND_NEAR = 62914,     // 0.96 m
    BEHIND_FAR = 104857,     // 1.6 m
    FRONT_PROBE = 16384,     // 0.25 m
    FRONT_PROBE_Z = 41943,   // 0.64 m
    SOUTH_REACH = 655360,    // 10 m
    SLOPE_SIDE_NORMAL = 5711, // about 5 degrees
    CRATE_BOX_BOTTOM = 13107, // a carried crate's room: 0.2 m ..
    CRATE_BOX_TOP = 61603     // .. 0.94 m above its hold point
};

// 100 cm gives 65536 and 50 cm gives 32768. The 64-bit product keeps large centimetre values from
// overflowing.
GFIXED CmToMetres16(int cm)
{
    return (GFIXED)((long long)cm * 65536 / 100);
}

} // namespace

// ---- box and ground ----

GFIXED CActorHero::GetGroundZ(GFIXED x, GFIXED y, GFIXED z)
{
    // Reset first, so that without a world or a hit the point carries the empty result.
    m_tmp_collision_point = CollisionPoint();
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return NO_GROUND;
    // A ray straight down from z, unbounded below. NO_GROUND is returned when nothing is hit.
    m_tmp_collision_point = world->IntersectsRayZNeg(x, y, z, INT_MIN, m_tmp_collision_point);
    return m_tmp_collision_point.result != 0 ? m_tmp_collision_point.z : NO_GROUND;
}

GFIXED CActorHero::GroundFromAbove(GFIXED x, GFIXED y, GFIXED z)
{
    // Starting 1.8 m above finds ground up to that height over the point, not only ground below
    // it.
    return GetGroundZ(x, y, z + ABOVE_HEAD);
}

void CActorHero::GetCollisionBox(AABOX* box, GFIXED x, GFIXED y, GFIXED z)
{
    box->minX = box->minY = -BOX_HALF;
    box->maxX = box->maxY = BOX_HALF;
    box->minZ = BOX_MIN_Z;
    // The box is built around the feet, and the crouch states use a lower top.
    box->maxZ = (m_state == ZabrinState::CROUCH || m_state == ZabrinState::CROUCH_ROLL) ? BOX_CROUCH_MAX_Z : BOX_MAX_Z;

    const int anim = CActor::GetCurrentAnim();
    const bool left = IsEvadeLeft(anim), right = IsEvadeRight(anim);
    if (left || right) {
        // The side toward the evade is pulled in; which side by the facing quadrant.
        switch (((m_dir + 512) >> 10) & 3) {
        case 0: (left ? box->minX : box->maxX) = left ? BOX_EVADE_INSET : -BOX_EVADE_INSET; break;
        case 1: (left ? box->minY : box->maxY) = left ? BOX_EVADE_INSET : -BOX_EVADE_INSET; break;
        case 2: (left ? box->maxX : box->minX) = left ? -BOX_EVADE_INSET : BOX_EVADE_INSET; break;
        default: (left ? box->maxY : box->minY) = left ? -BOX_EVADE_INSET : BOX_EVADE_INSET; break;
        }
    }
    // Moves the local box to the tested point.
    box->minX += x;
    box->maxX += x;
    box->minY += y;
    box->maxY += y;
    box->minZ += z;
    box->maxZ += z;
}

// The room a carried or pushed crate takes: from the hero's centre line to the
// crate's own bounds around where it is held, turned by the heading, from 0.2 m to
// 0.94 m above the hold point. Without a crate: the degenerate box at the point.
void CActorHero::GetAttachedObjectCollisionBox(AABOX* box, GFIXED x, GFIXED y, GFIXED z)
{
    box->minX = box->maxX = box->minY = box->maxY = box->minZ = box->maxZ = 0;
    if (m_attachedObject && (m_attachedObject->m_actorType & KIND_CRATE) &&
        m_attachedObject->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT) {
        const AABOX& b = static_cast<LevelObject*>(m_attachedObject)->m_objectBounds;
        // The hold point in centimetres: attach point plus offset.
        const int ax = m_attachedObjectPhX + m_attachedObjectOffsetX, ay = m_attachedObjectPhY + m_attachedObjectOffsetY;
        const int az = m_attachedObjectPhZ + m_attachedObjectOffsetZ;
        // Bit 0 of k picks the x bound and bit 1 the y bound, so k = 3 is the (maxX, maxY) corner.
        // Each corner is turned by the heading and widens the box, which starts at zero.
        for (int k = 0; k < 4; ++k) {
            G3DXVECTOR3 corner(CmToMetres16(ax + (k & 1 ? b.maxX : b.minX)),
                               CmToMetres16(ay + (k & 2 ? b.maxY : b.minY)), 0);
            G3DXVECTOR3 r;
            G3DXVec3RotateZ(&r, &corner, m_dir);
            box->minX = std::min(box->minX, r.x);
            box->maxX = std::max(box->maxX, r.x);
            box->minY = std::min(box->minY, r.y);
            box->maxY = std::max(box->maxY, r.y);
        }
        box->minZ = CmToMetres16(az) + CRATE_BOX_BOTTOM;
        box->maxZ = CmToMetres16(az) + CRATE_BOX_TOP;
    }
    box->minX += x;
    box->maxX += x;
    box->minY += y;
    box->maxY += y;
    box->minZ += z;
    box->maxZ += z;
}

// Returns 1 when the hero's box, and a carried crate's box, meet nothing; 0 otherwise. With no
// world everything counts as free.
int CActorHero::IsColFree(int x, int y, int z)
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return 1;
    AABOX box;
    GetCollisionBox(&box, x, y, z);
    if (world->IntersectsAABox(box))
        return 0;
    if (m_attachedObject && (m_attachedObject->m_actorType & KIND_CRATE)) {
        GetAttachedObjectCollisionBox(&box, x, y, z);
        if (world->IntersectsAABox(box))
            return 0;
    }
    return 1;
}

// ---- UpdateCollisions ----

int CActorHero::UpdateCollisions(G3DXVECTOR3& N, G3DXVECTOR3& S)
{
    // N and S are the proposed position and speed, adjusted in place. Position, speed and ground
    // are committed only at the end. A steep slope returns 0 with nothing committed and the speed
    // zeroed; only a full block returns 1.
    const G3DXVECTOR3 P = m_vPos;
    m_collision = COL_FREE;
    GFIXED G = GroundFromAbove(N.x, N.y, N.z);
    CollisionPoint ground = m_tmp_collision_point;

    auto slopeFace = [&]() -> const RFace* {
        // A slope face counts only when the hero is on ground, the ground hit is a face (result
        // 1), and its nz is at most SLOPE_NZ.
        return (m_on_ground && ground.result == 1 && ground.pFace && ground.pFace->nz <= SLOPE_NZ) ? ground.pFace
                                                                                                   : nullptr;
    };

    // Ground following applies only to moves that do not rise.
    if (N.z <= P.z) {
        GFIXED limit = STEP_LIMIT;
        if (G < P.z) {
            if (const RFace* face = slopeFace()) {
                // On a downhill slope the move is scaled by the face's nz and the ground is
                // queried again at the new spot. The hero then snaps down when the fall would be
                // within the slope step limit, or when N ends below ground.
                N = P + (N - P) * face->nz;
                G = GroundFromAbove(N.x, N.y, N.z);
                ground = m_tmp_collision_point;
                limit = SLOPE_STEP_LIMIT;
            }
            if (N.z < G || P.z - G <= limit) {
                N.z = G;
                S.z = 0;
            }
        } else {
            if (const RFace* face = slopeFace()) {
                // Too steep: the hero stops in place.
                if (face->nz <= STEEP_NZ) {
                    m_vSpd = G3DXVECTOR3();
                    return 0;
                }
                // Gentle slopes keep the nz-scaled move at full factor (65536). Steeper ones
                // multiply it by 43690, about two thirds.
                const GFIXED f = face->nz > GENTLE_NZ ? 65536 : 43690;
                N = P + ((N - P) * face->nz) * f;
                G = GroundFromAbove(N.x, N.y, N.z);
                ground = m_tmp_collision_point;
                limit = SLOPE_STEP_LIMIT;
            }
            if (G - P.z <= limit) {
                N.z = G;
                S.z = 0;
            }
        }
    }

    // The world is tested only when some coordinate changed its 1/256-metre cell (16.16 shifted by
    // 8).
    if ((N.x >> 8) != (P.x >> 8) || (N.y >> 8) != (P.y >> 8) || (N.z >> 8) != (P.z >> 8)) {
        if (m_state == ZabrinState::IDLE || m_state == ZabrinState::WALK || m_state == ZabrinState::RUN ||
            m_state == ZabrinState::FALL) {
            // Raised ground at a corner pushes the hero away from it.
            static const int CORNERS[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            // Each diagonal probe CORNER_PROBE away whose ground stands more than STEP_LIMIT above
            // the hero's ground pushes S by CORNER_PUSH away from that corner.
            for (const auto& c : CORNERS) {
                const GFIXED g = GroundFromAbove(N.x + c[0] * CORNER_PROBE, N.y + c[1] * CORNER_PROBE, N.z);
                if (g - G > STEP_LIMIT) {
                    S.x -= c[0] * CORNER_PUSH;
                    S.y -= c[1] * CORNER_PUSH;
                }
            }
        }

        if (!IsColFree(N.x, N.y, N.z)) {
            RigidWorld* world = pLevel->GetRigidWorld();
            // m_last_intersection comes from whichever box query last ran inside IsColFree.
            if (world && world->m_last_intersection.result == 2 && world->m_last_intersection.pRigidAABOX) {
                const RigidAABOX* box = world->m_last_intersection.pRigidAABOX;
                const int k = Octant(m_dir), dx = angle8_dx[k], dy = angle8_dy[k];
                // Near an end of the box the hero slides around it.
                auto slide = [&](GFIXED n, GFIXED lo, GFIXED hi, int sideCode, GFIXED& s) {
                    const GFIXED margin = (!m_disableWallrun && sideCode == 3) ? 0 : CORNER_MARGIN;
                    const GFIXED mid = lo + (hi - lo) / 2;
                    if (n > mid && n >= hi - margin) {
                        if (s <= CORNER_SLIDE_MAX)
                            s += CORNER_SLIDE;
                    } else if (n <= mid && n <= lo + margin) {
                        if (s >= -CORNER_SLIDE_MAX)
                            s -= CORNER_SLIDE;
                    }
                };
                if (dx != 0)
                    slide(N.y, box->bb.minY, box->bb.maxY, box->mat_id_face[dx > 0 ? 2 : 3], S.y);
                if (dy != 0)
                    slide(N.x, box->bb.minX, box->bb.maxX, box->mat_id_face[dy > 0 ? 4 : 5], S.x);
            }

            // The seven trials in order are: old y, old x, halfway y, halfway x, old z, halfway z,
            // then the midpoint. The first free one wins, sets the blocked axis and zeroes that
            // speed component.
            const G3DXVECTOR3 M((P.x + N.x) / 2, (P.y + N.y) / 2, (P.z + N.z) / 2);
            if (IsColFree(N.x, P.y, N.z)) {
                m_collision = COL_BLOCKED_Y;
                N.y = P.y;
                S.y = 0;
            } else if (IsColFree(P.x, N.y, N.z)) {
                m_collision = COL_BLOCKED_X;
                N.x = P.x;
                S.x = 0;
            } else if (IsColFree(N.x, M.y, N.z)) {
                m_collision = COL_BLOCKED_Y;
                N.y = M.y;
                S.y = 0;
            } else if (IsColFree(M.x, N.y, N.z)) {
                m_collision = COL_BLOCKED_X;
                N.x = M.x;
                S.x = 0;
            } else if (IsColFree(N.x, N.y, P.z)) {
                m_collision = COL_BLOCKED_Z;
                N.z = P.z;
                S.z = 0;
            } else if (IsColFree(N.x, N.y, M.z)) {
                m_collision = COL_BLOCKED_Z;
                N.z = M.z;
                S.z = 0;
            } else {
                // Stuck: only a free midpoint is taken. The ground fields stay as they were and 1
                // is returned.
                m_collision = COL_STUCK;
                if (IsColFree(M.x, M.y, M.z))
                    m_vPos = M;
                m_vSpd = G3DXVECTOR3();
                return 1;
            }
        }
    }

    m_ground_z = G;
    m_ground_point = ground;
    m_vPos = N;
    m_vSpd = S;
    return 0;
}

void CActorHero::MoveAgainstWorld(G3DXVECTOR3& N, G3DXVECTOR3& S)
{
    const G3DXVECTOR3 P = m_vPos;
    const int64_t dx = N.x - P.x, dy = N.y - P.y, dz = N.z - P.z;
    // The length counts only horizontal movement.
    const GFIXED length = FXSqrt64((uint64_t)(dx * dx + dy * dy) >> 16);
    // A move no longer than the box is wide cannot pass a wall whole. On a longer
    // one the box is tried every quarter of its width: the move ends at the first
    // place it meets the world, still short of the wall by more than its centre,
    // and the collision answers there as for any other move.
    if (length > 2 * BOX_HALF) {
        const GFIXED step = BOX_HALF / 2;
        // places is the length over a quarter-width step, rounded up: 4.5 steps gives 5, tested at
        // 1/5 to 4/5 of the move. The end point itself is left to UpdateCollisions.
        const int places = (int)((length + step - 1) / step);
        for (int i = 1; i < places; ++i) {
            const G3DXVECTOR3 at((GFIXED)(P.x + dx * i / places), (GFIXED)(P.y + dy * i / places),
                                 (GFIXED)(P.z + dz * i / places));
            if (!IsColFree(at.x, at.y, at.z)) {
                N = at;
                break;
            }
        }
    }
    UpdateCollisions(N, S);
}

// ---- small geometric queries ----

void CActorHero::PreventEdgeFall()
{
    Level* level = GetLevel();
    if (!level)
        return;
    const G3DXVECTOR3 P = m_vPos;
    // Each axis is tested on its own. A drop of more than 0.64 m after that axis's speed zeroes
    // just that component, so the hero can still slide along an edge.
    if (P.z - level->GetGroundZ(P.x + m_vSpd.x, P.y, P.z + ABOVE_HEAD) > EDGE_DROP)
        m_vSpd.x = 0;
    if (P.z - level->GetGroundZ(P.x, P.y + m_vSpd.y, P.z + ABOVE_HEAD) > EDGE_DROP)
        m_vSpd.y = 0;
}

// Returns -1 when there is no wall or no direction. For each axis of the move it returns 0 if the
// wall is thicker than 1.28 m or the near point is blocked, 1 if only the near point is free, and
// 2 if both points are free. The distances run from the wall face on the side the move enters,
// such as minX when moving +x. With both axes the smaller result is kept.
s8 CActorHero::TestFreeTilesAfterWall(RigidAABOX* pWall, int dx, int dy)
{
    if (!pWall)
        return -1;
    const AABOX& bb = pWall->bb;
    // Room behind the wall at 0.96 m and at 1.6 m past its near side.
    auto behind = [&](GFIXED lo, GFIXED hi, int d, bool alongX) -> int {
        if (hi - lo > THIN_WALL)
            return 0;
        const GFIXED start = d > 0 ? lo : hi;
        const int sign = d > 0 ? 1 : -1;
        auto freeAt = [&](GFIXED dist) {
            const GFIXED c = start + sign * dist;
            return alongX ? IsColFree(c, m_vPos.y, m_vPos.z) : IsColFree(m_vPos.x, c, m_vPos.z);
        };
        if (!freeAt(BEHIND_NEAR))
            return 0;
        return freeAt(BEHIND_FAR) ? 2 : 1;
    };
    int result = -1;
    if (dx != 0)
        result = behind(bb.minX, bb.maxX, dx, true);
    if (dy != 0) {
        const int r = behind(bb.minY, bb.maxY, dy, false);
        result = result < 0 ? r : (r < result ? r : result);
    }
    return (s8)result;
}

G3DXVECTOR3* CActorHero::SnapToAABOXFace(G3DXVECTOR3* pvPos, const AABOX& bb, int face_dir, GFIXED dxy, BOOL bCenter)
{
    // face_dir is a heading of 0, 1024, 2048 or 3072; each places the point dxy beyond one face,
    // such as y = maxY + dxy for 0. bCenter also centres it along the face, and any other heading
    // leaves the point unchanged.
    switch (face_dir) {
    case 0:
        pvPos->y = bb.maxY + dxy;
        if (bCenter)
            pvPos->x = bb.minX + (bb.maxX - bb.minX) / 2;
        break;
    case 1024:
        pvPos->x = bb.minX - dxy;
        if (bCenter)
            pvPos->y = bb.minY + (bb.maxY - bb.minY) / 2;
        break;
    case 2048:
        pvPos->y = bb.minY - dxy;
        if (bCenter)
            pvPos->x = bb.minX + (bb.maxX - bb.minX) / 2;
        break;
    case 3072:
        pvPos->x = bb.maxX + dxy;
        if (bCenter)
            pvPos->y = bb.minY + (bb.maxY - bb.minY) / 2;
        break;
    default:
        break;
    }
    return pvPos;
}

bool CActorHero::TestIfClimbingSlope(int dx, int dy)
{
    // With no face under the hero (result not 1), the answer is true.
    if (m_ground_point.result != 1 || !m_ground_point.pFace)
        return true;
    const GFIXED nx = m_ground_point.pFace->nx, ny = m_ground_point.pFace->ny;
    // Returns false when the move has the same sign as a horizontal normal component of at least
    // SLOPE_SIDE_NORMAL, so the step heads the way the face leans down.
    if ((nx >= SLOPE_SIDE_NORMAL || nx <= -SLOPE_SIDE_NORMAL) && (long long)dx * nx > 0)
        return false;
    if ((ny >= SLOPE_SIDE_NORMAL || ny <= -SLOPE_SIDE_NORMAL) && (long long)dy * ny > 0)
        return false;
    return true;
}

void CActorHero::WasDirectionChanged(int last_dir, int new_dir, u8& wasDirectionChanged, u8& isStartMoving)
{
    const int newX = angle8_dx[Octant(new_dir)];
    // A product of x signs of zero or less counts as a change: a reversal, or a start or stop on
    // x.
    wasDirectionChanged = angle8_dx[Octant(last_dir)] * newX <= 0;
    isStartMoving = m_state == ZabrinState::IDLE && newX != 0 && !m_bPlatformMoved;
}

bool CActorHero::StartMovingOnY(int last_dir, int new_dir)
{
    return angle8_dy[Octant(last_dir)] == 0 && angle8_dy[Octant(new_dir)] != 0;
}

bool CActorHero::HasCollisionInFrontOnX()
{
    // Probes 0.25 m ahead on x at 0.64 m above the feet, only when the facing has an x component.
    const int sx = angle8_dx[Octant(m_dir)];
    if (sx == 0)
        return false;
    return !IsColFree(m_vPos.x + sx * FRONT_PROBE, m_vPos.y, m_vPos.z + FRONT_PROBE_Z);
}

bool CActorHero::HasCollisionInFrontOnSouth()
{
    // Only a facing with negative y is tested, using a box 0.5 m wide and of the hero's height
    // reaching 10 m toward -y.
    if (angle8_dy[Octant(m_dir)] >= 0)
        return false;
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return false;
    AABOX box;
    box.minX = m_vPos.x - FRONT_PROBE;
    box.maxX = m_vPos.x + FRONT_PROBE;
    box.minY = m_vPos.y - SOUTH_REACH;
    box.maxY = m_vPos.y + FRONT_PROBE;
    box.minZ = m_vPos.z + BOX_MIN_Z;
    box.maxZ = m_vPos.z + BOX_MAX_Z;
    return world->IntersectsAABox(box) != 0;
}
