// The sword master: when he attacks from standing and when he charges, the
// evade press that makes both blows miss, the reach of a blow on a blocking
// hero, the dizzy spell, the duels down to his death, the alarm he holds up,
// his charge around walls, his last free position and the slow motion he
// gives back whenever he leaves in the middle of a blow.
#include <gtest/gtest.h>

#include <functional>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CSwordGuyBehavior.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "MissionScriptBuilder.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

using qvtest::SeedNextDraw;
typedef HumanState H;
typedef ZabrinState Z;

namespace {
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;
// Frames enough for any one animation of the test model to end.
const int MAX_FRAMES = 400;

// What the level reads back of a slow-motion target.
int ReadsAs(Level* level, int percent)
{
    level->SetSlowMotionTarget(percent, 1);
    const int read = level->GetSlowMotionTarget();
    level->SetSlowMotionTarget(100, 1);
    return read;
}

struct SwordWorld : qvtest::BehaviourWorld {
    CSwordGuyBehavior* b = nullptr;

    bool Add()
    {
        b = BehaviourWorld::Add<CSwordGuyBehavior>(CActorHuman::WP_SWORDMASTER, CActorHuman::BEHAVIOUR_SWORDMASTER);
        return b != nullptr;
    }
    // The master standing in guard at his place, the hero idle at full speed.
    void Stand(H::_enum state = H::IDLE)
    {
        n->position.Init(NPC_X, NPC_Y, 0);
        n->SetAnim(ZabrinAnim::SW_IDLE, CActorHuman::ANIM_LOOP);
        n->SetState(state);
        hero->SetState(Z::IDLE);
        hero->SetAnim(ZabrinAnim::IDLE_WAIT, CActor::ANIM_MODE);
        level()->SetSlowMotionTarget(100, 1);
        game()->_keysPressed = 0;
    }
    // Updates until the master leaves `state`; the frames it took, or -1.
    int RunWhile(int state)
    {
        for (int f = 1; f <= MAX_FRAMES; ++f) {
            b->Update();
            if (n->m_state != state)
                return f;
        }
        return -1;
    }
    // An attack opened from standing with the hero `dist` cm away on +x.
    void OpenAttack(int dist)
    {
        Stand();
        PutHero(dist);
        b->m_nLastAttackTime = (u32)cGame::GetTime() - 2001;
        SeedNextDraw(game(), 0, 100, 0);
        b->Update();
    }
};
} // namespace

