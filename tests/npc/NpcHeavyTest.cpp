// The heavy enemies' behaviours: the axe guard's attack and charge distances, its
// heavy-attack chance by health, the 500 ms charge-direction rule, the reversal
// when every way ahead is blocked and the heavy blow on the hero; the charger's
// grab reach, its return after a miss, the time between grabs, the throw and
// the stomp, the dizzy spell, the hurt reaction, and the heights at which it
// gives up a charge or stops facing the hero.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

namespace npc_heavy_test {

using qvtest::SeedNextDraw;
// Short alias for the NPC state enum, so each row of the case tables below fits on one line.
typedef HumanState H;

namespace {
// The NPC's fixed spot in the behaviour world; heroes and walls are placed as offsets from it, so
// a wall at NPC_X + 100 stands 100 cm ahead along +x.
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;

// Each test builds its own world, so nothing carries over between tests; the cases inside one test
// share a world and reset the state they depend on.
typedef qvtest::BehaviourWorld HeavyWorld;

// Puts the axe guard back into its idle animation and state before a case, so the attack chosen in
// the previous case does not carry into the next one.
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
    // At 299 cm, draws 0..9 give the light attack, 10..14 the heavy one and 15 or more leave him
    // idle. From 300 to 799 cm he charges (WALK) whatever the draw. At 800 cm he ignores the hero.
    const Case cases[] = {
        {299, 0, H::AXEGUY_ATTACK1}, {299, 9, H::AXEGUY_ATTACK1}, {299, 10, H::AXEGUY_ATTACK3},
        {299, 14, H::AXEGUY_ATTACK3}, {299, 15, H::AXEGUY_IDLE}, {299, 100, H::AXEGUY_IDLE},
        {300, 50, H::WALK},           {799, 50, H::WALK},         {800, 0, H::AXEGUY_IDLE},
    };
    for (const Case& c : cases) {
        StandIdle(w.n);
        // PutHero offsets the hero along +x by c.dist, so a charge should aim at NPC_X + dist,
        // NPC_Y.
        w.PutHero(c.dist, 0);
        // Fixes the next random draw over 0..100 at c.draw, so the table can pin each side of a
        // threshold.
        SeedNextDraw(w.game(), 0, 100, c.draw);
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.dist << " cm, draw " << c.draw;
        // Each update, whatever it decides, leaves the axe guard unpushable.
        EXPECT_TRUE(w.n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
        if (c.state == H::WALK) {
            // The charge target is the hero's own spot, not a point along some heading.
            EXPECT_EQ(w.n->m_targetX, NPC_X + c.dist);
            EXPECT_EQ(w.n->m_targetY, NPC_Y);
        }
    }
    // A hero far above or below is left alone.
    StandIdle(w.n);
    // The hero is 200 cm ahead, which is within reach, and 180 cm up. With draw 0 this would be a
    // light attack on level ground, so staying idle shows the height alone stops it.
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
    // The heavy attack is chosen on draws up to 30 at 100 hp, 40 at 200 hp and 50 at 300 hp. At
    // 250 hp the draw of 31 already gives the light attack, so 250 does not fall between the 200
    // and 300 thresholds.
    const Case cases[] = {
        {100, 30, H::AXEGUY_ATTACK3}, {100, 31, H::AXEGUY_ATTACK1}, {200, 40, H::AXEGUY_ATTACK3},
        {200, 41, H::AXEGUY_ATTACK1}, {300, 50, H::AXEGUY_ATTACK3}, {300, 51, H::AXEGUY_ATTACK1},
        {250, 31, H::AXEGUY_ATTACK1},
    };
    for (const Case& c : cases) {
        w.n->m_nHealthPoints = c.health;
        // The charge is the WALK state; with the hero exactly 300 cm ahead it ends in one of the
        // two attacks.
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
    // The same 301 cm, now raised 181 cm: the charge is dropped back to idle instead of going on.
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
        // Reset every case so that only the elapsed time decides whether the heading moves.
        b->m_nChargeDir = 1000;
        // Back-dates the direction timer by c.elapsed ms: 499 keeps heading 1000 and 500
        // re-chooses it.
        b->m_nDirChangeTimer = cGame::GetTime() - c.elapsed;
        b->Update();
        EXPECT_EQ(b->m_nChargeDir, c.dir) << c.elapsed << " ms";
        // The walk target is 200 cm out along the charge heading rather than at the hero. For 1256
        // that is NPC_X + Cosinus(1256)*200/4096.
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
    // The probe measures to the wall's near face, 100 cm ahead, while the way straight back (2048,
    // half a turn) is free.
    EXPECT_EQ(b->GetCollisionDist(0), 100);
    EXPECT_EQ(b->GetCollisionDist(2048), HeavyCharge::NO_OBSTACLE);
    w.n->SetState(H::WALK);
    w.PutHero(1000, 0);
    // A direction that has grown past a turn is kept within one.
    b->m_nChargeDir = 4096 * 3;
    // A just-reset timer, which in the previous test kept the heading, so the 500 ms re-choice is
    // not what turns the charge here.
    b->m_nDirChangeTimer = cGame::GetTime();
    b->Update();
    // The freest of the blocked ways (a diagonal) turned round: away from the wall.
    EXPECT_TRUE(b->m_nChargeDir == 2048 - 512 || b->m_nChargeDir == 2048 + 512) << b->m_nChargeDir;
    // Turning round sends the walk target behind the NPC, to smaller x.
    EXPECT_LT(w.n->m_targetX, NPC_X);
}

TEST(NpcCharger, ObstacleProbeIsTheAxeGuardsOne)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    qvtest::TempBox wall(w.level()->GetRigidWorld(), NPC_X + 100, NPC_X + 140, NPC_Y - 1000, NPC_Y + 1000, 0,
                         qvtest::FxOfCmUp(400), 1);
    // Includes a negative angle and the half turn, so the charger's probe must match the shared
    // HeavyCharge one for every sign and quadrant.
    for (int angle : {0, 256, -256, 1024, 2048}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(b->GetCollisionDist(angle), HeavyCharge::GetCollisionDist(w.n, angle));
    }
    EXPECT_EQ(b->GetCollisionDist(0), 100);
    EXPECT_EQ(b->GetCollisionDist(2048), HeavyCharge::NO_OBSTACLE);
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
    // Reach ends between 199 and 200 cm. A miss still enters a grab state (ATTACK1_FAILED) and
    // sets m_AttackFailed rather than leaving the charger idle.
    const Case cases[] = {{199, true, H::CHARGERGUY_ATTACK1}, {200, false, H::CHARGERGUY_ATTACK1_FAILED}};
    for (const Case& c : cases) {
        // A grab can move the charger, so each case starts it again from the same spot.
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
    // Nudged 40 cm off after the miss. The hero at 250 cm is out of grab reach, and the update
    // pulls the charger back to NPC_X, where the missed grab began.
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
        // Clears any miss left from a previous case, so only the stand timer decides whether it
        // grabs.
        b->m_AttackFailed = false;
        w.PutHero(150, 0);
        // Back-dates the hero-standing timer: at exactly 2800 ms the charger still waits, and at
        // 2801 ms it grabs the hero 150 cm away.
        b->m_nHeroStandTimer = cGame::GetTime() - c.elapsed;
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.elapsed << " ms";
    }
    // Beyond 300 cm it charges.
    w.n->SetState(H::CHARGERGUY_IDLE);
    // Past 300 cm the idle charger starts a charge (WALK) instead of a grab.
    w.PutHero(301, 0);
    b->Update();
    EXPECT_EQ(w.n->m_state, H::WALK);
}

namespace {
// Steps the behaviour until the NPC leaves `state` (at most `limit` frames);
// the frames taken.
int RunWhile(CBaseBehaviour* b, CActorHuman* n, int state, int limit = 400)
{
    // The limit stops a state that is never left from hanging the test. Callers check the state
    // afterwards, because running out of frames returns with it unchanged.
    int frames = 0;
    while (n->m_state == state && frames < limit) {
        b->Update();
        ++frames;
    }
    return frames;
}
} // namespace

TEST(NpcAxeGuard, HeavyBlowLandsOnceJustPastItsMiddleAndKnocksTheHeroDown)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    // The blow reaches 300 cm ahead: a hero who stepped off to 320 cm is missed.
    struct Case {
        int heroAt, stepTo;
        bool hit;
    };
    // In the third case the hero stands 250 cm away when the attack starts, then steps to 320 cm,
    // past the 300 cm reach, before the blow lands.
    const Case cases[] = {{120, 120, true}, {250, 250, true}, {250, 320, false}};
    for (const Case& c : cases) {
        // The hero's health, state and animation are reset each case, so the damage and knock-down
        // below come from this blow alone.
        w.hero->SetHealthPoints(w.hero->GetMaxHealthPoints());
        w.hero->SetState(ZabrinState::IDLE);
        w.hero->SetAnim(1, CActor::ANIM_MODE);
        StandIdle(w.n);
        w.PutHero(c.heroAt, 0);
        // Draw 10 at under 300 cm picks the heavy attack, as the first test shows.
        SeedNextDraw(w.game(), 0, 100, 10);
        b->Update();
        ASSERT_EQ(w.n->m_state, H::AXEGUY_ATTACK3) << c.heroAt;
        ASSERT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::BG_IDLE_TO_BGAT3);
        // The hero moves only after the attack has begun, so reach is judged when the blow lands,
        // not when the attack is chosen.
        w.PutHero(c.stepTo, 0);
        CAniMgr* anim = w.n->m_pAnimation;
        // Half of the animation's frame count. Frames advance in steps of CAniMgr::FRAME_ONE,
        // which bounds how far past this point the first try may fall.
        const int half = anim->GetFramesCount() / 2;
        const int full = w.hero->GetHealthPoints();
        int triedAt = -1;
        while (w.n->m_state == H::AXEGUY_ATTACK3) {
            const int frame = anim->GetCurrentFrame();
            // m_bHurtZabrin marks that the blow was tried. It is set in the miss case too, because
            // triedAt is checked for every case. Comparing it before and after each update gives
            // the frame it was tried on.
            const bool tried = b->m_bHurtZabrin;
            b->Update();
            if (!tried && b->m_bHurtZabrin)
                triedAt = frame;
            // Never before the middle, and once only.
            if (frame <= half) {
                EXPECT_EQ(w.hero->GetHealthPoints(), full) << c.stepTo;
            }
        }
        EXPECT_GT(triedAt, half) << c.stepTo;
        EXPECT_LE(triedAt - half, CAniMgr::FRAME_ONE) << "the first frame past the middle";
        // A landed heavy blow takes 60 points and throws the hero to the ground with the second
        // to-ground damage animation. A missed one leaves him untouched.
        EXPECT_EQ(w.hero->GetHealthPoints(), c.hit ? full - 60 : full) << c.stepTo;
        EXPECT_EQ(w.hero->m_state == ZabrinState::COMBAT_HIT_TO_GROUND, c.hit) << c.stepTo;
        EXPECT_EQ(w.hero->GetCurrentAnim() == s_damage_to_ground_anims[1], c.hit) << c.stepTo;
        // The axe stays stuck for 50 frames of the state machine.
        EXPECT_EQ(w.n->m_state, H::AXEGUY_ATTACK3_IDLE);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::BG_AT3_IDLE_AT3);
        // Whether or not the blow landed, the axe guard ends stuck, with 50 frames of imbalance.
        EXPECT_EQ(w.n->m_timerUnbalanced, 50);
    }
}

