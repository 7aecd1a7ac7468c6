// A message over the running rooftops mission as a player meets it: the box
// stands at the top of the screen and is drawn over the HUD's corner (the pause
// mark and the weapon button show through it, dimmed), and a tap on the top of
// the interaction prompt, just below the box, starts the prompt's stealth kill.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "GameStates/GS_Run.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "GlTestContext.h"
#include "RooftopsGlPlayer.h"
#include "SampleLevel.h"
#include "Sprite.h"
#include "TouchInput.h"

namespace {

typedef ZabrinState Z;

enum {
    SLOT_HUD = 26,
    SLOT_MESSAGE = 75,
    FACE_SLOT = 44 + (int)mkdata::SAMPLE_FACE,
    TO_PLUS_X = 1024, // the guards look along the course: the hero comes up behind
    BEHIND_CM = 100,
    FINGER = 1,
    INTERACTION_BUTTON = 4,
    WEAPON_X = 40, WEAPON_Y = 50, WEAPON_SIZE = 56, // the weapon button's place
    BOX_BORDER = 4,                                 // the box's own edge, inside its corner
    BOX_EDGE = 8,                                   // its edge and the line inside it, along its foot
    LIGHT = 450,                                    // r + g + b of the buttons' light strokes
};

class SampleMessageHud : public qvtest::RooftopsGlPlayer {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpWithSprites({SLOT_HUD, FACE_SLOT}));
        game->PushState(new GS_Run(false));
        game->initKeyZones();
        m_touchManager = new CTouchManager();
    }
    void TearDown() override
    {
        delete m_touchManager;
        m_touchManager = nullptr;
        if (game)
            game->destroyKeyZones();
        RooftopsGlPlayer::TearDown();
    }

    // One frame of the game as the platform runs it: the queued touches, the
    // keys, the running state's update and drawing.
    void GameFrame()
    {
        g_lib3DGL->ClearQuads();
        game->TimerCallback();
        g_lib3DGL->Flush2D();
    }

    // A message that stays until it is skipped, its face on the right.
    void ShowMessage()
    {
        static const unsigned short text[] = {'Y', 'o', 'u', ' ', 't', 'a', 'k', 'e', ' ', '5', 0};
        level->Message_Set(const_cast<unsigned short*>(text), false, mkdata::SAMPLE_FACE, false);
        level->m_messageTimer = 0;
    }

    CActorHuman* GuardInTheYard() const
    {
        CActorHuman* last = nullptr;
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i) {
            auto* npc = static_cast<CActorHuman*>(level->GetActor(ACTOR_TYPE_HUMAN, i));
            if (npc && npc->IsActive() && npc->m_actorType == NPC_KIND_GUARD && (!last || npc->position.x > last->position.x))
                last = npc;
        }
        return last;
    }
};

// The display pixels of a logical rectangle of the last frame, row by row.
std::vector<qvtest::Rgba> Corner(int w, int h)
{
    return qvtest::ReadRegion(0, 0, qvtest::DisplayX(w), qvtest::DisplayY(h));
}

int Brightness(const qvtest::Rgba& p)
{
    return p.r + p.g + p.b;
}

TEST_F(SampleMessageHud, TheMessageBoxIsDrawnOverTheHudsCorner)
{
    // The hero holds daggers: the weapon button shows beside the pause mark.
    hero->m_weaponNumUses[0] = 5;
    GameFrame();
    int boxW = 0, boxH = 0;
    game->pSprites[SLOT_MESSAGE]->ComputeFrameWH(0, boxW, boxH);
    ASSERT_GT(boxH, WEAPON_Y);
    const std::vector<qvtest::Rgba> bare = Corner(WEAPON_X + WEAPON_SIZE, boxH);
    ShowMessage();
    GameFrame();
    const std::vector<qvtest::Rgba> covered = Corner(WEAPON_X + WEAPON_SIZE, boxH);
    // The buttons' light pixels, inside the box's border, are dimmed by the box
    // laid over them; a button drawn over the box would keep them as they were.
    const int w = qvtest::DisplayX(WEAPON_X + WEAPON_SIZE), border = qvtest::DisplayX(BOX_BORDER);
    int light = 0, dimmed = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        const int x = (int)i % w, y = (int)i / w;
        if (x < border || y < border || y >= qvtest::DisplayY(boxH - BOX_EDGE) || Brightness(bare[i]) < LIGHT)
            continue;
        ++light;
        dimmed += Brightness(covered[i]) * 4 < Brightness(bare[i]) * 3;
    }
    ASSERT_GT(light, 20) << "no buttons in the corner";
    EXPECT_GT(dimmed * 10, light * 9) << dimmed << " of " << light << " light pixels dimmed";
}

TEST_F(SampleMessageHud, ATapOnTheKillPromptUnderAMessageStartsTheKill)
{
    CActorHuman* guard = GuardInTheYard();
    ASSERT_NE(guard, nullptr);
    StandBefore(guard->position.x, guard->position.y, TO_PLUS_X, BEHIND_CM, guard->position.z);
    ShowMessage();
    KeyZone* prompt = s_keyzones[INTERACTION_BUTTON];
    ASSERT_NE(prompt, nullptr);
    for (int i = 0; i < WAIT_FRAMES && !prompt->isActive; ++i)
        GameFrame();
    ASSERT_TRUE(prompt->isActive) << "no prompt offered";
    ASSERT_EQ(hero->m_interactionableActors[CActorHero::IA_STEALTH_KILL], guard);
    ASSERT_NE(level->m_isMessageActive, 0);
    // Let the message become skippable, as it is after a moment on screen.
    for (int i = 0; i < 30; ++i)
        GameFrame();
    ASSERT_TRUE(level->m_bMsgSkippable);

    // The prompt's upper part, just inside its rectangle.
    const int x = (prompt->x1 + prompt->x2) / 2, y = prompt->y1 + 4;
    m_touchManager->AddRawTouch(FINGER, TOUCH_EVENT_DOWN, x, y);
    GameFrame();
    m_touchManager->AddRawTouch(FINGER, TOUCH_EVENT_UP, x, y);
    GameFrame();
    EXPECT_EQ(hero->m_state, Z::QUORVANATE);
    EXPECT_EQ(hero->m_victim, guard);
}

} // namespace
