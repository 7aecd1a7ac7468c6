// The window back end under Xvfb (skipped when Xvfb is not installed): frames
// run on the real clock, mouse and keys arrive mapped to display pixels and
// side keys, the picture is scaled into a larger window, closing ends the run.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with gtest names.
#include <gtest/gtest.h>

#include "TestApp.h"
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

bool FindProgram(const char* name, std::string& path)
{
    const char* env = getenv("PATH");
    std::string dirs = env ? env : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

// An Xvfb server of our own, on a free display number, for the test's lifetime.
class Xvfb {
public:
    bool Start(std::string& why)
    {
        std::string program;
        if (!FindProgram("Xvfb", program)) {
            why = "Xvfb is not installed";
            return false;
        }
        // Xvfb picks a free display number itself and writes it to the pipe.
        int fds[2];
        if (pipe(fds) != 0) {
            why = "pipe failed";
            return false;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "3840x2400x24", "-nolisten", "tcp",
                  (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            why = "fork failed";
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            why = "Xvfb did not start";
            return false;
        }
        m_oldDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        m_hadDisplay = getenv("DISPLAY") != nullptr;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_started = true;
        return true;
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (m_started) {
            m_started = false;
            if (m_hadDisplay)
                setenv("DISPLAY", m_oldDisplay.c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
    }
    ~Xvfb() { Stop(); }

private:
    pid_t m_pid = -1;
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
    bool m_started = false;
};

SDL_Window* TheWindow()
{
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            return w;
    }
    return nullptr;
}

void PushMouse(Uint32 type, int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(TheWindow());
        e.motion.which = 0;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(TheWindow());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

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
        "key pressed 1",  "key long 1",     "key released 1",  "key pressed 2",  "key released 2",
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
