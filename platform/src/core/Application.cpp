// The application and its event loop: Application::Execute creates the
// application, runs the back end's loop on this one thread and frees it again.
#include "core/Internal.h"
#include "osp/App.h"
#include "osp/Log.h"
#include "osp/System.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

using namespace Osp::Base;

namespace Platform {
namespace Internal {
namespace {

// Guards s_queue and also the publishing and clearing of s_backend, so PostInternal never wakes a
// back end while it is being set up or deleted.
std::mutex s_queueMutex;
// Events in arrival order from any thread; only the game thread takes them out. Nothing empties it
// when a run starts, so events posted between runs are delivered in the next one.
std::deque<Event> s_queue;

// True from just after the frame is created until teardown begins; while it is false, IsGameThread
// counts every thread as the game thread and ActiveBackend returns null.
std::atomic<bool> s_running{ false };
// Set by a quit event or Application::Terminate and reset at the start of each run; DeliverQueued
// stops taking events once it is set.
std::atomic<bool> s_terminate{ false };
std::thread::id s_gameThread;
Osp::App::Application* s_app = nullptr;
Osp::Ui::Controls::Frame* s_frame = nullptr;
Backend* s_backend = nullptr;
// Frames completed in this run; RunFrame advances it only when a timer fired.
std::atomic<int> s_frameNumber{ 0 };
// True only while RunFrame fires its timer, which is the only time CaptureIfDue acts.
bool s_inFrame = false;
// Makes FrameLimitReached log only once per run.
bool s_limitLogged = false;
// The last state told to the application; a repeated background, foreground, screen-off or
// screen-on event is logged and dropped. Foreground turns true just before the first OnForeground,
// and the screen starts on.
bool s_foreground = false;
bool s_screenOn = true;
// Called after each frame with the number of the frame just run, before the held touches are
// released.
FrameHook s_frameHook = nullptr;
void* s_frameHookArg = nullptr;

// Quick clicks: a pointer pressed since the last frame keeps its release (and
// whatever follows it) until that frame has run, so that the application sees
// the press in one frame and the release in the next.
constexpr int HELD_POINTERS = 16;
// Per pointer: a Down went out since the last frame, so the pointer's Up has to wait for the next
// frame.
bool s_pressedSinceFrame[HELD_POINTERS];
// Touches held back, in arrival order, for all pointers together.
std::deque<InputEvent> s_heldTouches;

// Only for log text; a value outside the listed cases gives "?".
const char* TypeName(InputType type)
{
    switch (type) {
    case InputType::Down: return "down";
    case InputType::Move: return "move";
    case InputType::Up: return "up";
    case InputType::DoublePress: return "double_press";
    case InputType::LongPress: return "long_press";
    case InputType::FocusIn: return "focus_in";
    case InputType::FocusOut: return "focus_out";
    case InputType::Key: return "key";
    case InputType::Background: return "background";
    case InputType::Foreground: return "foreground";
    case InputType::ScreenOff: return "screen_off";
    case InputType::ScreenOn: return "screen_on";
    case InputType::LowMemory: return "low_memory";
    case InputType::Battery: return "battery";
    case InputType::Quit: return "quit";
    }
    return "?";
}

// Once any event of a pointer is held, each later event of that pointer is held too, so a
// pointer's events never overtake one another.
bool HasHeldTouch(int pointer)
{
    for (const InputEvent& held : s_heldTouches)
        if (held.pointer == pointer)
            return true;
    return false;
}

// True when the event is kept for after the next frame.
bool HoldTouch(const InputEvent& in)
{
    // Negative pointers and pointers 16 and up are never held and go out at once.
    if (in.pointer < 0 || in.pointer >= HELD_POINTERS)
        return false;
    // Example: Down, Up, Down, Up on pointer 0 before one frame: the first Down goes out and marks
    // the pointer, the Up is held because of the mark, and the last two are held because a held
    // touch of pointer 0 exists.
    if (HasHeldTouch(in.pointer) || (in.type == InputType::Up && s_pressedSinceFrame[in.pointer])) {
        s_heldTouches.push_back(in);
        return true;
    }
    // Only a Down marks the pointer; moves and the other types pass while nothing of theirs is
    // held.
    if (in.type == InputType::Down)
        s_pressedSinceFrame[in.pointer] = true;
    return false;
}

// Drops the held touches without delivering them; used at the start and end of a run.
void ClearHeldTouches()
{
    s_heldTouches.clear();
    for (bool& pressed : s_pressedSinceFrame)
        pressed = false;
}

void DeliverTouch(const InputEvent& in);

// After a frame: the held touches go out (a second quick click is held again).
// Before a lifecycle event (no frame may come first): all of them go out.
void ReleaseHeldTouches(bool holdAgain)
{
    // Swapped out first, so that HoldTouch, run again below, fills a fresh list while the loop
    // walks the old one.
    std::deque<InputEvent> held;
    held.swap(s_heldTouches);
    for (bool& pressed : s_pressedSinceFrame)
        pressed = false;
    // Continuing the HoldTouch example: after the frame the Up goes out, the second Down goes out
    // and marks the pointer again, and the last Up is held for the following frame.
    for (const InputEvent& in : held)
        if (!holdAgain || !HoldTouch(in))
            DeliverTouch(in);
}

// A script line's point is display pixels of the shape the line names; shown in
// the other shape, it is noted and kept on the display.
Osp::Graphics::Point ScriptPoint(const InputEvent& in)
{
    // Only script events carry a positive line; other events, and script points in the shape now
    // shown, pass unchanged.
    Osp::Graphics::Point point{ in.x, in.y };
    if (in.line <= 0 || in.portrait == PortraitShown())
        return point;
    int w, h;
    ShownDisplaySize(w, h);
    // Each coordinate is clamped to the shown size: with a 480x800 portrait display, a landscape
    // point 700,300 goes out as 479,300.
    point.x = point.x < w ? point.x : w - 1;
    point.y = point.y < h ? point.y : h - 1;
    AppLog("platform: input line %d: a %s touch while the frame is shown in %s; delivered at %d,%d", in.line,
           in.portrait ? "portrait" : "landscape", in.portrait ? "landscape" : "portrait", point.x, point.y);
    return point;
}

void DeliverTouch(const InputEvent& in)
{
    // Outside a run there is no frame, so the touch is dropped.
    if (!s_frame)
        return;
    Osp::Ui::Control& source = *s_frame;
    Osp::Graphics::Point point = ScriptPoint(in);
    Osp::Ui::TouchEventInfo info((unsigned long)in.pointer);
    // A listener may remove itself (or another one) while the event is delivered.
    Osp::Ui::ITouchEventListener* listeners[Osp::Ui::Control::MAX_LISTENERS];
    // The listeners are copied first and each is looked up again just before its call, so one
    // removed by an earlier handler is skipped and no index shifts under the loop.
    int n = source.GetTouchListenerCount();
    for (int i = 0; i < n; ++i)
        listeners[i] = source.GetTouchListener(i);
    for (int i = 0; i < n; ++i) {
        bool stillThere = false;
        for (int j = 0; j < source.GetTouchListenerCount(); ++j)
            stillThere |= source.GetTouchListener(j) == listeners[i];
        if (!stillThere)
            continue;
        switch (in.type) {
        case InputType::Down: listeners[i]->OnTouchPressed(source, point, info); break;
        case InputType::Move: listeners[i]->OnTouchMoved(source, point, info); break;
        case InputType::DoublePress: listeners[i]->OnTouchDoublePressed(source, point, info); break;
        case InputType::LongPress: listeners[i]->OnTouchLongPressed(source, point, info); break;
        case InputType::FocusIn: listeners[i]->OnTouchFocusIn(source, point, info); break;
        case InputType::FocusOut: listeners[i]->OnTouchFocusOut(source, point, info); break;
        // Up, and any type not listed, goes to OnTouchReleased.
        default: listeners[i]->OnTouchReleased(source, point, info); break;
        }
    }
}

// action: 0 press, 1 release, 2 long press
void DeliverKey(int key, int action)
{
    // The same copy-and-recheck delivery as DeliverTouch, for key listeners.
    if (!s_frame)
        return;
    Osp::Ui::Control& source = *s_frame;
    Osp::Ui::IKeyEventListener* listeners[Osp::Ui::Control::MAX_LISTENERS];
    int n = source.GetKeyListenerCount();
    for (int i = 0; i < n; ++i)
        listeners[i] = source.GetKeyListener(i);
    for (int i = 0; i < n; ++i) {
        bool stillThere = false;
        for (int j = 0; j < source.GetKeyListenerCount(); ++j)
            stillThere |= source.GetKeyListener(j) == listeners[i];
        if (!stillThere)
            continue;
        Osp::Ui::KeyCode code = (Osp::Ui::KeyCode)key;
        if (action == 0)
            listeners[i]->OnKeyPressed(source, code);
        else if (action == 1)
            listeners[i]->OnKeyReleased(source, code);
        else
            listeners[i]->OnKeyLongPressed(source, code);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Queue

// The back end is woken under the queue's lock: it cannot go away meanwhile.
void PostInternal(const Event& event)
{
    // Callable from any thread; outside a run there is no back end and the event is only queued.
    std::lock_guard<std::mutex> lock(s_queueMutex);
    s_queue.push_back(event);
    if (s_backend)
        s_backend->Wake();
}

bool TakeEvent(Event& event)
{
    // Takes the front under the lock and returns before Deliver runs, so handlers may post further
    // events without blocking.
    std::lock_guard<std::mutex> lock(s_queueMutex);
    if (s_queue.empty())
        return false;
    event = s_queue.front();
    s_queue.pop_front();
    return true;
}

bool HasEvents()
{
    std::lock_guard<std::mutex> lock(s_queueMutex);
    return !s_queue.empty();
}

// Used when a run ends, so events left after a quit are dropped.
void ClearEvents()
{
    std::lock_guard<std::mutex> lock(s_queueMutex);
    s_queue.clear();
}

// ---------------------------------------------------------------------------
// Loop state

Osp::App::Application* RunningApp() { return s_app; }
bool TerminateRequested() { return s_terminate.load(); }
void RequestTerminate() { s_terminate.store(true); }
// Game thread only (the back end is set and cleared on it).
Backend* ActiveBackend() { return s_running.load() ? s_backend : nullptr; }
int FrameNumber() { return s_frameNumber.load(); }
void SetFrameNumber(int frame) { s_frameNumber.store(frame); }
bool InFrame() { return s_inFrame; }
// Landscape when no frame exists, that is outside a run.
int AppFrameOrientation() { return s_frame ? (int)s_frame->GetOrientation() : (int)Osp::Ui::ORIENTATION_LANDSCAPE; }
bool IsGameThread() { return !s_running.load() || std::this_thread::get_id() == s_gameThread; }

// A limit of zero or less means no limit; with frames set to 300, this turns true once 300 frames
// have run and stays true.
bool FrameLimitReached()
{
    int limit = GetConfig().frames;
    if (limit <= 0 || FrameNumber() < limit)
        return false;
    if (!s_limitLogged) {
        s_limitLogged = true;
        AppLog("platform: %d frames run, ending the run", limit);
    }
    return true;
}

// Call events run their function even when no application is set; input events need one and are
// dropped otherwise.
void Deliver(const Event& event)
{
    if (event.isCall) {
        if (event.fn)
            event.fn(event.arg);
        return;
    }
    Osp::App::Application* app = s_app;
    if (!app)
        return;
    const InputEvent& in = event.input;
    // No frame may come before a lifecycle event: the held touches end first.
    bool touch = in.type == InputType::Down || in.type == InputType::Move || in.type == InputType::Up ||
                 in.type == InputType::DoublePress || in.type == InputType::LongPress ||
                 in.type == InputType::FocusIn || in.type == InputType::FocusOut;
    // Keys leave held touches where they are; every other non-touch event first flushes them all,
    // in order, before it is handled.
    if (!touch && in.type != InputType::Key)
        ReleaseHeldTouches(false);
    switch (in.type) {
    case InputType::Down:
    case InputType::Move:
    case InputType::Up:
    case InputType::DoublePress:
    case InputType::LongPress:
    case InputType::FocusIn:
    case InputType::FocusOut:
        if (!HoldTouch(in))
            DeliverTouch(in);
        break;
    case InputType::Key:
        // A key event of the script or of a test is a press followed by a release;
        // the window back end reports the two halves (and long presses) on their own.
        if (in.keyAction == 0) {
            DeliverKey(in.key, 0);
            DeliverKey(in.key, 1);
        } else if (in.keyAction >= 1 && in.keyAction <= 3) {
            DeliverKey(in.key, in.keyAction - 1);
        } else if (in.keyAction == 4) {
            DeliverKey(in.key, 0);
            DeliverKey(in.key, 2);
            DeliverKey(in.key, 1);
        }
        break;
    case InputType::Background:
    case InputType::Foreground: {
        bool toForeground = in.type == InputType::Foreground;
        if (toForeground == s_foreground) {
            AppLog("platform: %s ignored, the application is already in the %s", TypeName(in.type),
                   toForeground ? "foreground" : "background");
            break;
        }
        s_foreground = toForeground;
        if (toForeground)
            app->OnForeground();
        else
            app->OnBackground();
        break;
    }
    case InputType::ScreenOff:
    case InputType::ScreenOn: {
        bool on = in.type == InputType::ScreenOn;
        if (on == s_screenOn) {
            AppLog("platform: %s ignored, the screen is already %s", TypeName(in.type), on ? "on" : "off");
            break;
        }
        s_screenOn = on;
        // The new screen state is recorded either way, but it reaches the application only if it
        // implements IScreenEventListener.
        if (Osp::System::IScreenEventListener* screen = dynamic_cast<Osp::System::IScreenEventListener*>(app)) {
            if (on)
                screen->OnScreenOn();
            else
                screen->OnScreenOff();
        }
        break;
    }
    case InputType::LowMemory:
        app->OnLowMemory();
        break;
    case InputType::Battery:
        app->OnBatteryLevelChanged((Osp::App::BatteryLevel)in.battery);
        break;
    case InputType::Quit:
        AppLog("platform: quit asked for, ending the run");
        RequestTerminate();
        break;
    }
}

// Stops at an empty queue or once termination is requested; events behind a quit stay queued until
// ClearEvents at the end of the run.
void DeliverQueued()
{
    Event event;
    while (!TerminateRequested() && TakeEvent(event))
        Deliver(event);
}

// A frame counts only when FireNextTimer fired one; otherwise nothing advances, the hook is not
// called and held touches stay held. Example: at FrameNumber 4 a fired timer makes it 5 and calls
// the hook with 4.
bool RunFrame()
{
    int frame = FrameNumber();
    s_inFrame = true;
    bool fired = FireNextTimer();
    s_inFrame = false;
    if (!fired)
        return false;
    SetFrameNumber(frame + 1);
    if (s_frameHook)
        s_frameHook(frame, s_frameHookArg);
    // After the hook the held touches go out for the next frame, and a second quick click is held
    // again.
    ReleaseHeldTouches(true);
    return true;
}

// Runs one application from factory to deletion.
result ExecuteApplication(Osp::App::ApplicationInstanceFactory factory)
{
    // A null factory or a run already going fails before anything is set up.
    if (!factory)
        return E_INVALID_ARG;
    if (s_running.load()) {
        AppLogException("platform: an application is already running");
        return E_INVALID_STATE;
    }
    const Config& config = GetConfig();
    // The configuration picks the back end; a null back end is reported as out of memory.
    Backend* backend = config.headless ? CreateHeadlessBackend() : CreateWindowBackend();
    if (!backend)
        return E_OUT_OF_MEMORY;

    // Per-run state is reset before Open, so a second run in the same process starts from frame 0
    // with nothing held; headless runs also restart their virtual clock at 0.
    s_gameThread = std::this_thread::get_id();
    s_terminate.store(false);
    s_frameNumber.store(0);
    s_limitLogged = false;
    s_foreground = false;
    s_screenOn = true;
    ClearHeldTouches();
    ForgetFailedFiles();
    if (config.headless)
        SetVirtualClock(0);

    std::string error;
    // On failure only the back end is deleted; s_running stays false and no frame is made.
    if (!backend->Open(error)) {
        AppLogException("platform: cannot start: %s", error.c_str());
        delete backend;
        return E_INIT_FAILED;
    }
    {
        // Published under the queue lock, from which point PostInternal wakes it.
        std::lock_guard<std::mutex> lock(s_queueMutex);
        s_backend = backend;
    }
    s_frame = new Osp::Ui::Controls::Frame();
    // From here IsGameThread compares thread ids.
    s_running.store(true);

    result r = E_SUCCESS;
    Osp::App::AppRegistry registry;
    Osp::App::Application* app = factory();
    if (!app) {
        AppLogException("platform: the application could not be created");
        r = E_OUT_OF_MEMORY;
    } else {
        s_app = app;
        // A failed initialisation skips OnForeground, Run and OnAppTerminating, but the
        // application is still deleted.
        if (!app->OnAppInitializing(registry)) {
            AppLogException("platform: the application failed to initialise");
            r = E_INIT_FAILED;
        } else {
            // Set before OnForeground, so a foreground event is then ignored as a repeat while a
            // background event goes through.
            s_foreground = true;
            app->OnForeground();
            // Blocks on this thread for the whole loop.
            backend->Run();
            app->OnAppTerminating(registry, false);
        }
        // Cleared before the delete, so GetInstance returns null while the destructor runs.
        s_app = nullptr;
        delete app;
    }

    // Teardown runs in reverse: loop state, queued events and held touches go first, then graphics
    // and EGL, then the back end is closed, unpublished under the lock and deleted, and the frame
    // last.
    s_running.store(false);
    ClearEvents();
    ClearHeldTouches();
    backend->ReleaseGraphics();
    ReleaseEgl();
    backend->Close();
    {
        std::lock_guard<std::mutex> lock(s_queueMutex);
        s_backend = nullptr;
    }
    delete backend;
    delete s_frame;
    s_frame = nullptr;
    return r;
}

} // namespace Internal

// ---------------------------------------------------------------------------
// Host side

void PostToGameThread(void (*fn)(void* arg), void* arg)
{
    // Deliver runs fn(arg) on the game thread, in order with input events and even when no
    // application is set; calls still queued when a run ends are dropped.
    Internal::Event event;
    event.isCall = true;
    event.fn = fn;
    event.arg = arg;
    Internal::PostInternal(event);
}

void PostEvent(const InputEvent& input)
{
    Internal::Event event;
    event.input = input;
    Internal::PostInternal(event);
}

int GetFrameNumber() { return Internal::FrameNumber(); }

void SetFrameHook(FrameHook hook, void* arg)
{
    // Plain stores without a lock; the hook stays across runs until it is set again.
    Internal::s_frameHook = hook;
    Internal::s_frameHookArg = arg;
}

bool IsRunning() { return Internal::s_running.load(); }

} // namespace Platform

// ---------------------------------------------------------------------------
// Osp::App

namespace Osp {
namespace App {

Application::Application() {}

Application::~Application() {}

result Application::Execute(ApplicationInstanceFactory pFactory, const Collection::ArrayList* pArguments, int attribute)
{
    // The arguments and the attribute are not used.
    return Platform::Internal::ExecuteApplication(pFactory);
}

Application* Application::GetInstance() { return Platform::Internal::RunningApp(); }

Ui::Controls::Frame* Application::GetAppFrame() { return Platform::Internal::s_frame; }

result Application::Terminate()
{
    // Only sets the request flag, and reports success even outside a run.
    Platform::Internal::RequestTerminate();
    return E_SUCCESS;
}

result AppManager::LaunchApplication(const String& appId, const String& productId)
{
    char app[256];
    char product[256];
    // Each id becomes at most 255 UTF-8 bytes of whole characters; the call always ends in
    // E_OBJ_NOT_FOUND.
    appId.ToUtf8(app, sizeof(app));
    productId.ToUtf8(product, sizeof(product));
    AppLog("platform: the store would open product \"%s\" (application \"%s\"); there is no store on this system", product,
           app);
    return E_OBJ_NOT_FOUND;
}

} // namespace App
} // namespace Osp
