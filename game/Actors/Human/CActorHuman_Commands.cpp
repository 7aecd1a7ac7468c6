// CActorHuman: the commands behaviours, scripts, the level and the hero give an
// NPC. Each checks whether the NPC may obey, sets target, state and animation,
// and returns; the state machine carries the order out over the next frames.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/HumanDamage.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {
typedef HumanState H;

enum {
    A_IDLE = 1, A_RUN = 5, A_JUMP_SHORT = 8, A_JUMP_LONG = 15, A_FALL = 19, A_LAND = 22, A_CLIMB = 25,
    A_WALL_RUN = 29, A_LADDER = 81, A_CURIOUS = 86, A_BEAM_WALK = 89, A_GUARD = 101, A_COMBAT_IDLE = 105,
    A_SUSPICIOUS = 221, A_LEAVE_SUSPICIOUS = 223, A_ON_GUARD = 225, A_SWORD_WALK = 301, A_WALK = 305,
    A_CHARGER_WALK = 316, A_THROW_DAGGER = 329, A_SHIELD_WALK = 389
};
// A walk target closer than this (cm, horizontally) is not walked to.
enum { MIN_WALK_DIST = 30 };
// Snap distances from the box side (16.16 m): wall run 0.35 m, ladder 0.32 m.
enum { WALL_RUN_SNAP = 22937, LADDER_SNAP = 20971 };
// Sleepy mumbles and the icon frames of suspicion.
enum { SND_MUMBLE_FIRST = 127, SND_MUMBLE_LAST = 129, ICON_SLEEPY_SUSPICIOUS = 18,
       ICON_SUSPICIOUS_FRAMES = 40, ICON_REFRESH_FRAMES = 75 };
// Landing damage: fall heights (16.16 m) and percentages of the maximum health.
const int LAND_ONE_M = 65536;

// Converts 16.16 metres to centimetres through long long: 65536 gives 100 and 32768 gives 50.
int CmFromFx(int v)
{
    return (int)(((long long)v * 100) >> 16);
}

// The reverse conversion: 100 cm gives 65536, and the division truncates, so 1 cm gives 655.
int FxFromCm(int v)
{
    return (int)((long long)v * 65536 / 100);
}

// Both ranges need the wall and ladder HumanState values to be consecutive.
bool IsWallOrLadderState(int s)
{
    return (s >= H::WALL_RUN && s <= H::GET_DOWN_TO_HANG) || (s >= H::LADDER_IDLE && s <= H::GET_DOWN_TO_LADDER);
}
} // namespace

void CActorHuman::StartUnlessPlaying(int anim, int mode)
{
    // Keeps a looping animation running instead of restarting it from its first frame.
    if (!Plays(anim))
        SetAnim(anim, mode);
}

void CActorHuman::ActionSetIdle(bool force)
{
    // Shield guards always return to combat idle, even when busy or in any other state.
    if (IsOneOfTypes(NPC_KIND_SHIELD)) {
        SetAnim(A_COMBAT_IDLE, ANIM_LOOP);
        SetState(H::IDLE);
        return;
    }
    if (IsBusy())
        return;
    const int s = m_state;
    // Without force, only walking, running, watching, landing and pull-up states go idle.
    if (!force && s != H::WALK && s != H::RUN && s != H::LOOK_AT && s != H::LAND && s != H::HANG_PULL_UP &&
        s != H::LADDER_PULL_UP)
        return;
    int anim = A_IDLE;
    // With the sword out: from a walk or run the NPC takes the guard stance, when watching it
    // keeps a combat stance it already plays, and otherwise it takes the combat idle.
    if (HasSwordOut()) {
        if (s == H::WALK || s == H::RUN)
            anim = A_GUARD;
        else if (s == H::LOOK_AT && (Plays(A_COMBAT_IDLE) || Plays(A_GUARD)))
            anim = GetCurrentAnim();
        else
            anim = A_COMBAT_IDLE;
    }
    StartUnlessPlaying(anim, ANIM_LOOP);
    SetState(H::IDLE);
}

