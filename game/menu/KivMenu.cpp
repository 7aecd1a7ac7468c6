/*
 * Sets up the library in a fixed order: the constructor stops all sounds, marks the game as inside
 * the library, initialises it from the kiv folder, sends the game info and enters it. Update hands
 * the library each touch flag the game has raised and clears the flag once delivered, so every
 * event is passed on only once. When the library reports that it is done, the state releases it
 * and goes back. Render lets the library draw first and adds the loading screen only while the
 * library is unloading.
 */
#include "menu/KivMenu.h"

#include <GLES/gl.h>

#include "Game.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "crosspromo/Kiv.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

int m_nDotsCounter;
int Kiv_Counter;

namespace {
enum {
    STRING_LOADING = 1036,
    LOADING_X = 240,
    LOADING_Y = 160,
    SCREEN_W = 480,
    ANIM_FIRST_FRAME = 55,
    ANIM_FRAMES = 3,
    ANIM_X = 430,
    ANIM_Y = 270,
    DOT_FRAMES = 3,
};
const char* const KIV_FOLDER = "/Res/kiv";
const char* const GAME_VERSION = "1.0.2";
const int LIBRARY_LANGUAGES[6] = {0, 2, 3, 4, 5, 1};
} // namespace

int KivMenu::LibraryLanguage(int gameLanguage)
{
    // Game language 5 gives library language 1; -1 (no game or no string manager) or 6 give 0.
    return gameLanguage >= 0 && gameLanguage < 6 ? LIBRARY_LANGUAGES[gameLanguage] : 0;
}

KivMenu::KivMenu()
{
    if (pGame && pGame->pSoundManager)
        pGame->pSoundManager->stopAllSounds(true);
    touchFlashInitTime = touchFlashCurrentTime = cGame::GetTime();
    const int language =
        LibraryLanguage(pGame && pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : -1);
    if (pGame)
        pGame->IsinKiv = true;
    Kiv_init(KIV_FOLDER, KIV_FOLDER);
    KivSendGameInfo(language, GAME_VERSION, KIV_FOLDER);
    Kiv_enter(language);
    m_nDotsCounter = 0;
}

void KivMenu::Update()
{
    m_nDotsCounter = (m_nDotsCounter + 1) % DOT_FRAMES;
    if (pGame->Kiv_Touch_Pressed) {
        Kiv_touchPressed(0, pGame->Kiv_pointX, pGame->Kiv_pointY, 1);
        pGame->Kiv_Touch_Pressed = false;
    }
    if (pGame->Kiv_Touch_Moved) {
        Kiv_touchMoved(0, pGame->Kiv_pointX, pGame->Kiv_pointY);
        pGame->Kiv_Touch_Moved = false;
    }
    if (pGame->Kiv_Touch_Released) {
        Kiv_touchReleased(0, pGame->Kiv_pointX, pGame->Kiv_pointY);
        pGame->Kiv_Touch_Released = false;
    }
    // A false return from Kiv_update ends the visit: the flag is cleared, the library released and
    // texturing switched back on before OnBack leaves the state.
    if (Kiv_update())
        return;
    pGame->IsinKiv = false;
    Kiv_release();
    glEnable(GL_TEXTURE_2D);
    OnBack();
}

void KivMenu::Render()
{
    Kiv_draw();
    if (!isKiv_Unloading())
        return;
    pGame->IsinKiv = false;
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    if (!MenuSprite(SLOT_MENU_SHEET))
        return;
    MenuPaintFrame(SLOT_TITLE_BACKGROUND, 0, 0, 0);
    MenuPaintFrame(SLOT_TITLE_BACKGROUND, 1, 0, 0);
    const u16* loading = getString(STRING_LOADING);
    MenuDrawString(FONT_TITLE, loading, LOADING_X, LOADING_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    int w = 0, h = 0;
    if (Sprite* font = MenuFont(FONT_TITLE))
        font->GetStringSize(loading, &w, &h);
    // At most two dots are written, so the last element stays 0 and ends the string: a counter of
    // 2 draws "..", a counter of 0 draws nothing.
    u16 dots[DOT_FRAMES] = {};
    for (int i = 0; i < m_nDotsCounter && i < DOT_FRAMES - 1; ++i)
        dots[i] = '.';
    // The dots start at the right end of the centred text, at 240 plus half the text's width.
    MenuDrawString(FONT_TITLE, dots, (w + SCREEN_W) / 2, LOADING_Y, ANCHOR_VCENTER);
    MenuPaintFrame(SLOT_MENU_SHEET, ANIM_FIRST_FRAME + Kiv_Counter, ANIM_X, ANIM_Y);
    // The animation cycles through sheet frames 55, 56 and 57.
    Kiv_Counter = (Kiv_Counter + 1) % ANIM_FRAMES;
}