TEST(NpcSwordMaster, FromStandingAttacksOnDraws0To9After2000MsAndChargesFrom301Cm)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    const int slow = ReadsAs(w.level(), 70);
    // A master bound to a circle of `area` cm round his place (0: none) only turns
    // toward a hero outside it.
    WAYPOINT circle{};
    circle.x = NPC_X;
    circle.y = NPC_Y;
    circle.areaMode = datakit::AREA_CIRCLE;
    struct Case {
        int dist, dz, elapsed, draw, heroHealth;
        H::_enum state;
        bool restartsWait;
        Z::_enum heroState = Z::IDLE;
        int area = 0;
    };
    const Case cases[] = {
        {300, 0, 2001, 0, 100, H::SWORDGUY_ATTACK1, true}, {300, 0, 2001, 9, 100, H::SWORDGUY_ATTACK1, true},
        {300, 0, 2001, 10, 100, H::IDLE, false},           {300, 0, 2000, 0, 100, H::IDLE, false},
        {100, 179, 2001, 9, 100, H::SWORDGUY_ATTACK1, true}, {100, 180, 2001, 0, 100, H::IDLE, false},
        {300, 0, 2001, 0, 0, H::IDLE, true},               {301, 0, 0, 50, 100, H::WALK, false},
        {301, -180, 0, 50, 100, H::IDLE, false},
        // A hero out of reach of a sword blow (in the air) is neither faced nor attacked.
        {300, 0, 2001, 0, 100, H::IDLE, false, Z::JUMP},
        {400, 0, 0, 50, 100, H::WALK, false, Z::IDLE, 500},
        {600, 0, 0, 50, 100, H::IDLE, false, Z::IDLE, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " cm, dz " << c.dz << ", " << c.elapsed << " ms, draw " << c.draw
                                        << ", hero " << c.heroHealth << " hp");
        w.Stand();
        w.hero->SetState(c.heroState);
        w.hero->m_nHealthPoints = c.heroHealth;
        circle.radius1 = (s16)c.area;
        w.n->m_AreaBound = c.area ? &circle : nullptr;
        w.n->dir = 0;
        // dz is the master's height above the hero.
        w.PutHero(c.dist, 0, -c.dz);
        const u32 start = (u32)cGame::GetTime() - (u32)c.elapsed;
        w.b->m_nLastAttackTime = start;
        SeedNextDraw(w.game(), 0, 100, c.draw);
        w.b->Update();
        EXPECT_EQ(w.n->m_state, c.state);
        EXPECT_TRUE(w.n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
        EXPECT_EQ(w.b->m_nLastAttackTime, c.restartsWait ? (u32)cGame::GetTime() : start);
        if (c.state == H::SWORDGUY_ATTACK1) {
            EXPECT_EQ(w.level()->GetSlowMotionTarget(), slow);
            EXPECT_EQ(w.hero->m_state, Z::SG_BLOCK);
            EXPECT_EQ(w.hero->GetCurrentAnim(), ZabrinAnim::SWIDLE_TO_INT01);
            EXPECT_TRUE(w.b->m_bAttackStarted);
        } else if (c.state == H::WALK) {
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SWORD_WALK_NPC);
            EXPECT_EQ(w.n->m_targetX, NPC_X + c.dist);
        }
        if (c.heroState == Z::JUMP) {
            EXPECT_EQ(w.n->dir, 0);
        } else if (c.area && c.state == H::IDLE) {
            EXPECT_EQ(w.n->dir, (Atan2i(c.dist, 0) + 1024) & 4095);
        }
    }
    w.n->m_AreaBound = nullptr;
    w.hero->m_nHealthPoints = w.hero->GetMaxHealthPoints();
    // A master who has just got the behaviour waits 2000 ms.
    w.n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    ASSERT_TRUE(w.Add());
    w.Stand();
    w.PutHero(200);
    SeedNextDraw(w.game(), 0, 100, 0);
    w.b->Update();
    EXPECT_EQ(w.n->m_state, H::IDLE);
}

// States the master's behaviour has no step for are left to the NPC: no order,
// no animation step.
TEST(NpcSwordMaster, OtherStatesAreLeftAlone)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    for (H::_enum state : {H::LOOK_AT, H::PUSHED_FALL, H::CHARGERGUY_GO_AWAY}) {
        SCOPED_TRACE(state);
        w.Stand(state);
        w.PutHero(150);
        w.n->dir = 100;
        w.b->m_nLastAttackTime = (u32)cGame::GetTime() - 5000;
        SeedNextDraw(w.game(), 0, 100, 0);
        const int frame = w.n->m_pAnimation->GetCurrentFrame();
        w.b->Update();
        EXPECT_EQ(w.n->m_state, state);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SW_IDLE);
        EXPECT_EQ(w.n->m_pAnimation->GetCurrentFrame(), frame);
        EXPECT_EQ(w.n->dir, 100);
        EXPECT_NE(w.hero->m_state, Z::SG_BLOCK);
    }
}

TEST(NpcSwordMaster, ChargeAttacksAtOnceWithin200CmAndBreaksOffAbove180Cm)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    struct Case {
        int dist, dz, heroHealth;
        H::_enum state;
        int anim;
    };
    const Case cases[] = {
        {200, 0, 100, H::SWORDGUY_ATTACK1, ZabrinAnim::SGIDLE_TO_SGINT01},
        {200, 180, 100, H::SWORDGUY_ATTACK1, ZabrinAnim::SGIDLE_TO_SGINT01},
        {200, 0, 0, H::SWORDGUY_ATTACK1, ZabrinAnim::SGIDLE_TO_SGINT01},
        {201, 0, 100, H::WALK, ZabrinAnim::SWORD_WALK_NPC},
        {150, 181, 100, H::IDLE, ZabrinAnim::SW_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " cm, dz " << c.dz << ", hero " << c.heroHealth << " hp");
        w.Stand(H::WALK);
        w.hero->m_nHealthPoints = c.heroHealth;
        w.n->SetAnim(ZabrinAnim::SWORD_WALK_NPC, CActorHuman::ANIM_LOOP);
        w.PutHero(c.dist, 0, -c.dz);
        // Neither the timer nor the draw holds a charging master back.
        w.b->m_nLastAttackTime = (u32)cGame::GetTime();
        SeedNextDraw(w.game(), 0, 100, 100);
        w.b->Update();
        EXPECT_EQ(w.n->m_state, c.state);
        EXPECT_EQ(w.n->GetCurrentAnim(), c.anim);
    }
}

