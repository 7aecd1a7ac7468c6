// CActorHuman: the NPC's half of the sword fight -- tuning per category, the
// choice of attacks and combos, the start and the landing of a blow, the
// counters it grants and answers, the reach of its blows against the hero,
// drawing and sheathing the sword, and the shield guard's bash.
#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Actors/Human/HumanCombat.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

// Rows are the difficulty from the player profile (0 to 2) and columns the guard category, with
// the last column read for every swordmaster. GetBlockChance returns the entry, e.g. a category 2
// guard on difficulty 1 gets 600. No value falls along a row or down a column.
const s16 CActorHuman::g_nBlockChance[3][GUARD_CATEGORIES] = {
    {100, 300, 400, 500, 1000},
    {200, 400, 600, 700, 1000},
    {400, 500, 700, 800, 1000},
};

// Animation time of the last swing sound. It is a static member, so one value serves every NPC,
// and UpdateCombat keeps the swings of all NPCs more than SWING_SOUND_SPACING apart.
int CActorHuman::m_last_frame3 = 0;

namespace {
typedef HumanState H;
typedef ZabrinState Z;

// A category 0 NPC never grabs in ActionAttackHero. Category 3 gets its own grab, combo and
// counter odds. Swordmasters read column 4 of g_nBlockChance whatever their category.
enum { CAT_NONE = 0, CAT_CAPTAIN = 3, SWORDMASTER_COLUMN = 4 };
// Requested attack types of AttackStart.
enum { REQ_1 = 1, REQ_2 = 2, REQ_SWORD_GUY = 4, REQ_GRAB = 5 };
// The row of s_damage_points every NPC blow reads.
enum { NPC_DAMAGE_ROW = 1 };
// Reach: horizontal distance and height of the exchange (cm), probe heights.
enum { RANGE_XY = 250, RANGE_Z = 180, PROBE_HIGH = 150, PROBE_LOW = 50, HURT_RANGE_Z = 180 };
// Shield guard's bash: reach (cm), square reach, turn range; the hero's bash run.
enum { SHIELD_REACH = 120, SHIELD_REACH_Z = 50, SHIELD_REACH2 = 14399, SHIELD_TURN = 800, A_SHIELD_BASH = 347 };
enum { A_DRAW = 99, A_SHEATHE = 100 };
// The hero's placeholder on his back, where the crossbow goes.
enum { PH_HERO_BACK = 5 };
// An archer the hero comes this near (cm) draws its sword.
enum { ARCHER_SWORD_REACH = 200, ARCHER_SWORD_REACH_Z = 149 };
enum { SND_HIT_LIGHT = 172, SND_HIT_MEDIUM = 173, SND_HIT_STRONG = 174, SND_BLOCK = 175, SND_DRAW_FIRST = 149,
       SND_DRAW_LAST = 152, SND_SHEATHE_FIRST = 157, SND_SHEATHE_LAST = 160, SOUND_SILENT_BEYOND = 2000 };

// Blows a blocking hero cannot stop: the knock-down blows of KnocksDown except COUNTER_KICK, plus
// ATTACK_GRAB. AttackStart puts the hero into COMBAT_HIT for these even when he is in COMBAT_BLOCK
// or COMBAT_BLOCK_WAIT.
bool IsBlockable(int t)
{
    return !(t == ATTACK_7 || t == ATTACK_8 || t == ATTACK_9 || t == COUNTER_ATTACK_4 || t == FINAL_ATTACK_1 ||
             t == FINAL_ATTACK_2 || t == FINAL_ATTACK_3 || t == ATTACK_GRAB);
}

// Blows that send the hero to COMBAT_HIT_TO_GROUND in AttackHurt whatever his health. COUNTER_KICK
// can be blocked, yet it still floors him when it lands.
bool KnocksDown(int t)
{
    return t == ATTACK_7 || t == ATTACK_8 || t == ATTACK_9 || t == COUNTER_ATTACK_4 || t == FINAL_ATTACK_1 ||
           t == FINAL_ATTACK_2 || t == FINAL_ATTACK_3 || t == COUNTER_KICK;
}

// The sound of a blow that lands on the hero; 0 none.
int HitSound(int t)
{
    switch (t) {
    case ATTACK_1:
    case ATTACK_4:
    case ATTACK_7:
    case ATTACK_8:
    case COUNTER_ATTACK_1:
    case COUNTER_ATTACK_4:
    case ATTACK_SWORD_GUY:
    case COUNTER_KICK:
        return SND_HIT_LIGHT;
    case ATTACK_5:
    case ATTACK_6:
    case ATTACK_9:
    case FINAL_ATTACK_1:
    case FINAL_ATTACK_2:
    case FINAL_ATTACK_3:
        return SND_HIT_STRONG;
    case ATTACK_2:
    case ATTACK_3:
        return SND_HIT_MEDIUM;
    // Grabs, counter grabs and any type not listed play nothing, since PlayLevelSound skips id 0.
    default:
        return 0;
    }
}

// The attack a requested type starts from the NPC's state after `previous`;
// ATTACK_TYPE_NONE when it starts nothing.
int ChooseNpcAttack(int state, int requested, int previous)
{
    // From a ready state the request picks an opener: REQ_1 starts ATTACK_1 and REQ_2 starts
    // ATTACK_4. Any other request value gives ATTACK_TYPE_NONE.
    if (state == H::IDLE || state == H::LOOK_AT || state == H::PREPARE2HIT) {
        switch (requested) {
        case REQ_1:
            return ATTACK_1;
        case REQ_2:
            return ATTACK_4;
        case REQ_SWORD_GUY:
            return ATTACK_SWORD_GUY;
        case REQ_GRAB:
            return ATTACK_GRAB;
        default:
            return ATTACK_TYPE_NONE;
        }
    }
    // Any state other than a running attack cannot chain a blow.
    if (state != H::COMBAT_ATTACK)
        return ATTACK_TYPE_NONE;
    // Combos follow the previous blow. REQ_1 runs ATTACK_1, ATTACK_2, ATTACK_3. REQ_2 goes from
    // ATTACK_1 to ATTACK_6 to ATTACK_8, from ATTACK_4 to ATTACK_5 and from ATTACK_2 to ATTACK_7.
    // For example REQ_1, REQ_1, REQ_2 gives ATTACK_1, ATTACK_2, ATTACK_7. Any pair not listed,
    // such as REQ_1 after ATTACK_3, or REQ_SWORD_GUY or REQ_GRAB mid-attack, ends the combo.
    if (requested == REQ_1) {
        if (previous == ATTACK_1)
            return ATTACK_2;
        if (previous == ATTACK_2)
            return ATTACK_3;
    } else if (requested == REQ_2) {
        switch (previous) {
        case ATTACK_1:
            return ATTACK_6;
        case ATTACK_6:
            return ATTACK_8;
        case ATTACK_4:
            return ATTACK_5;
        case ATTACK_2:
            return ATTACK_7;
        default:
            break;
        }
    }
    return ATTACK_TYPE_NONE;
}

// Hero states in which an NPC may start an attack on him.
bool HeroCanBeAttackedIn(int s)
{
    switch (s) {
    case Z::IDLE:
    case Z::CROUCH:
    case Z::CROUCH_ROLL:
    case Z::WALK:
    case Z::RUN:
    case Z::COMBAT_IDLE:
    case Z::COMBAT_RUN_SHEATH:
    case Z::COMBAT_RUN_UNSHEATH:
    case Z::COMBAT_WALK_UNSHEATH:
    case Z::COMBAT_BLOCK_WAIT:
    case Z::COMBAT_BLOCK:
    case Z::COMBAT_HIT:
    case Z::COMBAT_WALK:
    case Z::COMBAT_RUN:
    case Z::CARRY_CRATE_WALK:
    case Z::IDLE_WITH_CRATE:
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE:
    case Z::IDLE_WITH_PUSHABLE_CRATE:
    case Z::CROSSBOW_IDLE:
    case Z::CROSSBOW_IDLE_RELOAD:
    case Z::CROSSBOW_IDLE_SHOOT:
        return true;
    default:
        return false;
    }
}

// The hero handles a crate or a bomb: no grab then.
bool HeroHandlesObject(int s)
{
    // Both tests need the ZabrinState values of each group to lie in one unbroken run, from
    // PICK_UP_CRATE to RELEASE_CRATE and from BOMB_ARMED to BOMB_DROPPED.
    return (s >= Z::PICK_UP_CRATE && s <= Z::RELEASE_CRATE) || (s >= Z::BOMB_ARMED && s <= Z::BOMB_DROPPED);
}

// The hero keeps his place in m_vPos. HumanUnits::CmFromFx turns it into the centimetres of the
// NPC's position for the reach tests.
Vector3d HeroCm(const CActorHero* hero)
{
    using HumanUnits::CmFromFx;
    return Vector3d(CmFromFx(hero->m_vPos.x), CmFromFx(hero->m_vPos.y), CmFromFx(hero->m_vPos.z));
}

int HorizontalDistance(const Vector3d& a, const Vector3d& b)
{
    // Differences and squares go through long long so large distances cannot overflow. A sum
    // beyond 32 bits is clamped to 0xFFFFFFFF before FSqrtI.
    const long long dx = a.x - b.x, dy = a.y - b.y;
    const long long d2 = dx * dx + dy * dy;
    return FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
}

void PlayLevelSound(Level* level, int id)
{
    // Nothing plays when there is no level or sound manager, or when id is 0, which HitSound
    // returns for blows without a sound.
    if (level && level->pSoundManager && id)
        level->pSoundManager->playSound(id, 0);
}
} // namespace

