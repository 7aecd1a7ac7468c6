// The shared sword-combat tables and the combo choice.
#include "Actors/Hero/CActorHero_CombatTables.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/ZabrinState.h"

typedef ZabrinAnim A;
// These pad each chain to CHAIN_LENGTH with -1.
#define E -1, -1, -1, -1
#define C1(a) a, -1, -1, -1
#define C2(a, b) a, b, -1, -1
#define C3(a, b, c) a, b, c, -1

// The attacker's chain, indexed by attack type; row 0 is empty. Each combo row starts from the
// previous attack's pose, for example ATTACK_3 from AT2.
const int s_attacks[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E},
    {C2(A::SW_IDLE_TO_SW_AT1, A::SW_AT1_TO_SW_IDLE)},
    {C2(A::SW_AT1_TO_SW_AT2, A::SW_AT2_TO_SW_IDLE)},
    {C2(A::SW_AT2_TO_SW_AT3, A::SW_AT3_TO_SW_IDLE)},
    {C2(A::SW_IDLE_TO_SW_AT4, A::SW_AT4_TO_SW_IDLE)},
    {C2(A::SW_AT4_TO_SW_AT5, A::SW_AT5_TO_SW_BLOCK)},
    {C2(A::SW_AT1_TO_SW_AT6, A::SW_AT6_TO_SW_IDLE)},
    {C2(A::SW_AT2_TO_SW_AT7, A::SW_AT7_TO_SW_IDLE)},
    {C2(A::SW_AT6_TO_AT8, A::SW_AT8_TO_SW_IDLE)},
    {C2(A::SWAT5_TO_SWAT9, A::SWAT9_TO_SW_IDLE)},
    {C2(A::SW_BL1_COUNTER_A1, A::COUNTER_A1_TO_SW_BLOCK)},
    {C1(A::BL4_TO_COUNTER_TO_SW_IDLE)},
    {C2(A::SW_IDLE_TO_UAT01, A::UAT01_TO_SW_IDLE)},
    {C2(A::SW_IDLE_TO_UAT02, A::UAT02_TO_SW_IDLE)},
    {C2(A::SW_IDLE_TO_UAT03, A::UAT03_TO_SW_IDLE)},
    {C1(A::SW_IDLE_DOWN_ATACK_IDLE)},
    {C3(A::SGIDLE_TO_SGINT01, A::SGINT01_TO_SGAT1, A::SGAT1_TO_AGINT2)},
    {C2(A::SW_IDLE_TO_CHESTGRAB, A::CHESTGRAB_TO_SW_IDLE)},
    {C1(A::CHESTGRABBED_TO_KILLBACK_MC)},
    {C2(A::BLOCK1_TO_KNKICK, A::KNKICK_TO_SW_IDLE)},
    {C2(A::SW_AT2_TO_SW_AT10, A::SW_AT10_TO_SW_IDLE)},
};

// The defender's chain when hit, in the same row as the attacker's type in s_attacks. Some chains
// end on the ground.
const int s_damage_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E},
    {C2(A::SW_IDLE_TO_SW_DM1, A::SW_DM1_TO_SW_IDLE)},
    {C3(A::SW_DM1_TO_SW_IDLE, A::SW_IDLE_TO_SW_DM2, A::SW_DM2_TO_SW_IDLE)},
    {C3(A::SW_DM2_TO_SW_IDLE, A::SW_IDLE_TO_SW_DM3, A::SW_DM3_TO_SW_IDLE)},
    {C2(A::SW_IDLE_TO_BL4, A::BL4_SW_IDLE)},
    {C2(A::SW_BL4_TO_BL5, A::SW_BL5_TO_IDLE)},
    {C3(A::SW_DM1_TO_SW_IDLE, A::SW_IDLE_TO_SW_DM2, A::DM6_TO_SW_IDLE)},
    {C2(A::BL2_DM7, A::DM7_TO_ONGROUND)},
    {C3(A::DM6_TO_SW_IDLE, A::SW_IDLE_DM8, A::DM8_TO_ONGROUND)},
    {C2(A::SW_BL5_TO_IDLE, A::SW_DM9_ONGROUND)},
    {C2(A::SW_AT1_COUNTERED, A::UNB_S_TO_UNB_IDLE)},
    {C1(A::AT4_TO_COUNTRED_TO_ONGROUND)},
    {C2(A::UNB_IDLE_TO_UDM01, A::UDM01_TO_ONGROUND)},
    {C2(A::UNB_IDLE_C, A::UNB_IDLE_UDM02_ONGROUND)},
    {C2(A::UNB_IDLE_C, A::UNB_IDLE_TO_UDM03_TO_ONGROUND)},
    {C1(A::NPC_ONGROUND_STABBED)},
    {E},
    {C2(A::SW_IDLE_TO_CHESTGREBBED, A::CHESTGRABBED_TO_IDLE)},
    {C1(A::CHESTGRAB_TO_KILLBACK_NPC)},
    {C2(A::SWAT1_TO_KICKDM, A::KICKDM_TO_ONGROUND)},
    {C3(A::SW_DM2_TO_SW_IDLE, A::SW_IDLE, A::SW_DM3_TO_SW_IDLE)},
};

