/*
 * m_nMenuState runs a four-state cycle. Opening slides each item box in from the right, idle
 * passes keys and selection to gxMenu, closing counts the hover blink, and dispatch calls DoAction
 * for the selection. ReinitMenu, which Resume calls, restarts the opening with step -1, and that
 * value makes Update seed each box's slide. Dispatch never changes the state itself, so DoAction
 * runs on every Update until the subclass changes state or reinitialises. The list helpers build,
 * lay out and draw the usual list screen, with 45-pixel rows and a back button.
 */
#include "menu/gxMainMenu.h"

#include "Game.h"
#include "common/StringManager.h"
#include "Sprite.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum { SLIDE_STEPS = 5, CLOSING_STEPS = 4 };
} // namespace

gxMainMenu::gxMainMenu() : gxMenu(MENU_FLAG_VERTICAL), m_nMenuState(0), m_nCurrentFrameSelected(0), m_nMenuStep(0), m_nVisible(0)
{
}

RectEntry* gxMainMenu::ItemRect(int i)
{
    return i >= 0 && (unsigned)i < m_Rects.Length() ? m_Rects[i] : nullptr;
}

void gxMainMenu::ReinitMenu()
{
    m_nCrtHover = -1;
    m_nCrtSelection = -1;
    m_nMenuState = MAIN_MENU_OPENING;
    m_nMenuStep = -1;
    m_nCurrentFrameSelected = 0;
}

void gxMainMenu::Resume()
{
    ReinitMenu();
    Update();
    Render();
}

void gxMainMenu::Update()
{
    // Recomputed on every Update as the count of items without MENU_ITEM_DISABLED.
    m_nVisible = 0;
    for (int i = 0; i < m_nItems; ++i)
        if (!(m_pItems[i].flags & MENU_ITEM_DISABLED))
            ++m_nVisible;

    switch (m_nMenuState) {
    case MAIN_MENU_OPENING:
        // Step -1 marks a fresh opening: item i is set to start moving after menu step i, five
        // slide steps right of its place.
        if (m_nMenuStep < 0) {
            for (int i = 0; i < m_nItems; ++i) {
                if (RectEntry* r = ItemRect(i)) {
                    r->m_nStartFrame = i;
                    r->m_crtStep = SLIDE_STEPS;
                }
            }
        }
        for (int i = 0; i < m_nItems; ++i) {
            RectEntry* r = ItemRect(i);
            if (!r)
                continue;
            // An item moves one step left on each update once the menu step passes its start. Item
            // 0 moves on steps 1..5 and arrives at step 5; with n items, the last one arrives at
            // step n + 4.
            if (r->m_nStartFrame < m_nMenuStep && r->m_crtStep > 0)
                --r->m_crtStep;
            // Only the last item is tested, because it starts last and therefore arrives last.
            if (i == m_nItems - 1 && r->m_crtStep == 0) {
                m_nMenuStep = 0;
                m_nMenuState = MAIN_MENU_IDLE;
                OnOpeningAnimEnded();
                return;
            }
        }
        ++m_nMenuStep;
        break;
    case MAIN_MENU_IDLE:
        m_nCurrentFrameSelected = (m_nCurrentFrameSelected + 1) & 3;
        gxMenu::Update();
        break;
    case MAIN_MENU_CLOSING:
        // DoAction sets step 0, and after four updates the state becomes dispatch. In between,
        // HoverLitThisStep shows the hover lit on steps 0 and 2 and dark on steps 1 and 3.
        if (++m_nMenuStep >= CLOSING_STEPS) {
            m_nMenuState = MAIN_MENU_DISPATCH;
            OnClosingAnimEnded();
        }
        break;
    case MAIN_MENU_DISPATCH:
        m_nMenuStep = 0;
        m_nCrtHover = -1;
        if (m_nCrtSelection >= 0 && m_nCrtSelection < m_nItems)
            DoAction(m_pItems[m_nCrtSelection].id, 0);
        break;
    default:
        gxMenu::Update();
        break;
    }
}

void gxMainMenu::Render()
{
    if (m_nMenuState != MAIN_MENU_OPENING)
        return;
    for (int i = 0; i < m_nItems; ++i) {
        RectEntry* r = ItemRect(i);
        if (r)
            MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX, r->x1 + r->m_crtStep * ((480 - r->x1) / 4), r->y1);
    }
}

void gxMainMenu::DoAction(int id, int flags)
{
    // The confirm sound plays, the closing begins at step 0, and the blink counter is reset.
    MenuPlaySound(SOUND_MENU_CONFIRM);
    m_nMenuState = MAIN_MENU_CLOSING;
    m_nMenuStep = 0;
    m_nCurrentFrameSelected = 0;
}

