// The per-state steps of the hero in the air and at walls: the vault or climb onto
// a low wall, the standing jump's preparation, jumps and their chained animations,
// wall slides, falls with their damage, landings, wall runs, and the automatic
// climb and fall that animations drive.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/DamageTypes.h"
#include "Actors/Hero/FallDamage.h"
#include "DebugCheats.h"
#include "Game.h"

using Z = ZabrinState;

namespace {

// Each Update method advances one hero state by a frame: it reads the collision result, the ground
// flag and the animation-ended flag, and moves on by picking a new clip and state with SetAnim and
// SetState. Positions are 16.16 fixed point with 65536 to the metre, and the facing m_dir is
// rounded to one of eight sectors to index the angle8 tables. A jump records m_fall_initial_z at
// takeoff, and LandingCheck measures fall damage from it down to the top of m_pRigidPlatform.
// m_pRigidPlatform is also the wall that a slide or wall run clings to and the box that a climb
// ends on, so losing it ends those states in a fall. A move that a clip has already shown is added
// to the position only when the clip ends.
enum {
    VAULT_SHORT = 83886,      // 1.28 m
    VAULT_LONG = 125829,      // 1.92 m
    CLIMB_STEP = 41943,       // 0.64 m
    DIAGONAL_STEP = 46341,    // 1 / sqrt(2): each axis of a diagonal step of length 1
    WALL_SLIDE_SNAP = 18350,  // 0.28 m from the face
    NUDGE = 5242,             // 0.08 m per frame
    FALL_EDGE_REACH = 20971,  // 0.32 m
    // 4 m: falls up to this height do no damage, and LandingCheck grades falls by each whole metre
    // above it.
    SAFE_FALL_HEIGHT = 0x40000,
    HARD_LANDING_TRAVEL = 53739, // 0.82 m
    WALL_RUN_SOUND = 95,
    ONGROUND_FRAMES = 40,
    BEAM_FRAMES = 25,
    BEAM_INSET = 10485,       // 0.16 m
    ANIM_WALL_SLIDE = 78,
    DYING_ANIM = 173,
    ROPE_TO_JUMP_ANIM = 129
};

} // namespace

bool CActorHero::UpdateWallJump(int& result)
{
    // Speed and acceleration are cleared every frame, so the hero stays put while the clip plays
    // and then takes the whole move at once.
    m_vSpd = m_vAcc = G3DXVECTOR3();
    if (!m_bIsAnimEnded)
        return false;
    GFIXED forward = 0, up = 0;
    // Vaults move only forward; climbs also rise by the height the clip climbs.
    switch (GetCurrentAnim()) {
    case ZabrinAnim::AL_JUMP2T_OVER1:
    case ZabrinAnim::AL_JUMP2T_OVER2: forward = VAULT_SHORT; break;
    case ZabrinAnim::CLIMB_UP1: forward = CLIMB_STEP; up = CLIMB_STEP; break;
    case ZabrinAnim::CLIMB_UP3: forward = CLIMB_STEP; up = VAULT_LONG; break;
    case ZabrinAnim::CLIMB_UP2: forward = CLIMB_STEP; up = VAULT_SHORT; break;
    case ZabrinAnim::AL_JUMP3T_OVER1: forward = VAULT_LONG; break;
    default: break;
    }
    // The clip has carried the drawn hero its travel along his facing; the move
    // takes him that far on every facing, a diagonal step shortened to match.
    const int k = ((m_dir + 256) >> 9) & 7;
    // Adding 256 before shifting rounds m_dir to the nearest 512-wide sector: 700 gives 956>>9 =
    // 1, and 4000 wraps to 0. On a diagonal, each axis is scaled by about 0.707, so VAULT_SHORT
    // 83886 becomes about 59316.
    if (angle8_dx[k] != 0 && angle8_dy[k] != 0)
        forward = FXMul(forward, DIAGONAL_STEP);
    m_vPos.x += angle8_dx[k] * forward;
    m_vPos.y += angle8_dy[k] * forward;
    m_vPos.z += up;
    // The fall check reads the drawn position: it follows the move first.
    position = Vector3d((int)(((long long)m_vPos.x * 100) >> 16), (int)(((long long)m_vPos.y * 100) >> 16),
                        (int)(((long long)m_vPos.z * 100) >> 16));
    // On a fall, Update runs again at depth 1 so the new state acts this same frame, and its
    // result is passed out with a true return. A nested call that meets a fall again returns false
    // instead of recursing.
    if (CheckFall(ZabrinAnim::JUMP_DOWN_IDLE)) {
        // Nothing under the end of the move: the frame runs again as a fall, once.
        if (m_updateDepth == 0) {
            m_updateDepth = 1;
            result = Update();
            m_updateDepth = 0;
            return true;
        }
        return false;
    }
    if (b_moving) {
        SetAnim(ZabrinAnim::RUN, ANIM_MODE);
        SetState(Z::RUN);
    } else {
        SetIdleAnim(ZabrinAnim::IDLE_WAIT);
        SetState(Z::IDLE);
    }
    return false;
}

