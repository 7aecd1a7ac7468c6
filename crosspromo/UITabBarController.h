// The bottom tab bar: four tabs of 80 x 44 units along the bottom of the screen,
// each a touch zone (types 4 to 7) that selects its view when a touch begins on it.
// The views are borrowed; the fifth slot is kept but never shown or selectable.
#pragma once

class UIViewController;

class UITabBarController {
public:
    enum {
        TAB_SLOTS = 5,
        TAB_COUNT = 4,
        FIRST_TAB_ZONE = 4,
        TAB_W = 80,
        TAB_H = 44,
        TAB_ZONE_Y = 436,
        BAR_Y = 431,
        HIGHLIGHT_DX = 45,
        HIGHLIGHT_Y = 456,
        ICON_DX = 40,
        ICON_Y = 450,
        CAPTION_Y = 470,
    };

    UITabBarController() = default;

    // Keeps the views and registers the tab zones.
    void setViewControllers(UIViewController* a, UIViewController* b, UIViewController* c, UIViewController* d,
                            UIViewController* e);
    UIViewController* selectedViewController() { return tabs[m_currTab]; }
    void show();
    void hide() {}
    void update();
    void paint();

    UIViewController* tabs[TAB_SLOTS] = {};
    int m_currTab = 0;
    bool m_updateDrag = false;
    int lastX = 0;
    int time_off = 0;
};
