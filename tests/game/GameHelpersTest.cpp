#include "GameTestSupport.h"

#include "CFPSCounter.h"
#include "CProperty.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Video/VideoClip.h"
#include "osp/Base.h"
#include "platform/Platform.h"

#include <climits>
#include <cstring>

namespace {

TEST_F(GameTest, RandomNumbersFollowTheSeedAndStayInRange)
{
    // The first draws after start-up come from the seed 5000.
    EXPECT_EQ(game->getRand(0, 99), 92);
    EXPECT_EQ(game->getRand(0, 99), 57);
    EXPECT_EQ(game->getRand(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        int v = game->getRand(5, 2);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 5);
        v = game->getRand(-10, 10);
        EXPECT_GE(v, -10);
        EXPECT_LE(v, 10);
    }
}

TEST_F(GameTest, RandomNumbersOverRangesWiderThanAnIntStayInThem)
{
    // The count of values overflows an int; the whole int range counts 2^32 of them.
    struct {
        int a, b;
    } ranges[] = { { INT_MIN, INT_MAX }, { INT_MAX, INT_MIN }, { INT_MIN + 1, INT_MAX },
                   { -2000000000, 2000000000 }, { INT_MAX - 1, INT_MIN } };
    for (const auto& r : ranges) {
        const int low = r.a < r.b ? r.a : r.b;
        const int high = r.a < r.b ? r.b : r.a;
        for (int i = 0; i < 50; ++i) {
            const u32 seedBefore = game->g_RandomSeed;
            const int v = game->getRand(r.a, r.b);
            // The seed's upper 16 bits, as an offset from the low end: no range here is smaller.
            const u32 drawn = (seedBefore * 1664525u + 1013904223u) >> 16;
            EXPECT_EQ(v, (int)((u32)low + drawn)) << r.a << ".." << r.b;
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
        }
    }
}

TEST_F(GameTest, StartingAMovieClipPlaysNothing)
{
    gxGameState* top = game->CurrentState();
    char clip[] = "/Res/intro.mv";
    LoadAndStartMovieClip(clip);
    LoadAndStartMovieClip(nullptr);
    EXPECT_EQ(game->CurrentState(), top);
}

TEST_F(GameTest, ScreenFadeStepsThroughTheBrightnessAndTakesTheNextMode)
{
    game->InitFadeScreen(1, 0, 2, 2);
    int frames = 0;
    while (game->m_fadeScreen == 1 && frames < 100) {
        game->UpdateFadeScreen();
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "nine steps of two frames down to -8";
    EXPECT_EQ(game->m_brightness, -8);
    EXPECT_EQ(game->m_fadeScreen, 2);
    EXPECT_EQ(game->m_transitionState, 0);
    frames = 0;
    while (game->m_fadeScreen == 2 && frames < 100) {
        game->UpdateFadeScreen();
        ++frames;
    }
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(game->m_brightness, 0);
    EXPECT_EQ(game->m_fadeScreen, 0);
}

TEST_F(GameTest, WhiteFlashRisesToItsLimitAndFallsBack)
{
    game->StartFade(3);
    std::vector<int> timers;
    for (int i = 0; i < 6; ++i) {
        game->DoFade();
        timers.push_back(game->m_fadeTimer);
    }
    EXPECT_EQ(timers, (std::vector<int>{ 2, 3, 2, 1, 0, 0 }));
    EXPECT_FALSE(game->IsFading());

    game->StartFade(0); // no division by zero
    game->DoFade();
    game->DoFade();
    game->DoFade();
    EXPECT_FALSE(game->IsFading());
}

class VirtualClockGameTest : public GameTest {
protected:
    static void Wait(int ms) { Osp::Base::Runtime::Thread::Sleep(ms); }
};

TEST_F(VirtualClockGameTest, MissionClockStandsStillWhilePaused)
{
    Wait(1000); // tick 0 reads as "no pause recorded"
    game->m_timeStartMission = (u32)cGame::GetTime();
    u32 start = game->m_timeStartMission;
    game->m_timePauseFlags = 1;
    int pausedAt = game->checkTimeMissionPaused();
    EXPECT_EQ(pausedAt, cGame::GetTime());
    Wait(500);
    EXPECT_EQ(game->checkTimeMissionPaused(), pausedAt) << "a running pause keeps its start";
    game->m_timePauseFlags = 0;
    EXPECT_EQ(game->checkTimeMissionPaused(), 0);
    EXPECT_EQ(game->m_timeStartMission, start + 500);
    EXPECT_EQ(game->m_timeCurrentFrame, cGame::GetTime());
}

TEST_F(VirtualClockGameTest, FrameLimiterWaitsOutTheFrameLimit)
{
    game->ClearStateStack();
    game->TimerCallback();
    int before = cGame::GetTime();
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, FRAME_LIMIT_STARTUP);
    game->m_frameLimit = FRAME_LIMIT_PLAY;
    Wait(100); // a long frame ends without waiting
    before = cGame::GetTime();
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, 0);
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, FRAME_LIMIT_PLAY);
}

