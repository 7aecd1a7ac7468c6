// The player's input, once per frame before the hero's update: the jump latch,
// the wanted heading from the stick or the direction keys, the walk and blend
// flags, the debug cheats, the quick draw, the choice of the per-state handler,
// and the moves several handlers share (take-off, jump chain, wall jump, drop,
// dagger throw).
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/ZabrinAnim.h"
#include "DebugCheats.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"

using Z = ZabrinState;

namespace {

enum {
    // A fall start of -100 m lies below the ground, so Fall2Land sees a negative height and the
    // landing does no damage.
    SKY_DROP_FALL_Z = -100 * 65536, // a fall from here never hurts
    FLY_STEP = 20971,               // 0.32 m
    FLY_PUSH = 5242,                // 0.08 m
    TAR_RUN_FRAMES = 18,
    ICON_TAR = 1,
    ICON_SHIELD_GUARD = 25,
    ICON_MONKS = 18,
    BASH_TARGET_SLOT = 12,
    GUARD_REACH_CM = 300,
    MONK_REACH_CM = 349,
    CROWD_HEIGHT_CM = 70,
    GUARD_ANGLE = 341,
    KIND_CIVILIAN = 1,
    APPEARANCE_MONK_1 = 20,
    APPEARANCE_MONK_2 = 21,
    CAMERA_FRAMES_ON_TURN = 5,
    CROSSBOW_HAND_PLACEHOLDER = 1,
    CROSSBOW_TAKE_OUT_ANIM = 160,
    WHOOSH_FIRST = 144,
    WHOOSH_LAST = 146
};
// Shield guards with this actor flag are never offered as a bash target.
const u32 FLAG_IMMUNE = 1u << 28;

// The stick gives a four-way heading in these states.
bool UsesFourWayStick(int state)
{
    // In these states the stick heading comes from GetCrtAngle4Dir rather than the free angle.
    return state == Z::BEAM_TOP || state == Z::IDLE_WITH_PUSHABLE_CRATE || state == Z::PUSHING_CRATE ||
           state == Z::PULLING_CRATE || state == Z::CROUCH;
}

bool IsCrateAxisState(int state)
{
    return state == Z::PUSHING_CRATE || state == Z::PULLING_CRATE || state == Z::IDLE_WITH_PUSHABLE_CRATE;
}

// Wraps only once, so it expects 0 to 8191. For example, 3072 + 2048 = 5120 wraps to 1024. A full
// turn is 4096 units.
int Wrap4096(int a)
{
    return a > 4095 ? a - 4096 : a;
}

// The horizontal speed turned onto the nearest of the eight headings, its length kept.
void SnapToNearestOctant(G3DXVECTOR3* v)
{
    // A zero vector has no angle and is left as it is.
    if (v->x == 0 && v->y == 0)
        return;
    const int heading = (Atan2i(v->x, v->y) + 1024) & 4095;
    // Adding 256 and masking with 0xE00 rounds to the nearest multiple of 512, one octant. A
    // heading of 700 gives 956 & 0xE00 = 512.
    CActor::SnapVectorToAngle(((heading + 256) & 0xE00) & 4095, v);
}

} // namespace

int CActorHero::TurnTest(int fromDir, int toDir)
{
    // Adding 256 and shifting by 9 gives the nearest octant index, 0 to 7.
    int d = (((toDir + 256) >> 9) & 7) - (((fromDir + 256) >> 9) & 7);
    if (d < 0)
        d += 8;
    // The result is the shorter way round, 0 to 4 octants. From 0 to 3584 the octants are 0 and 7,
    // so d = 7, which becomes 1.
    if (d > 4)
        d = 8 - d;
    return d;
}