void CActorHuman::ActionWalk()
{
    // Only a running NPC slows to a walk, just as ActionRun only speeds up a walking one. Shield
    // guards never run.
    if (IsBusy() || m_WalkLocked || m_IsOnBeam || m_state != H::RUN)
        return;
    SetState(H::WALK);
    SetWalkAnim(0);
}

void CActorHuman::ActionRun()
{
    if (IsOneOfTypes(NPC_KIND_SHIELD)) {
        ActionWalk();
        return;
    }
    if (IsBusy() || m_WalkLocked || m_IsOnBeam || m_state != H::WALK)
        return;
    SetState(H::RUN);
    StartUnlessPlaying(A_RUN, ANIM_LOOP);
}

namespace {
// What walking and running to a point share: no order while busy or locked, the
// target kept, no move to a point too near, and a beam walked along. True when
// the caller still starts its own gait.
bool BeginMoveTo(CActorHuman& h, int x, int y, int z)
{
    // The target is stored even when no move starts. For example, a point 20 cm away (400 < 900)
    // sets the target but leaves the state unchanged.
    if (h.IsBusy() || h.m_WalkLocked)
        return false;
    h.m_targetX = x;
    h.m_targetY = y;
    h.m_targetZ = z;
    const int dx = x - h.position.x, dy = y - h.position.y;
    if ((long long)dx * dx + (long long)dy * dy < MIN_WALK_DIST * MIN_WALK_DIST)
        return false;
    // On a beam the NPC walks the beam, whatever gait the caller asked for.
    if (h.m_IsOnBeam) {
        h.SetAnim(A_BEAM_WALK, CActorHuman::ANIM_LOOP);
        h.SetState(H::BEAM_WALK);
        return false;
    }
    return true;
}
} // namespace

void CActorHuman::ActionWalkTo(int TgtX, int TgtY, int TgtZ)
{
    if (!BeginMoveTo(*this, TgtX, TgtY, TgtZ))
        return;
    SetState(H::WALK);
    SetWalkAnim(0);
}

void CActorHuman::ActionRunTo(int TgtX, int TgtY, int TgtZ)
{
    if (IsOneOfTypes(NPC_KIND_SHIELD)) {
        ActionWalkTo(TgtX, TgtY, TgtZ);
        return;
    }
    if (!BeginMoveTo(*this, TgtX, TgtY, TgtZ))
        return;
    SetState(H::RUN);
    StartUnlessPlaying(A_RUN, ANIM_LOOP);
}

void CActorHuman::ActionLookAt(int TgtX, int TgtY)
{
    if (IsBusy())
        return;
    m_targetX = TgtX;
    m_targetY = TgtY;
    SetPrevState(m_state);
    SetState(H::LOOK_AT);
    if (HasSwordOut())
        EnGarde();
    else
        StartUnlessPlaying(A_IDLE, ANIM_LOOP);
}

void CActorHuman::ActionSuspicious()
{
    if (IsBusy())
        return;
    const bool sleepy = getActorFlag(ACTOR_FLAG_SLEEPY);
    // A sleepy NPC that ignores the alarm and is already suspicious only keeps its icon up for 75
    // more frames.
    if (m_state == H::SUSPICIOUS && sleepy && m_IgnoreAlarm) {
        m_iconAboveHead_timer = ICON_REFRESH_FRAMES;
        return;
    }
    if (m_state != H::IDLE && m_state != H::WALK && m_state != H::RUN)
        return;
    Level* level = TheLevel();
    // A sleepy idle NPC mumbles unless a mumble is already playing, and the hero's distance is
    // passed with the sound.
    if (sleepy && m_state == H::IDLE && level &&
        !(level->pSoundManager && level->pSoundManager->isPlaying(SND_MUMBLE_FIRST, SND_MUMBLE_LAST)))
        HumanStateSteps::Sound1D(level->getRand(SND_MUMBLE_FIRST, SND_MUMBLE_LAST),
                                 HumanStateSteps::HeroDistance(*this));
    SetPrevState(m_state);
    SetState(H::SUSPICIOUS);
    // The suspicion icon gets 18 frames for a sleepy NPC and 40 otherwise.
    SetIcon(ICON_OBJECT_SUSPICIOUS, sleepy ? ICON_SLEEPY_SUSPICIOUS : ICON_SUSPICIOUS_FRAMES);
    StartUnlessPlaying(A_SUSPICIOUS, ANIM_ONCE);
}

