// Sword combat: the attack keys, the choice and start of an attack with the
// target's reaction, combo continuation, counters, damage and the boss buttons.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

// Short aliases so hero states read as Z:: and NPC states as H::, matching the other combat files.
typedef ZabrinState Z;
typedef HumanState H;

namespace {
// The sword master's duel keeps the hero's keys from starting attacks within
// this squared distance (cm), and its quick-time moves need him within 200 cm.
const long long SWORDMASTER_KEEP_OFF_D2 = 168099, BOSS_REACH_D2 = 39999;
// Headings here run from 0 to 4095 for a full turn, as the & 0xFFF masks and the +2048 half-turn
// flips below show. So BOSS_FACING (681) is about a sixth of a turn either side, and BOSS_FRONT is
// the distance in cm of the spot in front of the axe opponent.
const int BOSS_FRONT = 200, BOSS_FACING = 681, ESCAPE_TIMER = 815, SND_DUEL_WON = 96;
// Opponents of either kind in this mask never allow the hero a counter; see CanCounterAttack.
const int KINDS_NO_COUNTER = NPC_KIND_AXE | NPC_KIND_SHIELD;
// The opponents' placeholders the hero stands on for the paired moves.
const int PH_SWORDMASTER_DUEL = 8, PH_CHARGER_KILL = 12;

// A null NPC counts as not alive, so callers can pass a stale or empty opponent directly.
bool IsAlive(const CActorHuman* npc)
{
    return npc && !npc->IsDying() && !npc->getActorFlag(ACTOR_FLAG_DESTROYED);
}

int BehaviourType(const CActorHuman* npc)
{
    // Gives 0 both for a null NPC and for one without a behaviour, so 0 never matches a real
    // behaviour test below.
    return npc && npc->m_CurrentBehaviour ? npc->m_CurrentBehaviour->GetBehaviourType() : 0;
}

// Past three quarters of the NPC's current animation.
bool AnimLate(const CActorHuman* npc)
{
    if (!npc->m_pAnimation)
        return false;
    // Integer maths: with 40 frames the bound is 40*3/4 = 30, so frames 31 and later count as
    // late.
    return npc->m_pAnimation->GetCurrentFrame() > npc->m_pAnimation->GetFramesCount() * 3 / 4;
}

bool Unbalanced(const CActorHuman* npc)
{
    // The states from which an attack opener turns into a finishing move in AttackStart.
    return npc->m_state == H::COMBAT_UNBALANCED || npc->m_state == H::COMBAT_HIT_TO_UNBALANCED;
}

bool OnGround(const CActorHuman* npc)
{
    // A pushed fall counts as on the ground only while its timer is still positive.
    return npc->m_state == H::COMBAT_ONGROUND || (npc->m_state == H::PUSHED_FALL && npc->m_timer > 0);
}

// Attack types a guard or archer never blocks.
bool Unblockable(int t)
{
    // TargetReacts skips the block roll for these types, so the target is always hit.
    return t == ATTACK_7 || t == ATTACK_8 || t == COUNTER_ATTACK_4 || t == ATTACK_9 || t == FINAL_ATTACK_1 ||
           t == FINAL_ATTACK_2 || t == FINAL_ATTACK_3 || t == ATTACK_10 || t == ATTACK_ONGROUND;
}
} // namespace

int CActorHero::GetSwordDamage(int attack)
{
    // Without a game or profile, the damage is looked up as difficulty 0 with no sword upgrade.
    const CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    if (!profile)
        return CombatTables::SwordDamage(0, 0, attack);
    return CombatTables::SwordDamage(profile->m_nDifficulty, profile->m_nSwordUpgrade, attack);
}

bool CActorHero::HeroCanAttackNPC(int)
{
    // The attack-type argument is ignored. With no current opponent the answer is always yes.
    return !m_opponent || static_cast<CActorHuman*>(m_opponent)->CanBeAttacked();
}

bool CActorHero::HandleAttackKeys(int&, int& keyPressed)
{
    // Y is tested before X, so when both are pressed in one frame only ATTACK_KEY_1 starts. The
    // key counts as handled even when AttackStart refuses the attack.
    if (keyPressed & Key_DS_Y) {
        AttackStart(ATTACK_KEY_1, true);
        return true;
    }
    if (keyPressed & Key_DS_X) {
        AttackStart(ATTACK_KEY_2, true);
        return true;
    }
    return false;
}

