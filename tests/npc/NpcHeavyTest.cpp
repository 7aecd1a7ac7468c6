// The heavy enemies' behaviours: the axe guard's attack and charge distances, its
// heavy-attack chance by health, the 500 ms charge-direction rule and the
// reversal when every way ahead is blocked; the charger's grab reach, its
// return after a miss and the time between grabs.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

using qvtest::SeedNextDraw;
typedef HumanState H;

namespace {
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;

typedef qvtest::BehaviourWorld HeavyWorld;

void StandIdle(CActorHuman* n)
{
    n->SetAnim(ZabrinAnim::BG_IDLE, CActorHuman::ANIM_LOOP);
    n->SetState(H::AXEGUY_IDLE);
}
} // namespace

TEST(NpcAxeGuard, IdleAttacksWithinReachAndChargesFromThreeMetres)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    struct Case {
        int dist, draw;
        H::_enum state;
    };
    const Case cases[] = {
        {299, 0, H::AXEGUY_ATTACK1}, {299, 9, H::AXEGUY_ATTACK1}, {299, 10, H::AXEGUY_ATTACK3},
        {299, 14, H::AXEGUY_ATTACK3}, {299, 15, H::AXEGUY_IDLE}, {299, 100, H::AXEGUY_IDLE},
        {300, 50, H::WALK},           {799, 50, H::WALK},         {800, 0, H::AXEGUY_IDLE},
    };
    for (const Case& c : cases) {
        StandIdle(w.n);
        w.PutHero(c.dist, 0);
        SeedNextDraw(w.game(), 0, 100, c.draw);
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.dist << " cm, draw " << c.draw;
        EXPECT_TRUE(w.n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
        if (c.state == H::WALK) {
            EXPECT_EQ(w.n->m_targetX, NPC_X + c.dist);
            EXPECT_EQ(w.n->m_targetY, NPC_Y);
        }
    }
    // A hero far above or below is left alone.
    StandIdle(w.n);
    w.PutHero(200, 0, 180);
    SeedNextDraw(w.game(), 0, 100, 0);
    b->Update();
    EXPECT_EQ(w.n->m_state, H::AXEGUY_IDLE);
}

TEST(NpcAxeGuard, ChargeHeavyAttackChanceGrowsWithHealth)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    struct Case {
        int health, draw;
        H::_enum state;
    };
    const Case cases[] = {
        {100, 30, H::AXEGUY_ATTACK3}, {100, 31, H::AXEGUY_ATTACK1}, {200, 40, H::AXEGUY_ATTACK3},
        {200, 41, H::AXEGUY_ATTACK1}, {300, 50, H::AXEGUY_ATTACK3}, {300, 51, H::AXEGUY_ATTACK1},
        {250, 31, H::AXEGUY_ATTACK1},
    };
    for (const Case& c : cases) {
        w.n->m_nHealthPoints = c.health;
        w.n->SetState(H::WALK);
        w.PutHero(300, 0);
        SeedNextDraw(w.game(), 0, 100, c.draw);
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.health << " hp, draw " << c.draw;
    }
    // Beyond 300 cm the charge goes on; a hero 181 cm higher ends it.
    w.n->SetState(H::WALK);
    w.PutHero(301, 0);
    SeedNextDraw(w.game(), 0, 100, 0);
    b->Update();
    EXPECT_EQ(w.n->m_state, H::WALK);
    w.PutHero(301, 0, 181);
    b->Update();
    EXPECT_EQ(w.n->m_state, H::AXEGUY_IDLE);
}

