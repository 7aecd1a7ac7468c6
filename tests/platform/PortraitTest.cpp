// The frame turned to portrait: from the swap after the turn is asked for, the
// application draws on a 480x800 surface; headless, the captures show the whole
// portrait picture and script touches arrive in portrait pixels, and turning
// back gives the 800x480 surface and landscape pixels again; in a window (under
// Xvfb, skipped without it) the portrait picture is scaled into the window and
// the mouse arrives in portrait pixels.
#include "WindowSupport.h" // gtest before Xlib

#include "PngRead.h"
#include "TestApp.h"
#include "platform/Platform.h"

#include <EGL/egl.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <filesystem>

namespace {

// Asks for portrait at frame 2 and for landscape at frame 5. Each frame clears
// to blue and marks the top-left 40x40 of its own display (the picture's top
// rows are the high GL rows) in white; the size of the surface drawn on is logged.
class TurningApp : public TestApp {
public:
    static Osp::App::Application* Create() { return new TurningApp(); }
    void OnTimerExpired(Osp::Base::Runtime::Timer& t) override
    {
        EGLint w = 0, h = 0;
        EGLSurface drawn = eglGetCurrentSurface(EGL_DRAW);
        eglQuerySurface(m_display, drawn, EGL_WIDTH, &w);
        eglQuerySurface(m_display, drawn, EGL_HEIGHT, &h);
        log.push_back("surface " + std::to_string(w) + "x" + std::to_string(h));
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h - 40, 40, 40);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        int frame = Platform::GetFrameNumber();
        if (frame == 2)
            GetAppFrame()->SetOrientation(Osp::Ui::ORIENTATION_PORTRAIT);
        if (frame == 5)
            GetAppFrame()->SetOrientation(Osp::Ui::ORIENTATION_LANDSCAPE);
        sglSwapBuffers(m_display, m_surface);
        ++frames;
        t.Start(options.period);
    }
};

std::vector<std::string> g_lines;

class Portrait : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp::Reset();
        Platform::ResetTestHooks();
        g_lines.clear();
        Platform::SetLogSink([](const char* line) { g_lines.push_back(line); });
        char tmpl[] = "/tmp/qv_platform_portrait_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        Platform::SetLogSink(nullptr);
        Platform::Configure(Platform::Config());
        Platform::ResetTestHooks();
        std::filesystem::remove_all(dir);
    }
    PngImage Capture(int frame)
    {
        char name[64];
        snprintf(name, sizeof(name), "/frame_%05d.png", frame);
        PngImage img;
        EXPECT_TRUE(ReadPng(dir + name, img)) << name;
        return img;
    }
    std::string dir;
};

bool White(const unsigned char* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }
bool Blue(const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 255; }

TEST_F(Portrait, TheSurfaceCapturesAndScriptTouchesTurnWithTheFrame)
{
    const char* script = "1 down 0 799 479\n"           // landscape, the display's far corner
                         "3 down 1 479 799 portrait\n"  // portrait, its far corner
                         "4 move 1 700 100\n"           // a landscape point in portrait: kept on the display
                         "6 up 1 10 700 portrait\n"     // a portrait point in landscape again
                         "7 up 0 5 6\n";
    Platform::Config c;
    c.headless = true;
    c.frames = 8;
    c.captureDir = dir.c_str();
    c.inputText = script;
    Platform::Configure(c);
    TestApp::options.gl = true;
    ASSERT_EQ(Osp::App::Application::Execute(TurningApp::Create, nullptr), Osp::Base::E_SUCCESS);

    std::vector<std::string> expected = {
        "init",        "foreground",       "surface 800x480", "down 0 799 479", "surface 800x480",
        "surface 800x480", // frame 2 asks for portrait: it is still drawn and shown in landscape
        "down 1 479 799",  "surface 480x800", "move 1 479 100", "surface 480x800",
        "surface 480x800", // frame 5 asks for landscape
        "up 1 10 479",     "surface 800x480", "up 0 5 6",       "surface 800x480",
        "terminating",     "deleted",
    };
    std::vector<std::string> seen;
    for (const std::string& s : TestApp::log)
        if (s.rfind("frame", 0) != 0)
            seen.push_back(s);
    EXPECT_EQ(seen, expected);

    int mismatches = 0;
    for (const std::string& line : g_lines)
        mismatches += line.find("platform: input line 3: a landscape touch while the frame is shown in portrait; "
                                "delivered at 479,100") != std::string::npos ||
                      line.find("platform: input line 4: a portrait touch while the frame is shown in landscape; "
                                "delivered at 10,479") != std::string::npos;
    EXPECT_EQ(mismatches, 2);

    // Each capture is the whole display in the shape the frame was drawn in: the
    // white mark at its top left, blue at its far corner.
    const struct {
        int frame, width, height;
    } shapes[] = { { 0, 800, 480 }, { 2, 800, 480 }, { 3, 480, 800 }, { 5, 480, 800 }, { 6, 800, 480 }, { 7, 800, 480 } };
    for (const auto& s : shapes) {
        PngImage img = Capture(s.frame);
        ASSERT_EQ(img.width, s.width) << "frame " << s.frame;
        ASSERT_EQ(img.height, s.height) << "frame " << s.frame;
        EXPECT_TRUE(White(img.At(0, 0))) << "frame " << s.frame;
        EXPECT_TRUE(White(img.At(39, 39))) << "frame " << s.frame;
        EXPECT_TRUE(Blue(img.At(40, 40))) << "frame " << s.frame;
        EXPECT_TRUE(Blue(img.At(s.width - 1, s.height - 1))) << "frame " << s.frame;
    }
}

