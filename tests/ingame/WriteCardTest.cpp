// Saving from the menus: the flag that asks for a save stays set until a save has
// succeeded, and the save-error message is dismissed with a tap.
#include <gtest/gtest.h>

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "HeadlessGameTest.h"
#include "Storage/StorageMgr.h"

using WriteCard = qvtest::HeadlessGameTest;

TEST_F(WriteCard, AFailedSaveKeepsTheRequestAndItsMessageIsDismissed)
{
    CPlayerProfile* profile = game->m_pPlayerProfile;
    ASSERT_NE(profile, nullptr);
    profile->m_NeedsCardSave = true;
    StorageMgr* storage = game->pStoreManager;
    game->pStoreManager = nullptr; // no storage block: the save fails

    game->PushState(new GS_WriteCardFromMenu(-4));
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_SAVE));
    EXPECT_FALSE(game->CurrentState()->isKindOf(STATE_KIND_HALT));
    EXPECT_TRUE(profile->m_NeedsCardSave) << "kept until the result is known";
    game->CurrentState()->Update();
    auto* error = dynamic_cast<GS_BackupMemoryError*>(game->CurrentState());
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(profile->m_NeedsCardSave);
    error->OnMouseAction(RECT_ID_BACK);
    EXPECT_EQ(game->CurrentState(), nullptr);

    if (!storage) {
        storage = new StorageMgr();
        ASSERT_EQ(storage->Init(), 0);
    }
    game->pStoreManager = storage;
    game->PushState(new GS_WriteCardFromMenu(0));
    game->CurrentState()->Update();
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_FALSE(profile->m_NeedsCardSave);
}
