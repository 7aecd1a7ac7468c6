// Dialogue messages and tutorial prompts on a level as the game has it: when a
// message becomes skippable, what a skip does, display times, dialogue lines and
// faces, and which prompts show, when they end and what they leave behind.
#include <gtest/gtest.h>

#include "Actors/Hero/ZabrinState.h"
#include "CPlayerProfile.h"
#include "FakeLevelHero.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Lib3D/Camera.h"

using leveltest::FakeLevelHero;
using qvtest::LevelWorld;

namespace {

class MessageTutorial : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = new LevelWorld();
        ASSERT_TRUE(world->ok());
        game = world->game;
        level = world->level;
        hero.position = Vector3d(500, 500, 0);
        level->SetHero(&hero);
        level->pCamera = &renderer;
        level->m_pGameCamera = new CGameCamera(level);
        game->m_pPlayerProfile->m_nTutorialFlags = 0;
        game->_keysPressed = game->_keysCurrent = 0;
        text[0] = 'H';
        text[1] = 'i';
    }
    void TearDown() override
    {
        level->SetHero(nullptr);
        game->m_pInputJoystick = nullptr;
        delete world;
    }
    // Paints frames until the message can be skipped: the frame number, or 0.
    int FramesUntilSkippable()
    {
        for (int frame = 1; frame <= 100; ++frame) {
            level->Message_Paint(false);
            if (level->m_bMsgSkippable)
                return frame;
        }
        return 0;
    }
    u32& Shown() { return game->m_pPlayerProfile->m_nTutorialFlags; }

    LevelWorld* world = nullptr;
    cGame* game = nullptr;
    Level* level = nullptr;
    FakeLevelHero hero;
    CCamera renderer;
    unsigned short text[8] = {};
};

TEST_F(MessageTutorial, SkippableFromFrame26OrFrame25ForACutscenesFirstMessage)
{
    level->Message_Set(text, true, 3, false);
    EXPECT_EQ(FramesUntilSkippable(), 26);
    level->Message_Set(text, true, 3, false);
    level->m_bIsFirstMessage = 1;
    EXPECT_EQ(FramesUntilSkippable(), 25);
    EXPECT_EQ(level->m_bIsFirstMessage, 0);
}

TEST_F(MessageTutorial, ASkipClosesTheMessageOnTheNextFrame)
{
    level->Message_Set(text, true, 3, false);
    game->_keysPressed = Key_DS_A;
    for (int frame = 1; frame < 26; ++frame)
        level->Message_Paint(false);
    EXPECT_EQ(level->m_skipMessage, 0); // not yet skippable
    level->Message_Paint(false);
    EXPECT_EQ(level->m_skipMessage, 1);
    EXPECT_EQ(level->m_bHasPressedSkipButton, 1);
    EXPECT_EQ(hero.dontKick, 5);
    game->_keysPressed = 0;
    level->Message_Paint(false);
    EXPECT_EQ(level->m_isMessageActive, 0);
    EXPECT_EQ(game->m_bMustSwitchPalettes, 1);
}

TEST_F(MessageTutorial, ASkipWhileDeadRestartsAtOnce)
{
    hero.Stay(ZabrinState::DEAD);
    hero.m_timer = 150;
    level->Message_Set(text, true, 3, false);
    level->m_skipMessage = 1;
    level->Message_Paint(false);
    EXPECT_EQ(hero.m_timer, 0);
    EXPECT_EQ(level->m_isMessageActive, 1); // no display time was given
}

TEST_F(MessageTutorial, DisplayTimes)
{
    // None: the message stays until skipped or closed.
    level->Message_Set(text, false, 3, false);
    for (int frame = 0; frame < 300; ++frame)
        level->Message_Paint(false);
    EXPECT_EQ(level->m_isMessageActive, 1);

    // 75 frames: closed by the 75th paint.
    level->Message_Set(text, false, 3, false);
    level->m_messageTimer = Level::MESSAGE_DEFAULT_FRAMES;
    for (int frame = 1; frame < 75; ++frame)
        level->Message_Paint(false);
    EXPECT_EQ(level->m_isMessageActive, 1);
    level->Message_Paint(false);
    EXPECT_EQ(level->m_isMessageActive, 0);

    // Closed from outside: painted once more, then gone.
    level->Message_Set(text, false, 3, false);
    level->Message_Deactivate();
    EXPECT_EQ(level->m_isMessageActive, -1);
    level->Cutscene_Paint();
    EXPECT_EQ(level->m_isMessageActive, 0);
}

