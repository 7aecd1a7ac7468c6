// The player's input while the hero is off the ground on a structure: standing or
// balancing on a beam, hanging from a ledge or below a beam, on a ladder, on a
// climbable wall and on a rope; and the three hanging moves (pull up, let go,
// shuffle sideways) that the frame's steps use as well.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

using Z = ZabrinState;

namespace {

enum {
    PULL_UP_FORWARD = 34078,   // 0.52 m
    HANG_HEIGHT = 123863,      // 1.89 m: the hands above the feet
    LET_GO_BACK = 20971,       // 0.32 m
    HANG_STRAFE_SPEED = 3932,  // 0.06 m per frame
    THIN_BEAM = 11795,         // 0.18 m: at most this is a thin beam
    BALANCE_FRAMES = 25,
    BALANCE_LOSS_PAUSE = 800,  // frames of zabrinFallCD after a random loss
    BALANCE_LOSS_ROLL = 95,    // getRand(0, 100) above this loses the balance
    BEAM_TUTORIAL = 0x10000,
    BEAM_JUMP_H = 20970,
    BEAM_JUMP_V = 23068,
    BALANCING_JUMP_H = 25164,
    HANG_BEAM_JUMP_H = 16776,
    BEAM_SIDE_PLACE = 16384,   // 0.25 m beyond a beam side
    BEAM_SIDE_PROBE = 24576,   // 0.375 m
    ABOVE_BEAM = 117964,       // 1.8 m: balancing stands this much higher than hanging
    LADDER_SPEED = 9437,       // 0.144 m per frame
    WALLCLIMB_STEP = 41943,    // 0.64 m
    WALLCLIMB_JUMP = 83886,    // 1.28 m
    WALLCLIMB_OFF_WALL = 16384, // 0.25 m
    WALLCLIMB_TOP_REACH = 191363, // 2.92 m
    WALLCLIMB_FACE_GAP = 5242, // 0.08 m
    EVADE_FRAMES = 50,
    ROPE_OMEGA_LOSS = 16 << 16,
    ROPE_HOOK_DELAY = 4,       // frames from the jump off the rope to the next throw
    ICON_GRAPPLING_POINT = 19
};

int Snap8(int dir)
{
    return ((dir + 256) & 0xE00) & 4095;
}

// The point `d` beyond the beam side that quadrant q faces (x for an east-west
// quadrant, y for a north-south one); the other coordinates stay.
G3DXVECTOR3 BeyondBeamSide(const G3DXVECTOR3& pos, const AABOX& b, int q, GFIXED d)
{
    G3DXVECTOR3 p = pos;
    const int sx = angle8_dx[2 * q], sy = angle8_dy[2 * q];
    if (sx == 1)
        p.x = b.maxX + d;
    else if (sx == -1)
        p.x = b.minX - d;
    else if (sy == 1)
        p.y = b.maxY + d;
    else
        p.y = b.minY - d;
    return p;
}

} // namespace

// ---- the hanging moves ----

BOOL CActorHero::HangWallIdle2PullUp()
{
    const int q = QuadrantOf(m_dir), sx = angle8_dx[2 * q], sy = angle8_dy[2 * q];
    if (!IsColFree(m_vPos.x + sx * PULL_UP_FORWARD, m_vPos.y + sy * PULL_UP_FORWARD, m_vPos.z + HANG_HEIGHT))
        return false;
    SetAnim(ZabrinAnim::HANGWALL_PULL_UP, ANIM_MODE);
    SetState(Z::HANGWALL_PULL_UP);
    return true;
}

BOOL CActorHero::HangWallIdle2Fall()
{
    const int q = QuadrantOf(m_dir);
    m_vPos.x -= angle8_dx[2 * q] * LET_GO_BACK;
    m_vPos.y -= angle8_dy[2 * q] * LET_GO_BACK;
    m_vSpd = G3DXVECTOR3();
    Drop();
    return true;
}

void CActorHero::HangWallIdle2Strafe(int quadrant, BOOL left)
{
    const int q = quadrant & 3;
    m_vSpd = G3DXVECTOR3(angle8_dx[2 * q] * HANG_STRAFE_SPEED, angle8_dy[2 * q] * HANG_STRAFE_SPEED, 0);
    SetAnim(left ? ZabrinAnim::HANGWALL_STRAFE_LEFT : ZabrinAnim::HANGWALL_STRAFE_RIGHT, ANIM_MODE);
    SetState(Z::HANGWALL_STRAFE);
}

