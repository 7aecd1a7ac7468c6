// The window back end under Xvfb (skipped when Xvfb is not installed): frames
// run on the real clock, mouse and keys arrive mapped to display pixels and
// side keys, the picture is scaled into a larger window, closing ends the run.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with gtest names.
#include <gtest/gtest.h>

#include "TestApp.h"
#include "WindowSupport.h"
#include "platform/Platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

void PushWindowEvent(Uint8 event)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(TheWindow());
    e.window.event = event;
    SDL_PushEvent(&e);
}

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
                glReadPixels(400, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, g_seen.drawn);
                PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
                PushMouse(SDL_MOUSEMOTION, 405, 245);
                PushMouse(SDL_MOUSEMOTION, 410, 250); // merged with the one before
                break;
            case 2:
                PushMouse(SDL_MOUSEBUTTONUP, 410, 250);
                PushMouse(SDL_MOUSEBUTTONDOWN, 410, 250, 2); // a double click
                PushMouse(SDL_MOUSEBUTTONUP, 410, 250, 2);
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
                PushMouse(SDL_MOUSEBUTTONDOWN, 800, 600);
                PushMouse(SDL_MOUSEBUTTONUP, 1599, 10);
                PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                break;
            case 9: {
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                SDL_Window* window = TheWindow();
                if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
                    Display* d = info.info.x11.display;
                    XSync(d, False);
                    XWindowAttributes attrs;
                    XGetWindowAttributes(d, info.info.x11.window, &attrs);
                    g_seen.width = attrs.width;
                    g_seen.height = attrs.height;
                    int (*old)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
                    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
                    XSync(d, False);
                    XSetErrorHandler(old);
                    if (image && attrs.width == 1600 && attrs.height == 1200) {
                        g_seen.centre = XGetPixel(image, 800, 600);
                        g_seen.bar = XGetPixel(image, 800, 60);
                        g_seen.imageRead = true;
                    }
                    if (image)
                        XDestroyImage(image);
                }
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
    EXPECT_EQ(g_seen.centre & 0xFFFFFF, 0x00FF00u) << std::hex << g_seen.centre;
    EXPECT_EQ(g_seen.bar & 0xFFFFFF, 0x000000u) << std::hex << g_seen.bar;
}

} // namespace
