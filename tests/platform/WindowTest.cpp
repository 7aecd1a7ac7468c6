// The window back end under Xvfb (skipped when Xvfb is not installed): frames
// run on the real clock, mouse and keys arrive mapped to display pixels and
// side keys, the picture is scaled into a larger window, closing ends the run;
// touch-screen fingers become pointers 1 and up, the screen saver follows the
// application's wish, a call posted from another thread wakes the idle loop,
// PCM blocks play through the real audio device (SDL's disk driver), and the
// probe for a window system finds the server.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with gtest names.
#include <gtest/gtest.h>

#include "TestApp.h"
#include "WindowSupport.h"
#include "osp/Media.h"
#include "platform/Platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Queues a key event for the test's window; repeat marks an auto-repeated press. In the first test
// a PAGEUP press followed by two repeats is expected to log a single "key long 1" between its
// "pressed" and "released" lines.
void PushKey(Uint32 type, SDL_Keycode key, bool repeat)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.windowID = SDL_GetWindowID(TheWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Queues a window event; the tests expect MINIMIZED to be logged as "background" and RESTORED as
// "foreground".
void PushWindowEvent(Uint8 event)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(TheWindow());
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Queues a touch event on touch device 1, with x and y as fractions of the window. At the 800x480
// picture, 0.5 maps to "400 240" and 0.75 to "600 360" in the expected log.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

// Written by the frame hook on the game thread and read by the test once Execute has returned. The
// hook is a captureless lambda, so it can reach this only through the global.
struct Observed {
    unsigned char drawn[4] = {};
    unsigned long centre = 0, bar = 0;
    bool imageRead = false;
    int width = 0, height = 0;
};
Observed g_seen;

TEST(WindowBackend, RunsScalesMapsAndCloses)
{
    Xvfb xvfb;
    std::string why;
    if (!xvfb.Start(why))
        GTEST_SKIP() << why;

    TestApp::Reset();
    Platform::ResetTestHooks();
    Platform::Config c;
    c.headless = false;
    Platform::Configure(c);
    TestApp::options.gl = true;
    TestApp::options.clear[1] = 1; // green
    g_seen = Observed();

    Platform::SetFrameHook(
        [](int frame, void*) {
            switch (frame) {
            case 1:
                // Reads the pixel at the centre of the 800x480 picture before any resize; it is
                // expected to be the green clear colour (red 0, green 255).
                glReadPixels(400, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, g_seen.drawn);
                // Mouse events log pointer 0, in display pixels.
                PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
                PushMouse(SDL_MOUSEMOTION, 405, 245);
                PushMouse(SDL_MOUSEMOTION, 410, 250); // merged with the one before
                break;
            case 2:
                PushMouse(SDL_MOUSEBUTTONUP, 410, 250);
                PushMouse(SDL_MOUSEBUTTONDOWN, 410, 250, 2); // a double click
                PushMouse(SDL_MOUSEBUTTONUP, 410, 250, 2);
                // PAGEUP is expected as side key 1 and MINUS as side key 2.
                PushKey(SDL_KEYDOWN, SDLK_PAGEUP, false);
                PushKey(SDL_KEYDOWN, SDLK_PAGEUP, true);
                PushKey(SDL_KEYDOWN, SDLK_PAGEUP, true);
                PushKey(SDL_KEYUP, SDLK_PAGEUP, false);
                PushKey(SDL_KEYDOWN, SDLK_MINUS, false);
                PushKey(SDL_KEYUP, SDLK_MINUS, false);
                break;
            case 3:
                Platform::ResizeWindow(1600, 1200); // scale 2, bars of 120 above and below
                break;
            case 6:
                // At scale 2 with a 120-pixel top bar, (800, 600) maps to (800/2, (600-120)/2) =
                // (400, 240). (1599, 10) maps to x 799, and its y, which lies in the bar and would
                // be negative, ends at 0: hence "up 0 799 0".
                PushMouse(SDL_MOUSEBUTTONDOWN, 800, 600);
                PushMouse(SDL_MOUSEBUTTONUP, 1599, 10);
                PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                break;
            case 9: {
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                SDL_Window* window = TheWindow();
                // Only an X11 window is read back; otherwise imageRead stays false and the test
                // fails at its assertion.
                if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
                    Display* d = info.info.x11.display;
                    // Makes sure the resize requests have reached the server before the window's
                    // size is asked for.
                    XSync(d, False);
                    XWindowAttributes attrs;
                    XGetWindowAttributes(d, info.info.x11.window, &attrs);
                    g_seen.width = attrs.width;
                    g_seen.height = attrs.height;
                    // While the image is read, X errors are swallowed so that a failed read gives
                    // a null image instead of ending the programme. The XSync before restoring the
                    // old handler makes any error arrive while the silent one is still installed.
                    int (*old)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
                    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
                    XSync(d, False);
                    XSetErrorHandler(old);
                    // Pixels are sampled only at the expected size, so both coordinates lie inside
                    // the image. (800, 60) falls in the top bar.
                    if (image && attrs.width == 1600 && attrs.height == 1200) {
                        g_seen.centre = XGetPixel(image, 800, 600);
                        g_seen.bar = XGetPixel(image, 800, 60);
                        g_seen.imageRead = true;
                    }
                    if (image)
                        XDestroyImage(image);
                }
                // Closing the window ends the run, which is logged as "terminating" then
                // "deleted".
                SDL_Event quit;
                SDL_zero(quit);
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                break;
            }
            default:
                break;
            }
        },
        nullptr);

    Osp::Base::result r = Osp::App::Application::Execute(TestApp::Create, nullptr);
    Platform::ResetTestHooks();
    Platform::Configure(Platform::Config());
    ASSERT_EQ(r, Osp::Base::E_SUCCESS);

    EXPECT_EQ(TestApp::frames, 10);
    EXPECT_EQ(g_seen.drawn[1], 255);
    EXPECT_EQ(g_seen.drawn[0], 0);
    // Keeps every log line that does not start with "frame" (rfind at position 0 is a prefix
    // test).
    std::vector<std::string> inputs;
    for (const std::string& s : TestApp::log)
        if (s.rfind("frame", 0) != 0)
            inputs.push_back(s);
    std::vector<std::string> expected = {
        "init",           "foreground",     "down 0 400 240",  "move 0 410 250", "up 0 410 250",
        "down 0 410 250", "double 0 410 250",
        "key pressed 1",  "key long 1",     "key released 1",  "key pressed 2",  "key released 2",
        "up 0 410 250",   // the double click's release, held until its press's frame has run
        "down 0 400 240", "up 0 799 0",     "background",      "foreground",     "terminating",
        "deleted",
    };
    EXPECT_EQ(inputs, expected);
    EXPECT_EQ(g_seen.width, 1600);
    EXPECT_EQ(g_seen.height, 1200);
    ASSERT_TRUE(g_seen.imageRead);
    // Only the low 24 colour bits are compared, since the window is 24 bits deep.
    EXPECT_EQ(g_seen.centre & 0xFFFFFF, 0x00FF00u) << std::hex << g_seen.centre;
    EXPECT_EQ(g_seen.bar & 0xFFFFFF, 0x000000u) << std::hex << g_seen.bar;
}

