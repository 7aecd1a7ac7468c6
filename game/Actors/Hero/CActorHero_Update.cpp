// One frame of the hero after its input: timers, the slow-motion ramp, the
// low-health heartbeat, the death check, the animation step, the moving-platform
// carry, root motion, outside pushes and tar pits, then the integration of speed
// and acceleration against the world, edge and rope grabs, turning and the last
// safe position; the per-state step; and the write-back for drawing.
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Entities/Tar.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "DebugCheats.h"
#include "Effects/FootPrints.h"
#include "Game.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"
#include "Sound/SoundManager.h"

using Z = ZabrinState;

namespace {

// Lengths here are 16.16 fixed-point metres, the scale CmToMetres uses, so 65536 is one metre and
// GRIP_BACK is 5243 / 65536 ≈ 0.08 m. The rest are frame counts, percentages, sound, animation and
// texture ids, or speed factors where 256 is normal speed.
enum {
    NORMAL_TIME_STEP = 65536,
    HOOK_AIM_Z = 52428,          // 0.8 m above the feet
    HANG_DROP = 123863,          // 1.89 m
    GROUND_REREAD = 41943,       // 0.64 m
    GRIP_BACK = 5243,            // 0.08 m
    GRIP_UP = 5899,              // 0.09 m
    AREA_MARGIN_XY = 16384,      // 0.25 m
    AREA_BELOW = 117964,         // 1.8 m
    KILLER_PUSH = 6553,          // 0.1 m
    SLOPE_IDLE_NZ = 27696,       // flatter than 65 degrees
    BEAM_EDGE = 10485,           // 0.16 m
    BEAM_PROBE = 20971,          // 0.32 m
    BEAM_DROP = 31457,           // 0.48 m
    STEP_DOWN_LIMIT = 73400,     // 1.12 m
    STEP_DOWN_SHIFT = 20971,     // 0.32 m
    SAFE_GROUND_BAND = 7399,     // about 0.113 m
    SHADOW_PROBE = 117964,       // 1.8 m
    DYING_ON_GROUND_ANIM = 173,
    HEARTBEAT_SOUND = 80,
    // A second heartbeat copy is started only for a sound longer than this, and only while at most
    // HEARTBEAT_COPIES copies play.
    HEARTBEAT_OVERLAP_MS = 3041,
    HEARTBEAT_COPIES = 2,
    HEARTBEAT_BELOW_PERCENT = 25,
    JUMP_TIMER_FRAMES = 15,
    TAR_HEIGHT_CM = 19,
    TAR_SPEED = 128,
    TAR_RUN_SPEED = 204,
    NORMAL_SPEED = 256,
    FOOTPRINTS_TAR_MAX = -1,
    FOOTPRINTS_TAR_TEX = 158,
    FOOTPRINTS_TAR_STEP = 30,
    FOOTPRINTS_OUT_MAX = 30,
    FOOTPRINTS_OUT_TEX = 159,
    FOOTPRINTS_OUT_STEP = 10,
    // Negative, and applied on every frame the hero stands in a burning pit.
    TAR_BURN_DAMAGE = -2,
    // The crossbow is allowed from level 9 on, and on level 8 from mission 2; level 10 hides it
    // always. So level 8, mission 1 hides it, and level 8, mission 2 shows it.
    CROSSBOW_FROM_LEVEL = 9,
    CROSSBOW_LEVEL_8 = 8,
    CROSSBOW_MISSION_8 = 2,
    CROSSBOW_NEVER_LEVEL = 10,
    ANIM_PUTDOWN_TO_IDLE = 346,
    ANIM_BEAM_GRAB_FIRST = 118
};

// Standing states; MovesByPhysics counts them as moved by physics.
bool IsIdleLike(int s)
{
    return s == Z::IDLE || s == Z::CROUCH || s == Z::IDLE_WITH_CRATE || s == Z::IDLE_WITH_PUSHABLE_CRATE;
}

// Walking states: they feed the walking-frame counter, the walk speed limit, the slope rules and
// MovesByPhysics.
bool IsWalkLike(int s)
{
    return s == Z::WALK || s == Z::WALK_TO_CHEST || s == Z::COMBAT_WALK || s == Z::COMBAT_WALK_UNSHEATH ||
           s == Z::CARRY_CRATE_WALK || s == Z::CARRY_TORCH_WALK || s == Z::PUSHING_CRATE || s == Z::PULLING_CRATE;
}

// Unlike IsRunState, this includes the torch run, so the torch run gets the run speed limit and
// running-frame count.
bool IsRunLike(int s)
{
    return s == Z::RUN || s == Z::COMBAT_RUN || s == Z::COMBAT_RUN_SHEATH || s == Z::COMBAT_RUN_UNSHEATH ||
           s == Z::RUN_WITH_TORCH;
}

// StepDown uses this narrower set, so the torch run never snaps down a small drop.
bool IsRunState(int s)
{
    return s == Z::RUN || s == Z::COMBAT_RUN || s == Z::COMBAT_RUN_SHEATH || s == Z::COMBAT_RUN_UNSHEATH;
}

// These states may never leave the ground or step onto a beam; UpdatePhysics puts them back at
// their old position instead.
bool IsCrateWalk(int s)
{
    return s == Z::CARRY_CRATE_WALK || s == Z::PUSHING_CRATE || s == Z::PULLING_CRATE;
}

// Root motion drives the speed in these.
bool UsesRootMotion(int s, int anim)
{
    // The SG_EVADE_1..SG_BLOCK range relies on the enum order. The leap kill uses root motion only
    // in its landing animation.
    return s == Z::BASH_RUN || s == Z::COMBAT_BLOCK_EVADE || s == Z::CG_ATTACK_1 || s == Z::CG_KILL_SUCCESS ||
           (s >= Z::SG_EVADE_1 && s <= Z::SG_BLOCK) ||
           (s == Z::HAWK_QUORVANATE && anim == ZabrinAnim::JUMP_KILL_TO_STAND_KILL_2);
}

// 64-bit so the shift cannot overflow. Example: 50 cm gives (50 << 16) / 100 = 32768, half a
// metre.
GFIXED CmToMetres(int cm)
{
    return (GFIXED)(((int64_t)cm << 16) / 100);
}

// The inverse: 32768 gives 3276800 >> 16 = 50 cm; the shift drops any fraction of a centimetre.
int MetresToCm(GFIXED m)
{
    return (int)(((int64_t)m * 100) >> 16);
}

} // namespace

