// Leaving a running mission for the menus.
#include "Game.h"

#include "KeyPadWrapper/CInputJoystick.h"
#include "Level/Level.h"
#include "Lib3D/UpdatableTexture.h"
#include "Sound/SoundManager.h"
#include "common/StringManager.h"

namespace {
enum { MENU_STRING_PACK = 44 };
} // namespace

// Undoes a mission load: the mission, render texture, mission sprites, voices, stick and buttons
// all go. Load step 13 rebuilds the buttons and the stick.
void cGame::quitGameToMenu()
{
    if (pLevel)
        pLevel->ClearMission(0, true);
    delete m_renderToTex;
    m_renderToTex = nullptr;
    // The mission's sprites go, the menus' backgrounds come back.
    static const u8 MISSION_SLOTS[] = { 1, 24, 25, 26, 30, 33, 34, 35, 77 };
    for (u8 slot : MISSION_SLOTS)
        nSpriteNeeded[slot] = 0;
    for (int slot = 36; slot <= 40; ++slot)
        nSpriteNeeded[slot] = 0;
    for (int slot = 44; slot <= 74; ++slot)
        nSpriteNeeded[slot] = 0;
    // Every level slot from 79 upwards is released, which also frees the minimap.
    for (int slot = 79; slot < NUM_SPRITE_SLOTS; ++slot)
        nSpriteNeeded[slot] = 0;
    // These menu sheets, which startLevelLoad released, are requested again; the single
    // refreshSprites below both frees and loads.
    static const u8 MENU_SLOTS[] = { 15, 16, 19, 20, 22, 23 };
    for (u8 slot : MENU_SLOTS)
        nSpriteNeeded[slot] = 1;
    refreshSprites();
    if (m_pStringManager) {
        m_pStringManager->UsePack(MENU_STRING_PACK);
        // The menu string pack is made current before its packs are refreshed.
        m_pStringManager->RefreshPacks(1);
    }
    if (pSoundManager)
        pSoundManager->UnloadVoiceBuffers();
    delete m_pInputJoystick;
    m_pInputJoystick = nullptr;
    destroyKeyZones();
}