// The defender's chain when blocking in time. The empty rows, such as ATTACK_7 to ATTACK_12, give
// no block chain.
const int s_block_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E},
    {C2(A::SW_BLOCK_TO_SW_BL1, A::SW_BL1_TO_SW_BLOCK)},
    {C3(A::SW_BL1_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL2, A::SW_BL2_TO_SW_BLOCK)},
    {C3(A::SW_BL2_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL3, A::SW_BL3_TO_SW_BLOCK)},
    {C2(A::SW_IDLE_TO_BL4, A::BL4_SW_IDLE)},
    {C2(A::SW_BL4_TO_BL5, A::SW_BL5_TO_IDLE)},
    {C3(A::SW_BL1_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL2, A::SW_BL2_TO_SW_BLOCK)},
    {E}, {E}, {E}, {E}, {E}, {E},
    {C1(A::SW_IDLE_TO_CHESTGREBBED)},
    {E}, {E}, {E}, {E}, {E}, {E},
    {C3(A::SW_BL2_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL3, A::SW_BL3_TO_SW_BLOCK)},
};

// A late block plays only the return to the block (or to idle).
const int s_block_late_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E},
    {C1(A::SW_BL1_TO_SW_BLOCK)},
    {C1(A::SW_BL2_TO_SW_BLOCK)},
    {E},
    {C1(A::BL4_SW_IDLE)},
    {C1(A::SW_BL5_TO_IDLE)},
    {C1(A::SW_BL2_TO_SW_BLOCK)},
    {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E},
};

// Block, then hurt: for example ATTACK_2 goes from block back to DM2. Rows 1 and 4 are empty.
const int s_block_to_damage_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E}, {E},
    {C3(A::SW_BL1_TO_SW_BLOCK, A::SW_IDLE_TO_SW_DM2, A::SW_DM2_TO_SW_IDLE)},
    {C3(A::SW_BL2_TO_SW_BLOCK, A::SW_IDLE_TO_SW_DM3, A::SW_DM3_TO_SW_IDLE)},
    {E},
    {C3(A::BL4_SW_IDLE, A::SW_IDLE_TO_SW_DM2, A::SW_DM2_TO_SW_IDLE)},
    {C3(A::SW_BL1_TO_SW_BLOCK, A::SW_IDLE_TO_SW_DM2, A::DM6_TO_SW_IDLE)},
    {C3(A::SW_BL2_TO_SW_BLOCK, A::BL2_DM7, A::DM7_TO_ONGROUND)},
    {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E},
    {C3(A::SW_BL2_TO_SW_BLOCK, A::SW_IDLE_TO_SW_DM3, A::SW_DM3_TO_SW_IDLE)},
};

// Hurt, then block: the reverse order of s_block_to_damage_to_idle.
const int s_damage_to_block_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH] = {
    {E}, {E},
    {C3(A::SW_DM1_TO_SW_IDLE, A::SW_BLOCK_TO_SW_BL2, A::SW_BL2_TO_SW_BLOCK)},
    {C3(A::SW_DM2_TO_SW_IDLE, A::SW_BLOCK_TO_SW_BL3, A::SW_BL3_TO_SW_BLOCK)},
    {E},
    {C2(A::SW_BL4_TO_BL5, A::SW_BL5_TO_IDLE)},
    {C3(A::SW_BL1_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL2, A::SW_BL2_TO_SW_BLOCK)},
    {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E}, {E},
};

#undef E
#undef C1
#undef C2
#undef C3

// A 0 entry means no knock-down for that type: none, ATTACK_SWORD_GUY and COUNTER_GRAB.
const int s_damage_to_ground_anims[ATTACK_TYPE_MAX] = {
    0, A::SW_DM1_TO_ON_GR, A::SW_DM2_TO_ON_GR, A::SW_DM1_TO_ON_GR, A::SW_DM1_TO_ON_GR, A::SW_DM2_TO_ON_GR,
    A::SW_DM2_TO_ON_GR, A::DM7_TO_ONGROUND, A::DM8_TO_ONGROUND, A::SW_DM9_ONGROUND, A::SW_DM1_TO_ON_GR,
    A::AT4_TO_COUNTRED_TO_ONGROUND, A::UDM01_TO_ONGROUND, A::UNB_IDLE_UDM02_ONGROUND,
    A::UNB_IDLE_TO_UDM03_TO_ONGROUND, A::ONGROUND_IDLE, 0, A::CHESTGRABBED_TO_IDLE, 0, A::KICKDM_TO_ONGROUND,
    A::SW_DM2_TO_ON_GR,
};

