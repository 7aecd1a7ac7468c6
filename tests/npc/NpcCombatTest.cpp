// The NPC's half of the sword fight: combos per category, the reach of the
// exchange and of a blow, what a landing blow does to the hero, counters both
// ways, the combat states' frames, the sword and the shield guard's bash.
#include <gtest/gtest.h>

#include <string>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/Level.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

namespace npc_combat_test {

using qvtest::NpcWorld;
using qvtest::SeedNextDraw;
// H names the NPC's states and Z the hero's, each used through its nested _enum.
typedef HumanState H;
typedef ZabrinState Z;

namespace {
// Centimetres, as position.Init takes them; Place takes the same point as cm * 65536 / 100, so
// 1000 cm becomes 10 * 65536.
const int HERO_X = 1000, HERO_Y = 1000;

// The hero at (10 m, 10 m) and a guard of the given appearance `dist` cm south
// of him, facing him (heading 0 looks toward -y).
struct Duel {
    NpcWorld w;
    // npc and hero stay null if setup fails part way.
    CActorHuman* npc = nullptr;
    CActorHero* hero = nullptr;

    // If the world or the NPC cannot be made, the constructor returns early and ok() stays false,
    // so each test asserts ok() before touching npc or hero.
    explicit Duel(int appearance = 0, int wpType = CActorHuman::WP_GUARD, int dist = 150)
    {
        if (!w.ok())
            return;
        w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 2048);
        hero = w.hero;
        hero->SetState(Z::IDLE);
        // The hero fights with his sword out (a sheathed hero draws it when hit).
        hero->m_selectedWeapon = CActorDummy::WEAPON_SWORD;
        hero->SwordShow();
        hero->m_isSwordOut = 1;
        npc = w.AddNpc(wpType, appearance);
        if (!npc)
            return;
        // The default 150 cm keeps the NPC inside the 250 cm exchange reach checked in
        // OpponentInRangeEdges; a dist of 250 puts it out of reach.
        npc->position.Init(HERO_X, HERO_Y + dist, 0);
        npc->dir = 0;
        // The NPC starts IDLE, a state from which ActionAttackHero and AttackStart are accepted.
        npc->SetState(H::IDLE);
    }
    bool ok() const { return npc && hero; }
    // Frames of the combat states until the NPC leaves `state` (at most `max`).
    int RunWhile(int state, int max = 400)
    {
        // Only the NPC's UpdateCombat runs, never the hero's or the world's, so tests that need
        // the hero to move on also call w.Play. The count includes the call that takes the NPC out
        // of `state`, so a 60-frame timer reads as 61; reaching `max` returns `max` with the state
        // unchanged.
        int n = 0;
        while (npc->m_state == state && n < max) {
            npc->UpdateCombat();
            ++n;
        }
        return n;
    }
};

} // namespace

