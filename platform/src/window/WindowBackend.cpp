// The window back end: an SDL2 window of 800x480 (resizable), an EGL window
// surface on its X11 window, the real monotonic clock, the mouse as pointer 0,
// touch fingers as pointers 1 and up, keys for the side volume keys.
//
// The game draws an 800x480 picture (its viewport is fixed), or 480x800 while
// its frame is shown in portrait (on a surface of that shape, FrameSurface.cpp).
// When the window is larger, or the picture is a portrait one, the picture is
// scaled to fit at swap time: it is read back and drawn as one textured quad,
// letterboxed, by a context of our own on the window's surface. Touches are
// mapped back from window pixels to the pixels of the display as shown.
#include "core/Internal.h"
#include "core/PictureBlit.h"
#include "osp/Log.h"
#include "osp/Ui.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Platform {
namespace Internal {
namespace {

// Slot 0 of the per-pointer arrays is the mouse and slots 1 to MAX_FINGERS are touch fingers,
// hence the MAX_FINGERS + 1 entries; a tenth finger held at once gets no slot and all its events
// are dropped.
constexpr int MAX_FINGERS = 9;

class WindowBackend : public Backend {
public:
    bool IsHeadless() const override { return false; }

    // Must succeed before GetEglDisplay and CreateSurface, which use the X11 display and window
    // recorded here. On failure it returns false with the reason in error; whatever it had already
    // started is recorded in m_sdlStarted and m_window, which Close checks.
    bool Open(std::string& error) override
    {
        // The EGL surface goes on the X11 window; on Wayland desktops SDL then runs through XWayland.
        if (!getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // Mouse input is not turned into synthetic finger events, so the mouse reaches the game
        // only as pointer 0; finger-made mouse events still arrive and Handle drops them by
        // SDL_TOUCH_MOUSEID.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        m_sdlStarted = true;
        // A user event type of our own, pushed by Wake to end a blocking wait in Run; when SDL has
        // no type left it returns (Uint32)-1 and Wake then does nothing.
        m_wakeEvent = SDL_RegisterEvents(1);
        m_window = SDL_CreateWindow("Quorvans", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DISPLAY_WIDTH, DISPLAY_HEIGHT,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!m_window) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        // The window can't shrink below the game's picture, which keeps Present's unscaled path to
        // the exact picture size in practice.
        SDL_SetWindowMinimumSize(m_window, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window, &info)) {
            error = std::string("cannot reach the window system: ") + SDL_GetError();
            return false;
        }
        // The EGL surface is made from an X11 Window handle, so any other subsystem is refused
        // here.
        if (info.subsystem != SDL_SYSWM_X11) {
            error = "the window system is not X11 (unset SDL_VIDEODRIVER, or set it to x11)";
            return false;
        }
        m_xDisplay = info.info.x11.display;
        m_xWindow = info.info.x11.window;
        if (!PrepareCaptureFolder(error))
            return false;
        AppLog("platform: window run, %dx%d; side keys: Page Up or + (up), Page Down or - (down)", DISPLAY_WIDTH,
               DISPLAY_HEIGHT);
        return true;
    }

    // Each pass drains pending events (stopping early once termination is asked), delivers the
    // merged moves and then the queued events, and returns on termination or the frame limit. A
    // timer that is already due runs a frame at once and the loop starts over without waiting.
    void Run() override
    {
        for (;;) {
            SDL_Event e;
            while (!TerminateRequested() && SDL_PollEvent(&e))
                Handle(e);
            FlushMoves();
            DeliverQueued();
            if (TerminateRequested() || FrameLimitReached())
                return;
            long long deadline = 0;
            bool armed = NextTimerDeadline(deadline);
            long long now = RealMilliseconds();
            if (armed && deadline <= now) {
                RunFrame();
                continue;
            }
            // Otherwise it blocks for one event: at most the time left on the timer, capped at
            // 1000 ms so the loop checks again at least once a second, or with no timer armed
            // until any event arrives, such as the one Wake pushes. Example: a deadline 30 ms away
            // waits up to 30 ms.
            bool got = armed ? SDL_WaitEventTimeout(&e, (int)std::min<long long>(deadline - now, 1000)) != 0
                             : SDL_WaitEvent(&e) != 0;
            if (got)
                Handle(e);
        }
    }

