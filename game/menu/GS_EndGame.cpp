/*
 * The end-of-campaign screen. Create leaves the game for the menu, and Render shows a
 * congratulation with a blinking prompt; the text differs once hard mode is unlocked. The select
 * key runs Next, which unlocks hard mode, unwinds to the main menu on item 1, clears the game and
 * pushes the save.
 */
#include "menu/GS_EndGame.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/GS_MainMenu.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/UnwindToMainMenu.h"

namespace {
enum {
    STRING_CONGRATULATIONS = 94,
    STRING_CONGRATULATIONS_AGAIN = 96,
    STRING_PROMPT = 171,
    LINE_SPACING = 6,
    TEXT_WIDTH = 190,
    PROMPT_WIDTH = 470,
    COUNTER_WRAP = 100000,
};
} // namespace

int GS_EndGame::Create()
{
    pGame->quitGameToMenu();
    m_nCnt = 0;
    return 0;
}

void GS_EndGame::Update()
{
    // The counter wraps back to 0 after 100000, keeping the blink arithmetic in range.
    if (++m_nCnt > COUNTER_WRAP)
        m_nCnt = 0;
    if (pGame->_keysPressed & Key_DS_A)
        Next();
}

void GS_EndGame::Render()
{
    // Without the menu background sprite, the frozen scene is painted instead.
    if (MenuSprite(SLOT_MENU_BACKGROUND))
        MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    else
        MenuPaintFrame(SLOT_FROZEN_SCENE, 0, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_DIALOG_FRAME, 0, 0);
    Sprite* font = MenuFont(FONT_SMALL);
    if (!font)
        return;
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    // Next unlocks hard mode, so any later end of the campaign shows the other congratulation.
    const bool again = profile && profile->IsHardModeUnlocked();
    font->SetLineSpacing(LINE_SPACING);
    if (const u16* text = GetString(again ? STRING_CONGRATULATIONS_AGAIN : STRING_CONGRATULATIONS))
        font->DrawWrappedPage(text, 240, 160, TEXT_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
    // The prompt blinks in halves of 10 updates: it shows for counts 10..19, 30..39 and so on.
    if ((m_nCnt / 10) % 2 == 1)
        if (const u16* prompt = GetString(STRING_PROMPT))
            font->DrawWrappedPage(prompt, 240, 298, PROMPT_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
    font->RevertLineSpacing();
}

void GS_EndGame::Next()
{
    cGame* game = pGame;
    // Hard mode is unlocked before the main menu comes back.
    if (game->m_pPlayerProfile)
        game->m_pPlayerProfile->UnlockHardMode();
    if (GS_MainMenu* menu = UnwindToMainMenu())
        menu->SetSelectedItem(1);
    if (game->pLevel)
        game->pLevel->ClearGame();
    game->PushState(new GS_WriteCardFromMenu(0));
}
