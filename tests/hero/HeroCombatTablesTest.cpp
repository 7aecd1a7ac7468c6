// The shared sword-combat tables: chains end where they should, damage follows
// difficulty and sword upgrade, and the combo choice follows state, key and skill.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Hero/ZabrinState.h"

using namespace CombatTables;
typedef ZabrinState Z;

// Each row pins a chain's first animation and its last one, which is the entry just before the
// first negative value, or the final slot when the row is full; COUNTER_ATTACK_4 is a
// one-animation chain, so the scan stops at n = 1 and the first and last entries are the same.
TEST(CombatTables, ChainsStartAndEndAsListed)
{
    const struct {
        int type, first, last;
    } rows[] = {
        {ATTACK_1, ZabrinAnim::SW_IDLE_TO_SW_AT1, ZabrinAnim::SW_AT1_TO_SW_IDLE},
        {ATTACK_10, ZabrinAnim::SW_AT2_TO_SW_AT10, ZabrinAnim::SW_AT10_TO_SW_IDLE},
        {ATTACK_SWORD_GUY, ZabrinAnim::SGIDLE_TO_SGINT01, ZabrinAnim::SGAT1_TO_AGINT2},
        {COUNTER_ATTACK_4, ZabrinAnim::BL4_TO_COUNTER_TO_SW_IDLE, ZabrinAnim::BL4_TO_COUNTER_TO_SW_IDLE},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s_attacks[r.type][0], r.first) << r.type;
        int n = 0;
        while (n < CHAIN_LENGTH && s_attacks[r.type][n] >= 0)
            n++;
        EXPECT_EQ(s_attacks[r.type][n - 1], r.last) << r.type;
    }
    // Every row of every chain table is -1 terminated or full, with no gap.
    const int(*tables[])[CHAIN_LENGTH] = {s_attacks, s_damage_to_idle, s_block_to_idle, s_block_late_to_idle,
                                          s_block_to_damage_to_idle, s_damage_to_block_to_idle};
    // A negative entry ends a row: once one slot is negative, every later slot in that row must be
    // negative too, and a full row has nothing to check.
    for (auto t : tables)
        for (int type = 0; type < ATTACK_TYPE_MAX; type++)
            for (int i = 1; i < CHAIN_LENGTH; i++) {
                if (t[type][i - 1] < 0) {
                    EXPECT_LT(t[type][i], 0) << type;
                }
            }
    // ATTACK_TYPE_NONE has an empty chain, so its first slot is already the terminator.
    EXPECT_LT(s_attacks[ATTACK_TYPE_NONE][0], 0);
    EXPECT_EQ(s_damage_to_idle[ATTACK_10][1], ZabrinAnim::SW_IDLE);
    EXPECT_LT(s_block_to_idle[ATTACK_7][0], 0); // never blocked
    EXPECT_EQ(s_block_to_idle[FINAL_ATTACK_2][0], ZabrinAnim::SW_IDLE_TO_CHESTGREBBED);
    EXPECT_EQ(s_damage_to_ground_anims[ATTACK_ONGROUND], ZabrinAnim::ONGROUND_IDLE);
    EXPECT_EQ(s_damage_to_ground_anims[COUNTER_GRAB], 0);
}

