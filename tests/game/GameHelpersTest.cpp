/*
 * Tests the game object's helpers, mostly through the GameTest fixture's game, by driving whole
 * frames with TimerCallback and then reading the object's fields. VirtualClockGameTest adds Wait,
 * and its tests expect each Sleep to move cGame::GetTime forward by exactly the milliseconds
 * given, so their timings are exact. Tests that use the touch manager or push states create them,
 * then clear the state stack and delete the manager at the end so later tests start empty.
 * Table-driven tests set the same starting values before each row, so each row's result depends
 * only on its own operation.
 */
#include "GameTestSupport.h"

#include "CFPSCounter.h"
#include "CProperty.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Sound/SoundManager.h"
#include "Video/VideoClip.h"
#include "osp/Base.h"
#include "platform/Platform.h"

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// getRand takes its bounds in either order: (5, 2) draws within 2..5, and equal bounds can only
// give that one value.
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

// Each draw here is predicted from the seed read just before it, so the test checks the exact
// value and not only the range.
TEST_F(GameTest, RandomNumbersOverRangesWiderThanAnIntStayInThem)
{
    // The count of values overflows an int; the whole int range counts 2^32 of them.
    struct {
        int a, b;
    } ranges[] = { { INT_MIN, INT_MAX }, { INT_MAX, INT_MIN }, { INT_MIN + 1, INT_MAX },
                   { -2000000000, 2000000000 }, { INT_MAX - 1, INT_MIN } };
    for (const auto& r : ranges) {
        // The bounds are sorted here because getRand accepts them in either order, and the
        // expected value is counted up from the smaller one.
        const int low = r.a < r.b ? r.a : r.b;
        const int high = r.a < r.b ? r.b : r.a;
        for (int i = 0; i < 50; ++i) {
            const u32 seedBefore = game->g_RandomSeed;
            const int v = game->getRand(r.a, r.b);
            // The seed's upper 16 bits, as an offset from the low end: no range here is smaller.
            const u32 drawn = (seedBefore * 1664525u + 1013904223u) >> 16;
            // The sum is taken in u32 so it wraps instead of overflowing an int. For example, with
            // low = INT_MIN and drawn = 65535 the result is INT_MIN + 65535, which is well inside
            // the range.
            EXPECT_EQ(v, (int)((u32)low + drawn)) << r.a << ".." << r.b;
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
        }
    }
}

// With a path or with null, loading a clip pushes no state, so the top state stays the same.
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
    // The 100-frame cap stops a fade that never leaves its mode from hanging the test.
    while (game->m_fadeScreen == 1 && frames < 100) {
        game->UpdateFadeScreen();
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "nine steps of two frames down to -8";
    // After mode 1 the brightness rests at -8, m_fadeScreen has become 2 (the next mode), and the
    // transition state has been reset to 0.
    EXPECT_EQ(game->m_brightness, -8);
    EXPECT_EQ(game->m_fadeScreen, 2);
    EXPECT_EQ(game->m_transitionState, 0);
    frames = 0;
    // Mode 2 climbs from -8 back to 0 at the same pace, then ends with m_fadeScreen at 0.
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
        // The timer is recorded after each step: it rises to the limit of 3, falls back to 0 and
        // stays there, so the flash is over by the fifth step.
        timers.push_back(game->m_fadeTimer);
    }
    EXPECT_EQ(timers, (std::vector<int>{ 2, 3, 2, 1, 0, 0 }));
    EXPECT_FALSE(game->IsFading());

    game->StartFade(0); // no division by zero
    game->DoFade();
    game->DoFade();
    game->DoFade();
    EXPECT_FALSE(game->IsFading());

    // Stopped half-way, the flash ends at once and stays over.
    game->StartFade(4);
    game->DoFade();
    game->DoFade();
    ASSERT_TRUE(game->IsFading());
    // StopFade clears the direction, so a later DoFade leaves the timer at 0; the limit of 4 is
    // kept.
    game->StopFade();
    EXPECT_FALSE(game->IsFading());
    EXPECT_EQ(game->m_fadeDir, 0);
    game->DoFade();
    EXPECT_EQ(game->m_fadeTimer, 0);
    EXPECT_EQ(game->m_fadeLimit, 4);
}

// Wait sleeps on the platform thread, which these tests expect to advance the game clock by
// exactly ms.
class VirtualClockGameTest : public GameTest {
protected:
    static void Wait(int ms) { Osp::Base::Runtime::Thread::Sleep(ms); }
};

