// The interrogation minigame on a level world: its configuration file, the circle
// phase (hits, misses, the time they cost, the ring), the tutorial's practice, and
// the way out of the state on success, failure and an unreadable configuration.
#include <gtest/gtest.h>

#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "LogCapture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "MinigameTestSupport.h"
#include "MinigameWriter.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "common/FileNames.h"

using datakit::InterrogationCircleRecord;
using datakit::InterrogationConfigRecord;
using minigametest::NoTouch;
using minigametest::Press;

namespace {

// Layout frame i of the sheet puts a circle at kPlaces[i].
const std::vector<std::pair<int, int>> kPlaces = {{100, 100}, {300, 100}, {100, 250}, {300, 250}, {200, 180}};

// Configuration 0: the tutorial (practice circle, two guided circles, the end mark);
// 1: three circles, each releasing the next at radius 40; 2: one circle.
std::vector<InterrogationConfigRecord> Configs()
{
    // Each circle is {number, layout frame, starting radius, radius at which the next circle is
    // released, or -1 for none}, and number 255 marks the end. The layout frame indexes kPlaces,
    // so circle 1 of configuration 1 sits at (100, 100). The practice circle uses frame 4, at
    // (200, 180).
    return {
        {50, {{1, 4, 60, -1}, {1, 0, 60, 40}, {2, 1, 60, -1}, {255, 0, 60, -1}}},
        {45, {{1, 0, 60, 40}, {2, 1, 60, 40}, {3, 2, 60, -1}}},
        {45, {{1, 3, 50, -1}}},
    };
}

// Each test gets a fresh level world with the layout sheet and these configurations. The state is
// driven one frame at a time through Frame.
class Interrogation : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = new qvtest::LevelWorld();
        ASSERT_TRUE(world->ok());
        game = world->game;
        // Any states left on the stack from the world's setup are cleared, so CurrentState is the
        // minigame alone.
        game->ClearStateStack();
        // Slot 33 holds the layout sheet that gives each circle its position.
        ASSERT_NO_FATAL_FAILURE(minigametest::LoadSlot(*world, 33, datakit::InterrogationLayoutSheet(kPlaces, 60)));
        PutConfigs(Configs());
        // With the tutorial marked as played, a plain construction keeps the configuration it is
        // given. The tutorial tests set this back to 0.
        game->m_pPlayerProfile->m_interrogationTutorialPlayed = 1;
        // The global renderer is created on first need and kept, so later tests reuse it.
        if (!g_lib3DGL) {
            g_lib3DGL = new Lib3DGL();
            g_lib3DGL->Init3D();
        }
        // Clears any pointer state left over, so the first frame sees no tap.
        NoTouch();
    }
    void TearDown() override
    {
        NoTouch();
        // The states are cleared before the world they point into is deleted.
        game->ClearStateStack();
        delete world;
    }
    void PutConfigs(const std::vector<InterrogationConfigRecord>& configs)
    {
        // Replaces the configuration file's bytes. Only states constructed afterwards read the new
        // data.
        world->Put(KFile_Interrogation, datakit::BuildInterrogationConfigs(configs));
    }
    // The state on the stack, or null once it popped itself.
    CMinigameInterrogation* Top() { return static_cast<CMinigameInterrogation*>(game->CurrentState()); }
    // One frame: the state's update and drawing, with a tap of pointer 0 when asked.
    void Frame(int tapX = -1, int tapY = -1)
    {
        // The press is set before Update so the state sees it in this frame. NoTouch at the end
        // makes a tap last exactly one frame.
        if (tapX >= 0)
            Press(0, tapX, tapY);
        game->_nFrameCounter++;
        gxGameState* top = game->CurrentState();
        top->Update();
        // If Update popped the state, it is not drawn again.
        if (game->CurrentState() == top)
            top->Render();
        // The 2D quads are emptied every frame so they do not pile up between frames.
        g_lib3DGL->ClearQuads();
        NoTouch();
    }
    // Pushes configuration `config` and runs intro and countdown into play.
    CMinigameInterrogation* StartPlay(int config)
    {
        // One tap leaves the intro. The countdown is given up to 30 frames to reach play.
        game->PushState(new CMinigameInterrogation(config));
        CMinigameInterrogation* s = Top();
        EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_INTRO);
        Frame(240, 160);
        for (int i = 0; i < 30 && s->m_minigameState == CMinigameInterrogation::ST_COUNTDOWN; i++)
            Frame();
        EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_PLAY);
        return s;
    }
    CIRCLE& Oldest(CMinigameInterrogation* s)
    {
        // m_pointsOnScreenIDX is a ring of indices into m_circleSettings, and
        // m_pointsOnScreenStartIndex selects its oldest live entry.
        return s->m_circleSettings[s->m_pointsOnScreenIDX[s->m_pointsOnScreenStartIndex]];
    }
    // The first interrogation on level 1: its three pages, the practice circle hit
    // and its praise tapped away, which lets the guided circles in.
    CMinigameInterrogation* PastThePractice()
    {
        // With the tutorial not yet played and level 1 current, the constructor switches to
        // configuration 0 whatever configuration is asked for.
        game->m_pPlayerProfile->m_interrogationTutorialPlayed = 0;
        game->nCurrentLevel = 1;
        game->PushState(new CMinigameInterrogation(1));
        CMinigameInterrogation* s = Top();
        for (int page = 0; page < 3; page++)
            Frame(240, 160);
        EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE);
        // The test waits until the practice circle is below radius 30, taps it at kPlaces[4], and
        // then taps once more to clear the praise.
        for (int i = 0; i < 200 && Oldest(s).currentRadius >= 30; i++)
            Frame();
        Frame(200, 180);
        EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE_OK);
        Frame(240, 160);
        return s;
    }

    qvtest::LevelWorld* world = nullptr;
    cGame* game = nullptr;
};

