/*
 * Keeps a menu's items, its current selection and its hovered item, and turns key presses and
 * touch events into selection moves and actions. Update reads the frame's pressed keys: B leaves
 * through OnBack, the direction keys call OnMenuUp or OnMenuDown according to the vertical flag,
 * and A passes the selected item's id and flags to DoAction, which subclasses override. Touch goes
 * through OnMouseEnter, which records the hovered index, then OnMouseAction, which selects that
 * item and acts with MENU_ACTION_FROM_TOUCH added. Until CreateItems runs, m_nItems is 0 and none
 * of these touch the item array.
 */
#include "GameStates/gxMenu.h"

#include "CTouchPad.h"
#include "Game.h"
#include "GameSprites.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"

namespace {
enum {
    BACK_FRAME = 10,
    BACK_FRAME_PRESSED = 54,
    BACK_LABEL_STRING = 1053,
    BACK_LABEL_FONT = 7,
};
} // namespace

// Starts with no items and a null array; an m_nItems of 0 keeps every loop and the A press away
// from that array.
gxMenu::gxMenu(int flags)
    : m_nCrtSelection(0), m_nCrtHover(-1), m_nItems(0), m_pItems(nullptr), m_szMenuTitle(nullptr), m_nFlags(flags)
{
}

gxMenu::~gxMenu()
{
    delete[] m_pItems;
}

int gxMenu::CreateItems(int nItems)
{
    m_nItems = nItems;
    // The rectangles are made first; if they fail, no item array is made.
    if (!CreateRects(nItems))
        return -1;
    m_pItems = new TMenuItem[nItems];
    // The count is reset so that loops over m_nItems never read through a null array.
    if (!m_pItems) {
        m_nItems = 0;
        return -2;
    }
    return 0;
}

void gxMenu::Update()
{
    int pressed = pGame->_keysPressed;
    // Back takes priority over every other key in the same frame, and the return keeps a popped
    // state from also moving or acting.
    if (pressed & Key_DS_B) {
        OnBack();
        return;
    }
    if (m_nFlags & MENU_FLAG_VERTICAL) {
        if (pressed & Key_UP)
            OnMenuUp();
        else if (pressed & Key_DOWN)
            OnMenuDown();
    } else {
        if (pressed & Key_LEFT)
            OnMenuUp();
        else if (pressed & Key_RIGHT)
            OnMenuDown();
    }
    // After Resume nothing is selected until the player picks an item again.
    if ((pressed & Key_DS_A) && m_nItems > 0 && m_nCrtSelection >= 0 && m_nCrtSelection < m_nItems)
        DoAction(m_pItems[m_nCrtSelection].id, m_pItems[m_nCrtSelection].flags);
}

void gxMenu::Resume()
{
    // With both at -1, the bounds test in Update ignores A until an arrow key or a touch sets a
    // selection.
    m_nCrtHover = -1;
    m_nCrtSelection = -1;
}

void gxMenu::StepSelection(int step, u32 blockingFlags)
{
    if (m_nItems <= 0)
        return;
    int sel = m_nCrtSelection;
    // At most m_nItems tries, so a menu whose items all block keeps its selection instead of
    // looping forever.
    for (int tries = 0; tries < m_nItems; ++tries) {
        // Wraps at both ends: from -1 after Resume, down gives 0 and up gives -2, which wraps to
        // the last item.
        sel += step;
        if (sel < 0)
            sel = m_nItems - 1;
        else if (sel >= m_nItems)
            sel = 0;
        if (!(m_pItems[sel].flags & blockingFlags)) {
            m_nCrtSelection = sel;
            return;
        }
    }
}

void gxMenu::OnMenuUp()
{
    StepSelection(-1);
}

void gxMenu::OnMenuDown()
{
    StepSelection(1);
}

void gxMenu::OnBack()
{
    pGame->PopState();
}

void gxMenu::OnMouseEnter(int id, bool pressed)
{
    for (int i = 0; i < m_nItems; ++i) {
        if ((int)m_pItems[i].id == id) {
            // A disabled item ends the search but leaves the previous hover as it was.
            if (!(m_pItems[i].flags & MENU_ITEM_DISABLED))
                m_nCrtHover = i;
            return;
        }
    }
}

void gxMenu::OnMouseLeave(int id)
{
    m_nCrtHover = -1;
}

void gxMenu::OnMouseAction(int id)
{
    // Only an item accepted by OnMouseEnter and not cleared by OnMouseLeave acts.
    if (m_nCrtHover < 0 || m_nCrtHover >= m_nItems)
        return;
    m_nCrtSelection = m_nCrtHover;
    DoAction(m_pItems[m_nCrtHover].id, m_pItems[m_nCrtHover].flags | MENU_ACTION_FROM_TOUCH);
}

void gxMenu::PaintSoftButtons()
{
    RectEntry* back = FindRect(RECT_ID_BACK);
    Sprite* buttons = pGame->pSprites ? pGame->pSprites[SPRITE_SLOT_MENU_BUTTONS] : nullptr;
    if (!back || !buttons)
        return;
    u16 tx = 0, ty = 0;
    bool touched = CTouchPad::GetCurrentTouch(&tx, &ty, 0) && tx >= back->x1 && tx <= back->x2 && ty >= back->y1 &&
                   ty <= back->y2;
    bool pressed = (pGame->_keysPressed & Key_DS_B) || touched;
    buttons->PaintFrame(pressed ? BACK_FRAME_PRESSED : BACK_FRAME, back->x1, 320, 0);
    Sprite* font = pGame->getFont(BACK_LABEL_FONT);
    if (!font)
        return;
    int rc[4];
    // Measured on the unpressed frame, so the label stays in place while the frame changes.
    buttons->ComputeFrameRect(rc, BACK_FRAME, back->x1, 320, 0, 0, 0);
    // Centred on the frame's midpoint plus an offset, e.g. rc 0,290,100,320 puts the label at
    // 57,304.
    font->DrawString(BACK_LABEL_STRING, ((rc[0] + rc[2]) >> 1) + 7, ((rc[1] + rc[3]) >> 1) - 1,
                     ANCHOR_HCENTER | ANCHOR_VCENTER);
}
