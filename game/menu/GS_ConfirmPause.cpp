/*
 * Three confirmations share GS_Confirm_Pause. m_nFadeCnt is 1 while the question shows and the
 * base menu updates; yes stops all sounds and sets it to 0. From then on each update lowers it by
 * one, and Render switches to the subclass's RenderLeaving. When it reaches -updatesToAction, Act
 * runs once: after 20 updates for back to main, and after 2 for restart or checkpoint reload. Each
 * Act unwinds to the main menu and pushes either a save or a level load.
 */
#include "menu/GS_ConfirmPause.h"

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Level/Level.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/GS_MainMenu.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/UnwindToMainMenu.h"

namespace {
enum {
    STRING_BACK_TO_MAIN = 1049,
    STRING_RESTART = 90,
    STRING_RELOAD = 91,
    STRING_PAUSE_TITLE = 56,
    STRING_LEAVING = 1048,
    STRING_LOADING = 1036,
    FRAME_LEAVING_PANEL = 74,
    MODULE_SPINNER = 12,
    BACK_TO_MAIN_UPDATES = 20,
    RELOAD_UPDATES = 2,
    LEAVING_TEXT_WIDTH = 440,
};

// The mission reloads as the current one.
void KeepCurrentMission(cGame* game)
{
    if (game->pLevel) {
        // The casts keep only the low 8 bits of the game's level and mission numbers.
        game->pLevel->m_nextLevel = (u8)game->nCurrentLevel;
        game->pLevel->m_nextMission = (u8)game->nCurrentMission;
    }
}

// The loading screen shared by restart and reload. The loading label is centred on x 240, a dot is
// drawn at x 240 + w/2 where the label ends, and a spinner module sits at 400, 260.
void RenderReloading()
{
    MenuPaintFrame(SLOT_LOADING_BACKGROUND, 0, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    Sprite* font = MenuFont(FONT_TITLE);
    const u16* label = GetString(STRING_LOADING);
    if (font && label) {
        font->DrawString(label, 240, 120, ANCHOR_HCENTER | ANCHOR_VCENTER);
        int w = 0, h = 0;
        font->GetStringSize(label, &w, &h);
        static const u16 DOT[2] = { '.', 0 };
        font->DrawString(DOT, (w + 480) / 2, 88, ANCHOR_VCENTER);
    }
    if (Sprite* sheet = MenuSprite(SLOT_MENU_SHEET))
        sheet->PaintModule(MODULE_SPINNER, 400, 260, 41, 37, 0, 1.0f, 1.0f);
}
} // namespace

GS_Confirm_Pause::GS_Confirm_Pause(int question, int updatesToAction)
    : gxConfirmMsg(GetString(question), nullptr, nullptr), m_nFadeCnt(1), m_nUpdatesToAction(updatesToAction)
{
    Render();
}

void GS_Confirm_Pause::Update()
{
    // While the question shows, the base menu handles input and nothing counts down.
    if (m_nFadeCnt > 0) {
        gxMenu::Update();
        return;
    }
    // With 2 updates to action: yes sets 0, the next update gives -1, and the one after gives -2,
    // when Act runs. Later updates go lower and never match again.
    if (--m_nFadeCnt == -m_nUpdatesToAction)
        Act();
}

void GS_Confirm_Pause::Render()
{
    if (m_nFadeCnt <= 0) {
        RenderLeaving();
        return;
    }
    MenuPaintFrame(SLOT_FROZEN_SCENE, 0, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_DIALOG_FRAME, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(STRING_PAUSE_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    gxConfirmMsg::Render();
}

void GS_Confirm_Pause::OnYes()
{
    // A second yes after the first does nothing.
    if (m_nFadeCnt <= 0)
        return;
    MenuStopAllSounds();
    MenuPlaySound(SOUND_MENU_CONFIRM);
    m_nFadeCnt = 0;
}

void GS_Confirm_Pause::OnNo()
{
    // No is ignored after yes; otherwise the dialog renders once more before the base OnNo.
    if (m_nFadeCnt <= 0)
        return;
    Render();
    gxConfirmMsg::OnNo();
}

GS_Confirm_BackToMain::GS_Confirm_BackToMain() : GS_Confirm_Pause(STRING_BACK_TO_MAIN, BACK_TO_MAIN_UPDATES) {}

void GS_Confirm_BackToMain::Act()
{
    cGame* game = pGame;
    // The game is left for the menu before the unwind; the main menu then starts on item 0, and
    // the save state is pushed last.
    game->quitGameToMenu();
    if (GS_MainMenu* menu = UnwindToMainMenu())
        menu->SetSelectedItem(0);
    game->PushState(new GS_WriteCardFromMenu(-16));
}

void GS_Confirm_BackToMain::RenderLeaving()
{
    if (MenuSprite(SLOT_LOADING_BACKGROUND))
        MenuPaintFrame(SLOT_LOADING_BACKGROUND, 1, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_LEAVING_PANEL, 240, 140);
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_LEAVING_PANEL, rc);
    if (Sprite* font = MenuFont(FONT_SMALL))
        if (const u16* text = GetString(STRING_LEAVING))
            font->DrawWrappedPage(text, 240, 140 + (rc[3] - rc[1]) / 2, LEAVING_TEXT_WIDTH, ANCHOR_HCENTER);
}

GS_Confirm_RestartMission::GS_Confirm_RestartMission() : GS_Confirm_Pause(STRING_RESTART, RELOAD_UPDATES) {}

void GS_Confirm_RestartMission::Act()
{
    cGame* game = pGame;
    KeepCurrentMission(game);
    // The next level and mission are set to the current ones before the restart load begins.
    game->StartLevelLoad_RestartCurrent();
    UnwindToMainMenu();
    game->PushState(new GS_LoadLevel(true, -16, false, false));
}

void GS_Confirm_RestartMission::RenderLeaving()
{
    RenderReloading();
}

GS_Confirm_ReloadCheckpoint::GS_Confirm_ReloadCheckpoint() : GS_Confirm_Pause(STRING_RELOAD, RELOAD_UPDATES) {}

void GS_Confirm_ReloadCheckpoint::Act()
{
    cGame* game = pGame;
    KeepCurrentMission(game);
    game->StartLevelLoad_RestoreFromCheckpoint(1);
    UnwindToMainMenu();
    // Mirrors the restart, but loads from the checkpoint, and the third GS_LoadLevel flag is true.
    game->PushState(new GS_LoadLevel(true, -16, true, false));
}

void GS_Confirm_ReloadCheckpoint::RenderLeaving()
{
    RenderReloading();
}
