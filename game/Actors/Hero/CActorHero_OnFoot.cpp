// The per-state steps of the hero on foot: idle, crouch, roll, walk and run. They
// keep the animation in line with the ground (flat, slope up, slope down), leave
// the ground into a fall or an edge grab, release a thrown dagger at its frame,
// play footsteps, and turn a run into a wall vault, a climb or a wall run.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Game.h"
#include "Level/Level.h"

using Z = ZabrinState;

namespace {

enum {
    WALL_PROBE = 41943,        // 0.64 m ahead and the step upward
    WALL_PROBE_Z = 20971,      // 0.32 m above the feet
    WALL_TOP_PROBE = 31457,    // 0.48 m above the free point
    VAULT_LOW = 62914,         // walls up to just under 0.96 m
    VAULT_HIGH = 104857,       // up to just under 1.6 m
    CLIMB_HIGH = 146800,       // up to just under 2.24 m
    VAULT_LOW_BELOW = 41943,   // placement 0.64 m below the top
    VAULT_HIGH_BELOW = 83886,  // 1.28 m
    CLIMB_HIGH_BELOW = 125829, // 1.92 m
    VAULT_SNAP = 20971,        // 0.32 m from the face
    LANDING_PROBE = 125829,    // 1.92 m beyond the wall
    SHORT_DROP = 41944,
    WALL_RUN_SNAP = 22937,     // 0.35 m from the face
    WALL_SIDE_RUN = 3,
    WALL_SIDE_VAULT = 1,
    FOOTSTEP_A_FIRST = 14077,
    FOOTSTEP_A_LAST = 14240,
    FOOTSTEP_B_FIRST = 13745,
    FOOTSTEP_B_LAST = 13909,
    FOOTSTEP_GAP = 200,
    FOOTSTEP_FIRST = 85,
    FOOTSTEP_LAST = 86,
    PROBE_STEPS = 64           // the free point is looked for at most 41 m up
};

} // namespace

bool CActorHero::IsFlatGround()
{
    if (m_ground_point.result == 2)
        return true;
    return m_ground_point.result == 1 && m_ground_point.pFace && m_ground_point.pFace->nz > FLAT_NZ;
}

// Returns false while he is on the ground, so the caller carries on with its own state step. Once
// he is off the ground it always returns true, having either grabbed an edge below or started a
// fall.
bool CActorHero::LeaveGround(bool run)
{
    if (m_on_ground)
        return false;
    // A sheath cut short by the fall still ends with the sword put away: the
    // flag went at its start, so nothing later would take the sword from his hand.
    if (m_state == Z::COMBAT_RUN_SHEATH) {
        PutSwordAway();
        m_sheatUnsheatSword = 0;
    }
    // The edge grab is tried before anything else. When it takes over, the run slow-down and the
    // fall below are both skipped.
    if (TryToGetDownAndGrabEdge(1))
        return true;
    // Only leaving the ground from a run quarters the horizontal speed, with a shift by 2 (for
    // example, 40000 becomes 10000). The z speed is kept, and walk and idle keep their speed
    // unchanged.
    if (run) {
        m_vSpd.x >>= 2;
        m_vSpd.y >>= 2;
    }
    int anim = ZabrinAnim::JUMP_DOWN_IDLE;
    // If his current animation is a lying-on-ground one or ONGROUND_TO_SW_IDLE, the fall uses the
    // on-ground animation instead of the standing jump-down one.
    if (m_state == Z::IDLE && (IsAnimLiedOnGround(GetCurrentAnim()) || GetCurrentAnim() == ZabrinAnim::ONGROUND_TO_SW_IDLE))
        anim = ZabrinAnim::ONGROUND_DEATH_IDLE;
    FallFrom(anim);
    return true;
}

void CActorHero::FallFrom(int anim)
{
    SetAnim(anim, ANIM_MODE);
    SetState(Z::FALL);
    // The z at the moment of leaving is stored as the fall's start height. The checkpoint record
    // also carries this value.
    m_fall_initial_z = m_vPos.z;
}

// Expects exactly four animation ids. The dagger is released only while one of them plays and the
// whole frame number has reached m_throwDaggerFrame. The whole frame is the animation's frame
// value shifted right by 10 (for example, 5120 gives frame 5).
void CActorHero::ReleaseDaggerAtFrame(const int* anims)
{
    if (!m_throwingDagger || !m_pAnimation)
        return;
    const int anim = GetCurrentAnim();
    if (anim != anims[0] && anim != anims[1] && anim != anims[2] && anim != anims[3])
        return;
    if ((m_pAnimation->GetCurrentFrame() >> 10) >= m_throwDaggerFrame)
        ThrowDagger();
}

