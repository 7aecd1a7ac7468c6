/*
 * Lists every mission of levels 0..13 as items, followed by the Back, Up and Down buttons, and
 * starts the mission picked. Mission items keep level*256+mission in value and their label in
 * m_pLabels, which this state owns. m_nMenuBase is the first mission shown, and Up and Down move
 * it with wrap-around. UpdateRects, run on every Render, collapses every mission rectangle and
 * then places up to four enabled missions from the base downward. DoAction decodes the value,
 * starts the level load, pops back to a main menu and pushes the loading state.
 */
#include "menu/GS_SelectLevelMenu.h"

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    BUTTON_ITEMS = 3,
    ENTRY_X = 199,
    ENTRY_BOX_X = 202,
    ENTRY_LABEL_X = 232,
    ENTRY_W = 226,
    ENTRY_H = 37,
    ENTRY_TOP = 74,
    ENTRY_STEP = 45,
    FRAME_BUTTON_BACKDROP = 33,
    STRING_LOADING = 1038,
    MENU_TYPE_LIST = 1,
};
// Item indices disabled once the opening animation ends; UpdateRects skips them from then on.
const int HIDDEN_AFTER_OPENING[] = {10, 13, 16, 32, 33, 35, 36, 39};
const u16 LABEL_BACK[] = {'B', 'a', 'c', 'k', 0};
const u16 LABEL_UP[] = {'U', 'p', 0};
const u16 LABEL_DOWN[] = {'D', 'o', 'w', 'n', 0};
struct ButtonItem {
    int id, x, y, w, h, error;
    const u16* label;
};
// The error value of each entry is what Create returns when that rectangle cannot be added.
const ButtonItem BUTTONS[BUTTON_ITEMS] = {
    {RECT_ID_BACK, 5, 295, 62, 25, -20, LABEL_BACK},
    {SELECT_LEVEL_RECT_UP, 418, 0, 62, 25, -21, LABEL_UP},
    {SELECT_LEVEL_RECT_DOWN, 418, 295, 62, 25, -22, LABEL_DOWN},
};
} // namespace

GS_SelectLevelMenu::GS_SelectLevelMenu() : m_nMenuBase(0), m_pLabels(nullptr)
{
    m_nMenuType = MENU_TYPE_LIST;
}

GS_SelectLevelMenu::~GS_SelectLevelMenu()
{
    delete[] m_pLabels;
}

int GS_SelectLevelMenu::MissionCount()
{
    int count = 0;
    for (int level = 0; level < SELECT_LEVEL_LEVELS; ++level)
        count += NUMBER_MISSIONS[level];
    return count;
}

int GS_SelectLevelMenu::Create()
{
    const int missions = MissionCount();
    // Missions take item indices 0..missions-1, and each uses its index as item id and rectangle
    // id. The three buttons follow them.
    const int count = missions + BUTTON_ITEMS;
    if (!CreateRects(count))
        return -1;
    if (CreateItems(count) != 0)
        return -2;
    // Each mission gets a fixed slot of SELECT_LEVEL_LABEL_UNITS characters for its label.
    m_pLabels = new u16[missions * SELECT_LEVEL_LABEL_UNITS];
    if (!m_pLabels)
        return -3;
    int i = 0;
    for (int level = 0; level < SELECT_LEVEL_LEVELS; ++level) {
        for (int mission = 0; mission < NUMBER_MISSIONS[level]; ++mission, ++i) {
            TMenuItem& item = m_pItems[i];
            item = TMenuItem();
            item.id = (u32)i;
            // Level 3, mission 2 gives 770. DoAction recovers 3 and 2 with >>8 and &255, so both
            // must stay below 256.
            item.value = level * 256 + mission;
            // Every mission starts disabled, and only the first four are enabled below, so the
            // list opens at the top.
            item.flags = MENU_ITEM_DISABLED;
            item.text = m_pLabels + i * SELECT_LEVEL_LABEL_UNITS;
            __wsprintf(item.text, SELECT_LEVEL_LABEL_UNITS, "level %d mission %d", level, mission + 1);
            if (!AddRectangle(i, ENTRY_X, ENTRY_TOP, ENTRY_W, ENTRY_H))
                return -10;
        }
    }
    for (const ButtonItem& b : BUTTONS) {
        TMenuItem& item = m_pItems[i++];
        item = TMenuItem();
        item.id = (u32)b.id;
        // The button labels are static arrays; the cast only fits the item's text field.
        item.text = const_cast<u16*>(b.label);
        if (!AddRectangle(b.id, b.x, b.y, b.w, b.h))
            return b.error;
    }
    for (int k = 0; k < SELECT_LEVEL_SHOWN && k < missions; ++k)
        m_pItems[k].flags &= ~(u32)MENU_ITEM_DISABLED;
    m_nMenuBase = 0;
    SetSelectedItem(0);
    Render();
    return 0;
}