// With his axe stuck in the ground the axe guard counters a hero stepping round
// behind him: the blow behind throws down a hero still within 300 cm, and then
// the axe is back in his hands.
TEST(NpcAxeGuard, StuckAxeCountersAHeroBehindAndThrowsHimDown)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    const struct {
        const char* name;
        int stepTo;
        bool hit;
    } cases[] = {{"stays behind", -100, true}, {"steps off", -350, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.hero->SetHealthPoints(w.hero->GetMaxHealthPoints());
        w.hero->SetState(ZabrinState::IDLE);
        w.hero->SetAnim(1, CActor::ANIM_MODE);
        // The stuck-axe state is set up directly, with the same imbalance the heavy blow leaves
        // behind.
        w.n->SetAnim(ZabrinAnim::BG_AT3_IDLE_AT3, CActorHuman::ANIM_LOOP);
        w.n->SetState(H::AXEGUY_ATTACK3_IDLE);
        w.n->m_timerUnbalanced = 50;
        w.n->dir = 1024; // facing +x
        w.n->m_IsVisible = 1;
        // The hero stands 100 cm along -x, behind a guard facing +x.
        w.PutHero(-100, 0);
        // The counter is driven by the NPC's own update, not by the behaviour's Update; the same
        // holds for the loop below.
        w.n->Update();
        ASSERT_EQ(w.n->m_state, H::AXEGUY_ATTACK3_COUNTER);
        // As the counter starts, the axe is marked as just struck rather than held.
        EXPECT_EQ(w.n->m_nDetachedAxe, CActorHuman::AXE_JUST_STRUCK);
        w.PutHero(c.stepTo, 0);
        const int full = w.hero->GetHealthPoints();
        // At most 200 frames, so a counter that never ends fails the checks instead of looping.
        for (int f = 0; f < 200 && w.n->m_state == H::AXEGUY_ATTACK3_COUNTER; ++f)
            w.n->Update();
        EXPECT_EQ(w.n->m_state, H::AXEGUY_ATTACK3_IDLE);
        EXPECT_EQ(w.n->dir, 1024) << "the heading turned only for the blow";
        // The counter takes 30 points, half the heavy blow's 60, and only from the hero who stayed
        // within reach.
        EXPECT_EQ(w.hero->GetHealthPoints(), c.hit ? full - 30 : full);
        EXPECT_EQ(w.hero->m_state == ZabrinState::COMBAT_HIT_TO_GROUND, c.hit);
        EXPECT_EQ(w.n->m_nDetachedAxe, CActorHuman::AXE_IN_HANDS);
        // After the counter, the axe slot holds the axe again in both cases.
        EXPECT_EQ(w.n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], 1);
    }
}

