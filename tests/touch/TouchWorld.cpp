#include "TouchWorld.h"

#include <cstring>
#include <new>

#include "DebugCheats.h"

int g_testNow = 100000;
gxGameState* g_testTopState = nullptr;

cGame* g_pGame = nullptr;
CTouchManager* m_touchManager = nullptr;

// The pieces of the game object the input code leans on.
cGame::cGame() {}
cGame::~cGame() {}
cGame* cGame::getGame() { return g_pGame; }
int cGame::GetTime() { return g_testNow; }
gxGameState* cGame::CurrentState() { return g_testTopState; }

namespace {
alignas(cGame) unsigned char s_gameStorage[sizeof(cGame)];
} // namespace

void TouchWorld::SetUp()
{
    memset(s_gameStorage, 0, sizeof(s_gameStorage));
    game = new (s_gameStorage) cGame();
    g_pGame = game;
    m_touchManager = new CTouchManager();
    CTouchPad::Init();
    CTouchPad::SetTapFrames(0);
    game->DisableKeys(0, true);
    g_SheatedWeaponTimer = -1;
    g_bSlowWalk = false;
    g_testNow = 100000;
    g_testTopState = nullptr;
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
    g_testTopState = nullptr;
    delete run;
    delete level;
    delete hero;
    delete profile;
    game->~cGame();
    g_pGame = nullptr;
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
    g_testTopState = run;
    game->initKeyZones();
    if (withStick)
        game->m_pInputJoystick = new CInputJoystick(70, 235, 0, false);
}
