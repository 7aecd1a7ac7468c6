/*
 * Gives the touch tests their world. SetUp adds a fresh CTouchManager to the headless game,
 * reinitialises the pad with a tap countdown of 0 and clears the walk, weapon-timer and cheat
 * globals. Frame runs one pipeline step: the manager's ProcessRawData, then the game's UpdateKeys.
 * EnterMission pushes a fake run state before initKeyZones. TearDown frees key zones, joystick and
 * manager before the state stack and the fakes.
 */
#include "TouchWorld.h"

#include <cstring>

#include "DebugCheats.h"
#include "osp/Base.h"

TestClock g_testNow;

TestClock& TestClock::operator=(int t)
{
    int now = cGame::GetTime();
    EXPECT_GE(t, now) << "the clock only moves forward";
    // Sleeping on the platform thread moves the clock forward by t - now; an equal time sleeps
    // nothing.
    if (t > now)
        Osp::Base::Runtime::Thread::Sleep(t - now);
    return *this;
}

void TouchWorld::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(HeadlessGameTest::SetUp());
    m_touchManager = new CTouchManager();
    CTouchPad::Init();
    CTouchPad::SetTapFrames(0);
    game->DisableKeys(0, true);
    g_SheatedWeaponTimer = -1;
    g_bSlowWalk = false;
    cheatsIsTouched = false;
    memset(cheatsTimer, 0, sizeof(cheatsTimer));
    cheatsString[0] = 0;
    g_bCheatGodMode = g_bCheatGhostMode = g_bCheatUnlock = false;
}

void TouchWorld::TearDown()
{
    game->destroyKeyZones();
    delete game->m_pInputJoystick;
    game->m_pInputJoystick = nullptr;
    delete m_touchManager;
    m_touchManager = nullptr;
    game->ClearStateStack();
    run = nullptr;
    delete level;
    delete hero;
    delete profile;
    HeadlessGameTest::TearDown();
}

void TouchWorld::Frame()
{
    m_touchManager->ProcessRawData();
    game->UpdateKeys();
}

void TouchWorld::Frame(std::initializer_list<TouchEvent> events)
{
    for (const TouchEvent& e : events)
        Queue(e.type, e.pointer, e.x, e.y);
    Frame();
}

void TouchWorld::EnterMission(bool withStick)
{
    hero = new FakeHero();
    level = new FakeLevel();
    level->hero = hero;
    run = new FakeRunState();
    game->PushState(run);
    game->initKeyZones();
    if (withStick)
        game->m_pInputJoystick = new CInputJoystick(70, 235, 0, false);
}