// At the end of his hurt reaction the axe guard takes 100 points: with health to
// spare he gets up, else he dies and lets go of his axe.
TEST(NpcAxeGuard, HurtReactionEndsInAGetUpOrADeathThatDropsTheAxe)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    const struct {
        int health;
        bool survives;
    } cases[] = {{101, true}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        w.PutHero(200, 0);
        w.n->SetHealthPoints(c.health);
        w.n->SetAnim(ZabrinAnim::BG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(H::AXEGUY_HURT);
        w.n->m_IsVisible = 1;
        // The axe slot is filled each case, so the drop to -1 on death can be seen.
        w.n->m_actorObjectsPH[CActorHuman::OBJECT_AXE] = 1;
        for (int f = 0; f < 200 && w.n->m_state == H::AXEGUY_HURT; ++f)
            w.n->Update();
        if (c.survives) {
            EXPECT_EQ(w.n->m_state, H::AXEGUY_IDLE);
            EXPECT_EQ(w.n->GetCurrentAnim(), 272);
            EXPECT_EQ(w.n->GetHealthPoints(), 1);
            EXPECT_EQ(w.n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], 1);
        } else {
            EXPECT_TRUE(w.n->IsDeathState(0));
            EXPECT_EQ(w.n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], -1);
        }
    }
}

