// The rooftops' scribe questioned through the running level, as a player does
// it: the hero walks up behind him in his zone and the action key grabs him; the
// grab opens the interrogation, played with the finger to its result; then the
// hero walks off and back into the zone. A scribe who has told what he knows is
// not questioned again (his script ends his zone); one whose questioning failed
// may be questioned anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "RooftopsGlPlayer.h"
#include "TouchInput.h"

namespace {

typedef ZabrinState Z;
typedef CMinigameInterrogation MI;

enum {
    SLOT_INTERROGATION_SCENE = 33,
    SLOT_INTERROGATION_UI = 34,
    TO_PLUS_X = 1024, // the way the scribe looks: the hero comes up behind him
    TO_MINUS_X = 3072,
    APPROACH_CM = 250,
    WALK_OFF_FRAMES = 30,
    MINIGAME_FRAMES = 1500,
    TAP_RADIUS = 30, // a circle is tapped once it has shrunk below this
    CONTINUE_X = 240, CONTINUE_Y = 160,
    INTERROGATE_REACH_CM = 170,
};

class SampleScribe : public qvtest::RooftopsGlPlayer {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpWithSprites({SLOT_INTERROGATION_SCENE, SLOT_INTERROGATION_UI}));
        // A player who had the lesson at an earlier questioning.
        game->m_pPlayerProfile->m_interrogationTutorialPlayed = 1;
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i) {
            auto* npc = static_cast<CActorHuman*>(level->GetActor(ACTOR_TYPE_HUMAN, i));
            if (npc && npc->IsActive() && npc->m_actorType == NPC_KIND_CIVILIAN2)
                scribe = npc;
        }
        ASSERT_NE(scribe, nullptr);
    }

    int DistanceToScribeCm() const
    {
        const long long dx = scribe->position.x - hero->position.x, dy = scribe->position.y - hero->position.y;
        return (int)std::sqrt((double)(dx * dx + dy * dy));
    }

    // Walks toward +x with the key a player holds, and presses the action key on
    // a frame after one in which the interrogation was offered; whether the grab
    // began. `closest` gets the nearest the hero came to the scribe.
    bool WalkUpAndGrab(int& closest)
    {
        const int toward = KeyToward(TO_PLUS_X);
        closest = DistanceToScribeCm();
        for (int i = 0; i < WAIT_FRAMES && hero->m_state != Z::INTERROGATION; ++i) {
            const bool offered = hero->m_interactionableActors[CActorHero::IA_INTERROGATE] == scribe;
            Frame(offered ? 0 : toward, offered ? (int)Key_DS_A : 0);
            closest = std::min(closest, DistanceToScribeCm());
        }
        return hero->m_state == Z::INTERROGATION;
    }

    // The grab plays out in the level until the minigame is on top; then it is
    // played with the finger to its result and left: each circle tapped once it
    // is the oldest on screen and small enough, or none. The result's status.
    int PlayTheMinigame(bool tapCircles)
    {
        EXPECT_TRUE(Until(0, [&] { return game->CurrentState() != nullptr; })) << "no minigame";
        gxGameState* top = game->CurrentState();
        if (!top || !top->isKindOf(STATE_KIND_MINIGAME))
            return -1;
        auto* s = static_cast<MI*>(top);
        int status = -1;
        game->_keysCurrent = game->_keysPressed = 0;
        for (int f = 0; f < MINIGAME_FRAMES && game->CurrentState() == s; ++f) {
            if (s->m_minigameState == MI::ST_INTRO || s->m_minigameState == MI::ST_RESULT) {
                status = s->m_minigameStatus;
                qvtest::Press(0, CONTINUE_X, CONTINUE_Y);
            } else if (tapCircles && s->m_minigameState == MI::ST_PLAY && s->m_nbPointsOnScreen > 0) {
                const int slot = s->m_pointsOnScreenStartIndex;
                const CIRCLE& c = s->m_circleSettings[s->m_pointsOnScreenIDX[slot]];
                if (s->m_pointsStatus[slot] == MI::PT_PENDING && c.currentRadius < TAP_RADIUS)
                    qvtest::Press(0, c.positionX, c.positionY);
            }
            game->_nFrameCounter++;
            s->Update();
            if (game->CurrentState() == s)
                s->Render();
            g_lib3DGL->ClearQuads();
            qvtest::NoTouch();
        }
        EXPECT_EQ(game->CurrentState(), nullptr) << "the minigame did not end";
        return status;
    }

    // The hero comes up behind the scribe and questions him, winning or losing;
    // then he walks off out of reach and back up to him: after a win no
    // interrogation is offered; after a loss it is, and is won.
    void QuestionWalkOffAndComeBack(bool win)
    {
        StandBefore(scribe->position.x, scribe->position.y, TO_PLUS_X, APPROACH_CM, scribe->position.z);
        int closest = 0;
        ASSERT_TRUE(WalkUpAndGrab(closest)) << "no interrogation offered; came within " << closest << " cm";
        EXPECT_EQ(hero->m_victim, scribe);
        EXPECT_EQ(PlayTheMinigame(win), win ? MI::STATUS_SUCCESS : MI::STATUS_FAILURE);
        EXPECT_EQ(hero->m_state, Z::IDLE);
        EXPECT_EQ(scribe->GetState(), HumanState::IDLE);

        for (int i = 0; i < WALK_OFF_FRAMES; ++i)
            Frame(KeyToward(TO_MINUS_X));
        EXPECT_GT(DistanceToScribeCm(), INTERROGATE_REACH_CM) << "the hero did not walk off";
        const bool again = WalkUpAndGrab(closest);
        EXPECT_LE(closest, INTERROGATE_REACH_CM) << "the hero did not come back up to the scribe";
        EXPECT_EQ(again, !win);
        if (again) {
            EXPECT_EQ(PlayTheMinigame(true), MI::STATUS_SUCCESS);
        } else {
            EXPECT_EQ(game->CurrentState(), nullptr) << "a minigame opened";
        }
        EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    }

    CActorHuman* scribe = nullptr;
};

TEST_F(SampleScribe, AScribeWhoToldWhatHeKnowsIsNotQuestionedAgain)
{
    ASSERT_NO_FATAL_FAILURE(QuestionWalkOffAndComeBack(true));
}

TEST_F(SampleScribe, AScribeWhoHeldOutIsQuestionedAgainAndThenTells)
{
    ASSERT_NO_FATAL_FAILURE(QuestionWalkOffAndComeBack(false));
}

} // namespace