    // Only the scaling context is dropped; the next scaled swap builds a new one and, because it
    // clears m_textureReady when it does, a new texture too. It is unbound first if current, so
    // this thread is not left with a destroyed context bound.
    void ReleaseGraphics() override
    {
        if (m_blitContext != EGL_NO_CONTEXT) {
            EGLContext current = eglGetCurrentContext();
            if (current == m_blitContext)
                eglMakeCurrent(m_blitDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            // The texture goes with the context.
            eglDestroyContext(m_blitDisplay, m_blitContext);
            m_blitContext = EGL_NO_CONTEXT;
        }
    }

    void Close() override
    {
        // The EGL display lives on SDL's X11 connection, which closes with SDL.
        if (m_eglDisplay != EGL_NO_DISPLAY) {
            // EGL is torn down before the window and SDL: the context is unbound, the display
            // terminated and this thread's EGL state released.
            KeepDriverLoaded();
            eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglTerminate(m_eglDisplay);
            eglReleaseThread();
            m_eglDisplay = EGL_NO_DISPLAY;
        }
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (m_sdlStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_sdlStarted = false;
    }

    void ShowMessage(const std::string& title, const std::string& text) override
    {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), m_window) != 0)
            AppLogException("platform: cannot show the message box: %s", SDL_GetError());
    }

    // The pushed event carries no data; Handle ignores its type, and its only effect is to return
    // Run from SDL_WaitEvent or SDL_WaitEventTimeout.
    void Wake() override
    {
        if (m_wakeEvent == (Uint32)-1)
            return;
        SDL_Event e;
        SDL_zero(e);
        e.type = m_wakeEvent;
        SDL_PushEvent(&e);
    }