void CActorHero::UpdateIdle()
{
    static const int throws[4] = {ZabrinAnim::THROW_DAGGER, ZabrinAnim::IDLE_TRDAGGER1_IDLE,
                                  ZabrinAnim::IDLE_TRDAGGER2_IDLE, ZabrinAnim::IDLE_TRDAGGER3_IDLE};
    // The release is checked before the ground test, so a throw whose frame comes on the step he
    // leaves the ground still goes out.
    ReleaseDaggerAtFrame(throws);
    if (LeaveGround(false))
        return;
    // On every step an area force touches him, WATER_PUSH replaces the idle choice below and the
    // step ends.
    if (m_wasTouchedByAreaForce) {
        SetIdleAnim(ZabrinAnim::WATER_PUSH);
        return;
    }
    const int anim = GetCurrentAnim();
    const bool blending = IsMovementFlagOn(MOVE_MONK_BLEND);
    // IDLE_WAIT is set again in four cases: the current animation ends; a slide plays while the
    // ground result is not 1; the tired or wait idle plays while the monk blend is on; or the pray
    // idle plays with the blend off.
    if (m_bIsAnimEnded || (anim == ZabrinAnim::SLOPE_DOWN_SLIDE && m_ground_point.result != 1) ||
        ((anim == ZabrinAnim::TIRED_IDLE || anim == ZabrinAnim::IDLE_WAIT) && blending) ||
        (anim == ZabrinAnim::PRAY_IDLE && !blending))
        SetIdleAnim(ZabrinAnim::IDLE_WAIT);
}

void CActorHero::UpdateCrouch()
{
    if (LeaveGround(false))
        return;
    if (m_bIsAnimEnded)
        SetAnim(ZabrinAnim::CROUCH_IDLE, ANIM_MODE);
}

void CActorHero::UpdateCrouchRoll()
{
    if (LeaveGround(false))
        return;
    if (!m_bIsAnimEnded) {
        // While the roll plays, the speed is set afresh each step to CROUCH_SPEED along m_dir. At
        // its end the speed is zeroed before the crouch starts, so he does not keep sliding.
        m_vSpd = Along(m_dir, CROUCH_SPEED);
        return;
    }
    m_vSpd = G3DXVECTOR3();
    SetAnim(ZabrinAnim::CROUCH_IDLE, ANIM_MODE);
    SetState(Z::CROUCH);
}

