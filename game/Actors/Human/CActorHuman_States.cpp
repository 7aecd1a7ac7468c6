// The NPC's state steps on foot: idle and timed orders, walking, running and
// beams, the alert states, jumps, falls, hanging and ladders, and lying after a
// push or a throw.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Actors/Human/HumanCombat.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

using HumanUnits::CmFromFx;
using HumanUnits::FxFromCm;

namespace {
typedef HumanState S;
typedef HumanStateSteps St;

enum {
    A_IDLE = 1, A_RUN = 5, A_JUMP_A = 7, A_JUMP_SHORT = 8, A_JUMP_SHORT_AIR = 9, A_JUMP_B = 11, A_JUMP_LONG = 15,
    A_JUMP_LONG_AIR = 16, A_HANG = 24, A_WALL_RUN_UP = 30, A_GRAB = 31, A_PUSHED_FALL = 52, A_THROWN_DOWN = 72,
    A_LADDER = 81, A_LADDER_TOP = 83, A_BEAM_WALK = 89, A_GUARD = 101, A_INTERROGATE = 113, A_INTERROGATED = 117,
    A_SUSPICIOUS = 221, A_SUSPICIOUS_LOOP = 222, A_LEAVE_SUSPICIOUS = 223, A_ON_GUARD = 225, A_GET_UP = 272,
    A_SWORD_WALK = 301, A_FEINT_END = 462, A_FEINT_START = 463, A_FEINT = 464
};
const int LOOP = CActorHuman::ANIM_LOOP;
// Idle voice of the guards.
enum { SND_IDLE_FIRST = 121, SND_IDLE_LAST = 125, IDLE_VOICE_CHANCE = 9, VOICE_HEIGHT = 179, SOUND_KEY_SLOT = 4 };
// Stuck test and arrival (cm).
enum { STUCK_TARGET_DIST = 450, STUCK_PROGRESS = 10, STUCK_FRAMES = 15, ARRIVAL_XY = 29, ARRIVAL_Z = 199 };
// Locomotion speeds: the factor per gait at the normal frame step.
enum { NORMAL_STEP = 787, K_WALK = 256, K_SLOW_WALK = 160, K_RUN = 512, WALK_SHIFT = 4, WALK_SPEED_Z = -7 };
// Feint of the combat ring.
enum { FEINT_CHANCE = 800, FEINT_COOL_DOWN = 50 };
// Wall run per frame (cm); the ledge step (16.16 by octant) and climb (cm).
enum { LEDGE_STEP = 3407800, LEDGE_CLIMB = 188 };
// The ladder: climb per frame and the head above the feet (16.16).
enum { LADDER_STEP = 9437, HEAD_HEIGHT = 117964 };
// Lying after a knock-down: when the body is down, the wait, and the dizziness after a hook pull.
enum { BODY_DOWN_PUSHED = 7440, BODY_DOWN_THROWN = 4640, LIE_FRAMES = 15, DIZZY_FRAMES = 40, GETTING_UP = -1 };
enum { HOOK_SLIDE_X = -9, HOOK_SLIDE_Z = -7, HOOK_SLIDE_SHIFT = 4 };

bool IsWalkState(int s)
{
    return s == S::WALK || s == S::RUN || s == S::BEAM_WALK;
}

void ToIdleAndReport(CActorHuman& h)
{
    h.ActionSetIdle(true);
    St::StateFinished(h);
}

// m_EnGardeTimer counts the frames on guard, twice for a shield guard in the ring.
void CountOnGuard(CActorHuman& h)
{
    if (!h.HasSwordOut() || !St::Plays(h, A_GUARD))
        return;
    ++h.m_EnGardeTimer;
    if (h.IsOneOfTypes(NPC_KIND_SHIELD) && h.IsInCombat())
        ++h.m_EnGardeTimer;
}

void IdleVoice(CActorHuman& h)
{
    Level* level = St::TheLevel();
    CActorHero* hero = St::TheHero();
    if (h.m_actorType != NPC_KIND_GUARD || h.getActorFlag(ACTOR_FLAG_SLEEPY) || !level || !hero)
        return;
    if ((level->m_pAlarmManager && level->m_pAlarmManager->GetGlobalAlarmLevel() != 0) || level->IsCutscenePlaying())
        return;
    const int dz = hero->position.z - h.position.z;
    if (dz > VOICE_HEIGHT || dz < -VOICE_HEIGHT)
        return;
    if (level->pSoundManager && level->pSoundManager->isPlaying(SND_IDLE_FIRST, SND_IDLE_LAST))
        return;
    if (level->getRand(0, 100) > IDLE_VOICE_CHANCE)
        return;
    St::Sound1D(level->getRand(SND_IDLE_FIRST, SND_IDLE_LAST), St::HeroDistance(h));
}
} // namespace