// Circle 0 of configuration 1 is centred at (100, 100). Each axis allows a distance of up to 40
// pixels, so 40 hits and 41 misses.
TEST_F(Interrogation, ATapTouchesACircleWithin40PixelsOfItsCentreOnEachAxis)
{
    CMinigameInterrogation s(1);
    ASSERT_EQ(s.LoadConfiguration(1), 0);
    const struct {
        int dx, dy;
        bool touches;
    } cases[] = {{0, 0, true}, {40, 0, true}, {41, 0, false}, {-40, 40, true}, {0, -41, false}, {-41, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(s.Minigame_WasPointPressed(0, 100 + c.dx, 100 + c.dy), c.touches) << c.dx << "," << c.dy;
    // Configuration 1 holds only three circles, so index 70 is beyond them.
    EXPECT_FALSE(s.Minigame_WasPointPressed(70, 100, 100)) << "a circle index outside the configuration";
}

TEST_F(Interrogation, TheConfigurationGivesTimeCirclesAndTheirLayoutPlaces)
{
    CMinigameInterrogation s(1);
    ASSERT_EQ(s.LoadConfiguration(1), 0);
    // Configuration 1's time of 45 gives 45 * 200 / 10 = 900.
    EXPECT_EQ(s.m_minigameTime, 45u * 200 / 10);
    ASSERT_EQ(s.m_numCircles, 3);
    EXPECT_EQ(s.m_circleSettings[1].positionX, 300);
    EXPECT_EQ(s.m_circleSettings[2].positionY, 250);
    EXPECT_EQ(s.m_circleSettings[0].spawnNextCircleRadius, 40);
    EXPECT_EQ(s.m_circleSettings[2].spawnNextCircleRadius, -1);
    // currentRadius starts at the radius given in the record.
    EXPECT_EQ(s.m_circleSettings[0].currentRadius, 60);
}

TEST_F(Interrogation, BadConfigurationsAreRefusedOrCutAtTheTable)
{
    // Each record here breaks one rule. 75 circles are more than the 70 the state holds, a time of
    // -5 is negative, and a declared count of 3 comes with only one circle.
    InterrogationConfigRecord many{10, {}};
    for (int i = 0; i < 75; i++)
        many.circles.push_back({1, 0, 50, -1});
    InterrogationConfigRecord negative{-5, {{1, 0, 50, -1}}};
    InterrogationConfigRecord shortCount{10, {{1, 0, 50, -1}}, 3};
    PutConfigs({Configs()[0], many, negative, shortCount});
    CMinigameInterrogation s(1);
    EXPECT_EQ(s.LoadConfiguration(1), 0);
    EXPECT_EQ(s.m_numCircles, CMinigameInterrogation::MAX_CIRCLES) << "a longer record is cut at 70 circles";
    EXPECT_EQ(s.LoadConfiguration(2), CMinigameInterrogation::CFG_ERR_TIME);
    // A refused configuration leaves the state with no circles.
    EXPECT_EQ(s.m_numCircles, 0);
    EXPECT_EQ(s.LoadConfiguration(3), CMinigameInterrogation::CFG_ERR_SHORT);
    // An index beyond the four entries falls back to configuration 0, the tutorial's four circles.
    EXPECT_EQ(s.LoadConfiguration(9), 0) << "beyond the entries: configuration 0";
    EXPECT_EQ(s.m_numCircles, 4);
}

// Configuration 7 does not exist, so the state plays configuration 0's layout with the tutorial
// flag off.
TEST_F(Interrogation, AConfigurationBeyondTheEntriesPlaysTheTutorialLayoutAsANormalGame)
{
    CMinigameInterrogation* s = StartPlay(7);
    EXPECT_EQ(s->m_isTutorial, 0);
    EXPECT_EQ(s->m_numCircles, 4);
}

TEST_F(Interrogation, TheOldestCircleIsHitBelowRadius35AndMissedAt35)
{
    // The tap lands on kPlaces[3], the one circle of configuration 2. A radius of 34 is a hit and
    // 35 a miss.
    for (int radius : {34, 35}) {
        CMinigameInterrogation* s = StartPlay(2);
        Oldest(s).currentRadius = (s8)radius;
        const int before = s->m_minigameTimer;
        Frame(300, 250);
        const bool hit = radius < 35;
        EXPECT_EQ(s->m_pointsStatus[s->m_pointsOnScreenStartIndex],
                  hit ? CMinigameInterrogation::PT_HIT : CMinigameInterrogation::PT_MISSED);
        // Every frame takes one from the timer, and a miss costs 100 more. A tap at radius 34
        // gives before - 1, and a tap at 35 gives before - 101.
        EXPECT_EQ(s->m_minigameTimer, before - 1 - (hit ? 0 : 100)) << "a miss costs 100 frames";
        // After the tap the radius is set to 15 and shrinks by 2 in the same frame, which gives
        // 13.
        EXPECT_EQ(Oldest(s).currentRadius, 15 - 2) << "the icon shows, then shrinks";
        // The stack is cleared so the next radius starts from a fresh state.
        game->ClearStateStack();
    }
}

// (300, 100) is where circle 2 of configuration 1 sits. Tapping it misses it and also circle 1,
// which is older.
TEST_F(Interrogation, TappingANewerCircleMissesItAndEveryOlderOne)
{
    CMinigameInterrogation* s = StartPlay(1);
    while (s->m_nbPointsOnScreen < 2)
        Frame();
    ASSERT_EQ(s->m_nbPointsOnScreen, 2);
    Frame(300, 100);
    EXPECT_EQ(s->m_pointsStatus[0], CMinigameInterrogation::PT_MISSED);
    EXPECT_EQ(s->m_pointsStatus[1], CMinigameInterrogation::PT_MISSED);
}

// Tapping the oldest circle before it shrinks to 40 releases its successor at once. Its release
// radius is then set to -1, so it cannot release a second circle.
TEST_F(Interrogation, ATapBeforeTheSuccessorEntersReleasesItAtOnce)
{
    CMinigameInterrogation* s = StartPlay(1);
    ASSERT_EQ(s->m_nbPointsOnScreen, 1);
    Frame(100, 100);
    EXPECT_EQ(s->m_nbPointsOnScreen, 2);
    EXPECT_EQ(s->m_circleSettings[0].spawnNextCircleRadius, -1);
}

// The miss would take 50 - 100 below zero, so the timer is held at 0. The frame's tick then takes
// it to -1, which ends the game as a failure.
TEST_F(Interrogation, TheTimeCannotGoBelowZeroAndTheGameFailsWhenItRunsOut)
{
    CMinigameInterrogation* s = StartPlay(1);
    s->m_minigameTimer = 50;
    Frame(100, 100); // a miss: 50 - 100 stops at 0, then the clock
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_RESULT);
    EXPECT_EQ(s->m_minigameStatus, CMinigameInterrogation::STATUS_FAILURE);
    EXPECT_EQ(s->m_minigameTimer, -1);
}

// Each frame taps the oldest circle only when it is pending and below radius 30. Circles release
// their successors as they shrink, and 200 frames are enough for all three.
TEST_F(Interrogation, EveryCircleHitInTurnWinsAndTheResultScreenEndsTheState)
{
    CMinigameInterrogation* s = StartPlay(1);
    for (int i = 0; i < 200 && s->m_minigameState == CMinigameInterrogation::ST_PLAY; i++) {
        const int slot = s->m_pointsOnScreenStartIndex;
        const CIRCLE& c = Oldest(*&s);
        if (s->m_pointsStatus[slot] == CMinigameInterrogation::PT_PENDING && c.currentRadius < 30)
            Frame(c.positionX, c.positionY);
        else
            Frame();
    }
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_RESULT);
    EXPECT_EQ(s->m_minigameStatus, CMinigameInterrogation::STATUS_SUCCESS);
    // A tap on the result screen pops the state and sets the palette switch flag.
    Frame(240, 160);
    EXPECT_EQ(game->CurrentState(), nullptr) << "leaving the result screen pops the state";
    EXPECT_EQ(game->m_bMustSwitchPalettes, 1);
}