void CActorHero::handleKeys(int& keyCurrent, int& keyPressed, CInputJoystick* joystick)
{
    Level* level = GetLevel();
    RigidWorld* world = level ? level->GetRigidWorld() : nullptr;
    const bool cheats = g_pGame && g_pGame->g_cheatsEnabled;

    // Drop-from-the-sky cheat.
    if (cheats && (keyCurrent & Key_DS_L) && (keyCurrent & Key_DS_R) && (keyCurrent & Key_DS_X)) {
        if (world)
            m_vPos.z = world->m_vWorldMax.z;
        m_vSpd.z = m_vAcc.z = 0;
        SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
        SetState(Z::FALL);
        m_fall_initial_z = SKY_DROP_FALL_Z;
        return;
    }

    // The jump latch: one press, one jump.
    if (!(keyCurrent & Key_DS_B))
        m_bJumpKeyDisabled = 0;
    // Jump skill -1, the level's jump-disabled timer or tar disable jumping. B is also cleared
    // from both masks, so no later handler sees it.
    if (m_jumpSkill == -1 || (level && level->m_jumpDisabledTimer > 0) || m_tarpitAttached) {
        m_bJumpKeyDisabled = 1;
        keyCurrent &= ~(int)Key_DS_B;
        keyPressed &= ~(int)Key_DS_B;
    }
    KeyFrame in;
    in.cur = keyCurrent;
    in.pressed = keyPressed;
    // The jump counts only while B is held and the latch is armed. Take-offs close the latch, and
    // releasing B opens it again.
    in.jump = in.Held(Key_DS_B) && !m_bJumpKeyDisabled;

    // These states ignore all input past the latch.
    switch (m_state) {
    case Z::QUORVANATE:
    case Z::HAWK_QUORVANATE:
    case Z::KICK:
    case Z::COMBAT_SHEATH:
    case Z::COMBAT_UNSHEATH:
    case Z::TAKE_DAMAGE:
        return;
    default:
        break;
    }

    // Direction.
    b_moving = 0;
    in.dir = m_dir;
    bool walkInput = false;
    const int moveType = joystick ? joystick->GetCrtMovementType() : 0;
    if (moveType != 0) {
        in.moving = true;
        walkInput = moveType == 1;
        in.dir = UsesFourWayStick(m_state) ? joystick->GetCrtAngle4Dir() : joystick->GetCrtAngle();
    } else if (in.Held(Key_LEFT)) {
        in.moving = true;
        // Key headings: down 0, right 1024, up 2048, left 3072. Diagonals fall between them, for
        // example left and up give 2560.
        in.dir = in.Held(Key_UP) ? 2560 : in.Held(Key_DOWN) ? 3584 : 3072;
    } else if (in.Held(Key_RIGHT)) {
        in.moving = true;
        in.dir = in.Held(Key_UP) ? 1536 : in.Held(Key_DOWN) ? 512 : 1024;
    } else if (in.Held(Key_UP)) {
        in.moving = true;
        in.dir = 2048;
    } else if (in.Held(Key_DOWN)) {
        in.moving = true;
        in.dir = 0;
    }
    // dir_offset turns the input by the camera.
    if (in.moving)
        in.dir = Wrap4096(in.dir + dir_offset);

    // Crates move along the facing axis only.
    if (IsCrateAxisState(m_state)) {
        const int diff = m_dir - in.dir;
        // Within a quarter turn of the facing, the heading snaps to the facing. The exact opposite
        // heading is kept, and any other heading stops the move.
        if (diff >= -512 && diff <= 512)
            in.dir = m_dir;
        else if (in.dir != Wrap4096(m_dir + 2048))
            in.moving = false;
    }
    b_moving = in.moving;

    // A newly pressed quarter turn; only a real press is turned by the camera.
    if (moveType == 2)
        in.dir4 = joystick->GetCrtAngle4DirIdx();
    else if (in.Pressed(Key_LEFT))
        in.dir4 = 3;
    else if (in.Pressed(Key_RIGHT))
        in.dir4 = 1;
    else if (in.Pressed(Key_UP))
        in.dir4 = 2;
    else if (in.Pressed(Key_DOWN))
        in.dir4 = 0;
    // A negative dir4 means no new press. Otherwise the quarter is turned by the camera and
    // rounded: dir4 1 with an offset of 1024 gives (2048 + 512) >> 10 = 2.
    if (dir_offset != 0 && in.dir4 >= 0)
        in.dir4 = ((Wrap4096(in.dir4 * 1024 + dir_offset) + 512) >> 10) & 3;

    // Camera re-alignment.
    u8 changedNow = 0;
    WasDirectionChanged(m_dir, in.dir, m_bWasDirectionChanged, changedNow);
    // A change of direction restarts the camera steps, except on the rope or on a climbing wall.
    if (m_bWasDirectionChanged && m_state != Z::ROPE_IDLE &&
        !(m_state >= Z::WALLCLIMB_IDLE && m_state <= Z::WALLCLIMB_EVADE_R)) {
        m_nCurrentStepToUpdateCamera = 0;
        m_nFramesToNotUpdate = 0;
    }
    // A fresh turn caps the camera's hold to 5 frames, unless the hero is sliding down a slope.
    if (changedNow && GetCurrentAnim() != ZabrinAnim::SLOPE_DOWN_SLIDE) {
        if (m_nFramesToNotUpdate > CAMERA_FRAMES_ON_TURN)
            m_nFramesToNotUpdate = CAMERA_FRAMES_ON_TURN;
        m_nCurrentStepToUpdateCamera = 0;
    }

    // Tar: a press of the action key runs for a moment.
    if (m_tarpitAttached && (m_state == Z::WALK || m_state == Z::RUN)) {
        // In tar, a press of the action key sets an 18-frame run, during which the walk flag stays
        // off.
        if (in.Pressed(Key_DS_A))
            m_tarpitRunTimer = TAR_RUN_FRAMES;
        if (level)
            level->SetInteraction(ICON_TAR);
    }

    // Nearby NPCs: a shield guard ahead while running, monks to blend with.
    bool nearMonks = false;
    if (m_tarpitRunTimer == 0 && level) {
        // The bash slot is cleared every frame, so a target lasts only while a guard is seen. With
        // several guards in reach, the last one scanned wins.
        m_interactionableActors[BASH_TARGET_SLOT] = nullptr;
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
            CActor* a = level->actors[ACTOR_TYPE_HUMAN] ? level->actors[ACTOR_TYPE_HUMAN][i] : nullptr;
            if (!a || !a->IsActive())
                continue;
            const int dx = a->position.x - position.x, dy = a->position.y - position.y;
            const int dz = a->position.z - position.z;
            // NPCs more than 70 cm above or below the hero are ignored.
            if (std::abs(dz) > CROWD_HEIGHT_CM)
                continue;
            // The guard must be within 300 cm on each axis and within 341 of 4096 units of the
            // facing, about 30 degrees, while the hero runs.
            if ((a->m_actorType & KIND_SHIELD_GUARD) && !a->getActorFlag(FLAG_IMMUNE) && m_state == Z::RUN) {
                if (std::abs(dx) <= GUARD_REACH_CM && std::abs(dy) <= GUARD_REACH_CM &&
                    std::abs(AngleDiff(dx, dy, m_dir)) <= GUARD_ANGLE) {
                    level->SetInteraction(ICON_SHIELD_GUARD);
                    m_interactionableActors[BASH_TARGET_SLOT] = a;
                }
            } else if ((a->m_actorType & KIND_CIVILIAN)) {
                const int look = static_cast<CActorDummy*>(a)->m_appearence;
                if ((look == APPEARANCE_MONK_1 || look == APPEARANCE_MONK_2) && std::abs(dx) <= MONK_REACH_CM &&
                    std::abs(dy) <= MONK_REACH_CM) {
                    level->SetInteraction(ICON_MONKS);
                    nearMonks = true;
                    // The first monk found ends the scan.
                    break;
                }
            }
        }
    }

    // Walk and blend flags.
    SetMovementFlagOff(MOVE_WALK | MOVE_MONK_BLEND);
    const bool blendState = m_state == Z::IDLE || m_state == Z::COMBAT_IDLE || m_state == Z::WALK ||
                            m_state == Z::COMBAT_WALK || m_state == Z::RUN || m_state == Z::COMBAT_RUN;
    // Holding action or kick near monks blends the hero in: the sword is put away, and he prays
    // when idle or walks as a monk otherwise.
    if (nearMonks && (in.Held(Key_DS_A) || in.Held(Key_DS_KICK)) && blendState) {
        SetMovementFlagOn(MOVE_WALK | MOVE_MONK_BLEND);
        if (m_selectedWeapon != WEAPON_NONE) {
            ActivateWeapon(WEAPON_SWORD, false, WEAPON_NONE);
            SwordHide();
            m_isSwordOut = 0;
        }
        const int anim = GetCurrentAnim();
        if (anim != ZabrinAnim::PRAY_IDLE && anim != ZabrinAnim::MONK_WALK)
            SetAnim((m_state == Z::IDLE || m_state == Z::COMBAT_IDLE) ? ZabrinAnim::PRAY_IDLE : ZabrinAnim::MONK_WALK,
                    ANIM_MODE);
    } else if (IsMovementFlagOn(MOVE_FORCED_WALK) || ((walkInput || in.Held(Key_DS_R)) && !IsInCombat())) {
        SetMovementFlagOn(MOVE_WALK);
    }
    // A running tar push overrides any walk request.
    if (m_tarpitAttached && m_tarpitRunTimer != 0)
        SetMovementFlagOff(MOVE_WALK);

    m_right_trigger_pressed = in.Held(Key_DS_R);

    // Fly cheat.
    if (in.Held(Key_F2)) {
        // The fly cheat rises FLY_STEP each frame, capped at the world top.
        m_on_ground = 0;
        m_vPos.z += FLY_STEP;
        if (world && m_vPos.z > world->m_vWorldMax.z)
            m_vPos.z = world->m_vWorldMax.z;
        m_vSpd.z = FLY_STEP;
        if (in.moving) {
            const G3DXVECTOR3 push = Along(in.dir, FLY_PUSH);
            m_vSpd.x += push.x;
            m_vSpd.y += push.y;
            const GFIXED len = HorizontalSpeed();
            // The horizontal speed is scaled back to FLY_STEP. A speed twice that length gives k =
            // 0.5.
            if (len > FLY_STEP) {
                const GFIXED k = FXDiv(FLY_STEP, len);
                m_vSpd.x = FXMul(m_vSpd.x, k);
                m_vSpd.y = FXMul(m_vSpd.y, k);
            }
            m_desired_dir = in.dir;
        }
        SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
        SetState(Z::FALL);
        m_fall_initial_z = SKY_DROP_FALL_Z;
    }

    // The input points away from the facing.
    const int q1 = (in.dir + 512) & 0xC00, q2 = (m_dir + 512) & 0xC00;
    // Each heading is rounded to a quarter. Opposite quarters differ by 2048: a facing of 0
    // against an input of 2100 gives 0 and 2048, so the flag is true.
    m_grab_activated = (q1 - q2 == 2048 || q2 - q1 == 2048);

    // Gravity is reset every frame before the handlers run.
    m_vAcc = G3DXVECTOR3(0, 0, -GRAVITY_ACC);

    // Quick draw: the stride continues with the sword in hand.
    if ((m_state == Z::IDLE || m_state == Z::WALK || m_state == Z::RUN) && IsMovementFlagOff(MOVE_MONK_BLEND) &&
        (in.Pressed(Key_DS_X) || in.Pressed(Key_DS_Y)) &&
        (m_selectedWeapon == WEAPON_SWORD || m_selectedWeapon == WEAPON_NONE) && m_weaponNumUses[WEAPON_SWORD] != 0) {
        m_isSwordOut = 1;
        if (m_state == Z::IDLE) {
            // SetAnimSameFrame keeps the stride's phase while swapping in the sword animation.
            SetAnimSameFrame(ZabrinAnim::SW_IDLE, ANIM_MODE);
            SetState(Z::COMBAT_IDLE);
        } else if (m_state == Z::WALK) {
            SetAnimSameFrame(ZabrinAnim::AL_SWORD_STEP, ANIM_MODE);
            SetState(Z::COMBAT_WALK);
        } else {
            SetAnimSameFrame(ZabrinAnim::SWORD_RUN, ANIM_MODE);
            SetState(Z::COMBAT_RUN);
        }
        ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
        SwordShow();
    }

    // Counts the frames block is held during a hit; it resets otherwise.
    if (m_state == Z::COMBAT_HIT && in.Held(Key_DS_BLOCK))
        ++m_BlockTimer;
    else
        m_BlockTimer = 0;

    // The combat handler runs first and may change m_state, so the dispatch below uses the new
    // state.
    if (IsInCombat())
        HandleKeysCombat(in.cur, in.pressed, in.dir);

    switch (m_state) {
    case Z::IDLE:
    case Z::COMBAT_IDLE: HandleKeysIdle(in); break;
    case Z::CROUCH: HandleKeysCrouch(in); break;
    case Z::WALK:
    case Z::COMBAT_WALK: HandleKeysWalk(in); break;
    case Z::RUN:
    case Z::COMBAT_RUN_SHEATH:
    case Z::COMBAT_RUN_UNSHEATH:
    case Z::COMBAT_RUN: HandleKeysRun(in); break;
    case Z::JUMP: HandleKeysJump(in); break;
    case Z::FALL: HookFromTheAir(in.Pressed(Key_DS_A)); break;
    case Z::WALL_SLIDE: HandleKeysWallSlide(in); break;
    case Z::LAND: HandleKeysLand(in); break;
    case Z::WALL_RUN: HandleKeysWallRun(in); break;
    case Z::AUTO_FALL: HandleKeysAutoFall(); break;
    case Z::NPC_PUSH_FAIL: HandleKeysPushFail(in); break;
    case Z::DEAD:
    case Z::FAILURE:
        // In death or failure, action skips the message only when the level allows it.
        if (in.Pressed(Key_DS_A) && level && level->m_bMsgSkippable)
            m_timer = 0;
        break;
    case Z::GHOST: HandleKeysGhost(in); break;
    case Z::CARRY_CRATE_WALK:
    case Z::IDLE_WITH_CRATE:
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE:
    case Z::IDLE_WITH_PUSHABLE_CRATE: HandleKeysCrate(in); break;
    case Z::CARRY_TORCH_WALK:
    case Z::IDLE_WITH_TORCH:
    case Z::RUN_WITH_TORCH: HandleKeysTorch(in); break;
    case Z::BEAM_TOP: HandleKeysBeamTop(in); break;
    case Z::BEAM_BALANCE_LOST: HandleKeysBeamBalanceLost(in); break;
    case Z::BEAM_BALANCING: HandleKeysBeamBalancing(in); break;
    case Z::HANGWALL_IDLE: HandleKeysHanging(in); break;
    case Z::LADDER_IDLE: HandleKeysLadderIdle(in); break;
    case Z::LADDER_CLIMB: HandleKeysLadderClimb(in); break;
    case Z::WALLCLIMB_IDLE: HandleKeysWallClimbIdle(in); break;
    case Z::WALLCLIMB_EVADE_L:
    case Z::WALLCLIMB_EVADE_R: HandleKeysWallClimbEvade(in); break;
    case Z::ROPE_IDLE: HandleKeysRope(in); break;
    case Z::BOMB_ARMED: HandleKeysBombArmed(in.cur, in.dir); break;
    // Passes -1 as the angle when there is no joystick.
    case Z::CROSSBOW_IDLE: HandleKeysCrossbowIdle(in.pressed, joystick ? joystick->GetCrtAngle() : -1); break;
    case Z::SILENT_KILL_IDLE:
    case Z::SILENT_KILL_IDLE_FROM_GRAB: HandleKeysSilentKill(in); break;
    default: break;
    }
}

