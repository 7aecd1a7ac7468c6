// The mission load, one step per frame (doLoadLevel): the level descriptor, the
// mission's load stages, its start, minimap and voices, then the in-game sprites,
// the action buttons and the stick.
#include "Game.h"

#include "CPlayerProfile.h"
#include "Game_Mem.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "Level/Level.h"
#include "LevelDescriptor.h"
#include "Lib3D/UpdatableTexture.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "common/StringManager.h"

namespace {
// InitMission(3) returns TEXTURES_ALL_LOADED once its texture loading is done. LAST_LOAD_STEP is
// the final step of doLoadLevel.
enum {
    LAST_LOAD_STEP = 13,
    RENDER_TEXTURE_SIZE = 512,
    TEXTURES_ALL_LOADED = 1001,
    FIRST_LEVEL_SPRITE_SLOT = 79,
    INTERFACE_SPRITE_SLOT = 77,
    SKILL_TREE_SPRITE_SLOT = 76,
    FIRST_321GO_SLOT = 36,
    STICK_X = 70,
    STICK_Y = 235,
};
// Each entry is the first minimap slot of a level, and the mission index is added to it; for
// example, level 2 mission 1 uses slot 84.
const int MINIMAP_SLOTS[NUM_LEVELS] = { 79, 79, 83, 86, 90, 93, 96, 99, 102, 106, 110, 113, 116, 119 };

// The level's per-mission value of an array the descriptor filled, 0 past its end.
int MissionFlag(const u8* flags, const LevelDescriptor* desc, int mission)
{
    // A missing array or a missing descriptor also reads as 0.
    if (!flags || !desc || mission < 0 || mission >= desc->missionsNumber)
        return 0;
    return flags[mission];
}
} // namespace

int cGame::GetMinimapSlot(int level)
{
    // Any level out of range gives -1, which means no minimap sprite.
    return level >= 0 && level < NUM_LEVELS ? MINIMAP_SLOTS[level] : -1;
}