TEST(NpcSwordMaster, AnEvadePressInTheOpeningBlowMakesBothBlowsMiss)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    struct Case {
        bool pressFirst, pressSecond;
        Z::_enum afterFirst, afterSecond;
        H::_enum master;
    };
    const Case cases[] = {
        {true, false, Z::SG_EVADE_1, Z::SG_EVADE_2, H::SWORDGUY_DIZZY1},
        {false, true, Z::SG_BOUNCE_BACK, Z::SG_BOUNCE_BACK, H::SWORDGUY_ATTACK4},
        {false, false, Z::SG_BOUNCE_BACK, Z::SG_BOUNCE_BACK, H::SWORDGUY_ATTACK4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press " << c.pressFirst << c.pressSecond);
        w.hero->m_nHealthPoints = w.hero->GetMaxHealthPoints();
        w.OpenAttack(150);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_ATTACK1);
        const int health = w.hero->GetHealthPoints();
        // The press lasts one frame, early in the blow.
        w.game()->_keysPressed = c.pressFirst ? (int)Key_DS_Y : 0;
        w.b->Update();
        w.game()->_keysPressed = 0;
        ASSERT_GT(w.RunWhile(H::SWORDGUY_ATTACK1), 0);
        EXPECT_EQ(w.hero->m_state, c.afterFirst);
        EXPECT_EQ(w.level()->GetSlowMotionTarget(), 100) << "the landing gives back normal speed";
        ASSERT_GT(w.RunWhile(H::SWORDGUY_ATTACK2), 0);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_ATTACK3);
        // The hero has recovered into his guard for the second blow.
        w.hero->SetState(Z::SG_BLOCK);
        w.game()->_keysPressed = c.pressSecond ? (int)Key_DS_Y : 0;
        w.b->Update();
        w.game()->_keysPressed = 0;
        ASSERT_GT(w.RunWhile(H::SWORDGUY_ATTACK3), 0);
        EXPECT_EQ(w.hero->m_state, c.afterSecond);
        EXPECT_EQ(w.n->m_state, c.master);
        EXPECT_FALSE(w.b->m_bAttackStarted);
        if (c.pressFirst) {
            EXPECT_EQ(w.hero->GetHealthPoints(), health);
            EXPECT_EQ(w.b->m_nDizzyLoops, CSwordGuyBehavior::DIZZY_LOOPS);
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SGINT2_TO_SGAT2);
            // The evaded blows play out into the dizzy spell.
            ASSERT_GT(w.RunWhile(H::SWORDGUY_DIZZY1), 1);
            EXPECT_EQ(w.n->m_state, H::SWORDGUY_DIZZY2);
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SGDM1_TO_SGDIZZY);
        } else {
            EXPECT_LT(w.hero->GetHealthPoints(), health);
            // The second blow plays out, the master comes back from it and stands.
            ASSERT_GT(w.RunWhile(H::SWORDGUY_ATTACK4), 0);
            EXPECT_EQ(w.n->m_state, H::SWORDGUY_ATTACK5);
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SGAT2_TO_SGIDLE);
            ASSERT_GT(w.RunWhile(H::SWORDGUY_ATTACK5), 0);
            EXPECT_EQ(w.n->m_state, H::IDLE);
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SW_IDLE);
        }
    }
}

