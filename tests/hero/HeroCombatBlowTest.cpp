// The moment the hero's blow lands on a real NPC: the hit-stop length, the sound,
// the knock-down, and nothing of that for civilians; a guard pushed over, the
// counter to a grab, and the hero's own counter window.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef ZabrinState Z;
typedef HumanState H;

TEST(HeroAttackHurt, BlowsByOpponentState)
{
    const struct {
        const char* name;
        int wpType, npcState, health, attack;
        int hitStopMs; // 0: none
        int sound;     // -1: none
        int npcStateAfter;
    } cases[] = {
        {"light hit", CActorHuman::WP_GUARD, H::COMBAT_HIT, 100, ATTACK_1, 200, 172, H::COMBAT_HIT},
        {"strong hit", CActorHuman::WP_GUARD, H::COMBAT_HIT, 100, ATTACK_3, 400, 173, H::COMBAT_HIT},
        {"knock-down", CActorHuman::WP_GUARD, H::COMBAT_HIT, 100, ATTACK_7, 400, 172, H::COMBAT_HIT_TO_GROUND},
        {"killing light blow", CActorHuman::WP_GUARD, H::COMBAT_HIT, 0, ATTACK_1, 600, -1, H::FALL_TO_DEATH},
        {"killing strong blow", CActorHuman::WP_GUARD, H::COMBAT_HIT, 0, ATTACK_5, 800, -1, H::FALL_TO_DEATH},
        {"blocked light", CActorHuman::WP_GUARD, H::COMBAT_BLOCK, 100, ATTACK_1, 200, 175, H::COMBAT_BLOCK},
        {"blocked medium", CActorHuman::WP_GUARD, H::COMBAT_BLOCK, 100, ATTACK_6, 275, 175, H::COMBAT_BLOCK},
        {"blocked strong", CActorHuman::WP_GUARD, H::COMBAT_BLOCK, 100, ATTACK_3, 400, 175, H::COMBAT_BLOCK},
        {"civilian", CActorHuman::WP_CIVILIAN, H::COMBAT_HIT, 100, ATTACK_3, 0, -1, H::COMBAT_HIT},
        {"not in a hit state", CActorHuman::WP_GUARD, H::IDLE, 100, ATTACK_3, 0, -1, H::IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        w.Place(65536 * 10, 65536 * 10, 0, 0);
        CActorHuman* npc = w.AddNpc(c.wpType, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 900, 0);
        npc->SetState((H::_enum)c.npcState);
        npc->SetHealthPoints(c.health);
        CActorHero* h = w.hero;
        h->SetState(Z::COMBAT_ATTACK);
        h->m_subState = c.attack;
        // No key buffered: the blow does not continue the combo.
        h->m_attackType = ATTACK_KEY_NONE;
        h->m_AttackTimer = 9999;
        h->SetOpponent(npc);
        npc->SetOpponent(h);
        h->m_SlowDeltaSTime = 0;
        h->m_SlowDown = 100.0f;
        w.ClearSounds();
        h->AttackHurt();
        EXPECT_EQ((int)h->m_SlowDeltaSTime, c.hitStopMs);
        EXPECT_EQ(h->m_SlowDown, c.hitStopMs ? 10.0f : 100.0f);
        const auto& sounds = w.PendingSounds();
        for (int s : {172, 173, 174, 175})
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), s), s == c.sound ? 1 : 0) << s;
        EXPECT_EQ(npc->m_state, c.npcStateAfter);
    }
}

#include "Level/Level.h"

TEST(HeroBossButtons, LightForTheRightOpponentOnly)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(65536 * 10, 65536 * 10, 0, 0);
    CActorHero* h = w.hero;
    CActorHuman* master = w.AddNpc(CActorHuman::WP_SWORDMASTER, 0);
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->IsOneOfTypes(NPC_KIND_SWORDMASTER));
    master->position.Init(1000, 850, 0);
    master->SetState(H::SWORDGUY_DIZZY3);
    EXPECT_TRUE(h->OponentIsBOSS_SG_X());
    EXPECT_FALSE(h->OponentIsBOSS_SG_Y());
    EXPECT_FALSE(h->OponentIsBOSS_AXE());
    EXPECT_FALSE(h->OponentIsBOSS_CHARGER());
    // Out of reach of the quick-time move.
    master->position.Init(1000, 780, 0);
    EXPECT_FALSE(h->OponentIsBOSS_SG_X());
    // The Y button waits for the level's boss icon.
    master->SetState(H::SWORDGUY_ATTACK1);
    EXPECT_FALSE(h->OponentIsBOSS_SG_Y());
    w.level()->m_bBossIconOn = 1;
    EXPECT_TRUE(h->OponentIsBOSS_SG_Y());
    master->SetState(H::SWORDGUY_QTE2_START1);
    EXPECT_TRUE(h->OponentIsBOSS_SG_X());
    EXPECT_FALSE(h->OponentIsBOSS_SG_Y());
}