// Each case opens with ActionAttackHero, then asks CheckComboAttack for up to three more blows and
// compares them with a zero-ended list; the opening also puts the hero in COMBAT_HIT with the
// NPC's blow as his subState.
TEST(NpcCombat, CombosPerCategory)
{
    const struct {
        const char* name;
        int appearance; // guard appearance index: its category
        // Seeded before the third blow (step 2): a captain adds ATTACK_8 after ATTACK_6 when the
        // draw is 300, but stops after ATTACK_6 at 301.
        int captainDraw; // the draw of the captain's last step, -1 none
        // Zero ends the combo; unlisted entries are zero-initialised, so {ATTACK_1, 0} still fills
        // four slots.
        int attacks[4];
    } cases[] = {
        {"category 0 strikes once", 0, -1, {ATTACK_1, 0}},
        {"category 1", 1, -1, {ATTACK_1, ATTACK_2, 0}},
        {"category 2", 2, -1, {ATTACK_4, ATTACK_5, 0}},
        {"category 3 finishes at 300", 3, 300, {ATTACK_1, ATTACK_6, ATTACK_8, 0}},
        {"category 3 stops at 301", 3, 301, {ATTACK_1, ATTACK_6, 0}},
        {"archer", 0, -1, {ATTACK_1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The archer row is told apart by its name, because its appearance is the same as the
        // category 0 row's.
        const bool archer = std::string(c.name) == "archer";
        Duel d(c.appearance, archer ? CActorHuman::WP_ARCHER : CActorHuman::WP_GUARD);
        ASSERT_TRUE(d.ok());
        // Rules out the grab roll that GrabRolls tests, so the first blow is the category's plain
        // opener whatever the generator draws.
        d.npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
        d.npc->ActionAttackHero();
        ASSERT_EQ(d.npc->m_state, H::COMBAT_ATTACK);
        EXPECT_EQ(d.npc->m_subState, c.attacks[0]);
        EXPECT_EQ(d.hero->m_subState, c.attacks[0]);
        EXPECT_EQ(d.hero->m_state, Z::COMBAT_HIT);
        EXPECT_EQ(d.hero->m_opponent, d.npc);
        EXPECT_EQ(d.npc->m_opponent, d.hero);
        // `step` also indexes attacks[]; after an accepted step, m_attackCounter reads step + 1
        // because the opening blow counted as 1.
        for (int step = 1; step < 4; ++step) {
            if (step == 2 && c.captainDraw >= 0)
                SeedNextDraw(d.w.game(), 0, 1000, c.captainDraw);
            const bool more = d.npc->CheckComboAttack();
            EXPECT_EQ(more, c.attacks[step] != 0) << "step " << step;
            if (!c.attacks[step]) {
                break;
            }
            EXPECT_EQ(d.npc->m_subState, c.attacks[step]);
            EXPECT_EQ(d.npc->m_attackCounter, step + 1);
        }
    }
}

// The attack a requested type starts from the NPC's state after the previous
// one, beyond the rows the guards' combos use; every other pairing is refused
// and leaves the NPC as it was.
TEST(NpcCombat, AttackByStateRequestAndPreviousAttack)
{
    // `previous` is written to m_subState before the call, and the rows outside COMBAT_ATTACK all
    // use 0; `requested` is the type passed to AttackStart.
    const struct {
        H::_enum state;
        int previous, requested, attack; // 0: refused
    } cases[] = {
        {H::IDLE, 0, 4, ATTACK_SWORD_GUY},
        {H::LOOK_AT, 0, 1, ATTACK_1},
        {H::PREPARE2HIT, 0, 2, ATTACK_4},
        {H::COMBAT_ATTACK, ATTACK_2, 1, ATTACK_3},
        {H::COMBAT_ATTACK, ATTACK_2, 2, ATTACK_7},
        {H::COMBAT_ATTACK, ATTACK_4, 1, 0},
        {H::COMBAT_ATTACK, ATTACK_3, 2, 0},
        {H::COMBAT_ATTACK, ATTACK_1, 5, 0},
        {H::IDLE, 0, 3, 0},
        {H::WALK, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)c.state << " after " << c.previous << " asked "
                                        << c.requested);
        // Appearance 1 gives a category-1 guard 150 cm from the hero, within reach, so refusals
        // come from the state and type alone.
        Duel d(1);
        ASSERT_TRUE(d.ok());
        d.npc->SetState(c.state);
        d.npc->m_subState = c.previous;
        // AttackStart reports whether the request was taken, so its result must match whether
        // `attack` is non-zero.
        EXPECT_EQ(d.npc->AttackStart(c.requested, false), c.attack != 0);
        if (c.attack) {
            EXPECT_EQ(d.npc->m_state, H::COMBAT_ATTACK);
            EXPECT_EQ(d.npc->m_subState, c.attack);
            EXPECT_EQ(d.hero->m_subState, c.attack);
            EXPECT_EQ(d.npc->m_opponent, d.hero);
        } else {
            // A refused request must leave no trace: the NPC keeps its state and subState and is
            // never linked to the hero.
            EXPECT_EQ(d.npc->m_state, c.state);
            EXPECT_EQ(d.npc->m_subState, c.previous);
            EXPECT_EQ(d.npc->m_opponent, nullptr);
        }
    }

    // No combo step after the fourth, nor from a state that cannot attack; the
    // count stays as it was.
    Duel d(1);
    ASSERT_TRUE(d.ok());
    d.npc->ActionAttackHero();
    ASSERT_EQ(d.npc->m_attackCounter, 1);
    // Setting the counter to 4 stands for a finished four-blow combo: there is no next type, and
    // CheckComboAttack must refuse without counting.
    d.npc->m_attackCounter = 4;
    EXPECT_EQ(d.npc->GetNextAttackType(), 0);
    EXPECT_FALSE(d.npc->CheckComboAttack());
    EXPECT_EQ(d.npc->m_attackCounter, 4);
    d.npc->m_attackCounter = 1;
    // With the counter back at 1, a combo step is still refused from WALK, and the NPC is not
    // forced into COMBAT_ATTACK.
    d.npc->SetState(H::WALK);
    EXPECT_FALSE(d.npc->CheckComboAttack());
    EXPECT_EQ(d.npc->m_attackCounter, 1);
    EXPECT_EQ(d.npc->m_state, H::WALK);
}

TEST(NpcCombat, GrabRolls)
{
    // `draw` seeds the next getRand(0, 1000). Category 1 grabs below 100 and a captain below 200;
    // against a hero waiting to block, only the captain grabs, and only below 50.
    const struct {
        const char* name;
        int appearance, heroState, draw;
        bool noGrabFlag;
        int attack;
    } cases[] = {
        {"category 1 under 100", 1, Z::IDLE, 99, false, ATTACK_GRAB},
        {"category 1 at 100", 1, Z::IDLE, 100, false, ATTACK_1},
        {"captain under 200", 3, Z::IDLE, 199, false, ATTACK_GRAB},
        {"captain against a block under 50", 3, Z::COMBAT_BLOCK_WAIT, 49, false, ATTACK_GRAB},
        {"captain against a block at 50", 3, Z::COMBAT_BLOCK_WAIT, 50, false, ATTACK_1},
        {"category 2 against a block", 2, Z::COMBAT_BLOCK_WAIT, 0, false, ATTACK_4},
        {"no-grab flag", 1, Z::IDLE, 0, true, ATTACK_1},
        {"hero pushing a crate", 1, Z::PUSHING_CRATE, 0, false, ATTACK_1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.appearance);
        ASSERT_TRUE(d.ok());
        if (c.noGrabFlag)
            d.npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
        d.hero->SetState((Z::_enum)c.heroState);
        // Seeding right before ActionAttackHero makes the grab roll read `draw`; the rows that
        // must not grab use 0, the lowest draw, where a threshold would most readily give a grab.
        SeedNextDraw(d.w.game(), 0, 1000, c.draw);
        d.npc->ActionAttackHero();
        EXPECT_EQ(d.npc->m_subState, c.attack);
    }
    // Against a hero waiting to block, a grab is unblockable: he is hit; a
    // blockable blow is blocked.
    for (int appearance : {3, 0}) {
        Duel d(appearance);
        ASSERT_TRUE(d.ok());
        d.hero->SetState(Z::COMBAT_BLOCK_WAIT);
        SeedNextDraw(d.w.game(), 0, 1000, 0);
        d.npc->ActionAttackHero();
        EXPECT_EQ(d.npc->m_subState, appearance == 3 ? ATTACK_GRAB : ATTACK_1);
        EXPECT_EQ(d.hero->m_state, appearance == 3 ? Z::COMBAT_HIT : Z::COMBAT_BLOCK);
    }
}

TEST(NpcCombat, NoAttackOutOfReachOrAgainstABusyHero)
{
    {
        // 250 cm is the first distance OpponentInRangeEdges finds out of reach, so no attack
        // starts and the hero is given no opponent.
        Duel far(0, CActorHuman::WP_GUARD, 250);
        ASSERT_TRUE(far.ok());
        far.npc->ActionAttackHero();
        EXPECT_EQ(far.npc->m_state, H::IDLE);
        EXPECT_EQ(far.hero->m_opponent, nullptr);
    }

    Duel busy(0);
    ASSERT_TRUE(busy.ok());
    // A jumping hero is refused as a target, and the NPC stays IDLE.
    busy.hero->SetState(Z::JUMP);
    busy.npc->ActionAttackHero();
    EXPECT_EQ(busy.npc->m_state, H::IDLE);
    // The feint: a hero swinging at an NPC in PREPARE2HIT is answered.
    busy.hero->SetState(Z::COMBAT_ATTACK);
    // A hero in the middle of an attack makes CanAttackHero refuse for an IDLE NPC, but not for
    // one already in PREPARE2HIT.
    EXPECT_FALSE(busy.npc->CanAttackHero());
    busy.npc->SetState(H::PREPARE2HIT);
    EXPECT_TRUE(busy.npc->CanAttackHero());
}

TEST(NpcCombat, OpponentInRangeEdges)
{
    // Offsets of the NPC from the hero, in cm: each horizontal axis is in reach below 250, and
    // height below 180 either way. The 176/177 pair shows the horizontal test is on distance: 176
    // * sqrt(2) is about 248.9 cm and 177 * sqrt(2) about 250.3 cm.
    const struct {
        int dx, dy, dz;
        bool inRange;
    } cases[] = {
        {249, 0, 0, true}, {250, 0, 0, false}, {0, -249, 0, true}, {0, 250, 0, false},
        {100, 0, 179, true}, {100, 0, 180, false}, {100, 0, -179, true}, {100, 0, -180, false},
        {176, 176, 0, true}, {177, 177, 0, false},
    };
    Duel d(0);
    ASSERT_TRUE(d.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << "," << c.dz);
        // Both actors are moved in every case, so one Duel serves all rows; here the hero is set
        // with position.Init rather than Place.
        d.npc->position.Init(HERO_X + c.dx, HERO_Y + c.dy, 200 + c.dz);
        d.hero->position.Init(HERO_X, HERO_Y, 200);
        EXPECT_EQ(d.npc->IsOpponentInRange(d.hero), c.inRange);
    }
    EXPECT_FALSE(d.npc->IsOpponentInRange(nullptr));
}

