// The start of pickpocketing from the action key: the minigame pushed as the
// running game state with the NPC as the victim, and, when the game state cannot
// be allocated, nothing pushed (a null push would clear the state stack) and the
// hero left as it was. This binary links malloc and calloc through wrappers that
// can fail the next allocation of one size.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "FailingAlloc.h"
#include "Game.h"
#include "GameStates/gxGameState.h"
#include "HeroInteractionWorld.h"
#include "Level/Level.h"
#include "Minigames/CMinigame_Pickpocketing.h"

using qvtest::InteractionWorld;
typedef CActorHero C;

namespace {

// The running game's state under the minigame.
struct RunningGame : gxGameState {
    void Update() override {}
};

class PickpocketStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        w.game()->ClearStateStack();
        w.game()->PushState(running = new RunningGame());
        victim = w.Npc(CActorHuman::WP_CIVILIAN, 0, -100, 0);
        ASSERT_NE(victim, nullptr);
        victim->addActorFlag(ACTOR_FLAG_PICKPOCKETABLE);
        ASSERT_TRUE(victim->IsInPickpocketableState());
        w.hero->SearchForInteractionableActors();
        ASSERT_EQ(w.Entry(C::IA_PICKPOCKET), victim);
        ASSERT_EQ(w.Icon(), 4);
    }
    void TearDown() override
    {
        qvtest::FailNextAllocationOf(0);
        w.game()->ClearStateStack();
        w.hero->m_victim = nullptr;
    }
    InteractionWorld w;
    CActorHuman* victim = nullptr;
    RunningGame* running = nullptr;
};

} // namespace

TEST_F(PickpocketStart, ActionKeyPushesTheMinigameWithTheVictim)
{
    w.hero->HandleActionKey(false);
    gxGameState* top = w.game()->CurrentState();
    ASSERT_NE(top, running);
    EXPECT_TRUE(top->isKindOf(STATE_KIND_MINIGAME));
    EXPECT_TRUE(static_cast<CPickpocketMiniGame*>(top)->IsVictim(victim));
    EXPECT_EQ(w.hero->m_victim, victim);
    EXPECT_EQ(w.level()->m_interactionIcon, -1);
    EXPECT_EQ(w.level()->m_nInteractionFr, 5);
}

TEST_F(PickpocketStart, FailedAllocationPushesNothingAndLeavesTheHero)
{
    qvtest::FailNextAllocationOf(sizeof(CPickpocketMiniGame));
    w.hero->HandleActionKey(false);
    EXPECT_FALSE(qvtest::AllocationFailureArmed()); // the allocation was attempted and failed
    EXPECT_EQ(w.game()->CurrentState(), running); // the stack kept
    EXPECT_EQ(w.hero->m_victim, nullptr);
    EXPECT_EQ(w.level()->m_interactionIcon, 4);
    EXPECT_EQ(w.hero->m_state, ZabrinState::IDLE);
}

TEST_F(PickpocketStart, OfferedOnlyToAHeroOnFootAndACalmNpc)
{
    w.Stand(0, ZabrinState::COMBAT_IDLE, ZabrinAnim::SW_IDLE);
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_PICKPOCKET), nullptr);
    w.Stand(0, ZabrinState::WALK, ZabrinAnim::WALK);
    victim->SetState(HumanState::SUSPICIOUS);
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_PICKPOCKET), nullptr);
}
