/*
 * Turns finger events into the state of an on-screen stick. A down near the knob grabs it for that
 * finger, moves drag the knob within a fixed travel of the centre and set a movement type and an
 * angle, and an up releases it. The angle is kept as a float in radians and as a 4096-unit integer
 * that the getters can round to eight or four directions. While no finger holds the knob,
 * UpdateJoystick pulls it back to the centre, timed from the release that ChangeStickState
 * records.
 */
#include "KeyPadWrapper/CInputJoystick.h"

#include <cmath>

#include "Game.h"
#include "GameQueries.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Sprite.h"

namespace {
// Single-precision constants: the angle maths is done in float throughout.
const float JOY_PI = 3.14159265358979f;
const float JOY_2PI = 6.28318530717959f;
const float JOY_PI_2 = 1.57079632679490f;

const int JOYSTICK_SPRITE = 26;       // game sprite slot of the base and the knob
// 6401 is 80 squared plus one, so with the strict comparison a touch exactly 80 px away (dx 80, dy
// 0 gives 6400) still grabs.
const int GRAB_RADIUS_SQ = 6401;     // a touch within 80 px of the knob grabs it
const float DEAD_ZONE = 3.0f;        // below: no movement
const float WALK_LIMIT = 30.0f;      // below: walk, else run
const float KNOB_TRAVEL = 35.0f;     // farthest the knob goes from the centre
const float SPRING_PX_PER_S = 360.0f; // return speed of a released knob
const float SPRING_SNAP = 2.0f;

enum { STICK_IDLE = 0, STICK_GRABBED = 1 };
} // namespace

CInputJoystick::CInputJoystick(int startX, int startY, int startBehaviour, bool invisible)
    : m_joyAngle(0.0f), m_joyAngleInt(0), m_joyTouchIdx(-1), m_invisible(invisible), m_joyDist(0.0f),
      m_lastMovementUpdate(0), m_joyCenterX(startX), m_joyCenterY(startY), m_stickPosX(startX),
      m_stickPosY(startY), m_prevDirPressed(-1), m_bWalkMode(false), m_currentBehaviour(startBehaviour),
      m_currentState(STICK_IDLE), m_actionState(0), m_readyToUpdateOffsets(false), m_stickOffsetX(0),
      m_stickOffsetY(0), m_snappingEnabled(false)
{
}

bool CInputJoystick::handleJoystickInput(cGame* pGame, int x, int y, int crtEvent, int touch)
{
    // While a tutorial runs, the stick refuses every event, so events go on to the key zones.
    CLevelQueries* level = CLevelQueries::Current();
    if (level && level->GetTutorialActive() != 0)
        return false;
    switch (crtEvent) {
    // A move from the owning finger drives the stick, and a move from another finger gets
    // ProcessJoystick's false. A move while no finger owns the stick is handled as a down, so a
    // finger sliding onto the knob picks it up.
    case 1:
        if (HasTouchAssigned())
            return ProcessJoystick(x, y, touch, true);
        [[fallthrough]];
    case 0: {
        if (!JoystickHitTest(x, y))
            return false;
        bool assigned = AssignTouchId(touch);
        if (assigned)
            ProcessJoystick(x, y, touch, false);
        return assigned;
    }
    case 2:
        return ReleaseJoystick(touch);
    default:
        return false;
    }
}

bool CInputJoystick::JoystickHitTest(int x, int y)
{
    if (m_currentBehaviour != 0 || !StickHitTest(x, y))
        return false;
    // The next ProcessJoystick records the knob-to-finger offset, so the knob keeps its distance
    // from the finger instead of jumping under it.
    m_readyToUpdateOffsets = true;
    ChangeStickState(STICK_GRABBED);
    return true;
}

bool CInputJoystick::StickHitTest(int x, int y)
{
    int dx = x - m_stickPosX;
    int dy = y - m_stickPosY;
    return dx * dx + dy * dy < GRAB_RADIUS_SQ;
}

bool CInputJoystick::AssignTouchId(int touch)
{
    if (HasTouchAssigned() && m_joyTouchIdx != touch)
        return false;
    m_joyTouchIdx = touch;
    return true;
}

bool CInputJoystick::UnassignTouchId(int touch)
{
    if (!HasTouchAssigned() || m_joyTouchIdx != touch)
        return false;
    m_joyTouchIdx = -1;
    return true;
}

bool CInputJoystick::ReleaseJoystick(int touch)
{
    if (!UnassignTouchId(touch))
        return false;
    ChangeStickState(STICK_IDLE);
    return true;
}

void CInputJoystick::ChangeStickState(int state)
{
    // The spring's first step measures its elapsed time from this release.
    if (m_currentState == STICK_GRABBED && state == STICK_IDLE)
        m_lastMovementUpdate = (u32)cGame::GetTime();
    m_currentState = state;
}