// ---- tables and questions ----

int CActorHuman::GetBlockChance(int _categ)
{
    // A negative _categ means the NPC's own category.
    const int c = _categ < 0 ? m_category : _categ;
    int column;
    // Swordmasters use their own column whatever their category. Guards and shield guards use
    // their category as the column. Every other kind never blocks and gets 0.
    if (IsOneOfTypes(NPC_KIND_SWORDMASTER))
        column = SWORDMASTER_COLUMN;
    else if (IsOneOfTypes(NPC_KIND_GUARD | NPC_KIND_SHIELD))
        column = c;
    else
        return 0;
    // Without a game or profile, difficulty 0 is used. A difficulty outside 0..2 or a column
    // outside the table also gives 0. Example: a category 2 guard at difficulty 1 reads
    // g_nBlockChance[1][2] = 600.
    const CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    const int difficulty = profile ? profile->m_nDifficulty : 0;
    if (column < 0 || column >= GUARD_CATEGORIES || difficulty < 0 || difficulty > 2)
        return 0;
    return g_nBlockChance[difficulty][column];
}

int CActorHuman::GetNextAttackType()
{
    // m_attackCounter indexes the four entries of the guard's m_attack_type. A value out of range
    // on either side returns 0, which callers treat as no attack.
    if (m_category < 0 || m_category >= GUARD_CATEGORIES || m_attackCounter < 0 || m_attackCounter > 3)
        return 0;
    // The entry is passed to AttackStart as the requested type, and ChooseNpcAttack maps it to a
    // blow.
    const int t = GetGuardInfo(m_category)->m_attack_type[m_attackCounter];
    // A captain's third blow goes ahead only when getRand(0, 1000) gives 300 or less. Otherwise,
    // or without a level, the combo stops there.
    if (m_category == CAT_CAPTAIN && m_attackCounter == 2) {
        Level* level = TheLevel();
        if (!level || level->getRand(0, 1000) > 300)
            return 0;
    }
    return t;
}