bool CActorHero::CheckComboAttack()
{
    // The buffered key counts only while m_AttackTimer is at most 6. The key handlers reset it to
    // 0 when they store a key, and AttackStart sets it to 9999 so an old press cannot chain.
    if (m_AttackTimer <= 6 && HeroCanAttackNPC(m_attackType))
        return AttackStart(m_attackType, false);
    return false;
}

bool CActorHero::CanCounterAttack()
{
    const CActorDummy* opponent = static_cast<CActorDummy*>(m_opponent);
    // The opponent is cast to CActorDummy only to test its kind; a null opponent falls through to
    // the timer checks.
    if (opponent && opponent->IsOneOfTypes(KINDS_NO_COUNTER))
        return false;
    if (m_subState != ATTACK_GRAB)
        return m_AttackTimer < 7;
    // During a grab the counter window is just the timer values 1 and 2, narrower than the below-7
    // window of other attacks.
    return m_AttackTimer == 1 || m_AttackTimer == 2;
}

bool CActorHero::AttackStart(int attackType, bool newAttackStarted)
{
    Level* level = GetLevel();
    // Clearing the buffered key first means it is consumed even when no attack follows, so a
    // refused press is not retried on a later frame.
    m_attackType = ATTACK_KEY_NONE;
    // Starting from combat idle always begins a fresh combo, whatever the caller passed.
    if (m_state == Z::COMBAT_IDLE)
        newAttackStarted = true;
    if (newAttackStarted)
        m_attackCounter = 0;
    else
        m_attackCounter++;

    // ATTACK_10 may end the combo on a weak guard; the roll is made only then.
    CActorHuman* old = static_cast<CActorHuman*>(m_opponent);
    bool weakGuard = false;
    // The roll is made only for a guard at or below the weak-guard health, hit by ATTACK_KEY_1
    // right after ATTACK_2; otherwise weakGuard stays false.
    if (m_state == Z::COMBAT_ATTACK && m_subState == ATTACK_2 && attackType == ATTACK_KEY_1 && old &&
        old->IsOneOfTypes(NPC_KIND_GUARD) && old->GetHealthPoints() <= CombatTables::WEAK_GUARD_HEALTH && g_pGame)
        weakGuard = g_pGame->getRand(0, 1000) <= 499;
    // The table maps the current state, sub-state, key and combo skill to an attack type.
    // ATTACK_TYPE_NONE means this key does nothing from here.
    int t = CombatTables::ChooseAttack(m_state, m_subState, attackType, m_swordComboSkill, weakGuard);
    if (t == ATTACK_TYPE_NONE)
        return false;

    ResetOpponent();
    CActorHuman* found = FindOpponent(nullptr, 350, 4096);

    // The sword master's duel.
    if (found && found->IsOneOfTypes(NPC_KIND_SWORDMASTER)) {
        // The offsets are in cm and widened to long long before squaring, so large separations
        // cannot overflow int.
        const Vector3d hero = ToCm(m_vPos);
        const long long dx = found->position.x - hero.x, dy = found->position.y - hero.y;
        const long long d2 = dx * dx + dy * dy;
        switch (found->m_state) {
        case H::SWORDGUY_DIZZY3:
            // A dizzy sword master within 200 cm opens a quick-time move on ATTACK_KEY_2. Above 40
            // health it is the QTE1 chain, otherwise the QTE2 chain.
            if (attackType == ATTACK_KEY_2 && d2 <= BOSS_REACH_D2) {
                if (found->GetHealthPoints() > 40) {
                    found->SetState(H::SWORDGUY_QTE1_START);
                    found->SetAnim(ZabrinAnim::SGDIZZY_TO_SGWK01, CActorHuman::ANIM_ONCE);
                    SetState(Z::SG_QTE1_START);
                    SetAnim(ZabrinAnim::SWIDLE_TO_SWPRE01, ANIM_MODE);
                } else {
                    found->SetState(H::SWORDGUY_QTE2_START1);
                    found->SetAnim(ZabrinAnim::SGDIZZY_TO_SWAWK02, CActorHuman::ANIM_ONCE);
                    SetState(Z::SG_QTE2_START1);
                    SetAnim(ZabrinAnim::SWIDLE_TO_SWPRE02, ANIM_MODE);
                }
                // Atan2i plus a quarter turn (1024), wrapped to 0..4095, is the heading toward the
                // boss. The boss takes this value.
                const int a = (Atan2i((int)dx, (int)dy) + 1024) & 0xFFF;
                dir = m_dir = m_desired_dir = a;
                found->dir = a;
                // The placeholder move's result replaces the hero heading set two lines up; the
                // boss keeps the computed heading.
                dir = m_dir = m_desired_dir = MoveToPlaceholder(found, PH_SWORDMASTER_DUEL);
                // The quick-time move started, but false tells the caller that no sword attack
                // began.
                return false;
            }
            break;
        case H::SWORDGUY_QTE1_START:
            // A press during the boss's first three quarters is ignored, and because m_attackType
            // was already cleared it is lost.
            if (AnimLate(found) && attackType == ATTACK_KEY_1) {
                found->SetState(H::SWORDGUY_QTE1_START_GOOD);
                SetState(Z::SG_QTE1_START_GOOD);
            }
            return false;
        case H::SWORDGUY_QTE2_START1:
            if (AnimLate(found) && attackType == ATTACK_KEY_2) {
                found->SetState(H::SWORDGUY_QTE2_START1_GOOD);
                SetState(Z::SG_QTE2_START1_GOOD);
            }
            return false;
        case H::SWORDGUY_QTE2_START2:
            if (AnimLate(found) && attackType == ATTACK_KEY_1) {
                found->SetState(H::SWORDGUY_QTE2_START2_GOOD);
                SetState(Z::SG_QTE2_START2_GOOD);
                // Winning the duel calls off the fight: combat ambiance off, global alarm to 0 and
                // the level's escape timer started.
                if (level) {
                    level->m_needsCombatAmbiance = 0;
                    if (level->m_pAlarmManager)
                        level->m_pAlarmManager->SetGlobalAlarmLevel(0);
                    level->m_escape_timer = ESCAPE_TIMER;
                }
                PlayHeroSound(SND_DUEL_WON);
            }
            return false;
        default:
            break;
        }
        // 168099 is just under 410², so any sword master closer than 410 cm blocks all attacks.
        // For example, at 400 cm d2 is 160000 and the function returns false.
        if (d2 <= SWORDMASTER_KEEP_OFF_D2)
            return false;
    }

    // The target: where the player steers, else the old opponent.
    CActorHuman* target = found;
    const CInputJoystick* joystick = g_pGame ? g_pGame->m_pInputJoystick : nullptr;
    // Steering means the joystick reports a movement type or any direction key is held this frame.
    const bool steering = (joystick && joystick->GetCrtMovementType() != 0) ||
                          (g_pGame && (g_pGame->_keysCurrent & (Key_LEFT | Key_RIGHT | Key_UP | Key_DOWN)));
    if (steering) {
        const int savedDir = m_dir;
        // The narrower search runs along m_combatdir, the stick direction stored when the key was
        // buffered. If it finds someone, m_dir stays turned that way.
        m_dir = m_combatdir;
        target = FindOpponent(nullptr, 300, 682);
        if (!target) {
            m_dir = savedDir;
            // With nothing in the steered cone, the hero keeps a living old opponent, else takes a
            // search with -1 in place of the 300 used above.
            target = IsAlive(old) ? old : FindOpponent(nullptr, -1, 4096);
        }
    } else if (IsAlive(old)) {
        target = old;
    }
    if (old && target != old) {
        // Changing target, including to no target, restarts the combo with an opener. ATTACK_KEY_1
        // gives ATTACK_1 and any other key gives ATTACK_4.
        t = attackType == ATTACK_KEY_1 ? ATTACK_1 : ATTACK_4;
        m_attackCounter = 0;
    }

    // Finishing moves.
    if (target && Unbalanced(target)) {
        // Only an opener can become a finisher on an unbalanced target. Adding getRand(0, 2)
        // relies on the FINAL_ATTACK types being consecutive values; without a level it is always
        // FINAL_ATTACK_1.
        if (t != ATTACK_1 && t != ATTACK_4)
            return false;
        t = FINAL_ATTACK_1 + (level ? level->getRand(0, 2) : 0);
    } else {
        // ATTACK_KEY_3, stored by B during a block, is good only for a finisher, so against any
        // other target it starts nothing.
        if (attackType == ATTACK_KEY_3)
            return false;
        if (target && OnGround(target)) {
            const Vector3d hero = ToCm(m_vPos);
            const int dz = target->position.z - hero.z;
            // A grounded target is struck only by an opener and only within 59 cm of the hero's
            // height either way.
            if ((t != ATTACK_1 && t != ATTACK_4) || dz > 59 || dz < -59)
                return false;
            t = ATTACK_ONGROUND;
        }
    }

    // The hero's attack.
    SetOpponent(target);
    m_subState = t;
    SetState(Z::COMBAT_ATTACK);
    StartAnimSequence(s_attacks[t]);
    // 9999 keeps CheckComboAttack from chaining until a key handler resets the timer to 0.
    m_AttackTimer = 9999;
    ConvertAnimOffsetsToSpeed();
    if (t == ATTACK_ONGROUND)
        m_frameEvent = 1;

    // With no target the swing still counts as started, so true is returned.
    return target ? TargetReacts(target, t, attackType) : true;
}

