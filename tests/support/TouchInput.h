// The touch pad's pointers driven by hand, as the platform leaves them at the
// start of a frame: a new touch, a held and moved pointer, a release, no input.
#pragma once
#include "CTouchPad.h"

namespace qvtest {

// Pointer p pressed this frame at (x, y).
inline void Press(int p, int x, int y)
{
    CTouchPad::s_keypad.tp_old_state_[p] = TPData{0, 0, 0, 3};
    CTouchPad::s_keypad.tp_state_[p] = TPData{(u16)x, (u16)y, 1, 0};
    CTouchPad::s_keypad.m_isPointerHit[p] = true;
    CTouchPad::s_nTouchPadState[p] = TOUCH_PHASE_PRESSED;
}

// Pointer p held, moved from its last position to (x, y).
inline void Move(int p, int x, int y)
{
    CTouchPad::s_keypad.tp_old_state_[p] = CTouchPad::s_keypad.tp_state_[p];
    CTouchPad::s_keypad.tp_state_[p] = TPData{(u16)x, (u16)y, 1, 0};
    CTouchPad::s_keypad.m_isPointerHit[p] = false;
    CTouchPad::s_nTouchPadState[p] = TOUCH_PHASE_HELD;
}

inline void Release(int p)
{
    CTouchPad::s_keypad.tp_old_state_[p] = CTouchPad::s_keypad.tp_state_[p];
    CTouchPad::s_keypad.tp_state_[p] = TPData{0, 0, 0, 3};
    CTouchPad::s_keypad.m_isPointerHit[p] = false;
    CTouchPad::s_nTouchPadState[p] = TOUCH_PHASE_RELEASED;
}

// Every pointer up and no new touch: the state of a frame without input.
inline void NoTouch()
{
    for (int p = 0; p < TOUCH_SLOTS; p++) {
        CTouchPad::s_keypad.tp_old_state_[p] = CTouchPad::s_keypad.tp_state_[p] = TPData{0, 0, 0, 3};
        CTouchPad::s_keypad.m_isPointerHit[p] = false;
        CTouchPad::s_nTouchPadState[p] = TOUCH_PHASE_UP;
    }
}

} // namespace qvtest