// ---- shared moves ----

void CActorHero::TakeOff(const KeyFrame& in, int dir, int h, int v, int anim, bool chained)
{
    // Closing the latch makes a held B unable to jump again until it is released.
    m_bJumpKeyDisabled = 1;
    if (!chained)
        m_nJumpCount = 0;
    const int d8 = (dir + 256) & 0xE00;
    if (in.moving)
        m_desired_dir = d8;
    // m_dir always becomes d8. A moving input also stores it as the desired heading.
    m_dir = in.moving ? m_desired_dir : d8;
    const G3DXVECTOR3 impulse = Along(m_dir, h, v);
    m_vSpd.x += impulse.x;
    m_vSpd.y += impulse.y;
    m_vSpd.z += impulse.z;
    // The impulse adds to the current speed, and the sum is turned onto an octant with its length
    // kept.
    SnapToNearestOctant(&m_vSpd);
    m_on_ground = 0;
    m_pRigidPlatform = nullptr;
    if (anim >= 0)
        SetAnim(anim, ANIM_MODE);
    SetState(Z::JUMP);
    // The fall height for Fall2Land counts from the take-off.
    m_fall_initial_z = m_vPos.z;
}

bool CActorHero::ContinueJumpChain(bool chaining)
{
    if (!chaining) {
        m_nJumpCount = 0;
        return true;
    }
    // A count of -1 marks an exhausted chain until a call with chaining false resets it.
    if (m_nJumpCount < 0) {
        m_bJumpKeyDisabled = 1;
        return false;
    }
    // With m_jumpSkill 2, chained jumps one and two pass; the third makes 3 > 2 and is refused.
    if (++m_nJumpCount > m_jumpSkill) {
        m_nJumpCount = -1;
        m_bJumpKeyDisabled = 1;
        return false;
    }
    return true;
}