void CActorHero::UpdatePrepareJump()
{
    // The first frame starts the crouch clip, and the jump begins only on the frame that clip
    // ends.
    if (GetCurrentAnim() != ZabrinAnim::JUMP_PREP1_TO_TAKEOFF) {
        SetAnim(ZabrinAnim::JUMP_PREP1_TO_TAKEOFF, ANIM_MODE);
        return;
    }
    if (!m_bIsAnimEnded)
        return;
    // Clearing the ground flag and the platform lets the hero leave the box. The z stored below is
    // where LandingCheck measures the fall from.
    m_vSpd.z = m_fJumpImpulse;
    m_on_ground = 0;
    m_pRigidPlatform = nullptr;
    m_nJumpCount = 0;
    SetAnim(ZabrinAnim::JUMP_UP, ANIM_MODE);
    SetState(Z::JUMP);
    m_fall_initial_z = m_vPos.z;
}

void CActorHero::SlideOrFallAtWall()
{
    // Only a box hit (result 2) on face 3 with a nonnegative direction gives a wall to slide on;
    // anything else is a plain fall.
    RigidAABOX* wall = m_collision_point.result == 2 ? m_collision_point.pRigidAABOX : nullptr;
    if (m_collision_face_id != 3 || m_collision_dir < 0 || !wall) {
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        return;
    }
    // The wall becomes the platform that UpdateWallSlide checks. The hero faces it and is placed
    // 0.28 m from its face with speed cleared.
    m_pRigidPlatform = wall;
    m_vRigidPlatformOldPos = G3DXVECTOR3(wall->bb.minX, wall->bb.minY, wall->bb.minZ);
    m_dir = m_desired_dir = m_collision_dir;
    SnapToAABOXFace(wall->bb, m_collision_dir, WALL_SLIDE_SNAP, 0);
    m_vSpd = G3DXVECTOR3();
    m_timer = WALL_SLIDE_FRAMES;
    SetAnim(ANIM_WALL_SLIDE, ANIM_MODE);
    SetState(Z::WALL_SLIDE);
}

void CActorHero::UpdateJump()
{
    // A sideways block means a wall to slide on or fall from. A block from above first tries to
    // drop and grab an edge.
    if (m_collision == COL_BLOCKED_Y || m_collision == COL_BLOCKED_X) {
        SlideOrFallAtWall();
        return;
    }
    if (m_collision == COL_BLOCKED_Z && TryToGetDownAndGrabEdge(1))
        return;
    const int anim = GetCurrentAnim();
    // On touching ground, each jump clip maps to its own landing clip; any other clip keeps
    // playing into LAND.
    if (m_on_ground) {
        int land = anim;
        switch (anim) {
        case ZabrinAnim::JUMP_SHORT:
        case ZabrinAnim::JUMP_SHORT_UP: land = ZabrinAnim::JUMP_SHORT_LAND; break;
        case ZabrinAnim::WALLRUNNING_TO_JUMP:
        case ZabrinAnim::JUMP_LONG:
        case ZabrinAnim::JUMP_LONG_UP: land = ZabrinAnim::JUMP_LONG_LAND; break;
        case ZabrinAnim::JUMP_UP: land = ZabrinAnim::JUMP_LAND; break;
        case ZabrinAnim::JUMP_LONG2:
        case ZabrinAnim::JUMP_LONG2_UP: land = ZabrinAnim::JUMP_LONG2_LAND; break;
        case ZabrinAnim::JUMP_LONG3:
        case ZabrinAnim::JUMP_LONG3_UP: land = ZabrinAnim::JUMP_LONG3_LAND; break;
        default: break;
        }
        if (land != anim)
            SetAnim(land, ANIM_MODE);
        SetState(Z::LAND);
        return;
    }
    // In the air nothing changes until the clip ends. Short jumps then go from rise to fall, long
    // jumps rise and share the long fall clip, and an unlisted clip counts as the start of a long
    // jump.
    if (!m_bIsAnimEnded)
        return;
    // The chain of jump animations; the falls keep the jump's highest point.
    switch (anim) {
    case ZabrinAnim::JUMP_SHORT: SetAnim(ZabrinAnim::JUMP_SHORT_UP, ANIM_MODE); break;
    case ZabrinAnim::JUMP_SHORT_UP:
        SetAnim(ZabrinAnim::JUMP_SHORT_DOWN_IDLE, ANIM_MODE);
        SetState(Z::FALL);
        break;
    case ZabrinAnim::JUMP_LONG_UP:
    case ZabrinAnim::JUMP_LONG2_UP:
    case ZabrinAnim::JUMP_LONG3_UP:
        SetAnim(ZabrinAnim::JUMP_LONG_DOWN_IDLE, ANIM_MODE);
        SetState(Z::FALL);
        break;
    case ZabrinAnim::JUMP_UP:
        SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
        SetState(Z::FALL);
        break;
    case ROPE_TO_JUMP_ANIM:
    case ZabrinAnim::JUMP_LONG2: SetAnim(ZabrinAnim::JUMP_LONG2_UP, ANIM_MODE); break;
    case ZabrinAnim::JUMP_LONG3: SetAnim(ZabrinAnim::JUMP_LONG3_UP, ANIM_MODE); break;
    default: SetAnim(ZabrinAnim::JUMP_LONG_UP, ANIM_MODE); break;
    }
}

