/*
 * Shows one game's page: header, icon with a fading mirrored reflection, name, rating stars,
 * review count, buy and video buttons, and a description with the first screenshot below it. The
 * description and screenshot can be dragged, and they coast after release. setGame fills every
 * view from the game's demo fields when the library shows demos and from its full fields
 * otherwise. It also records the description's top and height, which LowestTop and
 * ApplyDescriptionTop use so the screenshot keeps following the text. update runs once per frame
 * to advance a coast, track a drag on the description and handle the back, buy and video buttons,
 * and paint draws the description under a scissor.
 */
#include "crosspromo/GameInformationViewController.h"

#include <GLES/gl.h>
#include <cstring>
#include <initializer_list>

#include "crosspromo/CatalogViewController.h"
#include "crosspromo/Graphics2D.h"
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
enum {
    TXT_INFO_TITLE = 16,
    NAME_TOP = 72,
    // Only presses that start below this y begin a description drag.
    DRAG_MIN_Y = 174,
    WIDE_SCREENSHOT = 200,
    // How far the text's end may rise past its start, depending on whether the screenshot is wide.
    WIDE_SLACK = 50,
    NARROW_SLACK = -30,
    // The description's scissor: the device rows below the top of its clip
    // rectangle (y 160 of 480, row 267 of 800). Glyphs rise above the line they
    // stand on, the Japanese ones more than the Latin, so the first line at y 175
    // is drawn whole.
    SCISSOR_H = 533,
};
const CGRect NAME_FRAME(90, 72, 150, 48);
// With the font's clip test, description glyphs are drawn only for pen rows strictly between y 160
// and 430.
const CGRect DESCRIPTION_CLIP(12, 160, 310, 270);

void Paint(UIViewController* v)
{
    if (v)
        v->paint();
}
} // namespace

