// The title screen: corner buttons, greyed entries, the exit prompt, the smoke layer.
#include "MenuTestSupport.h"

#include "CPlayerProfile.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Storage/StorageMgr.h"
#include "GameStates/GS_LoadLevel.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_OptionsMenu.h"
#include "tests/support/LogCapture.h"

using namespace menutest;

namespace {

class MainProbe : public Probe<GS_MainMenu> {
public:
    using GS_MainMenu::exitButtonTimer;
    using GS_MainMenu::fade_timer;
    using GS_MainMenu::x_offset_smoke;
    using GS_MainMenu::x_max_smoke;
};

class MainMenu : public MenuTest {
protected:
    void TearDown() override
    {
        // ExitConfirmation is a global that the exit prompt sets to 1; it is cleared here so a
        // prompt left open by one test cannot carry into the next, before the base teardown
        // empties the stack and deletes the game.
        ExitConfirmation = 0;
        MenuTest::TearDown();
    }
    MainProbe* Open()
    {
        // Runs at most 20 frames waiting for the opening to end; if it takes longer, the
        // expectation fails but the menu is still returned, so the caller goes on with a menu that
        // is not idle.
        MainProbe* menu = new MainProbe();
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
        return menu;
    }
    // A stored checkpoint pack of the given size.
    void StoreCheckpoint(int size)
    {
        // Each call makes a new StorageMgr and hands it to the game; the tests that loop delete it
        // and set the pointer to null at the end of each case. A failing ASSERT here returns only
        // from this helper, not from the test.
        game->pStoreManager = new StorageMgr();
        ASSERT_EQ(game->pStoreManager->Init(), 0);
        // The size is written as one byte and the byte after it is cleared, so the u8 cast
        // truncates any size above 255.
        game->pStoreManager->m_pData[StorageMgr::TABLE_AT] = (u8)size;
        game->pStoreManager->m_pData[StorageMgr::TABLE_AT + 1] = 0;
    }
};

} // namespace

// The options button does not use the list's closing states: the tap sets fade_timer to 1 and
// starts the flash, and the options screen is pushed on the fourth update after the tap.
TEST_F(MainMenu, OptionsArePushedOnTheFourthUpdateAfterTheTapAndASecondTapIsIgnored)
{
    MainProbe* menu = Open();
    menu->TapRect(MAIN_RECT_OPTIONS);
    EXPECT_EQ(menu->fade_timer, 1);
    EXPECT_TRUE(game->IsFading()) << "the options button flashes";
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(game->CurrentState(), menu) << i;
        // Taps on options and on an item while the timer runs must change nothing: the menu stays
        // on top and stays idle.
        menu->TapRect(MAIN_RECT_OPTIONS);
        menu->TapRect(MAIN_ITEM_PLAY);
    }
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE) << "the item tap was ignored";
    Frame();
    EXPECT_NE(dynamic_cast<GS_OptionsMenu*>(game->CurrentState()), nullptr);
    game->PopState();
    // Popping the options screen puts the menu back into its opening rather than leaving it idle.
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING) << "the menu replays its opening";
}

