// Every text of the more-games pages on the sample data set, in each of the six
// languages, where its picture holds it: each page is opened as a player opens it
// and drawn; a label's letters are what changes on the screen when the label is
// drawn without its text, read back; they must lie inside the part of the picture
// meant for them, clear of its borders, and on its middle where the page centres
// them.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "KivSampleFixture.h"
#include "crosspromo/ASpriteFont.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UITableView.h"
#include "crosspromo/WhatsNewViewController.h"
#include "crosspromo/cKiv.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A rectangle of the 320x480 screen, right and bottom exclusive.
struct Box {
    float x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    float MidY() const { return (y0 + y1) / 2; }
    float MidX() const { return (x0 + x1) / 2; }
    std::string Text() const
    {
        return std::to_string((int)x0) + "," + std::to_string((int)y0) + " - " + std::to_string((int)x1) + "," +
               std::to_string((int)y1);
    }
};

// Letters keep this far from the edges of what holds them (the tab captions from
// the screen's foot the second); a centred text's middle lies this close to its
// picture's middle; the smallest ink of a Japanese text that still reads; the gap
// between a row's name and its price; the smallest ink of a buy caption that
// still reads (a capital of the small HUD font).
const float AIR = 3, FOOT_AIR = 2, CENTRE_SLACK = 3.5f, JAPANESE_INK = 8, NAME_TO_PRICE = 10, CAPTION_INK = 7;

// Pictures of the sample interface (frames of "kiv_hud" where the pages draw them).
const Box HEADER_BAND = {0, 6, 320, 50};
const Box BACK_BUTTON = {10, 5, 62, 39};
const Box SELECTOR = {76, 41, 280, 74};
const Box ROW_ARROW_LEFT = {296, 0, 320, 480};
// The light window of the buy button (its picture's 42, 18, 55, 30) at its left, top.
Box BuyWindow(float left, float top) { return {left + 42, top + 18, left + 97, top + 48}; }

class KivSampleLabels : public KivSampleFixture {
protected:
    void TearDown() override
    {
        Kiv_release();
        KivSampleFixture::TearDown();
    }

    void Start(int language)
    {
        m_language = language;
        Kiv_init("/Res/kiv", "/Res/kiv");
        KivSendGameInfo(language, "1.0.2", "/Res/kiv");
        Kiv_enter(language);
        kiv = cKiv::s_kivInstance;
        for (int i = 0; i < 200 && kiv->m_iState != KIV_STATE_MAIN; i++)
            Kiv_update();
        ASSERT_EQ(kiv->m_iState, KIV_STATE_MAIN);
        Frames(3);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            Kiv_update();
            Kiv_draw();
        }
    }
    void Tap(int x, int y)
    {
        Kiv_touchPressed(0, x, y, 1);
        Frames(1);
        Kiv_touchReleased(0, x, y);
        Frames(3);
    }
    void SelectTab(int i) { Tap(80 * i + 40, 458); }

    // The screen as drawn now, display rows top first.
    static std::vector<qvtest::Rgba> Screen()
    {
        Kiv_draw();
        return qvtest::ReadRegion(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H, Graphics2D::VIEWPORT_H);
    }
    // The logical rectangle round the display pixels where the screen drawn with
    // *text differs from the screen drawn with a blank in its place (drawn like any
    // text, so that the font's tint is left as the text leaves it).
    static Box Ink(uint16_t** text)
    {
        const std::vector<qvtest::Rgba> with = Screen();
        uint16_t* kept = *text;
        uint16_t blank[2] = {' ', 0};
        *text = blank;
        const std::vector<qvtest::Rgba> without = Screen();
        *text = kept;
        const int w = Graphics2D::VIEWPORT_W, h = Graphics2D::VIEWPORT_H;
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const qvtest::Rgba& a = with[(size_t)y * w + x];
                const qvtest::Rgba& b = without[(size_t)y * w + x];
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
            }
        if (x1 == 0)
            return {0, 0, 0, 0};
        // Display pixels (480x800) back to the screen's units, to the nearest.
        return {std::round(x0 * 320.0f / w), std::round(y0 * 480.0f / h), std::round(x1 * 320.0f / w),
                std::round(y1 * 480.0f / h)};
    }

    // The letters of `text` (what) lie inside `room` with air; with `centred`, their
    // middle is level with the room's middle.
    Box ExpectInside(const char* what, uint16_t** text, const Box& room, bool centred = false)
    {
        SCOPED_TRACE(std::string(what) + ", language " + std::to_string(m_language));
        const Box ink = Ink(text);
        EXPECT_FALSE(ink.Empty()) << what << " is drawn";
        if (ink.Empty())
            return ink;
        EXPECT_TRUE(ink.x0 >= room.x0 + AIR && ink.x1 <= room.x1 - AIR && ink.y0 >= room.y0 + AIR &&
                    ink.y1 <= room.y1 - AIR)
            << what << ": letters " << ink.Text() << " in " << room.Text();
        if (centred) {
            EXPECT_NEAR(ink.MidY(), room.MidY(), CENTRE_SLACK) << what << ": letters " << ink.Text() << " across "
                                                               << room.Text();
        }
        if (m_language == ASpriteFont::LANGUAGE_JAPANESE) {
            EXPECT_GE(ink.y1 - ink.y0, JAPANESE_INK) << what << ": letters " << ink.Text() << " too small to read";
        }
        return ink;
    }

    // The page's title on the header band, clear of the back button.
    void ExpectTitle(UILabel* title)
    {
        ExpectInside("the title", &title->m_text, {BACK_BUTTON.x1, HEADER_BAND.y0, 320, HEADER_BAND.y1}, true);
    }

    cKiv* kiv = nullptr;
    int m_language = 0;
};

