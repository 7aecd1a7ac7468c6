#include "HWKeypad.h"

#include "Game.h"

int HWKeypad::s_win_frames_counter = 0;

namespace {
// Kept frame of a finger never touched, and after a double hit or an ignored touch.
const u32 HIT_FRAME_NEVER = 0xFFFFFFFF;
const u32 HIT_FRAME_NONE = 0x7FFFFFFF;
// A new touch is a double hit when it lands at most this many frames after the
// finger's previous touch ended and within this many pixels on each axis.
const u32 DOUBLE_HIT_FRAMES = 4;
const int DOUBLE_HIT_DISTANCE = 100;

bool Near(int a, int b) { return a - b >= -DOUBLE_HIT_DISTANCE && a - b <= DOUBLE_HIT_DISTANCE; }
} // namespace

void HWKeypad::Initialize()
{
    for (int i = 0; i < TOUCH_SLOTS; ++i) {
        m_lastPointerHit[i] = HIT_FRAME_NEVER;
        m_isPointerHit[i] = false;
        m_isPointerDoubleHit[i] = false;
        m_ignore_if_down[i] = false;
        m_ignore_if_down_special[i] = false;
        m_lastHitPosX[i] = 0;
        m_lastHitPosY[i] = 0;
        tp_state_[i] = TPData{};
        tp_old_state_[i] = TPData{};
    }
    s_win_frames_counter = 0;
}

void HWKeypad::UpdateTouch(int idx, bool updatePrevTouch)
{
    if (idx < 0 || idx >= TOUCH_SLOTS)
        return;
    TPData& cur = tp_state_[idx];
    TPData& old = tp_old_state_[idx];

    // The kept hit follows the finger while it is down, so after a release it holds
    // the frame and place where the finger was lifted.
    if (updatePrevTouch) {
        if (m_isPointerDoubleHit[idx]) {
            m_lastPointerHit[idx] = HIT_FRAME_NONE;
        } else if (cur.touch == 1) {
            m_lastPointerHit[idx] = (u32)s_win_frames_counter;
            m_lastHitPosX[idx] = (s16)cur.x;
            m_lastHitPosY[idx] = (s16)cur.y;
        }
        old = cur;
    }

    cGame* game = g_pGame;
    bool down = game && (game->m_mouseStatus[idx] & 1);
    if (down) {
        cur.touch = 1;
        cur.x = (u16)game->m_mousePosX[idx];
        cur.y = (u16)game->m_mousePosY[idx];
        cur.validity = 0;
    } else {
        cur = TPData{0, 0, 0, 3};
    }

    if (cur.touch == 1 && m_ignore_if_down[idx]) {
        cur.x = 0;
        cur.y = 0;
        cur.validity = 3;
    } else {
        m_ignore_if_down[idx] = false;
        m_ignore_if_down_special[idx] = false;
    }
    if (cur.touch == 1 && cur.validity != 0) {
        cur.touch = 0;
        cur.validity = 3;
        m_lastPointerHit[idx] = HIT_FRAME_NONE;
    }

    m_isPointerHit[idx] = old.touch == 0 && old.validity == 3 && cur.touch == 1 && cur.validity == 0;

    if (updatePrevTouch) {
        m_isPointerDoubleHit[idx] = m_isPointerHit[idx] && m_lastPointerHit[idx] != HIT_FRAME_NEVER
            && (u32)s_win_frames_counter - m_lastPointerHit[idx] <= DOUBLE_HIT_FRAMES
            && Near(cur.x, m_lastHitPosX[idx]) && Near(cur.y, m_lastHitPosY[idx])
            && Near(cur.x, old.x) && Near(cur.y, old.y);
    }

    if (cur.touch == 0) {
        cur.x = old.x;
        cur.y = old.y;
    }
}

void HWKeypad::PointerHitReset(int idx)
{
    m_isPointerHit[idx] = false;
    m_isPointerDoubleHit[idx] = false;
}

void HWKeypad::ForceIgnoreIfStillDown(bool special, int idx)
{
    m_ignore_if_down[idx] = true;
    m_ignore_if_down_special[idx] = special;
}

void HWKeypad::StopIgnoreIfStillDown(int idx)
{
    m_lastPointerHit[idx] = HIT_FRAME_NEVER;
    m_isPointerHit[idx] = false;
    m_isPointerDoubleHit[idx] = false;
    m_lastHitPosX[idx] = 0;
    m_lastHitPosY[idx] = 0;
    m_ignore_if_down[idx] = false;
}