TEST_F(VirtualClockGameTest, MissionClockStandsStillWhilePaused)
{
    Wait(1000); // tick 0 reads as "no pause recorded"
    // The mission starts at the current tick, which is past tick 0, so the pause start returned
    // below cannot be mistaken for "no pause".
    game->m_timeStartMission = (u32)cGame::GetTime();
    u32 start = game->m_timeStartMission;
    game->m_timePauseFlags = 1;
    // With the pause flag set, the call returns the tick the pause began, and later calls while
    // still paused return that same tick.
    int pausedAt = game->checkTimeMissionPaused();
    EXPECT_EQ(pausedAt, cGame::GetTime());
    Wait(500);
    EXPECT_EQ(game->checkTimeMissionPaused(), pausedAt) << "a running pause keeps its start";
    // When the flag is cleared, the call returns 0 and moves the mission start forward by the 500
    // ms spent paused, so the elapsed mission time leaves the pause out; the frame time is set to
    // now.
    game->m_timePauseFlags = 0;
    EXPECT_EQ(game->checkTimeMissionPaused(), 0);
    EXPECT_EQ(game->m_timeStartMission, start + 500);
    EXPECT_EQ(game->m_timeCurrentFrame, cGame::GetTime());
}

TEST_F(VirtualClockGameTest, FrameLimiterWaitsOutTheFrameLimit)
{
    // With no state on the stack, a frame does nothing but its timing.
    game->ClearStateStack();
    // The first frame sets the time the frame began. The next frame, with no time spent in
    // between, waits the whole startup limit.
    game->TimerCallback();
    int before = cGame::GetTime();
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, FRAME_LIMIT_STARTUP);
    game->m_frameLimit = FRAME_LIMIT_PLAY;
    Wait(100); // a long frame ends without waiting
    before = cGame::GetTime();
    // After a 100 ms stall the frame has already used up its limit, so it returns at once. The
    // frame straight after it waits the full play limit.
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, 0);
    game->TimerCallback();
    EXPECT_EQ(cGame::GetTime() - before, FRAME_LIMIT_PLAY);
}

// A state of a given kind that notes, in its update, whether the frame carries an
// orientation change.
class OrientationWatcher : public RecordingState {
public:
    // A null log makes every Note a no-op; only sawRefresh records anything.
    explicit OrientationWatcher(int kind) : RecordingState(nullptr), m_kind(kind) {}
    bool isKindOf(int kind) override { return kind == m_kind; }
    // The flag is read during the frame's update, because the test expects it to be clear again
    // once TimerCallback returns.
    void Update() override { sawRefresh = g_pGame->m_refreshAfterOrientationChange; }
    bool sawRefresh = false;

private:
    // The one state kind this watcher answers true to in isKindOf.
    int m_kind;
};