bool CActorHuman::CanBeAttacked() const
{
    const int s = m_state;
    // An NPC cannot be hit while dying, while in its own attack, or while being knocked to the
    // ground. A civilian also cannot be hit while already reeling from a hit.
    if (IsDeathState(0) || s == H::COMBAT_ATTACK || s == H::COMBAT_HIT_TO_GROUND)
        return false;
    return !(s == H::COMBAT_HIT && IsOneOfTypes(NPC_KIND_CIVILIAN));
}

bool CActorHuman::CanAttackHero()
{
    const CActorHero* hero = TheHero();
    if (!hero)
        return false;
    const int s = m_state;
    // The NPC must be ready or already attacking. The hero must then be in a state that
    // HeroCanBeAttackedIn lists.
    if (s != H::IDLE && s != H::LOOK_AT && s != H::PREPARE2HIT && s != H::COMBAT_ATTACK)
        return false;
    if (HeroCanBeAttackedIn(hero->m_state))
        return true;
    // The feint answers the hero's swing.
    return hero->m_state == Z::COMBAT_ATTACK && s == H::PREPARE2HIT;
}

bool CActorHuman::CanCounterAttack()
{
    // Axe and shield NPCs always counter. Any other NPC must be exactly NPC_KIND_GUARD, since this
    // compares m_actorType directly instead of testing type bits.
    if (IsOneOfTypes(NPC_KIND_AXE | NPC_KIND_SHIELD))
        return true;
    if (m_actorType != NPC_KIND_GUARD)
        return false;
    Level* level = TheLevel();
    if (!level)
        return false;
    const GUARD_INFO* info = GetGuardInfo(-1);
    // The chance depends on the type in m_subState. A basic opener rolls against
    // m_counter_attack_chance out of 1000, a counter rolls against
    // m_counter_counter_attack_chance, and only a captain answers a kick, on a roll below 500.
    switch (m_subState) {
    case ATTACK_1:
    case ATTACK_4:
        return level->getRand(0, 1000) < info->m_counter_attack_chance;
    case COUNTER_ATTACK_1:
    case COUNTER_ATTACK_4:
        return level->getRand(0, 1000) < info->m_counter_counter_attack_chance;
    case COUNTER_KICK:
        return m_category == CAT_CAPTAIN && level->getRand(0, 1000) < 500;
    default:
        return false;
    }
}

