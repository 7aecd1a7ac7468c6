// The per-state steps of hanging from a ledge, ladders, climbable walls, the rope
// and the grappling-hook throw. The hero moves here by explicit steps: input sets
// the pending move in m_vSpd and starts its animation; these steps apply it when
// the animation ends, or test the grip each frame.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"

using Z = ZabrinState;

namespace {

// The lengths are 16.16 metres. SND_GRAPPLING_HOOK is the sound id given to PlayHeroSound, and the
// HOOK_* values are stored in m_nTriggerHookState by ThrowHook.
enum {
    HERO_HEIGHT = 117964,      // 1.8 m
    HANG_HEIGHT = 123863,      // 1.89 m
    PULL_UP_FORWARD = 34078,   // 0.52 m
    BEAM_PULL_UP_RISE = 5899,  // 0.09 m
    BEAM_PULL_UP_SIDE = 10485, // 0.16 m
    GET_DOWN_BACK = 23592,     // 0.36 m
    LADDER_GET_DOWN_BACK = 39321, // 0.6 m
    GRIP_BACK = 5243,          // 0.08 m
    GRIP_UP = 5899,            // 0.09 m
    HOOK_AIM_Z = 52428,        // 0.8 m above the feet
    BEAM_CLIMBED_FRAMES = 50,  // the balance clock after climbing onto a beam
    SND_GRAPPLING_HOOK = 156,
    HOOK_NPC_FRAMES = 3,
    HOOK_POINT_FRAMES = 6
};

} // namespace

// Clears speed and acceleration and looks for ground from 1.8 m above the feet, keeping the hit
// point as the hero's ground. If the hero is below that ground it is lifted onto it, and the FALL
// state then starts from this height.
void CActorHero::LetGoOfWall()
{
    m_vSpd = m_vAcc = G3DXVECTOR3();
    m_ground_z = GroundFromAbove(m_vPos.x, m_vPos.y, m_vPos.z);
    m_ground_point = m_tmp_collision_point;
    if (m_vPos.z < m_ground_z)
        m_vPos.z = m_ground_z;
    SetAnim(ZabrinAnim::JUMP_LAND, ANIM_MODE);
    SetState(Z::FALL);
    m_fall_initial_z = m_vPos.z;
}

// ---- hanging ----

void CActorHero::UpdateHangIdle()
{
    // The ledge's box is gone, so the hang cannot continue.
    if (!m_pRigidPlatform) {
        HangWallIdle2Fall();
        return;
    }
    if (m_bIsAnimEnded)
        SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
}