// Plays PCM blocks of one constant sample and keeps what the device run showed.
class BlockPlayer : public Osp::Media::IAudioOutEventListener {
public:
    // Frames at 44100 Hz: 8820 / 44100 = 0.2 s. With stereo 16-bit samples each frame takes 4
    // bytes, so a block is 35280 bytes, or 17640 samples.
    static constexpr int BLOCK_FRAMES = 8820; // 0.2 s
    static constexpr int16_t LEVEL = 1000;

    bool Start()
    {
        using namespace Osp::Media;
        Osp::Base::ByteBuffer block;
        if (Osp::Base::IsFailed(block.Construct(BLOCK_FRAMES * 4)))
            return false;
        int16_t* samples = (int16_t*)block.GetPointer();
        // Both channels get the same level, so BLOCK_FRAMES * 2 samples are filled.
        std::fill(samples, samples + BLOCK_FRAMES * 2, LEVEL);
        // Marks the whole block as data to be played.
        block.SetLimit(BLOCK_FRAMES * 4);
        // The steps run in order and stop at the first failure. Both blocks are queued before
        // Start, so playback has a second block pending when the first one ends.
        return out.Construct(*this) == Osp::Base::E_SUCCESS
            && out.Prepare(AUDIO_TYPE_PCM_S16_LE, AUDIO_CHANNEL_TYPE_STEREO, 44100) == Osp::Base::E_SUCCESS
            && out.WriteBuffer(block) == Osp::Base::E_SUCCESS && out.WriteBuffer(block) == Osp::Base::E_SUCCESS
            && out.Start() == Osp::Base::E_SUCCESS;
    }