bool CActorHuman::IsOpponentInRange(CActorDummy* opponent)
{
    if (!opponent)
        return false;
    // The opponent must be under 250 cm away across and under 180 cm apart in height. For example,
    // 200 cm away but 190 cm higher is out of range.
    if (HorizontalDistance(opponent->position, position) >= RANGE_XY)
        return false;
    if (Abs(opponent->position.z - position.z) >= RANGE_Z)
        return false;
    // Line of sight is probed at 150 cm and at 50 cm. A result of 1 at either height blocks the
    // exchange.
    return GetCollisionBetween(opponent, PROBE_HIGH) != 1 && GetCollisionBetween(opponent, PROBE_LOW) != 1;
}

bool CActorHuman::IsKnight() const
{
    // Only a captain dressed in CLOTHES_KNIGHT counts.
    return m_category == CAT_CAPTAIN && m_appearence == CLOTHES_KNIGHT;
}

bool CActorHuman::TryToHurtZabrin(int damage, int damage_type, int range)
{
    CActorHero* hero = TheHero();
    // There is no hurt and no hit once the hero has no health, or is DEAD or in FAILURE.
    if (!hero || hero->GetHealthPoints() <= 0 || hero->m_state == Z::DEAD || hero->m_state == Z::FAILURE)
        return false;
    // The hit circle sits on the facing line. Its centre lies reach steps out and it has the given
    // radius: range 100 gives reach 38 and radius 62.
    const int reach = range / 2 - 12, radius = range / 2 + 12;
    // dir is a 4096-step turn. Adding 256 and shifting by 9 rounds it to the nearest of 8 octants,
    // e.g. dir 700 gives (956 >> 9) & 7 = 1, and dir 3900 wraps to 0.
    const int o = ((dir + 256) >> 9) & 7;
    const Vector3d h = HeroCm(hero);
    const long long ax = (long long)position.x + (long long)reach * angle8_dx[o] - h.x;
    const long long ay = (long long)position.y + (long long)reach * angle8_dy[o] - h.y;
    // A cheap square test on both axes comes before the exact circle test. Heights more than
    // HURT_RANGE_Z apart also miss.
    if (ax > radius || ax < -radius || ay > radius || ay < -radius || Abs(position.z - h.z) > HURT_RANGE_Z ||
        ax * ax + ay * ay > (long long)radius * radius)
        return false;
    // A damage of 0 only tests the reach: the call returns true without hurting the hero.
    if (damage != 0)
        hero->HurtZabrin(damage, damage_type);
    return true;
}

// ---- attacks ----

void CActorHuman::ActionAttackHero()
{
    // The combo count restarts with every fresh attack order, even when no attack starts.
    m_attackCounter = 0;
    if (!CanAttackHero())
        return;
    CActorHero* hero = TheHero();
    Level* level = TheLevel();
    bool grab = false;
    // Grab odds are out of 1000. Against a hero in COMBAT_BLOCK_WAIT only a captain grabs, at 50.
    // Otherwise a captain grabs at 200 and categories 1, 2 and 4 at 100. Category 0, NPCs flagged
    // ACTOR_FLAG_NO_GRAB and runs without a level never grab. hero is not null here because
    // CanAttackHero has checked it.
    if (!getActorFlag(ACTOR_FLAG_NO_GRAB) && level && m_category != CAT_NONE) {
        // Against a hero waiting to block only a captain grabs, and less often.
        if (hero->m_state == Z::COMBAT_BLOCK_WAIT) {
            if (m_category == CAT_CAPTAIN)
                grab = level->getRand(0, 1000) < 50;
        } else if (m_category == CAT_CAPTAIN) {
            grab = level->getRand(0, 1000) < 200;
        } else if (m_category == 1 || m_category == 2 || m_category == 4) {
            grab = level->getRand(0, 1000) < 100;
        }
    }
    // A hero busy with a crate or bomb is not grabbed, and the NPC takes its normal table attack
    // instead.
    if (grab && HeroHandlesObject(hero->m_state))
        grab = false;
    // Only a started attack advances the counter, so the next CheckComboAttack reads the following
    // table entry.
    if (AttackStart(grab ? REQ_GRAB : GetNextAttackType(), true))
        ++m_attackCounter;
}

