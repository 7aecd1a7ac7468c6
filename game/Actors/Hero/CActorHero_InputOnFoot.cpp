// The per-state input handlers of the hero on foot and in the air: standing,
// crouching, walking, running, jumping, wall slides and wall runs, landings, the
// stumble off an NPC and the debug ghost flight. Each runs after the frame set-up
// of handleKeys and sets state, animation, speed and acceleration; the update of
// the same frame integrates them.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "DebugCheats.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

using Z = ZabrinState;

namespace {

// The metre values are 16.16 fixed point with 65536 to a metre, so 18874 / 65536 ≈ 0.288 and 71434
// / 65536 ≈ 1.09. The two sound pairs are the first and last ids handed to getRand, which picks
// one sound from each range.
enum {
    STANDING_JUMP_IMPULSE = 18874, // 0.288 m
    WALL_RUN_START_REACH = 71434,  // 1.09 m above the feet
    WALL_LET_GO = 20971,           // 0.32 m away from the wall
    SWORD_SOUND_FIRST = 149,
    SWORD_SOUND_LAST = 152,
    BASH_SOUND_FIRST = 76,
    BASH_SOUND_LAST = 77,
    BASH_TARGET_SLOT = 12,
    ANIM_RUN_TO_STOP = 6,
    ANIM_WALK_TO_STOP = 4,
    ANIM_SHEATH = 100,
    ANIM_IDLE_TO_PUTDOWN = 345,
    ICON_GRAPPLING_POINT = 19
};

} // namespace