    // On the game thread: the first block has played; the second one is dropped,
    // and the application goes to the background, where no timer wakes it. A
    // call posted from another thread ends the run.
    void OnAudioOutBufferEndReached(Osp::Media::AudioOut& src) override
    {
        // Only the first block's end is acted on; any later end only raises the count, which the
        // test expects to stay at 1.
        if (++blocksEnded > 1)
            return;
        // The test expects PLAYING before the Reset and STOPPED after it; the Reset is what drops
        // the second block.
        stateBeforeReset = src.GetState();
        src.Reset();
        stateAfterReset = src.GetState();
        TestApp::log.push_back("block played");
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        // The 200 ms delay lets the game thread reach its idle wait in the background first, so
        // the posted call itself has to wake the loop. The test joins this thread after Execute
        // returns.
        poster = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Platform::PostToGameThread(
                [](void*) {
                    TestApp::log.push_back("posted");
                    Osp::App::Application::GetInstance()->Terminate();
                },
                nullptr);
        });
    }
    void OnAudioOutErrorOccurred(Osp::Media::AudioOut&, Osp::Base::result) override {}
    void OnAudioOutInterrupted(Osp::Media::AudioOut&) override {}
    void OnAudioOutReleased(Osp::Media::AudioOut&) override {}

    // The poster thread must be joined before the player is destroyed; destroying a joinable
    // std::thread terminates the programme.
    Osp::Media::AudioOut out;
    std::thread poster;
    int blocksEnded = 0;
    Osp::Media::AudioOutState stateBeforeReset = Osp::Media::AUDIOOUT_STATE_ERROR;
    Osp::Media::AudioOutState stateAfterReset = Osp::Media::AUDIOOUT_STATE_ERROR;
};

// Shared between the frame hook and the test body. The screen-saver fields stay -1 until the hook
// records SDL_IsScreenSaverEnabled.
struct DeviceRun {
    std::unique_ptr<BlockPlayer> player;
    bool started = false;
    int screenSaverAfterOff = -1, screenSaverAfterOn = -1;
};
DeviceRun g_device;

