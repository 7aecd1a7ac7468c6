/*
 * Makes an OpenGL ES 1 context on a surfaceless EGL display with an offscreen pbuffer, and reads
 * pixels back with rows counted from the top. Each constructor step stores only what it made, so a
 * failure leaves ok() false and the destructor frees only what exists. FindWhite and WhiteRows
 * read the whole 800x480 display and scale each pixel down to the 480x320 logical screen.
 */
#include "GlTestContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

namespace qvtest {

GlTestContext::GlTestContext(int width, int height)
{
    // The surfaceless platform is reached only through the extension entry point; without it the
    // context stays unusable.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return;
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr))
        return;
    m_display = dpy;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1)
        return;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE)
        return;
    m_surface = surface;
    eglBindAPI(EGL_OPENGL_ES_API);
    // Client version 1 asks for OpenGL ES 1.x, the fixed-function API the drawing tests use.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT)
        return;
    m_context = context;
    m_ok = eglMakeCurrent(dpy, surface, surface, context) == EGL_TRUE;
}

GlTestContext::~GlTestContext()
{
    if (!m_display)
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context)
        eglDestroyContext(m_display, m_context);
    if (m_surface)
        eglDestroySurface(m_display, m_surface);
    // The display stays initialised: terminating it unloads the driver, and the
    // leak checker could then no longer tell the driver's own leaks from ours.
}

GlTestContext& SharedGlContext()
{
    // A function-local static, built on the first call and destroyed at program exit.
    static GlTestContext context;
    return context;
}

Rgba ReadPixel(int x, int y, int height)
{
    Rgba p{0, 0, 0, 0};
    // GL rows count from the bottom: with height 480, y = 0 reads GL row 479.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

std::vector<Rgba> ReadRegion(int x, int y, int w, int h, int height)
{
    std::vector<Rgba> rows(w * h);
    std::vector<Rgba> raw(w * h);
    // The block's lowest GL row is height - y - h; the rows are then reversed so that row 0 is the
    // top. For example, y = 0 and h = 480 read from GL row 0, and raw row 479 becomes result row
    // 0.
    glReadPixels(x, height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            rows[r * w + c] = raw[(h - 1 - r) * w + c];
    return rows;
}

namespace {
bool IsWhite(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
} // namespace

WhiteArea FindWhite()
{
    const std::vector<Rgba> all = ReadRegion(0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT);
    WhiteArea area;
    for (int y = 0; y < GlTestContext::HEIGHT; ++y)
        for (int x = 0; x < GlTestContext::WIDTH; ++x) {
            if (!IsWhite(all[y * GlTestContext::WIDTH + x]))
                continue;
            // Integer scaling truncates: display x 799 maps to logical 479 and y 479 to 319, so
            // several display pixels share one logical pixel.
            const int lx = x * 480 / GlTestContext::WIDTH, ly = y * 320 / GlTestContext::HEIGHT;
            // The first white pixel starts the box, and later ones only widen it.
            if (area.none) {
                area = {false, lx, ly, lx, ly};
                continue;
            }
            area.left = lx < area.left ? lx : area.left;
            area.right = lx > area.right ? lx : area.right;
            area.top = ly < area.top ? ly : area.top;
            area.bottom = ly > area.bottom ? ly : area.bottom;
        }
    return area;
}

std::vector<bool> WhiteRows()
{
    const std::vector<Rgba> all = ReadRegion(0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT);
    std::vector<bool> rows(320, false);
    for (int y = 0; y < GlTestContext::HEIGHT; ++y)
        for (int x = 0; x < GlTestContext::WIDTH; ++x)
            if (IsWhite(all[y * GlTestContext::WIDTH + x]))
                rows[y * 320 / GlTestContext::HEIGHT] = true;
    return rows;
}

} // namespace qvtest
