/*
 * Asks before starting over, drawing the title string over the dialog after the base render. On
 * yes, level and mission go back to 1 and 0, and the profile and the level's continue information
 * are cleared. The difficulty list in new-game mode then replaces this dialog, and the card save
 * is pushed after it.
 */
#include "menu/GS_ConfirmNewGame.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Level/Level.h"
#include "common/StringManager.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "Sprite.h"

namespace {
enum {
    STRING_QUESTION = 81,
    STRING_EXPLANATION = 82,
    STRING_TITLE = 1025,
    STRING_NEW_GAME_TITLE = 86,
};
} // namespace

GS_Confirm_NewGame::GS_Confirm_NewGame() : gxConfirmMsg(GetString(STRING_QUESTION), GetString(STRING_EXPLANATION), nullptr)
{
    m_nLoopMusic = SOUND_TITLE_MUSIC;
}

int GS_Confirm_NewGame::Create()
{
    // Turns any nonzero result from the base Create into -1.
    return gxConfirmMsg::Create() != 0 ? -1 : 0;
}

void GS_Confirm_NewGame::Render()
{
    // The dialog's own background covers the whole screen: the title goes over it.
    MenuPaintFrame(SLOT_SCREEN_BACKGROUND, 0, 0, 0);
    gxConfirmMsg::Render();
    MenuDrawString(FONT_MESSAGE_TITLE, GetString(STRING_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
}

void GS_Confirm_NewGame::OnYes()
{
    pGame->nCurrentLevel = 1;
    pGame->nCurrentMission = 0;
    if (pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->Clear(false);
    if (pGame->pLevel)
        pGame->pLevel->ClearContinueInfo();
    cGame* game = pGame;
    // The save state is pushed after the difficulty list has been set as the new state.
    game->ChangeState(new GS_ChooseDifficulty(GetString(STRING_NEW_GAME_TITLE), false));
    game->PushState(new GS_WriteCardFromMenu(0));
}
