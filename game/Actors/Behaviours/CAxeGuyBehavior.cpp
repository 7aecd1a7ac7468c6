/*
 * Drives one axe guard each frame from its state and the hero's position. It requests the combat
 * ambiance when the hero is within 1500 of the guard. An idle guard facing a close hero may start
 * one of two attacks; a farther hero makes it walk toward him. While walking, HeavyCharge steers
 * it and it attacks once close enough. The heavy attack tries once to hurt the hero past half its
 * frames and knocks him down on a hit, then leaves the guard in a stuck idle.
 */
#include "Actors/Behaviours/CAxeGuyBehavior.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

void CAxeGuyBehavior::Init()
{
    CBaseBehaviour::Init();
    // Clears the per-attack hit flag and the charge steering state.
    m_bHurtZabrin = false;
    m_nDirChangeTimer = 0;
    m_nChargeDir = 0;
}

int CAxeGuyBehavior::GetCollisionDist(int angle)
{
    return HeavyCharge::GetCollisionDist(GetActor(0), angle);
}

void CAxeGuyBehavior::StartAttack(CActorHuman* n, bool heavy)
{
    if (heavy) {
        n->SetAnim(ZabrinAnim::BG_IDLE_TO_BGAT3, CActorHuman::ANIM_LOOP);
        n->SetState(HumanState::AXEGUY_ATTACK3);
        m_bHurtZabrin = false;
    } else {
        n->SetAnim(ZabrinAnim::BG_IDLE_TO_BGAT1, CActorHuman::ANIM_LOOP);
        n->SetState(HumanState::AXEGUY_ATTACK1);
    }
}

void CAxeGuyBehavior::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    n->addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    // The roll is drawn before the hero check, so it is taken each frame the guard updates.
    const int r = g_pGame ? g_pGame->getRand(0, 100) : 0;
    if (!hero)
        return;
    // Attack distances use the hero's m_vPos converted to cm, while the ambiance test below uses
    // both actors' positions.
    const int hx = HumanUnits::CmFromFx(hero->m_vPos.x), hy = HumanUnits::CmFromFx(hero->m_vPos.y);
    const int dx = n->position.x - hx, dy = n->position.y - hy;
    const int dz = n->position.z - hero->position.z;
    const long long d2 = (long long)dx * dx + (long long)dy * dy;
    // The ambiance reads the actors' own positions.
    const long long ax = n->position.x - hero->position.x, ay = n->position.y - hero->position.y;
    if (ax * ax + ay * ay < (long long)COMBAT_AMBIANCE_DIST * COMBAT_AMBIANCE_DIST)
        level->m_needsCombatAmbiance = 1;
    // Distances are compared squared: the table root reads 300 as 299.
    auto within = [d2](long long cm) { return d2 <= cm * cm; };
    // The angle toward the hero is offset by 1024, a quarter of the 4096 circle, and wrapped to
    // 0..4095.
    const int facing = (Atan2i(-dx, -dy) + 1024) & 4095;

    switch (n->m_state) {
    case HumanState::IDLE:
    case HumanState::AXEGUY_IDLE:
        // The guard only reacts from the BG_IDLE animation, within ATTACK_DZ height of a hero who
        // is not dying.
        if (n->GetCurrentAnim() != ZabrinAnim::BG_IDLE || Abs(dz) > ATTACK_DZ || hero->IsDying())
            return;
        if (within(ATTACK_DIST)) {
            n->dir = facing;
            // r of 0..9 starts the light attack and 10..14 the heavy one; higher rolls leave it
            // standing this frame.
            if (r <= 9)
                StartAttack(n, false);
            else if (r <= 14)
                StartAttack(n, true);
        } else if (within(CHARGE_DIST)) {
            n->m_targetX = hero->position.x;
            n->m_targetY = hero->position.y;
            n->SetState(HumanState::WALK);
            n->SetWalkAnim(0);
        }
        return;
    case HumanState::WALK: {
        // A height gap over CHARGE_DZ ends the charge and returns the guard to its idle.
        if (Abs(dz) > CHARGE_DZ) {
            n->SetAnim(ZabrinAnim::BG_IDLE, CActorHuman::ANIM_LOOP);
            n->SetState(HumanState::AXEGUY_IDLE);
            return;
        }
        HeavyCharge::Steer(n, m_nChargeDir, m_nDirChangeTimer, hx, hy);
        if (within(CHARGE_ATTACK_DIST)) {
            n->dir = facing;
            const int hp = n->GetHealthPoints();
            // Fuller health makes the heavy attack likelier: 300 hp gives r <= 50, 200 gives r <=
            // 40, any other value r <= 30.
            const int heavyChance = hp == 300 ? 50 : hp == 200 ? 40 : 30;
            StartAttack(n, r <= heavyChance);
        }
        return;
    }
    case HumanState::AXEGUY_ATTACK3:
        UpdateHeavyAttack(n, r);
        return;
    default:
        return;
    }
}

void CAxeGuyBehavior::UpdateHeavyAttack(CActorHuman* n, int r)
{
    // Back in BG_IDLE, r <= 4 chains a light attack; otherwise the guard waits in this state.
    if (n->GetCurrentAnim() == ZabrinAnim::BG_IDLE) {
        if (r <= 4)
            StartAttack(n, false);
        return;
    }
    CAniMgr* anim = n->m_pAnimation;
    // The hit is tried once per heavy attack; StartAttack clears the flag for the next one.
    if (!m_bHurtZabrin && anim && anim->GetCurrentFrame() > anim->GetFramesCount() / 2) {
        m_bHurtZabrin = true;
        if (n->TryToHurtZabrin(HEAVY_DAMAGE, DAMAGE_FROM_AXEGUY, HEAVY_RANGE)) {
            Level* level = g_pGame ? g_pGame->pLevel : nullptr;
            CActorHero* hero = level ? level->HeroActor() : nullptr;
            if (hero) {
                hero->SetState(ZabrinState::COMBAT_HIT_TO_GROUND);
                const int down = s_damage_to_ground_anims[1];
                // The knock-down animation and sound are only started when the hero is not already
                // playing it.
                if (hero->GetCurrentAnim() != down) {
                    hero->SetAnim(down, CActorHuman::ANIM_LOOP);
                    if (level->pSoundManager)
                        level->pSoundManager->playSound(SND_KNOCKED_DOWN, 0);
                }
            }
        }
    }
    // When SetNextFrame(1, 0) reports true, the guard stays stuck for STUCK_FRAMES in the
    // post-attack idle.
    if (n->SetNextFrame(1, 0)) {
        n->m_timerUnbalanced = STUCK_FRAMES;
        n->SetAnim(ZabrinAnim::BG_AT3_IDLE_AT3, CActorHuman::ANIM_LOOP);
        n->SetState(HumanState::AXEGUY_ATTACK3_IDLE);
    }
}