TEST(NpcAxeGuard, HeavyAttackBackInItsIdleSwingsAgainOnDrawsUpTo4)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    struct Case {
        int draw;
        H::_enum state;
    };
    // Back in the heavy attack's idle, draws 0..4 switch to the light attack and draw 5 keeps the
    // heavy one.
    const Case cases[] = {{0, H::AXEGUY_ATTACK1}, {4, H::AXEGUY_ATTACK1}, {5, H::AXEGUY_ATTACK3}};
    for (const Case& c : cases) {
        w.n->SetAnim(ZabrinAnim::BG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(H::AXEGUY_ATTACK3);
        w.PutHero(150, 0);
        SeedNextDraw(w.game(), 0, 100, c.draw);
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state) << c.draw;
    }
}

TEST(NpcAxeGuard, CombatMusicWithinFifteenMetresOfTheHeroActor)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    struct Case {
        int actorAt, heroPosAt;
        bool ambiance;
    };
    // The actor's position counts, not the 16.16 one the hero is moving to.
    const Case cases[] = {{1499, 1499, true}, {1500, 1500, false}, {1400, 1600, true}, {1600, 1400, false}};
    for (const Case& c : cases) {
        // Cleared each case, so a set flag can only come from this update.
        w.level()->m_needsCombatAmbiance = 0;
        StandIdle(w.n);
        w.PutHero(c.heroPosAt, 0);
        // Overwrites only the actor's x, leaving the spot PutHero set.
        w.hero->position.x = NPC_X + c.actorAt;
        b->Update();
        EXPECT_EQ(w.level()->m_needsCombatAmbiance != 0, c.ambiance) << c.actorAt << " / " << c.heroPosAt;
    }
}

