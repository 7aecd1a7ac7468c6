#include "menu/gxMainMenu.h"

#include "Game.h"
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
    m_nVisible = 0;
    for (int i = 0; i < m_nItems; ++i)
        if (!(m_pItems[i].flags & MENU_ITEM_DISABLED))
            ++m_nVisible;

    switch (m_nMenuState) {
    case MAIN_MENU_OPENING:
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
            if (r->m_nStartFrame < m_nMenuStep && r->m_crtStep > 0)
                --r->m_crtStep;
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
            AdjustRectangle((int)m_pItems[i].id, LIST_X, y, 0, 0);
            continue;
        }
        AdjustRectangle((int)m_pItems[i].id, LIST_X, y, LIST_W, LIST_H);
        y += LIST_STEP;
    }
}