// Cases out of range on any axis give 0 or lose the bonus: difficulty 3 gives 0, upgrade 9 leaves
// ATTACK_4 at its plain 30, and an attack type of -1 or ATTACK_TYPE_MAX gives 0.
TEST(CombatTables, SwordDamageByDifficultyAndUpgrade)
{
    const struct {
        int difficulty, upgrade, attack, damage;
    } cases[] = {
        {1, 2, ATTACK_5, 65}, {0, 0, ATTACK_1, 20}, {2, 3, ATTACK_10, 315}, {0, 3, ATTACK_GRAB, 32},
        {2, 0, ATTACK_9, 0},  // no damage of its own, no bonus
        {3, 0, ATTACK_1, 0},  // difficulty out of range
        {1, 9, ATTACK_4, 30}, // upgrade out of range: no bonus
        {1, 0, ATTACK_TYPE_MAX, 0}, {1, 0, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwordDamage(c.difficulty, c.upgrade, c.attack), c.damage)
            << c.difficulty << " " << c.upgrade << " " << c.attack;
}

// The next attack depends on the hero's state, the attack now playing, the key, the combo skill
// and whether the guard is weak. From ATTACK_2, key 1 gives ATTACK_3, or ATTACK_10 against a weak
// guard. Key 2 after ATTACK_1 needs skill 3 for ATTACK_6 and after ATTACK_2 needs skill 2 for
// ATTACK_7. Key 1 after ATTACK_5 needs skill 4 for ATTACK_9.
TEST(CombatTables, ComboChoice)
{
    const struct {
        int state, current, key, skill;
        bool weakGuard;
        int expected;
    } cases[] = {
        {Z::COMBAT_IDLE, 0, ATTACK_KEY_1, 0, false, ATTACK_1},
        {Z::COMBAT_WALK, 0, ATTACK_KEY_2, 0, false, ATTACK_4},
        {Z::COMBAT_RUN, 0, ATTACK_KEY_3, 0, false, ATTACK_4},
        {Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_1, 0, false, ATTACK_2},
        {Z::COMBAT_ATTACK, ATTACK_2, ATTACK_KEY_1, 0, false, ATTACK_3},
        {Z::COMBAT_ATTACK, ATTACK_2, ATTACK_KEY_1, 0, true, ATTACK_10},
        {Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_2, 2, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_2, 3, false, ATTACK_6},
        {Z::COMBAT_ATTACK, ATTACK_2, ATTACK_KEY_2, 1, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_ATTACK, ATTACK_2, ATTACK_KEY_2, 2, false, ATTACK_7},
        {Z::COMBAT_ATTACK, ATTACK_4, ATTACK_KEY_2, 0, false, ATTACK_5},
        {Z::COMBAT_ATTACK, ATTACK_4, ATTACK_KEY_1, 0, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_ATTACK, ATTACK_5, ATTACK_KEY_1, 3, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_ATTACK, ATTACK_5, ATTACK_KEY_1, 4, false, ATTACK_9},
        {Z::COMBAT_ATTACK, ATTACK_6, ATTACK_KEY_2, 0, false, ATTACK_8},
        {Z::COMBAT_ATTACK, ATTACK_3, ATTACK_KEY_1, 4, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_3, 4, false, ATTACK_TYPE_NONE},
        {Z::SG_QTE2_START2, 0, ATTACK_KEY_2, 0, false, ATTACK_1},
        {Z::IDLE, 0, ATTACK_KEY_1, 4, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_IDLE, 0, ATTACK_KEY_NONE, 0, false, ATTACK_TYPE_NONE},
        {Z::COMBAT_IDLE, 0, ATTACK_KEY_GRAB, 0, false, ATTACK_TYPE_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAttack(c.state, c.current, c.key, c.skill, c.weakGuard), c.expected)
            << c.state << " " << c.current << " " << c.key << " " << c.skill;
}

#include "Actors/Hero/CActorHero_CombatMoves.h"
#include "KeyPadWrapper/DeviceKey.h"

// Blocked hit-stops rise with the attack (200, 275 and 400 ms); the unblocked length also depends
// on the flag, giving 200 or 400 ms when it is false and 600 or 800 ms when it is true.
TEST(CombatMoves, HitStopLengths)
{
    using namespace CombatMoves;
    EXPECT_EQ(BlockedHitStopMs(ATTACK_1), 200);
    EXPECT_EQ(BlockedHitStopMs(ATTACK_6), 275);
    EXPECT_EQ(BlockedHitStopMs(ATTACK_3), 400);
    EXPECT_EQ(HitStopMs(ATTACK_4, false), 200);
    EXPECT_EQ(HitStopMs(ATTACK_10, false), 400);
    EXPECT_EQ(HitStopMs(ATTACK_2, true), 600);
    EXPECT_EQ(HitStopMs(ATTACK_9, true), 800);
    EXPECT_EQ(BlowStrength(FINAL_ATTACK_1), BLOW_LIGHT);
}

// CancelPercent is the share of a recovery animation after which it can be cut; -1 marks an
// animation with no cancel point.
TEST(CombatMoves, CancelPoints)
{
    using namespace CombatMoves;
    const struct {
        int anim, percent;
    } rows[] = {
        {ZabrinAnim::SW_AT1_TO_SW_IDLE, 50}, {ZabrinAnim::SW_AT4_TO_SW_IDLE, 50}, {ZabrinAnim::SW_AT6_TO_SW_IDLE, 75},
        {ZabrinAnim::SW_AT3_TO_SW_IDLE, 40}, {ZabrinAnim::SWAT9_TO_SW_IDLE, 40}, {ZabrinAnim::SW_IDLE_TO_SW_AT1, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CancelPercent(r.anim), r.percent) << r.anim;
    // Past 40 % of a 100-frame recovery: cut; at 40 % exactly still buffered.
    EXPECT_FALSE(PastCancelPoint(ZabrinAnim::SW_AT3_TO_SW_IDLE, 40, 100));
    EXPECT_TRUE(PastCancelPoint(ZabrinAnim::SW_AT3_TO_SW_IDLE, 41, 100));
    // The same strict rule holds at 75 %: frame 75 of 100 is still buffered and frame 76 is cut.
    EXPECT_FALSE(PastCancelPoint(ZabrinAnim::SW_AT6_TO_SW_IDLE, 75, 100));
    EXPECT_TRUE(PastCancelPoint(ZabrinAnim::SW_AT6_TO_SW_IDLE, 76, 100));
    // With no cancel point the check stays false even at frame 99 of 100.
    EXPECT_FALSE(PastCancelPoint(ZabrinAnim::SW_IDLE_TO_SW_AT1, 99, 100));
}

// EvadeFor turns a direction key and a heading into an evade animation and a new heading, where -1
// in the expected heading column marks the left and right evades. A key along the heading axis
// gives a back or forward evade and a heading snapped to a quarter turn: Key_DOWN at 4000 gives
// the forward evade with heading 0.
TEST(CombatMoves, EvadesFromTheBlock)
{
    using namespace CombatMoves;
    const int B = ZabrinAnim::SWBL_EVADEB_SWBL, F = ZabrinAnim::SWBL_EVADEF_SWBL, L = ZabrinAnim::SWBL_EVADEL_SWBL,
              R = ZabrinAnim::SWBL_EVADER_SWBL;
    const struct {
        int keys, heading, anim, newHeading;
    } cases[] = {
        {Key_RIGHT, 3072, B, 3072}, {Key_RIGHT, 1024, F, 1024}, {Key_RIGHT, 0, L, -1},   {Key_RIGHT, 2048, R, -1},
        {Key_LEFT, 3072, F, 3072},  {Key_LEFT, 1024, B, 1024},  {Key_LEFT, 0, R, -1},    {Key_LEFT, 2048, L, -1},
        {Key_UP, 3072, R, -1},      {Key_UP, 1024, L, -1},      {Key_UP, 0, B, 0},       {Key_UP, 2048, F, 2048},
        {Key_DOWN, 3072, L, -1},    {Key_DOWN, 1024, R, -1},    {Key_DOWN, 4000, F, 0}, {Key_DOWN, 2048, B, 2048},
        // Right comes before up; no direction key, no evade.
        {Key_RIGHT | Key_UP, 0, L, -1}, {Key_DS_X, 0, -1, -1},
    };
    for (const auto& c : cases) {
        const Evade e = EvadeFor(c.keys, c.heading);
        EXPECT_EQ(e.anim, c.anim) << c.keys << " " << c.heading;
        EXPECT_EQ(e.heading, c.newHeading) << c.keys << " " << c.heading;
    }
}