// An early result from UpdateState skips WriteBack. In the dispatch shown, only the wall jump can
// give one, so the drawn position is then left as it was on the last frame.
int CActorHero::Update()
{
    UpdateFrameStart();
    int result = 0;
    if (UpdateState(result))
        return result;
    WriteBack();
    return 0;
}

// ---- stage 1 ----

void CActorHero::UpdateFrameStart()
{
    Level* level = GetLevel();

    // These countdowns stop at -1, which therefore marks them as idle.
    if (zabrinFallCD >= 0)
        --zabrinFallCD;
    if (m_dontKickTimer >= 0)
        --m_dontKickTimer;

    // Slow motion returns linearly to full speed over m_SlowDeltaSTime.
    if (m_state != Z::HAWK_QUORVANATE && m_state != Z::SG_BLOCK) {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the clock. A zero
        // duration means full speed at once. Example: duration 1000, elapsed 250, t = 0.25, target
        // 25 percent.
        const u32 elapsed = (u32)cGame::GetTime() - m_SlowDownSTime;
        float t = m_SlowDeltaSTime ? (float)elapsed / (float)m_SlowDeltaSTime : 1.0f;
        if (t > 1.0f)
            t = 1.0f;
        m_SlowDown = t * 100.0f;
        if (level)
            level->SetSlowMotionTarget((int)m_SlowDown, 0);
    }

    // A pending sheathe (1) or draw (2) request is cleared once the sword's state matches it.
    if ((m_sheatUnsheatSword == 2 && HasSwordOut()) || (m_sheatUnsheatSword == 1 && !HasSwordOut()))
        m_sheatUnsheatSword = 0;

    // The crossbow shows only from the levels that hand it out.
    if (g_pGame && m_actorObjectsPH && SLOT_CROSSBOW < m_nbActorObjects) {
        const int lvl = g_pGame->GetCurrentLevel(), mission = g_pGame->GetCurrentMission();
        const bool allowed = lvl >= CROSSBOW_FROM_LEVEL || (lvl == CROSSBOW_LEVEL_8 && mission >= CROSSBOW_MISSION_8);
        if (!allowed || lvl == CROSSBOW_NEVER_LEVEL)
            m_actorObjectsPH[SLOT_CROSSBOW] = -1;
    }

    // The low-health heartbeat overlaps itself without a gap.
    const int percent = GetHealthProcent();
    SoundManager* sound = level ? level->pSoundManager : nullptr;
    if (percent == 0) {
        if (sound)
            sound->stopSound(HEARTBEAT_SOUND, 0);
    } else if (percent > 0 && percent < HEARTBEAT_BELOW_PERCENT) {
        if (!IsHeroSoundPlaying(HEARTBEAT_SOUND))
            PlayHeroSound(HEARTBEAT_SOUND);
        if (IsHeroSoundPlaying(HEARTBEAT_SOUND) && GetDuration_Sfx(HEARTBEAT_SOUND) > HEARTBEAT_OVERLAP_MS &&
            MaxNumPlayers(HEARTBEAT_SOUND) <= HEARTBEAT_COPIES)
            PlayHeroSound(HEARTBEAT_SOUND);
    }

    // Both flags are raised again later this frame: the beam flag by a pendulum hit, the
    // root-motion flag below. WriteBack reads the second one.
    m_beamHitThisFrame = 0;
    m_bAnimOffsetsUsedAsSpeed = 0;

    // The grappling hook in flight is re-aimed from 0.8 m above the feet; the
    // stand-by point follows a hooked NPC.
    if (m_nTriggerHookState >= 1) {
        --m_nTriggerHookState;
        if (m_pGrapplingHook) {
            if (m_pGrapplingHook->m_pGP == &m_TempGP && m_TempGPHuman)
                PlaceStandByPointOn(m_TempGPHuman);
            m_pGrapplingHook->StartGrapplingTrigger(m_vPos.x, m_vPos.y, m_vPos.z + HOOK_AIM_Z,
                                                    m_pGrapplingHook->m_pGP);
        }
    }
    if (m_nGrapplingHookState != 0 && m_pGrapplingHook)
        m_pGrapplingHook->Update();

    if (m_SurpriseTimer >= 1)
        --m_SurpriseTimer;

    // The excluded states keep this from firing again once death has begun, and the god-mode cheat
    // skips it. On the ground the dying animation plays; in the air the death sequence starts.
    if (GetHealthPoints() < 1 && !g_bCheatGodMode && m_state != Z::DYING && m_state != Z::DEAD &&
        m_state != Z::FAILURE && m_state != Z::COMBAT_HIT_TO_GROUND) {
        if (m_on_ground) {
            SetAnim(DYING_ON_GROUND_ANIM, ANIM_MODE);
            SetState(Z::DYING);
        } else {
            StartDeathSequence();
        }
    }

    // Held at 15 through a jump, then counted down, so it tells how many frames since the jump
    // ended, up to 15.
    if (m_state == Z::JUMP)
        m_nJumpTimer = JUMP_TIMER_FRAMES;
    else if (m_nJumpTimer >= 1)
        --m_nJumpTimer;

    // The animation advances here, before any state step, and every step this frame reads whether
    // it ended.
    m_bIsAnimEnded = (u8)SetNextFrame(1, 0);

    // The platform's own motion is added before physics, so the integration starts from the
    // carried position.
    UpdatePlatformCarry();

    // Leaving combat into idle on flat ground stops the hero. On steep ground the speed is kept,
    // so the slope slide continues.
    if (IsCombatState(m_prevState) && m_state == Z::IDLE && !IsSteepGround())
        m_vSpd = G3DXVECTOR3();

    UpdateCombat();

    // The animation's offsets in centimetres are turned by direction and scale into a world speed
    // in metres, replacing speed and acceleration. The flag stops WriteBack from adding the same
    // offsets to the drawn position as well.
    if (UsesRootMotion(m_state, GetCurrentAnim())) {
        int cx = 0, cy = 0;
        ConvertAnimOffsetsToWorldCoord(cx, cy, m_dir, m_nSpeedAnimOffsetX, m_nSpeedAnimOffsetY, m_nScale);
        m_vSpd = G3DXVECTOR3(CmToMetres(cx), CmToMetres(cy), 0);
        m_bAnimOffsetsUsedAsSpeed = 1;
        m_vAcc = G3DXVECTOR3();
        PreventEdgeFall();
    }

    // Here m_victim holds the pendulum, not an NPC. It is cleared either way, so the kill code's
    // HumanVictim never sees it.
    if (m_wasTouchedByPendulum) {
        if (m_state >= Z::BEAM_TOP && m_state <= Z::BEAM_BALANCING)
            m_beamHitThisFrame = 1;
        // The blow turns and pushes only a hero whom this frame moves: one whose
        // animation carries him, a vault or a climb above all, would be turned
        // about without being pushed and carried on backwards.
        if (m_victim && MovesByPhysics()) {
            const int coefficient = static_cast<CPendul*>(m_victim)->m_accCoefficient;
            // The hero turns to face against the pendulum and is pushed backwards, that is, along
            // the pendulum's direction. Example: pendulum direction 1000 gives hero direction
            // 3048, and the push points toward 1000.
            m_dir = m_desired_dir = (m_victim->dir + 2048) & 4095;
            const G3DXVECTOR3 push = Along(m_dir, -coefficient * PENDULUM_IMPULSE);
            m_vAcc.x += push.x;
            m_vAcc.y += push.y;
        }
        m_victim = nullptr;
        m_wasTouchedByPendulum = 0;
    }

    CheckPushedCrateGround();

    UpdateTarPits();

    // Consecutive frames spent walking or running; any other state resets the count to zero.
    m_nrFramesWalking = IsWalkLike(m_state) ? m_nrFramesWalking + 1 : 0;
    m_nrFramesRunning = IsRunLike(m_state) ? m_nrFramesRunning + 1 : 0;

    // Only these states are integrated; in the others the state step or its animation places the
    // hero.
    if (MovesByPhysics())
        UpdatePhysics();

    if (m_state == Z::JUMP || m_state == Z::HAWK_QUORVANATE || m_state == Z::WALL_RUN) {
        // The state is read before the grab tests, which may change it. Only a plain jump may then
        // catch a rope.
        const bool wasJump = m_state == Z::JUMP;
        if (!TryToGrabEdge() && !TryToClimbEdge() && wasJump)
            TryToGrabRope();
    }

    TurnToDesiredDir();
    UpdateSafePosition();
}