void HumanStateSteps::None(H& h)
{
    h.m_targetX = h.position.x;
    h.m_targetY = h.position.y;
    h.SetAnim(A_IDLE, LOOP);
    h.SetState(S::IDLE);
    h.CorrectHeight();
}

void HumanStateSteps::Idle(H& h)
{
    h.m_WalkLocked = 0;
    if (h.SetNextFrame(0, 0)) {
        if (h.IsOneOfTypes(NPC_KIND_SHIELD))
            return;
        if (h.HasSwordOut()) {
            if (Plays(h, A_ON_GUARD))
                h.SetAnim(A_GUARD, LOOP);
            else if (!h.IsOneOfTypes(NPC_KIND_SWORDMASTER))
                h.EnGarde();
        } else {
            h.SetAnim(A_IDLE, LOOP);
            IdleVoice(h);
        }
    }
    CountOnGuard(h);
}

void HumanStateSteps::Wait(H& h, bool move)
{
    if (h.crtTime < h.maxTime) {
        h.SetNextFrame(0, 0);
        if (move)
            h.position += h.m_scriptSpeed;
        ++h.crtTime;
        return;
    }
    ToIdleAndReport(h);
}

void HumanStateSteps::PlayAnim(H& h)
{
    h.position += h.m_scriptSpeed;
    const int mode = h.m_pAnimation ? h.m_pAnimation->GetAnimMode() : 0;
    if (h.SetNextFrame(1, 0) && (mode & CAniMgr::MODE_FORWARD) && !(mode & CAniMgr::MODE_IGNORE_STOP))
        ToIdleAndReport(h);
}

void HumanStateSteps::PlayAnimWithStack(H& h)
{
    h.position += h.m_scriptSpeed;
    if (!h.SetNextFrame(1, 0))
        return;
    // A stack emptied elsewhere (a restored checkpoint) ends the order as well.
    if (h.m_AnimStackSize > 1 && h.m_AnimStackSize <= H::ANIM_STACK_SIZE) {
        --h.m_AnimStackSize;
        for (int i = 0; i < h.m_AnimStackSize; ++i)
            h.m_AnimStack[i] = h.m_AnimStack[i + 1];
        h.SetAnim(h.m_AnimStack[0], H::ANIM_ONCE);
        return;
    }
    h.m_AnimStackSize = 0;
    ToIdleAndReport(h);
}

void HumanStateSteps::Curious(H& h)
{
    if (h.SetNextFrame(0, 0)) {
        h.SetAnim(A_IDLE, LOOP);
        // A second look while curious would otherwise come back to itself for ever.
        h.SetState(h.m_prev_state == S::CURIOUS ? S::IDLE : h.m_prev_state);
    }
    FaceHero(h);
}

void HumanStateSteps::Interrogation(H& h)
{
    if (!h.SetNextFrame(1, 0) || Plays(h, A_INTERROGATED))
        return;
    if (Plays(h, A_INTERROGATE))
        h.dir = (h.dir + 2048) & 4095;
    h.SetAnim(A_INTERROGATED, LOOP);
}

