// Yes-or-no dialogs, the message box, the profile reset, the help pages and the
// credits roll.
#include "MenuTestSupport.h"

#include "CPlayerProfile.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Storage/StorageMgr.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_ConfirmResetProfile.h"
#include "menu/GS_Confirm_Text.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_PageMenu.h"
#include "menu/gxConfirmMsg.h"
#include "src/Quorvans_Delmar.h"
#include "tests/ingame/MenuGameSupport.h"

using namespace menutest;

namespace {

class DialogProbe : public Probe<gxConfirmMsg> {
public:
    using Probe<gxConfirmMsg>::Probe;
    void Update() override { gxMenu::Update(); }
};

class PageProbe : public Probe<GS_PageMenu> {
public:
    using Probe<GS_PageMenu>::Probe;
    using GS_PageMenu::TouchDown;
    using GS_PageMenu::TouchDrag;
    using GS_PageMenu::TouchUp;
    using GS_PageMenu::y_speed;
    using GS_PageMenu::y_scroll_offset;
};

class HelpProbe : public Probe<GS_HelpMenu> {
public:
    using Probe<GS_HelpMenu>::Probe;
    using GS_HelpMenu::PaintButtons;
};

class Dialogs : public MenuTest {};

} // namespace

TEST_F(Dialogs, TheButtonsAreLaidOutUnderTheQuestionAndOkStaysOffScreen)
{
    u8 answer = 7;
    auto* dialog = new DialogProbe(nullptr, nullptr, &answer);
    game->PushState(dialog);
    RectEntry* yes = dialog->FindRect(CONFIRM_ITEM_YES);
    RectEntry* no = dialog->FindRect(CONFIRM_ITEM_NO);
    RectEntry* ok = dialog->FindRect(CONFIRM_ITEM_OK);
    ASSERT_TRUE(yes && no && ok);
    EXPECT_EQ(yes->x1, 240 - DIALOG_BUTTON_W / 2);
    EXPECT_EQ(yes->y1, 220 - DIALOG_BUTTON_H / 2);
    EXPECT_EQ(no->y1, yes->y2 + 1 + 10);
    EXPECT_EQ(dialog->m_nCrtSelection, 1);
    // A tap outside both buttons and on the hidden ok button does nothing.
    dialog->Tap(10, 10);
    dialog->Tap(580, 420);
    EXPECT_EQ(game->CurrentState(), dialog);
    // The keys cycle over all three; select on ok does nothing.
    Frame(Key_RIGHT);
    EXPECT_EQ(dialog->m_nCrtSelection, 2);
    for (int expected : {1, 0, 2}) {
        Frame(Key_LEFT);
        EXPECT_EQ(dialog->m_nCrtSelection, expected) << "left steps back, wrapping";
    }
    Frame(Key_DS_A);
    EXPECT_EQ(game->CurrentState(), dialog);
    // After a resume nothing is selected and the select key does nothing.
    dialog->Resume();
    Frame(Key_DS_A);
    EXPECT_EQ(game->CurrentState(), dialog);
    EXPECT_EQ(answer, 7);
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(answer, 0) << "back answers no";
}

