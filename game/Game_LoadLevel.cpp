// Level descriptors of the game object, one per level, read from the level archives;
// and the preparation of a mission load (the clear of the old mission).
#include "Game.h"

#include "Level/Level.h"
#include "LevelDescriptor.h"

const int WORLD_MAP_ANIMS[14] = { -1, -1, 1, -1, 3, 4, -1, 6, 7, 8, 9, -1, 11, 13 };

int cGame::LoadLevelDescriptor(int level)
{
    if (level < 0 || level >= NUM_LEVELS)
        return -3;
    // The running mission receives the level's minimap and minigame tables.
    return LevelDescriptor::LoadInto(levelsDescriptor[level], levelsFileName[level], m_fileHeader, pLevel);
}

int cGame::SafeLoadLevelDescriptor(int level)
{
    if (level < 0 || level >= NUM_LEVELS)
        return -3;
    return LevelDescriptor::SafeLoadInto(levelsDescriptor[level], levelsFileName[level], m_fileHeader, pLevel);
}

bool cGame::StartLevelLoad(int level, int mission)
{
    if (pLevel)
        pLevel->ClearContinueInfo();
    const bool changingLevel = level != nCurrentLevel;
    nCurrentLevel = level;
    nCurrentMission = mission;
    if (pLevel)
        pLevel->m_isContinuing = 0;
    return startLevelLoad(changingLevel, false, true);
}

bool cGame::StartLevelLoad_RestartCurrent()
{
    if (pLevel) {
        pLevel->ClearContinueInfo();
        pLevel->m_isContinuing = 0;
    }
    return startLevelLoad(false, false, false);
}

bool cGame::StartLevelLoad_RestoreFromCheckpoint(BOOL bKeepCache)
{
    if (pLevel)
        pLevel->m_isContinuing = 1;
    return startLevelLoad(false, bKeepCache, false);
}

bool cGame::startLevelLoad(BOOL changingLevel, BOOL bKeepCache, bool bResetTextures)
{
    if (pLevel)
        pLevel->ClearMission(bKeepCache, bResetTextures);
    // The mission's sprites: the logo, the in-game sheets and the minigame sheets.
    static const u8 MISSION_SLOTS[] = { 1, 15, 16, 19, 20, 22, 23, 33, 34, 35 };
    for (u8 slot : MISSION_SLOTS)
        nSpriteNeeded[slot] = 0;
    for (int slot = 36; slot <= 40; ++slot)
        nSpriteNeeded[slot] = 0;
    for (int slot = 44; slot <= 74; ++slot)
        nSpriteNeeded[slot] = 0;
    refreshSprites();
    if (changingLevel && nCurrentLevel >= 0 && nCurrentLevel < NUM_LEVELS && WORLD_MAP_ANIMS[nCurrentLevel] != -1)
        return false;
    return true;
}