void HumanStateSteps::Locomotion(H& h)
{
    const int s = h.m_state;
    if (s == S::BEAM_WALK)
        h.SwordHide();
    if (h.SetNextFrame(0, 0)) {
        if (s == S::WALK)
            h.SetWalkAnim(0);
        else if (s == S::RUN)
            h.SetAnim(A_RUN, LOOP);
        else
            h.SetAnim(A_BEAM_WALK, LOOP);
    }

    // Stuck: more than 4.5 m from the target and no progress for more than 15
    // frames in a row. A frame makes no progress while the NPC stands within
    // 10 cm of where it last made some; the slowest gait covers that in two
    // frames (a few more in slow motion), so a walker that keeps moving never
    // raises the event, while one held by a wall or a body raises it on the
    // sixteenth frame. Each time the NPC gets 10 cm on, the count starts again.
    const long long tx = h.m_targetX - h.position.x, ty = h.m_targetY - h.position.y,
                    tz = h.m_targetZ - h.position.z;
    if (tx * tx + ty * ty + tz * tz > (long long)STUCK_TARGET_DIST * STUCK_TARGET_DIST && !h.m_WalkLocked) {
        const long long px = h.position.x - h.m_StuckTestPos.x, py = h.position.y - h.m_StuckTestPos.y;
        if (px * px + py * py < (long long)STUCK_PROGRESS * STUCK_PROGRESS) {
            if (++h.m_StuckTestCnt > STUCK_FRAMES) {
                h.m_StuckTestCnt = 0;
                if (h.m_CurrentBehaviour && !h.IsInert())
                    h.m_CurrentBehaviour->HandleStuckEvent(h.m_CurrentBehaviour->GetActorIdx(&h));
            }
        } else {
            h.m_StuckTestCnt = 0;
            h.m_StuckTestPos = h.position;
        }
    }

    const int anim = h.GetCurrentAnim();
    const int speedX = h.GetSpeedX(false);
    int speedY = h.GetSpeedY(false);
    int k = 0;
    if (s == S::WALK && h.IsAnimWalkNPC(anim))
        k = K_WALK;
    else if ((s == S::WALK && anim == A_SWORD_WALK) || (s == S::BEAM_WALK && anim == A_BEAM_WALK))
        k = K_SLOW_WALK;
    else if (s == S::RUN)
        k = K_RUN;
    if (k != 0)
        speedY = -(((g_frameIncrement * k) / NORMAL_STEP) * 16 / 20);

    h.RotateTowards(h.m_targetX, h.m_targetY);
    const int dz = h.m_targetZ - h.position.z;
    h.UpdatePositionSpd(h.dir, speedX, speedY, WALK_SPEED_Z, WALK_SHIFT);
    // A behaviour event may have made the NPC jump, fall or climb: that order stands.
    if (!IsWalkState(h.m_state))
        return;

    bool onBeam = false;
    ProbeGround(h, onBeam);
    if (onBeam) {
        h.m_IsOnBeam = 1;
        if (h.m_state != S::BEAM_WALK) {
            h.SetPrevState(h.m_state);
            h.SetState(S::BEAM_WALK);
            h.SetAnim(A_BEAM_WALK, LOOP);
        }
    } else {
        h.m_IsOnBeam = 0;
        if (h.m_state == S::BEAM_WALK) {
            // Back to the gait the beam interrupted; a walk when that is not known.
            if (h.m_prev_state == S::RUN) {
                h.SetState(S::RUN);
                h.SetAnim(A_RUN, LOOP);
            } else {
                h.SetState(S::WALK);
                h.SetWalkAnim(0);
            }
        }
    }

    const long long ax = h.m_targetX - h.position.x, ay = h.m_targetY - h.position.y;
    if (ax * ax + ay * ay <= (long long)ARRIVAL_XY * ARRIVAL_XY && dz <= ARRIVAL_Z && dz >= -ARRIVAL_Z) {
        h.ActionSetIdle(true);
        h.SetState(S::IDLE);
        h.SetAnim(A_IDLE, LOOP);
    }
}