TEST(NpcCharger, CaughtHeroIsThrownThenStompedOnTheGround)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    // The stomp is armed on draws 0..49.
    struct Case {
        int draw;
        bool stomp;
    };
    const Case cases[] = {{49, true}, {50, false}};
    for (const Case& c : cases) {
        w.hero->SetHealthPoints(w.hero->GetMaxHealthPoints());
        w.hero->SetState(ZabrinState::IDLE);
        w.hero->SetAnim(1, CActor::ANIM_MODE);
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(H::CHARGERGUY_IDLE);
        w.PutHero(100, 0);
        SeedNextDraw(w.game(), 0, 100, c.draw);
        // At 100 cm the grab catches, and the stomp is armed or not from the seeded draw.
        ASSERT_TRUE(b->StartAttack1());
        EXPECT_EQ(b->m_bPerformAttack3, c.stomp) << c.draw;
        const int full = w.hero->GetHealthPoints();
        // The catch, then the throw: 50 points when the throw ends.
        RunWhile(b, w.n, H::CHARGERGUY_ATTACK1);
        ASSERT_EQ(w.n->m_state, H::CHARGERGUY_ATTACK2);
        // The catch itself costs the hero nothing; the damage comes when the throw ends.
        EXPECT_EQ(w.hero->GetHealthPoints(), full);
        RunWhile(b, w.n, H::CHARGERGUY_ATTACK2);
        ASSERT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
        EXPECT_EQ(w.hero->GetHealthPoints(), full - 50);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CGAT2_TO_CGIDLE);

        // The hero lies on the ground in front of it: once back in its idle the
        // charger stomps when armed, and the stomp hurts a hero still lying.
        w.hero->SetAnim(ZabrinAnim::CGDM2_TO_ONGROUND, CActor::ANIM_MODE);
        w.PutHero(100, 0);
        // Until its recovery ends (CG_IDLE) or the stomp begins, then one more
        // idle frame.
        const auto recovering = [&]() {
            return w.n->m_state == H::CHARGERGUY_IDLE && w.n->GetCurrentAnim() != ZabrinAnim::CG_IDLE;
        };
        for (int i = 0; i < 400 && recovering(); ++i)
            b->Update();
        // One more idle frame after recovery, in which an armed charger starts the stomp.
        if (w.n->m_state == H::CHARGERGUY_IDLE)
            b->Update();
        EXPECT_EQ(w.n->m_state == H::CHARGERGUY_ATTACK3, c.stomp) << c.draw;
        // The stomp flag is cleared whether or not it stomped, so one throw arms at most one
        // stomp.
        EXPECT_FALSE(b->m_bPerformAttack3);
        if (!c.stomp)
            continue;
        RunWhile(b, w.n, H::CHARGERGUY_ATTACK3);
        EXPECT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CGAT3_TO_CGIDLE);
        // The stomp adds 40 points to the throw's 50, for 90 in all.
        EXPECT_EQ(w.hero->GetHealthPoints(), full - 90);
    }
    // A hero up again before the stomp lands is not hurt.
    w.hero->SetHealthPoints(w.hero->GetMaxHealthPoints());
    // Animation 1 is the standing idle used throughout, so the hero counts as up when the stomp
    // runs.
    w.hero->SetAnim(1, CActor::ANIM_MODE);
    w.n->SetAnim(ZabrinAnim::CGIDLE_TO_CGAT3, CActorHuman::ANIM_LOOP);
    w.n->SetState(H::CHARGERGUY_ATTACK3);
    RunWhile(b, w.n, H::CHARGERGUY_ATTACK3);
    EXPECT_EQ(w.hero->GetHealthPoints(), w.hero->GetMaxHealthPoints());
}

TEST(NpcCharger, HeroLyingOnTheGroundPutsOffTheNextGrab)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
    w.n->SetState(H::CHARGERGUY_IDLE);
    b->m_bPerformAttack3 = false;
    w.PutHero(150, 0);
    w.hero->SetAnim(ZabrinAnim::CGDM2_TO_ONGROUND, CActor::ANIM_MODE);
    // Back-dated well past 2800 ms, so only the lying hero can stop the grab.
    b->m_nHeroStandTimer = cGame::GetTime() - 10000;
    b->Update();
    EXPECT_EQ(w.n->m_state, H::CHARGERGUY_IDLE) << "no grab at a lying hero";
    // While the hero lies, the stand timer is pushed to the current time each update.
    EXPECT_EQ(b->m_nHeroStandTimer, cGame::GetTime());
    // Up again: the 2800 ms count from that frame.
    w.hero->SetAnim(1, CActor::ANIM_MODE);
    // The hero is up again, but the 2800 ms now count from the last lying frame, so no grab yet.
    b->Update();
    EXPECT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
}