void CActorHero::UpdateWallSlide()
{
    if (m_on_ground) {
        m_vSpd.z = 0;
        SetAnim(ZabrinAnim::JUMP_LAND, ANIM_MODE);
        SetState(Z::LAND);
        return;
    }
    // m_timer starts at WALL_SLIDE_FRAMES. At zero, or once the wall is gone, the hero drops with
    // vertical speed reset.
    --m_timer;
    if (m_timer <= 0 || !m_pRigidPlatform) {
        m_vSpd.z = 0;
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        return;
    }
    // When the count is below WALL_SLIDE_CLING, the next loop plays the slipping clip; before
    // that, the slide clip repeats.
    if (m_bIsAnimEnded)
        SetAnim(m_timer < WALL_SLIDE_CLING ? (int)ZabrinAnim::WALL_SLIDE_FALL : (int)ANIM_WALL_SLIDE, ANIM_MODE);
}

void CActorHero::UpdateFall()
{
    // This applies only with no horizontal speed, so a fall that is already drifting is left
    // alone; each axis gets getRand(-1, 1) times 0.08 m.
    if ((m_collision == COL_BLOCKED_Z || m_collision == COL_STUCK) && m_vSpd.x == 0 && m_vSpd.y == 0 && g_pGame) {
        // Stuck on an edge or a box top: a small random nudge slides the hero off.
        m_vSpd.x = g_pGame->getRand(-1, 1) * NUDGE;
        m_vSpd.y = g_pGame->getRand(-1, 1) * NUDGE;
    }
    if (m_on_ground) {
        Fall2Land();
        return;
    }
    // LandingCheck runs after an edge grab, and on each airborne frame when the fall did not come
    // straight from a jump.
    if (TryToGetDownAndGrabEdge(1)) {
        LandingCheck();
        return;
    }
    if (m_prevState != Z::JUMP) {
        LandingCheck();
        return;
    }
    // Straight out of a jump: an edge a little ahead along the nearest quadrant.
    const int i = ((((m_dir >> 9) + 1) & 7) >> 1) * 2;
    // i is an even sector, so one of four axis directions: m_dir 700 is sector 1, ((1+1)&7)>>1 =
    // 1, so i = 2, and sector 7 wraps to 0. The hero is tried 0.32 m that way and put back if no
    // edge is found.
    const G3DXVECTOR3 before = m_vPos;
    m_vPos.x += angle8_dx[i] * FALL_EDGE_REACH;
    m_vPos.y += angle8_dy[i] * FALL_EDGE_REACH;
    if (!TryToGrabEdge())
        m_vPos = before;
}

void CActorHero::LandingCheck()
{
    // Without a platform the height is zero and no damage is done. A fall of 6.5 m (0x68000) gives
    // (0x68000-0x40000)>>16 = 2, capped at FALL_CLASSES-1.
    const GFIXED height = m_pRigidPlatform ? m_fall_initial_z - m_pRigidPlatform->bb.maxZ : 0;
    if (height < SAFE_FALL_HEIGHT)
        return;
    int fallClass = (height - SAFE_FALL_HEIGHT) >> 16;
    if (fallClass > FALL_CLASSES - 1)
        fallClass = FALL_CLASSES - 1;
    const int damage = GetFallDamage(fallClass);
    if (damage == 0)
        return;
    HurtZabrin(damage, DAMAGE_FALL);
    // God mode keeps the damage but skips death. A hero already lying in ONGROUND_DEATH_IDLE goes
    // straight to the death sequence; otherwise the dying clip plays first.
    if (GetHealthPoints() < 1 && !g_bCheatGodMode) {
        if (GetCurrentAnim() == ZabrinAnim::ONGROUND_DEATH_IDLE) {
            StartDeathSequence();
        } else {
            SetAnim(DYING_ANIM, ANIM_MODE);
            SetState(Z::DYING);
        }
        PlayHeroSound(SND_FALL_DEATH);
    }
}