TEST(NpcSwordMaster, ABlowReachesABlockingHeroWithin200CmAndAnOpenHeroAnywhere)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    struct Case {
        Z::_enum heroState;
        bool pressed;
        int dist;
        bool hit;
    };
    const Case cases[] = {
        {Z::SG_BLOCK, false, 200, true},          {Z::SG_BLOCK, false, 201, false},
        {Z::COMBAT_BLOCK_WAIT, false, 200, true}, {Z::COMBAT_BLOCK_WAIT, false, 201, false},
        {Z::WALK, false, 1000, true},             {Z::COMBAT_IDLE, true, 1000, true},
        {Z::SG_BLOCK, true, 100, false},          {Z::JUMP, false, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero state " << (int)c.heroState << ", " << c.dist << " cm");
        w.Stand();
        w.PutHero(c.dist);
        w.hero->SetState(c.heroState);
        w.hero->SetAnim(ZabrinAnim::SWIDLE_TO_INT01, CActor::ANIM_MODE);
        w.b->m_bAttackSuccess = c.pressed;
        w.b->m_nConsecutiveHits = 0;
        w.b->AttackHurt(true);
        if (c.hit) {
            EXPECT_EQ(w.hero->m_state, Z::SG_BOUNCE_BACK);
            EXPECT_EQ(w.hero->GetCurrentAnim(), ZabrinAnim::INT01_TO_SWBL11);
            EXPECT_EQ(w.b->m_nConsecutiveHits, 1);
        } else {
            EXPECT_NE(w.hero->m_state, Z::SG_BOUNCE_BACK);
            EXPECT_EQ(w.b->m_nConsecutiveHits, 0);
        }
        if (!c.hit && !c.pressed) {
            EXPECT_EQ(w.hero->GetCurrentAnim(), ZabrinAnim::SW_BLOCK) << "a miss leaves the hero in his guard";
        }
    }
    // A dying hero is neither struck nor readied.
    w.Stand();
    w.PutHero(100);
    w.hero->SetState(Z::DYING);
    w.b->AttackHurt(true);
    w.b->AttackStart();
    EXPECT_EQ(w.hero->m_state, Z::DYING);
}

TEST(NpcSwordMaster, AfterADoubleEvasionTheDizzyLoopPlays12Times)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.Stand(H::SWORDGUY_DIZZY2);
    w.PutHero(150);
    w.b->m_nDizzyLoops = CSwordGuyBehavior::DIZZY_LOOPS;
    ASSERT_GT(w.RunWhile(H::SWORDGUY_DIZZY2), 0);
    ASSERT_EQ(w.n->m_state, H::SWORDGUY_DIZZY3);
    int plays = 0;
    for (int f = 0; f < 20 * MAX_FRAMES && w.n->m_state == H::SWORDGUY_DIZZY3; ++f) {
        const int before = w.b->m_nDizzyLoops;
        w.b->Update();
        if (w.b->m_nDizzyLoops != before)
            ++plays;
    }
    EXPECT_EQ(plays, 12);
    EXPECT_EQ(w.n->m_state, H::SWORDGUY_DIZZY4);
    ASSERT_GT(w.RunWhile(H::SWORDGUY_DIZZY4), 0);
    EXPECT_EQ(w.n->m_state, H::IDLE);
}

// The hero's attack on the dizzy master starts the duels; each one won costs
// him 20 points, and at 40 the final duel kills him.
TEST(NpcSwordMaster, DuelsAt100And80And60ThenTheFinalDuelAt40)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    ASSERT_EQ(w.n->GetHealthPoints(), 100);
    auto late = [&w]() {
        CAniMgr* a = w.n->m_pAnimation;
        for (int f = 0; a && f < MAX_FRAMES && a->GetCurrentFrame() <= a->GetFramesCount() * 3 / 4; ++f)
            w.b->Update();
    };
    auto heroAttacks = [&w](int key) {
        w.hero->SetState(Z::COMBAT_IDLE);
        w.hero->AttackStart(key, true);
    };
    struct Case {
        int health;
        H::_enum duel;
        int after;
    };
    const Case cases[] = {
        {100, H::SWORDGUY_QTE1_START, 80}, {80, H::SWORDGUY_QTE1_START, 60},
        {60, H::SWORDGUY_QTE1_START, 40},  {40, H::SWORDGUY_QTE2_START1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " hp");
        ASSERT_EQ(w.n->GetHealthPoints(), c.health);
        w.Stand(H::SWORDGUY_DIZZY3);
        w.PutHero(150);
        heroAttacks(ATTACK_KEY_2);
        ASSERT_EQ(w.n->m_state, c.duel);
        late();
        if (c.duel == H::SWORDGUY_QTE1_START) {
            heroAttacks(ATTACK_KEY_1);
            ASSERT_EQ(w.n->m_state, H::SWORDGUY_QTE1_START_GOOD);
            ASSERT_GT(w.RunWhile(H::SWORDGUY_QTE1_START_GOOD), 0);
            EXPECT_EQ(w.n->GetHealthPoints(), c.after);
            ASSERT_GT(w.RunWhile(H::SWORDGUY_QTE1_SUCCESS), 0);
            EXPECT_EQ(w.n->m_state, H::IDLE);
            // Animation 1 with the sword out is the guard stance.
            EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::SW_IDLE);
            continue;
        }
        heroAttacks(ATTACK_KEY_2);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_QTE2_START1_GOOD);
        ASSERT_GT(w.RunWhile(H::SWORDGUY_QTE2_START1_GOOD), 0);
        ASSERT_GT(w.RunWhile(H::SWORDGUY_QTE2_PRE_START2), 0);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_QTE2_START2);
        late();
        heroAttacks(ATTACK_KEY_1);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_QTE2_START2_GOOD);
        ASSERT_GT(w.RunWhile(H::SWORDGUY_QTE2_START2_GOOD), 0);
        EXPECT_EQ(w.n->GetHealthPoints(), 0);
        // The death sequence hands him to the default behaviour.
        for (int f = 0; f < MAX_FRAMES && w.n->m_CurrentBehaviour == w.b; ++f)
            w.b->Update();
        EXPECT_EQ(w.n->m_state, H::DIE);
        EXPECT_EQ(w.n->GetCurrentAnim(), ZabrinAnim::ONGROUND_DEATH);
        EXPECT_NE(w.n->m_CurrentBehaviour, w.b);
    }
}

