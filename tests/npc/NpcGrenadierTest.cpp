// The grenadier: its four distance bands, the throw timer and the bomb a
// backing-off grenadier drops from play.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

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
}