// AttackHurt calls this when a blow lands or is blocked, to chain the next attack-table entry
// while the NPC is still in COMBAT_ATTACK.
bool CActorHuman::CheckComboAttack()
{
    const int t = GetNextAttackType();
    if (!CanAttackHero() || t == 0)
        return false;
    if (AttackStart(t, false)) {
        ++m_attackCounter;
        return true;
    }
    // A failed start resets the counter, which ends the combo.
    m_attackCounter = 0;
    return false;
}

bool CActorHuman::AttackStart(int attackType, bool)
{
    // m_hurtFrame is cleared on every try, whether or not an attack starts.
    m_hurtFrame = 0;
    CActorHero* hero = TheHero();
    // A type of 0 means no attack, and the hero must pass IsOpponentInRange.
    if (attackType == 0 || !hero || !IsOpponentInRange(hero))
        return false;
    // The hero's current action is interrupted as soon as he is in range, before ChooseNpcAttack
    // decides whether a blow starts.
    hero->InterruptState(0, 0);
    const int attack = ChooseNpcAttack(m_state, attackType, m_subState);
    if (attack == ATTACK_TYPE_NONE)
        return false;

    // The NPC and the hero play two halves of the same blow. Both m_subState fields hold the
    // attack, which indexes s_attacks for the NPC and the block or damage tables for the hero.
    m_subState = attack;
    SetState(H::COMBAT_ATTACK);
    StartAnimSequence(s_attacks[attack]);
    // A hero holding the crossbow is made to fight with the sword. The crossbow moves to the back
    // placeholder of his first object, and both fighters are marked as having the sword out.
    if (hero->m_selectedWeapon == CActorHero::WEAPON_CROSSBOW) {
        // Caught with the crossbow: it goes on his back and he fights with the sword.
        hero->ActivateWeapon(CActorHero::WEAPON_CROSSBOW, false, CActorHero::WEAPON_SWORD);
        hero->SwordShow();
        if (hero->m_actorObjectsPH && hero->m_nbActorObjects > 0)
            hero->m_actorObjectsPH[0] = PH_HERO_BACK;
        hero->m_isSwordOut = 1;
        m_isSwordOut = 1;
    }
    hero->m_subState = attack;
    const bool heroBlocks = hero->m_state == Z::COMBAT_BLOCK_WAIT || hero->m_state == Z::COMBAT_BLOCK;
    // A hero who is blocking or waiting to block meets a blockable blow with the matching block
    // animation. An unblockable blow, such as ATTACK_7, hits him even mid-block.
    if (heroBlocks && IsBlockable(attack)) {
        hero->SetState(Z::COMBAT_BLOCK);
        hero->StartAnimSequence(s_block_to_idle[attack]);
    } else {
        hero->SetState(Z::COMBAT_HIT);
        hero->StartAnimSequence(s_damage_to_idle[attack]);
    }
    // Both fighters are turned and set as each other's opponent. AttackHurt later acts only if
    // m_opponent is still the hero.
    hero->OrientToOpponent(this);
    hero->OffsetOpponent(this, 1, 1);
    hero->SetOpponent(this);
    SetOpponent(hero);
    return true;
}