TEST(NpcSwordMaster, ALostDuelHurtsTheHeroAndLeavesTheMasterStanding)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    struct Case {
        H::_enum start, loss;
    };
    const Case cases[] = {
        {H::SWORDGUY_QTE1_START, H::SWORDGUY_QTE1_FAIL1},
        {H::SWORDGUY_QTE2_START1, H::SWORDGUY_QTE2_FAIL1},
        {H::SWORDGUY_QTE2_START2, H::SWORDGUY_QTE2_FAIL2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duel state " << (int)c.start);
        w.hero->m_nHealthPoints = w.hero->GetMaxHealthPoints();
        w.Stand(c.start);
        w.PutHero(100);
        const int health = w.hero->GetHealthPoints();
        ASSERT_GT(w.RunWhile(c.start), 0);
        EXPECT_EQ(w.n->m_state, c.loss);
        for (int f = 0; f < 3 * MAX_FRAMES && w.n->m_state != H::IDLE; ++f)
            w.b->Update();
        EXPECT_EQ(w.n->m_state, H::IDLE);
        EXPECT_LT(w.hero->GetHealthPoints(), health);
        EXPECT_EQ(w.n->GetHealthPoints(), 100);
    }
}

TEST(NpcSwordMaster, HoldsTheAlarmUpWithin999Cm)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);
    struct Case {
        int dist, dz;
        H::_enum state;
        bool raised;
    };
    const Case cases[] = {
        {999, 0, H::IDLE, true},
        {1000, 0, H::IDLE, false},
        {500, 180, H::IDLE, true},
        {500, 181, H::IDLE, false},
        {100, 0, H::SWORDGUY_QTE2_START2_GOOD, false},
        {100, 0, H::SWORDGUY_QTE2_SUCCESS, false},
        {100, 0, H::SWORDGUY_QTE2_START2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " cm, dz " << c.dz << ", state " << (int)c.state);
        w.Stand(c.state);
        w.PutHero(c.dist, 0, c.dz);
        alarm->SetGlobalAlarmLevel(0);
        w.b->Update();
        EXPECT_EQ(alarm->GetGlobalAlarmLevel(), c.raised ? 100 : 0);
    }
}

TEST(NpcSwordMaster, BlockedEverywhereTheChargeTurnsBackOnItsOwnHeading)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    // A wall 100 cm ahead along +x, wide and high enough for every probe.
    qvtest::TempBox wall(w.level()->GetRigidWorld(), NPC_X + 100, NPC_X + 140, NPC_Y - 1000, NPC_Y + 1000, 0,
                         qvtest::FxOfCmUp(400), 1);
    EXPECT_EQ(w.b->GetCollisionDist(0, 150), 100);
    EXPECT_EQ(w.b->GetCollisionDist(0, 99), HeavyCharge::NO_OBSTACLE) << "the probe's length is the range";
    EXPECT_EQ(w.b->GetCollisionDist(2048, 150), HeavyCharge::NO_OBSTACLE);
    struct Case {
        int chargeDir, dir;
    };
    // Headings that have grown past a turn come back within one.
    const Case cases[] = {{0, 2048}, {4096 * 3, 2048}, {-4096, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.chargeDir);
        w.Stand(H::WALK);
        w.PutHero(1000);
        w.b->m_nChargeDir = c.chargeDir;
        w.b->m_nDirChangeTimer = cGame::GetTime();
        w.b->Update();
        EXPECT_EQ(w.b->m_nChargeDir, c.dir);
        EXPECT_EQ(w.n->m_targetX, NPC_X - 150);
        EXPECT_EQ(w.n->m_targetY, NPC_Y);
    }
    // In the open a heading beyond a turn is kept within one as well.
    w.Stand(H::WALK);
    w.n->position.Init(NPC_X - 2000, NPC_Y, 0);
    w.PutHero(-1000);
    w.b->m_nChargeDir = 4096 * 5 + 2048;
    w.b->m_nDirChangeTimer = cGame::GetTime() - 500;
    w.b->Update();
    // Of the turns toward the hero behind him, the wider equals the narrower: +512.
    EXPECT_EQ(w.b->m_nChargeDir, 2048 + 512);
}

