#include "Game.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sound/BadaAudioListener.h"
#include "Sound/SoundManager.h"
#include "osp/App.h"
#include "platform/Platform.h"
#include "Mp3Writer.h"
#include "src/Quorvans_Delmar.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

void CollectLog(const char* line)
{
    g_log.push_back(line);
}

bool LogHas(const std::string& text)
{
    for (const std::string& line : g_log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Mesa's driver modules now mapped, with their load addresses: a module that is
// unloaded and loaded again shows up at a new address, or not at all.
std::vector<std::string> DriverModules()
{
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* arg) {
            const char* name = info->dlpi_name;
            if (name && (strstr(name, "_dri.so") || strstr(name, "libgallium")))
                static_cast<std::vector<std::string>*>(arg)->push_back(name + std::string(" at ") +
                                                                       std::to_string(info->dlpi_addr));
            return 0;
        },
        &modules);
    return modules;
}

class AppShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        Platform::SetLogSink(CollectLog);
        m_home = std::filesystem::temp_directory_path() / ("qv-app-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_home);
    }
    void TearDown() override
    {
        Platform::ResetTestHooks();
        Platform::SetLogSink(nullptr);
        Platform::Configure(Platform::Config());
        std::filesystem::remove_all(m_home);
    }

    void ConfigureHeadless(int frames, const char* input = nullptr)
    {
        Platform::Config config;
        config.headless = true;
        config.frames = frames;
        config.inputText = input;
        std::string home = m_home.string();
        config.homeDir = home.c_str();
        config.resDir = m_res.empty() ? nullptr : m_res.c_str();
        Platform::Configure(config);
    }
    Osp::Base::result RunHeadless(int frames, const char* input = nullptr)
    {
        ConfigureHeadless(frames, input);
        return Osp::App::Application::Execute(Quorvans_Delmar::CreateInstance, nullptr, 1);
    }

    std::filesystem::path m_home;
    std::string m_res; // "/Res/" of the run, when a test needs one
};

TEST_F(AppShell, RunsFramesAndShutsDownInOrder)
{
    struct Seen {
        std::vector<int> frameCounters;
    } seen;
    Platform::SetFrameHook(
        [](int, void* arg) {
            if (g_pGame)
                static_cast<Seen*>(arg)->frameCounters.push_back(g_pGame->_nFrameCounter);
        },
        &seen);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(5)));
    // Without a data set the start-up ends on the error screen, which is drawn
    // once and then left as it is: the frames up to it count one by one, and the
    // run ends by itself before its limit.
    EXPECT_EQ(seen.frameCounters, (std::vector<int>{ 1, 2, 3, 4 }));
    EXPECT_TRUE(LogHas("The error screen stays as it is drawn"));
    EXPECT_EQ(g_pGame, nullptr) << "terminating frees the game";
    EXPECT_FALSE(LogHas("Failed to init game engines!"));
}

// Cleanup, which the shell's termination does not call, takes the frame timer away
// and tears the context down: no frame follows, and the run ends by itself.
TEST_F(AppShell, CleanupStopsTheFramesAndReleasesTheContext)
{
    struct Seen {
        int frames = 0;
        bool contextBefore = false, contextAfter = true;
    } seen;
    Platform::SetFrameHook(
        [](int frame, void* arg) {
            Seen* s = static_cast<Seen*>(arg);
            ++s->frames;
            if (frame != 1)
                return;
            s->contextBefore = eglGetCurrentContext() != EGL_NO_CONTEXT;
            quorvansDelmar->Cleanup();
            s->contextAfter = eglGetCurrentContext() != EGL_NO_CONTEXT;
        },
        &seen);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(10)));
    EXPECT_EQ(seen.frames, 2);
    EXPECT_TRUE(seen.contextBefore);
    EXPECT_FALSE(seen.contextAfter);
    EXPECT_TRUE(LogHas("no timer armed and no input left"));
}

