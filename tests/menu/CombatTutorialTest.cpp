// The combat-tutorial viewer: which movies it offers, how the arrows and keys step
// through them, its two exits, and a movie file that is missing.
#include "CombatTutorialTestSupport.h"
#include "src/Quorvans_Delmar.h"

#include "KeyPadWrapper/DeviceKey.h"
#include "menu/GS_MainMenu.h"

using namespace menutest;
using namespace tutorialtest;

namespace {
using Tutorial = TutorialTest;
} // namespace

// MovieAt maps a list position to a movie number through the table below, and any position outside
// 0 to 11 gives -1. MoviePath writes the number with two digits, so 5 becomes "/Res/t05.mv" and 10
// becomes "/Res/t10.mv".
TEST_F(Tutorial, MovieTableAndFileNames)
{
    const int expected[COMBAT_MOVIE_COUNT] = {0, 1, 5, 8, 9, 2, 6, 10, 11, 3, 4, 7};
    for (int i = 0; i < COMBAT_MOVIE_COUNT; ++i)
        EXPECT_EQ(CombatTutorial::MovieAt(i), expected[i]) << i;
    EXPECT_EQ(CombatTutorial::MovieAt(-1), -1);
    EXPECT_EQ(CombatTutorial::MovieAt(12), -1);
    char path[32];
    CombatTutorial::MoviePath(5, path, sizeof(path));
    EXPECT_STREQ(path, "/Res/t05.mv");
    CombatTutorial::MoviePath(10, path, sizeof(path));
    EXPECT_STREQ(path, "/Res/t10.mv");
}

// With only one movie unlocked, neither arrow quad is drawn. Taps on the arrow rects and the left
// and right keys all leave the selection at 0 instead of wrapping.
TEST_F(Tutorial, OneUnlockedMovieShowsNoArrowsAndTheKeysRestartIt)
{
    PutMovies();
    TutorialProbe* viewer = Open(1);
    RenderFresh(viewer);
    EXPECT_TRUE(QuadsOfSize(LEFT_ARROW_W, ARROW_H).empty());
    EXPECT_TRUE(QuadsOfSize(RIGHT_ARROW_W, ARROW_H).empty());
    viewer->TapRect(COMBAT_RECT_PREVIOUS);
    viewer->TapRect(COMBAT_RECT_NEXT);
    EXPECT_EQ(viewer->m_nCrtSelection, 0);
    Frame(Key_RIGHT);
    EXPECT_EQ(viewer->m_nCrtSelection, 0);
    Frame(Key_LEFT);
    EXPECT_EQ(viewer->m_nCrtSelection, 0);
}

// The viewer keeps its movie through a resume (the game back from a pause),
// the select key and a menu action, none of which it answers.
TEST_F(Tutorial, AResumeTheSelectKeyAndAnActionLeaveTheMovieAsItIs)
{
    PutMovies();
    TutorialProbe* viewer = Open(3);
    Frame(Key_RIGHT);
    ASSERT_EQ(viewer->m_nCrtSelection, 1);
    // The action is chosen by its first letter. After each action the viewer must still be on top
    // with selection 1, and it must hold the same clip pointer, so no clip was reopened.
    for (const char* act : {"resume", "select key", "action"}) {
        auto* clip = viewer->m_pClip;
        if (act[0] == 'r') {
            GamePause();
            GameResume();
        } else if (act[0] == 's') {
            Frame(Key_DS_A);
        } else {
            viewer->DoAction(0, 0);
        }
        EXPECT_EQ(game->CurrentState(), viewer) << act;
        EXPECT_EQ(viewer->m_nCrtSelection, 1) << act;
        EXPECT_EQ(viewer->m_pClip, clip) << act;
    }
}

// Three unlocked movies give selections 0 to 2. The keys wrap at both ends, but the taps stop
// there.
TEST_F(Tutorial, KeysWrapAndTapsStopAtTheEnds)
{
    PutMovies();
    TutorialProbe* viewer = Open(3);
    struct Step {
        const char* what;
        int keys;     // 0: tap
        int rect;
        int expected;
    } steps[] = {
        {"tap previous on the first", 0, COMBAT_RECT_PREVIOUS, 0},
        {"left key wraps to the last", Key_LEFT, 0, 2},
        {"tap next on the last", 0, COMBAT_RECT_NEXT, 2},
        {"right key wraps to the first", Key_RIGHT, 0, 0},
        {"tap next", 0, COMBAT_RECT_NEXT, 1},
        {"tap previous", 0, COMBAT_RECT_PREVIOUS, 0},
    };
    // A step with keys of 0 stands for a tap on its rect; any other step runs one frame with those
    // keys held.
    for (const Step& s : steps) {
        if (s.keys)
            Frame(s.keys);
        else
            viewer->TapRect(s.rect);
        EXPECT_EQ(viewer->m_nCrtSelection, s.expected) << s.what;
    }
    // In the middle both arrows show; on the last only the left one, with the page number 3.
    viewer->TapRect(COMBAT_RECT_NEXT);
    RenderFresh(viewer);
    EXPECT_EQ(QuadsOfSize(LEFT_ARROW_W, ARROW_H).size(), 1u);
    EXPECT_EQ(QuadsOfSize(RIGHT_ARROW_W, ARROW_H).size(), 1u);
    viewer->TapRect(COMBAT_RECT_NEXT);
    RenderFresh(viewer);
    EXPECT_EQ(QuadsOfSize(LEFT_ARROW_W, ARROW_H).size(), 1u);
    EXPECT_TRUE(QuadsOfSize(RIGHT_ARROW_W, ARROW_H).empty());
    std::vector<spritetest::Quad> page = QuadsOfSize(PAGE_W, PAGE_H);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].x, 223);
    EXPECT_EQ(page[0].y, 174);
}