// States whose position comes from speed and acceleration against the world; the others do not
// pass through UpdatePhysics.
bool CActorHero::MovesByPhysics()
{
    if (IsIdleLike(m_state) || IsWalkLike(m_state) || IsRunLike(m_state) || IsInCombat())
        return true;
    switch (m_state) {
    case Z::CROUCH_ROLL:
    case Z::JUMP:
    case Z::CG_ATTACK_1:
    case Z::CG_KILL_SUCCESS:
    case Z::HAWK_QUORVANATE:
    case Z::WALL_SLIDE:
    case Z::FALL:
    case Z::LAND:
    case Z::WALL_RUN:
    case Z::AUTO_FALL:
    case Z::BASH_RUN:
    case Z::COMBAT_BLOCK_EVADE:
    case Z::BEAM_TOP: return true;
    default: return false;
    }
}

// A platform is tracked by its box's minimum corner. The hero moves by however far that corner
// moved since the last frame.
void CActorHero::UpdatePlatformCarry()
{
    m_bPlatformMoved = 0;
    if (!m_pRigidPlatform)
        return;
    Level* level = GetLevel();
    RigidWorld* world = level ? level->GetRigidWorld() : nullptr;
    if (!world)
        return;
    RigidAABOX* box = m_pRigidPlatform;
    // A platform disabled under a beam or hang state drops the hero; a hanger is lowered 1.89 m
    // first. Any other state just loses the platform. The state ranges rely on the enum order.
    if (world->IsAABoxDisabled(box)) {
        if (m_state >= Z::RUN_TO_BEAM && m_state <= Z::BEAM_BALANCING) {
            FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        } else if (m_state >= Z::HANGWALL_IDLE && m_state <= Z::HANGWALL_STRAFE) {
            m_vPos.z -= HANG_DROP;
            FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
        }
        m_pRigidPlatform = nullptr;
        return;
    }
    const G3DXVECTOR3 corner(box->bb.minX, box->bb.minY, box->bb.minZ);
    if (corner.x == m_vRigidPlatformOldPos.x && corner.y == m_vRigidPlatformOldPos.y &&
        corner.z == m_vRigidPlatformOldPos.z)
        return;
    // Example: corner from (2, 3, 1) to (2.5, 3, 1) moves the hero 0.5 m along x.
    const G3DXVECTOR3 delta(corner.x - m_vRigidPlatformOldPos.x, corner.y - m_vRigidPlatformOldPos.y,
                            corner.z - m_vRigidPlatformOldPos.z);
    m_vPos.x += delta.x;
    m_vPos.y += delta.y;
    m_vPos.z += delta.z;
    m_vRigidPlatformOldPos = corner;
    m_bPlatformMoved = 1;
    // Physics states are pushed out of any wall the carry put them in, and the ground is read
    // again from 0.64 m above the feet.
    if (IsPhysicsBasedState()) {
        PushOutOfWorld();
        m_ground_z = GetGroundZ(m_vPos.x, m_vPos.y, m_vPos.z + GROUND_REREAD);
        m_ground_point = m_tmp_collision_point;
        m_on_ground = m_ground_z == m_vPos.z;
    } else if (m_state == Z::HANGWALL_IDLE) {
        // The grip is tested again at the wall; a lost grip lets go.
        const int q = ((m_dir + 512) >> 10) & 3, dx = angle8_dx[2 * q], dy = angle8_dy[2 * q];
        const G3DXVECTOR3 p(m_vPos.x - dx * GRIP_BACK, m_vPos.y - dy * GRIP_BACK, m_vPos.z + GRIP_UP);
        GrabResult grab;
        if (!CanGrabAt(p, dx, dy, &grab) || grab.result != 1) {
            m_vPos.x -= delta.x;
            m_vPos.y -= delta.y;
            m_vPos.z -= delta.z;
            HangWallIdle2Fall();
        }
    }
}