// The application takes its surface down while the frame is in portrait: the
// portrait surface goes with it, and a new run starts in landscape.
class TurnAndQuitApp : public TestApp {
public:
    static Osp::App::Application* Create() { return new TurnAndQuitApp(); }
    void OnTimerExpired(Osp::Base::Runtime::Timer& t) override
    {
        glClear(GL_COLOR_BUFFER_BIT);
        GetAppFrame()->SetOrientation(Osp::Ui::ORIENTATION_PORTRAIT);
        sglSwapBuffers(m_display, m_surface);
        if (++frames < 2) {
            t.Start(options.period);
            return;
        }
        sglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        sglDestroyContext(m_display, m_context);
        sglDestroySurface(m_display, m_surface);
        Terminate();
    }
};

TEST_F(Portrait, TheNextRunStartsInLandscape)
{
    Platform::Config c;
    c.headless = true;
    c.frames = 3;
    c.captureDir = dir.c_str();
    Platform::Configure(c);
    TestApp::options.gl = true;
    ASSERT_EQ(Osp::App::Application::Execute(TurnAndQuitApp::Create, nullptr), Osp::Base::E_SUCCESS);
    EXPECT_EQ(Capture(1).height, 800);

    TestApp::Reset();
    TestApp::options.gl = true;
    std::filesystem::remove_all(dir);
    c.frames = 1;
    Platform::Configure(c);
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    PngImage img = Capture(0);
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 480);
}

// The picture of the portrait frame in the 800x480 window: scale 0.6, 288x480 in
// the middle (x 256 to 543), black bars at the sides.
struct WindowSeen {
    bool read = false;
    unsigned long mark = 0, middle = 0, bar = 0;
};
WindowSeen g_window;

void ReadWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = TheWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* d = info.info.x11.display;
    XSync(d, False);
    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, 800, 480, AllPlanes, ZPixmap);
    if (!image)
        return;
    g_window.mark = XGetPixel(image, 262, 6) & 0xFFFFFF; // the picture's (10, 10)
    g_window.middle = XGetPixel(image, 400, 240) & 0xFFFFFF;
    g_window.bar = XGetPixel(image, 100, 240) & 0xFFFFFF;
    g_window.read = true;
    XDestroyImage(image);
}

TEST_F(Portrait, TheWindowShowsThePortraitPictureAndMapsTheMouseToIt)
{
    Xvfb xvfb;
    std::string why;
    if (!xvfb.Start(why))
        GTEST_SKIP() << why;
    Platform::Config c;
    c.headless = false;
    Platform::Configure(c);
    TestApp::options.gl = true;
    g_window = WindowSeen();
    Platform::SetFrameHook(
        [](int frame, void*) {
            if (frame == 3) {
                PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240); // the picture's middle
                PushMouse(SDL_MOUSEBUTTONUP, 10, 470);    // over the left bar, near the bottom
            } else if (frame == 4) {
                ReadWindow();
                SDL_Event quit;
                SDL_zero(quit);
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        },
        nullptr);
    Osp::Base::result r = Osp::App::Application::Execute(TurningApp::Create, nullptr);
    ASSERT_EQ(r, Osp::Base::E_SUCCESS);

    std::vector<std::string> expected = {
        "surface 800x480", "surface 800x480", "surface 800x480", "surface 480x800",
        "down 0 240 400",  "surface 480x800", "up 0 0 783",
    };
    std::vector<std::string> seen;
    for (const std::string& s : TestApp::log)
        if (s.rfind("surface", 0) == 0 || s.rfind("down", 0) == 0 || s.rfind("up", 0) == 0)
            seen.push_back(s);
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(g_window.read);
    EXPECT_EQ(g_window.mark, 0xFFFFFFu) << std::hex << g_window.mark;
    EXPECT_EQ(g_window.middle, 0x0000FFu) << std::hex << g_window.middle;
    EXPECT_EQ(g_window.bar, 0x000000u) << std::hex << g_window.bar;
}

} // namespace
