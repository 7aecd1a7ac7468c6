// The game object with fakes of the level, hero, running-game state and profile,
// on the platform's virtual millisecond clock.
#pragma once
#include <gtest/gtest.h>
#include <string>

#include "CTouchPad.h"
#include "Game.h"
#include "HeadlessGameTest.h"
#include "GameQueries.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "KeyPadWrapper/KeyZone.h"

// The tick counter as the game reads it; assigning a later time advances the
// virtual clock to it.
class TestClock {
public:
    operator int() const { return cGame::GetTime(); }
    TestClock& operator=(int t);
    TestClock& operator+=(int ms) { return *this = *this + ms; }
};
extern TestClock g_testNow;

class FakeHero : public CHeroQueries {
public:
    int state = 0;
    bool dying = false;
    bool swordFight = false;
    bool bossAxe = false, bossCharger = false, bossSgX = false, bossSgY = false;
    int uses[5] = {0, 0, -1, 0, 0};
    int weapon = 2;

    int getState() override { return state; }
    bool IsDying() override { return dying; }
    bool IsCombatSwordState() override { return swordFight; }
    bool OponentIsBOSS_AXE() override { return bossAxe; }
    bool OponentIsBOSS_CHARGER() override { return bossCharger; }
    bool OponentIsBOSS_SG_X() override { return bossSgX; }
    bool OponentIsBOSS_SG_Y() override { return bossSgY; }
    int GetWeaponNumUses(int w) override { return w >= 0 && w < 5 ? uses[w] : 0; }
    int GetSelectedWeapon() override { return weapon; }
};

class FakeLevel : public CLevelQueries {
public:
    FakeHero* hero = nullptr;
    bool cutscene = false;
    int tutorial = 0;
    bool wasTutorial = false;
    int icon = -1;

    CHeroQueries* GetHeroQueries() override { return hero; }
    bool IsCutscenePlaying() override { return cutscene; }
    int GetTutorialActive() override { return tutorial; }
    bool WasTutorialActive() override { return wasTutorial; }
    void SetWasTutorialActive(bool was) override { wasTutorial = was; }
    int GetInteractionIcon() override { return icon; }
};

class FakeRunState : public gxGameState, public CRunStateQueries {
public:
    bool weaponChoice = false;
    int keyToTrigger = 0;

    bool isKindOf(int kind) override { return kind == STATE_KIND_RUN; }
    void Update() override {}
    bool IsWeaponChoiceOpen() override { return weaponChoice; }
    void SetKeyToTrigger(int key) override { keyToTrigger = key; }
};

class FakeProfile : public CProfileCheatQueries {
public:
    u16 orbs = 0, gainedOrbs = 0;
    bool unlockCleared = false;
    int unlockPoints = 0;

    u16 GetTotalOrbs() override { return orbs; }
    void SetTotalOrbs(u16 v) override { orbs = v; }
    u16 GetTotalGainedOrbs() override { return gainedOrbs; }
    void SetTotalGainedOrbs(u16 v) override { gainedOrbs = v; }
    void ClearCheatUnlockLevels() override { unlockCleared = true; }
    void NewUnlockPoint(int, int, int, int) override { ++unlockPoints; }
};

// Finger events of one frame: pointer is the platform's id (0 is the mouse).
struct TouchEvent {
    int type; // TOUCH_EVENT_DOWN, _MOVE, _UP
    int pointer;
    int x, y;
};

class TouchWorld : public qvtest::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Queue(int type, int pointer, int x, int y) { m_touchManager->AddRawTouch(pointer + 1, type, x, y); }
    void Down(int pointer, int x, int y) { Queue(TOUCH_EVENT_DOWN, pointer, x, y); }
    void Move(int pointer, int x, int y) { Queue(TOUCH_EVENT_MOVE, pointer, x, y); }
    void Up(int pointer, int x, int y) { Queue(TOUCH_EVENT_UP, pointer, x, y); }
    // One frame of the pipeline as the frame loop runs it.
    void Frame();
    void Frame(std::initializer_list<TouchEvent> events);
    // A mission: level, hero, running game on top, buttons and (optionally) the stick.
    void EnterMission(bool withStick);

    FakeHero* hero = nullptr;
    FakeLevel* level = nullptr;
    FakeRunState* run = nullptr; // owned by the state stack
    FakeProfile* profile = nullptr;
};