// The hero's box is tested first; a carried crate's box is tested only when the hero's is clear.
void CActorHero::PushOutOfWorld()
{
    Level* level = GetLevel();
    RigidWorld* world = level ? level->GetRigidWorld() : nullptr;
    if (!world)
        return;
    AABOX box;
    GetCollisionBox(&box, m_vPos.x, m_vPos.y, m_vPos.z);
    G3DXVECTOR3 p;
    int hit = world->PenetrateAABox(box, &p);
    if (!hit && m_attachedObject && (m_attachedObject->m_actorType & KIND_CRATE)) {
        GetAttachedObjectCollisionBox(&box, m_vPos.x, m_vPos.y, m_vPos.z);
        hit = world->PenetrateAABox(box, &p);
    }
    if (!hit)
        return;
    // One axis only: the smallest non-zero push, z before x before y on ties.
    const GFIXED ax = std::abs(p.x), ay = std::abs(p.y), az = std::abs(p.z);
    int axis = -1;
    GFIXED best = 0;
    const GFIXED mags[3] = {az, ax, ay};
    for (int i = 0; i < 3; ++i)
        if (mags[i] != 0 && (axis < 0 || mags[i] < best)) {
            axis = i;
            best = mags[i];
        }
    if (axis == 0)
        m_vPos.z += p.z;
    else if (axis == 1)
        m_vPos.x += p.x;
    else if (axis == 2)
        m_vPos.y += p.y;
}

// Tests use position, the centimetre position written back on the last frame. The first sticky tar
// within 19 cm of height, inside its waypoint area, is taken.
void CActorHero::UpdateTarPits()
{
    Level* level = GetLevel();
    Tar* found = nullptr;
    if (level) {
        CGameResource& res = level->m_gameResource;
        for (int i = 0; i < level->m_numTarpits && level->m_tars; ++i) {
            Tar* t = level->m_tars[i];
            if (!t || !t->m_stickyActive || t->m_initialWP < 0 || t->m_initialWP >= res.m_nWaypoints)
                continue;
            const int dz = position.z - t->position.z;
            if (dz >= -TAR_HEIGHT_CM && dz <= TAR_HEIGHT_CM &&
                level->IsInsideWaypointArea(position.x, position.y, res.m_waypoints[t->m_initialWP], 0, -1)) {
                found = t;
                break;
            }
        }
    }
    FootPrints* prints = level ? level->m_pFootPrints : nullptr;
    // Footprints and movement limits change only on entering or leaving a pit, not on every frame
    // inside it.
    if (found && !m_tarpitAttached) {
        if (prints)
            prints->Enable(FOOTPRINTS_TAR_MAX, FOOTPRINTS_TAR_TEX, FOOTPRINTS_TAR_STEP);
        m_speedFactor = TAR_SPEED;
        SetMovementFlagOn(MOVE_FORCED_WALK);
        m_disableWallrun = 1;
    } else if (!found && m_tarpitAttached) {
        if (prints)
            prints->Enable(FOOTPRINTS_OUT_MAX, FOOTPRINTS_OUT_TEX, FOOTPRINTS_OUT_STEP);
        m_speedFactor = NORMAL_SPEED;
        SetMovementFlagOff(MOVE_FORCED_WALK);
        m_disableWallrun = 0;
    }
    m_tarpitAttached = found;
    if (!found)
        return;
    // A burning pit sheathes any drawn sword and burns the hero on every frame.
    if (found->IsBurning()) {
        if (HasSwordOut() || m_isSwordOut) {
            SetState(Z::IDLE);
            SwordHide();
            ActivateWeapon(WEAPON_SWORD, false, WEAPON_NONE);
            m_isSwordOut = 0;
        }
        HurtZabrin(TAR_BURN_DAMAGE, DAMAGE_FIRE);
    }
    // While the run timer lasts, the hero moves at 204/256, about 80 percent; otherwise walking is
    // forced at half speed. The speed limits scale by m_speedFactor / 256.
    if (m_tarpitRunTimer != 0) {
        m_speedFactor = TAR_RUN_SPEED;
        SetMovementFlagOff(MOVE_FORCED_WALK);
        m_disableWallrun = 0;
        --m_tarpitRunTimer;
    } else {
        m_speedFactor = TAR_SPEED;
        SetMovementFlagOn(MOVE_FORCED_WALK);
        m_disableWallrun = 1;
    }
    // Locking onto a pushable crate inside a pit keeps normal speed.
    if (m_state == Z::LOCK_ON_TO_PUSHABLE_CRATE)
        m_speedFactor = NORMAL_SPEED;
}