TEST_F(VirtualClockGameTest, StateReplacedInItsUpdateIsNotRendered)
{
    game->ClearStateStack();
    std::vector<std::string> log;
    RecordingState* first = new RecordingState(&log, "first");
    game->PushState(first);
    first->replaceWithInUpdate = new RecordingState(&log, "second");
    game->TimerCallback();
    game->TimerCallback();
    EXPECT_EQ(log, (std::vector<std::string>{ "first:create", "first:update", "first:release", "second:create",
                                              "second:update", "second:render" }));
    game->ClearStateStack();
}

TEST_F(VirtualClockGameTest, StateReplacedInItsTouchHandlerIsNotUpdated)
{
    game->ClearStateStack();
    m_touchManager = new CTouchManager();
    std::vector<std::string> log;
    RecordingState* first = new RecordingState(&log, "first");
    game->PushState(first);
    first->replaceWithOnTouch = new RecordingState(&log, "second");
    m_touchManager->AddRawTouch(1, 0, 100, 100);
    game->TimerCallback();
    EXPECT_EQ(log, (std::vector<std::string>{ "first:create", "first:enter -1 pressed", "first:release",
                                              "second:create" }));
    game->ClearStateStack();
    delete m_touchManager;
    m_touchManager = nullptr;
}

TEST(DebugRegistry, PropertiesStepWithinTheirBoundsAndCategoriesWrap)
{
    new CProperty(2, "speed", "g_speed", 10, 5, 0, 12);
    new CProperty(2, "height", "g_height", 1, 1, 0, 3);
    EXPECT_EQ(CProperty::s_numProps, 2);
    CProperty::s_currentCategory = 2;
    EXPECT_EQ(CProperty::GoToFirstProperty(), 0);
    EXPECT_EQ(CProperty::IncCurrent(), 12) << "held at max";
    EXPECT_EQ(CProperty::NextProperty(true), 1);
    EXPECT_EQ(CProperty::NextProperty(true), 0) << "wraps round the registry";
    CProperty::s_currentCategory = 8;
    EXPECT_EQ(CProperty::NextCategory(), 0);
    EXPECT_EQ(CProperty::PrevCategory(), 8);
    EXPECT_STREQ(CProperty::GetCurrentCategoryName(), "Visibility");
    CProperty::ReleaseMemory();
    EXPECT_EQ(CProperty::s_numProps, 0);
    CProperty::ReleaseMemory(); // nothing left: harmless
}

TEST(DebugRegistry, DisplayValuesAreNeitherKeptNorFreed)
{
    new CProperty(0, "lives", "g_lives", 3, 1, 0, 9);
    int shown = 5;
    CProperty::AddDisplayValue("shown", &shown);
    EXPECT_EQ(CProperty::s_displayValues, nullptr);
    EXPECT_EQ(CProperty::s_numProps, 1) << "a display value is no property";
    CProperty::RemoveDisplayValue(&shown);
    CProperty::RemoveDisplayValue(nullptr);
    EXPECT_EQ(CProperty::s_displayValues, nullptr);
    EXPECT_EQ(shown, 5);
    CProperty::ReleaseMemory();
    EXPECT_EQ(CProperty::s_displayValues, nullptr);
    EXPECT_EQ(CProperty::s_props, nullptr);
}

TEST(DebugRegistry, FrameRateTextHasOneDecimalPlace)
{
    struct {
        int value;
        const char* text;
    } cases[] = { { 212, "21.2" }, { 5, ".5" }, { 0, ".0" }, { -37, "n3.7" }, { 2147483647, "4748364.7" },
                  { -2147483647 - 1, "n4748364.8" } };
    for (const auto& c : cases) {
        char text[CFPSCounter::TEXT_SIZE];
        memset(text, 'x', sizeof(text));
        CFPSCounter::IntToStr(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    CFPSCounter counter;
    for (int i = 0; i < 8; ++i)
        counter.Update();
    counter.UpdateFPS(400);
    EXPECT_EQ(counter.m_nCurrentFPS, 200);
    EXPECT_STREQ(counter.m_str, "20.0");
}

TEST(GameMemory, NewReturnsZeroFilledMemory)
{
    for (int round = 0; round < 4; ++round) {
        unsigned char* bytes = new unsigned char[4096];
        ASSERT_NE(bytes, nullptr);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(bytes[i], 0);
        memset(bytes, 0xAB, 4096);
        delete[] bytes;
    }
}

} // namespace

namespace {

TEST_F(GameTest, LevelDescriptorSlotsStayEmptyWhenTheLoadFails)
{
    for (int level : { -1, (int)NUM_LEVELS })
        EXPECT_EQ(game->SafeLoadLevelDescriptor(level), -3) << level;
    EXPECT_LT(game->SafeLoadLevelDescriptor(3), 0) << "no level archive";
    EXPECT_EQ(game->levelsDescriptor[3], nullptr);
    EXPECT_STREQ(game->levelsFileName[3], "/Res/level03.bar");
}

} // namespace

namespace {

// A game whose set-up stopped before the state stack existed still frees cleanly.
TEST(GameObject, FreesCleanlyWithoutItsSetUp)
{
    cGame* bare = new cGame();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->CurrentState(), nullptr);
    g_pGame = bare;
    delete bare;
    g_pGame = nullptr;
}

} // namespace