// The sideways shuffle for a stick quadrant i beside the facing quadrant t;
// nothing when i is t or its opposite.
void CActorHero::StrafeFromHang(int i, int t)
{
    if (i == ((t + 1) & 3))
        HangWallIdle2Strafe(i, true);
    else if (i == ((t + 3) & 3))
        HangWallIdle2Strafe(i, false);
}

// ---- beams ----

void CActorHero::HandleKeysBeamTop(KeyFrame& in)
{
    Level* level = GetLevel();
    const int startAnim = GetCurrentAnim();

    // The balance clock: refilled while the player balances; a walk may lose it
    // now and then, a thin beam always.
    if (zabrinFallCD > 0) {
        m_timer = BALANCE_FRAMES;
    } else if (in.moving && level && level->getRand(0, 100) > BALANCE_LOSS_ROLL) {
        level->StartTutorial(BEAM_TUTORIAL);
        m_timer = 0;
        zabrinFallCD = BALANCE_LOSS_PAUSE;
    } else {
        m_timer = BALANCE_FRAMES;
    }
    if (m_pRigidPlatform && FindBeamsWidth(m_pRigidPlatform->bb) <= THIN_BEAM)
        m_timer = 0;

    if (in.Pressed(KEY_TOGGLE_DAGGERS))
        ActivateWeapon(WEAPON_DAGGERS, m_selectedWeapon != WEAPON_DAGGERS, WEAPON_NONE);
    if (HookFromTheAir(in.Pressed(Key_DS_A)))
        return;

    if (in.jump) {
        m_dir = m_desired_dir = Snap8(m_dir);
        TakeOff(in, m_dir, BEAM_JUMP_H, BEAM_JUMP_V, ZabrinAnim::JUMP_LONG, false);
        return;
    }

    if (in.Pressed(Key_DS_Y) && m_selectedWeapon == WEAPON_DAGGERS && m_weaponNumUses[WEAPON_DAGGERS] > 0 &&
        (startAnim == ZabrinAnim::ZABRIN_BEAM_WALK || startAnim == ZabrinAnim::ZABRIN_BEAM_STANCE ||
         startAnim == ZabrinAnim::BEAM_SPIDER_IDLE)) {
        m_throwingDagger = 1;
        m_throwDaggerFrame = 1;
        SetAnim(in.moving ? ZabrinAnim::BEAM_WALK_DAGGER : ZabrinAnim::BEAM_IDLE_DAGGER, ANIM_MODE);
    }

    if (in.moving) {
        if (startAnim != ZabrinAnim::ZABRIN_BEAM_WALK)
            SetAnim(ZabrinAnim::ZABRIN_BEAM_WALK, ANIM_MODE);
        KeepWalking(in.dir);
        return;
    }
    if (m_bIsAnimEnded || in.dir != m_desired_dir || startAnim == ZabrinAnim::ZABRIN_BEAM_WALK) {
        RigidAABOX* beam = m_pRigidPlatform;
        if (!beam) {
            // The beam's box was taken away (a script disabled it): let go.
            m_vSpd = G3DXVECTOR3();
            Drop();
            return;
        }
        const AABOX& b = beam->bb;
        const int q = QuadrantOf(m_dir);
        const bool along = IsLongInY(b) ? angle8_dy[2 * q] != 0 : angle8_dx[2 * q] != 0;
        SetAnim(along ? ZabrinAnim::ZABRIN_BEAM_STANCE : ZabrinAnim::BEAM_SPIDER_IDLE, ANIM_MODE);
    }
    m_vSpd = G3DXVECTOR3();
}

void CActorHero::HandleKeysBeamBalanceLost(KeyFrame& in)
{
    if (!in.moving)
        zabrinFall = false;
    if (m_pRigidPlatform && FindBeamsWidth(m_pRigidPlatform->bb) > THIN_BEAM &&
        (in.Held(Key_DS_R) || !zabrinFall)) {
        m_timer = BALANCE_FRAMES;
        SetAnim(ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN, ANIM_MODE);
        SetState(Z::BEAM_TOP);
    }
}

