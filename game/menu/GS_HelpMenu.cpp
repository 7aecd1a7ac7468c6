/*
 * Shows the help screen one page at a time. Create registers the back and next touch rectangles
 * and starts at the first page. Taps reach OnMouseAction only while m_nMenuState is idle: next
 * advances the page and wraps, and back saves the profile and pops the state. Render repaints
 * everything each frame, passing the page number straight to GetString as the id of the body text.
 */
#include "menu/GS_HelpMenu.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameSprites.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    RECT_CAPACITY = 2,
    STRING_TITLE = 1041,
    STRING_BACK = 1053,
    FRAME_PICTURE = 90,
    FRAME_NEXT = 24,
    FRAME_NEXT_PRESSED = 25,
    FRAME_BACK = 0,
    FRAME_BACK_PRESSED = 1,
    BUTTON_Y = 318,
    TEXT_Y = 60,
    TEXT_Y_JAPANESE = 65,
    TEXT_WIDTH = 460,
    TEXT_LINE_SPACING = 8,
};

// True when the first touch point lies inside r, edges included; a null rectangle gives false.
bool PointerOn(const RectEntry* r)
{
    int x = CTouchPad::GetX(0), y = CTouchPad::GetY(0);
    return r && x >= r->x1 && x <= r->x2 && y >= r->y1 && y <= r->y2;
}
} // namespace

GS_HelpMenu::GS_HelpMenu(bool bFromIngame) : m_nHelpPage(HELP_PAGE_FIRST), m_bFromIngame(bFromIngame) {}

int GS_HelpMenu::Create()
{
    // Each failing step returns its own code: -11 for the rectangle store, -6 for back and -7 for
    // next.
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    if (!AddRectangle(RECT_ID_BACK, 20, 289, 75, 31))
        return -6;
    if (!AddRectangle(RECT_ID_NEXT, 385, 289, 75, 31))
        return -7;
    MenuPaintFrame(MenuSprite(SLOT_MENU_BACKGROUND) ? SLOT_MENU_BACKGROUND : SLOT_FROZEN_SCENE, 0, 0, 0);
    m_nHelpPage = HELP_PAGE_FIRST;
    m_nMenuState = MAIN_MENU_IDLE;
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    return 0;
}

void GS_HelpMenu::Resume()
{
    m_nMenuState = MAIN_MENU_IDLE;
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}

void GS_HelpMenu::OnMouseAction(int rectId)
{
    if (m_nMenuState != MAIN_MENU_IDLE)
        return;
    if (rectId == RECT_ID_BACK) {
        OnBack();
        return;
    }
    if (rectId == RECT_ID_NEXT) {
        MenuPlaySound(SOUND_MENU_CONFIRM);
        // Wraps at the end, so page 1148 (HELP_PAGE_LAST) goes back to 1144, while 1145 becomes
        // 1146.
        m_nHelpPage = m_nHelpPage >= HELP_PAGE_LAST ? HELP_PAGE_FIRST : m_nHelpPage + 1;
    }
    // The base handler still receives the next tap after the page has changed; back returned
    // above.
    gxMainMenu::OnMouseAction(rectId);
}

void GS_HelpMenu::OnBack()
{
    if (pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->SaveProfile();
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

void GS_HelpMenu::PaintButtons(bool animateButtonNext)
{
    RectEntry* next = FindRect(RECT_ID_NEXT);
    RectEntry* back = FindRect(RECT_ID_BACK);
    if (next) {
        // With animateButtonNext the button blinks on frames where the counter's low four bits are
        // 0 to 6: counter 37 gives 5 and is lit, counter 40 gives 8 and is not. Render passes
        // false, so there only a touch lights it.
        bool lit = PointerOn(next) || (animateButtonNext && (pGame->_nFrameCounter & 15) <= 6);
        MenuPaintFrame(SLOT_HELP_BUTTONS, lit ? FRAME_NEXT_PRESSED : FRAME_NEXT, next->x2, BUTTON_Y);
    }
    if (back) {
        MenuPaintFrame(SLOT_HELP_BUTTONS, PointerOn(back) ? FRAME_BACK_PRESSED : FRAME_BACK, back->x1, BUTTON_Y);
        MenuDrawString(FONT_BUTTON, GetString(STRING_BACK), (back->x1 + back->x2) / 2 + 9, (back->y1 + back->y2) / 2 - 4,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}

void GS_HelpMenu::Render()
{
    // Title music is kept only when the screen was opened from the front end.
    if (!m_bFromIngame)
        MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(MenuSprite(SLOT_MENU_BACKGROUND) ? SLOT_MENU_BACKGROUND : SLOT_FROZEN_SCENE, 0, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(STRING_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_PICTURE, 240, 100);
    if (Sprite* font = MenuFont(FONT_SMALL)) {
        // Japanese text starts 5 pixels lower; without a string manager, language 0 is used.
        int language = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : 0;
        // Spacing is changed for this one draw and reverted after it, so later draws with the font
        // are unaffected.
        font->SetLineSpacing(TEXT_LINE_SPACING);
        font->DrawWrappedPage(GetString(m_nHelpPage), 240, language == LANGUAGE_JAPANESE ? TEXT_Y_JAPANESE : TEXT_Y,
                              TEXT_WIDTH, ANCHOR_HCENTER);
        font->RevertLineSpacing();
    }
    PaintButtons(false);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}
