// The grenadier: its four distance bands, the throw timer, the pooled bomb it
// throws at the hero, the bomb a backing-off grenadier drops from play, and a
// dying grenadier left alone.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace npc_grenadier_test {

typedef HumanState H;

namespace {
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;

struct GrenadierWorld : qvtest::BehaviourWorld {
    CGrenardierBehaviour* b = nullptr;
    bool Add()
    {
        b = BehaviourWorld::Add<CGrenardierBehaviour>(CActorHuman::WP_GRENADIER, CActorHuman::BEHAVIOUR_GRENADIER);
        return b != nullptr;
    }
    void Reset()
    {
        n->position.Init(NPC_X, NPC_Y, 0);
        n->ActionSetIdle(true);
        n->m_stance = E_Stance::STANCE_NORMAL;
    }
};
} // namespace

TEST(NpcGrenadier, DistanceBandsDecideTheAction)
{
    GrenadierWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    EXPECT_EQ(w.b->m_ResumePos.x, NPC_X);
    struct Case {
        int dist;
        bool runsAway, runsAt, sword;
    };
    const Case cases[] = {
        {900, false, true, false}, {2000, false, true, false}, {699, true, false, false},
        {100, true, false, false}, {99, false, false, true},
    };
    for (const Case& c : cases) {
        w.Reset();
        w.PutHero(c.dist);
        w.b->Update();
        int tx, ty, tz;
        w.n->GetTarget(tx, ty, tz);
        if (c.runsAt) {
            EXPECT_EQ(w.n->m_state, H::RUN) << c.dist;
            EXPECT_EQ(tx, NPC_X + c.dist) << c.dist;
        }
        if (c.runsAway) {
            EXPECT_EQ(w.n->m_state, H::RUN) << c.dist;
            // One dash step (100 cm +-50) away from the hero on +x.
            EXPECT_LE(tx, NPC_X - 50) << c.dist;
            EXPECT_GE(tx, NPC_X - 150) << c.dist;
        }
        EXPECT_EQ(w.n->m_state == H::GRENARDIER_GET_OUT_SWORD, c.sword) << c.dist;
        EXPECT_EQ(w.n->m_stance == E_Stance::STANCE_AGGRESSIVE, c.sword) << c.dist;
    }
}

TEST(NpcGrenadier, ThrowTimerAndTheBombDroppedWhenBackingOff)
{
    GrenadierWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    // A new behaviour may throw at once; without a bomb pool the throw fails and
    // the timer stays open.
    EXPECT_EQ(w.b->m_throwTimer, -1);
    w.PutHero(899);
    w.b->Update();
    EXPECT_EQ(w.b->m_throwTimer, -1);
    EXPECT_NE(w.n->m_state, H::GRENARDIER_THROW_BOMB);
    // The timer counts down to -1 wherever the hero is.
    w.b->m_throwTimer = 2;
    w.PutHero(2000);
    for (int expected : {1, 0, -1, -1}) {
        w.b->Update();
        EXPECT_EQ(w.b->m_throwTimer, expected);
    }

    // Caught mid-throw by a hero at 699 cm: the object in hand leaves play and
    // the grenadier backs off.
    CActorHuman* held = w.AddNpc(CActorHuman::WP_CIVILIAN, 0);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->IsActive());
    w.Reset();
    w.n->SetState(H::GRENARDIER_THROW_BOMB);
    w.n->m_attachedObject = held;
    w.PutHero(699);
    w.b->Update();
    EXPECT_EQ(w.n->m_attachedObject, nullptr);
    EXPECT_FALSE(held->IsActive());
    EXPECT_EQ(w.n->m_state, H::RUN);

    // A dying grenadier is left to its death: the timer stands, no order comes.
    w.b->m_throwTimer = 5;
    w.n->ActionBeginDeathSeq(ZabrinAnim::ONGROUND_DEATH, 0);
    ASSERT_TRUE(w.n->IsDying());
    const int dying = w.n->m_state;
    for (int dist : {2000, 699, 50}) {
        w.PutHero(dist);
        w.b->Update();
        EXPECT_EQ(w.b->m_throwTimer, 5) << dist;
        EXPECT_EQ(w.n->m_state, dying) << dist;
        EXPECT_NE(w.n->m_stance, E_Stance::STANCE_AGGRESSIVE) << dist;
    }
}