TEST_F(AppShell, EglFailuresAreLoggedAndEndInitialisation)
{
    using Platform::EglStep;
    const struct {
        EglStep step;
        const char* message;
    } cases[] = {
        { EglStep::GetDisplay, "[GlesCube11] eglGetDisplay() is failed. [0x3003]" },
        { EglStep::Initialize, "[GlesCube11] eglInitialize() is failed. [0x3003]" },
        { EglStep::ChooseConfig, "[GlesCube11] eglChooseConfig() is failed. [0x3003]" },
        { EglStep::ChooseConfigNone,
          "[GlesCube11] eglChooseConfig() has been failed. because of matching config doesn't exist " },
        { EglStep::WindowSurface, "[GlesCube11] eglCreateWindowSurface() has been failed. EGL_NO_SURFACE [0x3003]" },
        { EglStep::Context, "[GlesCube11] eglCreateContext() has been failed. [0x3003]" },
        { EglStep::MakeCurrent, "[GlesCube11] eglMakeCurrent() has been failed. [0x3003]" },
    };
    // Each start that initialised the display terminates it again; the driver
    // that the first one loaded stays loaded (what it keeps for the life of the
    // process stays its own for the leak checker) and is not set up anew.
    std::vector<std::string> driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        g_log.clear();
        Platform::FailEglStep(c.step, 0x3003);
        EXPECT_TRUE(Osp::Base::IsFailed(RunHeadless(3)));
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_EQ(Platform::GetFrameNumber(), 0) << "no frame runs";
        EXPECT_EQ(g_pGame, nullptr);
        if (c.step > EglStep::Initialize) {
            const std::vector<std::string> now = DriverModules();
            EXPECT_FALSE(now.empty()) << "the driver stays loaded";
            if (driver.empty())
                driver = now;
            EXPECT_EQ(now, driver) << "the driver is not loaded anew";
        }
    }
}

TEST_F(AppShell, AMissingDataFolderIsNamedInAMessageBoxAndTheStartEndsWithStatus7)
{
    static std::vector<std::string> s_boxes;
    s_boxes.clear();
    Platform::SetMessageBoxObserver(
        [](const char* title, const char* text) { s_boxes.push_back(std::string(title) + ": " + text); });
    m_res = (m_home / "no-such-data").string();
    ConfigureHeadless(0);
    char program[] = "quorvans";
    char* argv[] = { program, nullptr };
    EXPECT_EQ(OspMain(1, argv), 7);
    ASSERT_EQ(s_boxes.size(), 1u);
    EXPECT_EQ(s_boxes[0].rfind("Quorvans: The game cannot start", 0), 0u) << s_boxes[0];
    EXPECT_NE(s_boxes[0].find("\"" + m_res + "\""), std::string::npos) << "the box names the folder: " << s_boxes[0];
    EXPECT_TRUE(LogHas("data folder \"" + m_res + "\" does not exist"));
    EXPECT_TRUE(LogHas("message box \"Quorvans\" not shown (headless run)"));
    EXPECT_FALSE(LogHas("cannot open")) << "nothing is looked for in it";
    EXPECT_EQ(Platform::GetFrameNumber(), 0) << "no frame runs";
    EXPECT_EQ(g_pGame, nullptr);
}

TEST_F(AppShell, TouchesReachTheGameInLogicalCoordinates)
{
    struct Seen {
        int x = -1, y = -1, kivX = -1, kivY = -1;
    } seen;
    Platform::SetFrameHook(
        [](int frame, void* arg) {
            Seen* s = static_cast<Seen*>(arg);
            if (frame == 2 && g_pGame) {
                s->x = g_pGame->m_mousePosX[0];
                s->y = g_pGame->m_mousePosY[0];
                s->kivX = g_pGame->Kiv_pointX;
                s->kivY = g_pGame->Kiv_pointY;
            }
        },
        &seen);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(4, "2 down 0 799 479\n3 up 0 799 479\n")));
    EXPECT_EQ(seen.x, 479);
    EXPECT_EQ(seen.y, 319);
    EXPECT_EQ(seen.kivX, 532);
    EXPECT_EQ(seen.kivY, 287);
}

TEST_F(AppShell, ScreenOffAndBackgroundNeedTwoResumes)
{
    std::vector<int> counters;
    Platform::SetFrameHook(
        [](int, void* arg) {
            if (g_pGame)
                static_cast<std::vector<int>*>(arg)->push_back(g_pGame->_nFrameCounter);
        },
        &counters);
    EXPECT_FALSE(Osp::Base::IsFailed(
        RunHeadless(10, "2 screen_off\n3 background\n4 foreground\n6 screen_on\n")));
    // Frames 0 and 1 run; the game stands still from the screen-off until the
    // screen comes back on, although the timer ticks again after the foreground.
    ASSERT_GE(counters.size(), 6u);
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[1], 2);
    EXPECT_EQ(counters[2], 2);
    EXPECT_EQ(counters[3], 2) << "one resume is not enough";
    EXPECT_GT(counters.back(), 2) << "the second resume lets it run again";
    EXPECT_LT(counters.back(), (int)counters.size());
}

