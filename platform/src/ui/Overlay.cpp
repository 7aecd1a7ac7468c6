// Overlay panels on screen: their buffers are drawn over the game's picture
// just before each buffer swap, with a context of our own on the game's draw
// surface, so the game's OpenGL state is never touched.
#include "ui/Overlay.h"

#include "core/Internal.h"
#include "core/PictureBlit.h"
#include "osp/Log.h"
#include "osp/UiControls.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

using Osp::Ui::Container;
using Osp::Ui::Control;
using Osp::Ui::Controls::Frame;
using Osp::Ui::Controls::OverlayPanel;

namespace Platform {
namespace Ui {
namespace {

const int MAX_PANELS = 4;

OverlayPanel* s_panels[MAX_PANELS];
int s_nPanels = 0;

// The drawing context, made on the first overlay and dropped with the last panel.
EGLDisplay s_display = EGL_NO_DISPLAY;
EGLContext s_context = EGL_NO_CONTEXT;
EGLint s_configId = 0;
GLuint s_texture = 0;

void DropContext()
{
    if (s_context != EGL_NO_CONTEXT)
        eglDestroyContext(s_display, s_context);
    s_display = EGL_NO_DISPLAY;
    s_context = EGL_NO_CONTEXT;
    s_configId = 0;
    s_texture = 0;
}

// Shown itself, and held by shown containers up to a frame.
bool OnScreen(const OverlayPanel& panel)
{
    const Control* c = &panel;
    while (c) {
        if (!c->GetShowState())
            return false;
        if (dynamic_cast<const Frame*>(c))
            return true;
        c = c->GetParent();
    }
    return false;
}

// A context of the surface's own config (made once per display and config).
bool UseContext(EGLDisplay dpy, EGLSurface surface)
{
    EGLint configId = 0;
    if (!eglQuerySurface(dpy, surface, EGL_CONFIG_ID, &configId))
        return false;
    if (s_context != EGL_NO_CONTEXT && (s_display != dpy || s_configId != configId))
        DropContext();
    if (s_context == EGL_NO_CONTEXT) {
        const EGLint match[] = { EGL_CONFIG_ID, configId, EGL_NONE };
        EGLConfig config;
        EGLint n = 0;
        if (!eglChooseConfig(dpy, match, &config, 1, &n) || n < 1)
            return false;
        const EGLint attribs[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        s_context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, attribs);
        if (s_context == EGL_NO_CONTEXT) {
            AppLogException("platform: no OpenGL context for the overlay panels (EGL error 0x%x)", eglGetError());
            return false;
        }
        s_display = dpy;
        s_configId = configId;
    }
    return eglMakeCurrent(dpy, surface, surface, s_context) == EGL_TRUE;
}

void DrawPanel(const OverlayPanel& panel)
{
    if (!s_texture)
        s_texture = Internal::CreatePictureTexture(GL_NEAREST);
    // Display pixels, origin top left; texture row 0 is the picture's top row.
    glViewport(0, 0, Internal::DISPLAY_WIDTH, Internal::DISPLAY_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, (GLfloat)Internal::DISPLAY_WIDTH, (GLfloat)Internal::DISPLAY_HEIGHT, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Osp::Graphics::Rectangle& r = panel.GetBounds();
    Internal::DrawPicture(s_texture, panel.GetPixels(), r.width, r.height, (GLfloat)r.x, (GLfloat)r.y,
                          (GLfloat)(r.x + r.width), (GLfloat)(r.y + r.height));
}

} // namespace

void AddPanel(OverlayPanel* panel)
{
    for (int i = 0; i < s_nPanels; ++i) {
        if (s_panels[i] == panel)
            return;
    }
    if (s_nPanels < MAX_PANELS)
        s_panels[s_nPanels++] = panel;
    else
        AppLogException("platform: more than %d overlay panels; this one is not shown", MAX_PANELS);
}

void RemovePanel(OverlayPanel* panel)
{
    for (int i = 0; i < s_nPanels; ++i) {
        if (s_panels[i] != panel)
            continue;
        for (int j = i + 1; j < s_nPanels; ++j)
            s_panels[j - 1] = s_panels[j];
        s_panels[--s_nPanels] = nullptr;
        break;
    }
    if (s_nPanels == 0)
        DropContext();
}

uint8_t* FindPanelBuffer(const void* pixels, int width, int height, int pitch)
{
    for (int i = 0; i < s_nPanels; ++i) {
        Osp::Graphics::BufferInfo info;
        if (Osp::Base::IsFailed(s_panels[i]->GetBackgroundBufferInfo(info)) || info.pPixels != pixels)
            continue;
        if (info.width != width || info.height != height || info.pitch != pitch)
            return nullptr;
        return (uint8_t*)info.pPixels;
    }
    return nullptr;
}

void DrawOverlays()
{
    int shown = 0;
    for (int i = 0; i < s_nPanels; ++i)
        shown += OnScreen(*s_panels[i]) ? 1 : 0;
    if (!shown)
        return;
    EGLDisplay dpy = eglGetCurrentDisplay();
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    EGLSurface read = eglGetCurrentSurface(EGL_READ);
    EGLContext game = eglGetCurrentContext();
    if (dpy == EGL_NO_DISPLAY || draw == EGL_NO_SURFACE || game == EGL_NO_CONTEXT)
        return;
    if (UseContext(dpy, draw)) {
        for (int i = 0; i < s_nPanels; ++i) {
            if (OnScreen(*s_panels[i]))
                DrawPanel(*s_panels[i]);
        }
    }
    eglMakeCurrent(dpy, draw, read, game);
}

} // namespace Ui
} // namespace Platform