void CActorHero::UpdateWalk()
{
    if (LeaveGround(false))
        return;
    const int anim = GetCurrentAnim();
    const bool blending = IsMovementFlagOn(MOVE_MONK_BLEND);
    const bool walkFlag = IsMovementFlagOn(MOVE_WALK);
    // On flat ground, a pending draw (m_sheatUnsheatSword equal to 2) beats every other choice. It
    // is checked only in this branch, so on a slope the draw waits until the ground is flat.
    if (IsFlatGround()) {
        if (m_sheatUnsheatSword == 2) {
            m_isSwordOut = 1;
            SetAnim(ZabrinAnim::WALK_UNSHEATH, ANIM_MODE);
            SetState(Z::COMBAT_WALK_UNSHEATH);
            return;
        }
        // Without the walk flag, the walk becomes a run. The sprint animation is used only while a
        // tarpit is attached and its run timer is nonzero.
        if (!walkFlag) {
            SetState(Z::RUN);
            SetAnim(m_tarpitAttached && m_tarpitRunTimer ? ZabrinAnim::SPRINT : ZabrinAnim::RUN, ANIM_MODE);
        } else if (m_bIsAnimEnded) {
            SetAnim(blending ? ZabrinAnim::MONK_WALK : ZabrinAnim::WALK, ANIM_MODE);
        } else if (blending && (anim == ZabrinAnim::SLOPE_DOWN_SLIDE || anim == ZabrinAnim::WALK)) {
            SetAnim(ZabrinAnim::MONK_WALK, ANIM_MODE);
        } else if (!blending && (anim == ZabrinAnim::SLOPE_DOWN_SLIDE || anim == ZabrinAnim::MONK_WALK)) {
            SetAnim(ZabrinAnim::WALK, ANIM_MODE);
        }
        return;
    }
    // On a slope, his facing decides: uphill he walks or runs up; otherwise the slide animation
    // plays.
    const bool climbing = FacesUphill();
    const int climbWalk = blending ? ZabrinAnim::MONK_WALK : ZabrinAnim::WALK;
    if (!walkFlag) {
        SetAnim(climbing ? ZabrinAnim::SLOPE_UP_RUN : ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
        // On a slope the state stays WALK even when a run animation is chosen. Only flat ground
        // moves a walk into RUN.
        SetState(Z::WALK);
    } else if (m_bIsAnimEnded) {
        SetAnim(climbing ? climbWalk : ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
    } else if (!climbing && anim != ZabrinAnim::SLOPE_DOWN_SLIDE) {
        SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
    } else if (climbing && anim != ZabrinAnim::WALK && anim != ZabrinAnim::MONK_WALK) {
        SetAnim(climbWalk, ANIM_MODE);
    }
    // The slide sound is requested on every step the slide animation is current after the choice
    // above. This includes a slide that has just started.
    if (GetCurrentAnim() == ZabrinAnim::SLOPE_DOWN_SLIDE)
        PlaySlideSound();
}

void CActorHero::UpdateRun()
{
    static const int throws[4] = {ZabrinAnim::THROW_DAGGER_RUN, ZabrinAnim::RUN_TRDAGGER1_RUN,
                                  ZabrinAnim::RUN_TRDAGGER2_RUN, ZabrinAnim::RUN_TRDAGGER3_RUN};
    ReleaseDaggerAtFrame(throws);
    RunIntoWall();
    // LeaveGround is called with run set, so the horizontal speed is quartered unless an edge is
    // grabbed.
    if (!m_on_ground) {
        LeaveGround(true);
        return;
    }
    PlayFootsteps();
    const int anim = GetCurrentAnim();
    const bool blending = IsMovementFlagOn(MOVE_MONK_BLEND);
    const bool walkFlag = IsMovementFlagOn(MOVE_WALK);
    if (IsFlatGround()) {
        if (walkFlag) {
            SetAnim(blending ? ZabrinAnim::MONK_WALK : ZabrinAnim::WALK, ANIM_MODE);
            SetState(Z::WALK);
        } else if (m_bIsAnimEnded) {
            // On flat ground, a run takes a pending draw only when its animation ends, unlike the
            // walk, which takes it at once.
            if (m_sheatUnsheatSword == 2) {
                m_isSwordOut = 1;
                SetAnim(ZabrinAnim::RUN_UNSHEATH, ANIM_MODE);
                SetState(Z::COMBAT_RUN_UNSHEATH);
            } else {
                SetAnim(m_tarpitAttached && m_tarpitRunTimer ? ZabrinAnim::SPRINT : ZabrinAnim::RUN, ANIM_MODE);
            }
        } else if (anim == ZabrinAnim::SLOPE_DOWN_SLIDE) {
            SetAnim(ZabrinAnim::RUN, ANIM_MODE);
        }
        return;
    }
    const bool climbing = FacesUphill();
    if (walkFlag) {
        SetAnim(climbing ? (blending ? ZabrinAnim::MONK_WALK : ZabrinAnim::WALK) : ZabrinAnim::SLOPE_DOWN_SLIDE,
                ANIM_MODE);
        SetState(Z::WALK);
    } else if (m_bIsAnimEnded) {
        SetAnim(climbing ? ZabrinAnim::SLOPE_UP_RUN : ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
    } else if (!climbing && anim != ZabrinAnim::SLOPE_DOWN_SLIDE) {
        SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
    } else if (climbing && anim != ZabrinAnim::SLOPE_UP_RUN) {
        SetAnim(ZabrinAnim::SLOPE_UP_RUN, ANIM_MODE);
    }
    if (GetCurrentAnim() == ZabrinAnim::SLOPE_DOWN_SLIDE)
        PlaySlideSound();
}

// Acts only on a collision with a rigid box, with a direction of 0 or more, whose face id is
// WALL_SIDE_RUN or WALL_SIDE_VAULT. Returns true once a vault, climb or wall run is set up, and
// false otherwise.
bool CActorHero::RunIntoWall()
{
    if (!m_collision || m_collision_dir < 0 ||
        (m_collision_face_id != WALL_SIDE_RUN && m_collision_face_id != WALL_SIDE_VAULT))
        return false;
    RigidAABOX* wall = m_collision_point.result == 2 ? m_collision_point.pRigidAABOX : nullptr;
    if (!wall)
        return false;
    // The collision direction is rounded to the nearest of eight 512-unit sectors: adding 256
    // before the shift by 9 rounds, and & 7 wraps. For example, 3900 gives (4156 >> 9) & 7 = 0,
    // the same sector as 0.
    const int k = ((m_collision_dir + 256) >> 9) & 7, dx = angle8_dx[k], dy = angle8_dy[k];
    // The probe starts WALL_PROBE ahead and WALL_PROBE_Z up, then rises by WALL_PROBE until it
    // reaches free space. For example, a point found free after two rises is 0.32 + 1.28 = 1.6 m
    // above the feet.
    G3DXVECTOR3 p(m_vPos.x + dx * WALL_PROBE, m_vPos.y + dy * WALL_PROBE, m_vPos.z + WALL_PROBE_Z);
    for (int i = 0; i < PROBE_STEPS && !IsColFree(p.x, p.y, p.z); ++i)
        p.z += WALL_PROBE;
    // A ground found below the box's own top is raised to maxZ, so the height is never less than
    // the box's top over the feet.
    GFIXED top = GetGroundZ(p.x, p.y, p.z + WALL_TOP_PROBE);
    if (top < wall->bb.maxZ)
        top = wall->bb.maxZ;
    const GFIXED height = top - m_vPos.z;
    const GFIXED formerZ = m_vPos.z;

    auto standOn = [&](GFIXED snap) {
        m_pRigidPlatform = wall;
        m_vRigidPlatformOldPos = G3DXVECTOR3(wall->bb.minX, wall->bb.minY, wall->bb.minZ);
        m_dir = m_desired_dir = m_collision_dir;
        SnapToAABOXFace(wall->bb, m_collision_dir, snap, 0);
    };
    int anim;
    // For example, a wall 1.2 m high (about 78643) is above VAULT_LOW but within VAULT_HIGH. He is
    // placed VAULT_HIGH_BELOW under its top, then vaults if tiles past it are free, or does
    // CLIMB_UP2 if not.
    if (height <= CLIMB_HIGH) {
        standOn(VAULT_SNAP);
        if (height <= VAULT_LOW) {
            m_vPos.z = top - VAULT_LOW_BELOW;
            const s8 free = TestFreeTilesAfterWall(wall, dx, dy);
            if (free == 2 || free == 1) {
                // When the wall is lower than the placement offset, top minus the offset would
                // fall below his feet, so his former z is kept.
                if (height < VAULT_LOW_BELOW)
                    m_vPos.z = formerZ;
                anim = ZabrinAnim::AL_JUMP2T_OVER1;
                // Only a free value of 2 checks the landing. Ground less than SHORT_DROP below him
                // at LANDING_PROBE past the wall selects the other vault.
                if (free == 2) {
                    const GFIXED beyond = GetGroundZ(m_vPos.x + dx * LANDING_PROBE, m_vPos.y + dy * LANDING_PROBE,
                                                     m_vPos.z + WALL_TOP_PROBE);
                    if (m_vPos.z - beyond < SHORT_DROP)
                        anim = ZabrinAnim::AL_JUMP3T_OVER1;
                }
            } else {
                anim = ZabrinAnim::CLIMB_UP1;
            }
        } else if (height <= VAULT_HIGH) {
            m_vPos.z = top - VAULT_HIGH_BELOW;
            const s8 free = TestFreeTilesAfterWall(wall, dx, dy);
            if (free == 2 || free == 1) {
                if (height < VAULT_HIGH_BELOW)
                    m_vPos.z = formerZ;
                anim = ZabrinAnim::AL_JUMP2T_OVER2;
            } else {
                anim = ZabrinAnim::CLIMB_UP2;
            }
        } else {
            m_vPos.z = top - CLIMB_HIGH_BELOW;
            anim = ZabrinAnim::CLIMB_UP3;
        }
        SetAnim(anim, ANIM_MODE);
        SetState(Z::WALL_JUMP);
        return true;
    }
    // A wall too high to climb becomes a wall run only on the run face, and only while wall
    // running is enabled.
    if (m_collision_face_id != WALL_SIDE_RUN || m_disableWallrun)
        return false;
    standOn(WALL_RUN_SNAP);
    m_vSpd = G3DXVECTOR3();
    // The wall run's height cap is taken from the z after snapping.
    m_wall_run_max_z = m_vPos.z + WALL_RUN_MAX_HEIGHT;
    SetAnim(ZabrinAnim::RUN_TO_WALLRUNNING, ANIM_MODE);
    SetState(Z::WALL_RUN);
    return true;
}

// Plays a random step sound only for RUN or BASH_RUN, and only while the animation time is inside
// one of two windows. Two times in the same window differ by at most 163, which is under
// FOOTSTEP_GAP, so one window gives at most one sound.
void CActorHero::PlayFootsteps()
{
    const int anim = GetCurrentAnim();
    if ((anim != ZabrinAnim::RUN && anim != ZabrinAnim::BASH_RUN) || !m_pAnimation)
        return;
    const int t = m_pAnimation->GetAnimTime();
    const bool inWindow = (t >= FOOTSTEP_A_FIRST && t <= FOOTSTEP_A_LAST) || (t >= FOOTSTEP_B_FIRST && t <= FOOTSTEP_B_LAST);
    // A time below the last step time is measured the same way as one above it.
    const int gap = t > m_lastFootstepTime ? t - m_lastFootstepTime : m_lastFootstepTime - t;
    if (!inWindow || gap <= FOOTSTEP_GAP || !g_pGame)
        return;
    PlayHeroSound(g_pGame->getRand(FOOTSTEP_FIRST, FOOTSTEP_LAST));
    m_lastFootstepTime = t;
}