// The steps run in a fixed priority order: ghost, bomb, crouch, action, sword, crossbow, weapon
// toggles, then jump and movement. Each branch that takes the frame returns, so one press never
// starts two things.
void CActorHero::HandleKeysIdle(KeyFrame& in)
{
    // Airborne frames are left to the jump and fall handlers.
    if (!m_on_ground)
        return;
    // Speed and acceleration are zeroed so the ghost flight starts at rest.
    if (g_bCheatGhostMode) {
        m_vSpd = m_vAcc = G3DXVECTOR3();
        SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
        SetState(Z::GHOST);
        return;
    }
    // While MOVE_MONK_BLEND is on, bombs, crouching and drawing the sword are all refused.
    const bool blending = IsMovementFlagOn(MOVE_MONK_BLEND);
    // Y first tries a dagger throw. The frame returns early only when the throw is not started and
    // a bomb is then armed; otherwise it goes on.
    if (in.Pressed(Key_DS_Y) && !blending && !StartDaggerThrow(false) &&
        ArmSelectedBomb(ZabrinAnim::IDLE_TO_PUTDOWN, Z::BOMB_DROPPED))
        return;
    SearchForInteractionableActors();
    if (in.Held(Key_DS_L) && !blending && !m_tarpitAttached) {
        // On steep ground the crouch is refused and the rest of the frame is skipped.
        if (IsSteepGround())
            return;
        m_vSpd = G3DXVECTOR3();
        SetAnim(ZabrinAnim::CROUCH_IDLE, ANIM_MODE);
        SetState(Z::CROUCH);
        return;
    }
    if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_KICK)) {
        HandleActionKey(in.Pressed(Key_DS_KICK));
        return;
    }
    // The sword comes out on its toggle key, or on X or Y when nothing is selected and sword uses
    // are not zero. Outside IDLE the key is still used up but does nothing.
    if (!blending && (in.Pressed(KEY_TOGGLE_SWORD) || ((in.Pressed(Key_DS_X) || in.Pressed(Key_DS_Y)) &&
                                                       m_selectedWeapon == WEAPON_NONE &&
                                                       m_weaponNumUses[WEAPON_SWORD] != 0))) {
        if (m_state == Z::IDLE) {
            if (g_pGame)
                PlayHeroSound(g_pGame->getRand(SWORD_SOUND_FIRST, SWORD_SOUND_LAST));
            m_isSwordOut = 1;
            SetAnim(ZabrinAnim::SW_UNSHEATH, ANIM_MODE);
            SetState(Z::COMBAT_UNSHEATH);
            ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
        }
        return;
    }
    if (in.Pressed(KEY_TOGGLE_CROSSBOW)) {
        TakeOutCrossbow();
        return;
    }
    if (ToggleWeaponKeys(in.pressed))
        return;

    // Without a stick, only a jump matters. Steep ground forces a long jump, and elsewhere a
    // standing jump is prepared unless MOVE_NO_STANDING_JUMP is set.
    if (!in.moving) {
        if (!in.jump)
            return;
        m_bJumpKeyDisabled = 1;
        if (IsSteepGround()) {
            TakeOff(in, m_dir, JUMP_IMPULSE_LONG_H, JUMP_IMPULSE_LONG_V, ZabrinAnim::JUMP_LONG, false);
        } else if (IsMovementFlagOff(MOVE_NO_STANDING_JUMP)) {
            m_vSpd.z = 0;
            // The impulse is stored for PREPARE_JUMP to apply later, so this frame sets no upward
            // speed.
            m_fJumpImpulse = STANDING_JUMP_IMPULSE;
            SetAnim(ZabrinAnim::IDLE_TO_JUMP_PREP2, ANIM_MODE);
            SetState(Z::PREPARE_JUMP);
        }
        return;
    }

    m_desired_dir = in.dir;
    // A turn that TurnTest rates above 1 does not start a move. The hero ends in IDLE with zero
    // speed, and m_desired_dir already holds the new direction.
    if (TurnTest(m_dir, in.dir) > 1) {
        SetState(Z::WALK);
        SetState(Z::IDLE);
        m_vSpd = G3DXVECTOR3();
        return;
    }
    const bool walking = IsMovementFlagOn(MOVE_WALK);
    if (in.jump) {
        TakeOff(in, in.dir, JUMP_IMPULSE_SHORT_H, JUMP_IMPULSE_SHORT_V, ZabrinAnim::JUMP_SHORT, false);
        return;
    }
    const bool steep = IsSteepGround();
    const bool uphill = steep && FacesUphill();
    // Walking speed is 4 * m_speedFactor and running 16 * m_speedFactor, four times faster. Going
    // downhill on steep ground slides with zero speed; running uphill also starts with zero speed.
    if (walking) {
        if (!steep) {
            SetAnim(blending ? ZabrinAnim::MONK_WALK : ZabrinAnim::IDLE_WAIT_TO_WALK, ANIM_MODE);
            m_vSpd = Along(in.dir, 4 * m_speedFactor);
        } else if (uphill) {
            SetAnim(ZabrinAnim::WALK, ANIM_MODE);
            m_vSpd = Along(in.dir, 4 * m_speedFactor);
        } else {
            PlaySlideSound();
            SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
            m_vSpd = G3DXVECTOR3();
        }
        SetState(Z::WALK);
        return;
    }
    if (!steep) {
        SetAnim(ZabrinAnim::IDLE_WAIT_TO_WALK, ANIM_MODE);
        m_vSpd = Along(in.dir, 16 * m_speedFactor);
    } else if (uphill) {
        SetAnim(ZabrinAnim::SLOPE_UP_RUN, ANIM_MODE);
        m_vSpd = G3DXVECTOR3();
    } else {
        PlaySlideSound();
        SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
        m_vSpd = G3DXVECTOR3();
    }
    SetState(Z::RUN);
}

void CActorHero::HandleKeysCrouch(KeyFrame& in)
{
    if (!in.Held(Key_DS_L) || m_tarpitAttached) {
        // The standing box, tested as if standing: a low ceiling keeps the crouch.
        const ZabrinState::_enum s = m_state;
        // m_state is restored right after the test, so a failed test leaves the crouch untouched.
        m_state = Z::IDLE;
        const int free = IsColFree(m_vPos.x, m_vPos.y, m_vPos.z);
        m_state = s;
        if (free) {
            SetIdleAnim(ZabrinAnim::IDLE_WAIT);
            SetState(Z::IDLE);
        }
        return;
    }
    if (!in.moving)
        return;
    m_desired_dir = in.dir;
    // The roll starts only when the stick matches the facing exactly. Any other direction just
    // updates m_desired_dir.
    if (m_desired_dir == m_dir) {
        m_vSpd = Along(m_dir, CROUCH_SPEED);
        SetAnim(ZabrinAnim::CROUCH_ROLL_CROUCH, ANIM_MODE);
        SetState(Z::CROUCH_ROLL);
    }
}