TEST_F(Tutorial, AMissingMovieFileStillGivesAWorkingViewer)
{
    // PutMovies is not called, so no clip file exists. A clip object is still made, and it reports
    // finished after three frames.
    TutorialProbe* viewer = Open(3);
    ASSERT_NE(viewer->m_pClip, nullptr);
    Frames(3);
    EXPECT_TRUE(viewer->m_pClip->HasFinished());
    // The black bars beside the picture are still drawn.
    RenderFresh(viewer);
    // The bars are 112 wide and 192 tall at y 8. One starts at x 0 and the other at x 368, so it
    // ends at 480.
    int bars = 0;
    for (const spritetest::Quad& q : spritetest::Queued())
        if (q.w == 112 && q.h == 192 && q.y == 8 && (q.x == 0 || q.x == 368))
            ++bars;
    EXPECT_EQ(bars, 2);
    // Next still steps and exit still works. Opened with betweenMissions 0, exit pops the viewer
    // and leaves the stack empty.
    viewer->TapRect(COMBAT_RECT_NEXT);
    EXPECT_EQ(viewer->m_nCrtSelection, 1);
    viewer->TapRect(COMBAT_RECT_EXIT);
    EXPECT_EQ(game->CurrentState(), nullptr) << "back from the menu pops the viewer";
}

TEST_F(Tutorial, FromTheMenuTheBackButtonSitsBottomLeftAndTheBackKeyPops)
{
    // Opened from the menu, the exit rect is the back art: x 20, bottom edge on 320, width BACK_W.
    // The frame limit reads 65 while the viewer is open and 47 after the back key pops it.
    TutorialProbe* viewer = Open(2);
    RectEntry* exit = viewer->FindRect(COMBAT_RECT_EXIT);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->x1, 20);
    EXPECT_EQ(exit->y1, 320 - BACK_H);
    EXPECT_EQ(exit->Width(), BACK_W);
    EXPECT_EQ(game->m_frameLimit, 65);
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(game->m_frameLimit, 47);
}

TEST_F(Tutorial, BetweenMissionsItOpensOnTheNewestMovieExceptRightAfterTheFirstUnlock)
{
    // Opened between missions, two movies select 0 with m_hardcodedShown 0. Three movies select 2
    // and twelve select 11, both with m_hardcodedShown 1.
    struct Case {
        int movies, selection;
        u8 hardcodedShown;
    } cases[] = {{2, 0, 0}, {3, 2, 1}, {12, 11, 1}};
    for (const Case& c : cases) {
        TutorialProbe* viewer = Open(c.movies, 1);
        EXPECT_EQ(viewer->m_nCrtSelection, c.selection) << c.movies;
        EXPECT_EQ(viewer->m_hardcodedShown, c.hardcodedShown) << c.movies;
        RectEntry* exit = viewer->FindRect(COMBAT_RECT_EXIT);
        ASSERT_NE(exit, nullptr);
        // Between missions the exit rect is the continue art, with its right edge at 460 and its
        // bottom edge at 320.
        EXPECT_EQ(exit->x1, 460 - CONTINUE_W);
        EXPECT_EQ(exit->y1, 320 - CONTINUE_H);
        // Each viewer is popped before the next case opens its own.
        game->PopState();
    }
}

TEST_F(Tutorial, TheMainMenuCombatEntryOpensTheViewer)
{
    // Restarting the fixture drops the sprites and state left by TutorialTest::SetUp before the
    // main menu is built.
    MenuTest::TearDown();
    MenuTest::SetUp();
    Unlock(2);
    Probe<GS_MainMenu>* menu = new Probe<GS_MainMenu>();
    game->PushState(menu);
    // The menu answers taps only once idle, so up to 20 frames run its opening first.
    for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
        Frame();
    menu->TapRect(MAIN_ITEM_COMBAT_MOVIES);
    // Up to 40 frames let the menu finish its transition and push the viewer.
    for (int i = 0; i < 40 && game->CurrentState() == menu; ++i)
        Frame();
    auto* viewer = dynamic_cast<CombatTutorial*>(game->CurrentState());
    ASSERT_NE(viewer, nullptr);
    viewer->OnMouseAction(COMBAT_RECT_EXIT);
    EXPECT_EQ(game->CurrentState(), menu);
}
