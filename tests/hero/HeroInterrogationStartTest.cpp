// The interrogation grab's end: the minigame pushed over the running game with
// the victim still held, and, when the game state cannot be allocated, nothing
// pushed (a null push would clear the state stack) and the pair let go. This
// binary links malloc and calloc through wrappers that can fail the next
// allocation of one size.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "FailingAlloc.h"
#include "Game.h"
#include "GameStates/gxGameState.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef ZabrinState Z;

namespace {

// The running game's state under the minigame.
struct RunningGame : gxGameState {
    void Update() override {}
};

class InterrogationStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        w.game()->ClearStateStack();
        w.game()->PushState(running = new RunningGame());
        victim = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(victim, nullptr);
        victim->position.Init(1000, 936, 0);
        w.Place(1000 * 65536 / 100, 1000 * 65536 / 100, 0, 0);
        w.hero->SetAnim(ZabrinAnim::INT_ZABRIN_GRAB_FRONT, CActor::ANIM_MODE);
        w.hero->SetState(Z::INTERROGATION);
        w.hero->m_victim = victim;
        victim->ActionInterrogate();
    }
    void TearDown() override
    {
        qvtest::FailNextAllocationOf(0);
        w.game()->ClearStateStack();
        w.hero->m_victim = nullptr;
    }
    // Frames until the grab has ended.
    void Grab()
    {
        for (int f = 0; f < 100 && w.hero->GetCurrentAnim() == ZabrinAnim::INT_ZABRIN_GRAB_FRONT &&
                        w.hero->m_state == Z::INTERROGATION;
             ++f)
            w.Play(1);
    }
    NpcWorld w;
    CActorHuman* victim = nullptr;
    RunningGame* running = nullptr;
};

} // namespace

TEST_F(InterrogationStart, TheGrabsEndPushesTheMinigameWithTheVictimHeld)
{
    Grab();
    gxGameState* top = w.game()->CurrentState();
    ASSERT_NE(top, running);
    EXPECT_TRUE(top->isKindOf(STATE_KIND_MINIGAME));
    EXPECT_EQ(w.hero->m_victim, victim);
    EXPECT_EQ(w.hero->m_state, Z::INTERROGATION);
    EXPECT_EQ(victim->GetState(), HumanState::INTERROGATION);
}

TEST_F(InterrogationStart, FailedAllocationPushesNothingAndLetsThePairGo)
{
    qvtest::FailNextAllocationOf(sizeof(CMinigameInterrogation));
    Grab();
    EXPECT_FALSE(qvtest::AllocationFailureArmed()); // the allocation was attempted and failed
    EXPECT_EQ(w.game()->CurrentState(), running); // the stack kept
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
    EXPECT_EQ(w.hero->m_victim, nullptr);
    EXPECT_EQ(victim->GetState(), HumanState::IDLE);
}