// Rows are by difficulty and columns by attack type. ATTACK_9, ATTACK_SWORD_GUY and COUNTER_GRAB
// do 0 at every difficulty.
const int s_damage_points[COMBAT_DIFFICULTIES][ATTACK_TYPE_MAX] = {
    {0, 15, 15, 20, 40, 70, 70, 70, 70, 0, 60, 60, 300, 300, 300, 300, 0, 7, 0, 60, 300},
    {0, 10, 10, 15, 30, 50, 50, 50, 50, 0, 60, 60, 300, 300, 300, 300, 0, 15, 0, 60, 300},
    {0, 10, 10, 10, 20, 30, 30, 30, 30, 0, 60, 60, 300, 300, 300, 300, 0, 15, 0, 60, 300},
};

// Not const, unlike the other tables, so it can be written at run time.
int s_sw_upgrade_increments[COMBAT_DIFFICULTIES][SWORD_UPGRADES] = {
    {5, 15, 20, 25},
    {0, 10, 15, 20},
    {0, 5, 10, 15},
};

namespace CombatTables {

int SwordDamage(int difficulty, int upgrade, int attack)
{
    // Out-of-range difficulty or type gives 0 damage, not just 0 bonus.
    if (difficulty < 0 || difficulty >= COMBAT_DIFFICULTIES || attack <= ATTACK_TYPE_NONE || attack >= ATTACK_TYPE_MAX)
        return 0;
    // An upgrade out of range only drops the bonus. For example, difficulty 1, upgrade 2 and
    // ATTACK_5 give 50 + 15 = 65.
    const int bonus = upgrade >= 0 && upgrade < SWORD_UPGRADES ? s_sw_upgrade_increments[difficulty][upgrade] : 0;
    return s_damage_points[difficulty][attack] + bonus;
}

int ChooseAttack(int heroState, int currentType, int key, int comboSkill, bool finisherOnWeakGuard)
{
    typedef ZabrinState Z;
    // Only keys 1..3 can start anything; the sword-guy and grab keys always give none.
    if (key < ATTACK_KEY_1 || key > ATTACK_KEY_3)
        return ATTACK_TYPE_NONE;
    switch (heroState) {
    case Z::COMBAT_IDLE:
    case Z::COMBAT_WALK:
    case Z::COMBAT_RUN:
        // Any key but 1 opens with ATTACK_4, the counter key 3 included.
        return key == ATTACK_KEY_1 ? ATTACK_1 : ATTACK_4;
    case Z::SG_QTE1_START:
    case Z::SG_QTE1_START_GOOD:
    case Z::SG_QTE2_START1:
    case Z::SG_QTE2_START1_GOOD:
    case Z::SG_QTE2_START2:
    case Z::SG_QTE2_START2_GOOD:
        // QTE states always answer with ATTACK_1, whatever the key.
        return ATTACK_1;
    case Z::COMBAT_ATTACK:
        break;
    default:
        return ATTACK_TYPE_NONE;
    }
    // Key 3 is neither flag, so it never continues a combo.
    const bool k1 = key == ATTACK_KEY_1, k2 = key == ATTACK_KEY_2;
    switch (currentType) {
    case ATTACK_1:
        // Combo branches unlock by comboSkill: ATTACK_7 needs more than 1, ATTACK_6 more than 2,
        // and ATTACK_9 more than 3. Main chains such as ATTACK_1 → 2 → 3 need none.
        return k1 ? ATTACK_2 : k2 && comboSkill > 2 ? ATTACK_6 : ATTACK_TYPE_NONE;
    case ATTACK_2:
        if (k1)
            return finisherOnWeakGuard ? ATTACK_10 : ATTACK_3;
        return k2 && comboSkill > 1 ? ATTACK_7 : ATTACK_TYPE_NONE;
    case ATTACK_4:
        return k2 ? ATTACK_5 : ATTACK_TYPE_NONE;
    case ATTACK_5:
        return k1 && comboSkill > 3 ? ATTACK_9 : ATTACK_TYPE_NONE;
    case ATTACK_6:
        return k2 ? ATTACK_8 : ATTACK_TYPE_NONE;
    // ATTACK_3, ATTACK_7 to ATTACK_10 and every other type end the combo.
    default:
        return ATTACK_TYPE_NONE;
    }
}

} // namespace CombatTables