TEST(HeroBossButtons, AxeManFromTheFrontOnly)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    CActorHuman* axe = w.AddNpc(CActorHuman::WP_AXE, 0);
    ASSERT_NE(axe, nullptr);
    ASSERT_TRUE(axe->IsOneOfTypes(NPC_KIND_AXE));
    // The axe man at (10 m, 8 m) facing heading 2048 (+y): his front point is
    // 200 cm along it, at (10 m, 10 m); the hero must face him (heading 0).
    axe->position.Init(1000, 800, 0);
    axe->dir = 2048;
    axe->SetState(H::AXEGUY_ATTACK3_IDLE);
    axe->m_timerUnbalanced = 10;
    w.Place(65536 * 10, 65536 * 10, 0, 0);
    EXPECT_TRUE(h->OponentIsBOSS_AXE());
    // 250 cm from the point in front of him.
    w.Place(65536 * 10 + 65536 * 250 / 100, 65536 * 10, 0, 0);
    EXPECT_FALSE(h->OponentIsBOSS_AXE());
    // Turned away, or the axe man no longer reeling.
    w.Place(65536 * 10, 65536 * 10, 0, 2048);
    EXPECT_FALSE(h->OponentIsBOSS_AXE());
    w.Place(65536 * 10, 65536 * 10, 0, 0);
    axe->m_timerUnbalanced = 0;
    EXPECT_FALSE(h->OponentIsBOSS_AXE());
}

// Opponents that always answer a blow on their block (the axe man and the
// shield guard) turn the hero's first and fourth attacks, and kick back at the
// hero's counters.
TEST(HeroAttackHurt, CountersOnTheBlock)
{
    const struct {
        const char* name;
        int wpType, npcState, attack;
        int heroState, heroAnim, type, npcAnim; // npcAnim -1: the NPC's own animation stays
        bool npcFrameEvent;
    } cases[] = {
        {"first attack, shield guard", CActorHuman::WP_SHIELD, H::COMBAT_BLOCK, ATTACK_1, Z::COMBAT_HIT_TO_UNBALANCED,
         ZabrinAnim::SW_AT1_COUNTERED, COUNTER_ATTACK_1, ZabrinAnim::SW_BL1_COUNTER_A1, false},
        {"fourth attack, shield guard", CActorHuman::WP_SHIELD, H::COMBAT_BLOCK, ATTACK_4, Z::COMBAT_HIT,
         ZabrinAnim::AT4_TO_COUNTRED_TO_ONGROUND, COUNTER_ATTACK_4, ZabrinAnim::BL4_TO_COUNTER_TO_SW_IDLE, true},
        {"first attack, axe man", CActorHuman::WP_AXE, H::COMBAT_BLOCK, ATTACK_1, Z::COMBAT_HIT_TO_UNBALANCED,
         ZabrinAnim::SW_AT1_COUNTERED, COUNTER_ATTACK_1, -1, false},
        {"the hero's counter", CActorHuman::WP_SHIELD, H::COMBAT_HIT, COUNTER_ATTACK_1, Z::COMBAT_HIT,
         ZabrinAnim::SWAT1_TO_KICKDM, COUNTER_KICK, ZabrinAnim::BLOCK1_TO_KNKICK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        w.Place(65536 * 10, 65536 * 10, 0, 0);
        CActorHuman* npc = w.AddNpc(c.wpType, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 850, 0);
        npc->SetState((H::_enum)c.npcState);
        npc->m_subState = c.attack;
        npc->m_frameEvent = 0;
        const int npcAnimBefore = npc->GetCurrentAnim();
        CActorHero* h = w.hero;
        h->SetState(Z::COMBAT_ATTACK);
        h->m_subState = c.attack;
        h->SetOpponent(npc);
        npc->SetOpponent(h);
        h->m_SlowDeltaSTime = 0;
        const int health = npc->GetHealthPoints();
        h->AttackHurt();
        EXPECT_EQ(h->m_state, c.heroState);
        EXPECT_EQ(h->GetCurrentAnim(), c.heroAnim);
        EXPECT_EQ(h->m_subState, c.type);
        EXPECT_EQ(npc->m_subState, c.type);
        EXPECT_EQ(npc->m_state, H::COMBAT_COUNTER_ATTACK);
        EXPECT_EQ(npc->GetCurrentAnim(), c.npcAnim < 0 ? npcAnimBefore : c.npcAnim);
        EXPECT_EQ(npc->m_frameEvent != 0, c.npcFrameEvent);
        // A counter is no blow: no damage and no hit-stop.
        EXPECT_EQ(npc->GetHealthPoints(), health);
        EXPECT_EQ((int)h->m_SlowDeltaSTime, 0);
    }
}

// A guard pushed over takes the blow only while its fall still runs.
TEST(HeroAttackHurt, APushedOverGuardWhileItsFallRuns)
{
    for (int timer : {5, 0}) {
        SCOPED_TRACE(timer);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        w.Place(65536 * 10, 65536 * 10, 0, 0);
        CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 900, 0);
        npc->SetState(H::PUSHED_FALL);
        npc->m_timer = timer;
        npc->SetHealthPoints(100);
        CActorHero* h = w.hero;
        h->SetState(Z::COMBAT_ATTACK);
        h->m_subState = ATTACK_1;
        h->m_attackType = ATTACK_KEY_NONE;
        h->SetOpponent(npc);
        npc->SetOpponent(h);
        h->m_SlowDeltaSTime = 0;
        w.ClearSounds();
        h->AttackHurt();
        EXPECT_EQ(npc->GetHealthPoints(), timer ? 100 - h->GetSwordDamage(ATTACK_1) : 100);
        EXPECT_EQ((int)h->m_SlowDeltaSTime, timer ? 200 : 0);
        EXPECT_EQ(w.PendingSounds(), timer ? std::vector<int>{172} : std::vector<int>{});
    }
}