void CActorHero::HandleKeysBeamBalancing(KeyFrame& in)
{
    if (in.jump) {
        m_bJumpKeyDisabled = 1;
        if (!IsBeamBox(m_pRigidPlatform))
            return;
        m_dir = m_desired_dir = Snap8(m_dir);
        m_vPos = BeyondBeamSide(m_vPos, m_pRigidPlatform->bb, QuadrantOf(m_dir), BEAM_SIDE_PLACE);
        m_vPos.z -= ABOVE_BEAM;
        TakeOff(in, m_dir, BALANCING_JUMP_H, BEAM_JUMP_V, ZabrinAnim::JUMP_LONG, false);
        return;
    }
    if (in.Held(Key_DS_R) && in.moving) {
        const int a = QuadrantOf(in.dir), b = QuadrantOf(m_dir);
        if (a == b || a == ((b + 2) & 3)) {
            if (m_bIsAnimEnded)
                SetAnim(ZabrinAnim::BEAM_GRABED_BALANCE, ANIM_MODE);
            return;
        }
    }
    SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
    SetState(Z::HANGWALL_IDLE);
    m_vPos.z -= ABOVE_BEAM;
}

// ---- hanging ----

void CActorHero::HandleKeysHanging(KeyFrame& in)
{
    RigidAABOX* box = m_pRigidPlatform;
    if (!box)
        return; // the hanging step lets go
    if (IsBeamBox(box))
        HandleKeysHangingBelowBeam(in, *box);
    else
        HandleKeysHangingOnLedge(in);
}

void CActorHero::HandleKeysHangingBelowBeam(KeyFrame& in, RigidAABOX& beam)
{
    const AABOX& b = beam.bb;
    if (in.jump) {
        m_dir = Snap8(m_dir);
        m_bJumpKeyDisabled = 1;
        const int q = QuadrantOf(m_dir);
        const G3DXVECTOR3 probe = BeyondBeamSide(m_vPos, b, q, BEAM_SIDE_PROBE);
        if (!IsColFree(probe.x, probe.y, probe.z))
            return;
        m_vPos = BeyondBeamSide(m_vPos, b, q, BEAM_SIDE_PLACE);
        TakeOff(in, m_dir, HANG_BEAM_JUMP_H, BEAM_JUMP_V, ZabrinAnim::JUMP_LONG, false);
        return;
    }
    if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_L)) {
        HangWallIdle2Fall();
        return;
    }
    if (!in.moving)
        return;
    const int t = QuadrantOf(m_desired_dir);
    if (in.dir4 == t) {
        if (FindBeamsWidth(b) > THIN_BEAM && IsColFree(m_vPos.x, m_vPos.y, m_vPos.z + HANG_HEIGHT)) {
            m_vPos.z += ABOVE_BEAM;
            m_dir = m_desired_dir = (in.dir4 * 1024 + 3072) & 4095;
            SetAnim(ZabrinAnim::ZABRIN_BEAM_CLIMB, ANIM_MODE);
            SetState(Z::HANGWALL_PULL_UP);
        }
    } else if (in.dir4 != ((t + 2) & 3)) {
        StrafeFromHang(QuadrantOf(in.dir), t);
    } else if (in.Held(Key_DS_R)) {
        if (GetCurrentAnim() != ZabrinAnim::BEAM_GRABED_BALANCE) {
            m_vPos.z += ABOVE_BEAM;
            SetAnim(ZabrinAnim::BEAM_GRABED_BALANCE, ANIM_MODE);
            SetState(Z::BEAM_BALANCING);
        }
    } else {
        // Over to the beam's other side when there is room.
        const G3DXVECTOR3 probe = BeyondBeamSide(m_vPos, b, t, BEAM_SIDE_PROBE);
        if (IsColFree(probe.x, probe.y, probe.z)) {
            m_desired_dir = (m_desired_dir + 2048) & 4095;
            m_vPos = BeyondBeamSide(m_vPos, b, t, BEAM_SIDE_PLACE);
        }
    }
}

void CActorHero::HandleKeysHangingOnLedge(KeyFrame& in)
{
    if (in.jump) {
        m_bJumpKeyDisabled = 1;
        HangWallIdle2PullUp();
        return;
    }
    if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_L)) {
        HangWallIdle2Fall();
        return;
    }
    if (!in.moving)
        return;
    const int t = QuadrantOf(m_dir);
    if (in.dir4 == t)
        HangWallIdle2PullUp();
    else if (in.dir4 == ((t + 2) & 3))
        HangWallIdle2Fall();
    else
        StrafeFromHang(QuadrantOf(in.dir), t);
}

// ---- ladders ----

// The climbing speed the stick asks for on a ladder: up toward it, down away
// from it; false for a sideways stick.
bool CActorHero::LadderSpeedFromStick(const KeyFrame& in)
{
    const int a = QuadrantOf(in.dir), b = QuadrantOf(m_dir);
    if (a == b)
        m_vSpd = G3DXVECTOR3(0, 0, LADDER_SPEED);
    else if (a == ((b + 2) & 3))
        m_vSpd = G3DXVECTOR3(0, 0, -LADDER_SPEED);
    else
        return false;
    return true;
}