void CActorHuman::AttackHurt()
{
    // UpdateCombat calls this at the moment the blow lands.
    m_hurtFrame = 0;
    CActorHero* hero = TheHero();
    if (!hero || m_opponent != hero)
        return;
    Level* level = TheLevel();
    const int attack = m_subState;
    // m_subState indexes the combat tables, so values outside 0..ATTACK_TYPE_MAX-1 are ignored.
    if (attack < 0 || attack >= ATTACK_TYPE_MAX)
        return;

    // The hero turns a grab round.
    if (attack == ATTACK_GRAB && hero->CanCounterAttack() && m_category != CAT_CAPTAIN) {
        // A captain's grab cannot be turned. Otherwise both go to COUNTER_GRAB: the NPC plays the
        // damage animation and the hero the counter attack.
        m_subState = hero->m_subState = COUNTER_GRAB;
        SetState(H::COMBAT_HIT);
        StartAnimSequence(s_damage_to_idle[COUNTER_GRAB]);
        hero->SetState(Z::COMBAT_COUNTER_ATTACK);
        hero->StartAnimSequence(s_attacks[COUNTER_GRAB]);
        return;
    }

    // A late block: a hero still in COMBAT_HIT, with m_BlockTimer running and the sword out,
    // blocks the five basic blows (ATTACK_1, 2, 4, 5, 6) with the late animation. A late block is
    // never countered below.
    bool late = false;
    if (hero->m_state == Z::COMBAT_HIT && hero->m_BlockTimer > 0 && hero->HasSwordOut() &&
        (attack == ATTACK_1 || attack == ATTACK_2 || attack == ATTACK_4 || attack == ATTACK_5 || attack == ATTACK_6)) {
        hero->SetState(Z::COMBAT_BLOCK);
        hero->StartAnimSequence(s_block_late_to_idle[attack]);
        late = true;
    }

    // The hero's state, which may have just changed to COMBAT_BLOCK, decides between a block and a
    // hit.
    switch (hero->m_state) {
    case Z::COMBAT_BLOCK: {
        // Only ATTACK_1, ATTACK_4 and ATTACK_6 give the hero a counter, and his last attack key
        // picks it. Key 1 gives COUNTER_ATTACK_1 and unbalances the NPC. Key 3 gives a kick once
        // m_swordComboSkill is above 4. Key 2 gives COUNTER_ATTACK_4. Any other key leaves a plain
        // block.
        const bool counterable = attack == ATTACK_1 || attack == ATTACK_6 || attack == ATTACK_4;
        if (!late && counterable && hero->CanCounterAttack()) {
            int counter = ATTACK_TYPE_NONE, npcState = H::COMBAT_HIT;
            if (hero->m_attackType == ATTACK_KEY_1) {
                counter = COUNTER_ATTACK_1;
                npcState = H::COMBAT_HIT_TO_UNBALANCED;
            } else if (hero->m_attackType == ATTACK_KEY_3 && hero->m_swordComboSkill > 4) {
                counter = COUNTER_KICK;
            } else if (hero->m_attackType == ATTACK_KEY_2) {
                counter = COUNTER_ATTACK_4;
                hero->m_frameEvent = 1;
            }
            if (counter != ATTACK_TYPE_NONE) {
                m_subState = hero->m_subState = counter;
                SetState((HumanState::_enum)npcState);
                StartAnimSequence(s_damage_to_idle[counter]);
                hero->SetState(Z::COMBAT_COUNTER_ATTACK);
                hero->StartAnimSequence(s_attacks[counter]);
                return;
            }
        }
        // A plain block plays the clash sound and shows sparkles, and the NPC goes on with its
        // combo if it is still attacking.
        PlayLevelSound(level, SND_BLOCK);
        hero->StartBlockSparkles();
        if (m_state == H::COMBAT_ATTACK)
            CheckComboAttack();
        return;
    }
    case Z::COMBAT_HIT:
    case Z::COMBAT_HIT_TO_UNBALANCED:
    case Z::COMBAT_UNBALANCED:
    case Z::COMBAT_ONGROUND: {
        // Every NPC blow reads row 1 of s_damage_points. A kick deals half, e.g. 30 becomes 15,
        // and COUNTER_ATTACK_1 and COUNTER_ATTACK_4 deal nothing here. HurtZabrin takes the damage
        // as a negative amount.
        int dmg = s_damage_points[NPC_DAMAGE_ROW][attack];
        if (attack == COUNTER_KICK)
            dmg >>= 1;
        if (attack != COUNTER_ATTACK_1 && attack != COUNTER_ATTACK_4)
            hero->HurtZabrin(-dmg, DAMAGE_SWORD);
        // The hit sound plays only while the hero survives the blow.
        if (hero->GetHealthPoints() > 0)
            PlayLevelSound(level, HitSound(attack));
        // A knock-down blow or a killing blow floors the hero, using the blow's ground animation
        // when the table has one (0 means none).
        if (KnocksDown(attack) || hero->GetHealthPoints() <= 0) {
            hero->SetState(Z::COMBAT_HIT_TO_GROUND);
            const int anim = s_damage_to_ground_anims[attack];
            if (anim && GetCurrentAnim() != anim)
                hero->SetAnim(anim, ANIM_MODE);
        }
        StartAttackSparkles(0);
        // The combo goes on only while the hero is alive and still in plain COMBAT_HIT. A floored
        // hero ends it.
        if (!hero->IsDying() && hero->m_state == Z::COMBAT_HIT && m_state == H::COMBAT_ATTACK)
            CheckComboAttack();
        return;
    }
    default:
        return;
    }
}

