/*
 * Builds one featured tab's widgets and drives them each frame through the controller reached by
 * cKiv::s_kivInstance. setGame picks the game and restarts its slideshow. update steps the
 * slideshow every 50 ms, keeps the buttons enabled only while no finger is down, and acts on a
 * release inside a button's zone. show registers the button zones with the touch manager, while
 * hide only fades and hides views. The view owns every widget it creates and frees them in its
 * destructor.
 */
#include "crosspromo/WhatsNewViewController.h"

#include <initializer_list>

#include "crosspromo/ASprite.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivViews.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/cKiv.h"

namespace {
// Text ids handed to Txt, the screenshot's top-left corner, the rank badge's position, and the tab
// bar indices compared with the controller's selected index.
enum {
    TXT_BEST_SELLERS_TITLE = 0,
    TXT_FOR_YOU = 1,
    TXT_WHATS_NEW = 3,
    TXT_BEST_SELLERS_TAB = 9,
    TXT_FEATURED_TITLE = 10,
    SHOT_X = 32,
    SHOT_Y = 58,
    RANK_X = 67,
    RANK_Y = 357,
    FOR_YOU_TAB = 1,
    WHATS_NEW_TAB = 2,
};
// A screenshot changes after four seconds, and the fade-out part of its alpha starts three seconds
// after the change.
const double SHOT_SECONDS = 4.0;
const double FADE_OUT_AT = 3.0;

// Tab icon, selected icon, header title and tab caption of each list.
struct ListLook {
    int icon, iconSelected, title, caption;
    const char* from;
};
// Indexed by the cover index, in the order what's new, best sellers, for you.
const ListLook LOOKS[3] = {
    {cKiv::m_wnTabIcon, cKiv::m_WN_selected, TXT_WHATS_NEW, TXT_WHATS_NEW, "WN&ctg=INFO"},
    {cKiv::m_bsTabIcon, cKiv::m_BS_selected, TXT_BEST_SELLERS_TITLE, TXT_BEST_SELLERS_TAB, "BS&ctg=INFO"},
    {cKiv::m_fyTabIcon, cKiv::m_FY_selected, TXT_FOR_YOU, TXT_FOR_YOU, "FY&ctg=INFO"},
};

const ListLook& LookOf(int coverIndex)
{
    // An index outside 0 to 2 falls back to the what's new entry, so 5 gives entry 0.
    return LOOKS[coverIndex >= 0 && coverIndex < 3 ? coverIndex : 0];
}

void SetHidden(UIImageView* v, bool hidden)
{
    if (v)
        v->hidden = hidden;
}

void SetButtonAlpha(UIButton* b, float a)
{
    if (b)
        b->setAlpha(a);
}

void Paint(UIViewController* v)
{
    if (v)
        v->paint();
}
} // namespace

