/*
 * Tests FootPrints by feeding it scripted foot poses through a fake hero and level. SetUp
 * registers the level globally before the prints object is made, each test scripts the left foot's
 * height frame by frame, and Run calls Update once per frame. The checks cover when and where a
 * print is laid, the cap on live prints, the shrinking lives under a finite budget, and the cases
 * that lay nothing.
 */
#include <gtest/gtest.h>

#include "Effects/FootPrints.h"
#include "SceneFixture.h"
#include "ScriptedPlayer.h"

using namespace scenetest;

// Animation ids the fake hero reports; the tests switch to IDLE to show that idling lays no
// prints.
enum { WALK = 3, IDLE = 0 };

class Footprints : public ::testing::Test {
protected:
    void SetUp() override
    {
        hero.player = &player;
        hero.anim = WALK;
        hero.pos.Init(1000, 2000, 50);
        level.hero = &hero;
        // The level is registered before the prints object is created. WithoutHeroNothingHappens
        // shows that a FootPrints made with no registered level holds no hero.
        g_pSceneLevel = &level;
        prints = new FootPrints();
    }
    void TearDown() override
    {
        delete prints;
        g_pSceneLevel = nullptr;
    }
    // Left foot z per frame; the right foot stays still.
    void ScriptLeft(std::initializer_list<int> zs, int x = 5)
    {
        for (int z : zs)
            player.poses.push_back({Vector3d(x, 0, z), Vector3d(-5, 0, 0)});
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            prints->Update();
    }
    int LivePrints() const
    {
        int n = 0;
        for (const FOOTPRINT& p : prints->m_pPrints)
            n += p.life > 0;
        return n;
    }

    ScriptedPlayer player;
    FakeHero hero;
    FakeLevel level;
    FootPrints* prints = nullptr;
};

TEST_F(Footprints, OffUntilEnabled)
{
    ScriptLeft({10, 5, 0, 5, 10});
    Run(5);
    EXPECT_EQ(LivePrints(), 0);
    EXPECT_EQ(player.next, -1); // not even a pose was asked for
}

TEST_F(Footprints, PrintAtTheLowestPointOfEachStep)
{
    prints->Enable(-1, 158, 30);
    // The left foot bottoms out at 2 on frame 3 and at 1 on frame 7, so two prints are laid. Their
    // z is the hero's 50 plus the foot's z plus the 30 given to Enable (82 and 81), and their x is
    // the hero's 1000 plus the foot's 5.
    ScriptLeft({10, 6, 2, 4, 9, 3, 1, 7});
    Run(8);
    ASSERT_EQ(LivePrints(), 2);
    const FOOTPRINT& a = prints->m_pPrints[0];
    EXPECT_EQ(a.px, 1005);
    EXPECT_EQ(a.py, 2000);
    EXPECT_EQ(a.pz, 50 + 2 + 30);
    EXPECT_EQ(a.flip, 1);
    EXPECT_EQ(a.tex, 158);
    EXPECT_EQ(a.life, 30); // unlimited budget
    EXPECT_EQ(prints->m_pPrints[1].pz, 50 + 1 + 30);
    EXPECT_EQ(prints->m_nMaxSpawned, -1);
}

TEST_F(Footprints, FootOffsetTurnsWithTheHeroHeading)
{
    prints->Enable(-1, 158, 0);
    hero.dir = 1024; // quarter turn: +x becomes +y
    // The foot's x offset of 20, turned a quarter turn, lands on y: 2000 + 20, with x left at the
    // hero's 1000.
    ScriptLeft({10, 0, 10}, 20);
    Run(3);
    ASSERT_EQ(LivePrints(), 1);
    EXPECT_EQ(prints->m_pPrints[0].px, 1000);
    EXPECT_EQ(prints->m_pPrints[0].py, 2020);
    EXPECT_EQ(prints->m_pPrints[0].rotZ, 1024);
}

TEST_F(Footprints, IdleLeavesNoPrintsAndResetsTheFeet)
{
    prints->Enable(-1, 158, 0);
    ScriptLeft({10, 5, 0, 5});
    // After heights 10 and 5 the foot is descending; switching to idle resets that state and no
    // print is laid.
    Run(2);
    EXPECT_EQ(prints->m_nLFootState, FootPrints::FOOT_GOING_DOWN);
    hero.anim = IDLE;
    Run(2);
    EXPECT_EQ(prints->m_nLFootState, FootPrints::FOOT_NOT_DOWN);
    EXPECT_EQ(LivePrints(), 0);
}

TEST_F(Footprints, ModelWithoutFootPlaceholdersLeavesNoPrints)
{
    prints->Enable(-1, 158, 0);
    player.hasPlaceholders = false;
    ScriptLeft({10, 5, 0, 5, 10});
    Run(5);
    EXPECT_EQ(LivePrints(), 0);
}

TEST_F(Footprints, AtMostEightPrintsTheNinthIsDropped)
{
    prints->Enable(-1, 158, 0);
    Vector3d p(1, 2, 3);
    for (int i = 0; i < 9; ++i) {
        p.x = i;
        // Add is called directly, without foot tracking; px records the order, so the ninth print
        // (x 8) is the one missing.
        prints->Add(&p, i & 1);
    }
    EXPECT_EQ(LivePrints(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(prints->m_pPrints[i].px, i);
}

TEST_F(Footprints, FiniteBudgetGivesShrinkingLivesAndSwitchesOff)
{
    prints->Enable(30, 159, 10);
    Vector3d p(0, 0, 0);
    // A budget of 30 gives each Add one less life, 29 down to 0, and zeroing slot 0's life frees
    // it for the next Add. Once the budget is spent, m_nMaxSpawned is 0 and walking frames lay
    // nothing.
    for (int expected = 29; expected >= 0; --expected) {
        prints->Add(&p, false);
        EXPECT_EQ(prints->m_pPrints[0].life, expected);
        prints->m_pPrints[0].life = 0; // the print expired
    }
    EXPECT_EQ(prints->m_nMaxSpawned, 0);
    ScriptLeft({10, 0, 10});
    Run(3);
    EXPECT_EQ(LivePrints(), 0);
}

TEST_F(Footprints, BudgetBelowThirtyIsTheLife)
{
    prints->Enable(13, 159, 10);
    Vector3d p(0, 0, 0);
    // A budget of 13 gives the first print a life of 12, as 30 gives 29.
    prints->Add(&p, false);
    EXPECT_EQ(prints->m_pPrints[0].life, 12);
}

TEST_F(Footprints, WithoutHeroNothingHappens)
{
    g_pSceneLevel = nullptr;
    FootPrints alone;
    alone.Enable(-1, 158, 0);
    alone.Update();
    EXPECT_EQ(alone.m_pHero, nullptr);
}
