// The minigames in a started mission: success runs the victim's script (here
// actions that set the profile's minigame configurations), failure does not, and
// both leave the pair of actors idle.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "GameGlFixture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "MinigameTestSupport.h"
#include "MinigameWriter.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "Minigames/CMinigame_Pickpocketing.h"
#include "PickpocketTestSupport.h"
#include "StartedMission.h"
#include "common/FileNames.h"

using namespace minigametest;

namespace {

// Script indexes 0 and 1 follow the order of r.scripts below.
enum { ACT_INTERROGATION_CONFIG = 322, ACT_PICKPOCKET_CONFIG = 338, SCRIPT_PICKPOCKET = 0, SCRIPT_INTERROGATION = 1 };

datakit::MissionResource Mission()
{
    datakit::MissionResource r;
    // The hero's start waypoint is required for StartMission to place the hero.
    r.waypoints = {Wp(WP_HERO_START, 500, 300)};
    datakit::ResScript pickpocket, interrogation;
    pickpocket.actions.push_back({ACT_PICKPOCKET_CONFIG, {3}});
    interrogation.actions.push_back({ACT_INTERROGATION_CONFIG, {4}});
    // The values 3 and 4 differ from the fixture's starting 0, so a changed configuration shows
    // that the script ran.
    r.scripts = {pickpocket, interrogation};
    return r;
}

class VictimScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        // The mission is loaded and then put through the default start steps.
        world = StartMission(Mission());
        ASSERT_NE(world, nullptr);
        game = world->game;
        game->ClearStateStack();
        hero = world->level->HeroActor();
        ASSERT_NE(hero, nullptr);
        victim = new CActorHuman();
        victim->SetActorType(ACTOR_TYPE_HUMAN);
        profile = game->m_pPlayerProfile;
        // Marking both tutorials as played keeps either minigame from opening a tutorial.
        profile->m_interrogationTutorialPlayed = profile->m_pickpockTutorialPlayed = 1;
        profile->m_interrogationConfiguration = profile->m_pickpocketConfiguration = 0;
        NoTouch();
    }
    void TearDown() override
    {
        NoTouch();
        game->ClearStateStack();
        // The hero's link to the victim is cleared before the victim is deleted.
        hero->m_victim = nullptr;
        delete victim;
    }
    // Unlike the other fixture's Frame, this one never renders, and it requires a current state.
    void Frame(int tapX = -1, int tapY = -1)
    {
        if (tapX >= 0)
            Press(0, tapX, tapY);
        game->_nFrameCounter++;
        game->CurrentState()->Update();
        g_lib3DGL->ClearQuads();
        NoTouch();
    }
    // Plays a one-circle interrogation: its circle tapped in time, or the clock run out.
    void Interrogate(bool win)
    {
        // The layout has a single circle at (200, 150). The tap below therefore aims there.
        ASSERT_NO_FATAL_FAILURE(LoadSlot(*world, 33, datakit::InterrogationLayoutSheet({{200, 150}}, 8)));
        world->Put(KFile_Interrogation, datakit::BuildInterrogationConfigs({{45, {}}, {45, {{1, 0, 50, -1}}}}));
        // The hero's victim is set before the push, and the tests later check that the game's end
        // clears it.
        hero->m_victim = victim;
        game->PushState(new CMinigameInterrogation(1));
        auto* s = static_cast<CMinigameInterrogation*>(game->CurrentState());
        // The first tap leaves the intro. The loop then waits out the countdown.
        Frame(240, 160);
        while (s->m_minigameState == CMinigameInterrogation::ST_COUNTDOWN)
            Frame();
        if (!win)
            s->m_minigameTimer = 5; // the clock runs out before the circle is gone
        for (int i = 0; i < 100 && s->m_minigameState == CMinigameInterrogation::ST_PLAY; i++) {
            // The circle is tapped only once its radius drops below 30 while it is still pending.
            // Any other frame goes by untapped.
            const bool tap = win && s->m_circleSettings[0].currentRadius < 30 &&
                             s->m_pointsStatus[0] == CMinigameInterrogation::PT_PENDING;
            Frame(tap ? 200 : -1, 150);
        }
        ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_RESULT);
        // A tap on the result screen pops the state.
        Frame(240, 160);
        EXPECT_EQ(game->CurrentState(), nullptr);
    }

    std::unique_ptr<qvtest::LevelWorld> world;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;
    CActorHuman* victim = nullptr;
    CPlayerProfile* profile = nullptr;
};

