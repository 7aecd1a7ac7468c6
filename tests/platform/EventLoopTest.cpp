// The headless event loop without drawing: lifecycle, the virtual clock, the
// frame limit, scripted input and posted events, all on one thread.
#include "TestApp.h"
#include "osp/Log.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <thread>

using Osp::App::Application;
using namespace Osp::Base;

namespace {

// SetUp starts each test from an empty TestApp log and default hooks. TearDown restores the
// default configuration and checks that the run deleted its app, stopped, and left no application
// instance behind.
class EventLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp::Reset();
        Platform::ResetTestHooks();
    }
    void TearDown() override
    {
        Platform::Configure(Platform::Config());
        Platform::ResetTestHooks();
        EXPECT_EQ(TestApp::live, 0);
        EXPECT_FALSE(Platform::IsRunning());
        EXPECT_EQ(Application::GetInstance(), nullptr);
    }
    // Configures a headless run with an optional input script and runs the whole lifecycle through
    // Execute, returning its result. Tests pass 0 frames where the run must end by a quit, by the
    // app itself, or by having nothing left to do.
    result Run(int frames, const char* input = nullptr, Osp::App::ApplicationInstanceFactory factory = TestApp::Create)
    {
        Platform::Config c;
        c.headless = true;
        c.frames = frames;
        c.inputText = input;
        Platform::Configure(c);
        return Application::Execute(factory, nullptr);
    }
    // The log without the frame lines' times.
    static std::vector<std::string> Events()
    {
        std::vector<std::string> out;
        for (const std::string& s : TestApp::log)
            out.push_back(s.rfind("frame ", 0) == 0 ? s.substr(0, s.find(" t=")) : s);
        return out;
    }
};

TEST_F(EventLoop, LifecycleInOrder)
{
    ASSERT_EQ(Run(3), E_SUCCESS);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "frame 1", "frame 2", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Platform::GetFrameNumber(), 3);
}

TEST_F(EventLoop, FailedInitialisationFreesTheAppAndFails)
{
    TestApp::options.initOk = false;
    // A failed init skips foreground and terminate: the app is only deleted, and Execute returns
    // E_INIT_FAILED.
    EXPECT_EQ(Run(3), E_INIT_FAILED);
    std::vector<std::string> expected = { "init", "deleted" };
    EXPECT_EQ(TestApp::log, expected);
}

TEST_F(EventLoop, NoFactoryIsAnError)
{
    // A null factory is rejected before any app exists.
    EXPECT_EQ(Run(1, nullptr, nullptr), E_INVALID_ARG);
}

TEST_F(EventLoop, TimerAndSleepAdvanceTheVirtualClockExactly)
{
    TestApp::options.period = 5;
    TestApp::options.sleepPerFrame = 40;
    ASSERT_EQ(Run(4), E_SUCCESS);
    // Start(5) at 0 fires at 5; each frame sleeps 40 and re-arms for 5 more.
    std::vector<std::string> frames;
    for (const std::string& s : TestApp::log)
        if (s.rfind("frame ", 0) == 0)
            frames.push_back(s);
    std::vector<std::string> expected = { "frame 0 t=5", "frame 1 t=50", "frame 2 t=95", "frame 3 t=140" };
    EXPECT_EQ(frames, expected);
    // The last expiry comes at 140, and that frame's sleep of 40 leaves the clock at 180.
    EXPECT_EQ(Platform::GetTicks(), 180);
}

TEST_F(EventLoop, SleepOutsideARunAdvancesTheVirtualClock)
{
    Platform::Config c;
    c.headless = true;
    Platform::Configure(c);
    long long before = 0, after = 0;
    Osp::System::SystemTime::GetTicks(before);
    // With no run in progress, Sleep still advances the virtual ticks by exactly its argument.
    EXPECT_EQ(Runtime::Thread::Sleep(123), E_SUCCESS);
    Osp::System::SystemTime::GetTicks(after);
    EXPECT_EQ(after - before, 123);
    EXPECT_EQ(Runtime::Thread::Sleep(-1), E_INVALID_ARG);
}

TEST_F(EventLoop, RunsAreDeterministic)
{
    // Each script line gives a frame number, an event, and for touches the pointer, x and y.
    const char* script = "1 down 0 10 20\n2 move 0 11 21\n3 up 0 11 21\n4 key side_up\n";
    TestApp::options.sleepPerFrame = 17;
    std::vector<std::string> platformLog;
    static std::vector<std::string>* s_sink;
    s_sink = &platformLog;
    Platform::SetLogSink([](const char* line) { s_sink->push_back(line); });
    ASSERT_EQ(Run(8, script), E_SUCCESS);
    std::vector<std::string> first = TestApp::log;
    std::vector<std::string> firstPlatformLog = platformLog;
    // Both runs start from the same reset state, so equal app and platform logs, frame times
    // included, show the loop is deterministic.
    TestApp::Reset();
    TestApp::options.sleepPerFrame = 17;
    platformLog.clear();
    ASSERT_EQ(Run(8, script), E_SUCCESS);
    Platform::SetLogSink(nullptr);
    EXPECT_EQ(TestApp::log, first);
    EXPECT_EQ(platformLog, firstPlatformLog);
}