// Rows are hard mode, last unlocked level, pack size, and whether movies and missions are open.
// With hard mode, or level 1, movies open; missions open only at level 1 with pack size 4. Size 10
// with no unlocked level leaves both greyed, so pack size alone does not open missions.
TEST_F(MainMenu, EntriesAreGreyedByTheProfileAndTheCheckpoint)
{
    struct Case {
        bool hardMode;
        int unlockedLevel;
        int packSize;
        bool moviesOpen, missionsOpen;
    } cases[] = {
        {false, -1, 0, false, false},
        {true, -1, 0, true, false},
        {false, 1, 3, true, false},
        {false, 1, 4, true, true}, // level 1 mission 1 unlocks the first combat movie
        {false, -1, 10, false, false},
    };
    for (const Case& c : cases) {
        CPlayerProfile* profile = game->m_pPlayerProfile;
        // Clear(true) resets the profile, so hard mode from the second case does not carry into
        // the cases after it.
        profile->Clear(true);
        if (c.hardMode)
            profile->UnlockHardMode();
        profile->m_LastUnlockedLevel = c.unlockedLevel;
        profile->m_LastUnlockedMission = 1;
        StoreCheckpoint(c.packSize);
        MainProbe* menu = Open();
        // Play is never greyed in any of the cases.
        EXPECT_EQ(menu->m_pItems[0].flags & MENU_ITEM_DISABLED, 0u);
        EXPECT_EQ((menu->m_pItems[1].flags & MENU_ITEM_DISABLED) == 0, c.moviesOpen) << c.unlockedLevel;
        EXPECT_EQ((menu->m_pItems[2].flags & MENU_ITEM_DISABLED) == 0, c.missionsOpen) << c.packSize;
        // A greyed entry keeps its place and cannot be chosen.
        EXPECT_EQ(menu->FindRect(MAIN_ITEM_MISSIONS)->y1, 242);
        // The tap only starts the closing when missions is open; a greyed entry leaves the menu
        // idle.
        menu->TapRect(MAIN_ITEM_MISSIONS);
        EXPECT_EQ(menu->GetMenuState(), c.missionsOpen ? MAIN_MENU_CLOSING : MAIN_MENU_IDLE);
        // Empties the stack and frees this case's store, so the next StoreCheckpoint starts from a
        // new one.
        game->ClearStateStack();
        delete game->pStoreManager;
        game->pStoreManager = nullptr;
    }
}

// The default fixture has no checkpoint and an empty profile, so movies and missions are greyed.
// Their two boxes use frame 0 with alpha 178, and play uses the 41-pixel frame (frame 66) at full
// alpha.
TEST_F(MainMenu, GreyedEntriesAreDrawnDimmed)
{
    MainProbe* menu = Open();
    g_lib3DGL->ClearQuads();
    menu->Render();
    std::vector<spritetest::Quad> boxes = QuadsOfSize(BOX_W, BOX_H);
    ASSERT_EQ(boxes.size(), 2u);
    for (const spritetest::Quad& q : boxes)
        EXPECT_EQ(q.color >> 24, 178u);
    std::vector<spritetest::Quad> play = QuadsOfSize(BOX_W, 41);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].color >> 24, 255u);
    EXPECT_EQ(play[0].x, 199);
    EXPECT_EQ(play[0].y, 142);
}

// Five frames after the tap on play, the difficulty screen is on top, because no stored checkpoint
// is offered.
TEST_F(MainMenu, WithoutACheckpointPlayLeadsToTheDifficultyChoice)
{
    MainProbe* menu = Open();
    menu->TapRect(MAIN_ITEM_PLAY);
    EXPECT_TRUE(game->IsFading()) << "the white flash";
    Frames(5);
    GS_ChooseDifficulty* difficulty = dynamic_cast<GS_ChooseDifficulty*>(game->CurrentState());
    EXPECT_NE(difficulty, nullptr);
}

