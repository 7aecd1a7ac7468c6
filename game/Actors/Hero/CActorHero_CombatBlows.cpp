// Sword combat: the moment the hero's blow lands -- damage, blocks, knock-downs,
// sounds, sparkles and the short hit-stop slow motion.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/DamageTypes.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero_CombatMoves.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"

typedef ZabrinState Z;
typedef HumanState H;
using namespace CombatMoves;

namespace {
// Level objects the blow breaks, and the kind of them that sparkles.
const int BREAKABLE_KINDS = 98, SPARKLING_KIND = 64;
const int OBJECT_REACH = 150, OBJECT_ANGLE = 682, OBJECT_HEIGHT = 50;
// Kinds a blow does not hurt through this path (axe heavy, charger, shield guard, sword master).
const int KINDS_OWN_DAMAGE = NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SHIELD | NPC_KIND_SWORDMASTER;
// CAPTAIN is compared with m_category. A captain hit by FINAL_ATTACK_1 or FINAL_ATTACK_3 takes a
// fixed 50 damage and is held for 0 frames in the grab kill instead of 16.
const int CAPTAIN = 2, CAPTAIN_FINAL_DAMAGE = 50, GRAB_HOLD_FRAMES = 16;
const int SND_BLOCKED = 175, SND_HIT_LIGHT = 172, SND_HIT_MEDIUM = 173, SND_HIT_STRONG = 174;
const float HIT_STOP_SLOWDOWN = 10.0f;

// Types not listed fall back to the light hit sound.
int HitSound(int t)
{
    switch (t) {
    case ATTACK_2:
    case ATTACK_3:
        return SND_HIT_MEDIUM;
    case ATTACK_5:
    case ATTACK_6:
    case ATTACK_9:
    case FINAL_ATTACK_1:
    case FINAL_ATTACK_2:
    case FINAL_ATTACK_3:
    case ATTACK_10:
        return SND_HIT_STRONG;
    default:
        return SND_HIT_LIGHT;
    }
}

// Types that knock the opponent down even when it lives.
bool KnocksDown(int t)
{
    return t == ATTACK_7 || t == ATTACK_8 || t == ATTACK_9 || t == COUNTER_ATTACK_4 || t == FINAL_ATTACK_1 ||
           t == FINAL_ATTACK_2 || t == FINAL_ATTACK_3 || t == ATTACK_10 || t == COUNTER_KICK;
}

// Damage is applied only in these states. A pushed fall counts only while its timer is positive.
bool TakesBlows(const CActorHuman* npc)
{
    switch (npc->m_state) {
    case H::PUSHED_FALL:
        return npc->m_timer > 0;
    case H::COMBAT_HIT:
    case H::COMBAT_HIT_TO_UNBALANCED:
    case H::COMBAT_UNBALANCED:
    case H::COMBAT_ONGROUND:
    case H::COMBAT_HIT_TO_GROUND:
        return true;
    default:
        return false;
    }
}
} // namespace

void CActorHero::StartHitStop(int ms)
{
    // The world freezes at once and comes back to full speed over `ms`.
    m_SlowDown = HIT_STOP_SLOWDOWN;
    // The start time and duration are recorded so the slowdown can be eased back over time.
    m_SlowDownSTime = (u32)cGame::GetTime();
    m_SlowDeltaSTime = (u32)ms;
}