TEST(NpcAxeGuard, ChargeDirectionIsChosenAgainAfter500Ms)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    // The hero 1000 cm away at heading 1300: of 1000 +-256/512, 1256 is nearest.
    const int hx = Cosinus(1300) * 1000 / 4096, hy = Sinus(1300) * 1000 / 4096;
    struct Case {
        int elapsed, dir;
    };
    const Case cases[] = {{499, 1000}, {500, 1256}};
    for (const Case& c : cases) {
        w.n->SetState(H::WALK);
        w.PutHero(hx, hy);
        b->m_nChargeDir = 1000;
        b->m_nDirChangeTimer = cGame::GetTime() - c.elapsed;
        b->Update();
        EXPECT_EQ(b->m_nChargeDir, c.dir) << c.elapsed << " ms";
        EXPECT_EQ(w.n->m_targetX, NPC_X + Cosinus(c.dir) * 200 / 4096);
        EXPECT_EQ(w.n->m_targetY, NPC_Y + Sinus(c.dir) * 200 / 4096);
    }
}

TEST(NpcAxeGuard, BlockedEverywhereTheChargeTurnsBack)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    // A wall 100 cm ahead along +x, wide and high enough for every probe.
    qvtest::TempBox wall(w.level()->GetRigidWorld(), NPC_X + 100, NPC_X + 140, NPC_Y - 1000, NPC_Y + 1000, 0,
                         qvtest::FxOfCmUp(400), 1);
    EXPECT_EQ(b->GetCollisionDist(0), 100);
    EXPECT_EQ(b->GetCollisionDist(2048), HeavyCharge::NO_OBSTACLE);
    w.n->SetState(H::WALK);
    w.PutHero(1000, 0);
    // A direction that has grown past a turn is kept within one.
    b->m_nChargeDir = 4096 * 3;
    b->m_nDirChangeTimer = cGame::GetTime();
    b->Update();
    // The freest of the blocked ways (a diagonal) turned round: away from the wall.
    EXPECT_TRUE(b->m_nChargeDir == 2048 - 512 || b->m_nChargeDir == 2048 + 512) << b->m_nChargeDir;
    EXPECT_LT(w.n->m_targetX, NPC_X);
}

TEST(NpcCharger, GrabCatchesWithin199CmAndAMissGoesBackToItsStart)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    struct Case {
        int dist;
        bool caught;
        H::_enum state;
    };
    const Case cases[] = {{199, true, H::CHARGERGUY_ATTACK1}, {200, false, H::CHARGERGUY_ATTACK1_FAILED}};
    for (const Case& c : cases) {
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.PutHero(c.dist, 0);
        EXPECT_EQ(b->StartAttack1(), c.caught) << c.dist;
        EXPECT_EQ(w.n->m_state, c.state) << c.dist;
        EXPECT_EQ(b->m_AttackFailed, !c.caught) << c.dist;
        if (c.caught) {
            EXPECT_EQ(w.hero->m_state, ZabrinState::CG_ATTACK_1);
            // Hero and charger face each other.
            EXPECT_EQ((w.n->dir - w.hero->dir) & 4095, 2048);
        }
    }
    // After the miss the idle charger is held at the grab's start.
    w.n->SetState(H::CHARGERGUY_IDLE);
    w.n->position.Init(NPC_X + 40, NPC_Y, 0);
    w.PutHero(250, 0);
    b->Update();
    EXPECT_EQ(w.n->position.x, NPC_X);
}

TEST(NpcCharger, GrabsFromStandingAtMostEvery2800Ms)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    struct Case {
        int elapsed;
        H::_enum state;
    };
    const Case cases[] = {{2800, H::CHARGERGUY_IDLE}, {2801, H::CHARGERGUY_ATTACK1}};
    for (const Case& c : cases) {
        w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(H::CHARGERGUY_IDLE);
        b->m_AttackFailed = false;
        w.PutHero(150, 0);
        b->m_nHeroStandTimer = cGame::GetTime() - c.elapsed;
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.elapsed << " ms";
    }
    // Beyond 300 cm it charges.
    w.n->SetState(H::CHARGERGUY_IDLE);
    w.PutHero(301, 0);
    b->Update();
    EXPECT_EQ(w.n->m_state, H::WALK);
}