// The header title borrows its text, while the tab caption is copied.
WhatsNewViewController::WhatsNewViewController(int coverIndex, int type) : m_coverIndex(coverIndex), m_type(type)
{
    cKiv* kiv = cKiv::s_kivInstance;
    ASpriteFont* titleFont = kiv ? kiv->m_font_title : nullptr;
    ASpriteFont* subtitleFont = kiv ? kiv->m_font_subtitle : nullptr;
    const ListLook& look = LookOf(coverIndex);
    title = Txt(look.title);
    setTabTitle(Txt(look.caption));
    tabBarItem_image = look.icon;
    tabBarItem_imageSelected = look.iconSelected;

    m_titleLabel = NewLabel(CGRect(87, 1, 230, 25), titleFont, UILabel::ALIGN_CENTER, KIV_WHITE);
    m_headerView = NewHudView(cKiv::m_header, CGRect(0, 6, 320, 43));
    m_backButton = NewHudButton(ZONE_BACK, cKiv::m_backButtonImage, CGRect(10, 5, 62, 61));
    const CGRect buy(211, 46, 103, 51);
    m_buyButton = NewHudButton(ZONE_BUY, cKiv::m_buyButtonImage, buy);
    if (m_buyButton)
        m_buyButton->setEnabled(true);
    // The label sits inside the buy button: x 211+40 = 251, y 46+25.5-26 = 45.5, width 103-52 =
    // 51, height 60, with the text centred.
    m_buyButtonLabel = NewLabel(CGRect(buy.x1 + 40, buy.x2 + buy.y2 / 2 - 26, buy.y1 - 52, 60), subtitleFont,
                                UILabel::ALIGN_CENTER, KIV_TEXT_COLOR);
    if (m_buyButtonLabel)
        m_buyButtonLabel->setText(Txt(TXT_BUY));
    m_videoButton = NewHudButton(ZONE_VIDEO, cKiv::m_videoButtonImage, CGRect(211, 186, 103, 51));
    if (m_videoButton)
        m_videoButton->setEnabled(true);
    // A button with no frame (-1) over the whole screenshot area, there only to take taps.
    m_screenViewButton = NewHudButton(ZONE_SCREENSHOT, -1, CGRect(0, 56, 320, 174));
    m_screenshotBgImageView = NewHudView(cKiv::m_screenshotBackgroundImage, CGRect(0, 56, 320, 174));
    m_screenshotBgImageViewP = NewHudView(cKiv::m_screenshotBackgroundImageP, CGRect(0, 56, 320, 174));
    // The two screenshot views get their images later, in ShowScreenshot; the portrait frame's 130
    // width is only a starting value.
    m_screenshotImageView = NEW_KIV UIImageView();
    if (m_screenshotImageView)
        m_screenshotImageView->setFrame(CGRect(SHOT_X, SHOT_Y, 256, 170));
    m_screenshotImageViewP = NEW_KIV UIImageView();
    if (m_screenshotImageViewP)
        m_screenshotImageViewP->setFrame(CGRect(SHOT_X, SHOT_Y, 130, 170));
    m_lineView1 = NewHudView(cKiv::m_line, CGRect(0, 240, 320, 2));
    m_currentGameTitle = NewLabel(CGRect(10, 238, 300, 26), subtitleFont, UILabel::ALIGN_CENTER, KIV_WHITE);
    m_lineView2 = NewHudView(cKiv::m_line, CGRect(0, 268, 320, 2));
    m_starView = NewHudView(cKiv::m_star, CGRect(11, 303, 116, 111));
    // update steps the slideshow once more than 50 ms have passed since this stamp.
    m_screenshotChangeTimer = getCurrTimeMs();
    changeScreen();
}

WhatsNewViewController::~WhatsNewViewController()
{
    delete m_screenshotBgImageView;
    delete m_screenshotBgImageViewP;
    delete m_screenshotImageView;
    delete m_screenshotImageViewP;
    delete m_titleLabel;
    delete m_buyButton;
    delete m_videoButton;
    delete m_buyButtonLabel;
    delete m_screenViewButton;
    delete m_backButton;
    delete m_lineView1;
    delete m_lineView2;
    delete m_starView;
    delete m_currentGameTitle;
    delete m_headerView;
}

const char* WhatsNewViewController::FromTag() const { return LookOf(m_coverIndex).from; }

// The new screenshot starts at alpha 0 so that it fades in. A portrait one resizes its view to the
// image's real size at the same corner (32, 58), and a landscape one keeps the 256 by 170 frame.
void WhatsNewViewController::ShowScreenshot(int i)
{
    UIImage* shot = m_currentGame->GetScreenshot(i);
    if (!m_currentGame->IsLandscape(i)) {
        if (!m_screenshotImageViewP)
            return;
        m_screenshotImageViewP->setImage(shot);
        m_screenshotImageViewP->setAlpha(0);
        if (shot)
            m_screenshotImageViewP->setFrame(CGRect(SHOT_X, SHOT_Y, (float)shot->RealWidth, (float)shot->RealHeight));
    } else if (m_screenshotImageView) {
        m_screenshotImageView->setImage(shot);
        m_screenshotImageView->setAlpha(0);
    }
}

void WhatsNewViewController::setGame(KivGame* game)
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv)
        return;
    // With no game only the title may change: the for-you tab, when selected and with an empty
    // list, shows its own title.
    if (!game) {
        if (kiv->_foryouCount == 0 && kiv->m_selectedIndex == FOR_YOU_TAB && m_titleLabel)
            m_titleLabel->setText(Txt(TXT_FOR_YOU));
        return;
    }
    m_currentGame = game;
    // The slideshow restarts at screenshot 0 with a fresh change time, so the fade starts over.
    m_currentScreenshot = 0;
    ShowScreenshot(0);
    m_isLoading = false;
    m_lastChange = CFAbsoluteTimeGetCurrent();
    SetBuyCaption(m_buyButtonLabel, game->GetPrice());
    KivGame** list = kiv->GetGameList();
    const int index = kiv->GetGameIndex();
    // The name comes from the controller's game list at its current index, not from game, and an
    // index outside the list leaves the old name.
    KivGame* current = index >= 0 && index < kiv->GetGameCount() ? list[index] : nullptr;
    if (m_currentGameTitle && current)
        m_currentGameTitle->setText(current->GetName());
    if (m_titleLabel) {
        const int selected = kiv->m_selectedIndex;
        // Tab 2 shows the what's new title, tab 1 the for-you title, and any other tab the
        // featured title.
        m_titleLabel->setText(Txt(selected == WHATS_NEW_TAB ? TXT_WHATS_NEW
                                  : selected == FOR_YOU_TAB ? TXT_FOR_YOU
                                                            : TXT_FEATURED_TITLE));
    }
}