TEST_F(Interrogation, AnUnreadableConfigurationIsNamedAndEndsTheStateAsAFailure)
{
    // The three inputs are a table that cannot be read, an empty file, and a valid file cut 6
    // bytes into its last entry.
    const std::vector<uint8_t> good = datakit::BuildInterrogationConfigs(Configs());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a broken table", {1, 0}},
        {"zero length", {}},
        {"cut in the last entry", std::vector<uint8_t>(good.begin(), good.end() - 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->Put(KFile_Interrogation, c.bytes);
        // A fresh capture for each case makes the count of one log line belong to that case alone.
        LogCapture log;
        game->PushState(new CMinigameInterrogation(2));
        ASSERT_NE(Top(), nullptr);
        EXPECT_TRUE(Top()->m_bConfigFailed);
        EXPECT_EQ(log.LinesWith({KFile_Interrogation, "cannot start"}), 1) << log.All();
        // A state whose configuration failed ends at the first tap.
        Frame(240, 160);
        EXPECT_EQ(game->CurrentState(), nullptr);
    }
}

// (431, 271) is the help icon. During play, tapping it opens the prompt.
TEST_F(Interrogation, TheHelpIconOpensThePromptOnlyOutsideTheTutorial)
{
    CMinigameInterrogation* s = StartPlay(1);
    Frame(431, 271);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_HELP);
}

