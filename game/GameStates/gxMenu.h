// Base of the menus: items, a selection, key navigation and a back button.
#pragma once
#include "GameStates/gxGameState.h"

enum {
    MENU_ITEM_DISABLED = 4,     // item flag: cannot be selected
    MENU_ACTION_FROM_TOUCH = 0x4000,
    MENU_FLAG_VERTICAL = 1,     // up and down keys move the selection
};

struct TMenuItem {
    u32 id;     // string id of the label, also the id of its rectangle
    u32 flags;
    int value;
    u16* text;
    u16 frame, crtFrame, anim;
    bool playAnim;
};

class gxMenu : public gxGameState {
public:
    explicit gxMenu(int flags);
    ~gxMenu() override;

    virtual void DoAction(int id, int flags) {}
    virtual void OnMenuUp();
    virtual void OnMenuDown();
    virtual void OnBack();

    void Update() override;
    void Resume() override;
    void OnMouseEnter(int id, bool pressed) override;
    void OnMouseLeave(int id) override;
    void OnMouseAction(int id) override;

    // The back button (frame 10 of slot 18, frame 54 while pressed) with its label,
    // when the menu has a back rectangle.
    void PaintSoftButtons();

    // 0, or -1 when the rectangles and -2 when the items cannot be allocated.
    int CreateItems(int nItems);
    void SetSelectedItem(int nItem)
    {
        m_nCrtSelection = nItem;
        m_nCrtHover = -1;
    }

protected:
    // Moves the selection by step (+1 or -1), skipping items with any of the
    // blocking flags.
    void StepSelection(int step, u32 blockingFlags = MENU_ITEM_DISABLED);

    int m_nCrtSelection;
    int m_nCrtHover;
    int m_nItems;
    TMenuItem* m_pItems;
    u16* m_szMenuTitle;
    int m_nFlags;
};
