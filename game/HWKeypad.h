// Per-finger touch sampler: keeps the current and previous sample of the four
// finger slots, detects new touches and double hits. Reached through CTouchPad.
#pragma once
#include "common/Types.h"

enum { TOUCH_SLOTS = 4 };

// One sample of one finger.
struct TPData {
    u16 x;
    u16 y;
    u16 touch;    // 1 down, 0 up
    u16 validity; // 0 a valid touch, 3 no valid touch
};

class HWKeypad {
public:
    void Initialize();
    // Reads a new sample of finger idx from the game's finger mirrors. With
    // updatePrevTouch false (a further sampling within the same frame) the previous
    // sample, the kept hit and the double-hit verdict stay those of the frame's first
    // sampling.
    void UpdateTouch(int idx, bool updatePrevTouch);
    static void UpdateTimer() { ++s_win_frames_counter; }
    void UpdateOldTouch(int idx) { tp_old_state_[idx] = tp_state_[idx]; }

    bool PointerIsDown(int idx) const { return tp_state_[idx].touch == 1; }
    bool PointerIsReleased(int idx) const { return tp_old_state_[idx].touch == 1 && tp_state_[idx].touch == 0; }
    bool PointerIsHit(int idx) const { return m_isPointerHit[idx]; }
    void PointerHitReset(int idx);
    void ForceIgnoreIfStillDown(bool special, int idx);
    void StopIgnoreIfStillDown(int idx);

    bool m_Reset;
    u32 m_lastPointerHit[TOUCH_SLOTS];
    bool m_ignore_if_down_special[TOUCH_SLOTS];
    bool m_ignore_if_down[TOUCH_SLOTS];
    bool m_isPointerHit[TOUCH_SLOTS];
    bool m_isPointerDoubleHit[TOUCH_SLOTS];
    s16 m_lastHitPosX[TOUCH_SLOTS];
    s16 m_lastHitPosY[TOUCH_SLOTS];
    TPData tp_state_[TOUCH_SLOTS];
    TPData tp_old_state_[TOUCH_SLOTS];

    static int s_win_frames_counter;
};