TEST_F(KivSampleLabels, EveryTextOfEveryPageLiesWhereItsPictureHoldsIt)
{
    for (int language = 0; language < 6; language++) {
        ASSERT_NO_FATAL_FAILURE(Start(language));
        // The featured tabs: title, buy caption, the game's name between its lines,
        // and the tab bar's captions, each in its tab's highlight.
        WhatsNewViewController* featured[3] = {kiv->_bestsellerstab, kiv->_foryoutab, kiv->_whatsnewtab};
        for (int tab = 0; tab < 3; tab++) {
            SelectTab(tab);
            WhatsNewViewController* view = featured[tab];
            ExpectTitle(view->m_titleLabel);
            ExpectInside("the buy caption", &view->m_buyButtonLabel->m_text,
                         BuyWindow(view->m_buyButton->rect.x1, view->m_buyButton->rect.x2), true);
            ExpectInside("the game's name", &view->m_currentGameTitle->m_text, {10, 242, 310, 268}, true);
            for (int i = 0; i < 4; i++) {
                UIViewController* v = kiv->_tabBarController->tabs[i];
                ExpectInside(("tab caption " + std::to_string(i)).c_str(), &v->m_subVC_title,
                             {80.0f * i + 2, 433, 80.0f * i + 78, 480 + AIR - FOOT_AIR});
            }
        }
        // The catalogue, paid and free: title, the selector's two captions in their
        // halves, each row's name clear of its price and the price of the arrow.
        SelectTab(3);
        CatalogViewController* catalogue = kiv->_catalogtab;
        for (bool paid : {true, false}) {
            if (catalogue->leftSelected != paid)
                Tap(230, 57);
            ASSERT_EQ(catalogue->leftSelected, paid);
            ExpectTitle(catalogue->m_titleLabel);
            ExpectInside("the paid caption", &catalogue->m_paidLabel->m_text,
                         {SELECTOR.x0, SELECTOR.y0, SELECTOR.MidX(), SELECTOR.y1}, true);
            ExpectInside("the free caption", &catalogue->m_freeLabel->m_text,
                         {SELECTOR.MidX(), SELECTOR.y0, SELECTOR.x1, SELECTOR.y1}, true);
            for (int row = 0; row < catalogue->ShownRows(); row++) {
                UITableView* r = catalogue->ShownTable()[row];
                const Box price =
                    ExpectInside("a price", &r->priceLabel->m_text, {0, 0, ROW_ARROW_LEFT.x0, 480});
                const Box name = Ink(&r->topLabel->m_text);
                EXPECT_LE(name.x1 + NAME_TO_PRICE, price.x0)
                    << "row " << row << ": the name " << name.Text() << " runs to its price " << price.Text()
                    << ", language " << language;
            }
        }
        // The page of every game, and the demo's: its title and the buy caption, and
        // the description, every line inside the page's frame.
        for (bool paid : {true, false}) {
            if (catalogue->leftSelected != paid)
                Tap(230, 57);
            ASSERT_EQ(catalogue->leftSelected, paid);
            for (int row = 0; row < catalogue->ShownRows(); row++) {
                Tap(150, 85 + 70 * row + 30);
                cGameInformation* page = kiv->_gameInformation;
                ASSERT_TRUE(page->isActive) << "row " << row;
                SCOPED_TRACE("the page of row " + std::to_string(row) + (paid ? "" : " (demo)"));
                ExpectTitle(page->m_titleLabel);
                // A game without a price (the free demo) shows its caption in the
                // small HUD font outside English: still as tall as a capital reads.
                const Box caption = ExpectInside("the buy caption", &page->m_buyLabel->m_text,
                                                 BuyWindow(page->m_buyButton->rect.x1, page->m_buyButton->rect.x2), true);
                EXPECT_GE(caption.y1 - caption.y0, CAPTION_INK) << "the buy caption " << caption.Text() << " is too small to read, language " << language;
                const CGRect& d = page->m_descriptionText->rect;
                ExpectInside("the description", &page->m_descriptionText->m_text,
                             {d.x1 - AIR, d.x2 - AIR - 10, d.x1 + d.y1 + AIR, d.x2 + d.y2});
                Tap(BACK_BUTTON.MidX(), BACK_BUTTON.MidY());
                ASSERT_FALSE(page->isActive);
            }
        }
        Kiv_release();
    }
}