void CActorHero::HandleKeysLadderIdle(KeyFrame& in)
{
    if (in.jump && WallJump(JUMP_IMPULSE_WALL_SLIDE_H, JUMP_IMPULSE_WALL_SLIDE_V))
        return;
    if (in.moving && LadderSpeedFromStick(in)) {
        SetAnim(ZabrinAnim::LADDER_CLIMB_C, ANIM_MODE);
        SetState(Z::LADDER_CLIMB);
    }
}

void CActorHero::HandleKeysLadderClimb(KeyFrame& in)
{
    if (in.moving) {
        LadderSpeedFromStick(in);
        return;
    }
    if (m_bIsAnimEnded) {
        m_vSpd = G3DXVECTOR3();
        SetState(Z::LADDER_IDLE);
        SetAnim(ZabrinAnim::LADDER_IDLE, ANIM_MODE);
    }
}

// ---- climbable walls ----

// The climbing animation of an up or down step: the two alternate.
int CActorHero::NextWallClimbAnim(int first, int second)
{
    m_timer = m_timer == 0 ? 1 : 0;
    return m_timer == 0 ? first : second;
}

void CActorHero::HandleKeysWallClimbIdle(KeyFrame& in)
{
    const bool evadeLeft = in.Held(Key_DS_L);
    if (evadeLeft || in.Held(Key_DS_R)) {
        if (GetCurrentAnim() == ZabrinAnim::ROPELADDER_IDLE) {
            m_timer = EVADE_FRAMES;
            SetAnim(evadeLeft ? ZabrinAnim::ROPELADDER_EVADE_L_S : ZabrinAnim::ROPELADDER_EVADE_R_S, ANIM_MODE);
            SetState(evadeLeft ? Z::WALLCLIMB_EVADE_L : Z::WALLCLIMB_EVADE_R);
        }
        return;
    }
    if (!in.moving) {
        if (in.jump)
            WallJump(JUMP_IMPULSE_WALL_SLIDE_H, JUMP_IMPULSE_WALL_SLIDE_V);
        return;
    }
    m_vSpd = G3DXVECTOR3();
    const int u = QuadrantOf(m_dir), v = QuadrantOf(in.dir);
    const int sx = angle8_dx[2 * u], sy = angle8_dy[2 * u];
    if (v == u) {
        m_vSpd.z = WALLCLIMB_STEP;
        const int anim = NextWallClimbAnim(ZabrinAnim::ROPELADDER_IDLE_U1_IDLE, ZabrinAnim::ROPELADDER_IDLE_U2_IDLE);
        if (TryWallClimbMove(anim) || !m_pRigidPlatform)
            return;
        // At the top: over the edge when there is room above it.
        const AABOX& b = m_pRigidPlatform->bb;
        if (b.maxZ - m_vPos.z > WALLCLIMB_TOP_REACH)
            return;
        G3DXVECTOR3 p = m_vPos;
        SnapToAABOXFace(&p, b, m_dir, WALLCLIMB_FACE_GAP, 0);
        p.z = b.maxZ - HANG_HEIGHT;
        if (IsColFree(p.x + sx * PULL_UP_FORWARD, p.y + sy * PULL_UP_FORWARD, b.maxZ)) {
            m_vPos = p;
            m_vSpd.z = 0;
            HangWallIdle2PullUp();
        }
        return;
    }
    if (v == ((u + 2) & 3)) {
        if (in.jump) {
            m_bJumpKeyDisabled = 1;
            LetGoOfWall();
            return;
        }
        m_vSpd.z = -WALLCLIMB_STEP;
        if (!TryWallClimbMove(NextWallClimbAnim(ZabrinAnim::ROPELADDER_IDLE_D1_IDLE, ZabrinAnim::ROPELADDER_IDLE_D2_IDLE)))
            LetGoOfWall();
        return;
    }
    const bool left = v == ((u + 1) & 3);
    const int wx = angle8_dx[2 * v], wy = angle8_dy[2 * v];
    if (in.jump) {
        m_bJumpKeyDisabled = 1;
        const GFIXED tx = m_vPos.x + wx * WALLCLIMB_JUMP, ty = m_vPos.y + wy * WALLCLIMB_JUMP;
        if (IsColFree(tx - sx * WALLCLIMB_OFF_WALL, ty - sy * WALLCLIMB_OFF_WALL, m_vPos.z) &&
            CanWallClimbAt(m_dir, tx, ty, m_vPos.z, true) == 0) {
            m_vSpd = G3DXVECTOR3(wx * WALLCLIMB_JUMP, wy * WALLCLIMB_JUMP, 0);
            SetAnim(left ? ZabrinAnim::ROPELADDER_JUMP_L : ZabrinAnim::ROPELADDER_JUMP_R, ANIM_MODE);
            SetState(Z::WALLCLIMB_STRAFE_JUMP);
        }
        return;
    }
    m_vSpd = G3DXVECTOR3(wx * WALLCLIMB_STEP, wy * WALLCLIMB_STEP, 0);
    TryWallClimbMove(left ? ZabrinAnim::ROPELADDER_IDLE_L_IDLE : ZabrinAnim::ROPELADDER_IDLE_R_IDLE);
}

