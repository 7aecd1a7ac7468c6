// The widgets the library's screens are built from, in the manner of a phone
// user-interface kit but flat: no view tree, no layout pass, no event dispatch.
// Each screen keeps pointers to its widgets, paints them in its own order and polls
// the touch manager by zone id. Positions are in the 320x480 portrait screen.
//
// UIViewController is the base of every screen and widget: a tab icon, a tab
// caption and four operations that do nothing here.
#pragma once
#include <cstdint>

class UIViewController {
public:
    UIViewController() = default;
    // Virtual so that a widget deleted through its base is destroyed whole.
    virtual ~UIViewController();

    virtual void update() {}
    virtual void paint() {}
    virtual void hide() {}
    virtual void show() {}

    // Keeps a copy of the caption drawn under the tab icon; null changes nothing.
    void setTabTitle(const uint16_t* text);

    const uint16_t* title = nullptr; // borrowed
    int tabBarItem_image = 0;
    int tabBarItem_imageSelected = 0;
    uint16_t* m_subVC_title = nullptr; // owned

private:
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;
};