bool CActorHero::TargetReacts(CActorHuman* target, int t, int attackType)
{
    Level* level = GetLevel();
    const Vector3d hero = ToCm(m_vPos);
    const long long dx = target->position.x - hero.x, dy = target->position.y - hero.y;
    const long long d2 = dx * dx + dy * dy;

    // The charger boss takes a kill only on ATTACK_KEY_2 while dizzy and within 200 cm. In every
    // other case the hero's attack simply plays with no reaction from it.
    if (BehaviourType(target) == CActorHuman::BEHAVIOUR_CHARGER) {
        if (attackType != ATTACK_KEY_2 || target->m_state != H::CHARGERGUY_DIZZY || d2 > BOSS_REACH_D2)
            return true;
        const int a = (Atan2i((int)dx, (int)dy) + 1024) & 0xFFF;
        dir = m_dir = m_desired_dir = a;
        target->dir = a;
        // Zeroing the charger's speed and acceleration pins it in place for the paired kill
        // animation.
        target->m_vSpd = target->m_vAcc = G3DXVECTOR3(0, 0, 0);
        target->SetAnim(ZabrinAnim::CG_IDLE_TO_CG_DM4, CActorHuman::ANIM_ONCE);
        target->SetState(H::CHARGERGUY_HURT);
        MoveToPlaceholder(target, PH_CHARGER_KILL);
        StartAnimSequence(ZabrinAnim::SW_IDLE_TO_SWAT10, ZabrinAnim::SWAT10_TO_SW_IDLE, -1, -1);
        SetState(Z::CG_KILL_SUCCESS);
        ConvertAnimOffsetsToSpeed();
        return true;
    }

    if (target->IsOneOfTypes(NPC_KIND_AXE)) {
        // The special move uses the same front-spot test as the boss button prompt, so the prompt
        // and the move agree.
        if (attackType == ATTACK_KEY_2 && AxeSpecialInReach(target)) {
            const int a = (target->dir + 2048) & 0xFFF;
            // The spot 200 cm in front of the axe opponent is its own heading applied to (0, -200,
            // 0), added to its position.
            Vector3d front(0, -BOSS_FRONT, 0);
            front.RotateZ(target->dir);
            front += target->position;
            // m_vPos holds 65536 units per 100 cm, so 150 cm becomes 98304. position is then
            // refreshed from it so both stay in step.
            m_vPos.x = (GFIXED)((long long)front.x * 65536 / 100);
            m_vPos.y = (GFIXED)((long long)front.y * 65536 / 100);
            position = ToCm(m_vPos);
            m_vSpd = m_vAcc = G3DXVECTOR3(0, 0, 0);
            dir = m_dir = m_desired_dir = a;
            SetAnim(ZabrinAnim::SW_IDLE_SP_AT_SW_IDLE, ANIM_MODE);
            SetState(Z::AUTO_FALL);
            target->SetAnim(ZabrinAnim::BG_AT3_SP_DM_ONGROUND, CActorHuman::ANIM_ONCE);
            target->SetState(H::AXEGUY_HURT);
            return true;
        }
        // Any other attack on the axe opponent only makes it block, and only from idle or walking.
        // In other states it shows no reaction, yet the attack still proceeds.
        target->m_subState = t;
        m_desired_dir = (Atan2i((int)dx, (int)dy) + 1024) & 0xFFF;
        if (target->m_state == H::AXEGUY_IDLE || target->m_state == H::WALK || target->m_state == H::IDLE) {
            target->SetState(H::COMBAT_BLOCK);
            target->StartAnimSequence(ZabrinAnim::BG_IDLE_TO_BG_DM1, ZabrinAnim::BG_DM1_COUNTER_BG_IDLE, -1, -1);
            // The blocker faces opposite to the hero's new heading, that is, toward the hero.
            target->dir = (m_desired_dir + 2048) & 0xFFF;
            OffsetOpponent(target, 0, 0);
            target->SetOpponent(this);
        }
        return true;
    }

    target->m_subState = t;
    // Guards and archers block as often as their block chance allows.
    const int blockChance = target->GetBlockChance(-1);
    const bool blocks = target->IsOneOfTypes(NPC_KIND_GUARD | NPC_KIND_ARCHER) && !Unblockable(t) && target->m_isSwordOut &&
                        level && level->getRand(0, 1000) < blockChance + (t == ATTACK_3 ? 200 : 0);
    if (blocks) {
        target->SetState(H::COMBAT_BLOCK);
        // The reaction sequences are indexed by attack type, so every type that can reach this
        // point needs entries in both tables.
        target->StartAnimSequence(s_block_to_idle[t]);
    } else {
        target->SetState(H::COMBAT_HIT);
        target->StartAnimSequence(s_damage_to_idle[t]);
    }
    if (t == ATTACK_ONGROUND) {
        // The ground attack turns toward the target's position instead of using OrientToOpponent,
        // and copies the resulting dir into m_dir and m_desired_dir.
        RotateTowards(target->position.x, target->position.y);
        m_dir = m_desired_dir = dir;
    } else {
        OrientToOpponent(target);
    }
    OffsetOpponent(target, 0, 1);
    ConvertAnimOffsetsToSpeed();
    target->SetOpponent(this);
    return true;
}