// Returns whether the slope changed the acceleration. sliding asks UpdatePhysics for the looser
// run speed limit. Only idle, walking and running states on steep ground are affected.
bool CActorHero::ApplySlope(bool& sliding)
{
    if (!m_on_ground || !IsSteepGround())
        return false;
    const bool idle = m_state == Z::IDLE, walk = IsWalkLike(m_state), run = IsRunLike(m_state);
    if (!idle && !walk && !run)
        return false;
    const RFace* f = m_ground_point.pFace;
    // Each component is the face normal's component times its z, scaled by SLOPE_ACCELERATION, so
    // a flat face (horizontal normal components zero) gives no sideways pull.
    const G3DXVECTOR3 s(FXMul(FXMul(f->nx, f->nz), SLOPE_ACCELERATION), FXMul(FXMul(f->ny, f->nz), SLOPE_ACCELERATION),
                        FXMul(FXMul(f->nz, f->nz), SLOPE_ACCELERATION));
    const bool climbing = FacesUphill();
    auto slideDown = [&]() {
        m_vAcc.x += 4 * s.x;
        m_vAcc.y += 4 * s.y;
        m_vAcc.z = (m_vAcc.z + s.z) * 4;
    };
    // An idle hero facing uphill holds still. With the slope-idle animation on a face no steeper
    // than SLOPE_IDLE_NZ, he is marked sliding but not pushed.
    if (idle) {
        if (climbing)
            return false;
        sliding = true;
        if (GetCurrentAnim() == ZabrinAnim::SLOPE_IDLE && f->nz >= SLOPE_IDLE_NZ)
            return false;
        slideDown();
        return true;
    }
    // Moving uphill, a runner is held back by half the slope's pull and a walker by a third.
    if (climbing) {
        if (run) {
            m_vAcc.x += s.x / 2;
            m_vAcc.y += s.y / 2;
            m_vAcc.z += s.z;
        } else {
            m_vAcc.x += s.x / 3;
            m_vAcc.y += s.y / 3;
            m_vAcc.z = (m_vAcc.z + s.z) / 3;
        }
        return true;
    }
    // Moving downhill, the hero's own acceleration on the axis where the normal leans most is
    // dropped before the slide is added. Only a walker is marked sliding.
    if (std::abs(f->ny) >= std::abs(f->nx))
        m_vAcc.y = 0;
    else
        m_vAcc.x = 0;
    slideDown();
    if (walk)
        sliding = true;
    return true;
}

// Position gains v·dt + a·dt²/2 and speed gains a·dt. dt is the level's time step, so slow motion
// shortens it. Example: dt 0.5 gives h = 0.125.
void CActorHero::Integrate(G3DXVECTOR3& pos, G3DXVECTOR3& spd)
{
    Level* level = GetLevel();
    const GFIXED dt = level ? level->GetTimeStep() : NORMAL_TIME_STEP;
    const GFIXED h = FXMul(dt, dt) / 2;
    pos = G3DXVECTOR3(m_vPos.x + FXMul(m_vSpd.x, dt) + FXMul(m_vAcc.x, h),
                      m_vPos.y + FXMul(m_vSpd.y, dt) + FXMul(m_vAcc.y, h),
                      m_vPos.z + FXMul(m_vSpd.z, dt) + FXMul(m_vAcc.z, h));
    spd = G3DXVECTOR3(m_vSpd.x + FXMul(m_vAcc.x, dt), m_vSpd.y + FXMul(m_vAcc.y, dt), m_vSpd.z + FXMul(m_vAcc.z, dt));
}

