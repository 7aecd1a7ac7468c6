// The sgl* entry points: thin wrappers over the host's EGL. The back end decides
// what "the display" and "the window surface" are; the window surface stands for
// the frame's surface, which turns with the frame (FrameSurface.cpp); the test
// hook can make one step fail with a chosen error.
#include "core/Internal.h"
#include "osp/Egl.h"
#include "ui/Overlay.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {
namespace Internal {
namespace {

// Per thread, like EGL's own error; sglGetError returns it and resets it to EGL_SUCCESS.
thread_local EGLint t_lastError = EGL_SUCCESS;
// Test hook state set by FailEglStep: only one step can be set at a time, and it fails on every
// call until another step is stored.
std::atomic<int> s_failStep{ (int)EglStep::None };
std::atomic<int> s_failError{ EGL_SUCCESS };

// Guards s_surfaces and s_contexts, which list what was created while the platform was running so
// that ReleaseEgl can destroy it.
std::mutex s_trackMutex;
std::vector<std::pair<EGLDisplay, EGLSurface>> s_surfaces;
std::vector<std::pair<EGLDisplay, EGLContext>> s_contexts;

// True when the step is set to fail: the error is recorded for sglGetError.
bool Injected(EglStep step)
{
    if (s_failStep.load() != (int)step)
        return false;
    // ChooseConfigNone is not an EGL failure: it reports success with zero configs, so EGL_SUCCESS
    // is recorded.
    t_lastError = step == EglStep::ChooseConfigNone ? EGL_SUCCESS : s_failError.load();
    return true;
}

// Must come straight after the EGL call it reports on, because eglGetError reads and clears the
// host's error.
void Record() { t_lastError = eglGetError(); }

template <typename T> void Forget(std::vector<std::pair<EGLDisplay, T>>& list, EGLDisplay dpy, T item)
{
    std::lock_guard<std::mutex> lock(s_trackMutex);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first == dpy && list[i].second == item) {
            list.erase(list.begin() + i);
            return;
        }
    }
}

// With no back end active, the configured headless flag decides.
bool HeadlessEgl()
{
    Backend* b = ActiveBackend();
    return b ? b->IsHeadless() : HeadlessConfigured();
}

// dl_iterate_phdr callback: each loaded module whose name contains "_dri.so" or "libgallium" is
// opened again with RTLD_NODELETE so it stays mapped; RTLD_NOLOAD keeps this from loading anything
// new. Returning 0 continues the iteration.
int PinDriverModule(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && (strstr(name, "_dri.so") || strstr(name, "libgallium")))
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void KeepDriverLoaded() { dl_iterate_phdr(PinDriverModule, nullptr); }

// The extension function is looked up once; without it, no display is returned.
EGLDisplay SurfacelessDisplay()
{
    typedef EGLDisplay (*GetPlatformDisplayExt)(EGLenum, void*, const EGLint*);
    static GetPlatformDisplayExt getPlatformDisplay =
        (GetPlatformDisplayExt)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Moves configs with 5, 6 and 5 colour bits to the front and keeps EGL's order within each group:
// [8888 a, 565 b, 565 c] becomes [b, c, a].
void PreferRgb565(EGLDisplay dpy, std::vector<EGLConfig>& configs)
{
    std::stable_partition(configs.begin(), configs.end(), [dpy](EGLConfig c) {
        EGLint r = 0, g = 0, b = 0;
        eglGetConfigAttrib(dpy, c, EGL_RED_SIZE, &r);
        eglGetConfigAttrib(dpy, c, EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(dpy, c, EGL_BLUE_SIZE, &b);
        return r == 5 && g == 6 && b == 5;
    });
}

// The display itself is left initialised: on the surfaceless platform it is one
// display for the whole process, which tests may be using on their own too.
void ReleaseEgl()
{
    std::vector<std::pair<EGLDisplay, EGLSurface>> surfaces;
    std::vector<std::pair<EGLDisplay, EGLContext>> contexts;
    {
        std::lock_guard<std::mutex> lock(s_trackMutex);
        surfaces.swap(s_surfaces);
        contexts.swap(s_contexts);
    }
    // Only the context current on this thread is released before the contexts are destroyed.
    EGLContext current = eglGetCurrentContext();
    for (auto& c : contexts) {
        if (c.second == current) {
            eglMakeCurrent(c.first, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            current = EGL_NO_CONTEXT;
        }
    }
    for (auto& c : contexts)
        eglDestroyContext(c.first, c.second);
    // Destroys the portrait pbuffer and clears the frame surface record before the tracked
    // surfaces, which can include the landscape one, are destroyed.
    ReleaseFrameSurface();
    for (auto& s : surfaces)
        eglDestroySurface(s.first, s.second);
    // Resets this thread's error only.
    t_lastError = EGL_SUCCESS;
}

} // namespace Internal

void FailEglStep(EglStep step, int eglError)
{
    Internal::s_failStep.store((int)step);
    Internal::s_failError.store(eglError);
}

} // namespace Platform

using namespace Platform::Internal;
using Platform::EglStep;

EGLint sglGetError(void)
{
    // Read and clear, as eglGetError does.
    EGLint e = t_lastError;
    t_lastError = EGL_SUCCESS;
    return e;
}

EGLDisplay sglGetDisplay(EGLNativeDisplayType displayId)
{
    if (Injected(EglStep::GetDisplay))
        return EGL_NO_DISPLAY;
    EGLDisplay dpy;
    if (Backend* b = ActiveBackend())
        dpy = b->GetEglDisplay();
    else if (HeadlessConfigured())
        dpy = SurfacelessDisplay();
    else
        dpy = eglGetDisplay(displayId);
    Record();
    // A missing display without any EGL error is still reported as EGL_BAD_DISPLAY.
    if (dpy == EGL_NO_DISPLAY && t_lastError == EGL_SUCCESS)
        t_lastError = EGL_BAD_DISPLAY;
    return dpy;
}

EGLBoolean sglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor)
{
    if (Injected(EglStep::Initialize))
        return EGL_FALSE;
    EGLBoolean ok = eglInitialize(dpy, major, minor);
    Record();
    return ok;
}

