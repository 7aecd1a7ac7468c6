// The host side of the platform layer: how main() configures it and how tests
// reach into it. Game code never includes this file.
#pragma once

#include <string>
#include <vector>

namespace Platform {

struct Config {
    const char* resDir = nullptr;      // host folder behind "/Res/"
    const char* homeDir = nullptr;     // host folder behind "/Home/"
    bool headless = false;
    int frames = 0;                    // frames (timer expiries) to run, 0 for no limit; headless: frames that
                                       // pass without an expiry (no timer armed) count too
    const char* inputScript = nullptr; // headless: input script file
    const char* captureDir = nullptr;  // where frames are saved as PNG (frame_%05d.png)
    int captureEvery = 1;
    const char* inputText = nullptr;   // headless: the input script itself (tests); used when inputScript is null
    bool verbose = false;              // the log's debug lines too
};

// Copies the configuration (strings included). Call before Application::Execute.
void Configure(const Config& config);
const Config& GetConfig();

} // namespace Platform

namespace Platform {

// Every log line also goes to the sink when one is set (tests read the log this way).
// Debug lines (AppLogDebug) are written only when the configuration is verbose.
typedef void (*LogSink)(const char* line);
void SetLogSink(LogSink sink);

} // namespace Platform

namespace Platform {

// ---------------------------------------------------------------------------
// Input script (headless runs), one event per line, addressed by frame number:
//   <frame> down|move|up <pointer> <x> <y>      display pixels, 0..799 x 0..479
//   <frame> down|move|up <pointer> <x> <y> portrait   pixels of the portrait display, 0..479 x 0..799
//   <frame> double_press|long_press|focus_in|focus_out <pointer> <x> <y> [portrait]
//                                               the system's other touch reports
//   <frame> key side_up|side_down [long]        long: held, with a long-press report
//   <frame> background|foreground|screen_off|screen_on|low_memory
//   <frame> battery full|high|low|critical|empty
//   <frame> quit
// '#' starts a comment; blank lines are allowed. Events of frame f are delivered
// just before timer expiry number f (counted from 0), in the order of the file.

enum class InputType {
    Down, Move, Up, DoublePress, LongPress, FocusIn, FocusOut, // touch reports
    Key, Background, Foreground, ScreenOff, ScreenOn, LowMemory, Battery, Quit
};

struct InputEvent {
    int frame = 0;
    InputType type = InputType::Quit;
    int pointer = 0; // touch reports
    int x = 0, y = 0;
    bool portrait = false; // touch report of a script: x and y are pixels of the portrait display
    int key = 0;     // Key: Osp::Ui::KeyCode (KEY_SIDE_UP, KEY_SIDE_DOWN)
    // Key: 0 press then release (the script's "key"), 1 press, 2 release, 3 long
    // press, 4 press, long press and release (the script's "key ... long")
    int keyAction = 0;
    int battery = 0; // Battery: Osp::App::BatteryLevel
    int line = 0;    // line of the script it came from (0 when posted)
};

// Parses a whole script; events come out sorted by frame (file order within a
// frame). On a bad line: false, and error says "line N: what is wrong".
bool ParseInputScript(const char* text, std::vector<InputEvent>& events, std::string& error);
// Reads and parses a script file; the error then starts with the file name.
bool LoadInputScript(const char* path, std::vector<InputEvent>& events, std::string& error);

// ---------------------------------------------------------------------------
// Events from other threads (thread-safe; delivered on the game thread between
// frames, in the order they were posted).

// Runs fn(arg) on the game thread.
void PostToGameThread(void (*fn)(void* arg), void* arg);
// Queues an input or lifecycle event as if the device had sent it (frame is ignored).
void PostEvent(const InputEvent& event);

// ---------------------------------------------------------------------------
// Window system

// True when a window can be opened; otherwise why says what is missing.
bool ProbeWindowSystem(std::string& why);
// Window runs: resizes the window (the picture is scaled to fit, letterboxed,
// and touches are mapped back). False when no window run is going on.
bool ResizeWindow(int width, int height);

// ---------------------------------------------------------------------------
// Test hooks

// Values the system queries return ("SilentMode", "IsCharging": false by default;
// "AvailableMemory": 256 MiB by default).
void SetSilentMode(bool silent);
void SetCharging(bool charging);
void SetAvailableMemory(long long bytes);

// Makes one step of the sgl* layer fail until cleared with EglStep::None: the call
// returns its failure value without reaching EGL, and sglGetError then returns
// eglError. ChooseConfigNone makes sglChooseConfig succeed with no config found
// (sglGetError then returns EGL_SUCCESS).
enum class EglStep { None, GetDisplay, Initialize, ChooseConfig, ChooseConfigNone, WindowSurface, Context, MakeCurrent };
void FailEglStep(EglStep step, int eglError = 0x3001 /* EGL_NOT_INITIALIZED */);

// Every message box asked for is also handed to the observer (title and text in
// UTF-8), in window and headless runs alike: what a player would read, seen
// without a display. Null for none.
typedef void (*MessageBoxObserver)(const char* title, const char* text);
void SetMessageBoxObserver(MessageBoxObserver observer);

// Clears every test hook above (and the frame hook below).
void ResetTestHooks();

// The tick counter (milliseconds) as the game sees it: the virtual clock in
// headless runs (reset to 0 when a headless Application::Execute starts).
long long GetTicks();
// The frame number: timer expiries so far in the current or last run (headless:
// plus the frames that passed without an expiry). During an expiry, its number.
int GetFrameNumber();
// Called on the game thread after every timer expiry (frame = its number).
typedef void (*FrameHook)(int frame, void* arg);
void SetFrameHook(FrameHook hook, void* arg);
// True while Application::Execute runs its event loop.
bool IsRunning();

// A headless session from a test: Configure({..., headless = true, frames, inputText})
// then Application::Execute(factory, nullptr) (or the game's OspMain); it returns
// once the frames have run, the script said quit, or the application terminated.

} // namespace Platform