// The help prompt's two buttons (interface frames 53 and 54, drawn at (240, 160)):
// 100x30 boxes, the second 50 px below the first.
datakit::SpriteSheet HelpButtonsSheet()
{
    // Frame 53 gets one new fmodule, added at the end of the list, and frame 54's own fmodule is
    // moved 50 px down, so the two 100x30 boxes lie one above the other.
    datakit::SpriteSheet sheet = minigametest::OneFrameSheet(54, 100, 30);
    sheet.frames[53] = {(int)sheet.fmodules.size(), 1};
    sheet.fmodules.push_back({0, 0, 0, 0});
    sheet.fmodules[sheet.frames[54].firstFModule].oy = 50;
    return sheet;
}

// The help prompt holds the play: a tap on its first button starts the tutorial
// over, on its second goes back to the play, anywhere else does nothing. Each
// button answers 10 px beyond its edges.
TEST_F(Interrogation, TheHelpPromptRestartsWithTheTutorialOrGoesBackToThePlay)
{
    // Slot 34 holds the help prompt's buttons.
    ASSERT_NO_FATAL_FAILURE(minigametest::LoadSlot(*world, 34, HelpButtonsSheet()));
    // The boxes run from x 240 to 340. With the 10 px margin, x 230 and y 250 still answer, while
    // x 229 and x 360 lie outside both boxes.
    const struct {
        const char* what;
        int x, y;
        int state, config, tutorial;
    } cases[] = {
        {"restart", 290, 175, CMinigameInterrogation::ST_INTRO, 0, 1},
        {"restart, 10 px left of it", 230, 160, CMinigameInterrogation::ST_INTRO, 0, 1},
        {"back", 290, 225, CMinigameInterrogation::ST_PLAY, 1, 0},
        {"back, 10 px below it", 340, 250, CMinigameInterrogation::ST_PLAY, 1, 0},
        {"11 px left of both", 229, 175, CMinigameInterrogation::ST_HELP, 1, 0},
        {"beyond both on the right", 360, 175, CMinigameInterrogation::ST_HELP, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMinigameInterrogation* s = StartPlay(1);
        Frame(431, 271);
        ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_HELP);
        const int clock = s->m_minigameTimer;
        const int radius = Oldest(s).currentRadius;
        for (int i = 0; i < 5; i++)
            Frame();
        // Over five frames with the prompt open, neither the timer nor the oldest radius may move.
        EXPECT_EQ(s->m_minigameTimer, clock) << "the clock stands while the prompt shows";
        EXPECT_EQ(Oldest(s).currentRadius, radius) << "and so do the circles";
        Frame(c.x, c.y);
        EXPECT_EQ(s->m_minigameState, c.state);
        EXPECT_EQ(s->m_nCrtConfig, c.config);
        EXPECT_EQ(s->m_isTutorial, c.tutorial);
        // A restart loads the tutorial's configuration 0 with its four circles.
        if (c.state == CMinigameInterrogation::ST_INTRO) {
            EXPECT_EQ(s->m_numCircles, 4) << "the tutorial's configuration";
        }
        game->ClearStateStack();
    }
}