TEST_F(MessageTutorial, OneMessageIsShownOncePerRun)
{
    level->Message_Set(32777, true, 3, false);
    EXPECT_EQ(level->m_isMessageActive, 1);
    level->Message_Deactivate();
    level->Cutscene_Paint();
    level->Message_Set(32777, true, 3, false);
    EXPECT_EQ(level->m_isMessageActive, 0);
    level->Message_Set(32777 - 1, true, 3, false);
    EXPECT_EQ(level->m_isMessageActive, 1);
}

TEST_F(MessageTutorial, OneVoiceLineCanBeSuppressed)
{
    game->no_VoiceSound_inCombat = true;
    level->Message_Set(text, true, 3, false); // a text has no voice line
    EXPECT_TRUE(game->no_VoiceSound_inCombat);
    level->Message_Set(200, true, 3, false);
    EXPECT_FALSE(game->no_VoiceSound_inCombat);
    EXPECT_EQ(level->m_isMessageActive, 1);
}

TEST_F(MessageTutorial, DialogueLinesAndFaces)
{
    // A single speaker: line 0, its face in the first message-face slot.
    level->Message_Set(text, true, 3, false);
    EXPECT_EQ(level->m_nMsgFaceID[0], 3);
    EXPECT_EQ(level->m_nMsgFaceID[1], -1);
    EXPECT_EQ(game->m_MsgFaceSpriteID[0], 47);
    EXPECT_EQ(level->m_currentFacePosX, -67); // the face is not loaded: default width
    EXPECT_EQ(level->m_nMsgString[0], text);

    // A second speaker answers on line 1; line 0 keeps its face but not its text.
    unsigned short answer[4] = {'O', 'k'};
    level->Message_Set(answer, false, 4, true);
    EXPECT_EQ(level->m_nMsgFaceID[0], 3);
    EXPECT_EQ(level->m_nMsgFaceID[1], 4);
    EXPECT_EQ(level->m_nMsgString[0], nullptr);
    EXPECT_EQ(level->m_nMsgString[1], answer);
    EXPECT_EQ(level->m_currentFacePosX, 480);
    EXPECT_EQ(level->m_lastMessageIdx, 1);

    // The first speaker again: back on line 0.
    level->Message_Set(text, true, 3, true);
    EXPECT_EQ(level->m_nMsgString[0], text);
    EXPECT_EQ(level->m_nMsgString[1], nullptr);

    // Face ids past the sprite slots are no face.
    level->Message_Set(text, true, 120, false);
    EXPECT_EQ(level->m_nMsgFaceID[0], -1);
    for (s16 slot : game->m_MsgFaceSpriteID)
        EXPECT_EQ(slot, -1);
    for (int frame = 0; frame < 3; ++frame)
        level->Message_Paint(false); // nothing to draw, nothing read out of range
}

TEST_F(MessageTutorial, CounterPromptComesAtTheThirdBlock)
{
    level->StartTutorial(784);
    EXPECT_EQ(Shown(), 0u); // the block prompt was not shown yet
    Shown() = 128 | 8;
    level->StartTutorial(784);
    EXPECT_EQ(Shown() & (16 | 256 | 512), 16u);
    EXPECT_EQ(level->GetTutorialActive(), 0);
    level->StartTutorial(784);
    EXPECT_EQ(Shown() & (16 | 256 | 512), 16u | 256u);
    EXPECT_EQ(level->GetTutorialActive(), 0);
    level->StartTutorial(784);
    EXPECT_EQ(level->GetTutorialActive(), 512);
    EXPECT_EQ(level->m_pGameCamera->GetState(), CGameCamera::CAM_TUTORIAL_ZOOM_IN);
    level->m_nTutorialActive = 0;
    level->StartTutorial(784);
    EXPECT_EQ(level->GetTutorialActive(), 0);
}

