/*
 * Pops states until a main menu is on top or the stack is empty, pushes a new main menu only in
 * the empty case, and returns the top as a main menu.
 */
#include "menu/UnwindToMainMenu.h"

#include "Game.h"
#include "menu/GS_MainMenu.h"

GS_MainMenu* UnwindToMainMenu()
{
    cGame* game = g_pGame;
    while (game->CurrentState() && !game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU))
        game->PopState();
    if (!game->CurrentState())
        game->PushState(new GS_MainMenu());
    gxGameState* top = game->CurrentState();
    return top && top->isKindOf(STATE_KIND_MAIN_MENU) ? static_cast<GS_MainMenu*>(top) : nullptr;
}