// The blow of the counter to a grab: both fighters go into the silent-kill hold,
// the guard facing as the hero does; a captain is held no time at all.
TEST(HeroAttackHurt, TheCounterToAGrabHoldsTheGuard)
{
    for (int category : {0, 2}) {
        SCOPED_TRACE(category);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        w.Place(65536 * 10, 65536 * 10, 0, 1000);
        CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1100, 1000, 0);
        npc->m_category = category;
        npc->SetState(H::COMBAT_ATTACK);
        npc->dir = 3000;
        const int health = npc->GetHealthPoints();
        CActorHero* h = w.hero;
        h->m_dir = 1000;
        h->SetState(Z::COMBAT_HIT);
        h->m_subState = ATTACK_GRAB;
        h->SetAnim(ZabrinAnim::CHESTGRABBED_TO_KILLBACK_MC, CActor::ANIM_MODE);
        h->SetOpponent(npc);
        npc->SetOpponent(h);
        h->AttackHurt();
        EXPECT_EQ(h->m_state, Z::SILENT_KILL_IDLE_FROM_GRAB);
        EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::KILLBACK_MC_IDLE);
        EXPECT_EQ(npc->m_state, H::SILENT_KILL_IDLE);
        EXPECT_EQ(npc->GetCurrentAnim(), ZabrinAnim::KILLBACK_NPC_IDLE);
        const int hold = category == 2 ? 0 : 16;
        EXPECT_EQ(h->m_timer, hold);
        EXPECT_EQ(npc->m_timer, hold);
        EXPECT_EQ(npc->dir, 1000);
        EXPECT_EQ(h->m_victim, npc);
        EXPECT_EQ(h->m_opponent, nullptr);
        EXPECT_EQ(npc->GetHealthPoints(), health) << "a hold, not a blow";
    }
}

// The hero's counter window as the NPC's blow meets his block: under 7 frames
// since the key, only frames 1 and 2 after a grab, never against an axe heavy
// or a shield guard.
TEST(HeroAttackHurt, TheHerosCounterWindow)
{
    const struct {
        int wpType, type, timer;
        bool counters;
    } cases[] = {
        {CActorHuman::WP_GUARD, ATTACK_1, 0, true},     {CActorHuman::WP_GUARD, ATTACK_1, 6, true},
        {CActorHuman::WP_GUARD, ATTACK_1, 7, false},    {CActorHuman::WP_GUARD, ATTACK_GRAB, 0, false},
        {CActorHuman::WP_GUARD, ATTACK_GRAB, 1, true},  {CActorHuman::WP_GUARD, ATTACK_GRAB, 2, true},
        {CActorHuman::WP_GUARD, ATTACK_GRAB, 3, false}, {CActorHuman::WP_AXE, ATTACK_1, 0, false},
        {CActorHuman::WP_SHIELD, ATTACK_GRAB, 1, false},
    };
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(65536 * 10, 65536 * 10, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wpType << " type " << c.type << " timer " << c.timer);
        CActorHuman* npc = w.AddNpc(c.wpType, 0);
        ASSERT_NE(npc, nullptr);
        CActorHero* h = w.hero;
        h->SetOpponent(npc);
        h->m_subState = c.type;
        h->m_AttackTimer = c.timer;
        EXPECT_EQ(h->CanCounterAttack(), c.counters);
        EXPECT_EQ(h->m_AttackTimer, c.timer) << "only asked";
    }
}