bool CActorHero::AxeSpecialInReach(const CActorHuman* axe)
{
    // The special opening exists only while the axe opponent rests after its third attack with its
    // unbalanced timer still running.
    if (axe->m_state != H::AXEGUY_ATTACK3_IDLE || axe->m_timerUnbalanced <= 0)
        return false;
    const int a = (axe->dir + 2048) & 0xFFF;
    // The hero must face within BOSS_FACING of the direction opposite the axe opponent's heading,
    // meaning roughly toward it.
    if (AngleDiff(m_dir, a) > BOSS_FACING || AngleDiff(m_dir, a) < -BOSS_FACING)
        return false;
    Vector3d front(0, -BOSS_FRONT, 0);
    front.RotateZ(axe->dir);
    front += axe->position;
    const Vector3d hero = ToCm(m_vPos);
    const long long fx = front.x - hero.x, fy = front.y - hero.y;
    return fx * fx + fy * fy <= BOSS_REACH_D2;
}

bool CActorHero::OponentIsBOSS_AXE()
{
    // The boss prompt checks search around the current opponent; each mirrors the conditions under
    // which AttackStart or TargetReacts would start that boss move.
    const CActorHuman* npc = FindOpponent(static_cast<CActorHuman*>(m_opponent), 400, 1024);
    return npc && npc->IsOneOfTypes(NPC_KIND_AXE) && AxeSpecialInReach(npc);
}