TEST_F(MainMenu, TheExitPromptTakesOverTheTouchRectangles)
{
    MainProbe* menu = Open();
    menu->TapRect(MAIN_RECT_EXIT);
    EXPECT_EQ(ExitConfirmation, 1);
    RectEntry* yes = menu->FindRect(MAIN_RECT_EXIT_YES);
    RectEntry* no = menu->FindRect(MAIN_RECT_EXIT_NO);
    ASSERT_TRUE(yes && no);
    // The two answers are centred on x 160 and x 320 at y 175, with the size of the dialog button
    // frames.
    EXPECT_EQ(yes->x1, 160 - DIALOG_BUTTON_W / 2);
    EXPECT_EQ(yes->y1, 175);
    EXPECT_EQ(yes->Width(), DIALOG_BUTTON_W);
    EXPECT_EQ(yes->Height(), DIALOG_BUTTON_H);
    EXPECT_EQ(no->x1, 320 - DIALOG_BUTTON_W / 2);
    // The list cannot be hit while the prompt is shown; keys are not read.
    for (int id : {MAIN_ITEM_PLAY, MAIN_ITEM_COMBAT_MOVIES, MAIN_ITEM_MISSIONS})
        EXPECT_LT(menu->FindRect(id)->x2, menu->FindRect(id)->x1);
    Frame(Key_DOWN | Key_DS_A);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);

    // Answering no clears the prompt at once; the opening starts at the next frame, and the list
    // rectangles come back at their old places.
    menu->TapRect(MAIN_RECT_EXIT_NO);
    EXPECT_EQ(ExitConfirmation, 0);
    Frame();
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING) << "the menu opens again";
    EXPECT_EQ(menu->FindRect(MAIN_ITEM_PLAY)->x1, 199);
    EXPECT_EQ(menu->FindRect(MAIN_ITEM_PLAY)->y1, 142);
    // Eight rectangles in all, both before and after the second prompt: the prompt's two buttons
    // are reused, not added again.
    EXPECT_EQ(menu->m_Rects.Length(), 8u);

    // A second prompt reuses the two buttons.
    for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
        Frame();
    menu->TapRect(MAIN_RECT_EXIT);
    EXPECT_EQ(ExitConfirmation, 1);
    EXPECT_EQ(menu->m_Rects.Length(), 8u);
    menu->TapRect(MAIN_RECT_EXIT_YES);
    // Answering yes sets fade_timer to 1, the same timer the options button uses.
    EXPECT_EQ(menu->fade_timer, 1) << "the program is asked to end";
}