// A Japanese price reads as one number: its point, drawn where the label draws
// the price, moves the pen by no more than half a digit's advance. Each advance is
// what the ink of a text grows by when the character is added to it.
TEST_F(KivSampleLabels, JapanesePricesSetTheirPointNarrow)
{
    ASSERT_NO_FATAL_FAILURE(Start(ASpriteFont::LANGUAGE_JAPANESE));
    auto inkWidth = [](uint16_t** text, const char16_t* sample) {
        std::u16string copy(sample);
        uint16_t* kept = *text;
        *text = reinterpret_cast<uint16_t*>(copy.data());
        const Box ink = Ink(text);
        *text = kept;
        return ink.x1 - ink.x0;
    };
    auto expectNarrowPoint = [&](const char* what, uint16_t** text) {
        const float digits = inkWidth(text, u"$29"), point = inkWidth(text, u"$2.9") - digits,
                    digit = inkWidth(text, u"$299") - digits;
        EXPECT_GT(digit, 0) << what;
        EXPECT_LE(point, digit / 2) << what << ": the point moves the pen by " << point << ", a digit by " << digit;
    };
    SelectTab(3);
    CatalogViewController* catalogue = kiv->_catalogtab;
    if (!catalogue->leftSelected)
        Tap(230, 57);
    ASSERT_TRUE(catalogue->leftSelected);
    ASSERT_GT(catalogue->ShownRows(), 0);
    expectNarrowPoint("a catalogue price", &catalogue->ShownTable()[0]->priceLabel->m_text);
    Tap(150, 85 + 30);
    cGameInformation* page = kiv->_gameInformation;
    ASSERT_TRUE(page->isActive);
    expectNarrowPoint("the game page's price", &page->m_buyLabel->m_text);
}

} // namespace
