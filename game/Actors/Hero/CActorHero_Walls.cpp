// Wall contact: the horizontal probes that find a ladder or a climbable-wall side
// in front of the hero, the grab of either, the climbing step on a climbable wall,
// the walk and run redirects and the states moved by the hero's own physics.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "RigidWorld/RigidWorld.h"

namespace {

// Lengths are fixed point at 65536 per metre, truncated: 0.16 × 65536 = 10485.76 gives 10485. The
// probes reach from PROBE_BACK behind the tested point to PROBE_FRONT ahead of it.
enum {
    CLIMB_PROBE_LOW = 10485,   // 0.16 m above the feet
    CLIMB_PROBE_HIGH = 73400,  // 1.12 m
    PROBE_BACK = 10485,        // 0.16 m behind
    PROBE_FRONT = 41943,       // 0.64 m ahead
    WALL_PROBE_Z = 31457       // 0.48 m
};

// Directions run 0..4095 per turn, with 512 per octant. Adding 256 rounds to the nearest octant
// and the mask wraps, so 3900 gives 4156 >> 9 = 8, & 7 = 0, and 300 gives 1.
int Octant(int dir)
{
    return ((dir + 256) >> 9) & 7;
}

// The turn test: octant difference folded into 0..4.
int TurnOctants(int from, int to)
{
    // The raw difference is taken mod 8 and then folded to the shorter way round: octant 7 to
    // octant 1 gives -6, then 2.
    int d = Octant(to) - Octant(from);
    if (d < 0)
        d += 8;
    if (d > 4)
        d = 8 - d;
    return d;
}

} // namespace

// Casts one axis-aligned ray along X, then one along Y, for each nonzero component of the
// direction's octant. On a diagonal an X hit returns at once, so the Y side is only seen when X
// finds nothing, and a hit without a box also ends the search with -1. Returns the face code of
// the side hit (sides 2..5 for +X, -X, +Y, -Y) or -1; pOutCP is written only on a box hit.
int CActorHero::GetCollisionSurfaceXY(int actor_dir, GFIXED x, GFIXED y, GFIXED z, GFIXED back, GFIXED front,
                                      CollisionPoint* pOutCP)
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return -1;
    const int k = Octant(actor_dir), sx = angle8_dx[k], sy = angle8_dy[k];
    CollisionPoint hint;
    // A box met answers the code of the side facing the probe; mesh faces never count.
    auto answer = [&](const CollisionPoint& cp, int side) -> int {
        if (cp.result != 2 || !cp.pRigidAABOX)
            return -1;
        if (pOutCP)
            *pOutCP = cp;
        return cp.pRigidAABOX->mat_id_face[side];
    };
    if (sx > 0) {
        hint = world->IntersectsRayXPos(x - back, y, z, x + front, hint);
        if (hint.result == 2)
            return answer(hint, 2);
    } else if (sx < 0) {
        hint = world->IntersectsRayXNeg(x + back, y, z, x - front, hint);
        if (hint.result == 2)
            return answer(hint, 3);
    }
    if (sy > 0) {
        hint = world->IntersectsRayYPos(x, y - back, z, y + front, hint);
        if (hint.result == 2)
            return answer(hint, 4);
    } else if (sy < 0) {
        hint = world->IntersectsRayYNeg(x, y + back, z, y - front, hint);
        if (hint.result == 2)
            return answer(hint, 5);
    }
    return -1;
}

// Returns 0 only when both the low and the high probe, cast forward from the point with no back
// reach, meet a climbable-wall side and the point itself is collision-free. -1, -2 and -3 tell
// which test failed, in that order.
int CActorHero::CanWallClimbAt(int actor_dir, GFIXED x, GFIXED y, GFIXED z, BOOL bSetPlatform)
{
    CollisionPoint p;
    if (GetCollisionSurfaceXY(actor_dir, x, y, z + CLIMB_PROBE_LOW, 0, PROBE_FRONT, &p) != RIGID_SIDE_CLIMBABLE_WALL)
        return -1;
    if (GetCollisionSurfaceXY(actor_dir, x, y, z + CLIMB_PROBE_HIGH, 0, PROBE_FRONT, &p) != RIGID_SIDE_CLIMBABLE_WALL)
        return -2;
    if (!IsColFree(x, y, z))
        return -3;
    if (bSetPlatform) {
        // p holds the high probe's hit here, so the platform is the box met at 1.12 m, and its
        // minimum corner is kept as the platform's old position.
        m_pRigidPlatform = p.pRigidAABOX;
        m_vRigidPlatformOldPos = G3DXVECTOR3(p.pRigidAABOX->bb.minX, p.pRigidAABOX->bb.minY, p.pRigidAABOX->bb.minZ);
    }
    return 0;
}

