// The game information page: the description scrolls within its limits and drags
// only from below its resting top, the buttons wait while it is dragged, and back
// or a tab returns to the selected tab.
#include "KivScreenFixture.h"
#include "KivSpriteWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using kivtest::KivScreen;

class GameInformation : public KivScreen {
protected:
    void SetUp() override
    {
        KivScreen::SetUp();
        StartWith({"QVAA", "QVBB", "QVCC"});
        SelectTab(3);
        Tap(160, 85 + 30); // the first row
        ASSERT_TRUE(Page()->isActive);
        Frames(1);
    }
    cGameInformation* Page() { return kiv->_gameInformation; }
    int Top() { return (int)Page()->m_descriptionText->rect.x2; }
    void Drag(int y0, int y1)
    {
        Press(160, y0);
        Frames(1);
        Move(160, y1);
        Frames(1);
        Release(160, y1);
        Frames(1);
    }
};

TEST_F(GameInformation, TheDescriptionScrollsWithinItsLimits)
{
    ASSERT_EQ(Page()->TextDescriptionH, 0) << "a one-line description";
    ASSERT_LT(Page()->screenshotView->rect.y1, 200) << "a narrow screenshot";
    EXPECT_EQ(Top(), 175);
    EXPECT_EQ((int)Page()->screenshotView->rect.x2, 175 + 25);
    Drag(300, 200);
    EXPECT_EQ(Top(), 145) << "175 - 0 - 30";
    EXPECT_EQ((int)Page()->screenshotView->rect.x2, 145 + 25) << "the screenshot moves with the text";
    Frames(30);
    Drag(200, 300);
    EXPECT_EQ(Top(), 175);
}

TEST_F(GameInformation, ADragFromTheHeaderMovesNothingAndKeepsTheButtons)
{
    Press(160, 150);
    Frames(1);
    EXPECT_FALSE(Page()->m_updateDrag);
    EXPECT_TRUE(Page()->m_buyButton->m_enabled);
    Move(160, 50);
    Frames(1);
    EXPECT_EQ(Top(), 175);
    Release(160, 50);
    Frames(1);
}

TEST_F(GameInformation, BackReturnsToTheSelectedTab)
{
    Tap(40, 35);
    EXPECT_FALSE(Page()->isActive);
    EXPECT_EQ(kiv->_currentTab, kiv->_catalogtab);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN) << "the library stays open";
    Frames(1);
    EXPECT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_catalogtab);
}

TEST_F(GameInformation, ATabClosesThePage)
{
    SelectTab(0);
    EXPECT_FALSE(Page()->isActive);
    EXPECT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_bestsellerstab);
    EXPECT_EQ(kiv->_currentTab, kiv->_bestsellerstab);
}

TEST_F(GameInformation, TheVideoButtonOpensTheGamesVideoLinkWhichRaisesTheNetworkBand)
{
    KivGame* game = Page()->m_game;
    ASSERT_NE(game, nullptr);
    char link[256];
    ASSERT_TRUE(game->VideoLink(link, sizeof link));
    const std::string tail = std::string("&t=video&ver=1.0.2&lg=") + cKiv::s_kivDataLang + "&country=" +
                             cKiv::s_kivDataLocale + "&d=Palm_Pre&f=1.0&udid=";
    EXPECT_EQ(std::string(link), "http://" KIV_SERVER_HOST "/redir/?from=QVRN&op=PALM&game=QVAA" + tail);
    kiv->_catalogtab->leftSelected = false;
    ASSERT_TRUE(game->VideoLink(link, sizeof link));
    EXPECT_EQ(std::string(link),
              "http://" KIV_SERVER_HOST "/redir/?from=QVRN&op=PALM&game=" + std::string(game->m_gameDemoCode) + tail)
        << "while the catalogue shows demos, the demo's video";
    char small[40];
    EXPECT_FALSE(game->VideoLink(small, sizeof small)) << "a link that does not fit";
    kiv->_catalogtab->leftSelected = true;

    // The page does not register the video button's zone: a tap there does nothing.
    Tap(136, 132);
    EXPECT_FALSE(kiv->showNETError);
    // Registered, the button opens the link; no link can be had, so the band comes up.
    Page()->m_videoButton->show();
    Press(136, 132);
    Frames(1);
    EXPECT_FALSE(kiv->showNETError) << "not before the release";
    Release(136, 132);
    Frames(1);
    EXPECT_TRUE(kiv->showNETError);
    ASSERT_NE(kiv->m_error, nullptr);
    const uint16_t* text = KivcStr::GetNSStringT(12);
    for (int i = 0; i == 0 || text[i - 1]; ++i)
        ASSERT_EQ(kiv->m_error->m_text[i], text[i]) << "the band's text, at " << i;
    EXPECT_EQ(kiv->m_pTouchManager->getTouchPoint(0)->releaseX, -1) << "the release is used up";
    EXPECT_TRUE(Page()->isActive) << "the page stays";
}

