/*
 * Drives one charger NPC, the one in slot 0, against the hero. Each frame, Update measures the
 * NPC's offset from the hero's physics position and then acts on the NPC's state. The idle states
 * go to UpdateIdle, which starts a walk toward the hero, a grab on a timer, or a stomp while the
 * hero lies down. StartAttack1 either catches the hero into a locked animation sequence or records
 * where the grab began, so that the idle state can put a charger that missed back there.
 * m_nHeroStandTimer, m_bPerformAttack3 and m_AttackFailed carry these decisions from one frame to
 * the next.
 */
#include "Actors/Behaviours/CChargerGuyBehavior.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {
Level* TheLevel()
{
    return g_pGame ? g_pGame->pLevel : nullptr;
}

CActorHero* TheHero()
{
    Level* level = TheLevel();
    return level ? level->HeroActor() : nullptr;
}

void Play(CActorHuman* n, int anim)
{
    n->SetAnim(anim, CActorHuman::ANIM_LOOP);
}

int FacingOf(int dx, int dy)
{
    // Angles wrap at 4096; the code turns a facing round by adding 2048. dx and dy are the NPC
    // minus the hero, so their negation points from the NPC toward the hero.
    return (Atan2i(-dx, -dy) + 1024) & 4095;
}

// Where the charge heads for (cm): the hero's physics position.
void HeroPlace(const CActorHero* hero, int& hx, int& hy)
{
    hx = HumanUnits::CmFromFx(hero->m_vPos.x);
    hy = HumanUnits::CmFromFx(hero->m_vPos.y);
}
} // namespace

// The stand timer starts now, so an NPC idle within reach waits GRAB_EVERY_MS (2800 ms) after Init
// before its first grab.
void CChargerGuyBehavior::Init()
{
    CBaseBehaviour::Init();
    m_nHeroStandTimer = cGame::GetTime();
    m_bPerformAttack3 = false;
    m_nDirChangeTimer = 0;
    m_nChargeDir = 0;
    m_AttackFailed = false;
}

int CChargerGuyBehavior::GetCollisionDist(int angle)
{
    return HeavyCharge::GetCollisionDist(GetActor(0), angle);
}

bool CChargerGuyBehavior::StartAttack1()
{
    CActorHuman* n = GetActor(0);
    CActorHero* hero = TheHero();
    if (!n || !hero)
        return false;
    // Measured from the hero's position, not from the physics position that Update uses, so the
    // two distances can differ slightly.
    const int dx = n->position.x - hero->position.x, dy = n->position.y - hero->position.y;
    Play(n, ZabrinAnim::CGWALK_TO_CGCATCH);
    n->SetState(HumanState::CHARGERGUY_ATTACK1);
    n->dir = FacingOf(dx, dy);
    // Whether a stomp follows is drawn at every grab, caught or missed: a draw of 49 or less arms
    // it.
    m_bPerformAttack3 = g_pGame && g_pGame->getRand(0, 100) <= 49;
    m_nHeroStandTimer = cGame::GetTime();
    m_AttackStartPos = n->position;
    // Set before the range test, so a miss returns with the flag still set; UpdateIdle then snaps
    // the NPC back to m_AttackStartPos.
    m_AttackFailed = true;
    // Example: the hero 150 cm off on each axis gives 45000, which is more than 199² = 39601, so
    // the grab misses.
    if ((long long)dx * dx + (long long)dy * dy > (long long)GRAB_DIST * GRAB_DIST) {
        n->SetState(HumanState::CHARGERGUY_ATTACK1_FAILED);
        return false;
    }
    m_AttackFailed = false;
    const int toward = AngleDiff(dx, dy, 0) & 4095;
    hero->m_desired_dir = hero->m_dir = hero->dir = toward;
    // The hero is turned to `toward` and the charger to the opposite bearing, so the two face each
    // other for the catch.
    n->dir = (toward + 2048) & 4095;
    if (Level* level = TheLevel())
        level->ResetTarget();
    hero->StartAnimSequence(ZabrinAnim::SW_IDLE_TO_CGDM2, ZabrinAnim::CATCHED_TO_CGDM2, ZabrinAnim::CGDM2_TO_ONGROUND, -1);
    hero->HurtZabrin(0, 0);
    hero->SetState(ZabrinState::CG_ATTACK_1);
    // Speed and acceleration are zeroed so the held hero carries no motion into the catch.
    hero->m_vSpd = G3DXVECTOR3(0, 0, 0);
    hero->m_vAcc = G3DXVECTOR3(0, 0, 0);
    return true;
}