void CActorHero::HandleKeysWalk(KeyFrame& in)
{
    if (!m_on_ground)
        return;
    // Only a request is recorded here, 2 to draw the sword and 1 to sheath it; this handler does
    // not act on it.
    if (IsMovementFlagOff(MOVE_MONK_BLEND)) {
        if ((in.Pressed(KEY_TOGGLE_SWORD) || in.Pressed(Key_DS_X) || in.Pressed(Key_DS_Y)) &&
            m_selectedWeapon == WEAPON_NONE && m_weaponNumUses[WEAPON_SWORD] != 0)
            m_sheatUnsheatSword = 2;
        else if (in.Pressed(KEY_TOGGLE_SWORD) && m_selectedWeapon == WEAPON_SWORD)
            m_sheatUnsheatSword = 1;
    }
    if (in.Pressed(Key_DS_Y) && ArmSelectedBomb(ZabrinAnim::WALK, Z::BOMB_ARMED))
        return;
    SearchForInteractionableActors();
    if (in.Held(Key_DS_L) && !m_tarpitAttached) {
        m_vSpd = G3DXVECTOR3();
        SetAnim(ZabrinAnim::CROUCH_IDLE, ANIM_MODE);
        SetState(Z::CROUCH);
        return;
    }
    if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_KICK)) {
        HandleActionKey(in.Pressed(Key_DS_KICK));
        return;
    }
    if (in.jump) {
        // Each chained jump rises higher: vertical impulse = JUMP_IMPULSE_SHORT_V +
        // JUMP_IMPULSE_SHORT_V2 * m_nJumpCount.
        if (ContinueJumpChain(GetCurrentAnim() == ZabrinAnim::JUMP_SHORT_LAND))
            TakeOff(in, in.dir, JUMP_IMPULSE_SHORT_H, JUMP_IMPULSE_SHORT_V + JUMP_IMPULSE_SHORT_V2 * m_nJumpCount,
                    ZabrinAnim::JUMP_SHORT, true);
        return;
    }
    if (in.moving) {
        KeepWalking(in.dir);
        return;
    }
    // If the walk never left its start-up animation, the hero goes straight to IDLE_WAIT;
    // otherwise the walk-to-stop animation plays.
    SetIdleAnim(GetCurrentAnim() == ZabrinAnim::IDLE_WAIT_TO_WALK ? (int)ZabrinAnim::IDLE_WAIT : (int)ANIM_WALK_TO_STOP);
    SetState(Z::IDLE);
}