// Each call runs one step, chosen by m_nLevelLoadStep. It returns 1 and advances the step while
// steps remain, 0 when the last step is done, and a negative error with the step left unchanged.
// Step 9 returns 1 without advancing until the textures are done.
int cGame::doLoadLevel(bool bKeepCache, bool bResetTextures)
{
    // The key filter is cleared on every call, not only on the first step.
    m_keyFilter = 0;
    if (!pLevel || nCurrentLevel < 0 || nCurrentLevel >= NUM_LEVELS)
        return -1;
    const int step = m_nLevelLoadStep;
    DbgFreeMem("load step %d: %d free\n", step, GetFreeMem());
    int result = 0;
    switch (step) {
    case 0:
        for (int i = 0; i < NUM_LEVELS; ++i) {
            // Keeping the cache keeps only the current level's descriptor; all the others are
            // deleted.
            if (bKeepCache && i == nCurrentLevel)
                continue;
            delete levelsDescriptor[i];
            levelsDescriptor[i] = nullptr;
        }
        result = SafeLoadLevelDescriptor(nCurrentLevel);
        if (result < 0)
            return result;
        delete m_renderToTex;
        // The render texture is built anew on every load, 512 pixels square.
        m_renderToTex = new CUpdatableTexture(RENDER_TEXTURE_SIZE, RENDER_TEXTURE_SIZE);
        pLevel->ClearMission(bKeepCache, bResetTextures);
        // The mission's objects are read through one open of the library's file.
        pLevel->m_objectsLibrary.HoldFile();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        // Steps 1 to 5 run the mission's load stages 0 to 4.
        result = pLevel->LoadMission(nCurrentMission, step - 1);
        if (result < 0)
            return result;
        break;
    case 6:
        // The texture step counter is reset only when step 6 is entered; steps 7 and 8 keep it.
        m_nLevelLoadTexturesStep = 0;
        [[fallthrough]];
    case 7:
    case 8:
    case 10:
        // Steps 6, 7 and 8 run start stages 0, 1 and 2, and step 10 runs stage 4; stage 3 belongs
        // to step 9.
        result = pLevel->InitMission(step == 10 ? 4 : step - 6);
        if (result < 0)
            return result;
        break;
    case 9:
        result = pLevel->InitMission(3);
        if (result < 0)
            return result;
        // Until the textures are all loaded, step 9 returns without advancing, so it runs again on
        // the next call.
        if (result != TEXTURES_ALL_LOADED)
            return 1;
        break;
    case 11: {
        const LevelDescriptor* desc = GetLevelDescriptor();
        if (pLevel->levelMinimapCoords && desc && nCurrentMission >= 0 && nCurrentMission < desc->missionsNumber) {
            // Each mission has four coordinates, x, y, width and height; mission 2, for example,
            // reads entries 8 to 11.
            const int* c = pLevel->levelMinimapCoords + nCurrentMission * 4;
            m_minimapAreaX = c[0];
            m_minimapAreaY = c[1];
            m_minimapAreaW = c[2];
            m_minimapAreaH = c[3];
        }
        // Every level slot from 79 upwards is released, and then only this mission's minimap slot
        // is requested.
        for (int slot = FIRST_LEVEL_SPRITE_SLOT; slot < NUM_SPRITE_SLOTS; ++slot)
            nSpriteNeeded[slot] = 0;
        m_minimapSpriteID = (s16)GetMinimapSlot(nCurrentLevel);
        m_InterfaceSpriteID = INTERFACE_SPRITE_SLOT;
        m_skillTreeSpriteID = SKILL_TREE_SPRITE_SLOT;
        if (m_minimapSpriteID != -1) {
            m_minimapSpriteID = (s16)(m_minimapSpriteID + nCurrentMission);
            // Five modules is only a placeholder until the last step measures the loaded sprite.
            m_numMinimapModules = 5;
            m_firstMinimapModule = -1;
            m_lastMinimapModule = -1;
        }
        if (m_minimapSpriteID >= 0 && m_minimapSpriteID < NUM_SPRITE_SLOTS)
            nSpriteNeeded[m_minimapSpriteID] = 1;
        // The kill-zone triggers were listed by the mission start (InitMission).
        break;
    }
    case 12:
        if (pSoundManager)
            pSoundManager->LoadVoiceBuffers(nCurrentLevel, nCurrentMission, true, false);
        break;
    case LAST_LOAD_STEP: {
        static const u8 HUD_SLOTS[] = { 24, 25, 26, 30, INTERFACE_SPRITE_SLOT };
        for (u8 slot : HUD_SLOTS)
            nSpriteNeeded[slot] = 1;
        const LevelDescriptor* desc = GetLevelDescriptor();
        const bool interrogation = MissionFlag(pLevel->m_bHasInterrogation, desc, nCurrentMission) != 0;
        const bool pickpocketing = MissionFlag(pLevel->m_bHasPickpocketing, desc, nCurrentMission) != 0;
        if (interrogation)
            nSpriteNeeded[33] = nSpriteNeeded[34] = 1;
        if (pickpocketing)
            nSpriteNeeded[35] = 1;
        // Only missions with interrogation or pickpocketing load a 3-2-1-go sheet, one per
        // language. Language 2 gives slot 38, and an out-of-range language falls back to slot 36.
        if (interrogation || pickpocketing) {
            for (int slot = FIRST_321GO_SLOT; slot <= FIRST_321GO_SLOT + 4; ++slot)
                nSpriteNeeded[slot] = 0;
            int lang = m_pStringManager ? m_pStringManager->GetLanguage() : 0;
            if (lang < 0 || lang > 4)
                lang = 0;
            m_321goSpriteID = (u16)(FIRST_321GO_SLOT + lang);
            nSpriteNeeded[m_321goSpriteID] = 1;
        }
        pLevel->m_objectsLibrary.ReleaseFile();
        pLevel->FindUsedMsgFaces();
        // refreshSprites loads the requested slots, so the minimap can only be measured after this
        // call.
        refreshSprites();
        if (m_minimapSpriteID >= 0 && m_minimapSpriteID < NUM_SPRITE_SLOTS && pSprites && pSprites[m_minimapSpriteID]) {
            int rc[4] = { 0, 0, 0, 0 };
            pSprites[m_minimapSpriteID]->ComputeFrameRect(rc, 0, 0, 0, 0, 0, 0);
            // The minimap's size is the width and height of frame 0's rectangle.
            m_minimapWidth = rc[2] - rc[0];
            m_minimapHeight = rc[3] - rc[1];
            m_numMinimapModules = pSprites[m_minimapSpriteID]->GetModuleCount();
            m_firstMinimapModule = -1;
            m_lastMinimapModule = -1;
        }
        pLevel->m_jumpDisabledTimer = -1;
        pLevel->m_disableActorsCollisions = 0;
        pLevel->m_damageEffectTimer = -1;
        if (m_pPlayerProfile)
            m_pPlayerProfile->UpdateSkillsStatus();
        initKeyZones();
        delete m_pInputJoystick;
        m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, false);
        if (m_pInputJoystick && m_joyBehaviour)
            m_pInputJoystick->EnableSnapping(true);
        // The last step returns 0 without advancing the step counter.
        return 0;
    }
    default:
        return -1;
    }
    // Every other completed step advances by one and reports that more steps remain.
    ++m_nLevelLoadStep;
    return 1;
}
