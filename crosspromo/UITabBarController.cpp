/*
 * Holds the tab views, registers one touch zone per tab, switches the shown view when a touch
 * starts on a tab, and paints the bar. A switch clears the touch zones and points, then calls
 * show() again before the new view's show(), so the bar's zones exist again beside the view's own.
 */
#include "crosspromo/UITabBarController.h"

#include "crosspromo/ASpriteFont.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIViewController.h"
#include "crosspromo/cKiv.h"

void UITabBarController::setViewControllers(UIViewController* a, UIViewController* b, UIViewController* c,
                                            UIViewController* d, UIViewController* e)
{
    tabs[0] = a;
    tabs[1] = b;
    tabs[2] = c;
    tabs[3] = d;
    tabs[4] = e;
    show();
}

void UITabBarController::show()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv)
        return;
    // Tab i's zone spans x 80*i to 80*i+80 and y 436 to 480, so tab 2 covers x 160 to 240.
    if (kiv->m_pTouchManager)
        for (int i = 0; i < TAB_COUNT; ++i)
            kiv->m_pTouchManager->addTouchZone(FIRST_TAB_ZONE + i, 0, TAB_W * i, TAB_ZONE_Y, TAB_W, TAB_H);
    // Featured views enable their buttons only while this flag is false.
    kiv->m_fingerDown = false;
}

void UITabBarController::update()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !kiv->m_pTouchManager)
        return;
    TouchManager_Kiv* touches = kiv->m_pTouchManager;
    int selected = -1;
    // The first tab whose zone saw a touch start wins.
    for (int i = 0; i < TAB_COUNT && selected < 0; ++i)
        if (touches->isTouchZone(FIRST_TAB_ZONE + i, TOUCH_EVENT_START))
            selected = i;
    if (selected < 0)
        return;
    // Touching the selected tab again hides and shows its view again.
    if (tabs[m_currTab])
        tabs[m_currTab]->hide();
    m_currTab = selected;
    if (kiv->_gameInformation)
        kiv->_gameInformation->isActive = false;
    touches->clearTouchPoints();
    touches->clearTouchZones();
    show();
    if (tabs[m_currTab])
        tabs[m_currTab]->show();
    // The game information page was made inactive above, so the controller no longer takes it as
    // the current view.
    kiv->_currentTab = nullptr;
}

void UITabBarController::paint()
{
    const cKiv* kiv = cKiv::s_kivInstance;
    ASpriteKiv* hud = kiv ? kiv->m_kiv_hud : nullptr;
    if (!hud)
        return;
    hud->PaintFrame(cKiv::m_TabBG, 0, BAR_Y, 0, 0, 1.0f);
    for (int i = 0; i < TAB_COUNT; ++i) {
        const UIViewController* tab = tabs[i];
        if (!tab)
            continue;
        // The icon and the caption share x 80*i+40, the middle of the tab: tab 1 gives 120.
        const int x = TAB_W * i + ICON_DX;
        if (i == m_currTab) {
            hud->PaintFrame(cKiv::m_TabBTN, TAB_W * i + HIGHLIGHT_DX, HIGHLIGHT_Y, 0, 0, 1.0f);
            hud->PaintFrame(tab->tabBarItem_imageSelected, x, ICON_Y, 0, 0, 1.0f);
        } else {
            hud->PaintFrame(tab->tabBarItem_image, x, ICON_Y, 0, 0, 1.0f);
        }
        if (kiv->m_font_hud)
            kiv->m_font_hud->DrawString(tab->m_subVC_title, fixed(x), fixed(CAPTION_Y), fixed(0),
                                        ASpriteFont::ANCHOR_HCENTER, 0, 0, 1, fixed(1), fixed(1));
    }
}
