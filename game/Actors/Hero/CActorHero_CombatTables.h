// Sword-combat tables shared by the hero and the NPCs: the attack types, the
// animation chains of attacker and defender for each type, the damage by
// difficulty and sword upgrade, and the choice of the next attack in a combo.
#pragma once

// What a blow is; indexes every table below.
enum EAttackTypes {
    ATTACK_TYPE_NONE = 0,
    ATTACK_1 = 1, ATTACK_2 = 2, ATTACK_3 = 3, ATTACK_4 = 4, ATTACK_5 = 5, ATTACK_6 = 6, ATTACK_7 = 7,
    ATTACK_8 = 8, ATTACK_9 = 9,
    COUNTER_ATTACK_1 = 10, COUNTER_ATTACK_4 = 11,
    FINAL_ATTACK_1 = 12, FINAL_ATTACK_2 = 13, FINAL_ATTACK_3 = 14,
    ATTACK_ONGROUND = 15, ATTACK_SWORD_GUY = 16, ATTACK_GRAB = 17, COUNTER_GRAB = 18, COUNTER_KICK = 19,
    ATTACK_10 = 20,
    ATTACK_TYPE_MAX = 21
};

// The key that asked for an attack: 1 the Y key, 2 the X key, 3 the counter
// buffered while blocking.
enum EAttackKeys {
    ATTACK_KEY_NONE = 0, ATTACK_KEY_1 = 1, ATTACK_KEY_2 = 2, ATTACK_KEY_3 = 3, ATTACK_KEY_SWORD_GUY = 4,
    ATTACK_KEY_GRAB = 5, ATTACK_KEY_MAX = 6
};

// Distances of the combat ring (centimetres) and the damage a civilian's blow does.
enum {
    MAX_ATTACK_RADIUS = 200, MAX_ATTACK_RADIUS_2 = 170, MAX_ATTACK_RADIUS_ONGROUND = 200, MAX_GUARD_RADIUS = 400,
    ATTACK_CIVILIANS_HERO_DAMAGE = 20
};
static const int k_MAX_ATTACK_RADIUS = MAX_ATTACK_RADIUS;
static const int k_MAX_ATTACK_RADIUS_2 = MAX_ATTACK_RADIUS_2;
static const int k_MAX_ATTACK_RADIUS_ONGROUND = MAX_ATTACK_RADIUS_ONGROUND;
static const int k_MAX_GUARD_RADIUS = MAX_GUARD_RADIUS;
static const int k_ATTACK_CIVILIANS_HERO_DAMAGE = ATTACK_CIVILIANS_HERO_DAMAGE;

enum { COMBAT_DIFFICULTIES = 3, SWORD_UPGRADES = 4, CHAIN_LENGTH = 4 };

// Chains of up to four animations, -1 ending a chain.
extern const int s_attacks[ATTACK_TYPE_MAX][CHAIN_LENGTH];
extern const int s_damage_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH];
extern const int s_block_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH];
extern const int s_block_late_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH];
extern const int s_block_to_damage_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH];
extern const int s_damage_to_block_to_idle[ATTACK_TYPE_MAX][CHAIN_LENGTH];
// The knock-down animation of each type (0 none).
extern const int s_damage_to_ground_anims[ATTACK_TYPE_MAX];
extern const int s_damage_points[COMBAT_DIFFICULTIES][ATTACK_TYPE_MAX];
extern int s_sw_upgrade_increments[COMBAT_DIFFICULTIES][SWORD_UPGRADES];

namespace CombatTables {
// The damage of a blow of type `attack` (positive, applied as a loss); a
// difficulty, upgrade or type out of range counts as 0 / none.
int SwordDamage(int difficulty, int upgrade, int attack);

// The attack type that key `key` starts from hero state `heroState` while
// `currentType` plays, with the unlocked combo level `comboSkill`;
// `finisherOnWeakGuard` picks ATTACK_10 over ATTACK_3. ATTACK_TYPE_NONE when the
// key starts nothing there.
int ChooseAttack(int heroState, int currentType, int key, int comboSkill, bool finisherOnWeakGuard);

// A guard with at most this health may take ATTACK_10 in place of ATTACK_3.
enum { WEAK_GUARD_HEALTH = 59 };
} // namespace CombatTables