void CActorHero::HandleKeysRun(KeyFrame& in)
{
    // The bash runs before the ground test, so it also works when airborne. It applies only in
    // plain RUN, not in the combat run states, and needs an actor in slot 12.
    if (m_state == Z::RUN && in.Pressed(Key_DS_A) && m_interactionableActors[BASH_TARGET_SLOT]) {
        if (g_pGame)
            PlayHeroSound(g_pGame->getRand(BASH_SOUND_FIRST, BASH_SOUND_LAST));
        SetState(Z::BASH_RUN);
        SetAnim(ZabrinAnim::BASH_RUN, ANIM_MODE);
        m_victim = m_interactionableActors[BASH_TARGET_SLOT];
        return;
    }
    if (!m_on_ground)
        return;
    // Here the sword's use count is checked first, so the toggle key alone draws it. The checks
    // are exclusive: one weapon key per frame.
    if (IsMovementFlagOff(MOVE_MONK_BLEND)) {
        if (m_weaponNumUses[WEAPON_SWORD] != 0 &&
            (in.Pressed(KEY_TOGGLE_SWORD) ||
             ((in.Pressed(Key_DS_X) || in.Pressed(Key_DS_Y)) && m_selectedWeapon == WEAPON_NONE)))
            m_sheatUnsheatSword = 2;
        else if (in.Pressed(KEY_TOGGLE_SWORD) && m_selectedWeapon == WEAPON_SWORD)
            m_sheatUnsheatSword = 1;
        else if (in.Pressed(KEY_TOGGLE_CROSSBOW))
            TakeOutCrossbow();
        else
            ToggleWeaponKeys(in.pressed);
    }
    if (in.Pressed(Key_DS_Y) && !StartDaggerThrow(true) && ArmSelectedBomb(ZabrinAnim::RUN_TO_BOMB_UP, Z::BOMB_ARMED))
        return;
    SearchForInteractionableActors();
    if (in.Held(Key_DS_L) && !m_tarpitAttached) {
        m_vSpd = Along(m_dir, CROUCH_SPEED);
        SetAnim(ZabrinAnim::RUN_ROLL_CROUCH, ANIM_MODE);
        SetState(Z::CROUCH_ROLL);
        return;
    }
    if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_KICK)) {
        if (!m_tarpitAttached)
            HandleActionKey(in.Pressed(Key_DS_KICK));
        return;
    }
    if (in.jump) {
        const int anim = GetCurrentAnim();
        bool chaining = anim == ZabrinAnim::JUMP_LONG_LAND || anim == ZabrinAnim::JUMP_LONG2_LAND ||
                        anim == ZabrinAnim::JUMP_LONG3_LAND;
        // A pending m_nJumpTimer counts as chaining and is cleared, so it serves one jump only.
        if (m_nJumpTimer > 0) {
            chaining = true;
            m_nJumpTimer = 0;
        }
        RunningJump(in, chaining);
        return;
    }
    if (in.moving) {
        RunningRedirect(in, ZabrinAnim::IDLE_WAIT_TO_WALK);
        return;
    }
    // The combat run states keep their sheath or unsheath animation at the current frame and only
    // stop the hero.
    if (m_state == Z::COMBAT_RUN_SHEATH) {
        m_vSpd = G3DXVECTOR3();
        SetAnimSameFrame(ANIM_SHEATH, ANIM_MODE);
        return;
    }
    if (m_state == Z::COMBAT_RUN_UNSHEATH) {
        m_vSpd = G3DXVECTOR3();
        SetAnimSameFrame(ZabrinAnim::SW_UNSHEATH, ANIM_MODE);
        return;
    }
    // Stopping halves the horizontal speed instead of zeroing it; for example (32, 0) becomes (16,
    // 0).
    m_vSpd.x /= 2;
    m_vSpd.y /= 2;
    m_vSpd.z = 0;
    SetIdleAnim(ANIM_RUN_TO_STOP);
    SetState(Z::IDLE);
}

void CActorHero::RunningJump(const KeyFrame& in, bool chaining)
{
    if (!ContinueJumpChain(chaining))
        return;
    // Below 32 * m_speedFactor the jump is short. Beyond a chain count of 2, takeOffAnim stays -1
    // when it is passed to TakeOff.
    const bool slow = HorizontalSpeed() < m_speedFactor * 32;
    int takeOffAnim = -1;
    if (m_nJumpCount == 0)
        takeOffAnim = slow ? ZabrinAnim::JUMP_SHORT : ZabrinAnim::JUMP_LONG;
    else if (m_nJumpCount == 1)
        takeOffAnim = ZabrinAnim::JUMP_LONG2;
    else if (m_nJumpCount == 2)
        takeOffAnim = ZabrinAnim::JUMP_LONG3;
    // Example: a fast run with m_nJumpCount 2 takes off with JUMP_IMPULSE_LONG_V + 2 *
    // JUMP_IMPULSE_LONG_V2 and JUMP_LONG3.
    if (slow)
        TakeOff(in, in.dir, JUMP_IMPULSE_SHORT_H, JUMP_IMPULSE_SHORT_V + JUMP_IMPULSE_SHORT_V2 * m_nJumpCount,
                takeOffAnim, true);
    else
        TakeOff(in, in.dir, JUMP_IMPULSE_LONG_H, JUMP_IMPULSE_LONG_V + JUMP_IMPULSE_LONG_V2 * m_nJumpCount,
                takeOffAnim, true);
}