// A master whose first frame finds him inside geometry stays where he stands,
// whether his behaviour object is new or another master's.
TEST(NpcSwordMaster, HisLastFreePlaceStartsWhereHeStands)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    w.PutHero(2000);
    struct Case {
        int x, y;
    };
    // The first gets a new object, the others the one the previous left.
    const Case cases[] = {{NPC_X, NPC_Y}, {NPC_X + 3000, NPC_Y + 500}, {NPC_X - 4000, NPC_Y - 700}};
    CBaseBehaviour* pooled = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CActorHuman* npc = w.AddNpc(CActorHuman::WP_SWORDMASTER, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(c.x, c.y, 0);
        qvtest::TempBox box(w.level()->GetRigidWorld(), c.x - 100, c.x + 100, c.y - 100, c.y + 100, 0,
                            qvtest::FxOfCmUp(300), 1);
        npc->SetBehaviour(CActorHuman::BEHAVIOUR_SWORDMASTER);
        ASSERT_NE(npc->m_CurrentBehaviour, nullptr);
        if (pooled) {
            ASSERT_EQ(npc->m_CurrentBehaviour, pooled) << "the pooled object is reused";
        }
        pooled = npc->m_CurrentBehaviour;
        ASSERT_FALSE(npc->IsColFree(qvtest::TempBox::FxOfCm(c.x), qvtest::TempBox::FxOfCm(c.y), 0));
        pooled->Update();
        EXPECT_EQ(npc->position.x, c.x);
        EXPECT_EQ(npc->position.y, c.y);
        npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    }
}

// Slow motion begun by an opening ends with the master's behaviour, however he
// loses it before the blow lands.
TEST(NpcSwordMaster, LeavingInTheMiddleOfABlowGivesBackNormalSpeedAndLetsTheHeroGo)
{
    SwordWorld w;
    ASSERT_TRUE(w.ok());
    const int slow = ReadsAs(w.level(), 70);
    struct Case {
        const char* how;
        std::function<void(SwordWorld&)> end;
    };
    const Case cases[] = {
        {"another behaviour", [](SwordWorld& s) { s.n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT); }},
        {"the death sequence", [](SwordWorld& s) { s.n->ActionBeginDeathSeq(ZabrinAnim::ONGROUND_DEATH, 0); }},
        {"taken out of play", [](SwordWorld& s) { s.n->Die(0, 0); }},
        {"the mission's end", [](SwordWorld&) { CSwordGuyBehavior::ClearAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(w.Add());
        w.OpenAttack(150);
        ASSERT_EQ(w.n->m_state, H::SWORDGUY_ATTACK1);
        w.b->Update();
        ASSERT_EQ(w.level()->GetSlowMotionTarget(), slow);
        ASSERT_EQ(w.hero->m_state, Z::SG_BLOCK);
        c.end(w);
        EXPECT_EQ(w.level()->GetSlowMotionTarget(), 100);
        EXPECT_EQ(w.hero->m_state, Z::COMBAT_IDLE) << "no blow will land on the waiting hero";
        w.n = w.AddNpc(CActorHuman::WP_SWORDMASTER, 0);
        ASSERT_NE(w.n, nullptr);
    }
    // Between the blows nothing holds the world slow, and a free leaves it alone.
    ASSERT_TRUE(w.Add());
    const int half = ReadsAs(w.level(), 50);
    w.level()->SetSlowMotionTarget(50, 1);
    w.n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(w.level()->GetSlowMotionTarget(), half);
    w.level()->SetSlowMotionTarget(100, 1);
}
