// The application frame's surface turns with the frame, as a phone's does: the
// display shows 800x480 in landscape and 480x800 in portrait. The window surface
// the application made stays the landscape one; while the frame is in portrait a
// second surface of the portrait shape (same display and config) is current in
// its place, and the application's handle stands for it. The turn happens at the
// buffer swap, once the frame has been presented: each frame is presented in the
// orientation it was drawn in. Game thread only.
#include "core/Internal.h"
#include "osp/Log.h"
#include "osp/Ui.h"

namespace Platform {
namespace Internal {
namespace {

struct FrameSurface {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    EGLSurface landscape = EGL_NO_SURFACE;
    EGLConfig config = nullptr;
    EGLSurface portrait = EGL_NO_SURFACE;
    bool portraitShown = false;
    bool portraitFailed = false; // logged once; the frame then stays in landscape
};
FrameSurface s_surface;

bool Held(EGLDisplay dpy, EGLSurface surface)
{
    return surface != EGL_NO_SURFACE && dpy == s_surface.dpy && surface == s_surface.landscape;
}

bool MakePortraitSurface(EGLDisplay dpy)
{
    if (s_surface.portrait != EGL_NO_SURFACE)
        return true;
    if (s_surface.portraitFailed)
        return false;
    const EGLint size[] = { EGL_WIDTH, DISPLAY_HEIGHT, EGL_HEIGHT, DISPLAY_WIDTH, EGL_NONE };
    s_surface.portrait = eglCreatePbufferSurface(dpy, s_surface.config, size);
    if (s_surface.portrait != EGL_NO_SURFACE)
        return true;
    s_surface.portraitFailed = true;
    AppLogException("platform: no portrait surface (EGL error 0x%x): the frame is shown in landscape", eglGetError());
    return false;
}

} // namespace

void AdoptFrameSurface(EGLDisplay dpy, EGLSurface surface, EGLConfig config)
{
    ReleaseFrameSurface();
    s_surface.dpy = dpy;
    s_surface.landscape = surface;
    s_surface.config = config;
}

EGLSurface DrawnSurface(EGLDisplay dpy, EGLSurface surface)
{
    return Held(dpy, surface) && s_surface.portraitShown ? s_surface.portrait : surface;
}

void ForgetFrameSurface(EGLDisplay dpy, EGLSurface surface)
{
    if (Held(dpy, surface) || (surface == EGL_NO_SURFACE && dpy == s_surface.dpy))
        ReleaseFrameSurface();
}

void ReleaseFrameSurface()
{
    if (s_surface.portrait != EGL_NO_SURFACE)
        eglDestroySurface(s_surface.dpy, s_surface.portrait);
    s_surface = FrameSurface();
}

bool PortraitShown() { return s_surface.portraitShown; }

void ShownDisplaySize(int& width, int& height)
{
    width = s_surface.portraitShown ? DISPLAY_HEIGHT : DISPLAY_WIDTH;
    height = s_surface.portraitShown ? DISPLAY_WIDTH : DISPLAY_HEIGHT;
}

void TurnFrameSurface(EGLDisplay dpy, EGLSurface surface)
{
    if (!Held(dpy, surface))
        return;
    bool portrait = AppFrameOrientation() == Osp::Ui::ORIENTATION_PORTRAIT;
    if (portrait == s_surface.portraitShown)
        return;
    // Only the surface being drawn on turns; the context comes along.
    EGLContext context = eglGetCurrentContext();
    EGLSurface drawn = DrawnSurface(dpy, surface);
    if (context == EGL_NO_CONTEXT || eglGetCurrentSurface(EGL_DRAW) != drawn)
        return;
    if (portrait && !MakePortraitSurface(dpy))
        return;
    EGLSurface next = portrait ? s_surface.portrait : s_surface.landscape;
    if (!eglMakeCurrent(dpy, next, next, context)) {
        AppLogException("platform: the frame cannot turn to %s (EGL error 0x%x)", portrait ? "portrait" : "landscape",
                        eglGetError());
        return;
    }
    s_surface.portraitShown = portrait;
    AppLogDebug("platform: the frame is shown in %s", portrait ? "portrait" : "landscape");
}

} // namespace Internal
} // namespace Platform