void CActorHero::UpdatePhysics()
{
    Level* level = GetLevel();

    // Area forces push the hero inside their boxes.
    m_wasTouchedByAreaForce = 0;
    if (level && level->actors[ACTOR_TYPE_AREA_FORCE]) {
        G3DXVECTOR3 sum;
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_AREA_FORCE]; ++i) {
            CAreaForce* f = static_cast<CAreaForce*>(level->actors[ACTOR_TYPE_AREA_FORCE][i]);
            if (!f || !f->IsActive())
                continue;
            const AABOX& b = f->m_aabox;
            // The force's box is widened 0.25 m on each side and reaches 1.8 m below its floor.
            // Forces add up, and any non-zero one interrupts the current state.
            if (m_vPos.x > b.minX - AREA_MARGIN_XY && m_vPos.x < b.maxX + AREA_MARGIN_XY &&
                m_vPos.y > b.minY - AREA_MARGIN_XY && m_vPos.y < b.maxY + AREA_MARGIN_XY &&
                m_vPos.z > b.minZ - AREA_BELOW && m_vPos.z < b.maxZ) {
                const G3DXVECTOR3 push = Along(f->m_fForceRotZ, f->m_fForce);
                sum.x += push.x;
                sum.y += push.y;
                if (f->m_fForce != 0) {
                    InterruptState(0, 0);
                    m_wasTouchedByAreaForce = 1;
                }
            }
        }
        m_vAcc.x += sum.x;
        m_vAcc.y += sum.y;
    }

    // -1 means no killer platform touched. A touch pushes the hero 0.1 m along the platform's
    // direction and turns him to face against it.
    if (m_touchedByKillerPlatformDir != -1) {
        const G3DXVECTOR3 push = Along(m_touchedByKillerPlatformDir, KILLER_PUSH);
        m_vAcc.x += push.x;
        m_vAcc.y += push.y;
        m_dir = m_desired_dir = (m_touchedByKillerPlatformDir + 2048) & 4095;
        m_touchedByKillerPlatformDir = -1;
    }

    // Acceleration pulls down only once m_timer reaches WALL_SLIDE_CLING; before that the hero
    // clings.
    if (m_state == Z::WALL_SLIDE)
        m_vAcc.z = m_timer < WALL_SLIDE_CLING ? -WALL_SLIDE_ACC : 0;

    bool sliding = false;
    const bool slideApplied = ApplySlope(sliding) && m_state == Z::IDLE;

    G3DXVECTOR3 pos, spd;
    Integrate(pos, spd);

    // On a beam with the balance key held, a diagonal step never leaves the beam
    // over a deep drop.
    if (m_state == Z::BEAM_TOP && m_ground_point.result == 2 && m_ground_point.pRigidAABOX &&
        m_right_trigger_pressed && !m_beamHitThisFrame && (((m_dir + 256) >> 9) & 1)) {
        const AABOX& b = m_ground_point.pRigidAABOX->bb;
        // Across the beam's short axis, a step within 0.16 m of an edge probes 0.32 m further out.
        // A drop of more than 0.48 m there keeps that coordinate as it was.
        auto keepOn = [&](GFIXED& c, GFIXED lo, GFIXED hi, GFIXED current, bool alongX) {
            int side = 0;
            if (c < lo + BEAM_EDGE)
                side = -1;
            else if (c > hi - BEAM_EDGE)
                side = 1;
            if (side == 0)
                return;
            const GFIXED probe = c + side * BEAM_PROBE;
            const GFIXED g = alongX ? GetGroundZ(probe, pos.y, pos.z + GROUND_REREAD)
                                    : GetGroundZ(pos.x, probe, pos.z + GROUND_REREAD);
            if (m_ground_z - g > BEAM_DROP)
                c = current;
        };
        if (b.maxY - b.minY > b.maxX - b.minX)
            keepOn(pos.x, b.minX, b.maxX, m_vPos.x, true);
        else
            keepOn(pos.y, b.minY, b.maxY, m_vPos.y, false);
    }

    // Speed limit of the state.
    GFIXED limit = m_speedFactor * (_MAX_SPEED / 256);
    if (m_state != Z::IDLE && m_state != Z::COMBAT_IDLE) {
        if (IsRunLike(m_state))
            limit = m_speedFactor * (_RUN_MAX_SPEED / 256);
        else if (IsWalkLike(m_state))
            limit = m_speedFactor * ((sliding ? _RUN_MAX_SPEED : _WALK_MAX_SPEED) / 256);
        if (m_state == Z::PUSHING_CRATE || m_state == Z::PULLING_CRATE || m_state == Z::IDLE_WITH_PUSHABLE_CRATE)
            limit = m_speedFactor * (_PUSH_CRATE_MAX_SPEED / 256);
    } else {
        // Idle friction halves the horizontal speed each frame, unless the slope pushed the hero
        // this frame.
        if (sliding)
            limit = m_speedFactor * (_RUN_MAX_SPEED / 256);
        if (!slideApplied) {
            spd.x /= 2;
            spd.y /= 2;
        }
    }
    switch (m_state) {
    case Z::IDLE_WITH_CRATE:
        spd.x /= 2;
        spd.y /= 2;
        break;
    case Z::BEAM_TOP: limit = m_speedFactor * (_WALK_MAX_SPEED / 256); break;
    case Z::JUMP:
        spd.x = spd.x * 15 / 16;
        spd.y = spd.y * 15 / 16;
        // The jump's highest point is kept as the start of the fall.
        if (m_vPos.z > m_fall_initial_z)
            m_fall_initial_z = m_vPos.z;
        break;
    case Z::LAND:
    case Z::NPC_PUSH_FAIL:
        spd.x = spd.x * 3 / 4;
        spd.y = spd.y * 3 / 4;
        break;
    case Z::BASH_RUN:
    // The position already moved by this frame's speed. Only the stored speed is cleared, and root
    // motion sets it again on the next frame.
    case Z::COMBAT_BLOCK_EVADE: spd = G3DXVECTOR3(); break;
    default: break;
    }
    // Horizontal length: the 64-bit sum of squares is shifted back to 16.16 before the root. The
    // clamp keeps the direction. Example: (3, 4) with limit 2.5 gives k 0.5 and (1.5, 2).
    GFIXED len = FXSqrt64((uint64_t)((int64_t)spd.x * spd.x + (int64_t)spd.y * spd.y) >> 16);
    if (len > limit) {
        const GFIXED k = FXDiv(limit, len);
        spd.x = FXMul(spd.x, k);
        spd.y = FXMul(spd.y, k);
        len = limit;
    }

    if (m_state != Z::IDLE && m_state != Z::AUTO_FALL)
        HandleAIBehaviour(pos, spd, len);

    const G3DXVECTOR3 oldPos = m_vPos;
    MoveAgainstWorld(pos, spd);
    // On the ground only if the move left the feet exactly at the ground height.
    m_on_ground = m_ground_z == m_vPos.z;

    StepDown(oldPos);

    // The crate states go back to the last position. Clearing the ground result makes
    // TakePlatformFromGround drop any platform.
    if (IsCrateWalk(m_state) && !m_on_ground) {
        m_vPos = oldPos;
        m_ground_point.result = 0;
        m_on_ground = 1;
    }

    // Wall runs and wall slides keep whatever platform they had.
    if (m_state != Z::WALL_RUN && m_state != Z::WALL_SLIDE)
        TakePlatformFromGround();

    // What the hero stands on: a beam puts it on the beam, a ladder top takes it down.
    if (m_on_ground) {
        // Only a rigid box (result 2) can be a beam or a ladder top. Leaving a beam returns
        // BEAM_TOP to idle, and a crate walker may not step onto one.
        RigidAABOX* box = m_ground_point.result == 2 ? m_ground_point.pRigidAABOX : nullptr;
        if (!box) {
            if (m_state == Z::BEAM_TOP)
                SetState(Z::IDLE);
        } else if (box->mat_id_face[0] != RIGID_KIND_BEAM) {
            if (m_state == Z::BEAM_TOP)
                SetState(Z::IDLE);
            if (box->mat_id_face[0] == RIGID_SIDE_LADDER && !m_attachedObject)
                ClimbDownToLadder();
        } else if (IsCrateWalk(m_state)) {
            m_vPos = oldPos;
        } else if (m_state != Z::BEAM_TOP && m_state != Z::FALL) {
            m_timer = 25;
            SetBeamStanceAnimation(m_ground_point);
            SetState(Z::BEAM_TOP);
        }
    }

    // -1 means no wall this frame; only an X or Y block asks CheckWallCollision. The torch run
    // reads m_collision_dir and m_collision_face_id for its wall test.
    m_collision_dir = -1;
    m_collision_face_id = -1;
    if (m_collision == COL_BLOCKED_Y || m_collision == COL_BLOCKED_X)
        CheckWallCollision(oldPos);
}

void CActorHero::StepDown(const G3DXVECTOR3& oldPos)
{
    // Walkers and runners that left the ground by less than 1.12 m are put back on it and nudged
    // forward, 0.107 m walking or 0.16 m running.
    if (m_on_ground)
        return;
    const bool walk = m_state == Z::WALK || m_state == Z::COMBAT_WALK;
    const bool run = IsRunState(m_state);
    if (!walk && !run)
        return;
    const GFIXED above = m_vPos.z - m_ground_z;
    if (above >= 0 && above < STEP_DOWN_LIMIT) {
        const int q = ((m_dir + 512) >> 10) & 3;
        const GFIXED shift = STEP_DOWN_SHIFT / (walk ? 3 : 2);
        m_vPos.z = m_ground_z;
        m_vPos.x += angle8_dx[2 * q] * shift;
        m_vPos.y += angle8_dy[2 * q] * shift;
        m_on_ground = 1;
        return;
    }
    if (!run)
        return;
    // Every third such frame, counted across gaps, lets the runner fall.
    if (++m_framesNotOnGround >= 3) {
        m_framesNotOnGround = 0;
        return;
    }
    m_vPos = oldPos;
    m_ground_z = oldPos.z;
    m_ground_point.result = 0;
    m_on_ground = 1;
}

