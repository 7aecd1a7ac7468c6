// The story movie between missions and the end of the campaign, on a real game
// object with the virtual clock: what follows a movie (the next mission, a newly
// unlocked combat movie, the end screen), the mission's request that opens it,
// the back key, the dialogue table's timing and its wait for the voice's tap
// delay (the voice itself: tests/level/CutsceneVoiceTest), the sound cue that ends the loop music, the
// speaker faces, and the end screen's way back to the main menu.
#include "tests/menu/MenuTestSupport.h"

#include "MenuGameSupport.h"
#include "CPlayerProfile.h"
#include "GameStates/GS_LevelStates.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_EndGame.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_VideoCutscene.h"
#include "osp/Base.h"

namespace {

using namespace menutest;

class VideoCutscene : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(ingametest::AddLevelAndStorage(game));
        ASSERT_NE(game->pSoundManager, nullptr);
        ASSERT_NE(game->pLevel, nullptr);
        game->PushState(new GS_MainMenu());
    }
    // A movie without a clip file: it counts as finished at once.
    GS_VideoCutscene* Start(int level, int mission, int nextLevel, int nextMission)
    {
        game->nCurrentLevel = level;
        game->nCurrentMission = mission;
        game->pLevel->m_nextLevel = (u8)nextLevel;
        game->pLevel->m_nextMission = (u8)nextMission;
        auto* movie = new GS_VideoCutscene("no_such_movie", 47, -1);
        game->PushState(movie);
        return movie;
    }
    void Wait(int ms) { Osp::Base::Runtime::Thread::Sleep(ms); }
};

TEST_F(VideoCutscene, WhatFollowsTheMovie)
{
    struct Case {
        const char* what;
        int level, mission, nextLevel, nextMission;
    } cases[] = {
        { "the next mission", 1, 0, 1, 1 },
        { "a newly unlocked combat movie", 1, 1, 1, 2 },
        { "the end of the campaign", 13, 0, 255, 0 },
    };
    for (const Case& c : cases) {
        Start(c.level, c.mission, c.nextLevel, c.nextMission);
        EXPECT_EQ(game->m_frameLimit, FRAME_LIMIT_STARTUP) << c.what;
        Frame(Key_DS_B);
        gxGameState* top = game->CurrentState();
        if (c.nextLevel == 255)
            EXPECT_NE(dynamic_cast<GS_EndGame*>(top), nullptr) << c.what;
        else if (c.nextMission == 2)
            EXPECT_NE(dynamic_cast<CombatTutorial*>(top), nullptr) << c.what;
        else
            EXPECT_NE(dynamic_cast<GS_LoadLevel*>(top), nullptr) << c.what;
        EXPECT_EQ(game->m_frameLimit, FRAME_LIMIT_PLAY) << c.what;
        EXPECT_EQ(game->nCurrentLevel, c.nextLevel == 255 ? c.level : c.nextLevel) << c.what;
        while (!game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU))
            game->PopState();
    }
}

TEST_F(VideoCutscene, TheMissionsRequestReplacesTheRunningStateByTheMovie)
{
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    game->pLevel->m_nextLevel = 1;
    game->pLevel->m_nextMission = 1;
    gxGameState* running = game->CurrentState();
    GameLevelStates::s_instance.PlayVideoCutscene("no_such_movie", 47, -1);
    auto* movie = dynamic_cast<GS_VideoCutscene*>(game->CurrentState());
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(game->CurrentState(), running);
    EXPECT_STREQ(movie->m_szFileName, "no_such_movie");
    EXPECT_EQ(movie->m_nIntroMusicId, 47);
    EXPECT_EQ(movie->m_nLoopMusicId, -1);
    EXPECT_EQ(game->m_frameLimit, FRAME_LIMIT_STARTUP);
    Frame(Key_DS_B);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr) << "the next mission follows";
}