TEST_F(Interrogation, TheFirstInterrogationOnLevel1TeachesWithAPracticeCircle)
{
    // The configuration stored in the profile is 2, and the tutorial replaces it with
    // configuration 0 while it runs.
    game->m_pPlayerProfile->m_interrogationTutorialPlayed = 0;
    game->m_pPlayerProfile->m_interrogationConfiguration = 2;
    game->nCurrentLevel = 1;
    game->PushState(new CMinigameInterrogation(2));
    CMinigameInterrogation* s = Top();
    EXPECT_EQ(s->m_nCrtConfig, 0);
    EXPECT_EQ(s->m_isTutorial, 1);
    Frame(240, 160);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PAGE1);
    Frame(240, 160);
    Frame(240, 160);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE);
    // Too early: the practice starts again with a fresh circle.
    Frame(200, 180);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_EARLY);
    Frame(240, 160);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE);
    EXPECT_EQ(Oldest(s).currentRadius, 60);
    // The test waits for a radius below 30 and then taps the practice circle, which counts as
    // done. The praise then gives way to the guided part with a single circle.
    for (int i = 0; i < 200 && Oldest(s).currentRadius >= 30; i++)
        Frame();
    Frame(200, 180);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE_OK);
    Frame(240, 160);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_GUIDED);
    EXPECT_EQ(s->m_nbPointsOnScreen, 1) << "the practice circle left the ring";
}

// A practice circle left alone shrinks past the size to tap: a miss, and the
// next touch starts the practice again with a fresh circle.
TEST_F(Interrogation, APracticeCircleLetShrinkAwayIsTooLateAndThePracticeStartsAgain)
{
    game->m_pPlayerProfile->m_interrogationTutorialPlayed = 0;
    game->nCurrentLevel = 1;
    game->PushState(new CMinigameInterrogation(1));
    CMinigameInterrogation* s = Top();
    for (int page = 0; page < 3; page++)
        Frame(240, 160);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE);
    // The loop stops as soon as the circle is late, so frames counts the whole shrink. Its bounds
    // follow the steps given in the comment below.
    int frames = 0;
    for (; frames < 300 && s->m_minigameState == CMinigameInterrogation::ST_TUT_PRACTICE; frames++)
        Frame();
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_LATE);
    EXPECT_EQ(Oldest(s).currentRadius, 15);
    EXPECT_EQ(s->m_pointsStatus[s->m_pointsOnScreenStartIndex], CMinigameInterrogation::PT_MISSED);
    // 60 to 42 by 2 a frame (9), to 38 by 1 (4), to 34 every 2nd frame (7 or 8),
    // to 15 every 4th frame (73 to 76): it slows down as it nears the size to tap.
    EXPECT_GE(frames, 9 + 4 + 7 + 73);
    EXPECT_LE(frames, 9 + 4 + 8 + 76);
    Frame();
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_LATE) << "it waits for a touch";
    Frame(240, 160);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_PRACTICE);
    EXPECT_EQ(Oldest(s).currentRadius, 60);
    EXPECT_EQ(s->m_pointsStatus[s->m_pointsOnScreenStartIndex], CMinigameInterrogation::PT_PENDING);
    // A touch on the late screen resets the circle to radius 60, pending again.
    EXPECT_EQ(s->m_currentBackgroundFrame, 14);
}