BOOL CActorHero::TryWallClimbMove(int anim)
{
    // Tests the spot one step ahead at the current speed and heading; on failure the state and
    // animation stay as they were.
    const G3DXVECTOR3 next = m_vPos + m_vSpd;
    if (CanWallClimbAt(m_dir, next.x, next.y, next.z, true) != 0)
        return false;
    SetAnim(anim, ANIM_MODE);
    SetState(ZabrinState::WALLCLIMB_MOVE);
    return true;
}

// Probes at 0.48 m along the desired heading, not the current one, and reuses the last collision
// point as the ray hint. With no new hit, the previous box is kept only if that point was a box
// hit, and then the old face code and direction go with it.
BOOL CActorHero::CheckWallCollision(const G3DXVECTOR3& vPos)
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return false;
    const int k = Octant(m_desired_dir), sx = angle8_dx[k], sy = angle8_dy[k];
    const GFIXED z = vPos.z + WALL_PROBE_Z;
    RigidAABOX* box = nullptr;

    if (sx != 0) {
        const CollisionPoint cp = sx > 0
                                      ? world->IntersectsRayXPos(vPos.x - PROBE_BACK, vPos.y, z, vPos.x + PROBE_FRONT,
                                                                 m_collision_point)
                                      : world->IntersectsRayXNeg(vPos.x + PROBE_BACK, vPos.y, z, vPos.x - PROBE_FRONT,
                                                                 m_collision_point);
        if (cp.result == 2 && cp.pRigidAABOX) {
            box = cp.pRigidAABOX;
            // The stored direction faces the wall: 1024 toward +X, 3072 toward -X, 2048 toward +Y
            // and 0 toward -Y, which matches Redirect, where direction 0 points along -Y.
            m_collision_dir = sx > 0 ? 1024 : 3072;
            m_collision_face_id = box->mat_id_face[sx > 0 ? 2 : 3];
            m_collision_point = cp;
        }
    }
    // On a diagonal the Y side wins.
    if (sy != 0) {
        const CollisionPoint cp = sy > 0
                                      ? world->IntersectsRayYPos(vPos.x, vPos.y - PROBE_BACK, z, vPos.y + PROBE_FRONT,
                                                                 m_collision_point)
                                      : world->IntersectsRayYNeg(vPos.x, vPos.y + PROBE_BACK, z, vPos.y - PROBE_FRONT,
                                                                 m_collision_point);
        if (cp.result == 2 && cp.pRigidAABOX) {
            box = cp.pRigidAABOX;
            m_collision_dir = sy > 0 ? 2048 : 0;
            m_collision_face_id = box->mat_id_face[sy > 0 ? 4 : 5];
            m_collision_point = cp;
        }
    }
    if (!box)
        box = m_collision_point.result == 2 ? m_collision_point.pRigidAABOX : nullptr;
    if (!box)
        return false;

    // A ladder is grabbed at once: the hero turns to the face, snaps onto it in place, loses all
    // motion and drops any held level object with no impulse.
    if (m_collision_face_id == RIGID_SIDE_LADDER) {
        m_pRigidPlatform = box;
        m_vRigidPlatformOldPos = G3DXVECTOR3(box->bb.minX, box->bb.minY, box->bb.minZ);
        m_dir = m_desired_dir = m_collision_dir;
        SnapToAABOXFace(box->bb, m_collision_dir, WALL_SNAP, true);
        m_vSpd = m_vAcc = G3DXVECTOR3();
        if (m_targetActor && m_targetActor->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT)
            ThrowObject(0, 0, 0, true);
        SetAnim(ZabrinAnim::LADDER_IDLE, ANIM_MODE);
        SetState(ZabrinState::LADDER_IDLE);
        return true;
    }
    if (m_collision_face_id == RIGID_SIDE_CLIMBABLE_WALL) {
        // The snap goes into a copy so that a failed climb test leaves the hero where it was; the
        // test runs from the snapped spot along the wall's facing.
        G3DXVECTOR3 p = m_vPos;
        SnapToAABOXFace(&p, box->bb, m_collision_dir, WALL_SNAP, false);
        if (CanWallClimbAt(m_collision_dir, p.x, p.y, p.z, true) != 0)
            return false;
        m_dir = m_desired_dir = m_collision_dir;
        m_vPos = p;
        m_vSpd = m_vAcc = G3DXVECTOR3();
        SetAnim(ZabrinAnim::ROPELADDER_IDLE, ANIM_MODE);
        SetState(ZabrinState::WALLCLIMB_IDLE);
        return true;
    }
    return false;
}