void HumanStateSteps::LookAt(H& h)
{
    Level* level = TheLevel();
    CActorHero* hero = TheHero();
    if (level && hero && hero->m_opponent && hero->m_opponent != &h) {
        if (h.IsInCombat() && level->m_nNPCPrepareToHitCD < 1) {
            if (level->getRand(0, 1000) > FEINT_CHANCE) {
                h.SetAnim(A_FEINT_START, LOOP);
                h.SetState(S::PREPARE2HIT);
                h.m_PrepareToHitTimer = 0;
                level->m_nNPCPrepareToHitCD = FEINT_COOL_DOWN;
                return;
            }
        } else if (level->m_nNPCPrepareToHitCD > 0) {
            --level->m_nNPCPrepareToHitCD;
        }
    }
    if (h.SetNextFrame(0, 0) && h.HasSwordOut()) {
        if (Plays(h, A_ON_GUARD))
            h.SetAnim(A_GUARD, LOOP);
        else
            h.EnGarde();
    }
    CountOnGuard(h);
    h.RotateTowards(h.m_targetX, h.m_targetY);
}

void HumanStateSteps::PrepareToHit(H& h)
{
    if (h.SetNextFrame(1, 0))
        ++h.m_PrepareToHitTimer;
    switch (h.m_PrepareToHitTimer) {
    case 1:
    case 3:
    case 5:
        h.SetAnim(A_FEINT, LOOP);
        ++h.m_PrepareToHitTimer;
        break;
    case 7:
        if (g_pHumanCombat)
            g_pHumanCombat->ActionAttackHero(&h);
        ++h.m_PrepareToHitTimer;
        break;
    case 8:
        h.SetAnim(A_FEINT_END, LOOP);
        ++h.m_PrepareToHitTimer;
        break;
    case 10: h.SetState(S::LOOK_AT); break;
    default: break;
    }
}

void HumanStateSteps::Suspicious(H& h)
{
    if (h.SetNextFrame(0, 0)) {
        if (Plays(h, A_SUSPICIOUS))
            h.SetAnim(A_SUSPICIOUS_LOOP, LOOP);
        else if (Plays(h, A_LEAVE_SUSPICIOUS))
            h.ActionSetIdle(true);
    }
    if (!h.getActorFlag(ACTOR_FLAG_SLEEPY))
        FaceHero(h);
}

void HumanStateSteps::Jump(H& h)
{
    if (h.SetNextFrame(0, 0)) {
        switch (h.GetCurrentAnim()) {
        case A_JUMP_SHORT: h.SetAnim(A_JUMP_SHORT_AIR, LOOP); break;
        case A_JUMP_SHORT_AIR: h.SetAnim(A_JUMP_A, LOOP); break;
        case A_JUMP_LONG: h.SetAnim(A_JUMP_LONG_AIR, LOOP); break;
        case A_JUMP_LONG_AIR: h.SetAnim(A_JUMP_B, LOOP); break;
        default: break;
        }
    }
    Airborne(h);
}

void HumanStateSteps::Fall(H& h)
{
    h.SetNextFrame(0, 0);
    Airborne(h);
}

void HumanStateSteps::Land(H& h)
{
    if (h.SetNextFrame(0, 0))
        h.ActionSetIdle(false);
}

void HumanStateSteps::WallRun(H& h)
{
    h.position.z += CmFromFx(WALL_RUN_SPEED);
    if (h.SetNextFrame(0, 0) && !Plays(h, A_WALL_RUN_UP))
        h.SetAnim(A_WALL_RUN_UP, LOOP);
    if (h.TryToGrabEdge()) {
        h.SetAnim(A_GRAB, LOOP);
        h.SetState(S::HANG_IDLE);
    }
}

void HumanStateSteps::HangIdle(H& h)
{
    if (!h.SetNextFrame(0, 0) || Plays(h, A_HANG))
        return;
    h.SetAnim(A_HANG, LOOP);
    if (h.m_CurrentBehaviour)
        h.m_CurrentBehaviour->HandleWallHang(h.m_CurrentBehaviour->GetActorIdx(&h));
}