TEST(NpcCharger, StumblesIntoFiveDizzyLoopsOnlyAtTheStartOfAWalkCycle)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    struct Case {
        int walkFrames, draw;
        bool dizzy;
    };
    // Dizziness is drawn only on the walk cycle's first frame: draw 4 trips, draw 5 does not, and
    // after one walk frame even draw 0 does not.
    const Case cases[] = {{0, 4, true}, {0, 5, false}, {1, 0, false}};
    for (const Case& c : cases) {
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->SetState(H::WALK);
        w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
        // Restarts the walk cycle at its first frame; the loop below then advances it when a case
        // needs it.
        w.n->SetWalkAnim(0);
        for (int i = 0; i < c.walkFrames * 2; ++i)
            w.n->SetNextFrame(1, 0);
        ASSERT_EQ(w.n->m_pAnimation->GetBaseCurrentFrame() > 0, c.walkFrames > 0);
        w.PutHero(1000, 0);
        // A fresh direction timer keeps the heading re-choice out of this frame.
        b->m_nDirChangeTimer = cGame::GetTime();
        SeedNextDraw(w.game(), 0, 100, c.draw);
        b->Update();
        EXPECT_EQ(w.n->m_state == H::CHARGERGUY_DIZZY, c.dizzy) << c.walkFrames << ", draw " << c.draw;
    }
    // The last case (one walk frame, no dizziness) leaves the charger still charging, so the walk
    // can be restarted here.
    ASSERT_EQ(w.n->m_state, H::WALK);
    w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
    w.n->SetWalkAnim(0);
    SeedNextDraw(w.game(), 0, 100, 0);
    b->Update();
    ASSERT_EQ(w.n->m_state, H::CHARGERGUY_DIZZY);
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_WALK_TO_CG_DIZZY);
    // The spell starts with 5 loops left in m_timer.
    EXPECT_EQ(w.n->m_timer, 5);

    // Each end of an animation counts one loop down; the fifth ends the spell.
    std::vector<int> loopsLeft;
    int frames = 0;
    while (w.n->m_state == H::CHARGERGUY_DIZZY && frames < 1000) {
        const int before = w.n->m_timer;
        b->Update();
        ++frames;
        // Records m_timer each time it changes, which by the comment above is once per animation
        // end.
        if (w.n->m_timer != before)
            loopsLeft.push_back(w.n->m_timer);
        if (w.n->m_state == H::CHARGERGUY_DIZZY) {
            // Only the stumble animation plays before the first count; each later loop is the
            // dizzy-to-dizzy animation.
            EXPECT_EQ(w.n->GetCurrentAnim(), loopsLeft.empty() ? ZabrinAnim::CG_WALK_TO_CG_DIZZY
                                                               : ZabrinAnim::CG_DIZZY_TO_CG_DIZZY);
        }
    }
    // Counted down 4, 3, 2, 1, 0 with no step skipped; at 0 the charger leaves for idle with its
    // recovery animation.
    EXPECT_EQ(loopsLeft, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_DIZZY_TO_CG_IDLE);
}

TEST(NpcCharger, HurtReactionRecoversOnceThenKills)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    w.PutHero(1000, 0);
    w.n->SetAnim(ZabrinAnim::CG_IDLE_TO_CG_DM4, CActorHuman::ANIM_LOOP);
    w.n->SetState(H::CHARGERGUY_HURT);
    // Runs the damage animation to its end, up to 400 updates.
    for (int i = 0; i < 400 && w.n->GetCurrentAnim() == ZabrinAnim::CG_IDLE_TO_CG_DM4; ++i)
        b->Update();
    // The first end of the hurt animation leads into the recovery animation with health left.
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_DM4_TO_CG_IDLE);
    EXPECT_GT(w.n->GetHealthPoints(), 0);
    // Continuing from the recovery brings health to zero or below and a dying NPC.
    for (int i = 0; i < 400 && w.n->GetHealthPoints() > 0; ++i)
        b->Update();
    EXPECT_LE(w.n->GetHealthPoints(), 0);
    EXPECT_TRUE(w.n->IsDying());
}