bool CActorHero::WallJump(int h, int v)
{
    Level* level = GetLevel();
    if (!level || !level->m_activeWallJump)
        return false;
    m_bJumpKeyDisabled = 1;
    // The facing is rounded to an octant, then turned half round: 700 becomes 512, then 2560.
    m_dir = (((m_dir + 256) & 0xE00) + 2048) & 4095;
    // The speed is replaced, not added to.
    m_vSpd = Along(m_dir, h, v);
    SnapToNearestOctant(&m_vSpd);
    m_desired_dir = m_dir;
    m_on_ground = 0;
    m_pRigidPlatform = nullptr;
    m_nJumpCount = 0;
    SetAnim(ZabrinAnim::WALLRUNNING_TO_JUMP, ANIM_MODE);
    SetState(Z::JUMP);
    m_fall_initial_z = m_vPos.z;
    return true;
}

void CActorHero::Drop()
{
    SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
    SetState(Z::FALL);
    m_fall_initial_z = m_vPos.z;
}

bool CActorHero::StartDaggerThrow(bool running)
{
    static const int standing[4] = {ZabrinAnim::THROW_DAGGER, ZabrinAnim::IDLE_TRDAGGER1_IDLE,
                                    ZabrinAnim::IDLE_TRDAGGER2_IDLE, ZabrinAnim::IDLE_TRDAGGER3_IDLE};
    static const int runningAnims[4] = {ZabrinAnim::THROW_DAGGER_RUN, ZabrinAnim::RUN_TRDAGGER1_RUN,
                                        ZabrinAnim::RUN_TRDAGGER2_RUN, ZabrinAnim::RUN_TRDAGGER3_RUN};
    // The frame at which each throw releases, by the same random index r as the animation tables.
    static const u8 releaseFrame[4] = {1, 5, 5, 2};
    if (m_selectedWeapon != WEAPON_DAGGERS || m_weaponNumUses[WEAPON_DAGGERS] <= 0)
        return false;
    const int anim = GetCurrentAnim();
    // Standing throws start only from IDLE_WAIT or TIRED_IDLE, running ones only from RUN.
    if (running ? anim != ZabrinAnim::RUN : (anim != ZabrinAnim::IDLE_WAIT && anim != ZabrinAnim::TIRED_IDLE))
        return false;
    Level* level = GetLevel();
    const int r = level ? level->getRand(0, 3) : 0;
    m_throwDaggerFrame = releaseFrame[r];
    m_throwingDagger = 1;
    if (!running && g_pGame)
        PlayHeroSound(g_pGame->getRand(WHOOSH_FIRST, WHOOSH_LAST));
    SetAnim(running ? runningAnims[r] : standing[r], ANIM_MODE);
    return true;
}