TEST_F(MessageTutorial, PromptPrerequisites)
{
    struct Case {
        const char* what;
        u32 shown;
        int crossbowUses;
        int request;
        int active;
        u32 shownAfter;
    } const cases[] = {
        {"crossbow without bolts", 0, 0, 32, 0, 0},
        {"crossbow", 0, 3, 32, 32, 32},
        {"aiming before the crossbow", 0, 3, 64, 0, 0},
        {"aiming", 32, 3, 64, 64, 32 | 64},
        {"block before its announcement", 0, 3, 128, 0, 0},
        {"block", 8, 3, 128, 128, 8 | 128},
        {"announcement only", 0, 3, 8, 0, 8},
        {"shown already", 4, 3, 4, 0, 4},
        {"a bit without a prompt", 0, 3, 16, 0, 0},
        {"final message", 0, 3, 65536, 65536, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown() = c.shown;
        hero.crossbowUses = c.crossbowUses;
        level->m_nTutorialActive = 0;
        level->StartTutorial(c.request);
        EXPECT_EQ(level->GetTutorialActive(), c.active);
        EXPECT_EQ(Shown(), c.shownAfter);
    }
    EXPECT_EQ(level->m_messageTimer, 75); // the final message's display time
}

TEST_F(MessageTutorial, OrbPromptsShowOnlyInLevelOne)
{
    game->nCurrentLevel = 2;
    level->StartTutorial(1);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(level->GetTutorialActive(), 0);
    EXPECT_EQ(level->m_isMessageActive, 0);

    game->nCurrentLevel = 1;
    level->StartTutorial(2);
    EXPECT_EQ(level->GetTutorialActive(), 2);
    EXPECT_EQ(level->m_isMessageActive, 1);
    EXPECT_EQ(level->m_nMsgFaceID[0], 10);
    // It ends when its message closes, and the skill-tree prompt follows.
    EXPECT_FALSE(level->UpdateTutorial());
    EXPECT_EQ(level->GetTutorialActive(), 2);
    level->Message_Deactivate();
    EXPECT_FALSE(level->UpdateTutorial());
    EXPECT_EQ(level->GetTutorialActive(), 16384);
}

TEST_F(MessageTutorial, StartReleasesTheStick)
{
    CInputJoystick stick(100, 220, 0, false);
    ASSERT_TRUE(stick.AssignTouchId(1));
    game->m_pInputJoystick = &stick;
    level->StartTutorial(4);
    EXPECT_FALSE(stick.HasTouchAssigned());
    EXPECT_EQ(level->GetTutorialActive(), 4);
}

TEST_F(MessageTutorial, PromptsEndOnTheirAction)
{
    struct Case {
        int bit;
        u32 shown;
        int pressed, held;
        int framesBefore; // frames of the prompt before the key
        bool ends;
    } const cases[] = {
        {4, 0, Key_DS_Y, 0, 0, true},
        {4, 0, KEY_TOGGLE_SWORD, 0, 0, true},
        {4, 0, Key_DS_A, 0, 0, false},
        {32, 0, KEY_TOGGLE_CROSSBOW, 0, 0, true},
        {64, 32, Key_DS_B, 0, 0, true},
        {128, 8, 0, Key_DS_BLOCK, 5, false},
        {128, 8, 0, Key_DS_BLOCK, 16, true},
        // The counter prompt, after the block prompt and two blocks: an attack key
        // once it has shown long enough.
        {512, 128 | 8 | 16 | 256, Key_DS_X, 0, 5, false},
        {512, 128 | 8 | 16 | 256, Key_DS_X, 0, 16, true},
        {512, 128 | 8 | 16 | 256, Key_DS_Y, 0, 16, true},
        {512, 128 | 8 | 16 | 256, Key_DS_A, 0, 16, false},
        {1024, 0, Key_DS_A, 0, 0, true},
        {4096, 0, KEY_TOGGLE_SMOKE_BOMB, 0, 0, true},
        {8192, 0, Key_DS_Y, 0, 0, true},
        {16384, 0, Key_DS_A, 0, 0, false},
    };
    hero.crossbowUses = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        Shown() = c.shown;
        level->m_nTutorialActive = 0;
        level->StartTutorial(c.bit);
        ASSERT_EQ(level->GetTutorialActive(), c.bit);
        game->_keysPressed = game->_keysCurrent = 0;
        for (int i = 0; i < c.framesBefore; ++i)
            EXPECT_FALSE(level->UpdateTutorial());
        game->_keysPressed = c.pressed;
        game->_keysCurrent = c.pressed | c.held;
        EXPECT_EQ(level->UpdateTutorial(), c.ends);
        EXPECT_EQ(level->GetTutorialActive(), c.ends ? 0 : c.bit);
        if (c.ends) {
            EXPECT_EQ(level->m_pGameCamera->GetState(), CGameCamera::CAM_NORMAL);
        }
    }
    // The interaction prompt shows its icon while it waits.
    Shown() = 0;
    level->m_nTutorialActive = 0;
    level->StartTutorial(1024);
    game->_keysPressed = 0;
    level->UpdateTutorial();
    EXPECT_EQ(level->GetInteractionIcon(), 20);
    // The final message ends on any key without a frame of play.
    level->m_nTutorialActive = 65536;
    game->_keysPressed = Key_DS_X;
    EXPECT_FALSE(level->UpdateTutorial());
    EXPECT_EQ(level->GetTutorialActive(), 0);
}

} // namespace