void CActorHuman::ActionLeaveSuspicious()
{
    if (IsBusy() || m_state != H::SUSPICIOUS)
        return;
    // The state stays SUSPICIOUS and only the leave animation starts. An icon of any other type is
    // left in place.
    if (m_iconAboveHead_type == ICON_OBJECT_SUSPICIOUS)
        ResetIcon();
    StartUnlessPlaying(A_LEAVE_SUSPICIOUS, ANIM_ONCE);
}

void CActorHuman::ActionCurious()
{
    if (IsBusy() || m_WalkLocked || m_state == H::PUSHED || m_state == H::PUSHED_FALL)
        return;
    SetPrevState(m_state);
    SetState(H::CURIOUS);
    StartUnlessPlaying(A_CURIOUS, ANIM_ONCE);
}

void CActorHuman::SnapToAABOXFace(const AABOX& bb, int face_dir, int dxy, signed char bCenter)
{
    // The box is in 16.16 metres, so the position is converted, moved and converted back.
    int x = FxFromCm(position.x), y = FxFromCm(position.y);
    // face_dir is a quarter turn of the 4096-step circle and picks the box side the actor stands
    // dxy outside of. For example, 1024 puts x at minX minus dxy. bCenter also centres the actor
    // along that side. Any other direction leaves the position unchanged.
    switch (face_dir) {
    case 0:
        y = bb.maxY + dxy;
        if (bCenter)
            x = (bb.minX + bb.maxX) / 2;
        break;
    case 1024:
        x = bb.minX - dxy;
        if (bCenter)
            y = (bb.minY + bb.maxY) / 2;
        break;
    case 2048:
        y = bb.minY - dxy;
        if (bCenter)
            x = (bb.minX + bb.maxX) / 2;
        break;
    case 3072:
        x = bb.maxX + dxy;
        if (bCenter)
            y = (bb.minY + bb.maxY) / 2;
        break;
    default:
        return;
    }
    position.x = CmFromFx(x);
    position.y = CmFromFx(y);
}

void CActorHuman::ActionWallRun(CollisionPoint* CollPoint, int CollDir)
{
    if (IsBusy())
        return;
    dir = CollDir;
    if (CollPoint && CollPoint->pRigidAABOX)
        SnapToAABOXFace(CollPoint->pRigidAABOX->bb, CollDir, WALL_RUN_SNAP, 0);
    // ActionFall lets an NPC fall out of a wall run only above this height.
    m_wall_run_max_z = position.z + CmFromFx(WALL_RUN_MAX_HEIGHT);
    SetAnim(A_WALL_RUN, ANIM_ONCE);
    SetState(H::WALL_RUN);
}

void CActorHuman::ActionUseLadder(CollisionPoint* CollPoint, int CollDir)
{
    if (IsBusy())
        return;
    // The ladder box is kept for the climb. Without a collision point it is null and the NPC is
    // not snapped.
    m_ladder_box = CollPoint ? CollPoint->pRigidAABOX : nullptr;
    dir = CollDir;
    if (m_ladder_box)
        SnapToAABOXFace(m_ladder_box->bb, CollDir, LADDER_SNAP, 0);
    SetAnim(A_LADDER, ANIM_LOOP);
    SetState(H::LADDER_CLIMB);
}