void CActorHero::HandleKeysWallClimbEvade(KeyFrame& in)
{
    const bool left = m_state == Z::WALLCLIMB_EVADE_L;
    if (in.Held(left ? Key_DS_L : Key_DS_R))
        return;
    SetAnim(left ? ZabrinAnim::ROPELADDER_EVADE_L_R : ZabrinAnim::ROPELADDER_EVADE_R_R, ANIM_MODE);
    SetState(Z::WALLCLIMB_IDLE);
}

// ---- ropes ----

void CActorHero::LeaveRope()
{
    if (m_pRope)
        m_pRope->UnlinkActor();
    m_pRope = nullptr;
    m_nGrapplingHookState = 0;
}

void CActorHero::FlyOffRope()
{
    // The rope swings on slower, free for the next one to grab.
    if (m_pRope)
        m_pRope->m_nOmega -= ROPE_OMEGA_LOSS;
    LeaveRope();
    m_dir = m_desired_dir;
    m_on_ground = 0;
    m_pRigidPlatform = nullptr;
    m_nJumpCount = 0;
}

void CActorHero::HandleKeysRope(KeyFrame& in)
{
    // Hook to hook: the next point in reach is thrown at from the air
    // ROPE_HOOK_DELAY frames after the jump that the press turns into.
    if (m_ropeTimerNext < 0) {
        CActor*& next = m_interactionableActors[IA_NEXT_GRAPPLING_POINT];
        next = FindGrapplingPoint(m_interactionableActors[IA_GRAPPLING_POINT]);
        if (next) {
            if (Level* level = GetLevel())
                level->SetInteraction(ICON_GRAPPLING_POINT);
            if (in.Pressed(Key_DS_A)) {
                m_ropeTimerNext = ROPE_HOOK_DELAY;
                m_interactionableActors[IA_GRAPPLING_POINT] = next;
                next = nullptr;
                in.jump = true;
            }
        }
    }
    m_rope_balance = 0;
    CRope* rope = m_pRope;
    if (!rope)
        return; // the rope step lets go

    if (in.jump) {
        m_bJumpKeyDisabled = 1;
        m_dir = Snap8(m_dir);
        G3DXVECTOR3 impulse(0, -JUMP_IMPULSE_ROPE_H, JUMP_IMPULSE_ROPE_V), turned;
        if (rope->m_nOmega > 0)
            rope->AddActorSpeed(&impulse);
        G3DXVec3RotateZ(&turned, &impulse, m_dir);
        m_vSpd.x += turned.x;
        m_vSpd.y += turned.y;
        m_vSpd.z += impulse.z;
        FlyOffRope();
        SetAnim(ZabrinAnim::ROPE_IDLE_TO_JUMP_LONG, ANIM_MODE);
        SetState(Z::JUMP);
        m_fall_initial_z = m_vPos.z;
        return;
    }
    if (!in.moving)
        return;
    const int t = QuadrantOf(in.dir);
    const bool idle = GetCurrentAnim() == ZabrinAnim::ROPE_IDLE;
    if (t == 2) {
        if (idle && rope->ClimbUp() == 0)
            SetAnim(ZabrinAnim::ROPE_CLIMB_UP, ANIM_MODE);
    } else if (t == 0) {
        if (!idle)
            return;
        const int r = rope->ClimbDown();
        if (r == 0) {
            SetAnim(ZabrinAnim::ROPE_CLIMB_DOWN, ANIM_MODE);
        } else if (r == CRope::ERR_CLIMB_LIMIT) {
            LeaveRope();
            Drop();
        }
    } else if (t == QuadrantOf(m_dir)) {
        rope->AddForewardImpulse();
        m_rope_balance = 1;
    } else {
        rope->AddBackwardImpulse();
        m_rope_balance = -1;
    }
}
