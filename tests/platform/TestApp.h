// A small application for the platform tests: it records every callback it gets,
// re-arms its one-shot timer like the game does, and (optionally) draws each
// frame by clearing to a colour on its own EGL surface.
#pragma once
#include "osp/App.h"
#include "osp/Base.h"
#include "osp/Egl.h"
#include "osp/System.h"
#include "osp/Ui.h"
#include "platform/Platform.h"

#include <GLES/gl.h>
#include <string>
#include <vector>

// One object serves as the application and as its screen, timer, touch and key listener.
// Everything it receives goes into the static log, which outlives the object, so tests can read it
// after Execute returns.
class TestApp : public Osp::App::Application,
                public Osp::System::IScreenEventListener,
                public Osp::Base::Runtime::ITimerEventListener,
                public Osp::Ui::ITouchEventListener,
                public Osp::Ui::IKeyEventListener {
public:
    // Read during a run; tests set them before Execute, and Reset restores the defaults.
    struct Options {
        bool gl = false;           // set up EGL and clear each frame to the colour below
        bool initOk = true;        // what OnAppInitializing returns
        int period = 5;            // timer period (ms)
        long sleepPerFrame = 0;    // Thread::Sleep in each frame (ms)
        int terminateAfter = -1;   // Terminate() after this many frames
        float clear[3] = { 0, 0, 0 };
        bool colourPerFrame = false; // red channel = frame number * 8
    };
    static Options options;
    // Entries in the order the callbacks arrived, ending with "deleted" when the object is
    // destroyed.
    static std::vector<std::string> log;
    // Timer frames handled so far in the run.
    static int frames;
    // Objects constructed minus objects destroyed; Reset leaves it alone, so a leaked application
    // shows up across tests.
    static int live;

    static Osp::App::Application* Create() { return new TestApp(); }
    static void Reset()
    {
        options = Options();
        log.clear();
        frames = 0;
    }

    TestApp() { ++live; }
    ~TestApp() override
    {
        --live;
        log.push_back("deleted");
    }

    bool OnAppInitializing(Osp::App::AppRegistry&) override
    {
        log.push_back("init");
        Osp::Ui::Controls::Frame* frame = GetAppFrame();
        // Listeners are added only when the application has a frame.
        if (frame) {
            frame->AddTouchEventListener(*this);
            frame->AddKeyEventListener(*this);
        }
        // On failure this returns before the timer is constructed, which leaves the log as "init",
        // "egl failed" and then "deleted" when the platform destroys the object.
        if (options.gl && !InitEgl()) {
            log.push_back("egl failed");
            return false;
        }
        // A failed timer Construct fails start-up without a log entry.
        if (Osp::Base::IsFailed(m_timer.Construct(*this)))
            return false;
        return options.initOk;
    }
    bool OnAppTerminating(Osp::App::AppRegistry&, bool urgent) override
    {
        log.push_back(urgent ? "terminating urgent" : "terminating");
        return true;
    }
    void OnForeground() override
    {
        log.push_back("foreground");
        // Frames start only on entering the foreground, and OnBackground cancels the timer, so no
        // frames run in the background.
        m_timer.Start(options.period);
    }
    void OnBackground() override
    {
        log.push_back("background");
        m_timer.Cancel();
    }
    void OnLowMemory() override { log.push_back("low memory"); }
    void OnScreenOn() override { log.push_back("screen on"); }
    void OnScreenOff() override { log.push_back("screen off"); }

    void OnTimerExpired(Osp::Base::Runtime::Timer&) override
    {
        long long ticks = 0;
        Osp::System::SystemTime::GetTicks(ticks);
        // The platform's frame number (timer expiries plus frames that passed without one).
        log.push_back("frame " + std::to_string(Platform::GetFrameNumber()) + " t=" + std::to_string(ticks));
        if (options.gl) {
            // With colourPerFrame, red is (frames * 8) mod 256 out of 255: after 3 frames it is
            // 24/255, and after 32 it wraps to 0.
            float r = options.colourPerFrame ? (float)((frames * 8) & 0xFF) / 255.0f : options.clear[0];
            glClearColor(r, options.clear[1], options.clear[2], 1);
            glClear(GL_COLOR_BUFFER_BIT);
            sglSwapBuffers(m_display, m_surface);
        }
        if (options.sleepPerFrame)
            Osp::Base::Runtime::Thread::Sleep(options.sleepPerFrame);
        ++frames;
        // A terminateAfter of 0 ends after the first frame, since frames is then 1; -1 never ends
        // the run, and returning here leaves the timer unarmed.
        if (options.terminateAfter >= 0 && frames >= options.terminateAfter) {
            Terminate();
            return;
        }
        // The timer is one-shot, so without this re-arm the run would see a single frame.
        m_timer.Start(options.period);
    }

    void OnBatteryLevelChanged(Osp::App::BatteryLevel level) override { log.push_back("battery " + std::to_string((int)level)); }
    void OnTouchDoublePressed(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("double", c, p, i); }
    void OnTouchFocusIn(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("focus in", c, p, i); }
    void OnTouchFocusOut(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("focus out", c, p, i); }
    void OnTouchLongPressed(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("long", c, p, i); }
    void OnTouchMoved(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("move", c, p, i); }
    void OnTouchPressed(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("down", c, p, i); }
    void OnTouchReleased(const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i) override { Touch("up", c, p, i); }
    void OnKeyLongPressed(const Osp::Ui::Control&, Osp::Ui::KeyCode k) override { log.push_back("key long " + std::to_string((int)k)); }
    void OnKeyPressed(const Osp::Ui::Control&, Osp::Ui::KeyCode k) override { log.push_back("key pressed " + std::to_string((int)k)); }
    void OnKeyReleased(const Osp::Ui::Control&, Osp::Ui::KeyCode k) override { log.push_back("key released " + std::to_string((int)k)); }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;

private:
    void Touch(const char* what, const Osp::Ui::Control& c, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& i)
    {
        // Logged as "<what> <point id> <x> <y>", for example "down 1 479 799".
        std::string s = std::string(what) + " " + std::to_string(i.GetPointId()) + " " + std::to_string(p.x) + " " +
                        std::to_string(p.y);
        // A touch delivered for any control other than the application's frame is marked in the
        // log.
        if (&c != GetAppFrame())
            s += " (not from the frame)";
        log.push_back(s);
    }

    bool InitEgl()
    {
        // The same sequence as SglTest's Sequence, but reduced to one success flag; the handles
        // obtained so far stay in the members.
        sglBindAPI(EGL_OPENGL_ES_API);
        m_display = sglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (m_display == EGL_NO_DISPLAY || !sglInitialize(m_display, nullptr, nullptr))
            return false;
        const EGLint attribs[] = { EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 24,
                                   EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE };
        EGLConfig config;
        EGLint n = 0;
        if (!sglChooseConfig(m_display, attribs, &config, 1, &n) || n < 1)
            return false;
        m_surface = sglCreateWindowSurface(m_display, config, (EGLNativeWindowType)0, nullptr);
        if (m_surface == EGL_NO_SURFACE)
            return false;
        const EGLint ctx[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        m_context = sglCreateContext(m_display, config, EGL_NO_CONTEXT, ctx);
        if (m_context == EGL_NO_CONTEXT)
            return false;
        // The result of making the context current is the result of the whole set-up.
        return sglMakeCurrent(m_display, m_surface, m_surface, m_context);
    }

    // The one-shot frame timer, constructed with this object as its listener in OnAppInitializing.
    Osp::Base::Runtime::Timer m_timer;
};