TEST(NpcCombat, BlowReachAgainstTheHero)
{
    // The hero is moved by Place, and the NPC stands on the hero's starting point. Heading 0 looks
    // toward -y and 1024 toward +x. A blow behind the NPC misses, 180 cm of height still hits and
    // 190 does not, and a hero in FAILURE or DEAD is never hit.
    const struct {
        const char* name;
        int npcDir, dx, dy, dz, heroState;
        bool hits;
    } cases[] = {
        {"150 cm ahead", 0, 0, -150, 0, Z::IDLE, true},
        {"310 cm ahead", 0, 0, -310, 0, Z::IDLE, false},
        {"300 cm ahead, at the rim", 0, 0, -300, 0, Z::IDLE, true},
        {"150 cm behind", 0, 0, 150, 0, Z::IDLE, false},
        {"east, facing east", 1024, 150, 0, 0, Z::IDLE, true},
        {"diagonal reaches 353 cm", 512, 250, -250, 0, Z::IDLE, true},
        {"190 cm higher", 0, 0, -150, 190, Z::IDLE, false},
        {"180 cm higher", 0, 0, -150, 180, Z::IDLE, true},
        {"hero in failure", 0, 0, -150, 0, Z::FAILURE, false},
        {"hero dead", 0, 0, -150, 0, Z::DEAD, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0);
        ASSERT_TRUE(d.ok());
        d.w.Place((HERO_X + c.dx) * 65536 / 100, (HERO_Y + c.dy) * 65536 / 100, c.dz * 65536 / 100, 0);
        d.hero->SetState((Z::_enum)c.heroState);
        d.npc->position.Init(HERO_X, HERO_Y, 0);
        d.npc->dir = c.npcDir;
        const int before = d.hero->GetHealthPoints();
        // The first argument is the health change: -30 takes 30 points on a hit and nothing on a
        // miss. The third is the reach: 300 cm hits and 310 misses, yet the 250/250 diagonal,
        // about 353 cm away, still lands, so the reach does not bound the straight-line distance.
        EXPECT_EQ(d.npc->TryToHurtZabrin(-30, 8, 300), c.hits);
        EXPECT_EQ(d.hero->GetHealthPoints(), before - (c.hits ? 30 : 0));
    }
    // A zero damage only asks.
    Duel d(0);
    ASSERT_TRUE(d.ok());
    const int before = d.hero->GetHealthPoints();
    d.w.Place(HERO_X * 65536 / 100, (HERO_Y - 150) * 65536 / 100, 0, 0);
    d.npc->position.Init(HERO_X, HERO_Y, 0);
    // A zero change still reports whether the hero is within the blow.
    EXPECT_TRUE(d.npc->TryToHurtZabrin(0, 8, 300));
    EXPECT_EQ(d.hero->GetHealthPoints(), before);
    // A hero with no health left is never hurt.
    d.hero->SetHealthPoints(0);
    // With health 0 the call returns false, even though the hero stands in reach.
    EXPECT_FALSE(d.npc->TryToHurtZabrin(-30, 8, 300));
}

TEST(NpcCombat, LandingBlowOnAHitHero)
{
    // `loss` is the health a landing blow takes from a hero in COMBAT_HIT, and `knockDown` whether
    // it sends him to COMBAT_HIT_TO_GROUND. Among these rows only ATTACK_8, the kick and
    // COUNTER_ATTACK_4 knock him down, and both counters take nothing.
    const struct {
        const char* name;
        int attack;
        int loss;
        bool knockDown;
        bool blockLate; // the hero's sword out and its block timer running
    } cases[] = {
        {"attack 1", ATTACK_1, 10, false, false},
        {"attack 2", ATTACK_2, 10, false, false},
        {"attack 5", ATTACK_5, 50, false, false},
        {"attack 8 knocks down", ATTACK_8, 50, true, false},
        {"counter kick does half", COUNTER_KICK, 30, true, false},
        {"counter 1 does none", COUNTER_ATTACK_1, 0, false, false},
        {"counter 4 does none", COUNTER_ATTACK_4, 0, true, false},
        {"attack 3 is never blocked late", ATTACK_3, 15, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0);
        ASSERT_TRUE(d.ok());
        d.hero->SetHealthPoints(d.hero->GetMaxHealthPoints());
        const int before = d.hero->GetHealthPoints();
        // A loss of up to 50 must not kill, because a killing blow changes the hero's state
        // whatever the attack, as the next test shows.
        ASSERT_GT(before, 60);
        // As in HeroBlocksAndCounters, this state keeps a combo step from following the blow.
        d.npc->SetState(H::COMBAT_COUNTER_ATTACK);
        d.npc->m_subState = c.attack;
        d.npc->SetOpponent(d.hero);
        d.hero->SetOpponent(d.npc);
        d.hero->SetState(Z::COMBAT_HIT);
        // A running block timer on a hero already in COMBAT_HIT makes this a late block; ATTACK_3
        // still lands for its full 15.
        if (c.blockLate)
            d.hero->m_BlockTimer = 5;
        d.npc->AttackHurt();
        EXPECT_EQ(before - d.hero->GetHealthPoints(), c.loss);
        EXPECT_EQ(d.hero->m_state == Z::COMBAT_HIT_TO_GROUND, c.knockDown);
    }
}

TEST(NpcCombat, LandingBlowKillsAndComboGoesOn)
{
    {
        // A blow that takes the hero's last health puts him down whatever the attack.
        Duel d(1);
        ASSERT_TRUE(d.ok());
        // ATTACK_1 takes 10, so 5 health ends at 0 or below, and the hero is moved out of
        // COMBAT_HIT.
        d.hero->SetHealthPoints(5);
        d.npc->SetState(H::COMBAT_ATTACK);
        d.npc->m_subState = ATTACK_1;
        d.npc->SetOpponent(d.hero);
        d.hero->SetState(Z::COMBAT_HIT);
        d.npc->AttackHurt();
        EXPECT_LE(d.hero->GetHealthPoints(), 0);
        EXPECT_NE(d.hero->m_state, Z::COMBAT_HIT);
    }

    {
        // A hero still standing in the hit takes the next blow of the combo.
        Duel c(1);
        ASSERT_TRUE(c.ok());
        c.npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
        // The real opening puts the hero in COMBAT_HIT, so AttackHurt lands the blow and at once
        // moves the combo on to ATTACK_2 with the counter at 2.
        c.npc->ActionAttackHero();
        ASSERT_EQ(c.npc->m_subState, ATTACK_1);
        c.npc->AttackHurt();
        EXPECT_EQ(c.npc->m_subState, ATTACK_2);
        EXPECT_EQ(c.npc->m_attackCounter, 2);
        // A hero already down takes nothing more from the blow.
        const int before = c.hero->GetHealthPoints();
        // A hero already on the ground is passed over entirely: no loss, no state change, and the
        // combo does not advance.
        c.hero->SetState(Z::COMBAT_HIT_TO_GROUND);
        c.npc->AttackHurt();
        EXPECT_EQ(c.hero->GetHealthPoints(), before);
        EXPECT_EQ(c.hero->m_state, Z::COMBAT_HIT_TO_GROUND);
        EXPECT_EQ(c.npc->m_subState, ATTACK_2);
        // Without the hero as opponent the blow does nothing.
        c.npc->SetOpponent(nullptr);
        // With no opponent set, AttackHurt hurts no one, even though the hero is back in
        // COMBAT_HIT.
        c.hero->SetState(Z::COMBAT_HIT);
        c.npc->AttackHurt();
        EXPECT_EQ(c.hero->GetHealthPoints(), before);
    }

    // A blow the hero's guard holds lets the combo go on too.
    Duel b(1);
    ASSERT_TRUE(b.ok());
    b.npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
    b.hero->SetState(Z::COMBAT_BLOCK_WAIT);
    // Without an attack key the hero has no counter to make, so the blow meets a plain block.
    b.hero->m_attackType = ATTACK_KEY_NONE; // no key for a counter
    const int whole = b.hero->GetHealthPoints();
    b.npc->ActionAttackHero();
    ASSERT_EQ(b.npc->m_subState, ATTACK_1);
    ASSERT_EQ(b.hero->m_state, Z::COMBAT_BLOCK);
    // A held block takes no health, yet AttackHurt still advances the combo exactly as it does
    // after a hit.
    b.npc->AttackHurt();
    EXPECT_EQ(b.hero->GetHealthPoints(), whole);
    EXPECT_EQ(b.npc->m_state, H::COMBAT_ATTACK);
    EXPECT_EQ(b.npc->m_subState, ATTACK_2);
    EXPECT_EQ(b.npc->m_attackCounter, 2);
}