EGLBoolean sglTerminate(EGLDisplay dpy)
{
    // The frame surface record for this display is dropped first. KeepDriverLoaded pins the driver
    // modules so that eglTerminate does not unmap them.
    ForgetFrameSurface(dpy, EGL_NO_SURFACE);
    KeepDriverLoaded();
    EGLBoolean ok = eglTerminate(dpy);
    Record();
    std::lock_guard<std::mutex> lock(s_trackMutex);
    auto sameDisplay = [dpy](const auto& p) { return p.first == dpy; };
    // This display's entries are removed, so ReleaseEgl does not destroy them after the display is
    // terminated.
    s_surfaces.erase(std::remove_if(s_surfaces.begin(), s_surfaces.end(), sameDisplay), s_surfaces.end());
    s_contexts.erase(std::remove_if(s_contexts.begin(), s_contexts.end(), sameDisplay), s_contexts.end());
    return ok;
}

EGLBoolean sglBindAPI(EGLenum api)
{
    EGLBoolean ok = eglBindAPI(api);
    Record();
    return ok;
}

EGLBoolean sglChooseConfig(EGLDisplay dpy, const EGLint* attribList, EGLConfig* configs, EGLint configSize, EGLint* numConfig)
{
    if (Injected(EglStep::ChooseConfig))
        return EGL_FALSE;
    if (Injected(EglStep::ChooseConfigNone)) {
        if (numConfig)
            *numConfig = 0;
        return EGL_TRUE;
    }
    // Headless: what is asked of a window is asked of a pbuffer.
    std::vector<EGLint> attribs;
    bool headless = HeadlessEgl();
    bool hasSurfaceType = false;
    // Copies the attribute pairs; a null list counts as empty. In headless runs, a surface type
    // that asks for a window asks for a pbuffer instead: EGL_WINDOW_BIT becomes EGL_PBUFFER_BIT,
    // and EGL_DONT_CARE passes unchanged.
    for (const EGLint* a = attribList; a && a[0] != EGL_NONE; a += 2) {
        EGLint value = a[1];
        if (a[0] == EGL_SURFACE_TYPE) {
            hasSurfaceType = true;
            if (headless && value != EGL_DONT_CARE && (value & EGL_WINDOW_BIT))
                value = (value & ~EGL_WINDOW_BIT) | EGL_PBUFFER_BIT;
        }
        attribs.push_back(a[0]);
        attribs.push_back(value);
    }
    if (headless && !hasSurfaceType) {
        attribs.push_back(EGL_SURFACE_TYPE);
        attribs.push_back(EGL_PBUFFER_BIT);
    }
    attribs.push_back(EGL_NONE);

    // With no count pointer the configs cannot be counted and ranked, so the request goes straight
    // to EGL.
    if (!numConfig) {
        EGLBoolean ok = eglChooseConfig(dpy, attribs.data(), configs, configSize, numConfig);
        Record();
        return ok;
    }
    // The first call only counts; the second fetches every match, so ranking sees them all before
    // the caller's array is filled.
    EGLint count = 0;
    if (!eglChooseConfig(dpy, attribs.data(), nullptr, 0, &count)) {
        Record();
        return EGL_FALSE;
    }
    std::vector<EGLConfig> all(count > 0 ? count : 0);
    if (count > 0 && !eglChooseConfig(dpy, attribs.data(), all.data(), count, &count)) {
        Record();
        return EGL_FALSE;
    }
    // The second call can report fewer configs than the first.
    all.resize(count > 0 ? count : 0);
    if (Backend* b = ActiveBackend())
        b->RankConfigs(dpy, all);
    else if (headless)
        PreferRgb565(dpy, all);
    // As in EGL, a null configs array asks only for the count.
    if (!configs) {
        *numConfig = (EGLint)all.size();
    } else {
        // Copies the best-ranked configs up to the caller's size: with configSize 2 and 5 matches,
        // the first 2 are copied and *numConfig is 2; a size of 0 or less copies none.
        EGLint n = std::min<EGLint>(configSize > 0 ? configSize : 0, (EGLint)all.size());
        for (EGLint i = 0; i < n; ++i)
            configs[i] = all[i];
        *numConfig = n;
    }
    t_lastError = EGL_SUCCESS;
    return EGL_TRUE;
}