TEST_F(Dialogs, YesWritesTheAnswerAndCloses)
{
    u8 answer = 0;
    auto* dialog = new DialogProbe(nullptr, nullptr, &answer);
    game->PushState(dialog);
    dialog->TapRect(CONFIRM_ITEM_YES);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST_F(Dialogs, TheQuestionMovesUpWhenAnExplanationIsGiven)
{
    UseStrings({{81, "AAAA"}, {82, "B"}});
    u16* question = GetString(81);
    auto lineY = [&](u16* explanation) {
        auto* dialog = new DialogProbe(question, explanation, nullptr);
        game->PushState(dialog);
        g_lib3DGL->ClearQuads();
        dialog->Render();
        int y = -1;
        for (const spritetest::Quad& q : spritetest::Queued())
            if (q.w == texttest::GLYPH_W && q.h == texttest::GLYPH_H)
                y = q.y;
        game->PopState();
        return y;
    };
    int plain = lineY(nullptr);
    int raised = lineY(GetString(82));
    // Without an explanation the question sits at y 128, with one halfway between the
    // top of the screen and the yes button; the font's own offset is the same in both.
    ASSERT_NE(plain, -1);
    EXPECT_EQ(raised - plain, (220 - DIALOG_BUTTON_H / 2 - 1) / 2 - 128);
}

TEST_F(Dialogs, AProfileResetWipesProgressAndCheckpointAndShowsTheMessage)
{
    CPlayerProfile* profile = game->m_pPlayerProfile;
    profile->UnlockHardMode();
    profile->m_LastUnlockedLevel = 5;
    profile->m_lastUnlockedCombatMovie = 4;
    game->pStoreManager = new StorageMgr();
    ASSERT_EQ(game->pStoreManager->Init(), 0);
    game->pStoreManager->m_pData[StorageMgr::TABLE_AT] = 20;
    auto* dialog = new Probe<GS_ConfirmResetProfile>();
    game->PushState(dialog);
    dialog->TapRect(CONFIRM_ITEM_YES);
    EXPECT_FALSE(profile->IsHardModeUnlocked());
    EXPECT_EQ(profile->m_LastNextLevel, -1);
    EXPECT_EQ(profile->m_lastUnlockedCombatMovie, 0);
    EXPECT_LE(game->pStoreManager->PackSize(0), 3);
    // The emptied save data is written first: the save screen pops after its first update.
    ASSERT_NE(dynamic_cast<GS_WriteCardFromMenu*>(game->CurrentState()), nullptr);
    Frame(0);
    ASSERT_NE(dynamic_cast<GS_Confirm_Text*>(game->CurrentState()), nullptr);
    Frame(Key_DS_A);
    EXPECT_EQ(game->CurrentState(), nullptr) << "the message closes on the select key";
}

TEST_F(Dialogs, StartingOverClearsTheCampaignSavesAndOpensTheDifficultyChoice)
{
    ASSERT_NO_FATAL_FAILURE(ingametest::AddLevelAndStorage(game));
    // A campaign past level 1's first mission, with hard mode won earlier.
    CPlayerProfile* profile = game->m_pPlayerProfile;
    profile->UnlockHardMode();
    profile->m_LastUnlockedLevel = 1;
    profile->m_LastUnlockedMission = 1;
    profile->m_nTotalOrbs = 40;
    game->pStoreManager->m_pData[StorageMgr::TABLE_AT] = 8;
    game->pStoreManager->m_pData[StorageMgr::PACK0_AT + 4] = 2;
    game->pStoreManager->m_pData[StorageMgr::PACK0_AT + 5] = 1;
    ASSERT_TRUE(profile->IsCampaignInProgress());
    game->nCurrentLevel = 1;
    game->nCurrentMission = 2;

    auto* dialog = new Probe<GS_Confirm_NewGame>();
    game->PushState(dialog);
    dialog->TapRect(CONFIRM_ITEM_YES);
    EXPECT_EQ(game->nCurrentLevel, 1);
    EXPECT_EQ(game->nCurrentMission, 0);
    EXPECT_EQ(profile->m_LastUnlockedLevel, -1);
    EXPECT_EQ(profile->m_nTotalOrbs, 0);
    EXPECT_TRUE(profile->IsHardModeUnlocked());
    EXPECT_FALSE(profile->IsCampaignInProgress()) << "the checkpoint no longer continues";
    // The save data is written, then the difficulty choice shows in place of the dialog.
    ASSERT_NE(dynamic_cast<GS_WriteCardFromMenu*>(game->CurrentState()), nullptr);
    Frame(0);
    auto* difficulty = dynamic_cast<GS_ChooseDifficulty*>(game->CurrentState());
    ASSERT_NE(difficulty, nullptr);
    game->PopState();
    EXPECT_EQ(game->CurrentState(), nullptr) << "the dialog is gone";
}

TEST_F(Dialogs, TheHelpNextButtonCyclesThroughFivePages)
{
    auto* help = new Probe<GS_HelpMenu>(false);
    game->PushState(help);
    EXPECT_EQ(help->GetMenuState(), MAIN_MENU_IDLE) << "no opening";
    UseStrings({{1144, "First page of help text"}});
    g_lib3DGL->ClearQuads();
    Frame();
    EXPECT_FALSE(QuadsOfSize(texttest::GLYPH_W, texttest::GLYPH_H).empty()) << "the page text is drawn";
    std::vector<int> pages;
    for (int i = 0; i < 6; ++i) {
        help->TapRect(RECT_ID_NEXT);
        pages.push_back(help->GetHelpPage());
    }
    EXPECT_EQ(pages, std::vector<int>({1145, 1146, 1147, 1148, 1144, 1145}));
    help->Resume();
    EXPECT_EQ(help->GetHelpPage(), 1145) << "the page survives a resume";
    help->SetSelectedItem(0);
    Frame(Key_DS_A);
    EXPECT_EQ(game->CurrentState(), help) << "the select key does nothing here";
    EXPECT_EQ(help->GetHelpPage(), 1145);
    help->DoAction(0, 0);
    EXPECT_EQ(game->CurrentState(), help) << "nor does a menu action";
    EXPECT_EQ(help->GetHelpPage(), 1145);
    help->TapRect(RECT_ID_BACK);
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST_F(Dialogs, TheHelpNextButtonBlinksForSevenFramesOfSixteenWhenAsked)
{
    auto* help = new HelpProbe(false);
    game->PushState(help);
    const RectEntry* next = help->FindRect(RECT_ID_NEXT);
    ASSERT_NE(next, nullptr);
    // The frame drawn at the next button's place; the sheet of slot 78 holds its
    // 75 px modules side by side, so a quad's left texture edge tells the frame.
    auto nextFrame = [&](bool animate) {
        g_lib3DGL->ClearQuads();
        help->PaintButtons(animate);
        for (const spritetest::Quad& q : spritetest::Queued())
            if (q.x == next->x2 && q.y == 318)
                return (int)(q.uL * 4096 / 75 + 0.5f);
        return -1;
    };
    for (int counter = 0; counter < 32; ++counter) {
        game->_nFrameCounter = counter;
        EXPECT_EQ(nextFrame(true), (counter & 15) <= 6 ? 25 : 24) << counter;
        EXPECT_EQ(nextFrame(false), 24) << counter;
    }
}

TEST_F(Dialogs, TheCreditsRiseWrapAndCanBeFlung)
{
    UseStrings({{0xB000, "Credits"}, {0xB001, "Version %s\nA"}, {0xB002, "B\nC\nD"}, {0xB003, "E"}});
    auto* credits = new PageProbe(0xB000, 0xB001, 0xB003, 1);
    game->PushState(credits);
    int lineH = game->getFont(6)->getModuleH(0) + 5;
    EXPECT_EQ(credits->TotalHeight(), 6 * lineH);
    EXPECT_EQ(credits->y_scroll_offset, 320);
    Frame();
    EXPECT_EQ(credits->y_scroll_offset, 318);
    // A fling upward runs faster, then slows back to two pixels a frame.
    credits->TouchDown(240, 200);
    credits->TouchDrag(240, 180);
    credits->TouchDrag(240, 140);
    EXPECT_EQ(credits->y_scroll_offset, 318 - 60);
    credits->TouchUp();
    EXPECT_EQ(credits->y_speed, 40);
    EXPECT_EQ(game->CurrentState(), credits) << "a pull never taps";
    int before = credits->y_scroll_offset;
    Frame();
    EXPECT_EQ(credits->y_scroll_offset, before - 10);
    for (int i = 0; i < 40 && credits->y_speed != 0; ++i)
        Frame();
    EXPECT_EQ(credits->y_speed, 0);
    // Pulled above the end: the roll restarts from the bottom.
    credits->TouchDown(240, 270);
    credits->TouchDrag(240, 270 - 300);
    credits->TouchUp();
    credits->y_speed = 0;
    Frame();
    EXPECT_EQ(credits->y_scroll_offset, 320);
    // Pulled down past the bottom: it snaps back and the fling stops.
    credits->TouchDown(240, 50);
    credits->TouchDrag(240, 200);
    credits->TouchUp();
    Frame();
    EXPECT_EQ(credits->y_scroll_offset, 320);
    EXPECT_EQ(credits->y_speed, 0);
    // The version page is formatted.
    g_lib3DGL->ClearQuads();
    credits->Render();
    EXPECT_FALSE(spritetest::Queued().empty());
    credits->TapRect(RECT_ID_BACK);
    EXPECT_EQ(game->CurrentState(), nullptr);
}

// A touch above the pulling band, or on the back button below it, is no pull:
// dragged, the roll does not follow and no fling starts; the back button still
// takes its tap.
TEST_F(Dialogs, ATouchOutsideThePullingBandLeavesTheRollAlone)
{
    UseStrings({{0xB000, "Credits"}, {0xB001, "Version %s\nA"}, {0xB002, "B\nC\nD"}, {0xB003, "E"}});
    auto* credits = new PageProbe(0xB000, 0xB001, 0xB003, 1);
    game->PushState(credits);
    const int at = credits->y_scroll_offset;
    for (int y : {40, 20}) {
        credits->TouchDown(240, y);
        credits->TouchDrag(240, 120);
        credits->TouchDrag(240, 200);
        EXPECT_EQ(credits->y_scroll_offset, at) << y;
        credits->TouchUp();
        EXPECT_EQ(credits->y_speed, 0) << y;
        EXPECT_EQ(game->CurrentState(), credits) << y;
    }
    RectEntry* back = credits->FindRect(RECT_ID_BACK);
    ASSERT_NE(back, nullptr);
    const int bx = (back->x1 + back->x2) / 2, by = (back->y1 + back->y2) / 2;
    ASSERT_GE(by, 280);
    credits->TouchDown(bx, by);
    credits->TouchDrag(bx + 1, by - 1);
    EXPECT_EQ(credits->y_scroll_offset, at);
    credits->TouchUp();
    EXPECT_EQ(game->CurrentState(), nullptr) << "the back button's tap";
}

// The finger reaches the roll through the game loop: the touch pad's press,
// drags and release pull and fling it. A resume (the game back from a pause)
// ends a pull whose release never came, and the roll rises again.
TEST_F(Dialogs, AFingerPullsTheCreditsInTheGameLoopAndAResumeEndsThePull)
{
    UseStrings({{0xB000, "Credits"}, {0xB001, "Version %s\nA"}, {0xB002, "B\nC\nD"}, {0xB003, "E"}});
    auto* credits = new PageProbe(0xB000, 0xB001, 0xB003, 1);
    game->PushState(credits);
    LoopFrame();
    EXPECT_EQ(credits->y_scroll_offset, 318);
    LoopFrame({{TOUCH_EVENT_DOWN, 240, 200}});
    LoopFrame({{TOUCH_EVENT_MOVE, 240, 180}});
    LoopFrame({{TOUCH_EVENT_MOVE, 240, 140}});
    EXPECT_EQ(credits->y_scroll_offset, 318 - 60) << "held, the roll follows the finger alone";
    LoopFrame({{TOUCH_EVENT_UP, 240, 140}});
    EXPECT_EQ(game->CurrentState(), credits) << "a pull never taps";
    EXPECT_EQ(credits->y_scroll_offset, 318 - 60 - 10) << "flung at 40: a quarter in the release's frame";
    for (int i = 0; i < 40 && credits->y_speed != 0; ++i)
        LoopFrame();
    EXPECT_EQ(credits->y_speed, 0);

    LoopFrame({{TOUCH_EVENT_DOWN, 240, 200}});
    LoopFrame({{TOUCH_EVENT_MOVE, 240, 190}});
    const int held = credits->y_scroll_offset;
    LoopFrame();
    EXPECT_EQ(credits->y_scroll_offset, held) << "the pull holds the roll";
    GamePause();
    GameResume();
    LoopFrame();
    EXPECT_EQ(credits->y_scroll_offset, held - 2) << "after the resume the roll rises again";
    EXPECT_EQ(game->CurrentState(), credits);
}

TEST_F(Dialogs, TheCreditsLineTableStopsAtItsCapacity)
{
    UseStrings({{0xB000, "Credits"}, {0xB001, "A"}});
    auto* credits = new PageProbe(0xB000, 0xB000 + 1, 0xB000 + 1000, 1);
    game->PushState(credits);
    Frame();
    g_lib3DGL->ClearQuads();
    credits->Render();
    EXPECT_EQ(game->CurrentState(), credits);
}
