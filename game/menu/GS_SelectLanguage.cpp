/*
 * Shows the language list and applies a pick after a short blink. Create builds one item and one
 * rectangle per language, plus Back only when a language was already chosen. Resume lays the
 * rectangles out, and when the list is opened from the options it hides the current language.
 * DoAction starts a countdown in bounceframes. Render then paints the blinking item, which counts
 * down. At zero Render calls ApplyChoice: it switches the language and lays the list out again. At
 * the first start it also replaces this state with the main menu.
 */
#include "menu/GS_SelectLanguage.h"

#include "Game.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/GS_MainMenu.h"
#include "menu/LanguageChoice.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    RECT_CAPACITY = 7,
    BLINK_FRAMES = 10,
    LANGUAGE_ICON = 6,
    TOP_CHOSEN = 90,
    TOP_FIRST_START = 49,
    HIDDEN_Y = -500,
    STRING_TITLE = 1032,
};
} // namespace

GS_SelectLanguage::GS_SelectLanguage() : bounceframes(-1), bounceitem(0) {}

int GS_SelectLanguage::Create()
{
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    if (CreateItems(LANGUAGE_COUNT) != 0)
        return -1;
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        m_pItems[i].id = (u32)i;
        m_pItems[i].value = LANGUAGE_ICON;
        // Each rectangle starts collapsed (x 480, zero size); Resume gives it its place in the
        // list.
        if (!AddRectangle(i, 480, 0, 0, 0))
            return -6;
    }
    // The Back rectangle exists only after a first choice, matching OnBack, which ignores back
    // before that.
    if (g_bLanguageWasSelected == 1 && !AddRectangle(RECT_ID_BACK, BACK_RECT_X, BACK_RECT_Y, BACK_RECT_W, BACK_RECT_H))
        return -20;
    bounceframes = -1;
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    // Resume fills in the labels and positions before the first paint.
    Resume();
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    return 0;
}

void GS_SelectLanguage::Resume()
{
    bounceframes = -1;
    int current = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : -1;
    // When opened from the options, the current language is disabled and moved off-screen, and the
    // items after it move up. With language 2 current, items 0 and 1 take the first two slots and
    // item 3 takes the third.
    int y = g_bLanguageWasSelected == 1 ? TOP_CHOSEN : TOP_FIRST_START;
    for (int i = 0; i < m_nItems; ++i) {
        TMenuItem& item = m_pItems[i];
        // The labels are read again on every Resume, so after ApplyLanguage they appear in the new
        // language.
        item.text = GetString(LANGUAGE_LABEL_FIRST + (int)item.id);
        if (g_bLanguageWasSelected == 1 && (int)item.id == current) {
            item.flags |= MENU_ITEM_DISABLED;
            AdjustRectangle((int)item.id, 0, HIDDEN_Y, 0, 0);
            continue;
        }
        item.flags &= ~(u32)MENU_ITEM_DISABLED;
        AdjustRectangle((int)item.id, LIST_X, y, LIST_W, LIST_H);
        y += LIST_STEP;
    }
    gxMainMenu::Resume();
}

void GS_SelectLanguage::DoAction(int id, int flags)
{
    if (id < 0 || id >= LANGUAGE_COUNT)
        return;
    MenuPlaySound(SOUND_MENU_CONFIRM);
    // PaintBlinkingItem counts this down once per painted frame; Render applies the choice when it
    // reaches zero.
    bounceframes = BLINK_FRAMES;
    bounceitem = id;
}

void GS_SelectLanguage::OnMouseAction(int rectId)
{
    ListMouseAction(rectId);
}

void GS_SelectLanguage::OnBack()
{
    // At the first start the state below is the start-up loader: going back to it
    // would run the loading again.
    if (g_bLanguageWasSelected != 1)
        return;
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

void GS_SelectLanguage::PaintBlinkingItem(int i)
{
    RectEntry* r = ItemRect(i);
    if (r) {
        int cy = r->y1 + r->Height() / 2;
        // The look changes every two frames. From 10 down, 10/2=5 is odd (blink frame), 9 and 8
        // give 4 (lit), 7 and 6 give 3 (blink), and so on.
        if ((bounceframes / 2) & 1) {
            MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX_BLINK, r->x1, r->y1);
        } else {
            MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX_LIT, r->x1, r->y1);
            MenuPaintFrame(SLOT_MENU_SHEET, m_pItems[i].value, LIST_ICON_X, cy);
            MenuDrawString(FONT_ITEM, m_pItems[i].text, LIST_LABEL_X, cy - 1, ANCHOR_VCENTER);
        }
    }
    // The countdown advances only while the item is actually painted this way, so it pauses during
    // the opening and dispatch states.
    --bounceframes;
}

bool GS_SelectLanguage::ApplyChoice()
{
    // With no valid selection, the item that blinked is used.
    int language = m_nCrtSelection >= 0 && m_nCrtSelection < m_nItems ? (int)m_pItems[m_nCrtSelection].id : bounceitem;
    int current = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : -1;
    // Applying a language marks it chosen: remember whether this was the first start.
    bool firstStart = g_bLanguageWasSelected != 1;
    if (language != current)
        pGame->ApplyLanguage(language);
    m_nCrtSelection = -1;
    m_nCrtHover = -1;
    bounceframes = -1;
    // Clearing selection, hover and countdown before Resume makes the new layout hide the newly
    // current language and stops the blink.
    Resume();
    if (!firstStart)
        return false;
    g_bLanguageWasSelected = 1;
    pGame->ChangeState(new GS_MainMenu());
    return true;
}

void GS_SelectLanguage::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    if (g_bLanguageWasSelected == 1)
        MenuDrawString(FONT_TITLE, GetString(STRING_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    // During the opening and dispatch states the base class paints the list.
    if (m_nMenuState == MAIN_MENU_OPENING || m_nMenuState == MAIN_MENU_DISPATCH) {
        gxMainMenu::Render();
    } else {
        for (int i = 0; i < m_nItems; ++i) {
            if (bounceframes > 0 && i == bounceitem)
                PaintBlinkingItem(i);
            else if (!(m_pItems[i].flags & MENU_ITEM_DISABLED))
                PaintListItem(i, LIST_ICON_X, LIST_LABEL_X);
        }
        if (g_bLanguageWasSelected == 1)
            PaintSoftButtons();
    }
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    // This runs after the frame is painted. When ApplyChoice replaces this state, nothing further
    // is done here.
    if (bounceframes == 0)
        ApplyChoice();
}
