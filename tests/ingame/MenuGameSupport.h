// The menu tests' game object with what the start-up's loading adds before a
// mission can run: the level (without a mission) and the storage of the saves.
#pragma once
#include <gtest/gtest.h>

#include "Game.h"
#include "Level/Level.h"
#include "Storage/StorageMgr.h"

namespace ingametest {

inline void AddLevelAndStorage(cGame* game)
{
    game->pLevel = new Level();
    ASSERT_EQ(game->pLevel->Init(), 0);
    game->pStoreManager = new StorageMgr();
    ASSERT_EQ(game->pStoreManager->Init(), 0);
    game->pStoreManager->ClearAllPacks();
}

} // namespace ingametest