TEST(NpcCombat, HeroBlocksAndCounters)
{
    // Each row gives the NPC's blow, the key the hero presses, his combo skill and his block
    // timer. `exchange` is the NPC's subState after AttackHurt: a counter replaces the blow, a
    // held block keeps it. The kick needs skill 5, and at 4 the block holds. A late block (the
    // hero first in COMBAT_HIT, timer 5) never counters, and no row changes the hero's health.
    const struct {
        const char* name;
        int attack, heroKey, comboSkill, blockTimer;
        bool heroHitFirst; // the hero is in COMBAT_HIT with a late block
        int npcState, heroState, exchange;
    } cases[] = {
        {"counter 1 unbalances", ATTACK_1, ATTACK_KEY_1, 0, 0, false, H::COMBAT_HIT_TO_UNBALANCED,
         Z::COMBAT_COUNTER_ATTACK, COUNTER_ATTACK_1},
        {"counter 4", ATTACK_4, ATTACK_KEY_2, 0, 0, false, H::COMBAT_HIT, Z::COMBAT_COUNTER_ATTACK,
         COUNTER_ATTACK_4},
        {"kick with the skill", ATTACK_6, ATTACK_KEY_3, 5, 0, false, H::COMBAT_HIT, Z::COMBAT_COUNTER_ATTACK,
         COUNTER_KICK},
        {"kick without the skill holds the block", ATTACK_6, ATTACK_KEY_3, 4, 0, false, H::COMBAT_COUNTER_ATTACK,
         Z::COMBAT_BLOCK, ATTACK_6},
        {"no key holds the block", ATTACK_1, ATTACK_KEY_NONE, 0, 0, false, H::COMBAT_COUNTER_ATTACK, Z::COMBAT_BLOCK,
         ATTACK_1},
        {"attack 2 cannot be countered", ATTACK_2, ATTACK_KEY_1, 0, 0, false, H::COMBAT_COUNTER_ATTACK,
         Z::COMBAT_BLOCK, ATTACK_2},
        {"a late block cannot counter", ATTACK_1, ATTACK_KEY_1, 0, 5, true, H::COMBAT_COUNTER_ATTACK,
         Z::COMBAT_BLOCK, ATTACK_1},
        {"a late block of attack 2", ATTACK_2, ATTACK_KEY_1, 0, 5, true, H::COMBAT_COUNTER_ATTACK, Z::COMBAT_BLOCK,
         ATTACK_2},
        {"a late block of attack 4 cannot counter", ATTACK_4, ATTACK_KEY_2, 0, 5, true, H::COMBAT_COUNTER_ATTACK,
         Z::COMBAT_BLOCK, ATTACK_4},
        {"a late block of attack 5", ATTACK_5, ATTACK_KEY_1, 0, 5, true, H::COMBAT_COUNTER_ATTACK, Z::COMBAT_BLOCK,
         ATTACK_5},
        {"a late block of attack 6 cannot kick", ATTACK_6, ATTACK_KEY_3, 5, 5, true, H::COMBAT_COUNTER_ATTACK,
         Z::COMBAT_BLOCK, ATTACK_6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0);
        ASSERT_TRUE(d.ok());
        d.hero->SwordShow();
        d.hero->m_isSwordOut = 1;
        d.npc->SetState(H::COMBAT_COUNTER_ATTACK); // no combo follows
        d.npc->m_subState = c.attack;
        d.npc->SetOpponent(d.hero);
        d.hero->SetOpponent(d.npc);
        // A timely block starts in COMBAT_BLOCK; the late rows start from COMBAT_HIT with the
        // block timer at 5.
        d.hero->SetState(c.heroHitFirst ? Z::COMBAT_HIT : Z::COMBAT_BLOCK);
        d.hero->m_subState = c.attack;
        d.hero->m_BlockTimer = c.blockTimer;
        // The attack timer is 1 here, as in GrabCounteredExceptByACaptain; the played-out grab
        // test sets 10, and there the hero is too late.
        d.hero->m_AttackTimer = 1;
        d.hero->m_attackType = c.heroKey;
        d.hero->m_swordComboSkill = c.comboSkill;
        const int before = d.hero->GetHealthPoints();
        d.npc->AttackHurt();
        // The NPC leaves COMBAT_COUNTER_ATTACK only when countered: to COMBAT_HIT_TO_UNBALANCED
        // for counter 1, and to COMBAT_HIT for counter 4 and the kick.
        EXPECT_EQ(d.npc->m_state, c.npcState);
        EXPECT_EQ(d.hero->m_state, c.heroState);
        EXPECT_EQ(d.npc->m_subState, c.exchange);
        EXPECT_EQ(d.hero->GetHealthPoints(), before);
    }
}

TEST(NpcCombat, GrabCounteredExceptByACaptain)
{
    // Category 1's grab is answered with COUNTER_GRAB at no cost to the hero; a captain's
    // (appearance 3) lands and takes 15.
    for (int appearance : {1, 3}) {
        SCOPED_TRACE(appearance);
        Duel d(appearance);
        ASSERT_TRUE(d.ok());
        d.npc->SetState(H::COMBAT_ATTACK);
        d.npc->m_subState = ATTACK_GRAB;
        d.npc->SetOpponent(d.hero);
        d.hero->SetOpponent(d.npc);
        d.hero->SetState(Z::COMBAT_HIT);
        d.hero->m_subState = ATTACK_GRAB;
        d.hero->m_AttackTimer = 1;
        const int before = d.hero->GetHealthPoints();
        d.npc->AttackHurt();
        if (appearance == 1) {
            EXPECT_EQ(d.npc->m_subState, COUNTER_GRAB);
            EXPECT_EQ(d.npc->m_state, H::COMBAT_HIT);
            EXPECT_EQ(d.hero->m_state, Z::COMBAT_COUNTER_ATTACK);
            EXPECT_EQ(d.hero->GetHealthPoints(), before);
        } else {
            EXPECT_EQ(d.npc->m_subState, ATTACK_GRAB);
            EXPECT_EQ(before - d.hero->GetHealthPoints(), 15);
        }
    }
}

TEST(NpcCombat, NpcCountersByKindAndChance)
{
    // `exchange` goes into m_subState as the blow the NPC would answer, and `draw` seeds the next
    // getRand(0, 1000). Shield and axe guards counter even at the top draw of 1000; fixed refusals
    // are checked at draw 0, the lowest.
    const struct {
        const char* name;
        int wpType, appearance, exchange, draw;
        bool counters;
    } cases[] = {
        {"shield guard always", CActorHuman::WP_SHIELD, 0, ATTACK_1, 1000, true},
        {"axe always", CActorHuman::WP_AXE, 0, ATTACK_TYPE_NONE, 1000, true},
        {"captain under 300", CActorHuman::WP_GUARD, 3, ATTACK_1, 299, true},
        {"captain at 300", CActorHuman::WP_GUARD, 3, ATTACK_4, 300, false},
        {"category 1 counter-counter under 100", CActorHuman::WP_GUARD, 1, COUNTER_ATTACK_1, 99, true},
        {"category 1 counter-counter at 100", CActorHuman::WP_GUARD, 1, COUNTER_ATTACK_4, 100, false},
        {"captain answers a kick under 500", CActorHuman::WP_GUARD, 3, COUNTER_KICK, 499, true},
        {"category 2 never answers a kick", CActorHuman::WP_GUARD, 2, COUNTER_KICK, 0, false},
        {"category 0 never counters", CActorHuman::WP_GUARD, 0, ATTACK_1, 0, false},
        {"archer never", CActorHuman::WP_ARCHER, 0, ATTACK_1, 0, false},
        {"civilian never", CActorHuman::WP_CIVILIAN, 0, ATTACK_1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.appearance, c.wpType);
        ASSERT_TRUE(d.ok());
        d.npc->m_subState = c.exchange;
        SeedNextDraw(d.w.game(), 0, 1000, c.draw);
        EXPECT_EQ(d.npc->CanCounterAttack(), c.counters);
    }
}

