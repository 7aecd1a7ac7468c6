// A hero for the camera, message and objective tests: every answer is a field the
// test sets, and the camera's counters live here as the hero keeps them.
#pragma once
#include "Actors/CActorDummy.h"
#include "Level/LevelHero.h"

namespace leveltest {

class FakeLevelHero : public CActorDummy, public ILevelHero {
public:
    // CHeroQueries
    int getState() override { return state; }
    bool IsDying() override { return false; }
    bool IsCombatSwordState() override { return false; }
    bool OponentIsBOSS_AXE() override { return false; }
    bool OponentIsBOSS_CHARGER() override { return false; }
    bool OponentIsBOSS_SG_X() override { return false; }
    bool OponentIsBOSS_SG_Y() override { return false; }
    int GetWeaponNumUses(int weapon) override { return weapon == 1 ? crossbowUses : -1; }
    int GetSelectedWeapon() override { return 5; }
    // ISceneHero
    const Vector3d& GetPosition() override { return position; }
    int GetDir() override { return dir; }
    int GetCurrentAnim() override { return anim; }
    CAniMgr* GetAnimation() override { return player; }
    // CHintManager::IHero
    void GetHintPosition(int& x, int& y, int& z) override
    {
        x = position.x;
        y = position.y;
        z = position.z;
    }
    int GetHintDir() override { return dir; }
    int GetHintState() override { return state; }
    // ILevelHero
    CActorDummy* GetCharacter() override { return this; }
    void SetAimDirection(int d) override { dir = desiredDir = d; }
    // ICameraHero
    ZabrinState::_enum getPrevState() const override { return (ZabrinState::_enum)prevState; }
    int GetDesiredDir() const override { return desiredDir; }
    BOOL IsWalking() const override { return walking; }
    BOOL IsInAir() const override { return inAir; }
    int HasSwordOut() override { return swordOut; }
    bool HasCollisionInFrontOnX() override { return wallOnX; }
    bool HasCollisionInFrontOnSouth() override { return wallOnSouth; }
    bool IsMoving() override { return moving; }
    bool HasPlatformMoved() override { return platformMoved; }
    bool IsAttachedToTarpit() override { return tarpit; }
    int GetGroundResult() override { return groundResult; }
    void SetDirOffset(int offset) override { dirOffset = offset; }
    int& CameraFramesToNotUpdate() override { return framesToNotUpdate; }
    int& CameraStepToUpdate() override { return stepToUpdate; }
    int& CameraFramesInHanging() override { return framesInHanging; }
    void SetDontKickTimer(int frames) override { dontKick = frames; }

    // Both the state and the previous one (a hero that stays in its state).
    void Stay(int s) { state = prevState = s; }
    // What the hero's input does on a turn: the camera waits again.
    void Turn(int d)
    {
        desiredDir = dir = d;
        framesToNotUpdate = stepToUpdate = 0;
    }

    int state = 0, prevState = 0, dir = 0, desiredDir = 0, anim = 1;
    int crossbowUses = 0;
    CAniMgr* player = nullptr;
    BOOL walking = 0, inAir = 0;
    int swordOut = 0;
    bool wallOnX = false, wallOnSouth = false, moving = false, platformMoved = false, tarpit = false;
    int groundResult = 2, dirOffset = 0;
    int framesToNotUpdate = 0, stepToUpdate = 0, framesInHanging = 0, dontKick = 0;
};

} // namespace leveltest