// The operations kept for the page's interface draw and change nothing.
TEST_F(GameInformation, IdleOperationsChangeNothing)
{
    cGameInformation* page = Page();
    const struct {
        const char* name;
        void (*call)(cGameInformation*);
    } rows[] = {
        {"removeViews", [](cGameInformation* p) { p->removeViews(); }},
        {"initWithBackgroundImage", [](cGameInformation* p) { p->initWithBackgroundImage(nullptr); }},
        {"showTitleOneLine", [](cGameInformation* p) { p->showTitleOneLine(); }},
    };
    for (const auto& r : rows) {
        const std::vector<uint8_t> before = Drawn();
        const int top = Top();
        KivGame* game = page->m_game;
        r.call(page);
        EXPECT_TRUE(page->isActive) << r.name;
        EXPECT_EQ(page->m_game, game) << r.name;
        EXPECT_EQ(Top(), top) << r.name;
        EXPECT_TRUE(Drawn() == before) << r.name;
    }
}

// A demo's page: the catalogue shows its free table, and the page shows the demo's
// description, drawn with a real font so that what shows can be read back.
class DemoPage : public KivScreen {
protected:
    void SetUp() override
    {
        KivScreen::SetUp();
        datakit::KivSprite font;
        std::string error;
        ASSERT_TRUE(datakit::BuildKivFont(12, datakit::KivLatinGlyphChars(), font, &error)) << error;
        ASSERT_TRUE(datakit::WriteKivSprite(dirs.Host("/Res/kiv"), "font_info", font, &error)) << error;
        StartWith({"QVAA", "QVBB"});
        SelectTab(3);
        Tap(160, 85 + 30);
        ASSERT_TRUE(kiv->_gameInformation->isActive);
        kiv->_catalogtab->leftSelected = false;
        // Dark text on a background the test has not got: white shows on the black.
        kiv->_gameInformation->m_descriptionText->setTextColor(0xFFFFFF);
    }
    // The page as drawn with the demo description `text` (none for null), rows of
    // the whole screen.
    std::vector<qvtest::Rgba> Draw(const char* text)
    {
        cGameInformation* page = kiv->_gameInformation;
        KivGame* game = page->m_game;
        delete[] game->m_demoDescription;
        game->m_demoDescription = nullptr;
        if (text) {
            const size_t n = strlen(text);
            game->m_demoDescription = NEW_KIV uint16_t[n + 1];
            for (size_t i = 0; i <= n; ++i)
                game->m_demoDescription[i] = (uint8_t)text[i];
        }
        page->setGame(game, kiv->_catalogtab, false);
        Frames(1);
        return qvtest::ReadRegion(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H, Graphics2D::VIEWPORT_H);
    }
};

TEST_F(DemoPage, TheDemosDescriptionShowsUnderTheButtons)
{
    const std::vector<qvtest::Rgba> without = Draw(nullptr);
    const std::vector<qvtest::Rgba> with = Draw("Sand and sails");
    // Display rows of the screen's 160..260: below the buy and video buttons.
    int changed = 0;
    for (int y = 160 * 5 / 3; y < 260 * 5 / 3; ++y)
        for (int x = 0; x < Graphics2D::VIEWPORT_W; ++x) {
            const qvtest::Rgba& a = without[y * Graphics2D::VIEWPORT_W + x];
            const qvtest::Rgba& b = with[y * Graphics2D::VIEWPORT_W + x];
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 50) << "the description's line is drawn";
    EXPECT_EQ((int)kiv->_gameInformation->m_descriptionText->rect.x2, kiv->_gameInformation->TextDescriptionPOSY)
        << "it rests where a drag brings it back to";
}

} // namespace