// An orientation restored from the profile that differs from the device's (always
// 1) is taken on the first frame whose top state is neither the game's run nor the
// catalogue; that frame alone carries the refresh.
TEST_F(VirtualClockGameTest, ADifferentOrientationIsTakenOutsideTheRunAndTheCatalogue)
{
    // A kind of -1 means nothing is pushed. An orientation of 1 means the device's orientation was
    // taken; 2 means the game's own was kept.
    struct Case { const char* top; int kind; int orientation; bool refresh; } cases[] = {
        {"no state", -1, 1, false},
        {"the main menu", STATE_KIND_MAIN_MENU, 1, true},
        {"a minigame", STATE_KIND_MINIGAME, 1, true},
        {"the game's run", STATE_KIND_RUN, 2, false},
        {"the catalogue", STATE_KIND_CROSS_PROMO, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        game->ClearStateStack();
        OrientationWatcher* top = c.kind >= 0 ? new OrientationWatcher(c.kind) : nullptr;
        if (top)
            game->PushState(top);
        // Setting the game's orientation to 2, away from the device's 1, gives every frame a
        // change it could take.
        game->m_currentDeviceOrientation = 2;
        game->TimerCallback();
        EXPECT_EQ(game->m_currentDeviceOrientation, c.orientation);
        if (top)
            EXPECT_EQ(top->sawRefresh, c.refresh);
        EXPECT_FALSE(game->m_refreshAfterOrientationChange) << "cleared when the frame ends";
        // On the second frame there is no refresh even under the run or the catalogue, and the
        // orientation chosen on the first frame holds.
        game->TimerCallback();
        if (top)
            EXPECT_FALSE(top->sawRefresh) << "the next frame carries no change";
        EXPECT_EQ(game->m_currentDeviceOrientation, c.orientation);
    }
    game->ClearStateStack();
}

TEST_F(VirtualClockGameTest, StateReplacedInItsUpdateIsNotRendered)
{
    game->ClearStateStack();
    std::vector<std::string> log;
    RecordingState* first = new RecordingState(&log, "first");
    game->PushState(first);
    // The first state swaps itself for the second during its first update.
    first->replaceWithInUpdate = new RecordingState(&log, "second");
    game->TimerCallback();
    // Frame one logs first's update, its release and second's create, with no render. Frame two
    // updates and renders second.
    game->TimerCallback();
    EXPECT_EQ(log, (std::vector<std::string>{ "first:create", "first:update", "first:release", "second:create",
                                              "second:update", "second:render" }));
    game->ClearStateStack();
}

TEST_F(VirtualClockGameTest, StateReplacedInItsTouchHandlerIsNotUpdated)
{
    game->ClearStateStack();
    // TimerCallback reads touches from this global manager; it is deleted and set back to null at
    // the end.
    m_touchManager = new CTouchManager();
    std::vector<std::string> log;
    RecordingState* first = new RecordingState(&log, "first");
    game->PushState(first);
    first->replaceWithOnTouch = new RecordingState(&log, "second");
    // The press reaches first as "enter -1 pressed". After first changes state inside that
    // handler, neither first nor second is updated in the same frame.
    m_touchManager->AddRawTouch(1, 0, 100, 100);
    game->TimerCallback();
    EXPECT_EQ(log, (std::vector<std::string>{ "first:create", "first:enter -1 pressed", "first:release",
                                              "second:create" }));
    game->ClearStateStack();
    delete m_touchManager;
    m_touchManager = nullptr;
}

// A state that keeps the framework's defaults: a finger's press, drag (captured),
// release and tap, a state pushed over it and popped, a frame's drawing and a
// forced end reach its default handlers, which change nothing: it stays on top
// with its rectangles and goes on updating.
TEST_F(VirtualClockGameTest, TheFrameworksDefaultHandlersChangeNothing)
{
    // This state overrides only Update, so every other callback runs the framework's default.
    class PlainState : public gxGameState {
    public:
        void Update() override { ++updates; }
        int updates = 0;
    };
    game->ClearStateStack();
    m_touchManager = new CTouchManager();
    // A frame limit of 0 lets each frame run without waiting.
    game->m_frameLimit = 0;
    auto* plain = new PlainState();
    game->PushState(plain);
    // Room for two rectangles, with ids 10 and 20; FindRect later checks that their x1 values of
    // 10 and 100 are unchanged.
    ASSERT_TRUE(plain->CreateRects(2));
    ASSERT_TRUE(plain->AddRectangle(10, 10, 10, 50, 50));
    ASSERT_TRUE(plain->AddRectangle(20, 100, 10, 50, 50));
    const struct {
        int type, x, y;
    } touches[] = { { TOUCH_EVENT_DOWN, 20, 20 }, { TOUCH_EVENT_MOVE, 30, 30 }, { TOUCH_EVENT_MOVE, 120, 20 },
                    { TOUCH_EVENT_UP, 120, 20 },  { TOUCH_EVENT_DOWN, 300, 300 }, { TOUCH_EVENT_UP, 300, 300 } };
    int frames = 0;
    for (const auto& t : touches) {
        m_touchManager->AddRawTouch(1, t.type, t.x, t.y);
        game->TimerCallback();
        ++frames;
        EXPECT_EQ(game->CurrentState(), plain);
        if (&t == &touches[0])
            plain->SetCapture(10); // the drags that follow go to the rectangle
    }
    std::vector<std::string> log;
    // Pushing a state and popping it again runs the default handlers for a state that is covered
    // and then uncovered.
    game->PushState(new RecordingState(&log, "over"));
    game->PopState();
    // A forced end followed by a frame still leaves plain on top at stack index 0, and it is
    // updated in that frame as well.
    plain->ForceTerminate();
    game->TimerCallback();
    ++frames;
    EXPECT_EQ(game->CurrentState(), plain);
    EXPECT_EQ(game->_nStateIndex, 0);
    // One update for every frame, the six touch frames plus the last one, so no default handler
    // skipped an update.
    EXPECT_EQ(plain->updates, frames);
    EXPECT_EQ(plain->FindRect(10)->x1, 10);
    EXPECT_EQ(plain->FindRect(20)->x1, 100);
    EXPECT_FALSE(plain->isKindOf(STATE_KIND_RUN));
    game->ClearStateStack();
    delete m_touchManager;
    m_touchManager = nullptr;
}

TEST(DebugRegistry, PropertiesStepWithinTheirBoundsAndCategoriesWrap)
{
    // The arguments, as the next test's comment reads them: category, name, variable name, value,
    // step, min, max. ReleaseMemory empties the registry again.
    new CProperty(2, "speed", "g_speed", 10, 5, 0, 12);
    new CProperty(2, "height", "g_height", 1, 1, 0, 3);
    EXPECT_EQ(CProperty::s_numProps, 2);
    CProperty::s_currentCategory = 2;
    EXPECT_EQ(CProperty::GoToFirstProperty(), 0);
    // Speed is 10, and 10 + 5 = 15, which is clamped to the maximum of 12.
    EXPECT_EQ(CProperty::IncCurrent(), 12) << "held at max";
    EXPECT_EQ(CProperty::NextProperty(true), 1);
    EXPECT_EQ(CProperty::NextProperty(true), 0) << "wraps round the registry";
    // Categories wrap at both ends: forward from 8 gives 0, and back from 0 gives 8, whose name is
    // checked next.
    CProperty::s_currentCategory = 8;
    EXPECT_EQ(CProperty::NextCategory(), 0);
    EXPECT_EQ(CProperty::PrevCategory(), 8);
    EXPECT_STREQ(CProperty::GetCurrentCategoryName(), "Visibility");
    CProperty::ReleaseMemory();
    EXPECT_EQ(CProperty::s_numProps, 0);
    CProperty::ReleaseMemory(); // nothing left: harmless
}

// The selection stepped backwards and the selected value stepped down, a row each,
// over speed (category 2, 10 by 5 within 0..12), size (category 3) and height
// (category 2, 1 by 1 within 0..3), with category 2 current.
TEST(DebugRegistry, StepsBackwardsStayWithinTheirBoundsAndCategory)
{
    // Each row registers the three properties fresh, selects one, runs its operation and releases
    // the registry, so no row sees another row's changes.
    struct Row {
        const char* operation;
        int selected;
        std::function<std::vector<int>()> run;
        std::vector<int> result;
    } rows[] = {
        {"PrevProperty(true) wraps back to the last of the category", 0,
         [] { return std::vector<int>{CProperty::PrevProperty(true)}; }, {2}},
        {"PrevProperty(false) takes the one before, whatever its category", 2,
         [] { return std::vector<int>{CProperty::PrevProperty(false)}; }, {1}},
        {"DecCurrent steps down by the step", 0, [] { return std::vector<int>{CProperty::DecCurrent()}; }, {5}},
        {"DecCurrent holds at the minimum", 2,
         [] { return std::vector<int>{CProperty::DecCurrent(), CProperty::DecCurrent()}; }, {0, 0}},
    };
    for (const Row& row : rows) {
        new CProperty(2, "speed", "g_speed", 10, 5, 0, 12);
        new CProperty(3, "size", "g_size", 4, 1, 0, 8);
        new CProperty(2, "height", "g_height", 1, 1, 0, 3);
        CProperty::s_currentCategory = 2;
        // The indices are 0 speed, 1 size, 2 height. Going back from 0 with the category check
        // wraps to 2 and passes over size, which is in category 3.
        CProperty::s_currentProperty = row.selected;
        EXPECT_EQ(row.run(), row.result) << row.operation;
        CProperty::ReleaseMemory();
    }
}

TEST(DebugRegistry, DisplayValuesAreNeitherKeptNorFreed)
{
    new CProperty(0, "lives", "g_lives", 3, 1, 0, 9);
    int shown = 5;
    // Adding a display value keeps nothing: the list stays null, the property count stays 1, and
    // removing by pointer or by null is accepted.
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
        // Filling the buffer with 'x' first makes the comparison fail unless IntToStr writes its
        // own terminator.
        memset(text, 'x', sizeof(text));
        // The text is the value in tenths with one decimal: 212 gives 21.2, and values below 10
        // have no leading zero before the point. Negative values start with 'n', and the last two
        // rows fix the text for INT_MAX and INT_MIN.
        CFPSCounter::IntToStr(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    CFPSCounter counter;
    for (int i = 0; i < 8; ++i)
        counter.Update();
    // Eight frames counted over 400 ms: 8 × 10000 / 400 = 200, the rate in tenths, which is shown
    // as 20.0.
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
        // Filling each block with 0xAB before freeing it means the next round's all-zero check
        // also covers memory that was used before.
        memset(bytes, 0xAB, 4096);
        delete[] bytes;
    }
}

} // namespace