TEST(NpcCombat, TablesAndQuestions)
{
    Duel d(2);
    ASSERT_TRUE(d.ok());
    CPlayerProfile* profile = d.w.game()->m_pPlayerProfile;
    ASSERT_NE(profile, nullptr);
    // Rows are difficulties 0 to 2 and columns categories 0 to 4; GetBlockChance follows the
    // profile's m_nDifficulty on each call, since changing it here changes the result.
    const int difficulties[3][5] = {
        {100, 300, 400, 500, 1000}, {200, 400, 600, 700, 1000}, {400, 500, 700, 800, 1000}};
    for (int diff = 0; diff < 3; ++diff) {
        profile->m_nDifficulty = (u8)diff;
        for (int cat = 0; cat < 5; ++cat)
            EXPECT_EQ(d.npc->GetBlockChance(cat), difficulties[diff][cat]);
        // Category -1 reads the category-2 column, and 5, past the table, gives 0.
        EXPECT_EQ(d.npc->GetBlockChance(-1), difficulties[diff][2]);
    }
    EXPECT_EQ(d.npc->GetBlockChance(5), 0);
    CActorHuman* master = d.w.AddNpc(CActorHuman::WP_SWORDMASTER, 0);
    CActorHuman* archer = d.w.AddNpc(CActorHuman::WP_ARCHER, 0);
    // The difficulty is still 2 from the loop. The sword master gets the last column even though
    // it is added with appearance 0, and the archer gets 0.
    EXPECT_EQ(master->GetBlockChance(0), difficulties[2][4]);
    EXPECT_EQ(archer->GetBlockChance(0), 0);

    // Who can be attacked.
    const struct {
        CActorHuman* npc;
        int state;
        bool canBe;
    } cases[] = {
        {d.npc, H::IDLE, true}, {d.npc, H::COMBAT_ATTACK, false}, {d.npc, H::COMBAT_HIT_TO_GROUND, false},
        {d.npc, H::FADE_DIE_NO_ORB, false}, {d.npc, H::FALL_TO_DEATH, false}, {d.npc, H::COMBAT_HIT, true},
        {d.npc, H::COMBAT_ONGROUND, true},
    };
    // CanBeAttacked goes by state: attacking, going down or dying refuses, while idle, hit and
    // lying on the ground accept.
    for (const auto& c : cases) {
        c.npc->SetState((H::_enum)c.state);
        EXPECT_EQ(c.npc->CanBeAttacked(), c.canBe) << c.state;
    }
    CActorHuman* civ = d.w.AddNpc(CActorHuman::WP_CIVILIAN, 0);
    civ->SetState(H::COMBAT_HIT);
    // A civilian refuses even in a state that lets a guard be attacked.
    EXPECT_FALSE(civ->CanBeAttacked());

    // A captain in knight's clothes.
    EXPECT_FALSE(d.npc->IsKnight());
    // IsKnight needs both category 3 and appearance 17; category 2 with the same appearance is
    // refused.
    d.npc->m_category = 3;
    d.npc->m_appearence = 17;
    EXPECT_TRUE(d.npc->IsKnight());
    d.npc->m_category = 2;
    EXPECT_FALSE(d.npc->IsKnight());
}

TEST(NpcCombat, AttackRunsToTheBlowAndBackOnGuard)
{
    Duel d(0);
    ASSERT_TRUE(d.ok());
    d.npc->SwordShow();
    d.npc->m_isSwordOut = 1;
    const int before = d.hero->GetHealthPoints();
    d.npc->ActionAttackHero();
    ASSERT_EQ(d.npc->m_state, H::COMBAT_ATTACK);
    // The blow lands once, as the first animation of the pair ends.
    int frames = 0;
    // The loop stops on the first frame the hero leaves COMBAT_HIT, which is when the blow lands;
    // the cap of 400 keeps an animation that never ends from hanging the test.
    while (d.npc->m_state == H::COMBAT_ATTACK && frames < 400) {
        d.npc->UpdateCombat();
        ++frames;
        // The hero stands in his hit until the blow has landed.
        if (d.hero->m_state != Z::COMBAT_HIT)
            break;
    }
    // ATTACK_1 takes 10, and the same total after the attack has played out shows the blow lands
    // only once.
    EXPECT_EQ(before - d.hero->GetHealthPoints(), 10);
    // The rest of the attack plays out; on leaving COMBAT_ATTACK the guard is IDLE, and the
    // opponent links on both sides are cleared.
    d.RunWhile(H::COMBAT_ATTACK);
    EXPECT_EQ(d.npc->m_state, H::IDLE);
    EXPECT_EQ(d.npc->GetCurrentAnim(), 105);
    EXPECT_EQ(d.npc->m_opponent, nullptr);
    EXPECT_EQ(d.hero->m_opponent, nullptr);
    EXPECT_EQ(before - d.hero->GetHealthPoints(), 10);
}