EGLSurface sglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType window, const EGLint* attribList)
{
    if (Injected(EglStep::WindowSurface))
        return EGL_NO_SURFACE;
    EGLSurface surface;
    if (Backend* b = ActiveBackend()) {
        surface = b->CreateSurface(dpy, config, attribList);
    } else if (HeadlessConfigured()) {
        const EGLint size[] = { EGL_WIDTH, DISPLAY_WIDTH, EGL_HEIGHT, DISPLAY_HEIGHT, EGL_NONE };
        surface = eglCreatePbufferSurface(dpy, config, size);
    } else {
        surface = eglCreateWindowSurface(dpy, config, window, attribList);
    }
    Record();
    // Each new window surface becomes the frame surface, replacing the previous record and its
    // portrait pbuffer.
    if (surface != EGL_NO_SURFACE)
        AdoptFrameSurface(dpy, surface, config);
    // Only objects created while the platform is running are tracked for ReleaseEgl.
    if (surface != EGL_NO_SURFACE && Platform::IsRunning()) {
        std::lock_guard<std::mutex> lock(s_trackMutex);
        s_surfaces.push_back({ dpy, surface });
    }
    return surface;
}

EGLBoolean sglDestroySurface(EGLDisplay dpy, EGLSurface surface)
{
    // The record is dropped first, so the portrait pbuffer is destroyed along with the landscape
    // surface.
    ForgetFrameSurface(dpy, surface);
    EGLBoolean ok = eglDestroySurface(dpy, surface);
    Record();
    Forget(s_surfaces, dpy, surface);
    return ok;
}

EGLContext sglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext shareContext, const EGLint* attribList)
{
    if (Injected(EglStep::Context))
        return EGL_NO_CONTEXT;
    EGLContext ctx = eglCreateContext(dpy, config, shareContext, attribList);
    Record();
    if (ctx != EGL_NO_CONTEXT && Platform::IsRunning()) {
        std::lock_guard<std::mutex> lock(s_trackMutex);
        s_contexts.push_back({ dpy, ctx });
    }
    return ctx;
}

EGLBoolean sglDestroyContext(EGLDisplay dpy, EGLContext ctx)
{
    EGLBoolean ok = eglDestroyContext(dpy, ctx);
    Record();
    Forget(s_contexts, dpy, ctx);
    return ok;
}

EGLBoolean sglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx)
{
    if (Injected(EglStep::MakeCurrent))
        return EGL_FALSE;
    // While the frame is shown in portrait, the application's handle is replaced by the portrait
    // pbuffer.
    EGLBoolean ok = eglMakeCurrent(dpy, DrawnSurface(dpy, draw), DrawnSurface(dpy, read), ctx);
    Record();
    return ok;
}

EGLBoolean sglSwapBuffers(EGLDisplay dpy, EGLSurface surface)
{
    // Overlays are drawn and the capture is taken before presenting, so both show this frame.
    Platform::Ui::DrawOverlays();
    CaptureIfDue();
    EGLBoolean ok;
    if (Backend* b = ActiveBackend())
        ok = b->Present(dpy, surface);
    else
        ok = eglSwapBuffers(dpy, DrawnSurface(dpy, surface));
    Record();
    // The turn comes after the swap, so the frame just presented keeps the orientation it was
    // drawn in. It is given the application's handle, not the drawn surface.
    TurnFrameSurface(dpy, surface);
    return ok;
}
