// What the game camera and the message box read and set of the hero, beyond the
// level's other views of it. The hero class answers from its own members.
#pragma once
#include "Actors/Hero/ZabrinState.h"
#include "common/Types.h"

class ICameraHero {
public:
    virtual ~ICameraHero() {}
    virtual ZabrinState::_enum getPrevState() const = 0;
    // The heading the input asks for, 0..4095 (`m_desired_dir`).
    virtual int GetDesiredDir() const = 0;
    virtual BOOL IsWalking() const = 0;
    virtual BOOL IsInAir() const = 0;
    virtual int HasSwordOut() = 0;
    virtual bool HasCollisionInFrontOnX() = 0;
    virtual bool HasCollisionInFrontOnSouth() = 0;
    // `b_moving`, `m_bPlatformMoved`, a tar pit attached, `m_ground_point.result`.
    virtual bool IsMoving() = 0;
    virtual bool HasPlatformMoved() = 0;
    virtual bool IsAttachedToTarpit() = 0;
    virtual int GetGroundResult() = 0;
    // The rotation the input applies to joystick directions (`dir_offset`).
    virtual void SetDirOffset(int offset) = 0;
    // The counters that only the camera and the hero's input touch:
    // `m_nFramesToNotUpdate`, `m_nCurrentStepToUpdateCamera`, `m_nFramesToWaitInHanging`.
    virtual int& CameraFramesToNotUpdate() = 0;
    virtual int& CameraStepToUpdate() = 0;
    virtual int& CameraFramesInHanging() = 0;
    // Frames during which a kick is refused (`m_dontKickTimer`).
    virtual void SetDontKickTimer(int frames) = 0;
};