// A grab the hero is too late to counter holds him, lets him go and leaves the
// guard turned about, back on guard; a plain attack ends facing the way it was
// made.
TEST(NpcCombat, AGrabPlayedOutLeavesTheGuardTurnedAbout)
{
    // Draws 99 and 100 sit on either side of category 1's grab threshold of 100 from GrabRolls.
    // `turn` is added to the starting heading and wrapped to 0..4095, so 2048 is half a turn.
    const struct {
        const char* name;
        int draw, attack, turn;
    } cases[] = {
        {"the grab", 99, ATTACK_GRAB, 2048},
        {"a plain attack", 100, ATTACK_1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(1);
        ASSERT_TRUE(d.ok());
        d.npc->SwordShow();
        d.npc->m_isSwordOut = 1;
        // An attack timer of 10, against 1 in the counter tests, leaves the hero too late to
        // counter the grab.
        d.hero->m_AttackTimer = 10;
        const int before = d.hero->GetHealthPoints();
        SeedNextDraw(d.w.game(), 0, 1000, c.draw);
        d.npc->ActionAttackHero();
        ASSERT_EQ(d.npc->m_state, H::COMBAT_ATTACK);
        ASSERT_EQ(d.npc->m_subState, c.attack);
        const int heading = d.npc->dir;
        d.RunWhile(H::COMBAT_ATTACK);
        // Only that some health was lost is checked, not how much.
        EXPECT_LT(d.hero->GetHealthPoints(), before) << "the blow landed";
        EXPECT_EQ(d.npc->m_state, H::IDLE);
        EXPECT_EQ(d.npc->GetCurrentAnim(), 105);
        EXPECT_EQ(d.npc->dir, (heading + c.turn) & 4095);
        EXPECT_EQ(d.npc->m_opponent, nullptr);
    }
}

// The shield guard's counter to the hero's fourth attack lands at its frame
// event, in the first frame past frame 3 of its animation, and only then: the
// hero is thrown to the ground, his health kept.
TEST(NpcCombat, TheCounterToTheFourthAttackLandsPastItsFrameEvent)
{
    Duel d(0, CActorHuman::WP_SHIELD);
    ASSERT_TRUE(d.ok());
    // Shield guards counter at any draw (see NpcCountersByKindAndChance), so the hero's own
    // AttackHurt with ATTACK_4 against the block turns the guard to COUNTER_ATTACK_4 and puts the
    // hero in COMBAT_HIT.
    d.npc->SetState(H::COMBAT_BLOCK);
    d.npc->m_subState = ATTACK_4;
    d.hero->SetState(Z::COMBAT_ATTACK);
    d.hero->m_subState = ATTACK_4;
    d.hero->SetOpponent(d.npc);
    d.npc->SetOpponent(d.hero);
    d.hero->AttackHurt();
    ASSERT_EQ(d.npc->m_state, H::COMBAT_COUNTER_ATTACK);
    ASSERT_EQ(d.npc->m_subState, COUNTER_ATTACK_4);
    ASSERT_EQ(d.hero->m_state, Z::COMBAT_HIT);
    // A non-zero m_frameEvent marks the pending event that lands the counter; the loop below runs
    // until it is cleared.
    ASSERT_NE(d.npc->m_frameEvent, 0);
    ASSERT_NE(d.npc->m_pAnimation, nullptr);
    const int health = d.hero->GetHealthPoints();
    int before = d.npc->m_pAnimation->GetCurrentFrame();
    for (int f = 0; f < 100 && d.npc->m_frameEvent; ++f) {
        EXPECT_EQ(d.hero->m_state, Z::COMBAT_HIT) << "not yet down";
        // `before` keeps the frame seen before the update that fired the event, so the checks
        // below bracket frame 3, stored as 3 * 1024 = 3072.
        before = d.npc->m_pAnimation->GetCurrentFrame();
        d.npc->UpdateCombat();
    }
    EXPECT_EQ(d.npc->m_frameEvent, 0);
    EXPECT_LE(before, 3072);
    EXPECT_GT(d.npc->m_pAnimation->GetCurrentFrame(), 3072);
    EXPECT_EQ(d.hero->m_state, Z::COMBAT_HIT_TO_GROUND);
    // The throw knocks the hero down without taking health, in line with the zero loss of counter
    // 4 in LandingBlowOnAHitHero.
    EXPECT_EQ(d.hero->GetHealthPoints(), health);
}

// A hero caught aiming the crossbow fights back with the sword: the crossbow
// goes on his back, the sword is selected and drawn, and once the blow has
// landed he stands on guard with it.
TEST(NpcCombat, AHeroCaughtWithTheCrossbowFightsOnWithTheSword)
{
    Duel d(0);
    ASSERT_TRUE(d.ok());
    d.npc->SwordShow();
    d.npc->m_isSwordOut = 1;
    d.hero->SwordHide();
    d.hero->m_isSwordOut = 0;
    // The crossbow is made the active weapon and put in his hands, so the attack has to swap it
    // for the sword.
    d.hero->ActivateWeapon(CActorHero::WEAPON_CROSSBOW, true, CActorHero::WEAPON_NONE);
    d.hero->SetState(Z::CROSSBOW_IDLE);
    ASSERT_GT(d.hero->m_nbActorObjects, 0);
    d.hero->m_actorObjectsPH[0] = 1; // the crossbow in his hands

    d.npc->ActionAttackHero();
    ASSERT_EQ(d.npc->m_state, H::COMBAT_ATTACK);
    EXPECT_EQ(d.hero->m_selectedWeapon, CActorDummy::WEAPON_SWORD);
    EXPECT_EQ(d.hero->m_lastSelectedWeapon, CActorDummy::WEAPON_SWORD);
    EXPECT_EQ(d.hero->m_actorObjectsPH[0], 5) << "the crossbow on his back";
    EXPECT_TRUE(d.hero->HasSwordOut());
    EXPECT_EQ(d.hero->m_state, Z::COMBAT_HIT);

    // RunWhile would update only the NPC; here w.Play(1) also moves the hero on, whose COMBAT_HIT
    // must end before he can stand on guard.
    for (int f = 0; f < 400 && (d.npc->m_state == H::COMBAT_ATTACK || d.hero->m_state == Z::COMBAT_HIT); ++f) {
        d.npc->UpdateCombat();
        d.w.Play(1);
    }
    EXPECT_EQ(d.hero->m_state, Z::COMBAT_IDLE) << "on guard with the sword";
    EXPECT_EQ(d.hero->m_selectedWeapon, CActorDummy::WEAPON_SWORD);
}

// An attack or a block played out brings a guard back to its combat stance and
// the axe guard back to its own idle.
TEST(NpcCombat, AttackAndBlockEndInTheStanceOfTheKind)
{
    const struct {
        const char* name;
        int wpType;
        H::_enum state;
        H::_enum after;
        int anim;
    } cases[] = {
        {"guard's attack", CActorHuman::WP_GUARD, H::COMBAT_ATTACK, H::IDLE, 105},
        {"axe guard's attack", CActorHuman::WP_AXE, H::COMBAT_ATTACK, H::AXEGUY_IDLE, 1},
        {"guard's block", CActorHuman::WP_GUARD, H::COMBAT_BLOCK, H::IDLE, 101},
        {"axe guard's block", CActorHuman::WP_AXE, H::COMBAT_BLOCK, H::AXEGUY_IDLE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0, c.wpType);
        ASSERT_TRUE(d.ok());
        d.npc->m_subState = ATTACK_1;
        d.npc->SetState(c.state);
        // The matching sequence for ATTACK_1 is started by hand: from s_attacks for an attack, and
        // from s_block_to_idle for a block.
        d.npc->StartAnimSequence(c.state == H::COMBAT_ATTACK ? s_attacks[ATTACK_1] : s_block_to_idle[ATTACK_1]);
        // More than one frame shows the state ended because its sequence ran out, not on the first
        // update.
        EXPECT_GT(d.RunWhile(c.state), 1);
        EXPECT_EQ(d.npc->m_state, c.after);
        EXPECT_EQ(d.npc->GetCurrentAnim(), c.anim);
    }
}

TEST(NpcCombat, KnockDownEndings)
{
    // `knockedBy` picks the knock-down animation and stays in m_subState. z 300 is the row the
    // table names a roof edge, where the guard falls, and anim -1 skips the animation check.
    const struct {
        const char* name;
        int appearance, knockedBy, z, health;
        bool noGrab;
        int state, anim;
    } cases[] = {
        {"lies on the ground", 0, ATTACK_8, 0, 50, false, H::COMBAT_ONGROUND, 303},
        {"no-grab flag gets up", 0, ATTACK_8, 0, 50, true, H::IDLE, 272},
        {"captain up after attack 8", 3, ATTACK_8, 0, 50, false, H::IDLE, 272},
        {"category 2 up after attack 7", 2, ATTACK_7, 0, 50, false, H::IDLE, 272},
        {"category 2 lies after attack 8", 2, ATTACK_8, 0, 50, false, H::COMBAT_ONGROUND, 303},
        {"at a roof edge falls", 0, ATTACK_8, 300, 50, false, H::FALL, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.appearance);
        ASSERT_TRUE(d.ok());
        if (c.noGrab)
            d.npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
        d.npc->position.z = c.z;
        d.npc->SetHealthPoints(c.health);
        d.npc->m_subState = c.knockedBy;
        d.npc->SetAnim(s_damage_to_ground_anims[c.knockedBy], CActorHuman::ANIM_ONCE);
        d.npc->SetState(H::COMBAT_HIT_TO_GROUND);
        d.RunWhile(H::COMBAT_HIT_TO_GROUND);
        EXPECT_EQ(d.npc->m_state, c.state);
        if (c.anim >= 0) {
            EXPECT_EQ(d.npc->GetCurrentAnim(), c.anim);
        }
        if (c.state == H::COMBAT_ONGROUND) {
            // Lying on the ground runs a 60-frame timer; RunWhile counts 61 because the call that
            // ends the state is included.
            EXPECT_EQ(d.npc->m_timer, 60);
            EXPECT_EQ(d.RunWhile(H::COMBAT_ONGROUND), 61);
            EXPECT_EQ(d.npc->m_state, H::IDLE);
            EXPECT_EQ(d.npc->GetCurrentAnim(), 272);
        }
    }
    {
        // Health lost while lying: the death sequence begins when the time on
        // the ground runs out.
        Duel lying(0);
        ASSERT_TRUE(lying.ok());
        // The guard goes down with health, reaches COMBAT_ONGROUND and only then loses it; the
        // death still waits the full 61 frames.
        lying.npc->SetHealthPoints(50);
        lying.npc->m_subState = ATTACK_8;
        // Unlike the table cases, no knock-down animation is set before the state.
        lying.npc->SetState(H::COMBAT_HIT_TO_GROUND);
        lying.RunWhile(H::COMBAT_HIT_TO_GROUND);
        ASSERT_EQ(lying.npc->m_state, H::COMBAT_ONGROUND);
        lying.npc->SetHealthPoints(0);
        EXPECT_EQ(lying.RunWhile(H::COMBAT_ONGROUND), 61);
        EXPECT_EQ(lying.npc->m_state, H::DIE);
        EXPECT_EQ(lying.npc->GetCurrentAnim(), 227);
    }
    // Without health the death sequence begins on the ground, and it leaves the ring.
    Duel d(0);
    ASSERT_TRUE(d.ok());
    // BEHAVIOUR_COMBAT is set first, so that IsInCombat below shows the death takes the guard out
    // of combat.
    d.npc->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    d.npc->SetHealthPoints(0);
    d.npc->m_subState = ATTACK_8;
    d.npc->SetState(H::COMBAT_HIT_TO_GROUND);
    d.RunWhile(H::COMBAT_HIT_TO_GROUND);
    EXPECT_EQ(d.npc->m_state, H::DIE);
    EXPECT_EQ(d.npc->GetCurrentAnim(), 227);
    EXPECT_FALSE(d.npc->IsInCombat());

}

TEST(NpcCombat, UnbalancedAndHitEndings)
{
    {
        // Countered by the hero's first counter: unbalanced for 60 frames.
        Duel d(0);
        ASSERT_TRUE(d.ok());
        // COUNTER_ATTACK_1 sends a category-0 guard into COMBAT_UNBALANCED with a 60-frame timer,
        // which takes 61 calls counting the one that ends it.
        d.npc->m_subState = COUNTER_ATTACK_1;
        d.npc->SetState(H::COMBAT_HIT_TO_UNBALANCED);
        d.npc->StartAnimSequence(s_damage_to_idle[COUNTER_ATTACK_1]);
        d.RunWhile(H::COMBAT_HIT_TO_UNBALANCED);
        ASSERT_EQ(d.npc->m_state, H::COMBAT_UNBALANCED);
        EXPECT_EQ(d.npc->m_timer, 60);
        EXPECT_EQ(d.RunWhile(H::COMBAT_UNBALANCED), 61);
        EXPECT_EQ(d.npc->m_state, H::IDLE);
        EXPECT_EQ(d.npc->GetCurrentAnim(), 277);
    }

    {
        // A captain keeps its balance after that counter.
        Duel c(3);
        ASSERT_TRUE(c.ok());
        // A captain given the same setup goes straight to IDLE.
        c.npc->m_subState = COUNTER_ATTACK_1;
        c.npc->SetState(H::COMBAT_HIT_TO_UNBALANCED);
        c.npc->StartAnimSequence(s_damage_to_idle[COUNTER_ATTACK_1]);
        c.RunWhile(H::COMBAT_HIT_TO_UNBALANCED);
        EXPECT_EQ(c.npc->m_state, H::IDLE);
        EXPECT_EQ(c.npc->GetCurrentAnim(), 277);
    }

    // Category 2 keeps its balance when the draw from 0 to 1000 is above 300.
    const struct {
        int draw;
        int state, anim;
    } draws[] = {{300, H::COMBAT_UNBALANCED, 277}, {301, H::IDLE, 277}, {0, H::COMBAT_UNBALANCED, 277},
                 {1000, H::IDLE, 277}};
    // Category 2 stays unbalanced for draws up to 300 and keeps its balance above that; the rows
    // test the 300/301 boundary and the range ends 0 and 1000.
    for (const auto& c : draws) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw);
        Duel d(2);
        ASSERT_TRUE(d.ok());
        d.npc->m_subState = ATTACK_1;
        d.npc->SetState(H::COMBAT_HIT_TO_UNBALANCED);
        d.npc->StartAnimSequence(s_damage_to_idle[ATTACK_1]);
        SeedNextDraw(d.w.game(), 0, 1000, c.draw);
        // The saved seed proves the whole transition takes exactly one step of the generator: seed
        // * 1664525 + 1013904223 is the same step SeedNextDraw searches with.
        const u32 seed = d.w.game()->g_RandomSeed;
        d.RunWhile(H::COMBAT_HIT_TO_UNBALANCED);
        EXPECT_EQ(d.w.game()->g_RandomSeed, seed * 1664525u + 1013904223u) << "one draw of the game's generator";
        EXPECT_EQ(d.npc->m_state, c.state);
        EXPECT_EQ(d.npc->GetCurrentAnim(), c.anim);
    }

    // A hit ends in the combat idle with the sword out.
    Duel h(0);
    ASSERT_TRUE(h.ok());
    h.npc->SwordShow();
    h.npc->SetState(H::COMBAT_HIT);
    h.npc->StartAnimSequence(s_damage_to_idle[ATTACK_1]);
    h.RunWhile(H::COMBAT_HIT);
    EXPECT_EQ(h.npc->m_state, H::IDLE);
    EXPECT_EQ(h.npc->GetCurrentAnim(), 105);
}