// Each movie's dialogue table by the level and mission it follows, a row each:
// the first line's text (0 when the table holds no line) and the music it gets.
TEST(VideoCutsceneDialogue, EachMovieHasItsTableAndTheFirstCampaignMovieItsMusic)
{
    struct Row {
        int level, mission;
        u16 firstText;
        int intro, loop;
    } rows[] = {
        {1, 0, 3084, 47, -1},  {1, 2, 6144, 42, 45},  {13, 0, 44041, 47, -1}, {13, 2, 44041, 47, -1},
        {8, 3, 0, 47, -1},     {8, 2, 3084, 47, -1},  {2, 3, 3084, 47, -1},
    };
    for (const Row& r : rows) {
        int intro = 47, loop = -1;
        const u16* table = GS_VideoCutscene::DialogueTable(r.level, r.mission, intro, loop);
        ASSERT_NE(table, nullptr);
        // Records of delay, text, side and action; the first only clears.
        const u16 firstText = table[4] == GS_VideoCutscene::END_OF_TABLE ? 0 : table[5];
        EXPECT_EQ(firstText, r.firstText) << r.level << "/" << r.mission;
        EXPECT_EQ(intro, r.intro) << r.level << "/" << r.mission;
        EXPECT_EQ(loop, r.loop) << r.level << "/" << r.mission;
    }
}

TEST_F(VideoCutscene, DialogueRecordsAreMinimumDelaysThatWaitForTheVoice)
{
    // The first table: a line after 3.5 s, cleared 6 s later, another 2 s later.
    GS_VideoCutscene* movie = Start(1, 0, 1, 1);
    EXPECT_EQ(game->m_MsgFaceSpriteID[0], 44 + 10);
    EXPECT_EQ(game->m_MsgFaceSpriteID[1], -1);
    Frame(); // the clearing record at 0 ms
    const u16* line = movie->m_pMsgPtr;
    movie->Resume(); // back on top, the movie keeps its place in the table
    EXPECT_EQ(movie->m_pMsgPtr, line);
    EXPECT_EQ(game->CurrentState(), movie);
    Wait(3000);
    Frame();
    EXPECT_EQ(movie->m_pMsgPtr, line) << "3 s: the line is not due yet";
    Wait(600);
    game->pSoundManager->m_nVoiceCoolDownTime = 2; // the tap delay after a voice line
    Frame();
    EXPECT_EQ(movie->m_pMsgPtr, line) << "the record waits for the voice's tap delay";
    game->pSoundManager->m_nVoiceCoolDownTime = 0;
    Frame();
    EXPECT_EQ(movie->m_pMsgPtr, line + 4) << "one record per update";
    // The clip is missing: the movie ends with its table.
    for (int i = 0; i < 10 && game->CurrentState() == movie; ++i) {
        Wait(3000);
        Frame();
    }
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr);
}

TEST_F(VideoCutscene, TheSoundCueEndsTheLoopMusicForGood)
{
    GS_VideoCutscene* movie = Start(1, 2, 1, 3);
    EXPECT_EQ(movie->m_nIntroMusicId, 42);
    EXPECT_EQ(movie->m_nLoopMusicId, 45);
    EXPECT_EQ(game->m_MsgFaceSpriteID[0], 44);
    EXPECT_EQ(game->m_MsgFaceSpriteID[1], 44 + 3);
    EXPECT_EQ(game->m_MsgFaceSpriteID[2], -1);
    for (int i = 0; i < 40 && movie->m_nLoopMusicId != -1; ++i) {
        Wait(10000);
        game->pSoundManager->m_nCurrentVoice = -1;
        game->pSoundManager->m_nVoiceCoolDownTime = 0;
        Frame();
    }
    EXPECT_EQ(movie->m_nLoopMusicId, -1);
    ASSERT_NE(movie->m_pMsgPtr, nullptr);
    EXPECT_EQ(movie->m_pMsgPtr[1], 6162) << "the last line follows the cue";
}

TEST_F(VideoCutscene, EndScreenUnlocksHardModeAndSavesOnTheWayToTheMainMenu)
{
    CPlayerProfile* profile = game->m_pPlayerProfile;
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->IsHardModeUnlocked());
    game->PushState(new GS_EndGame());
    Frames(3);
    Frame(Key_DS_A);
    EXPECT_TRUE(profile->IsHardModeUnlocked());
    EXPECT_NE(dynamic_cast<GS_WriteCardFromMenu*>(game->CurrentState()), nullptr);
    Frame();
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU));
}

} // namespace