bool CActorHero::IsSteepGround()
{
    // The ground counts as steep when the probe hit a face (result 1) whose normal z is at most
    // FLAT_NZ.
    return m_ground_point.result == 1 && m_ground_point.pFace && m_ground_point.pFace->nz <= FLAT_NZ;
}

bool CActorHero::FacesUphill()
{
    const int k = ((m_dir + 256) >> 9) & 7;
    // The facing's octant picks the unit step tested for climbing.
    return TestIfClimbingSlope(angle8_dx[k], angle8_dy[k]);
}

void CActorHero::PlaySlideSound()
{
    // The slide sound is not restarted while it is still playing.
    if (!IsHeroSoundPlaying(SND_SLOPE_SLIDE))
        PlayHeroSound1D(SND_SLOPE_SLIDE);
}

void CActorHero::TakeOutCrossbow()
{
    m_isSwordOut = 0;
    SetState(Z::CROSSBOW_IDLE_TAKE_OUT);
    SetAnim(CROSSBOW_TAKE_OUT_ANIM, ANIM_MODE);
    ActivateWeapon(WEAPON_CROSSBOW, true, WEAPON_NONE);
    // The hand placeholder is written only when the slot index lies inside the object array.
    if (m_actorObjectsPH && SLOT_CROSSBOW < m_nbActorObjects)
        m_actorObjectsPH[SLOT_CROSSBOW] = CROSSBOW_HAND_PLACEHOLDER;
}