TEST(NpcCombat, DrawingAndSheathing)
{
    Duel d(0);
    ASSERT_TRUE(d.ok());
    ASSERT_FALSE(d.npc->HasSwordOut());
    // m_isSwordOut is set as soon as the draw starts; HasSwordOut is checked only after
    // COMBAT_UNSHEATH has played out.
    d.npc->ActionUnsheathSword();
    EXPECT_EQ(d.npc->m_state, H::COMBAT_UNSHEATH);
    EXPECT_EQ(d.npc->GetCurrentAnim(), 99);
    EXPECT_EQ(d.npc->m_isSwordOut, 1);
    d.RunWhile(H::COMBAT_UNSHEATH);
    EXPECT_EQ(d.npc->m_state, H::IDLE);
    EXPECT_TRUE(d.npc->HasSwordOut());
    EXPECT_EQ(d.npc->GetCurrentAnim(), 225);

    d.npc->ActionSheathSword();
    EXPECT_EQ(d.npc->m_state, H::COMBAT_SHEATH);
    EXPECT_EQ(d.npc->GetCurrentAnim(), 100);
    d.RunWhile(H::COMBAT_SHEATH);
    EXPECT_EQ(d.npc->m_state, H::IDLE);
    EXPECT_FALSE(d.npc->HasSwordOut());
    EXPECT_EQ(d.npc->GetCurrentAnim(), 1);

    // A dead guard puts it away at once.
    d.npc->SwordShow();
    d.npc->m_isSwordOut = 1;
    // With health 0, ActionSheathSword hides the sword and clears the flag at once, without
    // entering COMBAT_SHEATH.
    d.npc->SetHealthPoints(0);
    d.npc->ActionSheathSword();
    EXPECT_FALSE(d.npc->HasSwordOut());
    EXPECT_EQ(d.npc->m_isSwordOut, 0);
    EXPECT_EQ(d.npc->m_state, H::IDLE);

    // A guard held in a scripted wait keeps the sword sheathed.
    CActorHuman* waiting = d.w.AddNpc(CActorHuman::WP_GUARD, 0);
    waiting->SetState(H::IDLE);
    // In WAIT the request to draw is ignored: the state, the flag and the hidden sword all stay as
    // they were.
    waiting->ActionWait(-5, 30);
    waiting->ActionUnsheathSword();
    EXPECT_EQ(waiting->m_state, H::WAIT);
    EXPECT_EQ(waiting->m_isSwordOut, 0);
    EXPECT_FALSE(waiting->HasSwordOut());

    // Shield guards and civilians neither draw nor sheathe.
    for (int wp : {CActorHuman::WP_SHIELD, CActorHuman::WP_CIVILIAN}) {
        // Both requests leave these kinds in IDLE, even with a sword shown.
        CActorHuman* n = d.w.AddNpc(wp, 0);
        n->SetState(H::IDLE);
        n->SwordShow();
        n->ActionSheathSword();
        EXPECT_EQ(n->m_state, H::IDLE);
        n->ActionUnsheathSword();
        EXPECT_EQ(n->m_state, H::IDLE);
    }
    // Out of the combat states a sword shows only where it belongs.
    d.npc->SetHealthPoints(100);
    // Health is restored after the dead-guard case; UpdateCombat outside the combat states then
    // keeps a shown sword in WALK but hides it in CURIOUS.
    d.npc->m_isSwordOut = 1;
    d.npc->SetState(H::WALK);
    d.npc->UpdateCombat();
    EXPECT_TRUE(d.npc->HasSwordOut());
    d.npc->SetState(H::CURIOUS);
    d.npc->UpdateCombat();
    EXPECT_FALSE(d.npc->HasSwordOut());
}

