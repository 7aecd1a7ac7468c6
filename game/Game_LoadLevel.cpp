// Level descriptors of the game object: one per level, read from the level archives.
#include "Game.h"

#include "Level/Level.h"
#include "LevelDescriptor.h"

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