void CActorHero::TakePlatformFromGround()
{
    if (m_on_ground && m_ground_point.result == 2 && m_ground_point.pRigidAABOX) {
        RigidAABOX* box = m_ground_point.pRigidAABOX;
        m_pRigidPlatform = box;
        // The corner is recorded now, so the next frame's carry sees only the platform's own
        // motion.
        m_vRigidPlatformOldPos = G3DXVECTOR3(box->bb.minX, box->bb.minY, box->bb.minZ);
    } else {
        m_pRigidPlatform = nullptr;
    }
}

// Angles run 0..4095. The gap halves each frame, across the wrap when it is over 2048. Example:
// 4000 to 100: (4000 + 100 + 4096) >> 1 = 4098, & 4095 = 2, half of the 196-step gap. A gap of 1
// snaps.
void CActorHero::TurnToDesiredDir()
{
    if (m_dir != m_desired_dir) {
        const int d = std::abs(m_desired_dir - m_dir);
        if (d == 1 || d == 4095)
            m_dir = m_desired_dir;
        else if (d < 2048)
            m_dir = (m_dir + m_desired_dir) >> 1;
        else
            m_dir = ((m_dir + m_desired_dir + 4096) >> 1) & 4095;
        // A crouching hero snaps once within 100 of the target, so small turns end at once.
        if (m_state == Z::CROUCH) {
            const int left = m_desired_dir - m_dir;
            if (left > -100 && left < 100)
                m_dir = m_desired_dir;
        }
    }
    m_dir &= 4095;
}

void CActorHero::UpdateSafePosition()
{
    auto remember = [this]() {
        m_vSafePos = m_vPos;
        if (m_on_ground)
            m_vSafePosOnGrnd = m_vPos;
        m_nSafeDir = m_dir;
    };
    // Where the hero stands clear, this frame's position, direction and ground position become the
    // ones to return to.
    if (IsColFree(m_vPos.x, m_vPos.y, m_vPos.z)) {
        remember();
        return;
    }
    // Only physics states are moved back; an animation-driven state may overlap the world.
    if (!IsPhysicsBasedState())
        return;
    PushOutOfWorld();
    if (IsColFree(m_vPos.x, m_vPos.y, m_vPos.z)) {
        remember();
    } else {
        // Still stuck after the push: back to the last clear position and direction.
        m_vPos = m_vSafePos;
        m_dir = m_nSafeDir;
    }
    m_desired_dir = m_dir;
    m_ground_z = GetGroundZ(m_vPos.x, m_vPos.y, m_vPos.z + GROUND_REREAD);
    m_ground_point = m_tmp_collision_point;
    const GFIXED gap = m_ground_z - m_vPos.z;
    // On the ground within ±0.113 m of it, looser than the exact test of the integration.
    m_on_ground = gap >= -SAFE_GROUND_BAND && gap <= SAFE_GROUND_BAND;
    TakePlatformFromGround();
    // Left clear, so this frame's wall tests see no block from the correction.
    m_collision = COL_FREE;
}

// ---- stage 2 ----