// The charge grabs a hero it reaches within 200 cm and gives up on one more
// than 180 cm above or below; an idle charger faces only a hero within 179 cm
// of its own height.
TEST(NpcCharger, ChargeGrabsWithin200CmAndOnlyAHeroOnItsOwnLevelIsChasedOrFaced)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    // An arbitrary heading that does not point at the hero: whether dir still equals it shows
    // whether the charger turned to face him.
    enum { AWAY = 1234 };
    struct Case {
        H::_enum from;
        int dist, heroAbove;
        H::_enum state;
        bool faces;
    };
    // A charge catches at 150 cm and misses at 200 cm. A hero 181 cm above or below ends the
    // charge even in reach, while 180 cm lets it go on without turning. An idle charger faces a
    // hero within 179 cm of its height, above or below, but not one at 180 cm.
    const Case cases[] = {
        {H::WALK, 150, 0, H::CHARGERGUY_ATTACK1, true},
        {H::WALK, 200, 0, H::CHARGERGUY_ATTACK1_FAILED, true},
        {H::WALK, 150, 181, H::CHARGERGUY_IDLE, false},
        {H::WALK, 1000, 181, H::CHARGERGUY_IDLE, false},
        {H::WALK, 1000, -181, H::CHARGERGUY_IDLE, false},
        {H::WALK, 1000, 180, H::WALK, false},
        {H::CHARGERGUY_IDLE, 250, 179, H::CHARGERGUY_IDLE, true},
        {H::CHARGERGUY_IDLE, 250, -179, H::CHARGERGUY_IDLE, true},
        {H::CHARGERGUY_IDLE, 250, 180, H::CHARGERGUY_IDLE, false},
        {H::CHARGERGUY_IDLE, 400, 180, H::CHARGERGUY_IDLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at " << c.dist << " cm, hero " << c.heroAbove << " cm above");
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->dir = AWAY;
        w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(c.from);
        // A charging case needs the walk animation running, as the charge's update expects.
        if (c.from == H::WALK)
            w.n->SetWalkAnim(0);
        w.hero->SetState(ZabrinState::IDLE);
        w.hero->SetAnim(1, CActor::ANIM_MODE);
        w.PutHero(c.dist, 0, c.heroAbove);
        b->m_AttackFailed = false;
        // Fresh timers keep both the heading re-choice and a grab from standing out of this single
        // update.
        b->m_nDirChangeTimer = b->m_nHeroStandTimer = cGame::GetTime();
        // Neither the stomp nor a dizzy spell drawn.
        w.game()->g_RandomSeed = qvtest::SeedForDraws(0, 100, 50, 100, 2);
        b->Update();
        EXPECT_EQ(w.n->m_state, c.state);
        if (c.state == H::CHARGERGUY_IDLE && c.from == H::WALK) {
            // A charge given up switches straight to the CG_IDLE animation.
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_IDLE);
        }
        EXPECT_EQ(w.n->dir != AWAY, c.faces);
        // The hero enters the caught state only on a successful grab, never on a miss.
        EXPECT_EQ(w.hero->m_state == ZabrinState::CG_ATTACK_1, c.state == H::CHARGERGUY_ATTACK1);
    }
}

// A grab that misses plays its catch out, recovers to the idle and is held at
// the spot it started from until that recovery ends; from then on it stands free.
TEST(NpcCharger, AMissedGrabRecoversWhereItStarted)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
    w.n->SetState(H::CHARGERGUY_IDLE);
    // At 250 cm, beyond the 199 cm catch reach, with the stand timer 3000 ms back (past 2800), the
    // grab starts and misses.
    w.PutHero(250, 0);
    b->m_nHeroStandTimer = cGame::GetTime() - 3000;
    b->Update();
    ASSERT_EQ(w.n->m_state, H::CHARGERGUY_ATTACK1_FAILED);
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CGWALK_TO_CGCATCH);
    EXPECT_TRUE(b->m_AttackFailed);

    // The catch lunges forward; it plays to its end.
    w.n->position.Init(NPC_X + 60, NPC_Y, 0);
    RunWhile(b, w.n, H::CHARGERGUY_ATTACK1_FAILED);
    ASSERT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CGCATCH_TO_CG_IDLE);

    // Every frame of the recovery puts it back; its end clears the miss.
    int frames = 0;
    while (w.n->GetCurrentAnim() == ZabrinAnim::CGCATCH_TO_CG_IDLE && frames < 400) {
        // Shifted 60 cm off again before every recovery frame; each update puts it back at NPC_X.
        w.n->position.Init(NPC_X + 60, NPC_Y, 0);
        b->Update();
        ++frames;
        EXPECT_EQ(w.n->position.x, NPC_X) << frames;
    }
    // More than one frame shows the hold lasts through the whole recovery, not just its first
    // frame.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_IDLE);
    EXPECT_FALSE(b->m_AttackFailed);
    // Once the recovery has ended and the miss is cleared, the same 60 cm shift stays put.
    w.n->position.Init(NPC_X + 60, NPC_Y, 0);
    b->Update();
    EXPECT_EQ(w.n->position.x, NPC_X + 60);
    EXPECT_EQ(w.n->m_state, H::CHARGERGUY_IDLE);
}