    void KeepScreenOn(bool keepOn) override
    {
        if (keepOn)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    // Prefers the platform-display extension with the X11 platform and falls back to eglGetDisplay
    // on the same X connection; any display found is kept so that Close terminates it.
    EGLDisplay GetEglDisplay() override
    {
        typedef EGLDisplay (*GetPlatformDisplayExt)(EGLenum, void*, const EGLint*);
        GetPlatformDisplayExt getPlatformDisplay = (GetPlatformDisplayExt)eglGetProcAddress("eglGetPlatformDisplayEXT");
        EGLDisplay dpy = EGL_NO_DISPLAY;
        if (getPlatformDisplay)
            dpy = getPlatformDisplay(EGL_PLATFORM_X11_KHR, m_xDisplay, nullptr);
        if (dpy == EGL_NO_DISPLAY)
            dpy = eglGetDisplay((EGLNativeDisplayType)m_xDisplay);
        if (dpy != EGL_NO_DISPLAY)
            m_eglDisplay = dpy;
        return dpy;
    }

    // The display and config are kept only once a window surface exists on them; Present scales
    // only swaps on that display, and the scaling context is made with this config.
    EGLSurface CreateSurface(EGLDisplay dpy, EGLConfig config, const EGLint* attribList) override
    {
        EGLSurface surface = eglCreateWindowSurface(dpy, config, (EGLNativeWindowType)(uintptr_t)m_xWindow, attribList);
        if (surface != EGL_NO_SURFACE) {
            m_blitDisplay = dpy;
            m_blitConfig = config;
        }
        return surface;
    }

    // Configs of the window's own visual first, and among them 5-6-5 ones.
    void RankConfigs(EGLDisplay dpy, std::vector<EGLConfig>& configs) override
    {
        // stable_partition keeps the 5-6-5-first order inside each group, giving: window visual
        // and 5-6-5, window visual, then the rest in their earlier order. If the X attributes
        // can't be read, only the 5-6-5 preference applies.
        PreferRgb565(dpy, configs);
        XWindowAttributes attrs;
        if (!m_xDisplay || !XGetWindowAttributes(m_xDisplay, m_xWindow, &attrs) || !attrs.visual)
            return;
        EGLint visual = (EGLint)XVisualIDFromVisual(attrs.visual);
        std::stable_partition(configs.begin(), configs.end(), [dpy, visual](EGLConfig c) {
            EGLint id = 0;
            return eglGetConfigAttrib(dpy, c, EGL_NATIVE_VISUAL_ID, &id) && id == visual;
        });
    }

    EGLBoolean Present(EGLDisplay dpy, EGLSurface surface) override
    {
        EGLint w = 0, h = 0;
        eglQuerySurface(dpy, surface, EGL_WIDTH, &w);
        eglQuerySurface(dpy, surface, EGL_HEIGHT, &h);
        // True for the exact picture size or a window smaller in either dimension. Only a larger
        // window, or any window while portrait is shown, goes through PresentScaled. Example: an
        // 800x480 landscape window swaps directly; 1024x600 is scaled.
        bool fits = (w == DISPLAY_WIDTH && h == DISPLAY_HEIGHT) || w < DISPLAY_WIDTH || h < DISPLAY_HEIGHT;
        if (dpy != m_blitDisplay || (fits && !PortraitShown()))
            return eglSwapBuffers(dpy, DrawnSurface(dpy, surface));
        return PresentScaled(dpy, surface, w, h);
    }

    // Used by ResizeWindow; does nothing before Open has made the window or after Close.
    void Resize(int w, int h)
    {
        if (m_window)
            SDL_SetWindowSize(m_window, w, h);
    }

private:
    // The picture is read from the surface drawn on (the portrait one in portrait)
    // and drawn into the window's surface.
    EGLBoolean PresentScaled(EGLDisplay dpy, EGLSurface surface, int w, int h)
    {
        // The picture is pw x ph at the origin of the game context's read surface and must be read
        // before the context is switched; m_pixels keeps its storage between swaps.
        int pw, ph;
        ShownDisplaySize(pw, ph);
        m_pixels.resize((size_t)pw * ph * 4);
        glReadPixels(0, 0, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        // Saved so the game's context and surfaces are made current again after the swap and the
        // game sees none of the GL state set below.
        EGLContext gameContext = eglGetCurrentContext();
        EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface read = eglGetCurrentSurface(EGL_READ);
        // The scaling context shares nothing with the game's, so its texture exists only there. If
        // it can't be made or bound, the frame is swapped unscaled instead of being lost.
        if (m_blitContext == EGL_NO_CONTEXT) {
            const EGLint attribs[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
            m_blitContext = eglCreateContext(dpy, m_blitConfig, EGL_NO_CONTEXT, attribs);
            m_textureReady = false;
            if (m_blitContext == EGL_NO_CONTEXT)
                return eglSwapBuffers(dpy, DrawnSurface(dpy, surface));
        }
        if (!eglMakeCurrent(dpy, surface, surface, m_blitContext))
            return eglSwapBuffers(dpy, DrawnSurface(dpy, surface));
        if (!m_textureReady) {
            m_texture = CreatePictureTexture(GL_LINEAR);
            m_textureReady = true;
        }
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit per window pixel with y running up from the bottom edge, the same row order
        // glReadPixels returns.
        glOrthof(0, (GLfloat)w, 0, (GLfloat)h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        double scale, offX, offY;
        DisplayPlacement(w, h, pw, ph, scale, offX, offY);
        DrawPicture(m_texture, m_pixels.data(), pw, ph, (GLfloat)offX, (GLfloat)offY, (GLfloat)(offX + pw * scale),
                    (GLfloat)(offY + ph * scale));
        EGLBoolean ok = eglSwapBuffers(dpy, surface);
        eglMakeCurrent(dpy, draw, read, gameContext);
        return ok;
    }

    // Window pixels to picture pixels; with no window the picture's own size stands in for the
    // window's.
    void ToDisplay(double wx, double wy, int& x, int& y) const
    {
        int w = DISPLAY_WIDTH, h = DISPLAY_HEIGHT;
        if (m_window)
            SDL_GetWindowSize(m_window, &w, &h);
        int pw, ph;
        ShownDisplaySize(pw, ph);
        WindowToDisplay(w, h, pw, ph, wx, wy, x, y);
    }

    void Send(InputType type, int pointer = 0, int x = 0, int y = 0)
    {
        Event event;
        event.input.type = type;
        event.input.pointer = pointer;
        event.input.x = x;
        event.input.y = y;
        Deliver(event);
    }

    void SendKey(int key, int action)
    {
        Event event;
        event.input.type = InputType::Key;
        event.input.key = key;
        event.input.keyAction = action;
        Deliver(event);
    }

    // Moves are merged: only the last position of each pointer before anything
    // else happens is delivered.
    void QueueMove(int pointer, int x, int y)
    {
        // pointer must lie in 0..MAX_FINGERS; a later move of the same pointer overwrites this
        // one.
        m_move[pointer].pending = true;
        m_move[pointer].x = x;
        m_move[pointer].y = y;
    }

    // Called before every down, up, key and background event, so a merged move is never delivered
    // after an event that came after it.
    void FlushMoves()
    {
        for (int p = 0; p <= MAX_FINGERS; ++p) {
            if (m_move[p].pending) {
                m_move[p].pending = false;
                Send(InputType::Move, p, m_move[p].x, m_move[p].y);
            }
        }
    }

    // Looks a finger up by its SDL id; only a finger-down may take a slot, the lowest free one.
    // Returns -1 when the finger is unknown and allocate is false, or when all slots are busy.
    // Example: fingers A and B get 1 and 2; A lifts, so the next finger C gets 1.
    int FingerSlot(SDL_FingerID id, bool allocate)
    {
        for (int i = 1; i <= MAX_FINGERS; ++i) {
            if (m_fingerUsed[i] && m_finger[i] == id)
                return i;
        }
        if (!allocate)
            return -1;
        for (int i = 1; i <= MAX_FINGERS; ++i) {
            if (!m_fingerUsed[i]) {
                m_fingerUsed[i] = true;
                m_finger[i] = id;
                return i;
            }
        }
        return -1;
    }

    static int SideKey(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_PAGEUP:
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Osp::Ui::KEY_SIDE_UP;
        case SDLK_PAGEDOWN:
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Osp::Ui::KEY_SIDE_DOWN;
        default:
            return Osp::Ui::KEY_INVALID;
        }
    }

    void Handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_QUIT:
            AppLog("platform: the window was closed");
            RequestTerminate();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                AppLog("platform: the window was closed");
                RequestTerminate();
                break;
            // A window without the focus is a phone in the background: the game
            // pauses and opens its pause menu when it comes back.
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // m_minimised turns minimising and focus loss, which often come together, into one
                // Background, and any of the four restore events into one Foreground.
                if (!m_minimised) {
                    FlushMoves();
                    m_minimised = true;
                    Send(InputType::Background);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (m_minimised) {
                    m_minimised = false;
                    Send(InputType::Foreground);
                }
                break;
            default:
                break;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped since fingers arrive as their own events;
            // only the left button is a pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return;
            FlushMoves();
            {
                int x, y;
                ToDisplay(e.button.x, e.button.y, x, y);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A down after a down, or an up after an up, is dropped so pointer 0 always
                // alternates Down and Up; capturing the mouse keeps motion events coming while
                // dragging outside the window.
                if (down == m_mouseDown)
                    return;
                m_mouseDown = down;
                SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
                Send(down ? InputType::Down : InputType::Up, 0, x, y);
                // The second press of a double click is also reported as a double press.
                if (down && e.button.clicks == 2)
                    Send(InputType::DoublePress, 0, x, y);
            }
            return;
        case SDL_MOUSEMOTION:
            // The mouse moves pointer 0 only while the left button is held, as a finger only moves
            // while touching.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
                return;
            {
                int x, y;
                ToDisplay(e.motion.x, e.motion.y, x, y);
                QueueMove(0, x, y);
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = DISPLAY_WIDTH, h = DISPLAY_HEIGHT;
            SDL_GetWindowSize(m_window, &w, &h);
            int x, y;
            // Finger positions come normalised to 0..1 of the window, so they are turned into
            // window pixels before mapping.
            ToDisplay(e.tfinger.x * w, e.tfinger.y * h, x, y);
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0)
                return;
            if (e.type == SDL_FINGERMOTION) {
                QueueMove(slot, x, y);
                return;
            }
            FlushMoves();
            // The slot is freed here, so the next finger-down can take it, while this Up still
            // reports it.
            if (e.type == SDL_FINGERUP)
                m_fingerUsed[slot] = false;
            Send(e.type == SDL_FINGERDOWN ? InputType::Down : InputType::Up, slot, x, y);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = SideKey(e.key.keysym.sym);
            if (key == Osp::Ui::KEY_INVALID)
                return;
            FlushMoves();
            // Per-key state indexed by the side key code.
            bool& held = m_keyHeld[key];
            bool& longSent = m_keyLongSent[key];
            // Actions sent: 1 on a press, 3 once on the first auto-repeat, 2 on release. Example:
            // holding Page Up sends 1, then 3 with the first repeat, nothing for later repeats, 2
            // on release. A repeat while not held counts as a fresh press.
            if (e.type == SDL_KEYUP) {
                held = false;
                longSent = false;
                SendKey(key, 2);
            } else if (!e.key.repeat || !held) {
                held = true;
                longSent = false;
                SendKey(key, 1);
            } else if (!longSent) {
                longSent = true;
                SendKey(key, 3);
            }
            return;
        }
        default:
            return;
        }
    }

    SDL_Window* m_window = nullptr;
    bool m_sdlStarted = false;
    // (Uint32)-1 means no wake event type was registered.
    Uint32 m_wakeEvent = (Uint32)-1;
    Display* m_xDisplay = nullptr;
    ::Window m_xWindow = 0;
    bool m_minimised = false;
    bool m_mouseDown = false;
    // Indexed by slot; entry 0 is unused because the mouse has no finger id.
    SDL_FingerID m_finger[MAX_FINGERS + 1] = {};
    bool m_fingerUsed[MAX_FINGERS + 1] = {};
    struct Move {
        bool pending = false;
        int x = 0, y = 0;
    } m_move[MAX_FINGERS + 1];
    bool m_keyHeld[3] = {};
    bool m_keyLongSent[3] = {};

    EGLDisplay m_eglDisplay = EGL_NO_DISPLAY;
    // Set by CreateSurface; a display other than this one is never scaled.
    EGLDisplay m_blitDisplay = EGL_NO_DISPLAY;
    EGLConfig m_blitConfig = nullptr;
    EGLContext m_blitContext = EGL_NO_CONTEXT;
    GLuint m_texture = 0;
    // False until the scaling context has its texture; reset whenever that context is recreated.
    bool m_textureReady = false;
    std::vector<unsigned char> m_pixels;
};

} // namespace

// Largest uniform scale that fits pw x ph inside w x h, centred; a scale that is zero or NaN falls
// back to 1. Example: a portrait 480x800 picture in an 800x480 window gives scale min(1.667, 0.6)
// = 0.6, a 288x480 picture at offX 256, offY 0.
void DisplayPlacement(int w, int h, int pw, int ph, double& scale, double& offX, double& offY)
{
    scale = std::min((double)w / pw, (double)h / ph);
    if (!(scale > 0))
        scale = 1;
    offX = (w - pw * scale) / 2;
    offY = (h - ph * scale) / 2;
}

// Inverse of DisplayPlacement, clamped to the picture. With the example above, window x 400 maps
// to (400 - 256) / 0.6 = 240, and x 100 in the left bar maps below 0 and is clamped to 0.
void WindowToDisplay(int w, int h, int pw, int ph, double wx, double wy, int& x, int& y)
{
    double scale, offX, offY;
    DisplayPlacement(w, h, pw, ph, scale, offX, offY);
    double dx = (wx - offX) / scale;
    double dy = (wy - offY) / scale;
    x = dx < 0 ? 0 : dx > pw - 1 ? pw - 1 : (int)dx;
    y = dy < 0 ? 0 : dy > ph - 1 ? ph - 1 : (int)dy;
}

Backend* CreateWindowBackend() { return new WindowBackend(); }

} // namespace Internal

// False with no active backend or a headless one; any backend that is not headless is treated as
// the window backend.
bool ResizeWindow(int width, int height)
{
    Internal::Backend* b = Internal::ActiveBackend();
    if (!b || b->IsHeadless())
        return false;
    static_cast<Internal::WindowBackend*>(b)->Resize(width, height);
    return true;
}

// Checks without opening a window: a set SDL_VIDEODRIVER skips the environment test, and video is
// started and stopped only to see that it starts. The x11 hint stays set afterwards, as Open sets
// it.
bool ProbeWindowSystem(std::string& why)
{
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland) && !getenv("SDL_VIDEODRIVER")) {
        why = "no display (DISPLAY is not set)";
        return false;
    }
    if (!getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

} // namespace Platform