bool CActorHero::UpdateState(int& result)
{
    // A drawn sword turns plain idle, walk or run into its combat twin. The frame's state step is
    // skipped, and WriteBack still runs.
    if (HasSwordOut() && (m_state == Z::IDLE || m_state == Z::WALK || m_state == Z::RUN)) {
        SwordShow();
        ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
        if (m_state == Z::IDLE) {
            SetAnim(ZabrinAnim::SW_IDLE, ANIM_MODE);
            SetState(Z::COMBAT_IDLE);
        } else if (m_state == Z::WALK) {
            SetAnim(ZabrinAnim::AL_SWORD_STEP, ANIM_MODE);
            SetState(Z::COMBAT_WALK);
        } else {
            SetAnim(ZabrinAnim::SWORD_RUN, ANIM_MODE);
            SetState(Z::COMBAT_RUN);
        }
        return false;
    }
    switch (m_state) {
    case Z::IDLE: UpdateIdle(); break;
    case Z::CROUCH: UpdateCrouch(); break;
    case Z::CROUCH_ROLL: UpdateCrouchRoll(); break;
    case Z::WALK: UpdateWalk(); break;
    case Z::RUN:
    case Z::COMBAT_RUN_SHEATH:
    case Z::COMBAT_RUN_UNSHEATH:
    case Z::COMBAT_RUN: UpdateRun(); break;
    // The only case whose result can end the frame before WriteBack.
    case Z::WALL_JUMP: return UpdateWallJump(result);
    case Z::PREPARE_JUMP: UpdatePrepareJump(); break;
    case Z::JUMP: UpdateJump(); break;
    case Z::WALL_SLIDE: UpdateWallSlide(); break;
    case Z::FALL: UpdateFall(); break;
    case Z::LAND: UpdateLand(); break;
    case Z::WALL_RUN: UpdateWallRun(); break;
    case Z::AUTO_CLIMB: UpdateAutoClimb(); break;
    case Z::AUTO_FALL: UpdateAutoFall(); break;
    case Z::RUN_TO_BEAM: UpdateRunToBeam(); break;
    case Z::BEAM_TOP: UpdateBeamTop(); break;
    case Z::BEAM_BALANCE_LOST: UpdateBeamBalanceLost(); break;
    case Z::HANGWALL_IDLE: UpdateHangIdle(); break;
    case Z::HANGWALL_PULL_UP: UpdateHangPullUp(); break;
    case Z::HANGWALL_GET_DOWN: UpdateHangGetDown(); break;
    case Z::HANGWALL_STRAFE: UpdateHangStrafe(); break;
    case Z::LADDER_IDLE: UpdateLadderIdle(); break;
    case Z::LADDER_CLIMB: UpdateLadderClimb(); break;
    case Z::LADDER_GET_DOWN: UpdateLadderGetDown(); break;
    case Z::WALLCLIMB_IDLE:
    case Z::WALLCLIMB_MOVE:
    case Z::WALLCLIMB_STRAFE_JUMP:
    case Z::WALLCLIMB_EVADE_L:
    case Z::WALLCLIMB_EVADE_R: UpdateWallClimb(); break;
    case Z::ROPE_IDLE: UpdateRope(); break;
    case Z::HOOK_TROW: UpdateHookThrow(); break;
    case Z::DYING: UpdateDying(); break;
    case Z::DEAD:
    case Z::FAILURE: UpdateDeathClock(); break;
    case Z::TAKE_DAMAGE: UpdateBackToIdle(); break;
    case Z::USE_SUPPLY_BOX: UpdateUseSupplyBox(); break;
    case Z::BASH_RUN: UpdateBashRun(); break;
    case Z::UPGRADE_CHEER:
    case Z::UPGRADE_CHEER_SWORD:
    case Z::OPEN_CHEST: UpdateCheerOrChest(); break;
    case Z::START_OPEN_CHEST: UpdateStartOpenChest(); break;
    case Z::GHOST: UpdateGhost(); break;
    case Z::PICK_UP_CRATE:
    case Z::IDLE_WITH_CRATE:
    case Z::PUT_DOWN_CRATE:
    case Z::LOCK_ON_TO_PUSHABLE_CRATE:
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE:
    case Z::IDLE_WITH_PUSHABLE_CRATE:
    case Z::RELEASE_CRATE: UpdateCrates(); break;
    case Z::IDLE_WITH_TORCH:
    case Z::RUN_WITH_TORCH:
    case Z::THROW_TORCH:
    case Z::TAKE_TORCH_FROM_BOX: UpdateTorch(); break;
    case Z::CROSSBOW_IDLE_TAKE_OUT:
    case Z::CROSSBOW_IDLE_PUT_BACK:
    case Z::CROSSBOW_IDLE_SHOOT:
    case Z::CROSSBOW_IDLE_SHOOT_FLY: UpdateCrossbow(); break;
    case Z::BOMB_ARMED:
    case Z::BOMB_THROW:
    case Z::BOMB_DROPPED: UpdateBombs(); break;
    case Z::QUORVANATE: UpdateQuorvanate(); break;
    case Z::HAWK_QUORVANATE: UpdateHawkQuorvanate(); break;
    case Z::INTERROGATION: UpdateInterrogation(); break;
    case Z::KICK: UpdateKick(); break;
    case Z::NPC_PUSH_FAIL: UpdatePushFail(); break;
    case Z::CG_KILL_SUCCESS:
    case Z::CG_ATTACK_1: UpdateChargerMove(); break;
    default:
        // The sword-combat states run in the combat frame.
        break;
    }
    return false;
}

// ---- stage 3 ----

void CActorHero::WriteBack()
{
    // The drawn position is the physics position plus the animation offset. The offset is dropped
    // for these animations and states, and under root motion, which already moved the hero.
    int ox = 0, oy = 0;
    ConvertAnimOffsetsToWorldCoord(ox, oy, m_dir, m_nScale);
    const int anim = GetCurrentAnim();
    if (anim == ZabrinAnim::ZABRIN_BEAM_STANCE || anim == ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN ||
        anim == ANIM_PUTDOWN_TO_IDLE || m_state == Z::CROUCH_ROLL ||
        (m_state >= Z::BOMB_ARMED && m_state <= Z::BOMB_DROPPED) || m_state == Z::DEAD || m_state == Z::FAILURE ||
        m_bAnimOffsetsUsedAsSpeed)
        ox = oy = 0;
    position.x = MetresToCm(m_vPos.x) + ox;
    position.y = MetresToCm(m_vPos.y) + oy;
    position.z = MetresToCm(m_vPos.z);
    const GFIXED sx = CmToMetres(position.x), sy = CmToMetres(position.y);
    const bool fromPoint = anim == 90 || anim == 92 || (anim >= ANIM_BEAM_GRAB_FIRST && anim <= 121);
    // The shadow lies on the ground found from 1.8 m above the feet. For animations 90, 92 and
    // 118..121 the probe starts at the feet.
    const GFIXED ground = GetGroundZ(sx, sy, m_vPos.z + (fromPoint ? 0 : SHADOW_PROBE));
    m_shadow_pos = Vector3d(position.x, position.y, MetresToCm(ground));
    dir = m_dir;
    UpdateAttachPoint();

    // The trail follows the blade while a blow swings.
    if (m_swordTrail) {
        if (m_swordTrail->m_bIsUsed)
            m_swordTrail->Update();
        if (UseSwordTrail()) {
            AddSwordTrailPoints();
        } else {
            m_swordTrail->ClearPoints();
            m_swordTrail->m_bIsUsed = 0;
            m_swordTrail->m_isPlaneTrail = 1;
        }
    }
}

void CActorHero::AddSwordTrailPoints()
{
    // Marked used before the checks, so a frame without placeholders still keeps the trail.
    m_swordTrail->m_bIsUsed = 1;
    if (!m_pAnimation)
        return;
    m_pAnimation->BuildFrame();
    MAT hilt, tip;
    if (m_pAnimation->GetOrientedPlaceholder(hilt, 0, PH_SWORD_HILT, 8) < 0 ||
        m_pAnimation->GetOrientedPlaceholder(tip, 0, PH_SWORD_TIP, 8) < 0)
        return;
    // Hilt and tip are turned by the hero's direction and moved to his drawn position before being
    // added. The colour follows the sword upgrade, 0 without a profile.
    Vector3d a(hilt.m30 >> 8, hilt.m31 >> 8, hilt.m32 >> 8), b(tip.m30 >> 8, tip.m31 >> 8, tip.m32 >> 8);
    a.RotateZ(m_dir);
    b.RotateZ(m_dir);
    a += position;
    b += position;
    const CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    m_swordTrail->m_trailColor = profile ? profile->m_nSwordUpgrade : 0;
    m_swordTrail->AddSwordPoints(a.x, a.y, a.z, b.x, b.y, b.z);
}