// ---- the sword ----

void CActorHuman::ActionUnbalanced()
{
    // UpdateCombat's COMBAT_UNBALANCED case counts m_timer down from 60 before the NPC recovers.
    m_timerUnbalanced = 0;
    m_timer = 60;
    SetState(H::COMBAT_UNBALANCED);
    SetAnim(277, ANIM_ONCE);
}

void CActorHuman::ActionBlock(int anim)
{
    SetAnim(anim, ANIM_ONCE);
    SetState(H::COMBAT_BLOCK);
}

void CActorHuman::ActionUnsheathSword()
{
    // Only pure guards and archers draw. Any other kind, an NPC on a beam and a busy NPC ignore
    // the order.
    if (m_actorType != NPC_KIND_GUARD && m_actorType != NPC_KIND_ARCHER)
        return;
    if (m_IsOnBeam || IsBusy())
        return;
    Level* level = TheLevel();
    // The draw sound plays only when no draw sound is already playing and the hero is within 2000
    // cm. Without a hero the distance counts as 0. The sound id is picked at random from the draw
    // range.
    if (level && level->pSoundManager && !level->pSoundManager->isPlaying(SND_DRAW_FIRST, SND_DRAW_LAST)) {
        const CActorHero* hero = TheHero();
        const int dist = hero ? HorizontalDistance(hero->position, position) : 0;
        if (dist <= SOUND_SILENT_BEYOND)
            level->pSoundManager->playSound1D(level->getRand(SND_DRAW_FIRST, SND_DRAW_LAST), dist);
    }
    // The flag is set at once, but UpdateCombat shows the blade only after frame FRAME_SWORD_SHOWN
    // of the draw animation.
    m_isSwordOut = 1;
    SetAnim(A_DRAW, ANIM_ONCE);
    SetState(H::COMBAT_UNSHEATH);
}

void CActorHuman::ActionSheathSword()
{
    if (m_actorType != NPC_KIND_GUARD && m_actorType != NPC_KIND_ARCHER)
        return;
    if (IsBusy() || !HasSwordOut())
        return;
    // A dead NPC loses its sword at once, with no animation or sound.
    if (m_nHealthPoints < 1) {
        m_isSwordOut = 0;
        SwordHide();
        return;
    }
    Level* level = TheLevel();
    if (level && level->pSoundManager && !level->pSoundManager->isPlaying(SND_SHEATHE_FIRST, SND_SHEATHE_LAST)) {
        const CActorHero* hero = TheHero();
        const int dist = hero ? HorizontalDistance(hero->position, position) : 0;
        if (dist <= SOUND_SILENT_BEYOND)
            level->pSoundManager->playSound1D(level->getRand(SND_SHEATHE_FIRST, SND_SHEATHE_LAST), dist);
    }
    // The flag clears now, and UpdateCombat hides the blade late in the sheathe animation.
    m_isSwordOut = 0;
    SetAnim(A_SHEATHE, ANIM_ONCE);
    SetState(H::COMBAT_SHEATH);
}

// ---- the shield guard ----

void CActorHuman::ShieldGuyTryToAttack()
{
    // Only an idle or watching shield guard acts.
    if (m_state != H::IDLE && m_state != H::LOOK_AT)
        return;
    CActorHero* hero = TheHero();
    if (!hero)
        return;
    const Vector3d h = HeroCm(hero);
    // Absolute differences: a hero far off on the negative side is out of reach.
    const int dx = Abs(h.x - position.x), dy = Abs(h.y - position.y), dz = Abs(h.z - position.z);
    // If the hero is alive and within 120 cm on each axis and 50 cm in height, the guard turns to
    // him. It bashes only when he is inside the 120 cm circle: dx² + dy² ≤ 14399 is the same as
    // below 14400. Example: dx = dy = 90 passes the box but gives 16200, so the guard only turns.
    if (dx < SHIELD_REACH && dy < SHIELD_REACH && dz < SHIELD_REACH_Z && hero->GetHealthPoints() != 0) {
        RotateTowards(h.x, h.y);
        if (dx * dx + dy * dy <= SHIELD_REACH2)
            ActionShieldAttackHero();
    } else if (dx < SHIELD_TURN && dy < SHIELD_TURN) {
        RotateTowards(h.x, h.y);
    }
}

