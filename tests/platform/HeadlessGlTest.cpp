// A headless run that draws: the test application clears each frame on the
// pbuffer, and the captured PNG files hold what it cleared to.
#include "PngRead.h"
#include "TestApp.h"
#include "platform/Platform.h"

#include <EGL/egl.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Each test starts with TestApp's static state and the platform's test hooks reset. TearDown
// restores a default config and clears the hooks, so capture folders and frame hooks do not carry
// over into later tests.
class HeadlessGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp::Reset();
        Platform::ResetTestHooks();
        char tmpl[] = "/tmp/qv_platform_gl_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        Platform::Configure(Platform::Config());
        Platform::ResetTestHooks();
        std::filesystem::remove_all(dir);
    }
    // A headless run of the given number of frames that captures every every-th frame into dir/cap
    // and can take an optional input script. capDir is a member, so the pointer handed to the
    // config stays valid while Execute runs.
    void Run(int frames, int every, const char* input = nullptr)
    {
        Platform::Config c;
        c.headless = true;
        c.frames = frames;
        capDir = dir + "/cap";
        c.captureDir = capDir.c_str();
        c.captureEvery = every;
        c.inputText = input;
        Platform::Configure(c);
        TestApp::options.gl = true;
        // Execute runs the whole application before it returns; the result is kept for the tests
        // to check.
        result = Osp::App::Application::Execute(TestApp::Create, nullptr);
    }
    std::string dir;
    std::string capDir;
    Osp::Base::result result = Osp::Base::E_FAILURE;
};

TEST_F(HeadlessGl, CapturesTheClearedColourEveryNthFrame)
{
    // The base clear colour is full green. With colourPerFrame set, red is expected to change with
    // the frame number.
    TestApp::options.clear[0] = 0;
    TestApp::options.clear[1] = 1;
    TestApp::options.clear[2] = 0;
    TestApp::options.colourPerFrame = true;
    // Ten frames captured every third frame: files are expected for frames 0, 3, 6 and 9 only.
    Run(10, 3);
    ASSERT_EQ(result, Osp::Base::E_SUCCESS);
    EXPECT_EQ(TestApp::frames, 10);
    for (int f = 0; f < 10; ++f) {
        char name[64];
        // %05d pads the number, so frame 3 becomes /cap/frame_00003.png.
        snprintf(name, sizeof(name), "/cap/frame_%05d.png", f);
        bool exists = std::filesystem::exists(dir + name);
        EXPECT_EQ(exists, f % 3 == 0) << name;
        if (!exists)
            continue;
        PngImage img;
        ASSERT_TRUE(ReadPng(dir + name, img)) << name;
        ASSERT_EQ(img.width, 800);
        ASSERT_EQ(img.height, 480);
        // Red carries the frame number (quantised by the surface's 5-bit red), green is full.
        const int corners[][2] = { { 0, 0 }, { 799, 0 }, { 0, 479 }, { 799, 479 }, { 400, 240 } };
        for (auto& p : corners) {
            const unsigned char* px = img.At(p[0], p[1]);
            // Frame 3 expects red near 24, and the tolerance of 8 accepts values from 16 to 32.
            EXPECT_NEAR(px[0], f * 8, 8) << name;
            EXPECT_EQ(px[1], 255) << name;
            EXPECT_EQ(px[2], 0) << name;
        }
    }
}

// A frame drawn in two halves shows which way up the PNG rows run: the top of
// the picture (the high GL rows) comes first in the file.
class HalfApp : public TestApp {
public:
    // The factory Execute calls to build this application instead of a plain TestApp.
    static Osp::App::Application* Create() { return new HalfApp(); }
    // Draws one frame: the whole surface is cleared to blue, then only the scissored upper half is
    // cleared to white. The frame is then swapped and counted.
    void OnTimerExpired(Osp::Base::Runtime::Timer& t) override
    {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so y 240 with height 240 covers GL rows 240 to 479.
        glScissor(0, 240, 800, 240); // the upper half in GL coordinates
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        sglSwapBuffers(m_display, m_surface);
        ++frames;
        // Ending after the first swap means only frame_00000.png is written, even though this run
        // sets no frame count.
        Terminate();
    }
};