void GS_SelectLevelMenu::UpdateRects()
{
    const int missions = MissionCount();
    // Every mission rectangle is first collapsed to zero size, so only the ones placed below take
    // touches.
    for (int i = 0; i < missions && i < m_nItems; ++i)
        AdjustRectangle(i, ENTRY_X, ENTRY_TOP, 0, 0);
    int y = ENTRY_TOP, placed = 0;
    // Once round the list at most: fewer than four visible missions leave gaps.
    for (int k = 0; k < missions && placed < SELECT_LEVEL_SHOWN; ++k) {
        // The index wraps: with the base at missions-2, k=2 gives mission 0.
        const int i = (m_nMenuBase + k) % missions;
        if (m_pItems[i].flags & MENU_ITEM_DISABLED)
            continue;
        AdjustRectangle(i, ENTRY_X, y, ENTRY_W, ENTRY_H);
        y += ENTRY_STEP;
        ++placed;
    }
}

void GS_SelectLevelMenu::OnOpeningAnimEnded()
{
    for (int i = 0; i < m_nItems; ++i)
        m_pItems[i].flags &= ~(u32)MENU_ITEM_DISABLED;
    for (int i : HIDDEN_AFTER_OPENING)
        if (i < m_nItems)
            m_pItems[i].flags |= MENU_ITEM_DISABLED;
}

void GS_SelectLevelMenu::OnClosingAnimEnded()
{
    // Every item is hidden, then the four missions from the base are shown again,
    // so the list keeps its look until the choice is carried out.
    for (int i = 0; i < m_nItems; ++i)
        m_pItems[i].flags |= MENU_ITEM_DISABLED;
    const int missions = MissionCount();
    for (int k = 0; k < SELECT_LEVEL_SHOWN && k < missions; ++k)
        m_pItems[(m_nMenuBase + k) % missions].flags &= ~(u32)MENU_ITEM_DISABLED;
}

void GS_SelectLevelMenu::OnMenuUp()
{
    gxMainMenu::OnMenuUp();
    const int missions = MissionCount();
    // Adding missions before the modulo keeps the result non-negative: from base 0 it goes to
    // missions-1.
    m_nMenuBase = (m_nMenuBase + missions - 1) % missions;
}

void GS_SelectLevelMenu::OnMenuDown()
{
    gxMainMenu::OnMenuDown();
    m_nMenuBase = (m_nMenuBase + 1) % MissionCount();
}

void GS_SelectLevelMenu::OnMouseAction(int rectId)
{
    if (rectId == RECT_ID_BACK) {
        OnBack();
        return;
    }
    // Up and Down move the base here and are then also passed to the base class like any other
    // rectangle.
    if (rectId == SELECT_LEVEL_RECT_UP)
        OnMenuUp();
    else if (rectId == SELECT_LEVEL_RECT_DOWN)
        OnMenuDown();
    gxMainMenu::OnMouseAction(rectId);
}

void GS_SelectLevelMenu::OnBack()
{
    MenuPlaySound(SOUND_MENU_BACK);
    Render();
    pGame->PopState();
}

void GS_SelectLevelMenu::DoAction(int id, int flags)
{
    // Button ids lie outside the mission range, so they end here.
    if (id < 0 || id >= MissionCount() || id >= m_nItems)
        return;
    cGame* game = pGame;
    const int value = m_pItems[id].value;
    game->StartLevelLoad((value >> 8) & 255, value & 255);
    // Back to the main menu when one is on the stack; without one the load
    // takes the place of everything.
    while (game->CurrentState() && !game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU))
        game->PopState();
    MenuStopAllSounds();
    game->PushState(new GS_LoadLevel(true, 0, false, true));
}

void GS_SelectLevelMenu::Render()
{
    if (MenuSprite(SLOT_SCREEN_BACKGROUND))
        MenuPaintFrame(SLOT_SCREEN_BACKGROUND, 0, 0, 0);
    // The loading text and the frozen scene are painted first, under everything drawn after them.
    MenuDrawString(FONT_MESSAGE_TITLE, GetString(STRING_LOADING), 240, 160, ANCHOR_HCENTER | ANCHOR_VCENTER);
    MenuPaintFrame(SLOT_FROZEN_SCENE, 0, 0, 0);
    UpdateRects();
    // Outside the idle and closing states, the base class paints the items.
    if (m_nMenuState != MAIN_MENU_IDLE && m_nMenuState != MAIN_MENU_CLOSING) {
        gxMainMenu::Render();
        return;
    }
    const int missions = MissionCount();
    for (int i = 0; i < missions && i < m_nItems; ++i) {
        RectEntry* r = ItemRect(i);
        // Collapsed or missing rectangles are skipped, so only the placed missions are drawn.
        if (!r || r->x2 < r->x1)
            continue;
        // A hovered entry lights only on the steps HoverLitThisStep allows.
        const bool lit = i == m_nCrtHover && HoverLitThisStep();
        MenuPaintFrame(SLOT_MENU_SHEET, lit ? FRAME_ITEM_BOX_LIT : FRAME_ITEM_BOX, ENTRY_BOX_X, r->y1);
        MenuDrawString(FONT_MESSAGE, m_pItems[i].text, ENTRY_LABEL_X, r->y1 + r->Height() / 2 - 1, ANCHOR_VCENTER);
    }
    PaintSoftButtons();
    // The loop starts at 1 because PaintSoftButtons draws Back; only Up and Down get a backdrop
    // and a centred label here.
    for (int b = 1; b < BUTTON_ITEMS; ++b) {
        RectEntry* r = FindRect(BUTTONS[b].id);
        if (!r)
            continue;
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_BUTTON_BACKDROP, r->x1, r->y1);
        MenuDrawString(FONT_MESSAGE, BUTTONS[b].label, (r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}