void CChargerGuyBehavior::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    // Re-applied on every frame that has an NPC in slot 0, even when no hero exists.
    n->addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
    CActorHero* hero = TheHero();
    if (!hero)
        return;
    int hx, hy;
    HeroPlace(hero, hx, hy);
    const int dx = n->position.x - hx, dy = n->position.y - hy;
    const int dz = n->position.z - hero->position.z;
    // 64-bit, so the squares of large offsets do not overflow an int.
    const long long d2 = (long long)dx * dx + (long long)dy * dy;
    const bool heroDown = CActorHero::IsAnimLiedOnGround(hero->GetCurrentAnim());
    // Refreshed on every frame the hero lies down, so the next idle grab waits 2800 ms after he is
    // up again.
    if (heroDown)
        m_nHeroStandTimer = cGame::GetTime();

    // The hold: the hero rides placeholder 11 of the catch's first frame.
    if (n->m_state == HumanState::CHARGERGUY_ATTACK1 && n->m_pAnimation &&
        n->m_pAnimation->GetCurrentFrame() <= HOLD_FRAME_POS) {
        const int d = hero->MoveToPlaceholder(n, HOLD_PLACEHOLDER);
        hero->m_desired_dir = hero->m_dir = hero->dir = d;
        // MoveToPlaceholder moves the physics position; this copies it, in cm, into position as
        // well.
        hero->position.Init(HumanUnits::CmFromFx(hero->m_vPos.x), HumanUnits::CmFromFx(hero->m_vPos.y),
                            HumanUnits::CmFromFx(hero->m_vPos.z));
    }

    switch (n->m_state) {
    case HumanState::IDLE:
    case HumanState::CHARGERGUY_IDLE:
        UpdateIdle(n, dx, dy, dz, d2, heroDown);
        return;
    case HumanState::WALK:
        // A height gap of more than 180 cm ends the charge and leaves the NPC idle.
        if (Abs(dz) > CHARGE_DZ) {
            Play(n, ZabrinAnim::CG_IDLE);
            n->SetState(HumanState::CHARGERGUY_IDLE);
            return;
        }
        HeavyCharge::Steer(n, m_nChargeDir, m_nDirChangeTimer, hx, hy);
        // Tried within 200 cm (d2 ≤ 40000); a catch ends the frame.
        if (d2 <= (long long)200 * 200 && StartAttack1())
            return;
        // Dizziness is drawn only at frame 0 of the walk animation.
        if (n->m_pAnimation && n->m_pAnimation->GetBaseCurrentFrame() > 0)
            return;
        // A draw of 4 or less sends the NPC into DIZZY_LOOPS (5) loops of the dizzy animation.
        if (g_pGame && g_pGame->getRand(0, 100) <= 4) {
            n->m_timer = DIZZY_LOOPS;
            Play(n, ZabrinAnim::CG_WALK_TO_CG_DIZZY);
            n->SetState(HumanState::CHARGERGUY_DIZZY);
        }
        return;
    case HumanState::CHARGERGUY_DIZZY:
        // A nonzero SetNextFrame is what each state here treats as the end of its animation.
        if (n->SetNextFrame(1, 0)) {
            Play(n, ZabrinAnim::CG_DIZZY_TO_CG_DIZZY);
            if (--n->m_timer <= 0) {
                Play(n, ZabrinAnim::CG_DIZZY_TO_CG_IDLE);
                n->SetState(HumanState::CHARGERGUY_IDLE);
            }
        }
        return;
    case HumanState::CHARGERGUY_ATTACK1:
        if (n->SetNextFrame(1, 0)) {
            Play(n, ZabrinAnim::CGCATCH_TO_CGAT2);
            n->SetState(HumanState::CHARGERGUY_ATTACK2);
        }
        return;
    case HumanState::CHARGERGUY_ATTACK1_FAILED:
        if (n->SetNextFrame(1, 0)) {
            Play(n, ZabrinAnim::CGCATCH_TO_CG_IDLE);
            n->SetState(HumanState::CHARGERGUY_IDLE);
        }
        return;
    case HumanState::CHARGERGUY_ATTACK2:
        if (n->SetNextFrame(1, 0)) {
            hero->HurtZabrin(THROW_DAMAGE, DAMAGE_FROM_AXEGUY);
            Play(n, ZabrinAnim::CGAT2_TO_CGIDLE);
            n->SetState(HumanState::CHARGERGUY_IDLE);
        }
        return;
    case HumanState::CHARGERGUY_ATTACK3:
        if (n->SetNextFrame(1, 0)) {
            Level* level = TheLevel();
            if (level && level->pSoundManager)
                level->pSoundManager->playSound(SND_STOMP, 0);
            // The stomp hurts only if the hero still lies on the ground when it lands.
            if (CActorHero::IsAnimLiedOnGround(hero->GetCurrentAnim()))
                n->TryToHurtZabrin(STOMP_DAMAGE, DAMAGE_FROM_AXEGUY, STOMP_RANGE);
            Play(n, ZabrinAnim::CGAT3_TO_CGIDLE);
            n->SetState(HumanState::CHARGERGUY_IDLE);
        }
        return;
    case HumanState::CHARGERGUY_HURT:
        if (n->SetNextFrame(1, 0)) {
            // Only the DM4 animation recovers to idle; any other hurt animation ends with damage
            // equal to the NPC's full health.
            if (n->GetCurrentAnim() == ZabrinAnim::CG_IDLE_TO_CG_DM4)
                Play(n, ZabrinAnim::CG_DM4_TO_CG_IDLE);
            else
                n->ActionTakeDamage(n->GetMaxHealthPoints(), DAMAGE_AXEGUY_SPECIAL_HURT);
        }
        return;
    default:
        return;
    }
}