// A state that counts the resumes the shell gives it.
class ResumeCounter : public gxGameState {
public:
    void Update() override {}
    void Resume() override { ++resumes; }
    static int resumes;
};
int ResumeCounter::resumes = 0;

TEST_F(AppShell, ChargingBackgroundOnlyPausesTheMusic)
{
    ResumeCounter::resumes = 0;
    Platform::SetCharging(true);
    m_res = (m_home / "res").string();
    std::filesystem::create_directories(m_res);
    ASSERT_TRUE(datakit::WriteMp3Tone(m_res + "/m_title.mp3", 2000, 440));
    struct Frame {
        int counter;
        Osp::Media::PlayerState music;
        bool paused;
        bool restartMusic;
    };
    std::vector<Frame> frames;
    Platform::SetFrameHook(
        [](int frame, void* arg) {
            if (!g_pGame)
                return;
            if (frame == 0) {
                g_pGame->ClearStateStack();
                g_pGame->PushState(new ResumeCounter());
                g_pGame->pSoundManager->playSound(0, 0); // the title music
            }
            // Silent by the time the game comes back, so that the frame loop does
            // not resume the music at once and its paused state can be seen.
            Platform::SetSilentMode(frame >= 1);
            static_cast<std::vector<Frame>*>(arg)->push_back(
                {g_pGame->_nFrameCounter, _badaAudioListenerInstance->_musicPlayer->GetState(), m_bIsAppPaused,
                 g_pGame->m_bShouldRestartMusicAfterInterrupted != 0});
        },
        &frames);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(6, "2 background\n3 foreground\n")));
    ASSERT_GE(frames.size(), 4u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].counter, (int)i + 1) << "every frame that ticks runs the game";
        EXPECT_FALSE(frames[i].paused) << "frame " << i << ": the game itself is never paused";
    }
    EXPECT_EQ(frames[1].music, Osp::Media::PLAYER_STATE_PLAYING) << "the music plays before the background";
    EXPECT_FALSE(frames[1].restartMusic);
    EXPECT_EQ(frames[2].music, Osp::Media::PLAYER_STATE_PAUSED) << "the background paused it, no more";
    EXPECT_TRUE(frames[2].restartMusic) << "and noted that it is to come back";
    EXPECT_EQ(ResumeCounter::resumes, 0) << "the game was not paused, so it is not resumed";
}

TEST_F(AppShell, SideKeysStepTheMasterVolume)
{
    std::vector<int> volumes;
    Platform::SetFrameHook(
        [](int frame, void* arg) {
            if (g_pGame && g_pGame->pSoundManager && frame >= 1)
                static_cast<std::vector<int>*>(arg)->push_back(g_pGame->pSoundManager->m_nMasterVolume);
        },
        &volumes);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(4, "1 key side_up\n2 key side_up\n3 key side_down\n")));
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[1] - volumes[0], 10);
    EXPECT_EQ(volumes[2] - volumes[1], -10);
}

// A held side key gives a press and then the system's long-press report: each
// steps the volume by 10.
TEST_F(AppShell, ALongPressOfASideKeyStepsTheVolumeAsAPressDoes)
{
    std::vector<int> volumes;
    Platform::SetFrameHook(
        [](int, void* arg) {
            if (g_pGame && g_pGame->pSoundManager)
                static_cast<std::vector<int>*>(arg)->push_back(g_pGame->pSoundManager->m_nMasterVolume);
        },
        &volumes);
    EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(4, "1 key side_up long\n2 key side_up\n3 key side_down long\n")));
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[1] - volumes[0], 20) << "the press and the long press";
    EXPECT_EQ(volumes[2] - volumes[1], 10) << "a press alone";
    EXPECT_EQ(volumes[3] - volumes[2], -20);
}

// The running game on top, so that the action buttons listen.
class RunningGame : public gxGameState {
public:
    bool isKindOf(int kind) override { return kind == STATE_KIND_RUN; }
    void Update() override {}
};

TEST_F(AppShell, ScriptedPressOnAButtonReachesTheKeyMasks)
{
    std::vector<int> pressed, released;
    struct Seen {
        std::vector<int>* pressed;
        std::vector<int>* released;
    } seen{ &pressed, &released };
    Platform::SetFrameHook(
        [](int frame, void* arg) {
            Seen* s = static_cast<Seen*>(arg);
            if (!g_pGame)
                return;
            if (frame == 0) {
                g_pGame->ClearStateStack();
                g_pGame->PushState(new RunningGame());
                g_pGame->initKeyZones();
            }
            s->pressed->push_back(g_pGame->_keysPressed & Key_DS_B);
            s->released->push_back(g_pGame->_keysReleased & Key_DS_B);
        },
        &seen);
    // Display (742, 293) is the centre of the first button on the logical screen.
    EXPECT_FALSE(Osp::Base::IsFailed(
        RunHeadless(7, "2 down 0 742 293\n3 up 0 742 293\n5 down 0 742 293\n5 up 0 742 293\n")));
    EXPECT_EQ(pressed, (std::vector<int>{ 0, 0, Key_DS_B, 0, 0, Key_DS_B, 0 }));
    EXPECT_EQ(released, (std::vector<int>{ 0, 0, 0, Key_DS_B, 0, 0, Key_DS_B }))
        << "a tap within one frame is released on the next";
}

