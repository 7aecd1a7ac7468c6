// A list of every mission of every level, four at a time, for starting any of
// them directly; the Up and Down buttons (or keys) scroll it with wrap-around.
#pragma once
#include "menu/gxMainMenu.h"

enum {
    SELECT_LEVEL_LEVELS = 14,
    SELECT_LEVEL_SHOWN = 4,
    SELECT_LEVEL_LABEL_UNITS = 30,   // 60-byte label of a mission
    SELECT_LEVEL_RECT_UP = 0x70000001,
    SELECT_LEVEL_RECT_DOWN = 0x70000002,
};

class GS_SelectLevelMenu : public gxMainMenu {
public:
    GS_SelectLevelMenu();
    ~GS_SelectLevelMenu() override;

    // 0, or -1 rectangles, -2 items, -3 labels, -10 a mission rectangle, -20/-21/-22
    // the Back/Up/Down rectangle.
    int Create() override;
    void Render() override;
    // A mission id starts that mission's load over the main menu.
    void DoAction(int id, int flags) override;
    void OnMouseAction(int rectId) override;
    void OnBack() override;
    void OnMenuUp() override;
    void OnMenuDown() override;
    void OnOpeningAnimEnded() override;
    void OnClosingAnimEnded() override;

    // Places the (at most four) visible missions from m_nMenuBase on; the other
    // mission rectangles are collapsed.
    void UpdateRects();
    // All the missions of levels 0..13.
    static int MissionCount();

    int m_nMenuBase;

protected:
    u16* m_pLabels;
};
