// Static facade over the one touch sampler: per-finger phases, positions, taps.
// The touch argument is a finger slot 0 to 3; other values read as "no touch".
#pragma once
#include "HWKeypad.h"
#include "common/Types.h"

// Phase of a finger.
enum {
    TOUCH_PHASE_UP = 0,
    TOUCH_PHASE_PRESSED = 1,
    TOUCH_PHASE_HELD = 2,
    TOUCH_PHASE_RELEASED = 3,
};

class CTouchPad {
public:
    static void Init();
    static void Start() {}
    static void Stop() {}
    static void Reset() {}
    static void ResetTap() {}

    static void UpdateHWKeypadTimer() { HWKeypad::UpdateTimer(); }
    static void UpdateHWKeypadTouch(int idx, bool updatePrevTouch) { s_keypad.UpdateTouch(idx, updatePrevTouch); }
    static void UpdateHWOldTouch(int idx);
    static void Update();

    static int GetState(int crtTouch);
    static bool IsPadTouched();
    static bool IsPadTouched(int touch);
    static int GetX(int touch);
    static int GetY(int touch);
    static int GetDX(int touch);
    static int GetDY(int touch);
    static bool GetCurrentTouch(u16* x, u16* y, int touch);
    static bool GetLastTouch(u16* x, u16* y, int touch);
    static bool GetFirstTouch(u16* x, u16* y, int touch);
    static bool IsFirstTouch(int touch);
    // 3 for a double hit, 1 for a new touch that is no double hit, else 0.
    static int GetTap(int touch);
    static int GetTapX(int touch);
    static int GetTapY(int touch);
    static int GetDblTapMaxY(int touch);
    static void SetTapFrames(int frames) { s_tap_frames = frames; }
    static int GetTapFrames() { return s_tap_frames; }
    static int GetTouchedFrames(int touch);
    static void ResetOneTap(int touch);
    static void ForceIgnoreIfStillDown(bool special, int touch);
    static void StopIgnoreIfStillDown(int touch);

    static HWKeypad s_keypad;
    static int s_tap_frames;
    static bool s_force_stylus_up;
    static int s_nTouchPadState[TOUCH_SLOTS];
};