// What the platform's reports can reach in the game: the touch queue and finger
// slots, the finger mirrors, the key masks, the cross-promotion's touch copy, the
// volume and the pause.
struct ShellState {
    int raw;
    int slots[MAX_CURRENT_TOUCHES][3];
    int mouse[4][2];
    int keys[4];
    int kiv[5];
    int volume;
    int paused;
    bool operator==(const ShellState& o) const { return memcmp(this, &o, sizeof(*this)) == 0; }
};

ShellState TakeShellState()
{
    ShellState s;
    memset(&s, 0, sizeof(s));
    s.raw = m_touchManager->RawDataItemsCount();
    for (int i = 0; i < MAX_CURRENT_TOUCHES; ++i) {
        const touchData* t = m_touchManager->CurrentTouch(i);
        s.slots[i][0] = t->touchEventAddress;
        s.slots[i][1] = t->touchX;
        s.slots[i][2] = t->touchY;
    }
    for (int i = 0; i < 4; ++i) {
        s.mouse[i][0] = g_pGame->m_mousePosX[i];
        s.mouse[i][1] = g_pGame->m_mousePosY[i];
    }
    s.keys[0] = g_pGame->_keysPressed;
    s.keys[1] = g_pGame->_keysReleased;
    s.keys[2] = g_pGame->_keysCurrent;
    s.keys[3] = g_pGame->_keysDown;
    s.kiv[0] = g_pGame->Kiv_pointX;
    s.kiv[1] = g_pGame->Kiv_pointY;
    s.kiv[2] = g_pGame->Kiv_Touch_Pressed;
    s.kiv[3] = g_pGame->Kiv_Touch_Moved;
    s.kiv[4] = g_pGame->Kiv_Touch_Released;
    s.volume = g_pGame->pSoundManager ? g_pGame->pSoundManager->m_nMasterVolume : -1;
    s.paused = m_bIsAppPaused * 100 + noInterrupts;
    return s;
}

// The reports the game leaves alone: a run with each of them, one per frame while
// a finger holds an action button, goes frame for frame as the run without them.
TEST_F(AppShell, ReportsTheGameIgnoresChangeNothing)
{
    const char* reports[] = {
        "double_press 0 742 293", "long_press 0 742 293", "focus_out 0 10 10", "focus_in 0 742 293",
        "double_press 1 400 240", "long_press 1 100 400", "battery low",      "battery critical",
        "battery full",
    };
    const int first = 3, count = (int)(sizeof(reports) / sizeof(reports[0]));
    std::string plain = "2 down 0 742 293\n" + std::to_string(first + count + 1) + " up 0 742 293\n";
    std::string reported = plain;
    for (int i = 0; i < count; ++i)
        reported += std::to_string(first + i) + " " + reports[i] + "\n";

    auto run = [&](const std::string& script) {
        std::vector<ShellState> states;
        Platform::SetFrameHook(
            [](int frame, void* arg) {
                if (!g_pGame)
                    return;
                if (frame == 0) {
                    g_pGame->ClearStateStack();
                    g_pGame->PushState(new RunningGame());
                    g_pGame->initKeyZones();
                }
                static_cast<std::vector<ShellState>*>(arg)->push_back(TakeShellState());
            },
            &states);
        EXPECT_FALSE(Osp::Base::IsFailed(RunHeadless(first + count + 3, script.c_str())));
        return states;
    };
    std::vector<ShellState> without = run(plain), with = run(reported);
    ASSERT_EQ(with.size(), without.size());
    ASSERT_EQ(with.size(), (size_t)(first + count + 3));
    EXPECT_EQ(without[2].slots[0][0], 1) << "the finger holds its slot while the reports come";
    EXPECT_NE(without[2].keys[2] & Key_DS_B, 0);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(with[first + i] == without[first + i]) << reports[i];
    EXPECT_TRUE(with.back() == without.back());
}

} // namespace
