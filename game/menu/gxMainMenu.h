// Base of the vertical, animated list menus: the item boxes slide in from the right
// edge, the menu takes keys and taps, the chosen item blinks, and DoAction is then
// called a second time to carry the choice out. A subclass that wants the blink
// routes its first DoAction through gxMainMenu::DoAction and acts when called again
// outside the idle state.
#pragma once
#include "GameStates/gxMenu.h"

enum {
    MAIN_MENU_OPENING = 0,
    MAIN_MENU_IDLE = 1,
    MAIN_MENU_CLOSING = 2,
    MAIN_MENU_DISPATCH = 3,
};

enum { MENU_ITEM_LOCKED = 2, MENU_ITEM_RAW_LABEL = 0x20 };

// One entry of a list screen: label string id (also the item id) and icon frame.
struct MenuListEntry {
    int id;
    int icon;
};

class gxMainMenu : public gxMenu {
public:
    gxMainMenu();

    void Update() override;
    // The slide-in of the opening; nothing in the other states.
    void Render() override;
    void Resume() override;
    void OnMouseAction(int rectId) override;
    // Starts the closing blink; the arguments are not looked at.
    void DoAction(int id, int flags) override;
    void OnMenuUp() override;
    void OnMenuDown() override;

    virtual void OnOpeningAnimEnded() {}
    virtual void OnClosingAnimEnded() {}
    virtual void ReinitMenu();

    // Drawn while the chosen item blinks off: nothing.
    void DrawEndMenuAnim() {}

    int GetMenuState() const { return m_nMenuState; }
    int GetMenuStep() const { return m_nMenuStep; }

protected:
    // Rectangle i belongs to item i; null when the item has none.
    RectEntry* ItemRect(int i);
    // Whether the hovered item is shown lit on this step of the closing blink.
    bool HoverLitThisStep() const { return m_nMenuStep == 0 || m_nMenuStep == 2 || m_nMenuStep == 4; }
    // The usual look of one item of the list: box, icon (frame value of the menu
    // sheet at iconX) and label (at labelX).
    void PaintListItem(int i, int iconX, int labelX);
    // Every item without flag 4 in the usual look.
    void PaintItemList(int iconX, int labelX);
    // Lays out the items without flag 4 from y top, 45 pixels apart; the others are
    // collapsed so that they cannot be hit.
    void LayOutList(int top);

    // Items and rectangles of a list screen from top, 45 pixels apart, with the back
    // button: 0, or -11 rectangles, -1 items, -6 an item rectangle, -20 the back
    // rectangle could not be made.
    int BuildList(const MenuListEntry* entries, int count, int capacity, int top);
    // Taps of a list screen: only while idle; the back button goes back.
    void ListMouseAction(int rectId);
    // Background (when loaded), title, the list in the usual look with the back
    // button, and the screen frame before or after the list.
    void PaintListScreen(int backgroundSlot, int titleString, bool screenFrameLast);

    int m_nMenuState;
    u8 m_nCurrentFrameSelected;
    int m_nMenuStep;
    int m_nVisible;
};
