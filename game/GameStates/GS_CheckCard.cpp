/*
 * Checks the save data on the first Update and picks a follow-up screen from the load result; once
 * the state has left STATE_CHECK, the next Update replaces it by the main menu.
 */
#include "GameStates/GS_CheckCard.h"

#include "Game.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Storage/StorageMgr.h"
#include "menu/GS_MainMenu.h"

namespace {
enum {
    LOAD_SHORT_READ = -100,
    LOAD_DAMAGED = -101,
    LOAD_NO_FILE = -102,
    STRING_READ_FAILED = 76,
};
} // namespace

void GS_CheckCard::Update()
{
    cGame* game = pGame;
    // This branch also runs when a pushed screen pops back to this state.
    if (m_nState != STATE_CHECK) {
        game->ChangeState(new GS_MainMenu());
        return;
    }
    StorageMgr* storage = game->pStoreManager;
    // Without a storage manager the result is 0, so LOAD_NO_FILE below always has a non-null
    // storage.
    const int result = storage ? storage->LoadFromFile() : 0;
    switch (result) {
    case LOAD_DAMAGED:
        m_nState = STATE_DONE;
        game->PushState(new GS_BackupMemoryCorrupt());
        break;
    case LOAD_SHORT_READ:
        // A short read replaces this state outright, so no main menu follows from here.
        game->ChangeState(new GS_BackupMemoryError(getString(STRING_READ_FAILED)));
        break;
    case LOAD_NO_FILE:
        storage->ClearAllPacks();
        m_nState = STATE_DONE;
        game->PushState(new GS_WriteCardFromMenu(0));
        break;
    // Success and any unlisted code lead to the main menu on the next frame.
    default:
        m_nState = STATE_DONE;
        break;
    }
}