TEST(NpcCombat, ShieldGuardBash)
{
    // The offsets move the hero away from the guard's point. At 100 cm ahead the guard bashes; it
    // does not bash on a 110/110 diagonal (about 156 cm), at 50 cm of height, with a far hero on
    // either side, or with a hero in BASH_RUN.
    const struct {
        const char* name;
        int dx, dy, dz, heroState;
        bool bashes;
    } cases[] = {
        {"in front", 0, -100, 0, Z::IDLE, true},
        {"diagonal out of the circle", 110, -110, 0, Z::IDLE, false},
        {"far on the negative side", -1000, -1000, 0, Z::IDLE, false},
        {"far on the positive side", 1000, 1000, 0, Z::IDLE, false},
        {"too high", 0, -100, 50, Z::IDLE, false},
        {"hero bash-running", 0, -100, 0, Z::BASH_RUN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0, CActorHuman::WP_SHIELD);
        ASSERT_TRUE(d.ok());
        d.npc->position.Init(HERO_X, HERO_Y, 0);
        d.npc->dir = 1024;
        d.w.Place((HERO_X + c.dx) * 65536 / 100, (HERO_Y + c.dy) * 65536 / 100, c.dz * 65536 / 100, 0);
        d.hero->SetState((Z::_enum)c.heroState);
        d.npc->ShieldGuyTryToAttack();
        EXPECT_EQ(d.npc->m_state == H::SHIELDGUY_ATTACK, c.bashes);
        if (c.bashes) {
            EXPECT_EQ(d.npc->GetCurrentAnim(), 347);
            EXPECT_EQ(d.npc->m_opponent, d.hero);
            EXPECT_EQ(d.hero->m_opponent, d.npc);
        }
    }
    // Within 800 cm on both axes the guard turns to the hero; the boss
    // buttons (the sword master's and the heavies') stay dark for a shield guard.
    Duel d(0, CActorHuman::WP_SHIELD);
    ASSERT_TRUE(d.ok());
    // At 500 cm east of the hero, the guard is inside the 800 cm window but out of bash range, so
    // it only turns, to 3072, looking toward -x at him.
    d.npc->position.Init(HERO_X + 500, HERO_Y, 0);
    d.npc->dir = 0;
    d.npc->ShieldGuyTryToAttack();
    EXPECT_EQ(d.npc->dir, 3072);
    // At 100 cm the same guard bashes, and the hero's boss queries still report no boss opponent.
    d.npc->position.Init(HERO_X + 100, HERO_Y, 0);
    d.npc->ShieldGuyTryToAttack();
    ASSERT_EQ(d.npc->m_state, H::SHIELDGUY_ATTACK);
    EXPECT_FALSE(d.hero->OponentIsBOSS_SG_X());
    EXPECT_FALSE(d.hero->OponentIsBOSS_SG_Y());
    EXPECT_FALSE(d.hero->OponentIsBOSS_AXE());
    EXPECT_FALSE(d.hero->OponentIsBOSS_CHARGER());
}

TEST(NpcCombat, BrokenShieldCallsTheShieldGuardsWhoSeeIt)
{
    Duel d(0, CActorHuman::WP_SHIELD);
    ASSERT_TRUE(d.ok());
    // Two shield guards 200 cm east of the point, one facing it, one away; a
    // guard facing it.
    CActorHuman* facing = d.w.AddNpc(CActorHuman::WP_SHIELD, 0);
    CActorHuman* away = d.w.AddNpc(CActorHuman::WP_SHIELD, 0);
    CActorHuman* guard = d.w.AddNpc(CActorHuman::WP_GUARD, 0);
    // All three stand 200 cm east of the alarm point with heading 3072, looking toward -x at it;
    // `away` is then turned to 1024, looking east.
    for (CActorHuman* n : {facing, away, guard}) {
        n->position.Init(HERO_X + 200, HERO_Y, 0);
        n->dir = 3072;
    }
    away->dir = 1024;
    // Only a shield guard facing the point joins the fight: the caller stays out, the one turned
    // away stays out, and the plain guard stays out although it faces the point.
    d.npc->ShieldGuyTriggerAlarm(HERO_X, HERO_Y, 0);
    EXPECT_TRUE(facing->IsInCombat());
    EXPECT_FALSE(away->IsInCombat());
    EXPECT_FALSE(d.npc->IsInCombat());
    EXPECT_FALSE(guard->IsInCombat());
}

TEST(NpcCombat, ArcherReachedByTheHeroDrawsItsSword)
{
    const struct {
        const char* name;
        // `dy` is the archer's distance south of the hero, and `dz` how far the hero stands above
        // it (the archer is moved to z = -dz). It draws at 199 cm but not at 200, and with the
        // hero up to 149 cm above, but not 150 above or below.
        int dy, dz, state;
        bool sleepy, alarm, crossbowOut, draws;
    } cases[] = {
        {"199 cm", 199, 0, H::IDLE, false, false, false, true},
        {"200 cm", 200, 0, H::IDLE, false, false, false, false},
        {"149 cm above", 100, 149, H::IDLE, false, false, false, true},
        {"150 cm above", 100, 150, H::IDLE, false, false, false, false},
        {"150 cm below", 100, -150, H::IDLE, false, false, false, false},
        {"aiming, crossbow out", 100, 0, H::CROSSBOW_IDLE, false, false, true, true},
        {"walking", 100, 0, H::WALK, false, false, false, false},
        {"asleep in the quiet", 100, 0, H::IDLE, true, false, false, false},
        {"asleep in an alarm", 100, 0, H::LOOK_AT, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(0, CActorHuman::WP_ARCHER, c.dy);
        ASSERT_TRUE(d.ok());
        d.npc->position.z = -c.dz;
        d.npc->SetState((H::_enum)c.state);
        if (c.sleepy)
            d.npc->addActorFlag(ACTOR_FLAG_SLEEPY);
        // A sleepy archer reacts only once the level's alarm is raised; the alarm row starts in
        // LOOK_AT.
        if (c.alarm)
            d.w.level()->TriggerAllarm();
        // An archer is set up with its crossbow in hand.
        if (!c.crossbowOut)
            d.npc->ObjectHide(CActorDummy::SLOT_CROSSBOW);
        // Each Duel archer starts with the crossbow in hand, so the rows without it hide it first,
        // and this assert checks the setup.
        ASSERT_EQ(d.npc->HasCrossbowOut() != 0, c.crossbowOut);
        EXPECT_EQ(d.npc->CheckArcherMustGoToSwordCombat(), c.draws);
        EXPECT_EQ(d.npc->IsInCombat(), c.draws);
        // Drawing the sword turns the archer into a guard and sets ACTOR_FLAG_EX_ARCHER; one that
        // was aiming first puts the crossbow back.
        EXPECT_EQ(d.npc->m_actorType, c.draws ? (int)NPC_KIND_GUARD : (int)NPC_KIND_ARCHER);
        EXPECT_EQ(d.npc->getActorFlag(ACTOR_FLAG_EX_ARCHER) != 0, c.draws);
        if (c.crossbowOut) {
            EXPECT_EQ(d.npc->m_state, H::CROSSBOW_IDLE_PUT_BACK);
        }
    }
}

}  // namespace npc_combat_test