void CActorHero::RunningRedirect(const KeyFrame& in, int stopAnim)
{
    // Acceleration along the stick is added on every call, whether or not the direction changed.
    const G3DXVECTOR3 a = Along(in.dir, 8 * m_speedFactor);
    m_vAcc.x += a.x;
    m_vAcc.y += a.y;
    if (in.dir != m_desired_dir) {
        const int d = TurnTest(m_dir, in.dir);
        // When the stick changes, TurnTest decides. Below 2 the speed keeps its size and turns to
        // the stick, at 2 it is also halved (64 becomes 32), and from 3 up it stops and stopAnim
        // plays.
        if (d < 3) {
            GFIXED len = HorizontalSpeed();
            if (d == 2)
                len /= 2;
            const G3DXVECTOR3 s = Along(in.dir, len);
            m_vSpd.x = s.x;
            m_vSpd.y = s.y;
        } else {
            m_vSpd.x = m_vSpd.y = 0;
            SetAnim(stopAnim, ANIM_MODE);
        }
    }
    m_desired_dir = in.dir;
    m_vSpd.z = 0;
}

void CActorHero::HandleKeysJump(KeyFrame& in)
{
    // HandleKeysRope sets m_ropeTimerNext to ROPE_HOOK_DELAY. It counts down here by one each
    // frame, and at 0 the hook is tried without a press. After that it falls to -1, which the rope
    // handler reads as free to search again.
    if (HookFromTheAir(in.Pressed(Key_DS_A) || m_ropeTimerNext == 0))
        return;
    if (m_ropeTimerNext >= 0)
        --m_ropeTimerNext;
    // Holding B while rising adds the impulse to both acceleration and speed, which lengthens the
    // climb.
    if (in.Held(Key_DS_B) && m_vSpd.z >= 0) {
        m_vAcc.z += JUMP_DYNAMIC_IMPULSE_Z;
        m_vSpd.z += JUMP_DYNAMIC_IMPULSE_Z;
    }
    if (in.moving) {
        const G3DXVECTOR3 a = Along(in.dir, JUMP_DYNAMIC_IMPULSE_XY);
        m_vAcc.x += a.x;
        m_vAcc.y += a.y;
        m_vSpd.x += a.x;
        m_vSpd.y += a.y;
    }
}

void CActorHero::HandleKeysWallSlide(KeyFrame& in)
{
    if (in.jump && WallJump(JUMP_IMPULSE_WALL_SLIDE_H, JUMP_IMPULSE_WALL_SLIDE_V))
        return;
    if (!in.moving && !in.Pressed(Key_DS_L))
        return;
    // Rounds the facing to the nearest of four quadrants, with 1024 units per quarter turn. For
    // example, 3700 + 512 = 4212, 4212 >> 10 = 4, and 4 & 3 = 0.
    const int q = ((m_dir + 512) >> 10) & 3;
    // A stick into the wall starts a wall run that may rise at most 1.09 m above the current feet.
    if (in.dir4 == q && !m_disableWallrun) {
        m_vSpd = G3DXVECTOR3();
        m_wall_run_max_z = m_vPos.z + WALL_RUN_START_REACH;
        SetAnim(ZabrinAnim::WALLRUNNING_CYCLE, ANIM_MODE);
        SetState(Z::WALL_RUN);
    } else if (in.dir4 == ((q + 2) & 3) || in.Pressed(Key_DS_L)) {
        m_vPos.x -= angle8_dx[2 * q] * WALL_LET_GO;
        m_vPos.y -= angle8_dy[2 * q] * WALL_LET_GO;
        m_vSpd = G3DXVECTOR3();
        Drop();
    }
}

void CActorHero::HandleKeysLand(KeyFrame& in)
{
    const bool steepDown = IsSteepGround() && !FacesUphill();
    // With no stick, only a steep downhill landing changes anything: it becomes a slide in IDLE.
    if (!in.moving) {
        if (steepDown) {
            PlaySlideSound();
            SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
            SetState(Z::IDLE);
        }
        return;
    }
    if (m_grab_activated)
        return;
    if (steepDown) {
        PlaySlideSound();
        SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
    }
    // A slide animation already playing is kept, and only the state changes to walk or run.
    const bool sliding = GetCurrentAnim() == ZabrinAnim::SLOPE_DOWN_SLIDE;
    if (IsMovementFlagOn(MOVE_WALK)) {
        SetState(Z::WALK);
        if (!sliding)
            SetAnim(ZabrinAnim::WALK, ANIM_MODE);
    } else {
        SetState(Z::RUN);
        if (!sliding)
            SetAnim(ZabrinAnim::RUN, ANIM_MODE);
    }
}