void gxMainMenu::OnMenuUp()
{
    m_nCurrentFrameSelected = 0;
    MenuPlayClick();
    gxMenu::OnMenuUp();
}

void gxMainMenu::OnMenuDown()
{
    m_nCurrentFrameSelected = 0;
    MenuPlayClick();
    gxMenu::OnMenuDown();
}

void gxMainMenu::OnMouseAction(int rectId)
{
    // Taps made during opening, closing or dispatch are dropped.
    if (m_nMenuState == MAIN_MENU_IDLE)
        gxMenu::OnMouseAction(rectId);
}

void gxMainMenu::PaintListItem(int i, int iconX, int labelX)
{
    RectEntry* r = ItemRect(i);
    if (!r)
        return;
    const TMenuItem& item = m_pItems[i];
    int cy = r->y1 + r->Height() / 2;
    // The hovered item appears only through the blink: on lit steps it gets the lit box and its
    // label, on dark steps neither is drawn. Its icon is drawn on every step.
    if (i == m_nCrtHover) {
        if (HoverLitThisStep()) {
            MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX_LIT, r->x1, r->y1);
            MenuDrawString(FONT_ITEM, item.text, labelX, cy - 1, ANCHOR_VCENTER);
        } else {
            DrawEndMenuAnim();
        }
        MenuPaintFrame(SLOT_MENU_SHEET, item.value, iconX, cy);
        return;
    }
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX, r->x1, r->y1);
    MenuPaintFrame(SLOT_MENU_SHEET, item.value, iconX, cy);
    MenuDrawString(FONT_ITEM, item.text, labelX, cy - 1, ANCHOR_VCENTER);
}

void gxMainMenu::PaintItemList(int iconX, int labelX)
{
    for (int i = 0; i < m_nItems; ++i)
        if (!(m_pItems[i].flags & MENU_ITEM_DISABLED))
            PaintListItem(i, iconX, labelX);
}

void gxMainMenu::LayOutList(int top)
{
    int y = top;
    for (int i = 0; i < m_nItems; ++i) {
        if (m_pItems[i].flags & MENU_ITEM_DISABLED) {
            // A disabled item keeps a zero-size rectangle at the current y and uses no row, so the
            // rows after it move up.
            AdjustRectangle((int)m_pItems[i].id, LIST_X, y, 0, 0);
            continue;
        }
        AdjustRectangle((int)m_pItems[i].id, LIST_X, y, LIST_W, LIST_H);
        y += LIST_STEP;
    }
}

int gxMainMenu::BuildList(const MenuListEntry* entries, int count, int capacity, int top)
{
    // AddRectangle is called count + 1 times: once for each item's row, then once for the back
    // button.
    if (!CreateRects(capacity))
        return -11;
    if (CreateItems(count) != 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        m_pItems[i].id = (u32)entries[i].id;
        m_pItems[i].value = entries[i].icon;
        m_pItems[i].text = GetString(entries[i].id);
        // Row i is placed at top + 45 * i; with top 80 the rows sit at 80, 125 and 170.
        if (!AddRectangle(entries[i].id, LIST_X, top + i * LIST_STEP, LIST_W, LIST_H))
            return -6;
    }
    if (!AddRectangle(RECT_ID_BACK, BACK_RECT_X, BACK_RECT_Y, BACK_RECT_W, BACK_RECT_H))
        return -20;
    return 0;
}

void gxMainMenu::ListMouseAction(int rectId)
{
    if (m_nMenuState != MAIN_MENU_IDLE)
        return;
    if (rectId == RECT_ID_BACK) {
        OnBack();
        return;
    }
    // The qualified call goes straight to the base handler rather than to the virtual
    // OnMouseAction, which a subclass may route back here.
    gxMainMenu::OnMouseAction(rectId);
}

void gxMainMenu::PaintListScreen(int backgroundSlot, int titleString, bool screenFrameLast)
{
    MenuPaintFrame(backgroundSlot, 0, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(titleString), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (!screenFrameLast)
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    // While opening, only the sliding boxes are drawn, and in dispatch the base Render draws
    // nothing. The idle and closing states show the full list and the soft buttons.
    if (m_nMenuState == MAIN_MENU_OPENING || m_nMenuState == MAIN_MENU_DISPATCH) {
        gxMainMenu::Render();
    } else {
        PaintItemList(LIST_ICON_X, LIST_LABEL_X);
        PaintSoftButtons();
    }
    if (screenFrameLast)
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}