// The order matters. First come the no-opponent case, the grab kill, the opponent's counter-kick
// and the block. Damage comes after them, then knock-down, effects and combo continuation, and
// each earlier case returns before any damage.
void CActorHero::AttackHurt()
{
    Level* level = GetLevel();
    CActorHuman* npc = static_cast<CActorHuman*>(m_opponent);
    if (!npc) {
        // The combo check runs even when swinging at air, then the blow may break a nearby object
        // that is not already destroyed.
        CheckComboAttack();
        CActor* found = FindActor(ACTOR_TYPE_LEVEL_OBJECT, BREAKABLE_KINDS, OBJECT_REACH, OBJECT_ANGLE, OBJECT_HEIGHT, 1);
        LevelObject* object = static_cast<LevelObject*>(found);
        if (object && !object->getActorFlag(ACTOR_FLAG_DESTROYED)) {
            if (object->m_actorType & SPARKLING_KIND)
                StartAttackSparkles(BLOW_STRONG);
            object->Destroy();
        }
        return;
    }

    if (GetCurrentAnim() == ZabrinAnim::CHESTGRABBED_TO_KILLBACK_MC) {
        // Hero and victim get the same hold, so the paired idle animations stay in step.
        // m_opponent is cleared and the NPC is kept as m_victim.
        const int hold = npc->m_category == CAPTAIN ? 0 : GRAB_HOLD_FRAMES;
        SetState(Z::SILENT_KILL_IDLE_FROM_GRAB);
        SetAnim(ZabrinAnim::KILLBACK_MC_IDLE, ANIM_MODE);
        m_timer = hold;
        npc->SetState(H::SILENT_KILL_IDLE);
        npc->SetAnim(ZabrinAnim::KILLBACK_NPC_IDLE, CActorHuman::ANIM_LOOP);
        npc->m_timer = hold;
        npc->dir = m_dir;
        m_victim = npc;
        m_opponent = nullptr;
        return;
    }

    const int t = m_subState;
    // The opponent kicks back at the hero's counter.
    if ((t == COUNTER_ATTACK_1 || t == COUNTER_ATTACK_4) && npc->CanCounterAttack()) {
        m_subState = npc->m_subState = COUNTER_KICK;
        SetState(Z::COMBAT_HIT);
        StartAnimSequence(s_damage_to_idle[COUNTER_KICK]);
        npc->SetState(H::COMBAT_COUNTER_ATTACK);
        npc->StartAnimSequence(s_attacks[COUNTER_KICK]);
        return;
    }
    if (npc->m_state == H::COMBAT_BLOCK) {
        const bool counters = npc->CanCounterAttack();
        // Only an opener can be countered from a block. ATTACK_1 becomes COUNTER_ATTACK_1 and
        // leaves the hero unbalanced; ATTACK_4 becomes COUNTER_ATTACK_4 as a plain hit.
        if (counters && (t == ATTACK_1 || t == ATTACK_4)) {
            const int counter = t == ATTACK_1 ? COUNTER_ATTACK_1 : COUNTER_ATTACK_4;
            m_subState = npc->m_subState = counter;
            SetState(t == ATTACK_1 ? Z::COMBAT_HIT_TO_UNBALANCED : Z::COMBAT_HIT);
            StartAnimSequence(s_damage_to_idle[counter]);
            npc->SetState(H::COMBAT_COUNTER_ATTACK);
            // Axe and sword master opponents enter the counter state without starting the table
            // sequence.
            if (!npc->IsOneOfTypes(NPC_KIND_AXE | NPC_KIND_SWORDMASTER))
                npc->StartAnimSequence(s_attacks[counter]);
            if (counter == COUNTER_ATTACK_4)
                npc->m_frameEvent = 1;
            return;
        }
        // A blocked blow continues the combo only when the blocker cannot counter.
        if (!counters && m_state == Z::COMBAT_ATTACK)
            CheckComboAttack();
        PlayHeroSound(SND_BLOCKED);
        npc->StartBlockSparkles();
        if (!npc->IsOneOfTypes(NPC_KIND_CIVILIAN))
            StartHitStop(BlockedHitStopMs(t));
        return;
    }
    // These kinds, and NPCs not in a state that takes blows, get no damage here.
    if (!TakesBlows(npc) || npc->IsOneOfTypes(KINDS_OWN_DAMAGE))
        return;

    // Counters deal no damage through this call.
    if (t != COUNTER_ATTACK_1 && t != COUNTER_ATTACK_4 && t != COUNTER_KICK && level) {
        const bool captainFinal = npc->m_category == CAPTAIN && (t == FINAL_ATTACK_1 || t == FINAL_ATTACK_3);
        level->ActionTakeDamage(npc, captainFinal ? CAPTAIN_FINAL_DAMAGE : GetSwordDamage(t), DAMAGE_SWORD);
    }
    CGroupBehavior::CivilianHit(npc);
    // In this hero state, damage and the civilian hit are applied but the sound, knock-down and
    // effects are skipped.
    if (m_state == Z::HAWK_QUORVANATE)
        return;
    // When m_opponent is null at this point, the hero drops straight to combat idle.
    if (!m_opponent) {
        SetState(Z::COMBAT_IDLE);
        SetAnim(ZabrinAnim::SW_IDLE, ANIM_MODE);
        return;
    }
    const bool civilian = npc->IsOneOfTypes(NPC_KIND_CIVILIAN);
    const bool dead = npc->GetHealthPoints() <= 0;
    if (!civilian && !dead)
        PlayHeroSound(HitSound(t));
    if (dead || KnocksDown(t)) {
        // A zero entry leaves the current animation and changes only the state.
        if (s_damage_to_ground_anims[t])
            npc->SetAnim(s_damage_to_ground_anims[t], CActorHuman::ANIM_ONCE);
        npc->SetState(dead ? H::FALL_TO_DEATH : H::COMBAT_HIT_TO_GROUND);
    }
    if (!civilian) {
        npc->StartAttackSparkles(BlowStrength(t));
        StartHitStop(HitStopMs(t, dead));
    }
    // The combo carries on only if the NPC is still in a plain hit, not knocked down or dead.
    if (!dead && npc->m_state == H::COMBAT_HIT && m_state == Z::COMBAT_ATTACK)
        CheckComboAttack();
}