// States the charger's behaviour has no step for are left to the NPC.
TEST(NpcCharger, OtherStatesAreLeftAlone)
{
    HeavyWorld w;
    ASSERT_TRUE(w.ok());
    CChargerGuyBehavior* b = w.Add<CChargerGuyBehavior>(CActorHuman::WP_CHARGER, CActorHuman::BEHAVIOUR_CHARGER);
    ASSERT_NE(b, nullptr);
    // A state the charger's behaviour has no step for: the checks below expect no change to the
    // state, animation, frame, heading, position or hero.
    for (H::_enum state : {H::CHARGERGUY_GO_AWAY, H::PUSHED_FALL, H::LOOK_AT}) {
        SCOPED_TRACE(state);
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->dir = 100;
        w.n->SetAnim(ZabrinAnim::CG_IDLE, CActorHuman::ANIM_LOOP);
        w.n->SetState(state);
        w.PutHero(150, 0);
        // The hero 150 cm away with the timer 3000 ms back would make an idle charger grab, so
        // grabbing here would mean the state was handled.
        b->m_nHeroStandTimer = cGame::GetTime() - 3000;
        const int frame = w.n->m_pAnimation->GetCurrentFrame();
        b->Update();
        EXPECT_EQ(w.n->m_state, state);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::CG_IDLE);
        EXPECT_EQ(w.n->m_pAnimation->GetCurrentFrame(), frame);
        EXPECT_EQ(w.n->dir, 100);
        EXPECT_EQ(w.n->position.x, NPC_X);
        EXPECT_NE(w.hero->m_state, ZabrinState::CG_ATTACK_1);
        // Even for states it leaves alone, the update still makes the charger unpushable.
        EXPECT_TRUE(w.n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
    }
}

TEST(NpcHeavyBoss, SpecialButtonsAnswerForTheRightEnemyInItsOpening)
{
    // The axe guard's opening is its stuck axe (its kind decides), the charger's
    // its dizzy spell (its behaviour decides); the hero faces the enemy.
    struct Case {
        int wpType, behaviour;
        H::_enum state;
        int unbalanced, dist;
        bool axe, charger;
    };
    const int AXE = CActorHuman::WP_AXE, CHARGER = CActorHuman::WP_CHARGER;
    const int B_AXE = CActorHuman::BEHAVIOUR_AXE, B_CHARGER = CActorHuman::BEHAVIOUR_CHARGER;
    // An axe guard answers only while stuck with imbalance left: 50 answers and 0 does not. A
    // charger does not answer in that same state, so its kind decides. A dizzy charger answers at
    // 199 cm but not at 200. An axe guard put into the dizzy state does not answer, so there the
    // behaviour decides.
    const Case cases[] = {
        {AXE, B_AXE, H::AXEGUY_ATTACK3_IDLE, 50, 120, true, false},
        {AXE, B_AXE, H::AXEGUY_ATTACK3_IDLE, 0, 120, false, false},
        {CHARGER, B_CHARGER, H::AXEGUY_ATTACK3_IDLE, 50, 120, false, false},
        {CHARGER, B_CHARGER, H::CHARGERGUY_DIZZY, 0, 199, false, true},
        {CHARGER, B_CHARGER, H::CHARGERGUY_DIZZY, 0, 200, false, false},
        {CHARGER, B_CHARGER, H::CHARGERGUY_IDLE, 0, 150, false, false},
        {AXE, B_AXE, H::CHARGERGUY_DIZZY, 0, 150, false, false},
    };
    for (const Case& c : cases) {
        // A new world per case, since each case adds a different kind of NPC.
        HeavyWorld w;
        ASSERT_TRUE(w.ok());
        const bool added = c.behaviour == B_AXE ? w.Add<CAxeGuyBehavior>(c.wpType, c.behaviour) != nullptr
                                                : w.Add<CChargerGuyBehavior>(c.wpType, c.behaviour) != nullptr;
        ASSERT_TRUE(added);
        w.PutHero(c.dist, 0);
        // The heading of the vector from the hero (at +dist) back to the NPC, masked to one turn,
        // so the hero faces the enemy.
        const int heroFacing = AngleDiff(-c.dist, 0, 0) & 4095;
        w.hero->m_dir = w.hero->m_desired_dir = w.hero->dir = heroFacing;
        // The NPC is turned half a turn from the hero's heading, so the two face each other.
        w.n->dir = (heroFacing + 2048) & 4095;
        w.n->SetState(c.state);
        // Set after the state, so each row's imbalance is the one in place when the hero checks.
        w.n->m_timerUnbalanced = c.unbalanced;
        EXPECT_EQ(w.hero->OponentIsBOSS_AXE(), c.axe) << c.wpType << " in " << c.state << " at " << c.dist;
        EXPECT_EQ(w.hero->OponentIsBOSS_CHARGER(), c.charger) << c.wpType << " in " << c.state << " at " << c.dist;
    }
}

}  // namespace npc_heavy_test
