// The pause menu and its three questions on a real game object with small menu
// art: the entries, the hidden one, resuming with the back button and the start
// key, the taps during the slide-in, and the confirmations that unwind the stack
// to the main menu and start the save or the mission's reload.
#include "tests/menu/MenuTestSupport.h"

#include "MenuGameSupport.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "menu/GS_ConfirmPause.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_InGameMenu.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_OptionsMenu.h"

namespace {

using namespace menutest;

class PauseMenu : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(ingametest::AddLevelAndStorage(game));
        game->PushState(new GS_MainMenu());
        menu = new Probe<GS_InGameMenu>();
        game->PushState(menu);
    }
    // Frames until the slide-in ends.
    void Open()
    {
        for (int i = 0; i < 60 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
    }
    Probe<GS_InGameMenu>* menu = nullptr;
};

TEST_F(PauseMenu, FiveEntriesInAColumnAndTheHiddenOneOffScreen)
{
    EXPECT_TRUE(game->IsInGameMenu);
    const int ids[] = { PAUSE_ITEM_RESTART, PAUSE_ITEM_RELOAD, PAUSE_ITEM_OPTIONS, PAUSE_ITEM_HELP, PAUSE_ITEM_MAIN_MENU };
    int y = 80;
    for (int id : ids) {
        RectEntry* r = menu->FindRect(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->x1, 134) << id;
        EXPECT_EQ(r->y1, y) << id;
        y += 45;
    }
    RectEntry* hidden = menu->FindRect(PAUSE_ITEM_HIDDEN);
    ASSERT_NE(hidden, nullptr);
    EXPECT_GE(hidden->x1, 480);
    // The keys skip the hidden entry: down from the last visible one wraps to the first.
    Open();
    int previous = menu->m_nCrtSelection;
    for (int i = 0; i < 12; ++i) {
        Frame(Key_DOWN);
        EXPECT_NE(menu->m_nCrtSelection, 5);
        if (previous == 4) {
            EXPECT_EQ(menu->m_nCrtSelection, 0);
        }
        previous = menu->m_nCrtSelection;
    }
}

TEST_F(PauseMenu, BackButtonAndStartKeyResumeWithJumpingLocked)
{
    struct Case {
        const char* what;
        bool startKey;
    } cases[] = { { "back button", false }, { "start key", true } };
    for (const Case& c : cases) {
        game->pLevel->m_jumpDisabledTimer = 0;
        if (c.startKey)
            Frame(Key_DS_START);
        else
            menu->TapRect(RECT_ID_BACK);
        EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU)) << c.what;
        EXPECT_FALSE(game->IsInGameMenu) << c.what;
        EXPECT_EQ(game->pLevel->m_jumpDisabledTimer, 5) << c.what;
        menu = new Probe<GS_InGameMenu>();
        game->PushState(menu);
    }
}

TEST_F(PauseMenu, EntriesBlinkFirstWhenIdleAndOpenAtOnceDuringTheSlideIn)
{
    // During the slide-in a tap opens the question at once.
    ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
    menu->TapRect(PAUSE_ITEM_MAIN_MENU);
    EXPECT_NE(dynamic_cast<GS_Confirm_BackToMain*>(game->CurrentState()), nullptr);
    game->PopState();

    // While idle the entry blinks, then opens.
    Open();
    menu->TapRect(PAUSE_ITEM_RESTART);
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_CLOSING);
    EXPECT_FALSE(game->IsInGameMenu) << "restart leaves the pause at once";
    for (int i = 0; i < 40 && game->CurrentState() == menu; ++i)
        Frame();
    EXPECT_NE(dynamic_cast<GS_Confirm_RestartMission*>(game->CurrentState()), nullptr);
}

// Options and help open over the pause menu once the entry has blinked, keep the
// game paused and its music on, and coming back replays the slide-in.
TEST_F(PauseMenu, OptionsAndHelpOpenOverItAndTheWayBackSlidesItInAgain)
{
    struct Case {
        const char* what;
        int id;
        bool (*opened)(gxGameState*);
    } cases[] = {
        { "options", PAUSE_ITEM_OPTIONS, [](gxGameState* s) { return dynamic_cast<GS_InGameOptions*>(s) != nullptr; } },
        { "help", PAUSE_ITEM_HELP, [](gxGameState* s) { return dynamic_cast<GS_HelpMenu*>(s) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        menu->TapRect(c.id);
        EXPECT_EQ(game->CurrentState(), menu) << "the entry blinks first";
        for (int i = 0; i < 40 && game->CurrentState() == menu; ++i)
            Frame();
        EXPECT_TRUE(c.opened(game->CurrentState()));
        EXPECT_TRUE(game->IsInGameMenu);
        game->PopState();
        ASSERT_EQ(game->CurrentState(), menu);
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
    }
}

TEST_F(PauseMenu, NoReturnsToThePauseMenu)
{
    auto* question = new Probe<GS_Confirm_ReloadCheckpoint>();
    game->PushState(question);
    question->TapRect(CONFIRM_ITEM_NO);
    EXPECT_EQ(game->CurrentState(), menu);
}

TEST_F(PauseMenu, RestartAndReloadUnwindToTheMainMenuAndLoadTheMission)
{
    struct Case {
        const char* what;
        bool reload;
    } cases[] = { { "restart", false }, { "reload", true } };
    for (const Case& c : cases) {
        game->nCurrentLevel = 1;
        game->nCurrentMission = 2;
        gxConfirmMsg* question = c.reload ? (gxConfirmMsg*)new Probe<GS_Confirm_ReloadCheckpoint>()
                                          : (gxConfirmMsg*)new Probe<GS_Confirm_RestartMission>();
        game->PushState(question);
        question->DoAction(CONFIRM_ITEM_YES, 0);
        EXPECT_EQ(game->CurrentState(), question) << c.what << ": the loading screen stays";
        Frame();
        EXPECT_EQ(game->CurrentState(), question) << c.what;
        Frame();
        gxGameState* top = game->CurrentState();
        ASSERT_NE(dynamic_cast<GS_LoadLevel*>(top), nullptr) << c.what;
        EXPECT_EQ(game->pLevel->m_nextLevel, 1) << c.what;
        EXPECT_EQ(game->pLevel->m_nextMission, 2) << c.what;
        EXPECT_EQ(game->pLevel->m_isContinuing, c.reload ? 1 : 0) << c.what;
        game->PopState();
        ASSERT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU)) << c.what;
        menu = new Probe<GS_InGameMenu>();
        game->PushState(menu);
    }
}

TEST_F(PauseMenu, BackToMainIgnoresNoWhileLeavingAndSavesAfterTwentyUpdates)
{
    auto* question = new Probe<GS_Confirm_BackToMain>();
    game->PushState(question);
    question->DoAction(CONFIRM_ITEM_YES, 0);
    for (int i = 0; i < 19; ++i) {
        question->OnBack();
        question->DoAction(CONFIRM_ITEM_NO, 0);
        ASSERT_EQ(game->CurrentState(), question) << "update " << i;
        Frame();
    }
    ASSERT_EQ(game->CurrentState(), question);
    Frame();
    EXPECT_NE(dynamic_cast<GS_WriteCardFromMenu*>(game->CurrentState()), nullptr);
    Frame(); // the save, then the main menu
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU));
}

} // namespace