void CActorHero::HandleKeysWallRun(KeyFrame& in)
{
    if (in.jump && WallJump(JUMP_IMPULSE_WALL_RUN_H, JUMP_IMPULSE_WALL_RUN_V))
        return;
    if (in.moving) {
        m_vAcc = G3DXVECTOR3();
        // The hero is held still during the run-up animation, then rises at WALL_RUN_SPEED.
        // Releasing the stick drops him.
        m_vSpd = GetCurrentAnim() == ZabrinAnim::RUN_TO_WALLRUNNING ? G3DXVECTOR3()
                                                                     : G3DXVECTOR3(0, 0, WALL_RUN_SPEED);
        return;
    }
    m_vSpd = G3DXVECTOR3();
    Drop();
}

void CActorHero::HandleKeysAutoFall()
{
    m_vAcc = G3DXVECTOR3();
    int cx = 0, cy = 0;
    ConvertAnimOffsetsToWorldCoord(cx, cy, m_dir, m_nSpeedAnimOffsetX, m_nSpeedAnimOffsetY, m_nScale);
    // The offsets are scaled to fixed point over 100, so cx = 50 gives 50 * 65536 / 100 = 32768.
    // The 64-bit cast keeps the shift from overflowing.
    m_vSpd = G3DXVECTOR3((GFIXED)(((int64_t)cx << 16) / 100), (GFIXED)(((int64_t)cy << 16) / 100), 0);
    // The offsets are cleared so they turn into speed only once.
    m_nSpeedAnimOffsetX = m_nSpeedAnimOffsetY = m_nSpeedAnimOffsetZ = 0;
    m_nAnimOffsetX = m_nAnimOffsetY = m_nAnimOffsetZ = 0;
}

void CActorHero::HandleKeysPushFail(KeyFrame& in)
{
    SearchForInteractionableActors();
    if (!in.moving)
        return;
    // Direction is 0–4095 per turn. When the two values sit on opposite sides of 0, 4096 is added
    // to the low one. For example, a = 4000 and b = 100 become 4000 and 4196, a gap of 196.
    int a = in.dir & 4095, b = m_PushFailedDir & 4095;
    if (a > 3071 && b <= 1024)
        b += 4096;
    else if (b > 3071 && a <= 1024)
        a += 4096;
    // A stick within 1536 units (135°) of the failed push direction keeps the hero still.
    if (a - b <= 1536 && b - a <= 1536)
        return;
    m_desired_dir = in.dir;
    if (IsMovementFlagOn(MOVE_WALK)) {
        m_vSpd = Along(in.dir, 4 * m_speedFactor);
        SetAnim(IsMovementFlagOn(MOVE_MONK_BLEND) ? ZabrinAnim::MONK_WALK : ZabrinAnim::IDLE_WAIT_TO_WALK, ANIM_MODE);
        SetState(Z::WALK);
    } else {
        m_vSpd = Along(in.dir, 16 * m_speedFactor);
        SetAnim(ZabrinAnim::IDLE_WAIT_TO_WALK, ANIM_MODE);
        SetState(Z::RUN);
    }
}

bool CActorHero::HookFromTheAir(bool use)
{
    // The icon shows whenever a point is found and blending is off, even when `use` is false. A
    // hook is tried only when `use` is set.
    if (IsMovementFlagOff(MOVE_MONK_BLEND) && FindGrapplingPoint(nullptr))
        if (Level* level = GetLevel())
            level->SetInteraction(ICON_GRAPPLING_POINT);
    return use && TryToUseGrapplingHook();
}

void CActorHero::HandleKeysGhost(KeyFrame& in)
{
    m_vAcc = G3DXVECTOR3();
    if (in.moving) {
        const G3DXVECTOR3 a = Along(in.dir, GHOST_ACC);
        m_vAcc.x += a.x;
        m_vAcc.y += a.y;
        m_desired_dir = in.dir;
    }
    // L lowers and R raises the ghost; only acceleration is set, and the update integrates it.
    if (in.Held(Key_DS_L))
        m_vAcc.z -= GHOST_ACC;
    if (in.Held(Key_DS_R))
        m_vAcc.z += GHOST_ACC;
    // Once the cheat is switched off, the ghost stops and falls from where it is.
    if (!g_bCheatGhostMode) {
        m_vSpd = G3DXVECTOR3();
        Drop();
    }
}