TEST_F(EventLoop, ScriptedTouchesArriveBeforeTheirFrame)
{
    const char* script = "0 down 0 100 200\n"
                         "0 down 1 300 400\n"
                         "2 move 1 310 410\n"
                         "3 up 0 100 200\n"
                         "3 up 1 799 479\n";
    // Events scripted for frame N are delivered before that frame's timer expiry; frames with no
    // events show only their frame line.
    ASSERT_EQ(Run(5, script), E_SUCCESS);
    std::vector<std::string> expected = {
        "init",        "foreground",      "down 0 100 200", "down 1 300 400", "frame 0",
        "frame 1",     "move 1 310 410",  "frame 2",        "up 0 100 200",   "up 1 799 479",
        "frame 3",     "frame 4",         "terminating",    "deleted",
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, AQuickClickIsReleasedAfterTheFrameThatSawThePress)
{
    // A click within one frame, a double click within one frame, a click with a
    // move between, and another pointer that is not held back.
    const char* script = "1 down 0 10 20\n"
                         "1 up 0 10 20\n"
                         "1 down 1 5 5\n"
                         "3 down 0 30 40\n"
                         "3 up 0 30 40\n"
                         "3 down 0 50 60\n"
                         "3 up 0 50 60\n"
                         "3 move 1 6 6\n"
                         "6 down 2 1 2\n"
                         "6 move 2 3 4\n"
                         "6 up 2 3 4\n";
    // An up that follows a down of the same pointer in the same frame is held until after that
    // frame, and that pointer's later events queue behind it. At frame 3 the second down and its
    // up therefore slip to frames 3 and 4, while pointer 1's move and pointer 2's move are not
    // held.
    ASSERT_EQ(Run(9, script), E_SUCCESS);
    std::vector<std::string> expected = {
        "init",          "foreground",    "frame 0",     "down 0 10 20", "down 1 5 5",   "frame 1",
        "up 0 10 20",    "frame 2",       "down 0 30 40", "move 1 6 6",  "frame 3",      "up 0 30 40",
        "down 0 50 60",  "frame 4",       "up 0 50 60",  "frame 5",      "down 2 1 2",   "move 2 3 4",
        "frame 6",       "up 2 3 4",      "frame 7",     "frame 8",      "terminating",  "deleted",
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, KeysArriveAsPressAndRelease)
{
    // Each key line gives a press and a release in the same frame: side_up logs as key 1 and
    // side_down as key 2.
    ASSERT_EQ(Run(2, "1 key side_up\n1 key side_down\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init",          "foreground",      "frame 0",         "key pressed 1",
                                          "key released 1", "key pressed 2",   "key released 2", "frame 1",
                                          "terminating",   "deleted" };
    EXPECT_EQ(Events(), expected);
}

// A held key gives the system's long-press report between its press and release.
TEST_F(EventLoop, AHeldKeyReportsALongPress)
{
    // The "long" suffix adds the long report between press and release.
    ASSERT_EQ(Run(2, "1 key side_down long\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init",           "foreground",     "frame 0", "key pressed 2", "key long 2",
                                          "key released 2", "frame 1",        "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

// The system's other touch reports reach their callbacks in the order of the
// script, after a quick click's release like any touch of their pointer.
TEST_F(EventLoop, DoubleLongAndFocusTouchReportsReachTheirCallbacks)
{
    const char* script = "1 down 0 10 20\n"
                         "1 up 0 10 20\n"
                         "1 double_press 0 11 21\n"
                         "1 long_press 3 100 200\n"
                         "2 focus_out 3 799 479\n"
                         "2 focus_in 3 0 0\n";
    // The double press on pointer 0 waits behind that pointer's held release, while the long press
    // on pointer 3 is delivered at once.
    ASSERT_EQ(Run(4, script), E_SUCCESS);
    std::vector<std::string> expected = {
        "init",         "foreground",      "frame 0",           "down 0 10 20",     "long 3 100 200", "frame 1",
        "up 0 10 20",   "double 0 11 21",  "focus out 3 799 479", "focus in 3 0 0", "frame 2",        "frame 3",
        "terminating",  "deleted",
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, BatteryLevelsReachTheApplication)
{
    // The log shows the levels as numbers: low as 2, critical as 3 and full as 0. Two events in
    // frame 2 arrive in script order.
    ASSERT_EQ(Run(3, "1 battery low\n2 battery critical\n2 battery full\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init",      "foreground", "frame 0",     "battery 2", "frame 1",
                                          "battery 3", "battery 0",  "frame 2",     "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, ScreenAndLifecycleEventsReachTheirCallbacks)
{
    const char* script = "1 screen_off\n"
                         "2 screen_on\n"
                         "3 background\n" // the app cancels its timer: frames 3 to 5 pass without an expiry
                         "6 foreground\n"
                         "7 low_memory\n"
                         "8 quit\n";
    TestApp::options.sleepPerFrame = 10;
    // With period 5 and a sleep of 10: frame 0 expires at t=5, frame 1 at 20, frame 2 at 35, and
    // the clock stops at 45. The foreground at frame 6 re-arms the timer for 5, giving 50.
    ASSERT_EQ(Run(0, script), E_SUCCESS);
    std::vector<std::string> expected = {
        "init",    "foreground", "frame 0",    "screen off", "frame 1",    "screen on", "frame 2", "background",
        "foreground", "frame 6", "low memory", "frame 7",    "terminating", "deleted",
    };
    EXPECT_EQ(Events(), expected);
    // The clock stands still in the background: frame 6 comes 5 ms after frame 2 ended.
    EXPECT_EQ(TestApp::log[6], "frame 2 t=35");
    EXPECT_EQ(TestApp::log[9], "frame 6 t=50");
    // Frames 3 to 5 are counted though nothing expired; the quit at frame 8 ends the run before
    // frame 8 itself.
    EXPECT_EQ(Platform::GetFrameNumber(), 8);
}

TEST_F(EventLoop, RepeatedLifecycleEventsAreIgnored)
{
    // The foreground at frame 0 and the screen_on are repeats and are dropped, as is the second
    // background. With the timer cancelled at frame 1, "frame 1" never appears.
    ASSERT_EQ(Run(3, "0 foreground\n1 screen_on\n1 background\n1 background\n2 foreground\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "background", "foreground", "frame 2", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

// An application that does not listen to screen events.
class PlainApp : public Application, public Runtime::ITimerEventListener {
public:
    // Counts timer expiries and re-arms every 5 ms; it overrides no screen callback.
    static Application* Create() { return new PlainApp(); }
    bool OnAppInitializing(Osp::App::AppRegistry&) override
    {
        m_timer.Construct(*this);
        return true;
    }
    bool OnAppTerminating(Osp::App::AppRegistry&, bool) override { return true; }
    void OnForeground() override { m_timer.Start(5); }
    void OnTimerExpired(Runtime::Timer&) override
    {
        ++frames;
        m_timer.Start(5);
    }
    static int frames;
    Runtime::Timer m_timer;
};
int PlainApp::frames = 0;

TEST_F(EventLoop, ScreenEventsSkipAppsThatDoNotListen)
{
    PlainApp::frames = 0;
    ASSERT_EQ(Run(4, "1 screen_off\n2 screen_on\n2 down 0 1 1\n", PlainApp::Create), E_SUCCESS);
    // All four frames still expire: the screen events and the touch pass without callbacks and do
    // not disturb the timer.
    EXPECT_EQ(PlainApp::frames, 4);
}

// An application that keeps the platform's own lifecycle, memory and battery
// handlers: its timer, started once, runs on through every such event.
class BareApp : public Application, public Runtime::ITimerEventListener {
public:
    // Starts its timer in init rather than on foreground, and overrides no lifecycle, memory or
    // battery handler.
    static Application* Create() { return new BareApp(); }
    bool OnAppInitializing(Osp::App::AppRegistry&) override
    {
        m_timer.Construct(*this);
        m_timer.Start(5);
        return true;
    }
    bool OnAppTerminating(Osp::App::AppRegistry&, bool) override { return true; }
    void OnTimerExpired(Runtime::Timer&) override
    {
        ++frames;
        m_timer.Start(5);
    }
    static int frames;
    Runtime::Timer m_timer;
};
int BareApp::frames = 0;

TEST_F(EventLoop, ThePlatformsDefaultHandlersChangeNothing)
{
    BareApp::frames = 0;
    ASSERT_EQ(Run(6, "1 background\n2 foreground\n3 low_memory\n4 battery critical\n", BareApp::Create), E_SUCCESS);
    EXPECT_EQ(BareApp::frames, 6) << "no handler stopped the timer or ended the run";
    EXPECT_EQ(Platform::GetFrameNumber(), 6);
}

TEST_F(EventLoop, QuitEndsTheRunBeforeItsFrame)
{
    // The quit at frame 3 ends the run before that frame, so only frames 0 to 2 appear.
    ASSERT_EQ(Run(0, "3 quit\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "frame 1", "frame 2", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, TerminateFromTheApplication)
{
    // The app ends the run itself after two frames.
    TestApp::options.terminateAfter = 2;
    ASSERT_EQ(Run(0), E_SUCCESS);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "frame 1", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, TheRunEndsWhenNothingCanHappen)
{
    // Once the background cancels the timer and the script is spent, no event can come, so the run
    // ends rather than waiting.
    ASSERT_EQ(Run(0, "1 background\n"), E_SUCCESS);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "background", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, ABadScriptStopsTheRunBeforeTheAppExists)
{
    std::vector<std::string> platformLog;
    static std::vector<std::string>* s_sink;
    s_sink = &platformLog;
    Platform::SetLogSink([](const char* line) { s_sink->push_back(line); });
    // The unknown event on the script's second line fails the run before the factory is called,
    // and the platform log names that line.
    EXPECT_EQ(Run(5, "0 down 0 1 1\n1 wiggle\n"), E_INIT_FAILED);
    Platform::SetLogSink(nullptr);
    EXPECT_TRUE(TestApp::log.empty());
    ASSERT_FALSE(platformLog.empty());
    EXPECT_NE(platformLog.back().find("line 2"), std::string::npos) << platformLog.back();
}

TEST_F(EventLoop, EventsPostedFromOtherThreadsRunOnTheGameThread)
{
    struct Shared {
        std::thread::id gameThread;
        std::thread::id ranOn;
        int ranBeforeFrame = -1;
    };
    static Shared shared;
    shared = Shared();
    // On frame 1 a worker thread posts a closure and a touch, and is joined inside the hook, so
    // both are queued before the loop moves on. Both are delivered on the game thread after frame
    // 1 and before frame 2, with two frames counted by then.
    Platform::SetFrameHook(
        [](int frame, void*) {
            if (frame != 1)
                return;
            shared.gameThread = std::this_thread::get_id();
            std::thread worker([] {
                Platform::PostToGameThread(
                    [](void*) {
                        shared.ranOn = std::this_thread::get_id();
                        shared.ranBeforeFrame = TestApp::frames;
                    },
                    nullptr);
                Platform::InputEvent touch;
                touch.type = Platform::InputType::Down;
                touch.pointer = 2;
                touch.x = 7;
                touch.y = 8;
                Platform::PostEvent(touch);
            });
            worker.join();
        },
        nullptr);
    ASSERT_EQ(Run(4), E_SUCCESS);
    EXPECT_EQ(shared.ranOn, shared.gameThread);
    EXPECT_EQ(shared.ranBeforeFrame, 2);
    std::vector<std::string> expected = { "init", "foreground", "frame 0", "frame 1", "down 2 7 8", "frame 2", "frame 3", "terminating", "deleted" };
    EXPECT_EQ(Events(), expected);
}

TEST_F(EventLoop, TheFrameHookSeesEveryFrame)
{
    static std::vector<int> seen;
    seen.clear();
    // The hook is called once per frame with its index, 0 to 4.
    Platform::SetFrameHook([](int frame, void*) { seen.push_back(frame); }, nullptr);
    ASSERT_EQ(Run(5), E_SUCCESS);
    std::vector<int> expected = { 0, 1, 2, 3, 4 };
    EXPECT_EQ(seen, expected);
}

TEST_F(EventLoop, TimerRules)
{
    struct Listener : Runtime::ITimerEventListener {
        void OnTimerExpired(Runtime::Timer&) override {}
    } listener;
    Runtime::Timer timer;
    EXPECT_EQ(timer.Start(5), E_INVALID_STATE); // not constructed
    ASSERT_EQ(timer.Construct(listener), E_SUCCESS);
    EXPECT_EQ(timer.Construct(listener), E_INVALID_STATE);
    // A negative period is rejected.
    EXPECT_EQ(timer.Start(-1), E_INVALID_ARG);
    EXPECT_EQ(timer.Start(5), E_SUCCESS);
    EXPECT_EQ(timer.Start(5), E_INVALID_STATE); // already running
    EXPECT_EQ(timer.Cancel(), E_SUCCESS);
    // After Cancel the timer may be started again.
    EXPECT_EQ(timer.Start(5), E_SUCCESS);
    EXPECT_EQ(timer.Cancel(), E_SUCCESS);
}

} // namespace