TEST_F(HeadlessGl, PngRowsRunTopDown)
{
    Platform::Config c;
    c.headless = true;
    capDir = dir + "/cap";
        c.captureDir = capDir.c_str();
    Platform::Configure(c);
    TestApp::options.gl = true;
    ASSERT_EQ(Osp::App::Application::Execute(HalfApp::Create, nullptr), Osp::Base::E_SUCCESS);
    PngImage img;
    ASSERT_TRUE(ReadPng(dir + "/cap/frame_00000.png", img));
    // PNG row 10 is near the top and is white (red and blue both 255). Row 470 is near the bottom
    // and keeps only the blue.
    EXPECT_EQ(img.At(10, 10)[0], 255);
    EXPECT_EQ(img.At(10, 10)[2], 255);
    EXPECT_EQ(img.At(10, 470)[0], 0);
    EXPECT_EQ(img.At(10, 470)[2], 255);
}

TEST_F(HeadlessGl, TheChosenConfigIs565WithDepth)
{
    Platform::Config c;
    c.headless = true;
    c.frames = 1;
    Platform::Configure(c);
    TestApp::options.gl = true;
    struct Seen {
        EGLint r = 0, g = 0, b = 0, depth = 0, width = 0, height = 0;
    };
    // seen is static so the lambda, which captures nothing, can still write to it.
    static Seen seen;
    // The hook is called during the run with the layer's EGL context current, so it can ask EGL
    // about the draw surface that was actually set up.
    Platform::SetFrameHook(
        [](int, void*) {
            EGLDisplay d = eglGetCurrentDisplay();
            EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
            EGLint id = 0;
            // The surface reports only the ID of its config. Choosing with EGL_CONFIG_ID as the
            // only attribute turns that ID back into an EGLConfig whose sizes can be read.
            eglQuerySurface(d, s, EGL_CONFIG_ID, &id);
            const EGLint attribs[] = { EGL_CONFIG_ID, id, EGL_NONE };
            EGLConfig config;
            EGLint n = 0;
            eglChooseConfig(d, attribs, &config, 1, &n);
            eglGetConfigAttrib(d, config, EGL_RED_SIZE, &seen.r);
            eglGetConfigAttrib(d, config, EGL_GREEN_SIZE, &seen.g);
            eglGetConfigAttrib(d, config, EGL_BLUE_SIZE, &seen.b);
            eglGetConfigAttrib(d, config, EGL_DEPTH_SIZE, &seen.depth);
            eglQuerySurface(d, s, EGL_WIDTH, &seen.width);
            eglQuerySurface(d, s, EGL_HEIGHT, &seen.height);
        },
        nullptr);
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    EXPECT_EQ(seen.width, 800);
    EXPECT_EQ(seen.height, 480);
    // Only a lower bound is set for depth; any depth buffer of 24 bits or more passes.
    EXPECT_GE(seen.depth, 24);
    // Mesa offers 5-6-5 pbuffer configs on the surfaceless platform; the layer picks one.
    EXPECT_EQ(seen.r, 5);
    EXPECT_EQ(seen.g, 6);
    EXPECT_EQ(seen.b, 5);
}

TEST_F(HeadlessGl, SameInputGivesTheSameFrames)
{
    // Pointer 0 goes down at (10, 10) on frame 0 and comes up there on frame 4.
    const char* script = "0 down 0 10 10\n4 up 0 10 10\n";
    TestApp::options.colourPerFrame = true;
    TestApp::options.sleepPerFrame = 40;
    Run(6, 1, script);
    ASSERT_EQ(result, Osp::Base::E_SUCCESS);
    // The first run's log and all six captures are kept so the second run can be compared against
    // them.
    std::vector<std::string> firstLog = TestApp::log;
    std::vector<PngImage> first(6);
    for (int f = 0; f < 6; ++f) {
        char name[64];
        snprintf(name, sizeof(name), "/cap/frame_%05d.png", f);
        ASSERT_TRUE(ReadPng(dir + name, first[f]));
    }
    // Removing the captures means the second run's PNG files cannot be leftovers from the first.
    // The options are set again after Reset, just as they were before the first run.
    std::filesystem::remove_all(dir + "/cap");
    TestApp::Reset();
    TestApp::options.colourPerFrame = true;
    TestApp::options.sleepPerFrame = 40;
    Run(6, 1, script);
    ASSERT_EQ(result, Osp::Base::E_SUCCESS);
    // With the same script on the same virtual clock, both the logged events and every captured
    // pixel must match exactly.
    EXPECT_EQ(TestApp::log, firstLog);
    for (int f = 0; f < 6; ++f) {
        char name[64];
        snprintf(name, sizeof(name), "/cap/frame_%05d.png", f);
        PngImage again;
        ASSERT_TRUE(ReadPng(dir + name, again));
        EXPECT_EQ(again.rgb, first[f].rgb) << name;
    }
}

} // namespace