void WhatsNewViewController::changeScreen()
{
    if (!m_currentGame)
        return;
    // Visibility follows the screenshot shown before any change below, so a new orientation is
    // picked up on the next step, 50 ms later.
    bool landscape = m_currentGame->IsLandscape(m_currentScreenshot);
    SetHidden(m_screenshotBgImageViewP, landscape);
    SetHidden(m_screenshotImageViewP, landscape);
    SetHidden(m_screenshotBgImageView, !landscape);
    SetHidden(m_screenshotImageView, !landscape);
    const double now = CFAbsoluteTimeGetCurrent();
    if (now - m_lastChange > SHOT_SECONDS) {
        m_lastChange = now;
        // Wraps to screenshot 0 after the last one.
        m_currentScreenshot = (m_currentScreenshot + 1) % KivGame::SCREENSHOTS;
        ShowScreenshot(m_currentScreenshot);
        landscape = m_currentGame->IsLandscape(m_currentScreenshot);
    }
    const float t = (float)(now - m_lastChange);
    // Up to 3 seconds the alpha is lineal of t; after that it is one minus lineal of the time past
    // 3, so t 3.5 uses 0.5.
    const float alpha = t <= FADE_OUT_AT ? lineal(t, 1, 0, 1) : 1 - lineal(t - (float)FADE_OUT_AT, 1, 0, 1);
    // The alpha goes to the view of the screenshot now current, which may be the new one.
    UIImageView* view = landscape ? m_screenshotImageView : m_screenshotImageViewP;
    if (view)
        view->setAlpha(alpha);
}

void WhatsNewViewController::loadScreenshots()
{
    cKiv* kiv = cKiv::s_kivInstance;
    // Nothing is loaded once the library is shutting down.
    if (kiv && kiv->m_iState != KIV_STATE_END)
        kiv->LoadScreenshots();
}

void WhatsNewViewController::enableBackButton()
{
    // Only the best-sellers view has a back button that gets enabled here.
    if (m_coverIndex != COVER_BEST_SELLERS || !m_backButton)
        return;
    m_backButton->setEnabled(true);
    m_backButton->setAlpha(1.0f);
}

void WhatsNewViewController::update()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv)
        return;
    const long now = getCurrTimeMs();
    if (now - m_screenshotChangeTimer > SLIDESHOW_STEP_MS) {
        m_screenshotChangeTimer = now;
        changeScreen();
    }
    // Button taps count only while no finger is down; show() enables the buttons regardless, until
    // the next update.
    const bool enabled = !kiv->m_fingerDown;
    for (UIButton* b : {m_backButton, m_buyButton, m_videoButton})
        if (b)
            b->setEnabled(enabled);
    // A release in the back zone or the controller's back flag shuts the library down, and the
    // early return keeps the other buttons from acting on the same touch.
    if ((m_backButton && m_backButton->isFrame(TOUCH_EVENT_RELEASE) && m_backButton->m_enabled) || kiv->m_bBack) {
        kiv->m_bBack = false;
        ClearKivTouchPoints();
        kiv->setState(KIV_STATE_END);
        return;
    }
    if (m_buyButton && m_buyButton->isFrame(TOUCH_EVENT_RELEASE) && m_buyButton->m_enabled && m_currentGame) {
        // The link carries this list's origin tag.
        m_currentGame->OpenBuyLink(FromTag());
        ClearKivTouchPoints();
    }
    // The video link answers only where its button's zone is registered.
    if (m_videoButton && m_videoButton->isFrame(TOUCH_EVENT_RELEASE) && m_videoButton->m_enabled && m_currentGame) {
        m_currentGame->OpenVideoLink(FromTag());
        ClearKivTouchPoints();
    }
    // A tap on the screenshot area opens the game information page.
    if (m_screenViewButton && m_screenViewButton->isFrame(TOUCH_EVENT_RELEASE) && m_screenViewButton->m_enabled) {
        openGameInformation();
        ClearKivTouchPoints();
    }
}