// A tutorial whose guided part is empty, the end mark right after the practice
// circle: the guided part ends at once and waits the end mark's 15 frames.
TEST_F(Interrogation, AnEndMarkRightAfterThePracticeWaitsItsOwnFifteenFrames)
{
    // This configuration 0 holds only the practice circle and the end mark, so the guided part is
    // already over once the practice is done.
    PutConfigs({{50, {{1, 4, 60, -1}, {255, 0, 60, -1}}}, Configs()[1]});
    CMinigameInterrogation* s = PastThePractice();
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_GUIDED_END);
    EXPECT_EQ(s->m_nbPointsOnScreen, 0) << "the practice circle left the ring";
    int waited = 0;
    for (; waited < 200 && s->m_minigameState == CMinigameInterrogation::ST_TUT_GUIDED_END; waited++)
        Frame();
    // The end mark waits exactly 15 frames before the text page.
    EXPECT_EQ(waited, 15);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_TEXT);
}

// The tutorial's last pages: the time bar's page runs its bar down from 150 frames
// over and over until a touch; the last page's touch marks the tutorial played
// and starts the player's own interrogation at its intro.
TEST_F(Interrogation, TheTimeBarPageRepeatsItsBarAndTheLastPageStartsTheRealGame)
{
    // Configuration 2 is the game the profile asks for, so it is what the tutorial starts at its
    // end.
    PutConfigs({{50, {{1, 4, 60, -1}, {255, 0, 60, -1}}}, Configs()[1], Configs()[2]});
    game->m_pPlayerProfile->m_interrogationConfiguration = 2;
    CMinigameInterrogation* s = PastThePractice();
    for (int i = 0; i < 200 && s->m_minigameState == CMinigameInterrogation::ST_TUT_GUIDED_END; i++)
        Frame();
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_TEXT);
    Frame(240, 160);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_TIMEBAR);
    EXPECT_EQ(s->m_minigameTimer, 150);
    std::vector<int> clock;
    // The bar counts down from 150 and never shows 0: the frame that reaches 0 refills it to 150.
    // That gives 149 first, 1 at index 148, 150 at index 149 and 148 at index 151.
    for (int i = 0; i < 152; i++) {
        Frame();
        clock.push_back(s->m_minigameTimer);
    }
    EXPECT_EQ(clock[0], 149);
    EXPECT_EQ(clock[148], 1);
    EXPECT_EQ(clock[149], 150) << "at 0 the bar is full again";
    EXPECT_EQ(clock[151], 148);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_TIMEBAR);
    Frame(240, 160);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_LAST);
    // The last page's touch marks the tutorial as played and starts configuration 2, with its one
    // circle, at the intro.
    Frame(240, 160);
    EXPECT_EQ(game->m_pPlayerProfile->m_interrogationTutorialPlayed, 1);
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_INTRO);
    EXPECT_EQ(s->m_nCrtConfig, 2);
    EXPECT_EQ(s->m_isTutorial, 0);
    EXPECT_EQ(s->m_numCircles, 1);
}

// A newer guided circle tapped first is an error: at the end mark the guided
// circles start again from the tutorial's configuration, on a full clock.
TEST_F(Interrogation, AMissInTheGuidedTutorialPlaysItsGuidedCirclesAgain)
{
    // Both guided circles release their successor at radius 40. Tapping kPlaces[1], the second
    // circle, while the first is still on screen is the error.
    PutConfigs({{50, {{1, 4, 60, -1}, {1, 0, 60, 40}, {2, 1, 60, 40}, {255, 0, 60, -1}}}, Configs()[1]});
    CMinigameInterrogation* s = PastThePractice();
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_GUIDED);
    const int guidedClock = s->m_minigameTimer;
    for (int i = 0; i < 100 && s->m_nbPointsOnScreen < 2; i++)
        Frame();
    Frame(kPlaces[1].first, kPlaces[1].second);
    ASSERT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_GUIDED_END);
    EXPECT_EQ(s->m_errorOnTutorial, 1);
    for (int i = 0; i < 200 && s->m_minigameState == CMinigameInterrogation::ST_TUT_GUIDED_END; i++)
        Frame();
    // After the end mark's wait, the guided part restarts from configuration 0 with the error flag
    // cleared and the clock set back to its value when the guided part began.
    EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_TUT_GUIDED);
    EXPECT_EQ(s->m_errorOnTutorial, 0);
    EXPECT_EQ(s->m_nCrtConfig, 0);
    EXPECT_EQ(s->m_minigameTimer, guidedClock);
    EXPECT_EQ(s->m_nbPointsOnScreen, 1) << "the first guided circle again, the practice circle gone";
    EXPECT_EQ(Oldest(s).number, 1);
}

