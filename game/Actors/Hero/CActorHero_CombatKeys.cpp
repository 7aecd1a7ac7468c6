// Sword combat: the keys of the combat states -- block and evade, the attack keys
// with combo buffering and cancelling, sheathing and the weapon changes.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero_CombatMoves.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace {
// The sheath sound is picked at random from 157 to 160.
const int SHEATH_SOUND_FIRST = 157, SHEATH_SOUND_LAST = 160, TUTORIAL_COMBAT = 128;
const int OTHER_WEAPON_TOGGLES = KEY_TOGGLE_DAGGERS | KEY_TOGGLE_CROSSBOW | KEY_TOGGLE_BOMB | KEY_TOGGLE_SMOKE_BOMB;
const int WEAPON_TOGGLES = OTHER_WEAPON_TOGGLES | KEY_TOGGLE_SWORD;
const int ATTACK_KEYS = Key_DS_X | Key_DS_Y;
const int DIRECTION_KEYS = Key_LEFT | Key_RIGHT | Key_UP | Key_DOWN;

// The state a weapon toggle asks for after the sheath (first match), or
// `otherwise`.
int StateAfterSheath(int keyPressed, int otherwise)
{
    // Checked in this order, so the crossbow wins when several toggles are pressed together.
    if (keyPressed & KEY_TOGGLE_CROSSBOW)
        return Z::CROSSBOW_IDLE_TAKE_OUT;
    if (keyPressed & KEY_TOGGLE_DAGGERS)
        return Z::SWITCH_TO_DAGGERS;
    if (keyPressed & KEY_TOGGLE_BOMB)
        return Z::SWITCH_TO_BOMB;
    if (keyPressed & KEY_TOGGLE_SMOKE_BOMB)
        return Z::SWITCH_TO_SMOKE_BOMB;
    return otherwise;
}
} // namespace