namespace {

TEST_F(GameTest, LevelDescriptorSlotsStayEmptyWhenTheLoadFails)
{
    // An index of -1 or NUM_LEVELS is out of range and gives -3. Index 3 is in range but fails
    // because there is no archive: its slot stays null, yet its file name is still filled in.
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
    // g_pGame points at the bare object while it is deleted and is cleared afterwards, so the
    // global does not point at freed memory.
    g_pGame = bare;
    delete bare;
    g_pGame = nullptr;
}

} // namespace

namespace {

// The game object's operations that the game leaves to other callers, a row each:
// the part of the game object each one changes (the exit request, the pending key
// masks, the master volume) and nothing else.
TEST_F(GameTest, LesserGameOperationsChangeOnlyWhatTheySay)
{
    // Every row starts from no exit request, presses 0x0B, releases 0x06, effects volume 70 and
    // master volume 40. For example, RemoveEffect(0x02) leaves 0x0B & ~0x02 = 0x09 and 0x06 &
    // ~0x02 = 0x04.
    struct Row {
        const char* operation;
        std::function<void(cGame&)> run;
        std::vector<int> state; // exit request, pending presses, pending releases, sound_master, master volume
    } rows[] = {
        {"exitGame asks the shell to exit, whatever its arguments", [](cGame& g) { g.exitGame(false, true); },
         {1, 0x0B, 0x06, 40, 40}},
        {"RemoveEffect takes the mask out of the pending presses and releases",
         [](cGame& g) { g.RemoveEffect(0x02); }, {0, 0x09, 0x04, 40, 40}},
        {"SetSoundStatus(false) silences the master volume", [](cGame& g) { g.SetSoundStatus(false); },
         {0, 0x0B, 0x06, 0, 0}},
        {"SetSoundStatus(true) restores the kept master volume", [](cGame& g) {
             g.pSoundManager->SetMasterVolume(0);
             g.sound_master = 40;
             g.SetSoundStatus(true);
         },
         {0, 0x0B, 0x06, 40, 40}},
        {"SetSoundStatus(true) without one takes the effects volume", [](cGame& g) {
             // Turning sound off sets sound_master to 0, so turning it back on has no kept volume
             // and falls back to the effects volume of 70.
             g.SetSoundStatus(false);
             g.SetSoundStatus(true);
         },
         {0, 0x0B, 0x06, 70, 70}},
    };
    for (const Row& row : rows) {
        game->m_bExitApp = 0;
        game->m_tempKeyPressed = 0x0B;
        game->m_tempKeyReleased = 0x06;
        game->pSoundManager->SetSfxVolume(70);
        game->pSoundManager->SetMasterVolume(40);
        row.run(*game);
        const std::vector<int> state{game->m_bExitApp, game->m_tempKeyPressed, game->m_tempKeyReleased,
                                     game->sound_master, game->pSoundManager->m_nMasterVolume};
        EXPECT_EQ(state, row.state) << row.operation;
    }
}

// The game object's empty hooks and fixed answers leave every byte of it as it
// was, but for the count of the reset questions.
TEST_F(GameTest, EmptyGameHooksChangeNothing)
{
    // The whole object is compared byte by byte before and after. The soft-reset counter is set
    // back first, so it is the only change allowed.
    std::vector<unsigned char> before(sizeof(cGame)), after(sizeof(cGame));
    memcpy(before.data(), static_cast<void*>(game), sizeof(cGame));
    game->CheatMissionComplete();
    game->CheatMissionFailed();
    game->CleanupBeforeSoftReset();
    EXPECT_FALSE(game->IsSoftReset());
    const int checks = game->m_nSoftResetChecks;
    EXPECT_FALSE(game->UpdateSoftReset());
    EXPECT_EQ(game->m_nSoftResetChecks, checks + 1) << "the one count it keeps";
    game->m_nSoftResetChecks = checks;
    memcpy(after.data(), static_cast<void*>(game), sizeof(cGame));
    EXPECT_EQ(before, after);
}

// The temp zone is the one scratch block the game allocates at start-up.
TEST_F(GameTest, TempZoneIsTheScratchBlock)
{
    ASSERT_TRUE(game->AllocBuffers());
    u8* zone = game->getTempZone();
    ASSERT_NE(zone, nullptr);
    zone[0] = 1;
    zone[TEMP_ZONE_SIZE - 1] = 2; // the whole block is there
    // A second AllocBuffers call succeeds and returns the same block, so buffers that already
    // exist are not allocated again.
    EXPECT_TRUE(game->AllocBuffers());
    EXPECT_EQ(game->getTempZone(), zone) << "allocated once";
}

} // namespace
