// The stealth kills' steps: the ground kill (front, sides, from behind), the leap
// kill from height with its take-off, the hold of the victim, the strike, the
// landing of a missed leap and the camera brought to rest after the kill; and the
// silent kill of a victim held from behind.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"

namespace {
using Z = ZabrinState;
using A = ZabrinAnim;

enum {
    SND_KILL_STRIKE = 96,
    SND_SILENT_KILL_FIRST = 101,
    SND_SILENT_KILL_LAST = 102,
    // Frames the guards keep searching after a kill or a missed leap.
    ESCAPE_FRAMES = 815,
    // The frame of the ground kills' blow.
    KILL_STRIKE_FRAME = 9,
    // The frame of the leap's take-off (1024 per frame).
    LEAP_TAKEOFF_FRAME = 1024,
    LEAP_FORWARD = 33552, // 0.512 m per frame
    LEAP_UP = 23068,      // 0.352 m per frame
    // Squared centimetres: the victim is held within 3 m and struck within 1 m.
    LEAP_HOLD_D2 = 90000,
    LEAP_STRIKE_D2 = 10000,
    CAMERA_SETTLE_UPDATES = 5,
    NORMAL_SPEED_PERCENT = 100
};

} // namespace

void CActorHero::SetEscapeTimer()
{
    if (Level* level = GetLevel())
        level->m_escape_timer = ESCAPE_FRAMES;
}

CActorHuman* CActorHero::HumanVictim() const
{
    // A pendulum that hit the hero is kept in m_victim too until the frame reads it.
    if (!m_victim || m_victim->GetActorType() != ACTOR_TYPE_HUMAN)
        return nullptr;
    return static_cast<CActorHuman*>(m_victim);
}

void CActorHero::UpdateQuorvanate()
{
    const int anim = GetCurrentAnim();
    if ((anim == A::KILL_FRONT_ZABRIN || anim == A::KILL_LEFT_ZABRIN || anim == A::KILL_RIGHT_ZABRIN) &&
        IsFrameInRange(KILL_STRIKE_FRAME)) {
        PlayHeroSound(SND_KILL_STRIKE);
        SetEscapeTimer();
    }
    if (!m_bIsAnimEnded)
        return;
    if (anim == A::IDLE_TO_KILLBACKMC) {
        SetAnim(A::KILLBACKMC_TO_IDLE, ANIM_MODE);
        PlayHeroSound(SND_KILL_STRIKE);
        SetEscapeTimer();
        return;
    }
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::UpdateHawkQuorvanate()
{
    switch (GetCurrentAnim()) {
    case A::IDLE_TO_JUMP_PREP3:
        if (m_bIsAnimEnded) {
            SetAnim(A::JUMP_PREP3_TO_TAKEOFF2, ANIM_MODE);
            m_frameEvent = 1;
        }
        return;
    case A::JUMP_PREP3_TO_TAKEOFF2:
        if (m_frameEvent && m_pAnimation && m_pAnimation->GetCurrentFrame() >= LEAP_TAKEOFF_FRAME) {
            m_frameEvent = 0;
            m_vSpd = Along(m_dir, LEAP_FORWARD, LEAP_UP);
            m_on_ground = 0;
            m_pRigidPlatform = nullptr;
            m_nJumpCount = 0;
            m_fall_initial_z = m_vPos.z;
        }
        // The take-off is short: the victim and the air are looked at once it
        // has ended.
        if (!m_bIsAnimEnded)
            return;
        SetAnim(A::JUMP_TAKEOFF2_TO_JUMP_KILL, ANIM_MODE);
        break;
    case A::JUMP_TAKEOFF2_TO_JUMP_KILL:
    case A::JUMP_KILL_IDLE:
        if (m_bIsAnimEnded)
            SetAnim(A::JUMP_KILL_IDLE, ANIM_MODE);
        if (ReachLeapVictim())
            return;
        break;
    case A::JUMP_KILL_TO_STAND_KILL_2:
        if (m_bIsAnimEnded)
            EndLeapKill();
        return;
    default: break;
    }
    LeapKillAirCheck();
}

bool CActorHero::ReachLeapVictim()
{
    // No victim, or something else than a living NPC: the leap goes on as a miss.
    CActorHuman* victim = HumanVictim();
    if (!victim || victim->IsDying())
        return false;
    const long long d2 = HorizontalD2To(victim);
    if (d2 >= LEAP_HOLD_D2)
        return false;
    if (victim->GetState() != HumanState::WAIT_QUORVANATE) {
        victim->SetState(HumanState::WAIT_QUORVANATE);
        victim->SetAnim(A::NPC_STAND_TO_INIT_KILL, CActorHuman::ANIM_ONCE);
        victim->dir = (m_dir + 2048) & 4095;
    }
    if (d2 >= LEAP_STRIKE_D2)
        return false;

    if (Level* level = GetLevel())
        level->SetSlowMotionTarget(NORMAL_SPEED_PERCENT, 0);
    m_vSpd = m_vAcc = G3DXVECTOR3();
    m_vPos.z = GetGroundZ(m_vPos.x, m_vPos.y, m_vPos.z);
    SetAnim(A::JUMP_KILL_TO_STAND_KILL_2, ANIM_MODE);
    PlayHeroSound(SND_KILL_STRIKE);
    SetEscapeTimer();
    victim->ActionBeginDeathSeq(A::NPC_INIT_KILL_TO_DIED1, 0);
    victim->SetHealthPoints(0);
    return true;
}

void CActorHero::EndLeapKill()
{
    // Out of the leap before the camera runs, so that it leaves its orbit; no
    // entry effects of IDLE yet.
    m_state = m_prevState = Z::IDLE;
    Level* level = GetLevel();
    if (CGameCamera* camera = level ? level->m_pGameCamera : nullptr) {
        camera->MoveToPosition(ToCm(m_vPos));
        for (int i = 0; i < CAMERA_SETTLE_UPDATES; ++i)
            camera->Update(1, 0);
    }
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
    m_vAcc.x = m_vAcc.y = 0;
    m_vSpd.x = m_vSpd.y = 0;
    StartQuorvanateMessage();
}

void CActorHero::LeapKillAirCheck()
{
    if (m_collision == COL_BLOCKED_Y || m_collision == COL_BLOCKED_X) {
        SlideOrFallAtWall();
        SetEscapeTimer();
        return;
    }
    if (m_collision == COL_BLOCKED_Z && TryToGetDownAndGrabEdge(1))
        return;
    if (m_on_ground) {
        // The jump's step lands the hero.
        SetAnim(A::JUMP_LONG_LAND, ANIM_MODE);
        SetState(Z::JUMP);
        SetEscapeTimer();
    }
}

void CActorHero::HandleKeysSilentKill(const KeyFrame& in)
{
    if (m_state == Z::SILENT_KILL_IDLE_FROM_GRAB && !in.Pressed(Key_DS_X | Key_DS_Y | Key_DS_A))
        return;
    CActorHuman* victim = HumanVictim();
    if (!victim)
        return;
    victim->ActionBeginDeathSeq(A::KILLBACKNPC_TO_DEAD01, 0);
    victim->SetHealthPoints(0);
    PlayHeroSound(g_pGame ? g_pGame->getRand(SND_SILENT_KILL_FIRST, SND_SILENT_KILL_LAST) : SND_SILENT_KILL_FIRST);
    SetState(Z::SILENT_KILL_DONE);
    SetAnim(A::KILLBACKMC_TO_IDLE, ANIM_MODE);
    m_victim = nullptr;
}
