/*
 * Wraps one static HWKeypad sampler with per-finger accessors that check the slot and report zero
 * or false for a bad slot or a lifted finger. Update derives a four-phase state for each slot from
 * the keypad's current down flag, so it reflects whatever touch data was last fed in through
 * UpdateHWKeypadTouch. Positions, deltas and taps read the sampler's current (tp_state_) and old
 * (tp_old_state_) samples and its hit records directly, and UpdateHWOldTouch decides what the old
 * sample holds.
 */
#include "CTouchPad.h"

HWKeypad CTouchPad::s_keypad;
int CTouchPad::s_tap_frames = 0;
bool CTouchPad::s_force_stylus_up = false;
int CTouchPad::s_nTouchPadState[TOUCH_SLOTS];

namespace {
bool ValidSlot(int touch) { return touch >= 0 && touch < TOUCH_SLOTS; }

// Writes each output that is non-null, zero when ok is false, and returns ok so callers can return
// its result directly.
bool Report(u16* x, u16* y, u16 vx, u16 vy, bool ok)
{
    if (x)
        *x = ok ? vx : 0;
    if (y)
        *y = ok ? vy : 0;
    return ok;
}
} // namespace

void CTouchPad::Init()
{
    s_keypad.Initialize();
    // Starting every slot at UP lets the first Update report PRESSED for a finger already down.
    for (int i = 0; i < TOUCH_SLOTS; ++i)
        s_nTouchPadState[i] = TOUCH_PHASE_UP;
}

void CTouchPad::UpdateHWOldTouch(int idx)
{
    if (ValidSlot(idx))
        s_keypad.UpdateOldTouch(idx);
}

void CTouchPad::Update()
{
    // Counts down by one per Update and stops at 0; SetTapFrames sets the starting value.
    s_tap_frames = s_tap_frames > 0 ? s_tap_frames - 1 : 0;
    for (int i = 0; i < TOUCH_SLOTS; ++i) {
        int& phase = s_nTouchPadState[i];
        bool down = s_keypad.PointerIsDown(i);
        // PRESSED and RELEASED last one Update each: a finger down for three Updates, then lifted,
        // reads PRESSED, HELD, HELD, RELEASED, then UP.
        if (phase == TOUCH_PHASE_UP || phase == TOUCH_PHASE_RELEASED)
            phase = down ? TOUCH_PHASE_PRESSED : TOUCH_PHASE_UP;
        else if (phase == TOUCH_PHASE_PRESSED || phase == TOUCH_PHASE_HELD)
            phase = down ? TOUCH_PHASE_HELD : TOUCH_PHASE_RELEASED;
    }
}

int CTouchPad::GetState(int crtTouch)
{
    // A bad slot reads as UP, like a lifted finger.
    return ValidSlot(crtTouch) ? s_nTouchPadState[crtTouch] : TOUCH_PHASE_UP;
}

bool CTouchPad::IsPadTouched()
{
    for (int i = 0; i < TOUCH_SLOTS; ++i)
        if (s_keypad.PointerIsDown(i))
            return true;
    return false;
}

bool CTouchPad::IsPadTouched(int touch) { return ValidSlot(touch) && s_keypad.PointerIsDown(touch); }

int CTouchPad::GetX(int touch) { return IsPadTouched(touch) ? s_keypad.tp_state_[touch].x : 0; }
int CTouchPad::GetY(int touch) { return IsPadTouched(touch) ? s_keypad.tp_state_[touch].y : 0; }

int CTouchPad::GetDX(int touch)
{
    // Example: current x 120 and old x 100 give 20; a lifted finger gives 0.
    return IsPadTouched(touch) ? s_keypad.tp_state_[touch].x - s_keypad.tp_old_state_[touch].x : 0;
}

int CTouchPad::GetDY(int touch)
{
    return IsPadTouched(touch) ? s_keypad.tp_state_[touch].y - s_keypad.tp_old_state_[touch].y : 0;
}

