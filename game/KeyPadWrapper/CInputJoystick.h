// The on-screen analogue stick of a running mission: a base at a fixed centre and a
// knob that follows the finger that grabbed it. Read by the hero as a movement type
// (0 none, 1 walk, 2 run) and a direction on the 4096-unit circle (0 down, 1024
// right, 2048 up, 3072 left). It produces no key bits.
#pragma once
#include "common/Types.h"

class cGame;

class CInputJoystick {
public:
    CInputJoystick(int startX, int startY, int startBehaviour, bool invisible);

    // crtEvent 0 down, 1 move, 2 up; touch is the finger slot. True when the stick
    // takes the event (it then never reaches the action buttons).
    bool handleJoystickInput(cGame* pGame, int x, int y, int crtEvent, int touch);
    bool JoystickHitTest(int x, int y);
    bool StickHitTest(int x, int y);
    bool AssignTouchId(int touch);
    bool UnassignTouchId(int touch);
    bool ReleaseJoystick(int touch);
    void ChangeStickState(int state);
    bool ProcessJoystick(int crtX, int crtY, int touch, bool isDrag);
    int GetIntAngle();
    bool HasTouchAssigned() const { return m_joyTouchIdx != -1; }
    bool IsOwnTouch(int touch) const { return m_joyTouchIdx == touch; }
    int GetTouchId() const { return m_joyTouchIdx; }

    int GetCrtMovementType() const;
    int GetCrtAngle() const;
    int GetCrtAngle4DirIdx() const;
    int GetCrtAngle4Dir() const;
    void EnableSnapping(bool isEnabled) { m_snappingEnabled = isEnabled; }

    // Springs a released knob back to the centre; once per frame.
    void UpdateJoystick();
    void RenderJoystick();
    void ChangeCurrentKey(int key);

    int GetStickX() const { return m_stickPosX; }
    int GetStickY() const { return m_stickPosY; }
    int GetCenterX() const { return m_joyCenterX; }
    int GetCenterY() const { return m_joyCenterY; }
    int GetCurrentState() const { return m_currentState; }

private:
    float m_joyAngle;
    int m_joyAngleInt;
    int m_joyTouchIdx;
    bool m_invisible;
    float m_joyDist;
    u32 m_lastMovementUpdate;
    int m_joyCenterX, m_joyCenterY;
    int m_stickPosX, m_stickPosY;
    int m_prevDirPressed;
    bool m_bWalkMode;
    int m_currentBehaviour;
    int m_currentState;
    int m_actionState;
    bool m_readyToUpdateOffsets;
    int m_stickOffsetX, m_stickOffsetY;
    bool m_snappingEnabled;
};