static void Redirect(CActorHero& hero, int dir, int acc)
{
    // The push is (0, -acc) rotated by the new direction and added to the planar acceleration on
    // each call.
    G3DXVECTOR3 a(0, -acc, 0), ra;
    G3DXVec3RotateZ(&ra, &a, dir);
    hero.m_vAcc.x += ra.x;
    hero.m_vAcc.y += ra.y;
    hero.m_desired_dir = dir;
    if (hero.m_dir != dir) {
        // Turns of at most one octant keep the planar speed's length along the new heading, a
        // quarter turn (two octants) halves it, and any sharper turn stops the hero.
        const int d = TurnOctants(hero.m_dir, dir);
        if (d < 3) {
            // The products carry twice the fixed-point fraction bits, so the shift by 16 puts the
            // sum back on one scale before the root; a speed of (3, 4) gives a sum of 25.0.
            const int64_t sq = (int64_t)hero.m_vSpd.x * hero.m_vSpd.x + (int64_t)hero.m_vSpd.y * hero.m_vSpd.y;
            GFIXED len = FXSqrt64((uint64_t)(sq >> 16));
            if (d == 2)
                len /= 2;
            G3DXVECTOR3 s(0, -len, 0), rs;
            G3DXVec3RotateZ(&rs, &s, dir);
            hero.m_vSpd.x = rs.x;
            hero.m_vSpd.y = rs.y;
        } else {
            hero.m_vSpd.x = hero.m_vSpd.y = 0;
        }
    }
    // Vertical speed is cleared on every call, even when the heading is unchanged.
    hero.m_vSpd.z = 0;
}

void CActorHero::KeepWalking(int moving_dir)
{
    // Walking pushes with 4 × m_speedFactor, half of what KeepRunning uses.
    Redirect(*this, moving_dir, 4 * m_speedFactor);
}

void CActorHero::KeepRunning(int moving_dir)
{
    Redirect(*this, moving_dir, 8 * m_speedFactor);
}

BOOL CActorHero::IsPhysicsBasedState()
{
    // The ladder and wall-climb states are not listed, so they answer false along with every other
    // unlisted state.
    switch (m_state) {
    case ZabrinState::IDLE:
    case ZabrinState::CROUCH:
    case ZabrinState::CROUCH_ROLL:
    case ZabrinState::WALK:
    case ZabrinState::RUN:
    case ZabrinState::PREPARE_JUMP:
    case ZabrinState::JUMP:
    case ZabrinState::WALL_SLIDE:
    case ZabrinState::FALL:
    case ZabrinState::LAND:
    case ZabrinState::WALL_RUN:
    case ZabrinState::BEAM_TOP:
    case ZabrinState::HAWK_QUORVANATE:
    case ZabrinState::CG_KILL_SUCCESS:
    case ZabrinState::CG_ATTACK_1:
    case ZabrinState::COMBAT_IDLE:
    case ZabrinState::COMBAT_RUN_SHEATH:
    case ZabrinState::COMBAT_RUN_UNSHEATH:
    case ZabrinState::COMBAT_WALK_UNSHEATH:
    case ZabrinState::COMBAT_BLOCK_EVADE:
    case ZabrinState::COMBAT_WALK:
    case ZabrinState::COMBAT_RUN:
    case ZabrinState::CARRY_CRATE_WALK:
    case ZabrinState::IDLE_WITH_CRATE:
    case ZabrinState::PUSHING_CRATE:
    case ZabrinState::PULLING_CRATE:
    case ZabrinState::IDLE_WITH_PUSHABLE_CRATE:
    case ZabrinState::CARRY_TORCH_WALK:
    case ZabrinState::RUN_WITH_TORCH:
    case ZabrinState::BASH_RUN:
    case ZabrinState::WALK_TO_CHEST:
        return true;
    default:
        return false;
    }
}
