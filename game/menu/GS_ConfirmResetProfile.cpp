/*
 * On yes, the profile is cleared with Clear(true) and its last next level, last next mission and
 * last unlocked movie are reset. The level's continue information and all store packs are cleared
 * too. A message box then replaces the dialog, and the card save is pushed after it.
 */
#include "menu/GS_ConfirmResetProfile.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Level/Level.h"
#include "Storage/StorageMgr.h"
#include "common/StringManager.h"
#include "menu/GS_Confirm_Text.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    STRING_QUESTION = 92,
    STRING_EXPLANATION = 93,
    STRING_DONE = 1149,
};
} // namespace

GS_ConfirmResetProfile::GS_ConfirmResetProfile()
    : gxConfirmMsg(GetString(STRING_QUESTION), GetString(STRING_EXPLANATION), nullptr)
{
    m_nLoopMusic = SOUND_TITLE_MUSIC;
}

void GS_ConfirmResetProfile::OnYes()
{
    if (CPlayerProfile* profile = pGame->m_pPlayerProfile) {
        profile->Clear(true);
        profile->m_LastNextLevel = -1;
        profile->m_LastNextMission = 0;
        // With 0, CombatTutorial reaches only its first movie unless the profile's refresh raises
        // the count.
        profile->m_lastUnlockedCombatMovie = 0;
    }
    if (pGame->pLevel)
        pGame->pLevel->ClearContinueInfo();
    if (pGame->pStoreManager)
        pGame->pStoreManager->ClearAllPacks();
    MenuPlaySound(SOUND_MENU_CONFIRM);
    cGame* game = pGame;
    game->ChangeState(new GS_Confirm_Text(nullptr, GetString(STRING_DONE)));
    game->PushState(new GS_WriteCardFromMenu(0));
}
