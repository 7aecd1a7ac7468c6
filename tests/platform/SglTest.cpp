// The sgl* layer on the headless platform: the window path becomes a pbuffer,
// 5-6-5 configs come first, and the failure hook makes each step fail in turn
// with the chosen error.
#include "TestApp.h"
#include "osp/Egl.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

using Platform::EglStep;

namespace {

class Sgl : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetTestHooks();
        Platform::Config c;
        c.headless = true;
        Platform::Configure(c);
        // Reading the error clears it, so each test starts from EGL_SUCCESS whatever the previous
        // test left pending.
        sglGetError();
        TestApp::Reset();
    }
    void TearDown() override
    {
        Platform::ResetTestHooks();
        Platform::Configure(Platform::Config());
    }
};

// The same attributes TestApp::InitEgl asks for: 5-6-5 colour, no alpha, 24-bit depth, window
// surfaces, OpenGL ES 1.
const EGLint kGameConfig[] = { EGL_RED_SIZE,     5,  EGL_GREEN_SIZE,   6,              EGL_BLUE_SIZE,       5,
                               EGL_ALPHA_SIZE,   0,  EGL_DEPTH_SIZE,   24,             EGL_SURFACE_TYPE,    EGL_WINDOW_BIT,
                               EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE };

// The game's start-up sequence; returns the number of the step that failed (1 to 7), 0 when all succeed.
struct Sequence {
    // Handles are kept so the destructor can release whatever the run got.
    EGLDisplay dpy = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    // The error read when Run ends, on success or at the failing step.
    EGLint error = EGL_SUCCESS;

    int Run()
    {
        // sglBindAPI's result is not checked and is not numbered as a step.
        sglBindAPI(EGL_OPENGL_ES_API);
        dpy = sglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (dpy == EGL_NO_DISPLAY)
            return Fail(1);
        if (!sglInitialize(dpy, nullptr, nullptr))
            return Fail(2);
        EGLint n = 0;
        // Step 3 is the call itself failing; step 4 is the call succeeding but matching no config.
        if (!sglChooseConfig(dpy, kGameConfig, &config, 1, &n))
            return Fail(3);
        if (n < 1)
            return Fail(4);
        // Native window 0 is passed; on the headless platform the result is a pbuffer.
        surface = sglCreateWindowSurface(dpy, config, (EGLNativeWindowType)0, nullptr);
        if (surface == EGL_NO_SURFACE)
            return Fail(5);
        const EGLint attribs[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        context = sglCreateContext(dpy, config, EGL_NO_CONTEXT, attribs);
        if (context == EGL_NO_CONTEXT)
            return Fail(6);
        if (!sglMakeCurrent(dpy, surface, surface, context))
            return Fail(7);
        // The error is read even on success, so a pending error would still show in error.
        error = sglGetError();
        return 0;
    }
    // Reading the error here also clears it, which EachStepCanBeMadeToFail checks.
    int Fail(int step)
    {
        error = sglGetError();
        return step;
    }
    ~Sequence()
    {
        // With no display there is nothing to release; the display itself is never terminated
        // here.
        if (dpy == EGL_NO_DISPLAY)
            return;
        // The surface and context are unbound first so they can then be destroyed.
        sglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT)
            sglDestroyContext(dpy, context);
        if (surface != EGL_NO_SURFACE)
            sglDestroySurface(dpy, surface);
    }
};