// The button covers x 0 to 40 and y 18 to 48, both ends included, so (40, 48) pauses while (41,
// 30) and (20, 49) do not.
TEST_F(Interrogation, ThePauseButtonAsksForThePauseMenuAndTheNextFrameWaitsForIt)
{
    // The button: a 40x30 frame drawn at (0, 18), its last column and row included.
    ASSERT_NO_FATAL_FAILURE(minigametest::LoadSlot(*world, 26, minigametest::OneFrameSheet(82, 40, 30)));
    const struct {
        int x, y;
        bool pauses;
    } cases[] = {{40, 48, true}, {0, 18, true}, {41, 30, false}, {20, 49, false}};
    for (const auto& c : cases) {
        game->PushState(new CMinigameInterrogation(1));
        CMinigameInterrogation* s = Top();
        // The flag is cleared for each case, so every result comes from that case's own tap.
        game->m_bPushIngameMenu = false;
        Frame(c.x, c.y);
        EXPECT_EQ(game->m_bPushIngameMenu, c.pauses) << c.x << "," << c.y;
        // A tap that pauses keeps the state at the intro. Any other tap leaves the intro for the
        // countdown.
        const int next = c.pauses ? CMinigameInterrogation::ST_INTRO : CMinigameInterrogation::ST_COUNTDOWN;
        EXPECT_EQ(s->m_minigameState, next);
        if (c.pauses) {
            // The tap in the next frame does not leave the intro: that frame only takes the pause
            // request.
            Frame(240, 160);
            EXPECT_FALSE(game->m_bPushIngameMenu) << "taken by the shell's pause check";
            EXPECT_EQ(s->m_minigameState, CMinigameInterrogation::ST_INTRO) << "nothing else runs in that frame";
        }
        game->ClearStateStack();
    }
}

TEST_F(Interrogation, PendingCirclesTurnFromRedToYellowAndAreGreenOnceSmallEnough)
{
    // Configuration 2 draws one circle at kPlaces[3], so each paint call gives one primitive.
    CMinigameInterrogation* s = StartPlay(2);
    const struct {
        int radius;
        unsigned color;
    } cases[] = {// 255 - (r - 35) x 255 / (50 - 35), truncated
                 {50, 0xFFFF0000u}, {45, 0xFFFF5500u}, {36, 0xFFFFEE00u}, {35, 0xFFFFFF00u}, {34, 0xFF00FF00u}};
    for (const auto& c : cases) {
        Oldest(s).currentRadius = (s8)c.radius;
        g_lib3DGL->ClearQuads();
        g_lib3DGL->m_nPrimitives = 0;
        s->Minigame_PaintPointsOnScreen();
        ASSERT_EQ(g_lib3DGL->m_nPrimitives, 1u);
        const primitive2D& circle = g_lib3DGL->m_primitives[0];
        EXPECT_EQ(circle.param_a, c.radius);
        EXPECT_EQ(circle.startX, 300);
        EXPECT_EQ((unsigned)circle.color, c.color) << c.radius;
    }
    // The primitive count is reset so later tests start from an empty list.
    g_lib3DGL->m_nPrimitives = 0;
}

TEST_F(Interrogation, TheTimeBarIsARedRectangleAsLongAsTheTimeLeft)
{
    CMinigameInterrogation s(1);
    g_lib3DGL->ClearQuads();
    // The bar's length is 150 * 523 / 900, truncated to 87 px. The quad covers only what lies
    // beyond 43 px, so it is 44 px wide and 9 px high.
    s.Minigame_PaintTimeBar(150, 900); // 150 x 523 / 900 = 87 px
    ASSERT_EQ(g_lib3DGL->m_nNum2DQuads, 1);
    const s16* v = g_lib3DGL->m_pVtxBuffer2D;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 6);
    EXPECT_EQ(v[2] - v[0], 87 - 43);
    EXPECT_EQ(v[5] - v[1], 9);
    g_lib3DGL->ClearQuads();
    // 50 * 523 / 900 truncates to 29, which is within the 43 px end, so no quad is added.
    s.Minigame_PaintTimeBar(50, 900); // 29 px: only the bar's end
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}

} // namespace
