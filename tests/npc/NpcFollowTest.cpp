// The follow behaviour: the hint queue keeps the four newest hints, a waypoint
// hint every 110 cm of the hero's walk, one jump hint per jump, and the
// distances at which a follower sets off and stops.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CFollowBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

typedef HumanState H;

namespace {
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;

struct FollowWorld : qvtest::BehaviourWorld {
    CFollowBehaviour* b = nullptr;
    bool Add()
    {
        b = BehaviourWorld::Add<CFollowBehaviour>(CActorHuman::WP_CIVILIAN, CActorHuman::BEHAVIOUR_FOLLOW);
        return b != nullptr;
    }
};
} // namespace

TEST(NpcFollow, QueueKeepsTheFourNewestHints)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    EXPECT_EQ(w.b->m_NumFollowHints, 0);
    EXPECT_EQ(w.b->m_PrevHint.m_x, CFollowBehaviour::FAR_AWAY);
    for (int i = 1; i <= 5; ++i)
        w.b->AddFollowHint(i, 0, 0, 0, FollowHintTypes::HINT_WAYPOINT);
    EXPECT_EQ(w.b->m_NumFollowHints, 4);
    EXPECT_EQ(w.b->m_FollowHints[0].m_x, 5);
    EXPECT_EQ(w.b->m_FollowHints[3].m_x, 2);
}

TEST(NpcFollow, WaypointHintsEvery110CmAndOneJumpHintPerJump)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.hero->m_state = ZabrinState::IDLE;
    // Squared distance from the NPC 12000: no hint; 12100: one.
    struct Case {
        int dx, dy, hints;
    };
    const Case cases[] = {{100, 20, 0}, {110, 0, 1}, {150, 0, 1}, {220, 0, 2}};
    for (const Case& c : cases) {
        w.PutHero(c.dx, c.dy);
        w.b->LookForHints();
        EXPECT_EQ(w.b->m_NumFollowHints, c.hints) << c.dx;
    }
    // A jump: one jump hint at the take-off, none while in the air.
    w.hero->m_state = ZabrinState::JUMP;
    w.PutHero(230, 0);
    w.b->LookForHints();
    ASSERT_EQ(w.b->m_NumFollowHints, 3);
    EXPECT_EQ(w.b->m_FollowHints[0].m_hint, FollowHintTypes::HINT_JUMP);
    w.PutHero(600, 0);
    w.b->LookForHints();
    EXPECT_EQ(w.b->m_NumFollowHints, 3);
    // Landed in another state: the trail goes on.
    w.hero->m_state = ZabrinState::IDLE;
    w.b->LookForHints();
    EXPECT_EQ(w.b->m_NumFollowHints, 4);
    EXPECT_EQ(w.b->m_FollowHints[0].m_hint, FollowHintTypes::HINT_WAYPOINT);
}

TEST(NpcFollow, SetsOffBeyond200CmAndStopsWithin158)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.hero->m_state = ZabrinState::IDLE;
    // Idle at exactly 200 cm: it only looks.
    w.n->ActionSetIdle(true);
    w.PutHero(200, 0);
    w.b->Update();
    EXPECT_TRUE(w.n->IsIdleOnGround());
    w.b->Init();
    w.b->AddActor(w.n);
    w.PutHero(201, 0);
    w.b->Update();
    EXPECT_FALSE(w.n->IsIdleOnGround());
    // On the move: 24749 (squared, below 24999) stops it, 25000 keeps it running.
    struct Case {
        int dx, dy;
        bool idle;
    };
    const Case cases[] = {{157, 10, true}, {150, 50, false}};
    for (const Case& c : cases) {
        w.b->Init();
        w.b->AddActor(w.n);
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->SetState(H::RUN);
        w.PutHero(c.dx, c.dy);
        w.b->Update();
        EXPECT_EQ(w.n->IsIdleOnGround(), c.idle) << c.dx * c.dx + c.dy * c.dy;
    }
}