void CActorHero::UpdateLand()
{
    if (!m_on_ground) {
        // Losing ground during a landing allows an edge grab before the fall.
        if (!GrabEdgeIfNotLandingOnGround())
            FallFrom(ZabrinAnim::JUMP_LONG_DOWN_IDLE);
        return;
    }
    if (!m_bIsAnimEnded)
        return;
    // The hard landing clip carries the drawn hero 0.82 m along his facing, and the position
    // catches up when it ends.
    if (GetCurrentAnim() == ZabrinAnim::AL_LAND_HARD) {
        const int k = ((m_dir + 256) >> 9) & 7;
        m_vPos.x += angle8_dx[k] * HARD_LANDING_TRAVEL;
        m_vPos.y += angle8_dy[k] * HARD_LANDING_TRAVEL;
    }
    SetIdleAnim(ZabrinAnim::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::UpdateWallRun()
{
    // Any collision, the loss of the wall, or rising above m_wall_run_max_z ends the run in a
    // fall.
    if (m_collision != COL_FREE || !m_pRigidPlatform || m_vPos.z > m_wall_run_max_z) {
        m_vSpd.z = 0;
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        return;
    }
    // The sound is restarted whenever it stops, so it repeats for the whole run.
    if (!IsHeroSoundPlaying(WALL_RUN_SOUND))
        PlayHeroSound(WALL_RUN_SOUND);
    if (!m_bIsAnimEnded)
        return;
    // Only the entry clip lifts the hero by RUN2WALLING_HEIGHT; after that, the cycle clip loops.
    if (GetCurrentAnim() == ZabrinAnim::RUN_TO_WALLRUNNING)
        m_vPos.z += RUN2WALLING_HEIGHT;
    SetAnim(ZabrinAnim::WALLRUNNING_CYCLE, ANIM_MODE);
}

void CActorHero::UpdateAutoClimb()
{
    if (!m_bIsAnimEnded)
        return;
    int cx = 0, cy = 0;
    ConvertAnimOffsetsToWorldCoord(cx, cy, m_dir, m_nScale);
    // Clip offsets are in hundredths of a metre and become 16.16: cx 64 gives (64<<16)/100 =
    // 41943, which is 0.64 m.
    m_vPos.x += (GFIXED)(((int64_t)cx << 16) / 100);
    m_vPos.y += (GFIXED)(((int64_t)cy << 16) / 100);
    RigidAABOX* box = m_pRigidPlatform;
    if (box)
        m_vPos.z = box->bb.maxZ;
    m_on_ground = 1;
    if (box && box->mat_id_face[0] == RIGID_KIND_BEAM) {
        m_timer = BEAM_FRAMES;
        const AABOX& b = box->bb;
        const int k = ((m_dir + 256) >> 9) & 7;
        auto clamp = [](GFIXED& v, GFIXED lo, GFIXED hi) {
            if (v < lo)
                v = lo;
            if (v > hi)
                v = hi;
        };
        // The hero is held BEAM_INSET inside the beam's narrow axis. A beam longer along Y clamps
        // x when the facing has an x part; otherwise y is clamped when the facing has a y part.
        if (b.maxY - b.minY >= b.maxX - b.minX) {
            if (angle8_dx[k] != 0)
                clamp(m_vPos.x, b.minX + BEAM_INSET, b.maxX - BEAM_INSET);
        } else if (angle8_dy[k] != 0) {
            clamp(m_vPos.y, b.minY + BEAM_INSET, b.maxY - BEAM_INSET);
        }
        // A collision point for the box is built by hand, so SetBeamStanceAnimation picks the
        // stance as if the hero had hit it.
        CollisionPoint cp;
        cp.result = 2;
        cp.pRigidAABOX = box;
        SetBeamStanceAnimation(cp);
        SetState(Z::BEAM_TOP);
        return;
    }
    SetIdleState();
    SetIdleAnim(ZabrinAnim::IDLE_WAIT);
}

void CActorHero::UpdateAutoFall()
{
    if (!m_bIsAnimEnded)
        return;
    if (!m_on_ground) {
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        return;
    }
    const int anim = GetCurrentAnim();
    // This combat clip chains into lying on the ground in combat for ONGROUND_FRAMES frames.
    if (anim == ZabrinAnim::CGDM2_TO_ONGROUND) {
        SetAnim(ZabrinAnim::ONGROUND_TO_CGDM3, ANIM_MODE);
        SetState(Z::COMBAT_ONGROUND);
        m_timer = ONGROUND_FRAMES;
        return;
    }
    // Other clips end in idle, with a get-up clip if the hero was left lying.
    SetIdleState();
    if (IsAnimLiedOnGround(anim))
        SetAnim(ZabrinAnim::ONGROUND_TO_SW_IDLE, ANIM_MODE);
    else
        SetIdleAnim(ZabrinAnim::IDLE_WAIT);
}
