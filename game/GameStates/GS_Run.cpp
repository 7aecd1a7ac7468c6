/*
 * Runs the mission. Create registers GameLevelStates as the level's handler and adds five touch
 * areas. Update adds a queued key to the pressed keys, and Render draws the 3D scene, or the
 * tutorial layers while a tutorial is active. OnMouseAction routes taps to the skill screens,
 * weapon select, the in-game menu and message skipping. The static key and the globals g_bUpdate
 * and g_bDrawInTexture carry state between frames and pushed states.
 */
#include "GameStates/GS_Run.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Game.h"
#include "menu/GS_InGameMenu.h"
#include "GameStates/GS_WeaponSelect.h"
#include "GameStates/GS_LevelStates.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"
#include "menu/skills/SkillScreens.h"

// Static, so any code can queue a key mask for the next Update; the constructor clears it.
int GS_Run::m_nKeyToTrigger = 0;

namespace {
enum { SOUND_MESSAGE_SKIP = 105, MESSAGE_SKIP_DELAY = 25 };

bool HasAnyWeapon(const CActorHero* hero)
{
    // True when any weapon slot has a non-zero use count.
    for (int w = 0; w < CActorHero::NUM_WEAPONS; ++w)
        if (hero->m_weaponNumUses[w] != 0)
            return true;
    return false;
}
} // namespace

GS_Run::GS_Run(bool bInit) : m_nWeaponState(0), m_bInit(bInit)
{
    g_bUpdate = true;
    m_nKeyToTrigger = 0;
}

GS_Run::~GS_Run()
{
    // The handler is cleared only if it is still this game's instance, so a handler set elsewhere
    // stays.
    if (pGame && pGame->pLevel && pGame->pLevel->m_pStates == &GameLevelStates::s_instance)
        pGame->pLevel->m_pStates = nullptr;
}

int GS_Run::Create()
{
    if (pGame->pLevel)
        pGame->pLevel->m_pStates = &GameLevelStates::s_instance;
    // Each failed step returns its own negative code.
    if (!CreateRects(5))
        return -1;
    if (!AddRectangle(RECT_ID_SKILL_TREE, 0, 0, 0, 0))
        return -2;
    if (!AddRectangle(RECT_ID_UPGRADES, 0, 0, 0, 0))
        return -3;
    // Only the message-skip and pause areas have a size; the other three stay zero-sized here and
    // in Update.
    if (!AddRectangle(RECT_ID_MESSAGE_SKIP, 208, 218, 72, 42))
        return -5;
    if (!AddRectangle(RECT_ID_PAUSE, 0, 0, 50, 40))
        return -6;
    if (!AddRectangle(RECT_ID_WEAPON_BUTTON, 0, 0, 0, 0))
        return -8;
    return 0;
}

void GS_Run::Update()
{
    // On an interrupt the queued key waits for a later frame.
    if (pGame->CheckIGM_Interrupt())
        return;
    if (m_nKeyToTrigger) {
        // The key is added to the pressed keys for one frame only, then cleared.
        pGame->_keysPressed |= m_nKeyToTrigger;
        m_nKeyToTrigger = 0;
    }
    AdjustRectangle(RECT_ID_SKILL_TREE, 0, 0, 0, 0);
    AdjustRectangle(RECT_ID_UPGRADES, 0, 0, 0, 0);
    AdjustRectangle(RECT_ID_WEAPON_BUTTON, 0, 0, 0, 0);
}

void GS_Run::Render()
{
    Level* level = pGame->pLevel;
    // The first render after a load runs once: it fades in, requests interface and minimap
    // refreshes, saves the game and resets the saved mission timer.
    if (m_bInit) {
        m_bInit = 0;
        pGame->InitFadeScreen(2, -8, 1, 0);
        pGame->m_refreshInterface = 1;
        pGame->m_NeedsMinimapUpdate = 1;
        if (level) {
            level->SaveGame(0, 0);
            level->m_savedMissionTimer = -1;
        }
    }
    if (!level || level->m_nTutorialActive == 0) {
        pGame->drawScene3D(g_bUpdate);
        return;
    }
    // While a tutorial is active, the background effect, bottom screen and key zones are drawn
    // instead of the scene.
    g_bDrawInTexture = true;
    pGame->PaintLevelBackgroundEffect(true);
    pGame->PaintBottomScreen();
    pGame->drawKeyZones(true);
}

void GS_Run::Resume()
{
    // Clearing the weapon state lets the weapon button open the selection again after it closes.
    m_nWeaponState = 0;
}

void GS_Run::DoResume()
{
    pGame->m_NeedsMinimapUpdate = 1;
    // One frame is rendered with updates off; g_bUpdate is then set true whatever it was before.
    g_bUpdate = false;
    Render();
    g_bUpdate = true;
}

void GS_Run::ForceTerminate()
{
    if (pGame->pLevel)
        pGame->pLevel->ClearMission(false, true);
}

void GS_Run::OnMouseAction(int id)
{
    Level* level = pGame->pLevel;
    if (!level)
        return;
    CActorHero* hero = level->HeroActor();
    switch (id) {
    case RECT_ID_SKILL_TREE:
        OpenSkillTree(pGame);
        break;
    case RECT_ID_UPGRADES:
        OpenUpgrades(pGame);
        break;
    case RECT_ID_WEAPON_BUTTON:
        // Weapon select needs a living hero, no selection in progress and at least one weapon;
        // updates stop and m_nWeaponState stays 1 until Resume.
        if (hero && !hero->IsDying() && m_nWeaponState == 0 && HasAnyWeapon(hero)) {
            m_nWeaponState = 1;
            g_bDrawInTexture = true;
            g_bUpdate = false;
            pGame->PushState(new GS_WeaponSelect());
        }
        break;
    case RECT_ID_PAUSE:
        // Pause is refused while the level is switching or the hero is missing, dead or failed.
        if (!level->m_switchingLevels && hero && hero->getState() != ZabrinState::DEAD &&
            hero->getState() != ZabrinState::FAILURE)
            pGame->PushState(new GS_InGameMenu());
        break;
    case RECT_ID_MESSAGE_SKIP:
        // In a cutscene the cutscene manager skips the message; otherwise the skip needs a timer
        // above 25 (e.g. 26) and plays sound 105.
        if (level->m_isMessageActive) {
            if (level->IsCutscenePlaying()) {
                level->m_cutsceneMgr.m_skippingMessage = 1;
            } else if (level->m_skipMessageTimer > MESSAGE_SKIP_DELAY) {
                level->m_skipMessage = 1;
                if (level->pSoundManager)
                    level->pSoundManager->playSound(SOUND_MESSAGE_SKIP, 0);
            }
        } else if (level->m_canTargetMinimapNPC) {
            level->m_checkForYselsTargetNPC = 1;
        }
        break;
    case RECT_ID_NONE:
        if (level->m_canTargetMinimapNPC)
            level->m_checkForYselsTargetNPC = 1;
        break;
    default:
        break;
    }
}