void CActorHuman::ActionShieldAttackHero()
{
    m_attackCounter = 0;
    CActorHero* hero = TheHero();
    // There is no bash while the hero is himself in BASH_RUN.
    if (!hero || hero->m_state == Z::BASH_RUN)
        return;
    SetState(H::SHIELDGUY_ATTACK);
    SetAnim(A_SHIELD_BASH, ANIM_ONCE);
    SetOpponent(hero);
    hero->SetOpponent(this);
}

void CActorHuman::ShieldGuyTriggerAlarm(int x, int y, int z)
{
    Level* level = TheLevel();
    if (!level || !level->actors[ACTOR_TYPE_HUMAN])
        return;
    // Each other active, undestroyed NPC whose kind is exactly NPC_KIND_SHIELD and that perceives
    // the point at all joins combat. Other kinds are not alerted.
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || npc == this || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) ||
            npc->m_actorType != NPC_KIND_SHIELD)
            continue;
        if (npc->CheckVisibility(x, y, z, 0) != PERCEIVED_NONE)
            npc->SetBehaviour(BEHAVIOUR_COMBAT);
    }
}

// ---- the archer turned swordsman ----

bool CActorHuman::CheckArcherMustGoToSwordCombat()
{
    // Only an archer that is idle, watching or at crossbow idle switches.
    if (m_state != H::CROSSBOW_IDLE && m_state != H::IDLE && m_state != H::LOOK_AT)
        return false;
    Level* level = TheLevel();
    const CActorHero* hero = TheHero();
    if (!level || !hero)
        return false;
    const int alarm = level->m_pAlarmManager ? level->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    // A sleepy archer stays put until the global alarm rises above 0.
    if (alarm <= 0 && getActorFlag(ACTOR_FLAG_SLEEPY))
        return false;
    const long long dx = hero->position.x - position.x, dy = hero->position.y - position.y;
    const int dz = hero->position.z - position.z;
    // The hero must be under 200 cm away across and within 149 cm in height.
    if (dx * dx + dy * dy >= (long long)ARCHER_SWORD_REACH * ARCHER_SWORD_REACH || dz < -ARCHER_SWORD_REACH_Z ||
        dz > ARCHER_SWORD_REACH_Z)
        return false;
    SetBehaviour(BEHAVIOUR_COMBAT);
    if (HasCrossbowOut())
        ActionPutBackCrossbow();
    // The change is permanent. The NPC is flagged as a former archer and becomes a guard, so later
    // sword and counter checks treat it as a guard.
    addActorFlag(ACTOR_FLAG_EX_ARCHER);
    m_actorType = NPC_KIND_GUARD;
    return true;
}

// ---- what the state machine asks of the sword combat ----

namespace {
// Adapter that lets the state machine reach the sword-fight members through IHumanCombat. Each
// call forwards to the NPC it is given, and the adapter holds no state.
class SwordCombat : public IHumanCombat {
public:
    void UpdateCombat(CActorHuman* npc) override { npc->UpdateCombat(); }
    void UpdateCombatPosition(CActorHuman* npc) override { npc->UpdateCombatPosition(); }
    void ActionAttackHero(CActorHuman* npc) override { npc->ActionAttackHero(); }
    void LockOnHeroTarget(CActorHuman* npc, int speed) override { npc->LockOnHeroTarget(speed); }
    bool TryToHurtZabrin(CActorHuman* npc, int damage, int damageType, int range) override
    {
        return npc->TryToHurtZabrin(damage, damageType, range);
    }
    void ShieldGuyTriggerAlarm(CActorHuman* npc, int x, int y, int z) override { npc->ShieldGuyTriggerAlarm(x, y, z); }
    void ActionUnsheathSword(CActorHuman* npc) override { npc->ActionUnsheathSword(); }
};
// One shared instance serves every NPC, and HumanSwordCombat hands out its address.
SwordCombat s_swordCombat;
} // namespace

IHumanCombat* HumanSwordCombat()
{
    return &s_swordCombat;
}