// The move is applied only when the pull-up animation ends. On a beam the hero stands on its top
// with the balance clock set to 50 for UpdateBeamTop; otherwise the hero steps 0.52 m forward and
// rises 1.89 m to stand idle on the ledge.
void CActorHero::UpdateHangPullUp()
{
    if (!m_bIsAnimEnded)
        return;
    // The heading circle has 4096 units in eight octants of 512, and adding 256 centres each
    // octant on its heading: 3900 gives (4156 >> 9) & 7 = 0.
    const int k = ((m_dir + 256) >> 9) & 7, dx = angle8_dx[k], dy = angle8_dy[k];
    RigidAABOX* box = m_pRigidPlatform;
    if (IsBeamBox(box)) {
        const AABOX& b = box->bb;
        AddAnimOffsetToPosition();
        m_vPos.z += BEAM_PULL_UP_RISE;
        // Each facing shifts the hero 0.16 m to one side, then clamps the facing-axis coordinate
        // so it is not before the beam's near end. For example, facing +y moves x down by 0.16 m
        // and lifts y to at least minY.
        if (dy == 1) {
            m_vPos.x -= BEAM_PULL_UP_SIDE;
            if (m_vPos.y < b.minY)
                m_vPos.y = b.minY;
        } else if (dy == -1) {
            m_vPos.x += BEAM_PULL_UP_SIDE;
            if (m_vPos.y > b.maxY)
                m_vPos.y = b.maxY;
        } else if (dx == 1) {
            m_vPos.y += BEAM_PULL_UP_SIDE;
            if (m_vPos.x < b.minX)
                m_vPos.x = b.minX;
        } else {
            m_vPos.y -= BEAM_PULL_UP_SIDE;
            if (m_vPos.x > b.maxX)
                m_vPos.x = b.maxX;
        }
        m_on_ground = 1;
        m_timer = BEAM_CLIMBED_FRAMES;
        SetAnim(ZabrinAnim::ZABRIN_BEAM_STANCE, ANIM_MODE);
        SetState(Z::BEAM_TOP);
        return;
    }
    // A diagonal octant moves on both axes.
    m_vPos.x += dx * PULL_UP_FORWARD;
    m_vPos.y += dy * PULL_UP_FORWARD;
    m_vPos.z += HANG_HEIGHT;
    m_on_ground = 1;
    SetIdleAnim(ZabrinAnim::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::UpdateHangGetDown()
{
    if (!m_bIsAnimEnded)
        return;
    const int anim = GetCurrentAnim();
    // Only these two grab animations come from a beam. Any other animation backs off from a ledge.
    const bool beamGrab = anim == ZabrinAnim::ZABRIN_FALL_GRAB || anim == ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB;
    RigidAABOX* box = m_pRigidPlatform;
    if (beamGrab && !box) {
        // The beam went away under the grab (a script disabled its box): let go.
        m_vSpd = G3DXVECTOR3();
        Drop();
        return;
    }
    if (beamGrab && IsBeamBox(box)) {
        AddAnimOffsetToPosition();
        m_vPos.z -= HANG_HEIGHT;
        // The hang takes the heading stored at the grab, not the current one.
        m_dir = m_desired_dir = m_grab_direction;
    } else {
        const int k = ((m_dir + 256) >> 9) & 7;
        m_vPos.x -= angle8_dx[k] * GET_DOWN_BACK;
        m_vPos.y -= angle8_dy[k] * GET_DOWN_BACK;
        m_vPos.z -= HANG_HEIGHT;
    }
    // When CheckWallCollision reports a hit, the step ends before the hang state is set, and the
    // moved position stays.
    if (CheckWallCollision(m_vPos))
        return;
    m_on_ground = 1;
    SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
    SetState(Z::HANGWALL_IDLE);
}

// Each frame tests the grip at the next position, 0.08 m back along the facing and 0.09 m up. Only
// a result of 1 from CanGrabAt lets the hero move, and it takes that box as the new platform. The
// animation's end or a failed grip returns to the hanging idle.
void CActorHero::UpdateHangStrafe()
{
    if (m_bIsAnimEnded) {
        SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
        SetState(Z::HANGWALL_IDLE);
        return;
    }
    const G3DXVECTOR3 next = m_vPos + m_vSpd;
    const int q = QuadrantOf(m_dir), dx = angle8_dx[2 * q], dy = angle8_dy[2 * q];
    const G3DXVECTOR3 grip(next.x - dx * GRIP_BACK, next.y - dy * GRIP_BACK, next.z + GRIP_UP);
    GrabResult g;
    if (CanGrabAt(grip, dx, dy, &g) && g.result == 1) {
        m_pTempEdgeGrabed = g.pRigidAABOX;
        TakePlatform(g.pRigidAABOX);
        m_vPos = next;
        return;
    }
    m_vSpd = G3DXVECTOR3();
    SetState(Z::HANGWALL_IDLE);
    SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
}

// ---- ladders ----

void CActorHero::UpdateLadderIdle()
{
    if (m_bIsAnimEnded)
        SetAnim(ZabrinAnim::LADDER_IDLE, ANIM_MODE);
}

void CActorHero::UpdateLadderClimb()
{
    const RigidAABOX* ladder = m_pRigidPlatform;
    if (!ladder) {
        // The ladder's box was taken away (a script disabled it): let go.
        m_vSpd = G3DXVECTOR3();
        Drop();
        return;
    }
    const G3DXVECTOR3 next = m_vPos + m_vSpd;
    // When the head would reach the top of the ladder box, the climb switches to the get-up
    // animation in the pull-up state. UpdateHangPullUp then places the hero when that animation
    // ends.
    if (ladder->bb.maxZ < next.z + HERO_HEIGHT) {
        // The head would pass the top: the climb ends like a pull-up.
        m_vSpd = m_vAcc = G3DXVECTOR3();
        SetAnim(ZabrinAnim::LADDER_GET_UP, ANIM_MODE);
        SetState(Z::HANGWALL_PULL_UP);
        return;
    }
    // The climb continues while the feet stay at or above the box bottom; going lower lets go of
    // the wall.
    if (next.z >= ladder->bb.minZ) {
        if (m_bIsAnimEnded)
            SetAnim(ZabrinAnim::LADDER_CLIMB_C, ANIM_MODE);
        m_vPos = next;
        return;
    }
    LetGoOfWall();
}

// When the animation ends, the hero backs 0.6 m off along the facing and drops 1.89 m onto the
// ladder.
void CActorHero::UpdateLadderGetDown()
{
    if (!m_bIsAnimEnded)
        return;
    const int k = ((m_dir + 256) >> 9) & 7;
    m_vPos.x -= angle8_dx[k] * LADDER_GET_DOWN_BACK;
    m_vPos.y -= angle8_dy[k] * LADDER_GET_DOWN_BACK;
    m_vPos.z -= HANG_HEIGHT;
    m_vSpd = G3DXVECTOR3();
    SetAnim(ZabrinAnim::LADDER_IDLE, ANIM_MODE);
    SetState(Z::LADDER_IDLE);
}

// ---- climbable walls ----

void CActorHero::UpdateWallClimb()
{
    switch (m_state) {
    case Z::WALLCLIMB_IDLE:
        if (m_bIsAnimEnded)
            SetAnim(ZabrinAnim::ROPELADDER_IDLE, ANIM_MODE);
        break;
    // The pending step in m_vSpd is applied only once its animation ends.
    case Z::WALLCLIMB_MOVE:
        if (!m_bIsAnimEnded)
            break;
        m_vPos = m_vPos + m_vSpd;
        SetAnim(ZabrinAnim::ROPELADDER_IDLE, ANIM_MODE);
        SetState(Z::WALLCLIMB_IDLE);
        break;
    case Z::WALLCLIMB_STRAFE_JUMP:
        if (!m_bIsAnimEnded)
            break;
        m_vPos = m_vPos + m_vSpd;
        // A non-zero answer from CanWallClimbAt at the landing spot ends the strafe jump in a
        // fall.
        if (CanWallClimbAt(m_dir, m_vPos.x, m_vPos.y, m_vPos.z, true) != 0) {
            m_vSpd = G3DXVECTOR3();
            FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
            break;
        }
        SetAnim(ZabrinAnim::ROPELADDER_IDLE, ANIM_MODE);
        SetState(Z::WALLCLIMB_IDLE);
        break;
    case Z::WALLCLIMB_EVADE_L:
    case Z::WALLCLIMB_EVADE_R:
        // The evade holds only while m_timer lasts; when it runs out the hero lets go of the wall.
        if (--m_timer <= 0) {
            LetGoOfWall();
            break;
        }
        if (m_bIsAnimEnded)
            SetAnim(m_state == Z::WALLCLIMB_EVADE_L ? ZabrinAnim::ROPELADDER_EVADE_L_C
                                                    : ZabrinAnim::ROPELADDER_EVADE_R_C,
                    ANIM_MODE);
        break;
    default: break;
    }
}

// ---- the rope ----

int CActorHero::RopeNextAnim(int anim, int balance)
{
    // Chooses the next rope animation from the one that just ended and the balance (-1 back, 0, 1
    // forward). For example, with balance 1 the animations run ROPE_IDLE, then
    // IDLE_TO_BALANCE_FOREWARD, then BALANCE_FOREWARD repeated. When balance returns to 0,
    // BALANCE_FOREWARD_TO_IDLE plays and then ROPE_IDLE. A balance outside -1..1 keeps an
    // idle-group animation.
    switch (anim) {
    case ZabrinAnim::ROPE_IDLE:
    case ZabrinAnim::ROPE_BALANCE_FOREWARD_TO_IDLE:
    case ZabrinAnim::ROPE_BALANCE_BACKWARD_TO_IDLE:
        if (balance == -1)
            return ZabrinAnim::ROPE_IDLE_TO_BALANCE_BACKWARD;
        if (balance == 0)
            return ZabrinAnim::ROPE_IDLE;
        if (balance == 1)
            return ZabrinAnim::ROPE_IDLE_TO_BALANCE_FOREWARD;
        return anim;
    case ZabrinAnim::ROPE_BALANCE_BACKWARD:
    case ZabrinAnim::ROPE_IDLE_TO_BALANCE_BACKWARD:
        return balance == -1 ? ZabrinAnim::ROPE_BALANCE_BACKWARD : ZabrinAnim::ROPE_BALANCE_BACKWARD_TO_IDLE;
    case ZabrinAnim::ROPE_BALANCE_FOREWARD:
    case ZabrinAnim::ROPE_IDLE_TO_BALANCE_FOREWARD:
        return balance == 1 ? ZabrinAnim::ROPE_BALANCE_FOREWARD : ZabrinAnim::ROPE_BALANCE_FOREWARD_TO_IDLE;
    default: return ZabrinAnim::ROPE_IDLE;
    }
}

void CActorHero::UpdateRope()
{
    if (!m_pRope) {
        // The rope let the hero go (or was never there): fall.
        m_nGrapplingHookState = 0;
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        return;
    }
    if (m_bIsAnimEnded) {
        const int anim = GetCurrentAnim(), next = RopeNextAnim(anim, m_rope_balance);
        // SetAnim is called only when the choice differs from the animation that ended.
        if (next != anim)
            SetAnim(next, ANIM_MODE);
    }
    // The rope sets the hero's heading and position every step, after the animation choice.
    m_dir = m_desired_dir = m_pRope->GetActorDir();
    m_pRope->GetActorPos(&m_vPos);
}

// ---- the grappling-hook throw ----

void CActorHero::UpdateHookThrow()
{
    // Read before any SetAnim below, so the final test sees the animation this step started with.
    const int startAnim = GetCurrentAnim();
    if (m_bIsAnimEnded) {
        switch (startAnim) {
        case ZabrinAnim::HOOKTHROW_IDLE: SetAnim(ZabrinAnim::HOOKTHROW_IDLE, ANIM_MODE); break;
        case ZabrinAnim::IDLE_TO_HOOKTHROW:
        case ZabrinAnim::WALK_TO_HOOKTHROW:
        case ZabrinAnim::RUN_TO_HOOKTHROW: ThrowHook(); break;
        case ZabrinAnim::HOOKTHROW_TO_IDLE:
            m_nGrapplingHookState = m_nTriggerHookState = 0;
            SetIdleAnim(ZabrinAnim::IDLE_WAIT);
            SetState(Z::IDLE);
            break;
        default: break;
        }
    }
    // The hook rope has done its work: the arm comes back.
    if (startAnim == ZabrinAnim::HOOKTHROW_IDLE && m_nGrapplingHookState == 0 && m_nTriggerHookState == 0)
        SetAnim(ZabrinAnim::HOOKTHROW_TO_IDLE, ANIM_MODE);
}

// m_pRope becomes the grappling hook, so UpdateRope follows it.
void CActorHero::ThrowHook()
{
    CGrapplingPoint* target = m_NextGP;
    m_pRope = m_pGrapplingHook;
    if (m_TempGPHuman) {
        // The NPC is pulled over toward the hero, along the heading from it to him.
        m_TempGPHuman->ActionGPHookPool(
            Atan2i(position.x - m_TempGPHuman->position.x, position.y - m_TempGPHuman->position.y) + 1024);
        SetAnim(ZabrinAnim::HOOKTHROW_TO_IDLE, ANIM_MODE);
        m_nTriggerHookState = HOOK_NPC_FRAMES;
    } else {
        SetAnim(ZabrinAnim::HOOKTHROW_IDLE, ANIM_MODE);
        m_nTriggerHookState = HOOK_POINT_FRAMES;
    }
    Level* level = GetLevel();
    // The target's script runs only for a non-negative trigger id when a level exists.
    if (target && target->m_ScriptTriggerId >= 0 && level)
        level->RunScript(target->m_ScriptTriggerId, 0, 0);
    if (target && m_pGrapplingHook)
        m_pGrapplingHook->StartGrapplingTrigger(m_vPos.x, m_vPos.y, m_vPos.z + HOOK_AIM_Z, target);
    PlayHeroSound(SND_GRAPPLING_HOOK);
}