bool CInputJoystick::ProcessJoystick(int crtX, int crtY, int touch, bool isDrag)
{
    if (!HasTouchAssigned() || touch != m_joyTouchIdx || m_currentState != STICK_GRABBED)
        return false;
    releaseKeyZonesIfJoystick(cGame::getGame(), crtX, crtY, touch);
    if (m_currentBehaviour != 0)
        return true;
    if (m_readyToUpdateOffsets) {
        m_stickOffsetX = m_stickPosX - crtX;
        m_stickOffsetY = m_stickPosY - crtY;
        m_readyToUpdateOffsets = false;
    }
    // Offset of the knob from the centre. A distance below 3 is type 0, below 30 is walk (1), and
    // anything else is run (2).
    float dx = (float)(crtX + m_stickOffsetX - m_joyCenterX);
    float dy = (float)(crtY + m_stickOffsetY - m_joyCenterY);
    float d = sqrtf(dx * dx + dy * dy);
    m_actionState = d < DEAD_ZONE ? 0 : d < WALK_LIMIT ? 1 : 2;
    if (m_actionState != 0) {
        // atanf covers half a circle, so the signs choose the quadrant and give a value in (0,
        // 2pi]. With dx 0 the quotient is infinite, and atanf's plus or minus pi/2 is placed by
        // the same rule.
        m_joyAngle = atanf(dy / dx);
        if (dx < 0.0f)
            m_joyAngle += JOY_PI;
        else if (dy <= 0.0f)
            m_joyAngle += JOY_2PI;
        m_joyAngleInt = GetIntAngle();
        // Beyond 35 px the knob is put on the 35 px circle along the same line: dx 42, dy 56 (d
        // 70) become 21, 28. The type and angle still use the full distance.
        if (d > KNOB_TRAVEL) {
            dx = dx * KNOB_TRAVEL / d;
            dy = dy * KNOB_TRAVEL / d;
        }
    }
    m_stickPosX = m_joyCenterX + (int)dx;
    m_stickPosY = m_joyCenterY + (int)dy;
    return true;
}

int CInputJoystick::GetIntAngle()
{
    // Mirrors the screen angle and turns it a quarter so that 0 points down. Right (2pi) gives
    // pi/2, or 1024. Down (pi/2) gives 2pi, which wraps to 0. Up (3pi/2) gives pi, or 2048.
    float a = JOY_2PI - m_joyAngle + JOY_PI_2;
    if (a >= JOY_2PI)
        a -= JOY_2PI;
    return (int)(a * 4096.0f / JOY_2PI);
}

int CInputJoystick::GetCrtMovementType() const { return m_currentState == STICK_GRABBED ? m_actionState : 0; }

int CInputJoystick::GetCrtAngle() const
{
    if (m_currentState != STICK_GRABBED)
        return -1;
    // Rounds to the nearest 512-unit step: 1300 + 256 masks to 1536, and 4090 + 256 wraps to 0.
    return m_snappingEnabled ? (m_joyAngleInt + 256) & 0xE00 : m_joyAngleInt;
}

int CInputJoystick::GetCrtAngle4DirIdx() const
{
    // Rounds to the nearest quarter: 1024 gives 1 (right), and 3800 + 512 = 4312 shifts to 4,
    // which wraps to 0 (down).
    return m_currentState == STICK_GRABBED ? ((m_joyAngleInt + 512) >> 10) & 3 : -1;
}

int CInputJoystick::GetCrtAngle4Dir() const
{
    return m_currentState == STICK_GRABBED ? (m_joyAngleInt + 512) & 0xC00 : -1;
}

void CInputJoystick::UpdateJoystick()
{
    if (m_currentState == STICK_GRABBED)
        return;
    if (m_currentBehaviour != 0) {
        m_stickPosX = m_joyCenterX;
        m_stickPosY = m_joyCenterY;
    }
    if (m_stickPosX == m_joyCenterX && m_stickPosY == m_joyCenterY)
        return;
    u32 now = (u32)cGame::GetTime();
    u32 elapsed = now - m_lastMovementUpdate;
    m_lastMovementUpdate = now;
    float ox = (float)(m_stickPosX - m_joyCenterX);
    float oy = (float)(m_stickPosY - m_joyCenterY);
    float dist = sqrtf(ox * ox + oy * oy);
    // The knob closes in at 360 px per second. A step 50 ms after the last one takes 18 px off, so
    // a knob 35 px out moves to 17 px. With under 2 px left, it snaps to the centre.
    float remaining = dist - (float)elapsed * SPRING_PX_PER_S / 1000.0f;
    if (remaining < SPRING_SNAP) {
        m_stickPosX = m_joyCenterX;
        m_stickPosY = m_joyCenterY;
        return;
    }
    m_stickPosX = m_joyCenterX + (int)(ox * remaining / dist);
    m_stickPosY = m_joyCenterY + (int)(oy * remaining / dist);
}

void CInputJoystick::RenderJoystick()
{
    if (m_invisible || AreOnScreenControlsHidden())
        return;
    cGame* game = cGame::getGame();
    Sprite* sprite = game && game->pSprites ? game->pSprites[JOYSTICK_SPRITE] : nullptr;
    if (!sprite)
        return;
    sprite->PaintFrame(0, m_joyCenterX, m_joyCenterY, 0);
    sprite->PaintFrame(1, m_stickPosX, m_stickPosY, 0);
}

void CInputJoystick::ChangeCurrentKey(int key)
{
    cGame* game = cGame::getGame();
    // Key -1 releases the remembered key. Otherwise a new mask releases the old one and is
    // remembered, and a repeat of the same mask changes nothing.
    if (key == -1) {
        if (m_prevDirPressed != -1 && game)
            game->KeyReleased(m_prevDirPressed);
        m_prevDirPressed = -1;
        return;
    }
    int mask = GetKeyMask(key);
    if (mask == m_prevDirPressed)
        return;
    if (m_prevDirPressed != -1 && game)
        game->KeyReleased(m_prevDirPressed);
    m_prevDirPressed = mask;
}