TEST(NpcGrenadier, ThrowsTheSecondPooledBombAtTheHeroOnlyWithinThrowingRange)
{
    GrenadierWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.UseObjectPools());
    ASSERT_TRUE(w.Add());
    Level* level = w.level();
    ASSERT_GE(level->m_bombs_num, 2);
    LevelObject* heroBomb = w.ListObject(level->m_bomb_index_0);
    LevelObject* bomb = w.ListObject(level->m_bomb_index_0 + 1);
    ASSERT_NE(bomb, nullptr);

    // The band edges along a diagonal: (d, d) lies d * 1.414 cm away.
    struct Case {
        int dx, dy;
        bool throws;
    };
    const Case cases[] = {
        {700, 0, true}, {0, 899, true}, {-495, -495, true}, {699, 0, false}, {0, -900, false}, {99, 0, false},
    };
    for (const Case& c : cases) {
        w.Reset();
        w.b->m_throwTimer = -1;
        bomb->clearActorFlag(ACTOR_FLAG_ACTIVE);
        w.n->m_attachedObject = nullptr;
        w.PutHero(c.dx, c.dy);
        w.b->Update();
        EXPECT_EQ(bomb->IsActive(), c.throws) << c.dx << "," << c.dy;
        EXPECT_EQ(w.n->m_attachedObject == bomb, c.throws) << c.dx << "," << c.dy;
        EXPECT_EQ(w.b->m_throwTimer, c.throws ? (int)CGrenardierBehaviour::THROW_FRAMES : -1) << c.dx << "," << c.dy;
        EXPECT_FALSE(heroBomb->IsActive()) << "the first slot is the hero's";
    }

    // A throw at the hero off the axes: the bomb leaves the hand flying at him.
    w.Reset();
    w.b->m_throwTimer = -1;
    bomb->clearActorFlag(ACTOR_FLAG_ACTIVE);
    w.n->m_attachedObject = nullptr;
    w.PutHero(-600, 450);
    w.b->Update();
    ASSERT_EQ(w.n->m_state, H::GRENARDIER_THROW_BOMB);
    ASSERT_EQ(w.n->m_attachedObject, bomb);
    // The state machine plays the throw out (it runs for NPCs in view).
    w.n->m_IsVisible = 1;
    for (int i = 0; i < 100 && w.n->m_attachedObject; ++i)
        w.n->Update();
    ASSERT_EQ(w.n->m_attachedObject, nullptr);
    EXPECT_EQ(bomb->m_state, THROWN);
    EXPECT_TRUE(bomb->IsActive());
    EXPECT_EQ(bomb->m_parent, w.n);
    // The flight's heading lies within a few degrees of the hero's: the cross
    // product is small beside the dot product.
    const long long hx = -600, hy = 450, vx = bomb->m_vSpd.x, vy = bomb->m_vSpd.y;
    const long long dot = vx * hx + vy * hy, cross = vx * hy - vy * hx;
    EXPECT_GT(dot, 0);
    EXPECT_LT(cross < 0 ? -cross : cross, dot / 10);
}

TEST(NpcGrenadier, NextThrowComes51FramesAfterTheLast)
{
    GrenadierWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.UseObjectPools());
    ASSERT_TRUE(w.Add());
    LevelObject* bomb = w.ListObject(w.level()->m_bomb_index_0 + 1);
    ASSERT_NE(bomb, nullptr);
    w.Reset();
    w.PutHero(800);
    w.b->Update();
    ASSERT_TRUE(bomb->IsActive());
    // Each frame the last bomb is spent at once: only the timer holds the next.
    int frames = 0;
    do {
        bomb->clearActorFlag(ACTOR_FLAG_ACTIVE);
        w.n->m_attachedObject = nullptr;
        w.b->Update();
        ++frames;
    } while (!bomb->IsActive() && frames < 200);
    EXPECT_EQ(frames, 51);
}

}  // namespace npc_grenadier_test