bool CTouchPad::GetCurrentTouch(u16* x, u16* y, int touch)
{
    bool down = IsPadTouched(touch);
    return Report(x, y, down ? s_keypad.tp_state_[touch].x : 0, down ? s_keypad.tp_state_[touch].y : 0, down);
}

bool CTouchPad::GetLastTouch(u16* x, u16* y, int touch)
{
    if (!ValidSlot(touch))
        return Report(x, y, 0, 0, false);
    const TPData& cur = s_keypad.tp_state_[touch];
    const TPData& old = s_keypad.tp_old_state_[touch];
    // On the hit frame the current sample is reported; otherwise the old sample is used, and it
    // still counts as valid on the release frame, so the caller gets where the finger last was.
    if (s_keypad.PointerIsHit(touch))
        return Report(x, y, cur.x, cur.y, true);
    bool ok = s_keypad.PointerIsDown(touch) || s_keypad.PointerIsReleased(touch);
    return Report(x, y, old.x, old.y, ok);
}

bool CTouchPad::GetFirstTouch(u16* x, u16* y, int touch)
{
    if (!ValidSlot(touch))
        return Report(x, y, 0, 0, false);
    if (s_keypad.PointerIsHit(touch))
        return Report(x, y, s_keypad.tp_state_[touch].x, s_keypad.tp_state_[touch].y, true);
    // After the hit frame this is the position stored at the last hit, narrowed to u16, valid only
    // while the finger stays down.
    return Report(x, y, (u16)s_keypad.m_lastHitPosX[touch], (u16)s_keypad.m_lastHitPosY[touch],
                  s_keypad.PointerIsDown(touch));
}

bool CTouchPad::IsFirstTouch(int touch) { return ValidSlot(touch) && s_keypad.PointerIsHit(touch); }

int CTouchPad::GetTap(int touch)
{
    if (!ValidSlot(touch) || !s_keypad.PointerIsHit(touch))
        return 0;
    return s_keypad.m_isPointerDoubleHit[touch] ? 3 : 1;
}

// No down check here: a lifted finger returns whatever the current sample last held.
int CTouchPad::GetTapX(int touch) { return ValidSlot(touch) ? s_keypad.tp_state_[touch].x : 0; }
int CTouchPad::GetTapY(int touch) { return ValidSlot(touch) ? s_keypad.tp_state_[touch].y : 0; }

int CTouchPad::GetDblTapMaxY(int touch)
{
    if (!ValidSlot(touch) || !s_keypad.m_isPointerDoubleHit[touch])
        return 0;
    // Takes the smallest y of the last hit, the current and the old sample: hit 80, current 60,
    // old 70 give 60.
    int y = s_keypad.m_lastHitPosY[touch];
    if (s_keypad.tp_state_[touch].y < y)
        y = s_keypad.tp_state_[touch].y;
    if (s_keypad.tp_old_state_[touch].y < y)
        y = s_keypad.tp_old_state_[touch].y;
    return y;
}

int CTouchPad::GetTouchedFrames(int touch)
{
    if (!IsPadTouched(touch) || s_keypad.PointerIsHit(touch))
        return 0;
    // Frames since the last hit, computed as an unsigned difference and cast back: counter 150
    // with a hit at 120 gives 30. It is 0 on the hit frame itself and while up.
    return (int)((u32)HWKeypad::s_win_frames_counter - s_keypad.m_lastPointerHit[touch]);
}

void CTouchPad::ResetOneTap(int touch)
{
    if (ValidSlot(touch))
        s_keypad.PointerHitReset(touch);
}

void CTouchPad::ForceIgnoreIfStillDown(bool special, int touch)
{
    if (ValidSlot(touch))
        s_keypad.ForceIgnoreIfStillDown(special, touch);
}

void CTouchPad::StopIgnoreIfStillDown(int touch)
{
    if (ValidSlot(touch))
        s_keypad.StopIgnoreIfStillDown(touch);
}