// The exit prompt's answers given as actions (the keys' way): yes ends the game,
// no closes the prompt and the menu opens again at the next drawing; any other
// action is ignored while the prompt shows, and every action while the menu
// waits to open again.
TEST_F(MainMenu, ThePromptsAnswersAsActionsEndTheGameOrCloseItAndNothingElseActs)
{
    struct Case {
        const char* what;
        int id;
        int prompt, reopen;
        bool quits;
    } cases[] = {
        {"yes", MAIN_RECT_EXIT_YES, 1, 0, true},
        {"no", MAIN_RECT_EXIT_NO, 0, 1, false},
        {"options", MAIN_RECT_OPTIONS, 1, 0, false},
        {"play", MAIN_ITEM_PLAY, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainProbe* menu = Open();
        menu->TapRect(MAIN_RECT_EXIT);
        ASSERT_EQ(ExitConfirmation, 1);
        // The tap on the exit button may have left fade_timer set; it is zeroed so the action
        // under test starts from a cleared timer.
        menu->fade_timer = 0;
        // LogCapture collects the log lines written while it exists; only yes may write "quit the
        // game", and only once.
        LogCapture log;
        menu->DoAction(c.id, 0);
        EXPECT_EQ(log.LinesWith({"quit the game"}), c.quits ? 1 : 0);
        EXPECT_EQ(ExitConfirmation, c.prompt);
        // exitButtonTimer is 1 only after no; it marks the menu as waiting to open again.
        EXPECT_EQ(menu->exitButtonTimer, c.reopen);
        EXPECT_EQ(game->CurrentState(), menu);
        if (c.reopen) {
            // While that timer is set, even options does nothing; one frame clears it and starts
            // the opening.
            menu->DoAction(MAIN_RECT_OPTIONS, 0);
            EXPECT_EQ(game->CurrentState(), menu) << "ignored until the menu opens again";
            Frame();
            EXPECT_EQ(menu->exitButtonTimer, 0);
            EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
        }
        ExitConfirmation = 0;
        game->ClearStateStack();
    }
}

// Each id here must act even while the menu is opening, which no list item does.
TEST_F(MainMenu, TheActionsNoItemCarriesOpenTheirScreensOutsideTheIdleList)
{
    enum { NONE, NEW_GAME_CHECK, DIFFICULTY, LOADING, OPTIONS };
    struct Case {
        const char* what;
        int id;
        bool campaignInProgress;
        int opens;
        bool exitPrompt;
    } cases[] = {
        {"exit", MAIN_RECT_EXIT, false, NONE, true},
        {"new game over a campaign in progress", MAIN_ACTION_CONFIRM_NEW_GAME, true, NEW_GAME_CHECK, false},
        {"new game with nothing to lose", MAIN_ACTION_CONFIRM_NEW_GAME, false, DIFFICULTY, false},
        {"continue", MAIN_ACTION_CONTINUE, true, LOADING, false},
        {"options", MAIN_RECT_OPTIONS, false, OPTIONS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A checkpoint past level 1's first mission, or a cleared one.
        StoreCheckpoint(c.campaignInProgress ? 8 : 0);
        game->pStoreManager->m_pData[StorageMgr::PACK0_AT + 4] = c.campaignInProgress ? 2 : 0;
        game->pStoreManager->m_pData[StorageMgr::PACK0_AT + 5] = 1;
        // Pushed without Open, so every action is given while the menu is still in its opening
        // state.
        auto* menu = new MainProbe();
        game->PushState(menu);
        ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
        menu->DoAction(c.id, 0);
        gxGameState* top = game->CurrentState();
        EXPECT_EQ(ExitConfirmation, c.exitPrompt ? 1 : 0);
        // For each case exactly one of these checks expects a match: the menu itself stays on top
        // only when no screen opens.
        EXPECT_EQ(top == menu, c.opens == NONE);
        EXPECT_EQ(dynamic_cast<GS_Confirm_NewGame*>(top) != nullptr, c.opens == NEW_GAME_CHECK);
        EXPECT_EQ(dynamic_cast<GS_ChooseDifficulty*>(top) != nullptr, c.opens == DIFFICULTY);
        EXPECT_EQ(dynamic_cast<GS_LoadLevel*>(top) != nullptr, c.opens == LOADING);
        EXPECT_EQ(dynamic_cast<GS_OptionsMenu*>(top) != nullptr, c.opens == OPTIONS);
        if (c.opens == LOADING) {
            // Continue copies the profile's continue level and mission into the game before
            // loading; the mission must be above zero.
            EXPECT_EQ(game->nCurrentLevel, game->m_pPlayerProfile->GetContinueLevel());
            EXPECT_EQ(game->nCurrentMission, game->m_pPlayerProfile->GetContinueMission());
            EXPECT_GT(game->nCurrentMission, 0);
        }
        ExitConfirmation = 0;
        game->ClearStateStack();
        delete game->pStoreManager;
        game->pStoreManager = nullptr;
    }
}

TEST_F(MainMenu, TheBackKeyDoesNothing)
{
    MainProbe* menu = Open();
    // The back key leaves the menu on top, and the menu reports itself as the main menu kind, not
    // the run kind.
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_TRUE(menu->isKindOf(STATE_KIND_MAIN_MENU));
    EXPECT_FALSE(menu->isKindOf(STATE_KIND_RUN));
}

TEST_F(MainMenu, TheSmokeLayerWrapsAfterAFullWidth)
{
    MainProbe* menu = Open();
    // x_max_smoke equals the width of slot 20's frame, which LoadArt builds SMOKE_W (600) wide.
    ASSERT_EQ(menu->x_max_smoke, SMOKE_W);
    menu->x_offset_smoke = 0;
    // Across 600 drawings the offset always stays in (-600, 0], so it wraps before a full width
    // has scrolled past.
    for (int i = 0; i < SMOKE_W; ++i) {
        menu->Render();
        ASSERT_LE(menu->x_offset_smoke, 0);
        ASSERT_GT(menu->x_offset_smoke, -menu->x_max_smoke);
    }
    // The second copy joins the first while the layer's end is on screen.
    menu->x_offset_smoke = -300;
    g_lib3DGL->ClearQuads();
    menu->Render();
    std::vector<spritetest::Quad> smoke = QuadsOfSize(SMOKE_W, 320);
    ASSERT_EQ(smoke.size(), 2u);
    EXPECT_EQ(smoke[0].x, -300);
    // -302 + 600 + 2 = 300: the second copy starts exactly where the first one ends.
    EXPECT_EQ(smoke[1].x, -302 + SMOKE_W + 2);
}
