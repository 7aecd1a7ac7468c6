// What the pieces of the platform layer share among themselves: the clock, the
// event queue, the timers, the event loop's state and the back-end interface.
// Nothing outside platform/src includes this file.
#pragma once
#include "platform/Platform.h"

#include <EGL/egl.h>
#include <string>
#include <vector>

namespace Osp {
namespace App {
class Application;
}
} // namespace Osp

namespace Platform {
namespace Internal {

constexpr int DISPLAY_WIDTH = 800;
constexpr int DISPLAY_HEIGHT = 480;

// ---------------------------------------------------------------------------
// Clock (milliseconds). Headless configuration: the virtual clock; otherwise the
// monotonic clock since the platform started.
long long Now();
void SetVirtualClock(long long ticks);
void AdvanceVirtualClock(long long ms);
long long RealMilliseconds();
bool HeadlessConfigured();

// ---------------------------------------------------------------------------
// Event queue (thread-safe). Either an input event or a call.
struct Event {
    bool isCall = false;
    InputEvent input;
    void (*fn)(void*) = nullptr;
    void* arg = nullptr;
};
void PostInternal(const Event& event);
bool TakeEvent(Event& event);
bool HasEvents();
void ClearEvents();

// ---------------------------------------------------------------------------
// Timers (the game thread only).
// Deadline of the earliest armed timer; false when none is armed.
bool NextTimerDeadline(long long& deadline);
// Disarms the earliest armed timer and calls its listener. In headless runs the
// virtual clock first moves on to the timer's deadline. False when none is armed.
bool FireNextTimer();

// ---------------------------------------------------------------------------
// The event loop's state (game thread).
Osp::App::Application* RunningApp();
bool TerminateRequested();
void RequestTerminate();
// Delivers one event to the application (touch, key, lifecycle, call).
void Deliver(const Event& event);
// Delivers everything queued; stops early when termination is asked for.
void DeliverQueued();
// Fires the next timer as frame number FrameNumber(), runs the frame hook and
// counts the frame. False when no timer is armed.
bool RunFrame();
int FrameNumber();
void SetFrameNumber(int frame);
// True while a timer listener runs (the frame being drawn is FrameNumber()).
bool InFrame();
// True when the configured frame limit has been reached (and logs it once).
bool FrameLimitReached();
// True on the thread that runs Application::Execute (any thread while none runs).
bool IsGameThread();

// ---------------------------------------------------------------------------
// Back ends: headless (virtual clock, input script, pbuffer) and window (SDL2).
class Backend {
public:
    virtual ~Backend() {}
    virtual bool IsHeadless() const = 0;
    // Before the application is created; on failure error says why.
    virtual bool Open(std::string& error) = 0;
    // Runs the loop until TerminateRequested().
    virtual void Run() = 0;
    // After the application is gone, before the sgl layer releases EGL: what the
    // back end made on the application's display itself.
    virtual void ReleaseGraphics() {}
    // After the application is gone and EGL released.
    virtual void Close() = 0;
    // Any thread: an event was posted.
    virtual void Wake() {}
    virtual void KeepScreenOn(bool keepOn) {}
    // A modal message to the player (UTF-8); returns once it is closed.
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;

    // EGL: the display of the window system, a window surface, presenting a frame
    // and ranking the configs that match (best first).
    virtual EGLDisplay GetEglDisplay() = 0;
    virtual EGLSurface CreateSurface(EGLDisplay dpy, EGLConfig config, const EGLint* attribList) = 0;
    virtual EGLBoolean Present(EGLDisplay dpy, EGLSurface surface) = 0;
    virtual void RankConfigs(EGLDisplay dpy, std::vector<EGLConfig>& configs) = 0;
};
Backend* ActiveBackend();
Backend* CreateHeadlessBackend();
Backend* CreateWindowBackend();

// ---------------------------------------------------------------------------
// EGL helpers shared by the sgl layer and the back ends.
EGLDisplay SurfacelessDisplay();
// Puts configs with exactly 5-6-5 colour bits first (stable).
void PreferRgb565(EGLDisplay dpy, std::vector<EGLConfig>& configs);
// After the application is gone: destroys the contexts and surfaces that were
// made through the sgl layer during the run and left behind.
void ReleaseEgl();
// Before eglTerminate: the driver stays loaded for the life of the process.
// Terminating the last display that uses Mesa's driver unloads it; what the driver
// keeps for the life of its load would then belong to no loaded module, the leak
// checker could no longer tell whose it is, and the next eglInitialize loads and
// sets it up anew.
void KeepDriverLoaded();
// Saves the display area (800x480, or 480x800 while the frame is shown in
// portrait) of the current GL read surface when the configuration asks for this frame.
void CaptureIfDue();

// The frame's surface and its orientation (game thread; see FrameSurface.cpp).
// The window surface the application makes is the frame's surface.
void AdoptFrameSurface(EGLDisplay dpy, EGLSurface surface, EGLConfig config);
// The surface drawn on in place of the application's: the portrait one while the
// frame is shown in portrait; otherwise the surface itself.
EGLSurface DrawnSurface(EGLDisplay dpy, EGLSurface surface);
// The application destroyed its surface (or, with EGL_NO_SURFACE, terminated the display).
void ForgetFrameSurface(EGLDisplay dpy, EGLSurface surface);
void ReleaseFrameSurface();
// After a swap of the frame's surface: turns it to the frame's orientation
// (ORIENTATION_PORTRAIT gives the portrait shape, any other the landscape one).
void TurnFrameSurface(EGLDisplay dpy, EGLSurface surface);
bool PortraitShown();
// The display as shown: 800x480, or 480x800 in portrait. Touches are in its pixels.
void ShownDisplaySize(int& width, int& height);
// The orientation of the application's frame (landscape when there is none).
int AppFrameOrientation();
// Writes width x height RGBA pixels (rows bottom-up, as glReadPixels gives them)
// as an RGB PNG with rows top-down.
// Creates the capture folder (and its parents) when one is configured.
bool PrepareCaptureFolder(std::string& error);
bool WritePng(const char* path, const unsigned char* rgba, int width, int height);

// Window back end geometry: where the picture of the display as shown (pw x ph)
// sits, letterboxed and scaled, in a w x h window; and a window point mapped
// back to display pixels (clamped to the display).
void DisplayPlacement(int w, int h, int pw, int ph, double& scale, double& offX, double& offY);
void WindowToDisplay(int w, int h, int pw, int ph, double wx, double wy, int& x, int& y);

// Files: true the first time a run fails to open this host path (it is then
// logged); the memory is cleared when a run starts.
bool FirstFailureOf(const char* hostPath);
void ForgetFailedFiles();

// Values set by the test hooks.
bool SilentModeValue();
bool ChargingValue();
long long AvailableMemoryValue();

} // namespace Internal
} // namespace Platform