void CActorHuman::ActionClimb()
{
    if (IsBusy())
        return;
    SetAnim(A_CLIMB, ANIM_ONCE);
    SetState(H::HANG_PULL_UP);
}

void CActorHuman::ActionJump()
{
    const int s = m_state;
    if (IsBusy() || (s != H::IDLE && s != H::WALK && s != H::BEAM_WALK && s != H::RUN && s != H::LOOK_AT))
        return;
    // A run jump uses the long impulse plus the run's top speed. Any other jump uses the short
    // impulse plus the walk's top speed. Gravity then pulls the NPC down.
    if (s == H::RUN) {
        SetAnim(A_JUMP_LONG, ANIM_ONCE);
        m_vSpd = G3DXVECTOR3(0, -(JUMP_IMPULSE_LONG_H + _RUN_MAX_SPEED), JUMP_IMPULSE_LONG_V);
    } else {
        SetAnim(A_JUMP_SHORT, ANIM_ONCE);
        m_vSpd = G3DXVECTOR3(0, -(JUMP_IMPULSE_SHORT_H + _WALK_MAX_SPEED), JUMP_IMPULSE_SHORT_V);
    }
    m_vAcc = G3DXVECTOR3(0, 0, GRAVITY);
    SetState(H::JUMP);
}

void CActorHuman::ActionFall()
{
    const int s = m_state;
    const bool allowed = s == H::IDLE || s == H::WALK || s == H::BEAM_WALK || s == H::RUN || s == H::LOOK_AT ||
                         s == H::COMBAT_HIT_TO_GROUND || (s == H::WALL_RUN && position.z > m_wall_run_max_z);
    if (IsBusy() || !allowed)
        return;
    // A floored NPC keeps its lying animation while it falls.
    if (s != H::COMBAT_HIT_TO_GROUND)
        SetAnim(A_FALL, ANIM_LOOP);
    // Walking states keep moving with -FALL_STEP in y, wall and ladder states push off with the
    // opposite sign, and the rest drop straight down.
    if (s == H::WALK || s == H::RUN || s == H::BEAM_WALK)
        m_vSpd = G3DXVECTOR3(0, -FALL_STEP, 0);
    else if (IsWallOrLadderState(s))
        m_vSpd = G3DXVECTOR3(0, FALL_STEP, 0);
    else
        m_vSpd = G3DXVECTOR3(0, 0, 0);
    // The start height feeds LandingDamagePercent when the NPC lands.
    m_FallStartZ = position.z;
    m_vAcc = G3DXVECTOR3(0, 0, GRAVITY);
    SetState(H::FALL);
}

int CActorHuman::LandingDamagePercent(int fallStartZ, int z, bool cutscene)
{
    // The drop in cm becomes 16.16 metres, and a rise or a cutscene deals nothing. Example: a drop
    // of 350 cm gives f = 229376, above 3 m, so 50 percent. Exactly 200 cm gives 0 because the
    // tests are strict.
    const long long f = (long long)(fallStartZ - z) * 65536 / 100;
    if (f < 1 || cutscene)
        return 0;
    if (f > 6 * LAND_ONE_M)
        return 100;
    if (f > 4 * LAND_ONE_M)
        return 75;
    if (f > 3 * LAND_ONE_M)
        return 50;
    if (f > 2 * LAND_ONE_M)
        return 25;
    return 0;
}