cGameInformation::cGameInformation()
{
    cKiv* kiv = cKiv::s_kivInstance;
    ASpriteFont* titleFont = kiv ? kiv->m_font_title : nullptr;
    ASpriteFont* subtitleFont = kiv ? kiv->m_font_subtitle : nullptr;
    ASpriteFont* infoFont = kiv ? kiv->font_info : nullptr;
    m_titleLabel = NewLabel(CGRect(87, 1, 230, 25), titleFont, UILabel::ALIGN_CENTER, KIV_WHITE);
    if (m_titleLabel)
        m_titleLabel->setText(Txt(TXT_INFO_TITLE));
    m_headerView = NewHudView(cKiv::m_header, CGRect(0, 6, 320, 43));
    if (m_headerView)
        m_headerView->hidden = false;
    m_backButton = NewHudButton(ZONE_BACK, cKiv::m_backButtonImage, CGRect(10, 5, 62, 61));
    imgIcon = NEW_KIV UIImageView();
    if (imgIcon) {
        imgIcon->setFrame(CGRect(10, 70, 63, 63));
        imgIcon->setAlpha(1.0f);
    }
    imgIconReflection = NEW_KIV UIImageView();
    if (imgIconReflection) {
        imgIconReflection->setFrame(CGRect(10, 122, 63, 31));
        // The reflection draws the icon's lower half, flipped vertically, with alpha fading from
        // 0.4 at the top to 0 at the bottom.
        imgIconReflection->setModule(CGRect(0, 31, 63, 31));
        imgIconReflection->hidden = false;
        imgIconReflection->setTransform(UIImageView::TRANSFORM_FLIP_Y);
        const Point4DColorFloat top = {1, 1, 1, 0.4f}, bottom = {1, 1, 1, 0};
        imgIconReflection->setColorArray(VertexColorFloat{top, top, bottom, bottom});
    }
    m_titleTextView = NewLabel(NAME_FRAME, subtitleFont, UILabel::ALIGN_LEFT, 0);
    for (int j = 0; j < STARS; ++j)
        stars[j] = NewHudView(cKiv::m_ratingStar[0], CGRect((float)(92 + 18 * j), 90, 15, 14));
    reviewLabel = NewLabel(CGRect(190, 95, 100, 20), infoFont, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
    if (reviewLabel)
        reviewLabel->setHighlightedTextColor(0xFFFFE5);
    const CGRect buy(198, 107, 103, 51);
    m_buyButton = NewHudButton(ZONE_BUY, cKiv::m_buyButtonImage, buy);
    // The caption sits on the buy button's right part: left 241, top 107 + 25.5 - 26 = 106.5,
    // width 52, height 60.
    m_buyLabel = NewLabel(CGRect(buy.x1 + 43, buy.x2 + buy.y2 / 2 - 26, buy.y1 - 51, 60), subtitleFont,
                          UILabel::ALIGN_CENTER, KIV_TEXT_COLOR);
    if (m_buyLabel)
        m_buyLabel->setText(Txt(TXT_BUY));
    m_videoButton = NewHudButton(ZONE_VIDEO, cKiv::m_videoButtonImage, CGRect(85, 107, 103, 51));
    // The frame is set again for each game in setGame.
    m_descriptionText = NewLabel(CGRect(7, DESCRIPTION_TOP, 310, 250), infoFont, UILabel::ALIGN_LEFT, 0);
    if (m_descriptionText)
        m_descriptionText->enableClip(DESCRIPTION_CLIP);
    screenshotView = NEW_KIV UIImageView();
}

cGameInformation::~cGameInformation()
{
    delete m_headerView;
    delete m_backButton;
    delete m_titleLabel;
    // Each star slot is nulled after deletion.
    for (UIImageView*& star : stars) {
        delete star;
        star = nullptr;
    }
    delete reviewLabel;
    delete imgIcon;
    delete imgIconReflection;
    delete m_titleTextView;
    delete screenshotView;
    delete m_buyButton;
    delete m_buyLabel;
    delete m_videoButton;
    delete m_descriptionText;
}

void cGameInformation::setFrom(const char* from)
{
    // Zero-filling and copying at most size - 1 bytes leave the tag always terminated; a null tag
    // leaves it empty.
    memset(m_currentFrom, 0, sizeof(m_currentFrom));
    if (from)
        strncpy(m_currentFrom, from, sizeof(m_currentFrom) - 1);
}

void cGameInformation::setGame(KivGame* game, UIViewController* from, bool paramNewPrice)
{
    m_gotHereFrom = from;
    m_game = game;
    m_paramNewPrice = paramNewPrice;
    // Source, game and price flag are stored even for a null game; the views then keep their
    // previous content.
    if (!game)
        return;
    // One flag picks the demo or full version of every field, so the page never mixes the two.
    const bool demo = cKiv::s_kivInstance && cKiv::s_kivInstance->ShowsDemos();
    for (int j = 0; j < STARS; ++j)
        if (stars[j]) {
            stars[j]->hidden = game->hideStars;
            stars[j]->m_frame = RatingStarFrame(demo ? game->m_demoStars : game->m_stars, j);
        }
    if (reviewLabel)
        reviewLabel->hidden = game->hideStars;
    if (m_titleTextView) {
        m_titleTextView->setText(demo ? game->m_demoTitle : game->GetName());
        m_titleTextView->AlignText();
        m_titleTextView->setFrame(NAME_FRAME);
        // After wrapping, the name is raised by the label's height above NAME_TOP, so longer names
        // grow upwards.
        m_titleTextView->rect.x2 = (float)(NAME_TOP - m_titleTextView->getHeight());
    }
    SetReviewText(reviewLabel, demo ? game->m_demoReviews : game->m_reviews);
    SetBuyCaption(m_buyLabel, demo ? game->m_demoPrice : game->GetPrice());
    if (m_descriptionText) {
        m_descriptionText->setText(demo ? game->m_demoDescription : game->GetDescription());
        // The frame is reset and the start top recorded before wrapping; the height is read after
        // wrapping, so it includes the inserted lines.
        m_descriptionText->setFrame(CGRect(10, (float)DESCRIPTION_TOP, 300, 250));
        TextDescriptionPOSY = DESCRIPTION_TOP;
        m_descriptionText->AlignText();
        TextDescriptionH = m_descriptionText->getHeight();
        // The clip is set again after the frame change.
        m_descriptionText->enableClip(DESCRIPTION_CLIP);
    }
    UIImage* icon = demo ? game->m_demoIcon : game->GetIcon();
    if (imgIcon) {
        imgIcon->setImage(icon);
        imgIcon->hidden = false;
    }
    if (imgIconReflection)
        imgIconReflection->setImage(icon);
    if (screenshotView && m_descriptionText) {
        UIImage* shot = game->GetScreenshot(0);
        screenshotView->setImage(shot);
        const int w = shot ? shot->RealWidth : 0, h = shot ? shot->RealHeight : 0;
        // The screenshot is centred on x 160 (e.g. width 240 at x 40) and placed SCREENSHOT_GAP
        // below the end of the description.
        screenshotView->setFrame(CGRect((float)(160 - w / 2),
                                        m_descriptionText->rect.x2 + (float)(TextDescriptionH + SCREENSHOT_GAP),
                                        (float)w, (float)h));
    }
}

void cGameInformation::show()
{
    for (UIButton* b : {m_backButton, m_buyButton})
        if (b) {
            b->show();
            b->setEnabled(true);
        }
    if (screenshotView) {
        screenshotView->hidden = false;
        screenshotView->setAlpha(1.0f);
    }
    cKiv* kiv = cKiv::s_kivInstance;
    if (kiv && kiv->m_pTouchManager && m_descriptionText)
        kiv->m_pTouchManager->addTouchZone(ZONE_DESCRIPTION, 0, (int)m_descriptionText->rect.x1, 0,
                                           m_descriptionText->rect.y1 > 0 ? (unsigned)m_descriptionText->rect.y1 : 0,
                                           Graphics2D::SCREEN_H);
}

int cGameInformation::LowestTop() const
{
    const bool wide = screenshotView && screenshotView->rect.y1 >= (float)WIDE_SCREENSHOT;
    // e.g. start 175 and height 300 let the top rise to -75 with a wide screenshot, or to -155
    // with a narrower one.
    return TextDescriptionPOSY - TextDescriptionH + (wide ? WIDE_SLACK : NARROW_SLACK);
}

void cGameInformation::ApplyDescriptionTop(int y)
{
    if (m_descriptionText)
        m_descriptionText->rect.x2 = (float)y;
    // The screenshot keeps the same gap below the text wherever the text moves.
    if (screenshotView)
        screenshotView->rect.x2 = (float)(y + TextDescriptionH + SCREENSHOT_GAP);
}

void cGameInformation::update()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !kiv->m_pTouchManager || !m_descriptionText)
        return;
    TouchManager_Kiv* touches = kiv->m_pTouchManager;
    const TouchPoint* point = touches->getTouchPoint(0);
    const long now = getCurrTimeMs();
    // Both the coast and the drag start from the description's current top.
    int y = (int)m_descriptionText->rect.x2;
    if (remaningTime != 0) {
        const long elapsed = now - startTime;
        if (elapsed > remaningTime) {
            remaningTime = 0;
        } else {
            const long b = time_off * 25 / 100;
            const long step = (b - b * elapsed / remaningTime) * m_desp;
            y += (int)step;
            // A coast is clamped only in its own direction: at HighestTop when moving down, at
            // LowestTop when moving up.
            if (m_desp > 0 && y > HighestTop())
                y = HighestTop();
            if (m_desp < 0 && y < LowestTop())
                y = LowestTop();
            ApplyDescriptionTop(y);
        }
    }
    if (m_updateDrag && touches->isTouchZone(ZONE_DESCRIPTION, TOUCH_EVENT_RELEASE)) {
        m_updateDrag = false;
        touches->clearTouchPoints();
        // Only a last movement of more than 2 units per frame starts a coast.
        if (time_off > 2) {
            startTime = now;
            remaningTime = COAST_MS;
        }
    } else if (m_updateDrag && touches->isTouchZone(ZONE_DESCRIPTION, TOUCH_EVENT_OLD)) {
        const int cur = point->currentY;
        if (cur > lastY) {
            time_off = cur - lastY < 100 ? cur - lastY : 100;
            m_desp = 1;
        } else if (cur < lastY) {
            time_off = lastY - cur < 100 ? lastY - cur : 100;
            m_desp = -1;
        }
        // The drag moves the text by this frame's finger movement and is clamped like the coast.
        const int delta = cur - lastY;
        lastY = cur;
        y += delta;
        if (delta > 0 && y > HighestTop())
            y = HighestTop();
        if (delta < 0 && y < LowestTop())
            y = LowestTop();
        ApplyDescriptionTop(y);
    } else if (touches->isTouchZone(ZONE_DESCRIPTION, TOUCH_EVENT_START)) {
        // A press on or above DRAG_MIN_Y leaves the text still.
        if (point->startY > DRAG_MIN_Y) {
            m_updateDrag = true;
            lastY = point->currentY;
            remaningTime = 0;
            time_off = 0;
            m_desp = 0;
        } else {
            m_updateDrag = false;
        }
    }
    // All three buttons are disabled during a drag, so releasing a drag over one does not trigger
    // it.
    for (UIButton* b : {m_backButton, m_buyButton, m_videoButton})
        if (b)
            b->setEnabled(!m_updateDrag);
    if ((m_backButton && m_backButton->m_enabled && m_backButton->isFrame(TOUCH_EVENT_RELEASE)) || kiv->m_bBack) {
        kiv->m_bBack = false;
        // Leaving the page restores the tab bar's selected controller as the current tab and shows
        // it.
        hide();
        isActive = false;
        ClearKivTouches();
        if (kiv->_tabBarController) {
            kiv->_currentTab = kiv->_tabBarController->selectedViewController();
            kiv->_tabBarController->show();
        }
        if (kiv->_currentTab)
            kiv->_currentTab->show();
        // Returning here keeps the buy and video buttons from acting in the same frame.
        return;
    }
    if (m_buyButton && m_buyButton->m_enabled && m_buyButton->isFrame(TOUCH_EVENT_RELEASE) && m_game) {
        // The link is opened with the source tag set through setFrom.
        m_game->OpenBuyLink(m_currentFrom);
        ClearKivTouchPoints();
    } else if (m_videoButton && m_videoButton->m_enabled && m_videoButton->isFrame(TOUCH_EVENT_RELEASE) && m_game) {
        // Answers only where a video button's zone is registered.
        m_game->OpenVideoLink(m_currentFrom);
        ClearKivTouchPoints();
    }
}

void cGameInformation::paint()
{
    Paint(m_headerView);
    Paint(m_headerView);
    Paint(m_backButton);
    Paint(m_titleLabel);
    for (UIImageView* star : stars)
        Paint(star);
    if (reviewLabel && !reviewLabel->hidden)
        reviewLabel->paint();
    Paint(imgIcon);
    Paint(imgIconReflection);
    Paint(m_titleTextView);
    Paint(m_buyButton);
    Paint(m_buyLabel);
    const cKiv* kiv = cKiv::s_kivInstance;
    Graphics2D* g = kiv ? kiv->g2D : nullptr;
    // Everything queued above is drawn before the scissor is enabled, so only the description is
    // clipped.
    if (g)
        g->Flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, Graphics2D::VIEWPORT_W, SCISSOR_H);
    Paint(m_descriptionText);
    if (g)
        g->Flush();
    // Queued only: the batch's next flush draws it, after the scissor is off again.
    Paint(screenshotView);
    glDisable(GL_SCISSOR_TEST);
    glScissor(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
}