TEST_F(Sgl, TheWholeSequenceSucceedsOnAPbuffer)
{
    Sequence s;
    ASSERT_EQ(s.Run(), 0);
    EXPECT_EQ(s.error, EGL_SUCCESS);
    EGLint w = 0, h = 0, r = 0, g = 0, b = 0, type = 0;
    // The headless pbuffer has the 800x480 landscape size.
    eglQuerySurface(s.dpy, s.surface, EGL_WIDTH, &w);
    eglQuerySurface(s.dpy, s.surface, EGL_HEIGHT, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    eglGetConfigAttrib(s.dpy, s.config, EGL_RED_SIZE, &r);
    eglGetConfigAttrib(s.dpy, s.config, EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(s.dpy, s.config, EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(s.dpy, s.config, EGL_SURFACE_TYPE, &type);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 6);
    EXPECT_EQ(b, 5);
    // The chosen config supports pbuffers even though the request asked for window surfaces.
    EXPECT_TRUE(type & EGL_PBUFFER_BIT);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(sglSwapBuffers(s.dpy, s.surface));
    unsigned char px[4] = {};
    // After the swap, a pixel read back is pure blue in its third byte.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(sglGetError(), EGL_SUCCESS);
}

TEST_F(Sgl, CountingConfigsAndTheirOrder)
{
    EGLDisplay dpy = sglGetDisplay(EGL_DEFAULT_DISPLAY);
    ASSERT_NE(dpy, EGL_NO_DISPLAY);
    ASSERT_TRUE(sglInitialize(dpy, nullptr, nullptr));
    EGLint count = 0;
    // A null config array with size 0 only counts the matches.
    ASSERT_TRUE(sglChooseConfig(dpy, kGameConfig, nullptr, 0, &count));
    ASSERT_GT(count, 0);
    std::vector<EGLConfig> all(count);
    EGLint n = 0;
    ASSERT_TRUE(sglChooseConfig(dpy, kGameConfig, all.data(), count, &n));
    EXPECT_EQ(n, count);
    EGLint r = 0;
    eglGetConfigAttrib(dpy, all[0], EGL_RED_SIZE, &r);
    EXPECT_EQ(r, 5);
    // Asking for fewer than there are gives the first ones.
    EGLConfig one;
    // Asking for one returns the same config that was first in the full list.
    ASSERT_TRUE(sglChooseConfig(dpy, kGameConfig, &one, 1, &n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(one, all[0]);
    // A null count pointer fails with EGL_BAD_PARAMETER.
    EXPECT_FALSE(sglChooseConfig(dpy, kGameConfig, &one, 1, nullptr));
    EXPECT_EQ(sglGetError(), EGL_BAD_PARAMETER);
}

TEST_F(Sgl, EachStepCanBeMadeToFail)
{
    const struct {
        EglStep step;
        int failingStep;
        EGLint error;
    } cases[] = {
        { EglStep::GetDisplay, 1, EGL_BAD_DISPLAY },    { EglStep::Initialize, 2, EGL_NOT_INITIALIZED },
        { EglStep::ChooseConfig, 3, EGL_BAD_ATTRIBUTE }, { EglStep::ChooseConfigNone, 4, EGL_SUCCESS },
        { EglStep::WindowSurface, 5, EGL_BAD_NATIVE_WINDOW }, { EglStep::Context, 6, EGL_BAD_ALLOC },
        { EglStep::MakeCurrent, 7, EGL_CONTEXT_LOST },
    };
    for (const auto& c : cases) {
        // ChooseConfigNone makes the choice succeed with zero configs, so no error is reported;
        // the hook still takes an error, and EGL_BAD_MATCH is passed only to fill that argument.
        Platform::FailEglStep(c.step, c.error == EGL_SUCCESS ? EGL_BAD_MATCH : c.error);
        {
            Sequence s;
            EXPECT_EQ(s.Run(), c.failingStep) << (int)c.step;
            EXPECT_EQ(s.error, c.error) << (int)c.step;
            // After Fail has read the error, a second read returns EGL_SUCCESS.
            EXPECT_EQ(sglGetError(), EGL_SUCCESS) << "the error is reported once";
        }
        // The hook is cleared before the next case, so only one step fails at a time.
        Platform::FailEglStep(EglStep::None);
    }
    // Once the hooks are cleared, the whole sequence works again.
    Sequence ok;
    EXPECT_EQ(ok.Run(), 0);
}

TEST_F(Sgl, AFailedStepFailsTheApplicationsStart)
{
    Platform::FailEglStep(EglStep::Context, EGL_BAD_ALLOC);
    TestApp::options.gl = true;
    // The failed EGL set-up makes Execute return E_INIT_FAILED; the log has no foreground or
    // terminating entries, only the application's deletion.
    EXPECT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_INIT_FAILED);
    std::vector<std::string> expected = { "init", "egl failed", "deleted" };
    EXPECT_EQ(TestApp::log, expected);
}

TEST_F(Sgl, ARunLeavesNothingCurrent)
{
    Platform::Config c;
    c.headless = true;
    c.frames = 2;
    Platform::Configure(c);
    TestApp::options.gl = true;
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    // Nothing is left current after the run ends.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    // And a second run in the same process works as well as the first.
    TestApp::Reset();
    TestApp::options.gl = true;
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    EXPECT_EQ(TestApp::frames, 2);
}

// A display terminated in a run with its surface and context still made takes
// them with it: the run's end does not release them again, it ends with nothing
// current, and the next run on the display, initialised again, draws its frames.
TEST_F(Sgl, ATerminatedDisplayTakesWhatWasMadeOnItAlong)
{
    Platform::Config c;
    c.headless = true;
    c.frames = 2;
    Platform::Configure(c);
    // Static because the posted lambda captures nothing.
    static int s_step;
    static EGLint s_error;
    s_step = -1;
    s_error = EGL_BAD_ACCESS;
    Platform::PostToGameThread(
        [](void*) {
            Sequence s;
            s_step = s.Run();
            // The surface and context are unbound, though not destroyed, before the display is
            // terminated.
            sglMakeCurrent(s.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            sglTerminate(s.dpy);
            s_error = sglGetError();
            // The destructor then returns at once and touches no handle of the terminated display.
            s.dpy = EGL_NO_DISPLAY; // nothing is left to destroy
        },
        nullptr);
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    EXPECT_EQ(s_step, 0);
    EXPECT_EQ(s_error, EGL_SUCCESS);
    EXPECT_EQ(TestApp::frames, 2);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    TestApp::Reset();
    TestApp::options.gl = true;
    // This second run initialises the display again through TestApp::InitEgl.
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), Osp::Base::E_SUCCESS);
    EXPECT_EQ(TestApp::frames, 2);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

} // namespace