void WhatsNewViewController::openGameInformation()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !m_currentGame)
        return;
    // Order matters here: the controller's screenshots are freed before this game's are loaded,
    // and the page gets the price-updated flag before it is cleared below.
    if (kiv->_currentTab)
        kiv->_currentTab->hide();
    kiv->FreeScreenshots();
    m_currentGame->LoadScreenshots();
    if (kiv->_gameInformation) {
        kiv->_gameInformation->setFrom(FromTag());
        kiv->_gameInformation->setGame(m_currentGame, this, m_currentGame->m_priceUpdated);
    }
    m_currentGame->m_priceUpdated = false;
    DeleteNewGameMarker(m_currentGame);
    kiv->savePricesStates();
    if (kiv->_catalogtab)
        kiv->_catalogtab->loadIconList();
    // The tab bar's show() comes after the touches are cleared, so its zones are registered again.
    ClearKivTouches();
    if (kiv->_gameInformation) {
        kiv->_gameInformation->isActive = true;
        kiv->_gameInformation->show();
    }
    if (kiv->_tabBarController)
        kiv->_tabBarController->show();
}

void WhatsNewViewController::openGameInformation2()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv)
        return;
    // Only a featured view has this operation; the catalogue or the page itself has not.
    for (WhatsNewViewController* v : {kiv->_whatsnewtab, kiv->_bestsellerstab, kiv->_foryoutab})
        if (v && kiv->_currentTab == v)
            v->openGameInformation();
}

void WhatsNewViewController::show()
{
    SetButtonAlpha(m_buyButton, 1.0f);
    SetButtonAlpha(m_videoButton, 1.0f);
    if (m_buyButtonLabel)
        m_buyButtonLabel->hidden = false;
    SetHidden(m_lineView1, false);
    SetHidden(m_lineView2, false);
    SetHidden(m_headerView, false);
    // The star badge shows only on the best-sellers view.
    if (m_coverIndex == COVER_BEST_SELLERS)
        SetHidden(m_starView, false);
    starShowed = true;
    // Three of the four buttons register their zones here; all four are enabled below.
    for (UIButton* b : {m_buyButton, m_backButton, m_screenViewButton})
        if (b)
            b->show();
    for (UIButton* b : {m_backButton, m_buyButton, m_videoButton, m_screenViewButton})
        if (b)
            b->setEnabled(true);
}

void WhatsNewViewController::hide()
{
    // Fades the two buttons to alpha 0 and hides the image views; the labels and the back button
    // stay as they are.
    SetButtonAlpha(m_buyButton, 0);
    SetButtonAlpha(m_videoButton, 0);
    for (UIImageView* v : {m_screenshotBgImageView, m_screenshotBgImageViewP, m_screenshotImageView,
                           m_screenshotImageViewP, m_lineView1, m_lineView2, m_headerView, m_starView})
        SetHidden(v, true);
}

void WhatsNewViewController::paint()
{
    // The landscape pair is kept up to date but not painted: a landscape
    // screenshot leaves the area empty.
    Paint(m_screenshotImageViewP);
    Paint(m_screenshotBgImageViewP);
    Paint(m_lineView1);
    Paint(m_lineView2);
    Paint(m_headerView);
    Paint(m_starView);
    Paint(m_buyButton);
    // The price label is drawn only once a game is set.
    if (m_currentGame)
        Paint(m_buyButtonLabel);
    Paint(m_backButton);
    Paint(m_currentGameTitle);
    Paint(m_titleLabel);
    const cKiv* kiv = cKiv::s_kivInstance;
    if (m_coverIndex == COVER_BEST_SELLERS && kiv && kiv->m_kiv_hud) {
        const int rank = kiv->_currentLoadingGameScreenshots;
        // The badge frame is 35 plus the rank, for ranks 0 to 8: rank 2 draws frame 37 at (67,
        // 357).
        if (rank >= 0 && rank < RANK_BADGES)
            kiv->m_kiv_hud->PaintFrame(RANK_BADGE_FIRST_FRAME + rank, RANK_X, RANK_Y, 0, 0, 1.0f);
    }
}