long long CActorHero::HorizontalD2To(const CActor* actor)
{
    const Vector3d hero = ToCm(m_vPos);
    const long long dx = actor->position.x - hero.x, dy = actor->position.y - hero.y;
    // Horizontal only; a height difference does not count.
    return dx * dx + dy * dy;
}

bool CActorHero::OponentIsBOSS_CHARGER()
{
    const CActorHuman* npc = FindOpponent(static_cast<CActorHuman*>(m_opponent), 400, 1024);
    return npc && BehaviourType(npc) == CActorHuman::BEHAVIOUR_CHARGER && npc->m_state == H::CHARGERGUY_DIZZY &&
           HorizontalD2To(npc) <= BOSS_REACH_D2;
}

bool CActorHero::OponentIsBOSS_SG_X()
{
    const CActorHuman* npc = FindOpponent(static_cast<CActorHuman*>(m_opponent), 400, 1024);
    if (!npc)
        return false;
    const Level* level = GetLevel();
    // The X prompt shows for the dizzy sword master in reach, the state where ATTACK_KEY_2 opens
    // the QTE, or during QTE2_START1 while the level shows the boss icon.
    return (npc->m_state == H::SWORDGUY_DIZZY3 && HorizontalD2To(npc) <= BOSS_REACH_D2) ||
           (npc->m_state == H::SWORDGUY_QTE2_START1 && level && level->m_bBossIconOn);
}

bool CActorHero::OponentIsBOSS_SG_Y()
{
    const CActorHuman* npc = FindOpponent(static_cast<CActorHuman*>(m_opponent), 400, 1024);
    const Level* level = GetLevel();
    if (!npc || !level || !level->m_bBossIconOn)
        return false;
    // The Y prompt needs the boss icon. It covers the QTE states that wait for ATTACK_KEY_1, and
    // also the sword master's first attack.
    return npc->m_state == H::SWORDGUY_ATTACK1 || npc->m_state == H::SWORDGUY_QTE2_START2 ||
           npc->m_state == H::SWORDGUY_QTE1_START;
}