void CChargerGuyBehavior::UpdateIdle(CActorHuman* n, int dx, int dy, int dz, long long d2, bool heroDown)
{
    // While a missed grab is flagged, the NPC is pinned to where the grab began on every idle
    // frame, and the flag clears when the idle animation ends.
    if (n->SetNextFrame(1, 0)) {
        Play(n, ZabrinAnim::CG_IDLE);
        if (m_AttackFailed) {
            n->position = m_AttackStartPos;
            m_AttackFailed = false;
        }
    } else if (m_AttackFailed) {
        n->position = m_AttackStartPos;
    }
    // More than 179 cm of height between the two: nothing else is done, not even turning to face
    // the hero.
    if (Abs(dz) > LEVEL_DZ)
        return;
    n->dir = FacingOf(dx, dy);
    if (heroDown) {
        // The stomp starts only from the plain idle loop and only when the last grab armed it; it
        // is used up once started.
        if (n->GetCurrentAnim() == ZabrinAnim::CG_IDLE && m_bPerformAttack3) {
            Play(n, ZabrinAnim::CGIDLE_TO_CGAT3);
            n->SetState(HumanState::CHARGERGUY_ATTACK3);
            m_bPerformAttack3 = false;
        }
        return;
    }
    // Beyond 300 cm (d2 > 90000), the NPC walks toward where the hero stands now.
    if (d2 > (long long)GRAB_FROM_IDLE_DIST * GRAB_FROM_IDLE_DIST) {
        CActorHero* hero = TheHero();
        n->m_targetX = hero->position.x;
        n->m_targetY = hero->position.y;
        n->SetState(HumanState::WALK);
        n->SetWalkAnim(0);
        return;
    }
    const int now = cGame::GetTime();
    // Within reach, a grab is tried every 2800 ms. Example: with the last grab at 10000 ms, the
    // next one comes on the first frame after 12800 ms.
    if (now - m_nHeroStandTimer > GRAB_EVERY_MS) {
        m_nHeroStandTimer = now;
        StartAttack1();
    }
}