void CActorHero::HandleKeysCombat(int& keyCurrent, int& keyPressed, int moving_dir)
{
    Level* level = GetLevel();
    const int anim = GetCurrentAnim();
    // An attack key started an attack: the stick no longer moves the hero.
    auto attack = [&]() {
        if (!HandleAttackKeys(keyCurrent, keyPressed))
            return false;
        b_moving = 0;
        return true;
    };
    // A key buffered for the next step of the combo.
    auto buffer = [&]() {
        // Y is tested before X here, so X wins when both are pressed in one frame. Either press
        // resets the timer that CheckComboAttack reads.
        if (keyPressed & Key_DS_Y) {
            m_AttackTimer = 0;
            m_attackType = ATTACK_KEY_1;
        }
        if (keyPressed & Key_DS_X) {
            m_AttackTimer = 0;
            m_attackType = ATTACK_KEY_2;
        }
        // The stick direction is stored every frame so AttackStart can steer the next attack
        // toward it.
        m_combatdir = moving_dir;
    };

    switch (m_state) {
    case Z::COMBAT_IDLE:
        // The sword toggle is part of the mask but not of StateAfterSheath, so it sheathes and
        // returns to idle. A pending m_sheatUnsheatSword of 1 does the same.
        if ((keyPressed & WEAPON_TOGGLES) || m_sheatUnsheatSword == 1) {
            if (g_pGame)
                PlayHeroSound(g_pGame->getRand(SHEATH_SOUND_FIRST, SHEATH_SOUND_LAST));
            m_isSwordOut = 0;
            SetAnim(A::SW_SHEATH, ANIM_MODE);
            SetState(Z::COMBAT_SHEATH);
            // 0: back to idle once the sword is in its sheath.
            m_nextState = StateAfterSheath(keyPressed, 0);
            return;
        }
        // Other keys act only once the idle or block-release animation is playing, not during
        // transitions.
        if (anim != A::SW_IDLE && anim != A::SW_BLOCK && anim != A::SW_BLOCK_TO_SW_IDLE)
            return;
        if (level)
            level->StartTutorial(TUTORIAL_COMBAT);
        if (keyCurrent & Key_DS_BLOCK) {
            SetAnim(A::SW_IDLE_TO_SW_BLOCK, ANIM_MODE);
            SetState(Z::COMBAT_BLOCK_WAIT);
            RotateBlockToClosestEnnemy();
        }
        // Movement needs the hero on the ground and moving, and no attack started this frame.
        if (attack() || !m_on_ground || !b_moving)
            return;
        m_desired_dir = moving_dir;
        if (TurnTest(m_dir, moving_dir) >= 2) {
            // Turning round first: WALK for a moment, so the previous state reads it.
            SetState(Z::WALK);
            SetState(Z::COMBAT_IDLE);
            m_vSpd = G3DXVECTOR3();
        } else {
            // Only x and y are set, so any vertical speed is kept.
            const G3DXVECTOR3 run = Along(moving_dir, m_speedFactor * (_RUN_MIN_SPEED >> 8));
            m_vSpd.x = run.x;
            m_vSpd.y = run.y;
            SetAnim(A::SWORD_RUN, ANIM_MODE);
            SetState(Z::COMBAT_RUN);
        }
        return;
    case Z::COMBAT_BLOCK_WAIT:
        if (!(keyCurrent & Key_DS_BLOCK)) {
            SetAnim(A::SW_BLOCK_TO_SW_IDLE, ANIM_MODE);
            SetState(Z::COMBAT_IDLE);
            m_vSpd = G3DXVECTOR3();
        } else if (keyCurrent & DIRECTION_KEYS) {
            const CombatMoves::Evade e = CombatMoves::EvadeFor(keyCurrent, m_dir);
            // A negative heading from EvadeFor keeps the current heading.
            if (e.heading >= 0)
                m_dir = e.heading;
            dir = m_desired_dir = m_dir;
            SetAnim(e.anim, ANIM_MODE);
            SetState(Z::COMBAT_BLOCK_EVADE);
        }
        return;
    case Z::COMBAT_BLOCK:
        // B during a block stores ATTACK_KEY_3, which AttackStart accepts only as a finisher on an
        // unbalanced target.
        if (keyCurrent & Key_DS_B) {
            m_AttackTimer = 0;
            m_attackType = ATTACK_KEY_3;
            return;
        }
        // After a blocked hit, a held attack key leaves the block for a fresh attack from idle. If
        // none starts, the keys are buffered instead.
        if (anim == A::SW_BL1_TO_SW_BLOCK && (keyCurrent & ATTACK_KEYS)) {
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
            if (attack())
                return;
        }
        buffer();
        return;
    case Z::COMBAT_ATTACK:
        if ((keyPressed & ATTACK_KEYS) && m_pAnimation &&
            CombatMoves::PastCancelPoint(anim, m_pAnimation->GetCurrentFrame(), m_pAnimation->GetFramesCount())) {
            // Late in the recovery a new attack cuts it short: a fresh combo.
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
            if (attack())
                return;
        }
        buffer();
        return;
    case Z::COMBAT_ATTACK_TO_IDLE:
        buffer();
        return;
    case Z::COMBAT_HIT:
    case Z::COMBAT_HIT_TO_GROUND:
        // While hit, only a grab lets Y through. The held key, not a fresh press, is stored, as in
        // SG_BLOCK.
        if (m_subState != ATTACK_GRAB)
            return;
        [[fallthrough]];
    case Z::SG_BLOCK:
        if (keyCurrent & Key_DS_Y) {
            m_AttackTimer = 0;
            m_attackType = ATTACK_KEY_1;
        }
        return;
    case Z::COMBAT_WALK:
    case Z::COMBAT_RUN:
        // The sword toggle is not in this mask. The crossbow plays the sheath animation, while the
        // other weapons keep the run animation during COMBAT_SHEATH.
        if (keyPressed & OTHER_WEAPON_TOGGLES) {
            m_nextState = StateAfterSheath(keyPressed, 0);
            SetAnim(m_nextState == Z::CROSSBOW_IDLE_TAKE_OUT ? A::SW_SHEATH : A::RUN, ANIM_MODE);
            SetState(Z::COMBAT_SHEATH);
            return;
        }
        attack();
        return;
    case Z::SG_QTE1_START:
    case Z::SG_QTE2_START1:
    case Z::SG_QTE2_START2:
    case Z::SG_QTE2_START2_GOOD:
        // In the duel states the keys go straight to AttackStart, whose sword master cases decide
        // the QTE; the result is not needed here.
        HandleAttackKeys(keyCurrent, keyPressed);
        return;
    default:
        return;
    }
}