void CActorHuman::ActionLand()
{
    Level* level = TheLevel();
    const int p = LandingDamagePercent(m_FallStartZ, position.z, level && level->IsCutscenePlaying());
    // damage is a share of the maximum health: 50 percent of 80 is 40.
    const int damage = GetMaxHealthPoints() * p / 100;
    auto hurt = [this](int amount, DamageTypes type) {
        // Without a damage handler no damage is dealt.
        if (g_pHumanDamage)
            g_pHumanDamage->ActionTakeDamage(this, amount, type);
    };
    // A trip back lands in its own state and plays no landing animation. An NPC already without
    // health is raised to 1 and dealt 1, so its last point is taken through ActionTakeDamage.
    if (m_state == H::COMBAT_TRIP_BACK) {
        SetState(H::COMBAT_TRIP_BACK_LAND);
        if (GetHealthPoints() > 0) {
            if (damage > 0)
                hurt(damage, DAMAGE_COMBAT_TRIP);
        } else {
            SetHealthPoints(1);
            hurt(1, DAMAGE_COMBAT_TRIP);
        }
        return;
    }
    if (GetHealthPoints() <= 0) {
        SetHealthPoints(1);
        hurt(1, DAMAGE_FALL);
    } else if (p > 0) {
        hurt(damage, DAMAGE_COMBAT_TRIP);
    }
    // An NPC that the fall has put into dying plays no landing.
    if (IsDying())
        return;
    SetAnim(A_LAND, ANIM_ONCE);
    SetState(H::LAND);
}

void CActorHuman::ActionPlayAnim(int anim, int anim_mode)
{
    if (IsBusy())
        return;
    // A plain animation order clears the animation stack.
    m_AnimStackSize = 0;
    SetAnim(anim, anim_mode);
    SetState(H::PLAY_ANIM);
}

void CActorHuman::ActionPlayAnimWithStack(int anim)
{
    // The order is dropped when the stack is full. Only the first stacked animation starts now,
    // and later ones wait in m_AnimStack. Unlike ActionPlayAnim, this runs even when the NPC is
    // busy.
    if (m_AnimStackSize >= ANIM_STACK_MAX)
        return;
    m_AnimStack[m_AnimStackSize++] = (u16)anim;
    if (m_AnimStackSize == 1)
        SetAnim(anim, ANIM_ONCE);
    SetState(H::PLAY_ANIM_W_STACK);
}

void CActorHuman::ActionWait(int anim, int time)
{
    m_vSpd = G3DXVECTOR3(0, 0, 0);
    m_vAcc = G3DXVECTOR3(0, 0, 0);
    SetPrevState(m_state);
    // An anim below 0 means the plain idle. crtTime starts at 0 against the limit maxTime.
    SetAnim(anim < 0 ? A_IDLE : anim, ANIM_LOOP);
    SetState(H::WAIT);
    crtTime = 0;
    maxTime = time;
}

void CActorHuman::SetWalkAnim(signed char bForce)
{
    int anim;
    // Shield guards and chargers have their own walks. Other NPCs walk in the sword stance when
    // the sword is out, unless bForce asks for the plain walk.
    if (IsOneOfTypes(NPC_KIND_SHIELD))
        anim = A_SHIELD_WALK;
    else if (IsOneOfTypes(NPC_KIND_CHARGER))
        anim = A_CHARGER_WALK;
    else
        anim = !HasSwordOut() || bForce ? A_WALK : A_SWORD_WALK;
    StartUnlessPlaying(anim, ANIM_LOOP);
}

void CActorHuman::ActionThrowDagger(int targetX, int targetY, int targetZ)
{
    m_target_pos.Init(targetX, targetY, targetZ);
    SetAnim(A_THROW_DAGGER, ANIM_ONCE);
    SetState(H::HUMAN_THROW_DAGGER);
    RotateTowards(targetX, targetY);
    m_throw_executed = 0;
}

void CActorHuman::EnGarde()
{
    // From the sword walk the NPC goes straight to the guard loop. Otherwise the one-shot on-guard
    // plays unless a guard stance is already running, and the timer resets only when an animation
    // starts.
    if (Plays(A_SWORD_WALK)) {
        m_EnGardeTimer = 0;
        SetAnim(A_GUARD, ANIM_LOOP);
    } else if (!Plays(A_GUARD) && !Plays(A_ON_GUARD)) {
        m_EnGardeTimer = 0;
        SetAnim(A_ON_GUARD, ANIM_ONCE);
    }
}
