/*
 * Create builds three items and their rectangles in the order of the ids table, so item i and
 * rectangle i match. Yes and no are stacked around the screen centre, and ok gets a zero-size
 * rectangle off screen. Render keeps an optional loop music alive, draws each button lit when
 * hovered with its label centred, and then draws the question. Yes and no write the caller's
 * answer byte when one is given, play a sound and pop the state.
 */
#include "menu/gxConfirmMsg.h"

#include "Game.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    ITEM_COUNT = 3,
    YES_CENTRE_Y = 220,
    BUTTON_GAP = 10,
    OK_HIDDEN_X = 580,
    OK_HIDDEN_Y = 420,
    QUESTION_Y = 128,
};
const int CONFIRM_IDS[ITEM_COUNT] = {CONFIRM_ITEM_YES, CONFIRM_ITEM_NO, CONFIRM_ITEM_OK};
} // namespace

gxConfirmMsg::gxConfirmMsg(u16* szMessage, u16* szExplanation, u8* bConfirm)
    : gxMenu(0), m_nLoopMusic(-1), m_szMessage(szMessage), m_szExplanation(szExplanation), m_bConfirmed(bConfirm),
      m_nCurrentFrameSelected(0)
{
}

int gxConfirmMsg::Create()
{
    if (gxMenu::CreateItems(ITEM_COUNT) != 0)
        return -1;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = (u32)CONFIRM_IDS[i];
        m_pItems[i].value = FRAME_DIALOG_BUTTON;
        m_pItems[i].text = GetString(CONFIRM_IDS[i]);
    }
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_DIALOG_BUTTON, rc);
    // a and b are half the button frame's width and height. Yes is centred at (240, 220), and no
    // is centred one button height plus 10 pixels lower. For a 100x30 frame, yes spans y 205..235
    // and no is centred at 260.
    int a = (rc[2] - rc[0]) >> 1, b = (rc[3] - rc[1]) >> 1;
    int y = YES_CENTRE_Y;
    if (!AddRectangle(CONFIRM_ITEM_YES, 240 - a, y - b, 2 * a, 2 * b))
        return -101;
    y += 2 * b + BUTTON_GAP;
    if (!AddRectangle(CONFIRM_ITEM_NO, 240 - a, y - b, 2 * a, 2 * b))
        return -100;
    if (!AddRectangle(CONFIRM_ITEM_OK, OK_HIDDEN_X, OK_HIDDEN_Y, 0, 0))
        return -99;
    // The selection starts on no, which is item 1 of the ids table.
    SetSelectedItem(1);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    return 0;
}

void gxConfirmMsg::Render()
{
    if (m_nLoopMusic != -1)
        MenuKeepMusic(m_nLoopMusic);
    if (MenuSprite(SLOT_MENU_BACKGROUND)) {
        MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_DIALOG_FRAME, 0, 0);
    }
    // The hovered button uses the frame after its normal one (value + 1).
    for (int i = 0; i < m_nItems && (unsigned)i < m_Rects.Length(); ++i) {
        RectEntry* r = m_Rects[i];
        MenuPaintFrame(SLOT_MENU_SHEET, m_pItems[i].value + (i == m_nCrtHover ? 1 : 0), r->x1, r->y1);
        MenuDrawString(FONT_ITEM, m_pItems[i].text, (r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    m_nCurrentFrameSelected = (m_nCurrentFrameSelected + 1) & 3;
    if (Sprite* font = MenuFont(FONT_SMALL)) {
        // With an explanation, the question is centred halfway between the screen top and the yes
        // button; with yes at y1 205 it lands at y 102. The explanation text itself is not drawn.
        if (m_szExplanation && m_Rects.Length() > 0)
            font->DrawPage(m_szMessage, 240, (m_Rects[0]->y1 - 1) / 2, ANCHOR_HCENTER | ANCHOR_VCENTER);
        else if (m_szMessage)
            font->DrawPage(m_szMessage, 240, QUESTION_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}

void gxConfirmMsg::DoAction(int id, int flags)
{
    // Ok and any other id do nothing here.
    if (id == CONFIRM_ITEM_YES)
        OnYes();
    else if (id == CONFIRM_ITEM_NO)
        OnNo();
}

void gxConfirmMsg::OnMenuUp()
{
    MenuPlayClick();
    gxMenu::OnMenuUp();
}

void gxConfirmMsg::OnMenuDown()
{
    MenuPlayClick();
    gxMenu::OnMenuDown();
}

void gxConfirmMsg::OnYes()
{
    if (m_bConfirmed)
        *m_bConfirmed = 1;
    // Stopping every sound before the confirm sound also silences any loop music.
    MenuStopAllSounds();
    MenuPlaySound(SOUND_MENU_CONFIRM);
    pGame->PopState();
}

void gxConfirmMsg::OnNo()
{
    if (m_bConfirmed)
        *m_bConfirmed = 0;
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}