TEST(WindowBackend, FingersScreenSaverWakeAndSoundDevice)
{
    Xvfb xvfb;
    std::string why;
    if (!xvfb.Start(why))
        GTEST_SKIP() << why;
    // The probe runs against the Xvfb display that Start just put in DISPLAY.
    ASSERT_TRUE(Platform::ProbeWindowSystem(why)) << why;
    // The process id in the name keeps concurrent runs from writing into one file.
    const std::string soundFile = ::testing::TempDir() + "qv-window-sound-" + std::to_string(getpid()) + ".raw";
    // The disk driver writes the played samples to the named file. Both variables are set before
    // the run so the device opened during it uses that driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);

    TestApp::Reset();
    Platform::ResetTestHooks();
    Platform::Config c;
    c.headless = false;
    Platform::Configure(c);
    TestApp::options.gl = true;
    g_device = DeviceRun();
    g_device.player = std::make_unique<BlockPlayer>();

    Platform::SetFrameHook(
        [](int frame, void*) {
            switch (frame) {
            case 1:
                // Finger 7 takes pointer 1 and finger 9 pointer 2; once 7 is up, finger 5 takes 1 again.
                PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
                PushFinger(SDL_FINGERDOWN, 9, 0.75f, 0.75f);
                PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.25f);
                PushFinger(SDL_FINGERMOTION, 42, 0.1f, 0.1f); // never came down: dropped
                PushFinger(SDL_FINGERUP, 7, 0.25f, 0.25f);
                PushFinger(SDL_FINGERDOWN, 5, 0.125f, 0.125f);
                PushFinger(SDL_FINGERUP, 9, 0.75f, 0.75f);
                PushFinger(SDL_FINGERUP, 5, 0.125f, 0.125f);
                // Turning keep-screen-on off is expected to enable SDL's screen saver; turning it
                // on in frame 2 is expected to disable it.
                Osp::System::PowerManager::KeepScreenOnState(false);
                g_device.screenSaverAfterOff = SDL_IsScreenSaverEnabled();
                break;
            case 2:
                Osp::System::PowerManager::KeepScreenOnState(true);
                g_device.screenSaverAfterOn = SDL_IsScreenSaverEnabled();
                g_device.started = g_device.player->Start();
                break;
            default:
                break;
            }
        },
        nullptr);

    Osp::Base::result r = Osp::App::Application::Execute(TestApp::Create, nullptr);
    Platform::ResetTestHooks();
    Platform::Configure(Platform::Config());
    // The poster only exists if a block ended, so it is joined only when joinable, and before the
    // player is reset.
    if (g_device.player->poster.joinable())
        g_device.player->poster.join();
    int blocksEnded = g_device.player->blocksEnded;
    Osp::Media::AudioOutState before = g_device.player->stateBeforeReset, after = g_device.player->stateAfterReset;
    g_device.player.reset(); // closes the device
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(r, Osp::Base::E_SUCCESS);

    std::vector<std::string> inputs;
    for (const std::string& s : TestApp::log)
        if (s.rfind("frame", 0) != 0)
            inputs.push_back(s);
    std::vector<std::string> expected = {
        "init",         "foreground",   "down 1 400 240", "down 2 600 360", "move 1 200 120", "up 1 200 120",
        "down 1 100 60", "up 2 600 360", "up 1 100 60",   "block played",   "background",     "posted",
        "terminating",  "deleted",
    };
    EXPECT_EQ(inputs, expected);
    EXPECT_EQ(g_device.screenSaverAfterOff, SDL_TRUE);
    EXPECT_EQ(g_device.screenSaverAfterOn, SDL_FALSE);

    ASSERT_TRUE(g_device.started);
    EXPECT_EQ(blocksEnded, 1) << "the second block was dropped";
    EXPECT_EQ(before, Osp::Media::AUDIOOUT_STATE_PLAYING);
    EXPECT_EQ(after, Osp::Media::AUDIOOUT_STATE_STOPPED);
    // The device got the first block's samples, and not the whole second one.
    std::ifstream in(soundFile, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t v;
    // The file holds raw 16-bit samples in the host's byte order, read one at a time until the
    // end.
    while (in.read((char*)&v, sizeof v))
        samples.push_back(v);
    std::remove(soundFile.c_str());
    // A sample counts as the level if it is within 2 of it.
    int atLevel = (int)std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s - BlockPlayer::LEVEL) <= 2; });
    // One block is 2 * 8820 = 17640 samples. At least 9/10 of it, 15876 samples, must have played,
    // and fewer than two full blocks (35280 samples) may appear.
    EXPECT_GE(atLevel, 2 * BlockPlayer::BLOCK_FRAMES * 9 / 10);
    EXPECT_LT(atLevel, 2 * 2 * BlockPlayer::BLOCK_FRAMES);
}

} // namespace