void HumanStateSteps::PullUp(H& h)
{
    if (!h.SetNextFrame(0, 0))
        return;
    const int o = ((h.dir + 256) >> 9) & 7;
    h.position.x += (int)(((long long)angle8_dx[o] * LEDGE_STEP) >> 16);
    h.position.y += (int)(((long long)angle8_dy[o] * LEDGE_STEP) >> 16);
    h.position.z += LEDGE_CLIMB;
    h.ActionSetIdle(false);
}

void HumanStateSteps::LadderClimb(H& h)
{
    h.SetNextFrame(0, 0);
    const RigidAABOX* box = h.m_ladder_box;
    const int z = FxFromCm(h.position.z) + LADDER_STEP;
    // Without its ladder (a restored checkpoint keeps no box) the NPC lets go.
    if (!box || z < box->bb.minZ) {
        h.SetState(S::IDLE);
        h.ActionFall();
        return;
    }
    if (z + HEAD_HEIGHT > box->bb.maxZ) {
        h.SetAnim(A_LADDER_TOP, LOOP);
        h.SetState(S::LADDER_PULL_UP);
        return;
    }
    h.SetAnim(A_LADDER, LOOP);
    h.position.z = CmFromFx(z);
}

void HumanStateSteps::Pushed(H& h)
{
    if (h.SetNextFrame(0, 0))
        h.ActionSetIdle(true);
}

void HumanStateSteps::PushedFall(H& h)
{
    h.m_WalkLocked = 1;
    Incident(h, EAlarmIncidentTypes::IT_MAJOR, h.position);
    if (h.IsGHookFall)
        h.UpdatePositionSpd(h.dir, HOOK_SLIDE_X, h.FallSpeed, HOOK_SLIDE_Z, HOOK_SLIDE_SHIFT);

    bool heroOver = false;
    if (h.FallWaitTimer > 0) {
        if (h.m_timer > 0) {
            --h.m_timer;
        } else if (!h.IsCollidingWithHero(h.position)) {
            if (--h.FallWaitTimer == 0)
                h.FallWaitTimer = GETTING_UP;
        } else {
            heroOver = true;
        }
    }
    if (h.FallWaitTimer == 0 || h.FallWaitTimer == GETTING_UP) {
        if (h.SetNextFrame(0, 0)) {
            h.FallWaitTimer = 0;
            h.m_timer = 0;
            h.m_WalkLocked = 0;
            h.ActionAngry();
            return;
        }
    }
    const int frame = Frame(h);
    const bool bodyDown = (Plays(h, A_PUSHED_FALL) && frame > BODY_DOWN_PUSHED) ||
                          (Plays(h, A_THROWN_DOWN) && frame > BODY_DOWN_THROWN);
    if ((h.FallWaitTimer == 0 && bodyDown) || heroOver) {
        if (h.IsGHookFall && !heroOver) {
            h.m_timer = DIZZY_FRAMES;
            h.FallSpeed = 0;
            h.FallWaitTimer = 1;
            h.IsGHookFall = 0;
        } else {
            h.FallWaitTimer = LIE_FRAMES;
        }
    }
}

void HumanStateSteps::Angry(H& h)
{
    if (h.SetNextFrame(0, 0))
        h.ActionSetIdle(true);
    FaceHero(h);
}

void HumanStateSteps::CombatTripBack(H& h)
{
    if (!h.m_CombatFallEnded && h.SetNextFrame(0, 0)) {
        h.SetAnim(A_GET_UP, LOOP);
        h.m_CombatFallEnded = 1;
    }
    Airborne(h);
}

void HumanStateSteps::CombatTripBackLand(H& h)
{
    const bool gettingUp = Plays(h, A_GET_UP);
    if (!h.SetNextFrame(0, 0))
        return;
    if (gettingUp)
        h.ActionSetIdle(true);
    else
        h.SetAnim(A_GET_UP, LOOP);
}
