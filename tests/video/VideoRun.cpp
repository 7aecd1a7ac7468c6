/*
 * Runs a headless application whose timer draws one frame per tick, and lets tests read the
 * presented picture and queue input. RunFrames fills the file-level spec and starts the
 * application. DrawingApp then sets up EGL, and each timer tick clears to white, calls the test's
 * step, swaps buffers and calls the optional after hook, where PresentedPixel can read back. A
 * live ResFolder sets the resource folder that RunFrames passes to the platform.
 */
#include "VideoRun.h"

#include "osp/App.h"
#include "osp/Egl.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Osp::Base;

namespace videotest {
namespace {

// The test's frame plan, kept where the factory-created application can reach it; step and after
// point at RunFrames' arguments, so they are valid only while that call runs.
struct RunSpec {
    int period;
    int maxFrames;
    const std::function<bool(int)>* step;
    const std::function<void(int)>* after;
};
RunSpec s_spec;
// Empty when no ResFolder is alive; RunFrames then passes a null resource folder.
std::string s_resDir;

class DrawingApp : public Osp::App::Application, public Runtime::ITimerEventListener {
public:
    static Osp::App::Application* Create() { return new DrawingApp(); }
    // Failing EGL setup or timer construction makes initialization fail, so Execute does not
    // return E_SUCCESS.
    bool OnAppInitializing(Osp::App::AppRegistry&) override { return InitEgl() && !IsFailed(m_timer.Construct(*this)); }
    bool OnAppTerminating(Osp::App::AppRegistry&, bool) override { return true; }
    void OnForeground() override { m_timer.Start(s_spec.period); }
    void OnBackground() override { m_timer.Cancel(); }
    void OnTimerExpired(Runtime::Timer&) override
    {
        // m_frame is the index of the next frame, so the step sees 0, 1, 2 and so on.
        int frame = m_frame++;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        bool more = (*s_spec.step)(frame);
        sglSwapBuffers(m_display, m_surface);
        // The after hook is optional: a null std::function is tested here, never called.
        if (*s_spec.after)
            (*s_spec.after)(frame);
        // The timer is started again each frame. With maxFrames 3, frames 0, 1 and 2 run; after
        // frame 2, m_frame is 3, and the application terminates even if step still returns true.
        if (more && m_frame < s_spec.maxFrames)
            m_timer.Start(s_spec.period);
        else
            Terminate();
    }

private:
    bool InitEgl()
    {
        sglBindAPI(EGL_OPENGL_ES_API);
        m_display = sglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (m_display == EGL_NO_DISPLAY || !sglInitialize(m_display, nullptr, nullptr))
            return false;
        // A 5-6-5 colour buffer with a 24-bit depth buffer, for a window surface that OpenGL ES 1
        // can render to.
        const EGLint attribs[] = { EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 24,
                                   EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE };
        EGLConfig config;
        EGLint n = 0;
        if (!sglChooseConfig(m_display, attribs, &config, 1, &n) || n < 1)
            return false;
        m_surface = sglCreateWindowSurface(m_display, config, (EGLNativeWindowType)0, nullptr);
        const EGLint ctx[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        m_context = sglCreateContext(m_display, config, EGL_NO_CONTEXT, ctx);
        return m_surface != EGL_NO_SURFACE && m_context != EGL_NO_CONTEXT
               && sglMakeCurrent(m_display, m_surface, m_surface, m_context);
    }

    Runtime::Timer m_timer;
    int m_frame = 0;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
};

} // namespace

Pixel PresentedPixel(int x, int y)
{
    uint8_t p[4] = {};
    // GL counts rows from the bottom, so 479 - y maps a top-down row onto a 480-row surface; for
    // example, y 0 reads GL row 479.
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Pixel{ p[0], p[1], p[2] };
}

void RunFrames(int periodMs, int maxFrames, const std::function<bool(int)>& step, const std::function<void(int)>& after)
{
    s_spec = RunSpec{ periodMs, maxFrames, &step, &after };
    Platform::Config c;
    c.headless = true;
    // The platform config is rebuilt on every run, so a folder set by a ResFolder is picked up
    // only if that folder exists when RunFrames starts.
    c.resDir = s_resDir.empty() ? nullptr : s_resDir.c_str();
    Platform::Configure(c);
    // A failed fatal gtest assertion returns from RunFrames at once.
    ASSERT_EQ(Osp::App::Application::Execute(DrawingApp::Create, nullptr), E_SUCCESS);
}

ResFolder::ResFolder()
{
    char pattern[] = "/tmp/qv_video_XXXXXX";
    // mkdtemp replaces the XXXXXX in place; on failure the path stays empty and no resource folder
    // is configured.
    const char* dir = mkdtemp(pattern);
    m_path = dir ? dir : "";
    s_resDir = m_path;
}

ResFolder::~ResFolder()
{
    std::error_code ec;
    // The error_code overload keeps cleanup from throwing in a destructor.
    std::filesystem::remove_all(m_path, ec);
    s_resDir.clear();
    // Resets the platform to a default config, so later runs do not keep this folder.
    Platform::Configure(Platform::Config());
}

void PressKey(int keyCode, int keyAction)
{
    Platform::InputEvent e;
    e.type = Platform::InputType::Key;
    e.key = keyCode;
    e.keyAction = keyAction;
    // Only the key fields are set; the rest keep InputEvent's defaults.
    Platform::PostEvent(e);
}

void Touch(Platform::InputType type, int x, int y)
{
    Platform::InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    Platform::PostEvent(e);
}

} // namespace videotest