TEST_F(VictimScript, ASuccessfulInterrogationRunsTheVictimsScript)
{
    victim->m_actorScript = SCRIPT_INTERROGATION;
    ASSERT_NO_FATAL_FAILURE(Interrogate(true));
    EXPECT_EQ(profile->m_interrogationConfiguration, 4);
    EXPECT_EQ(hero->m_victim, nullptr) << "the hero lets go of its victim";
    // Both the hero and the victim must be idle after the game ends.
    EXPECT_EQ(hero->m_state, ZabrinState::IDLE);
    EXPECT_EQ(victim->m_state, HumanState::IDLE);
}

TEST_F(VictimScript, AFailedInterrogationRunsNoScript)
{
    victim->m_actorScript = SCRIPT_INTERROGATION;
    ASSERT_NO_FATAL_FAILURE(Interrogate(false));
    EXPECT_EQ(profile->m_interrogationConfiguration, 0);
    EXPECT_EQ(hero->m_victim, nullptr);
}

TEST_F(VictimScript, ASuccessfulTheftRunsTheVictimsScript)
{
    victim->m_actorScript = SCRIPT_PICKPOCKET;
    // The victim's AI state starts at 1, so that the 3 checked after the push shows the minigame
    // changed it.
    victim->m_ai_state = 1;
    ASSERT_NO_FATAL_FAILURE(LoadSlot(*world, SPRITE_SLOT_PICKPOCKET,
                                     datakit::PickpocketSheet(FieldShapes(), {{Bag(), Key(150, 150), Exit(260, 200)}}),
                                     SPRITE_PICKPOCKET_MASK_MODULES));
    game->PushState(new CPickpocketMiniGame(0, 0, victim, hero, CPickpocketMiniGame::START_TIME, 0));
    auto* s = static_cast<CPickpocketMiniGame*>(game->CurrentState());
    EXPECT_EQ(victim->m_ai_state, 3) << "the victim stands still while robbed";
    // The game is jumped straight into play with the win already set, and the frames below carry
    // it to its end.
    s->m_drawState = CPickpocketMiniGame::ST_PLAY;
    s->m_bVictory = 1;
    for (int i = 0; i < 100 && game->CurrentState(); i++)
        Frame();
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(profile->m_pickpocketConfiguration, 3);
}

TEST_F(VictimScript, WinningTheFirstTimeTutorialOnItsMissionIsTheTheftEvenWithoutANextField)
{
    // The sheet holds configuration 0 only: the one after the tutorial's is refused.
    profile->m_pickpockTutorialPlayed = 0;
    // Level 1, mission 0 with an unplayed tutorial makes this theft the first-time tutorial.
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    victim->m_actorScript = SCRIPT_PICKPOCKET;
    ASSERT_NO_FATAL_FAILURE(LoadSlot(*world, SPRITE_SLOT_PICKPOCKET,
                                     datakit::PickpocketSheet(FieldShapes(), {{Bag(), Key(150, 150), Exit(260, 200)}}),
                                     SPRITE_PICKPOCKET_MASK_MODULES));
    game->PushState(new CPickpocketMiniGame(0, 0, victim, hero, CPickpocketMiniGame::START_TIME, 0));
    auto* s = static_cast<CPickpocketMiniGame*>(game->CurrentState());
    ASSERT_TRUE(s->m_firstPickpocket);
    s->m_drawState = CPickpocketMiniGame::ST_PLAY;
    s->m_bVictory = 1; // the tutorial's game won
    Frame();
    ASSERT_EQ(game->CurrentState(), s);
    EXPECT_EQ(s->m_drawState, CPickpocketMiniGame::ST_TUT_DONE);
    // Winning the tutorial tries configuration 1, which the one-configuration sheet refuses.
    EXPECT_TRUE(s->m_bFieldRefused) << "configuration 1 does not exist";
    Frame(240, 160);
    // The tap on the tutorial-done screen must go on to the result with the win intact instead of
    // ending the theft as a failure.
    ASSERT_EQ(game->CurrentState(), s) << "the win stands";
    EXPECT_EQ(s->m_drawState, CPickpocketMiniGame::ST_RESULT);
    for (int i = 0; i < 100 && game->CurrentState(); i++)
        Frame();
    EXPECT_EQ(game->CurrentState(), nullptr);
    // Configuration 3 comes from script 0, so the theft counted as a success.
    EXPECT_EQ(profile->m_pickpocketConfiguration, 3) << "the victim's script ran";
    EXPECT_EQ(profile->m_pickpockTutorialPlayed, 1);
}

} // namespace
