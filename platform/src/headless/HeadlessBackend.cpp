// The headless back end: an 800x480 pbuffer on Mesa's surfaceless platform (and
// a 480x800 one while the frame is shown in portrait), a virtual clock, input
// from a script, frames saved as PNG on request.
//
// One frame is one timer expiry. Before expiry number f the events the script
// addresses to frame f are delivered. When no timer is armed (the application is
// in the background, say), frames pass without an expiry: the frame number moves
// on to the next scripted event, and the clock stands still. The run ends when
// the application terminates, the script says quit, the frame limit is reached,
// or nothing is left that could happen.
#include "core/Internal.h"
#include "osp/Log.h"

#include <GLES/gl.h>

namespace Platform {
namespace Internal {
namespace {

class HeadlessBackend : public Backend {
public:
    bool IsHeadless() const override { return true; }

    bool Open(std::string& error) override
    {
        const Config& config = GetConfig();
        m_script.clear();
        m_next = 0;
        if (config.inputScript) {
            if (!LoadInputScript(config.inputScript, m_script, error))
                return false;
        } else if (config.inputText) {
            if (!ParseInputScript(config.inputText, m_script, error)) {
                error = "input script: " + error;
                return false;
            }
        }
        if (!PrepareCaptureFolder(error))
            return false;
        AppLog("platform: headless run, %dx%d, %d scripted events, %s", DISPLAY_WIDTH, DISPLAY_HEIGHT, (int)m_script.size(),
               config.frames > 0 ? "frame limit set" : "no frame limit");
        return true;
    }

    void Run() override
    {
        for (;;) {
            DeliverQueued();
            if (TerminateRequested() || FrameLimitReached())
                return;
            int frame = FrameNumber();
            if (m_next < m_script.size() && m_script[m_next].frame <= frame) {
                while (m_next < m_script.size() && m_script[m_next].frame <= frame && !TerminateRequested()) {
                    Event event;
                    event.input = m_script[m_next++];
                    Deliver(event);
                }
                continue;
            }
            if (RunFrame())
                continue;
            if (HasEvents())
                continue;
            if (m_next < m_script.size()) {
                int next = m_script[m_next].frame;
                AppLog("platform: no timer armed, frames %d to %d pass without an expiry", frame, next - 1);
                SetFrameNumber(next);
                continue;
            }
            AppLog("platform: no timer armed and no input left, ending the run");
            return;
        }
    }

    void Close() override { m_script.clear(); }

    // The application logs what it has to say; only the box itself is noted.
    void ShowMessage(const std::string& title, const std::string&) override
    {
        AppLog("platform: message box \"%s\" not shown (headless run)", title.c_str());
    }

    EGLDisplay GetEglDisplay() override { return SurfacelessDisplay(); }

    EGLSurface CreateSurface(EGLDisplay dpy, EGLConfig config, const EGLint*) override
    {
        const EGLint size[] = { EGL_WIDTH, DISPLAY_WIDTH, EGL_HEIGHT, DISPLAY_HEIGHT, EGL_NONE };
        return eglCreatePbufferSurface(dpy, config, size);
    }

    // Nothing waits for a pbuffer's swap: without the finish, Mesa's rasteriser
    // queues frame after frame and memory grows with the length of the run.
    EGLBoolean Present(EGLDisplay dpy, EGLSurface surface) override
    {
        glFinish();
        return eglSwapBuffers(dpy, DrawnSurface(dpy, surface));
    }

    void RankConfigs(EGLDisplay dpy, std::vector<EGLConfig>& configs) override { PreferRgb565(dpy, configs); }

private:
    std::vector<InputEvent> m_script;
    size_t m_next = 0;
};

} // namespace

Backend* CreateHeadlessBackend() { return new HeadlessBackend(); }

} // namespace Internal
} // namespace Platform
