// The library on the sample data set, as the host drives it: the game information,
// the start, allocation and loading of the sample catalogue up to the main state,
// frames drawn, and the release.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "KivSampleFixture.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/cKiv.h"
#include "platform/Platform.h"

namespace {

class KivSampleCatalogue : public KivSampleFixture {
protected:
    void TearDown() override
    {
        Kiv_release();
        KivSampleFixture::TearDown();
    }
    // The library started in a language as the host starts it, run to its main
    // state; null (with a failure) when it does not get there.
    static cKiv* StartInMainState(int language)
    {
        Kiv_init("/Res/kiv", "/Res/kiv");
        KivSendGameInfo(language, "1.0.2", "/Res/kiv");
        Kiv_enter(language);
        cKiv* kiv = cKiv::s_kivInstance;
        for (int i = 0; i < 200 && kiv->m_iState != KIV_STATE_MAIN; i++)
            Kiv_update();
        EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
        return kiv->m_iState == KIV_STATE_MAIN ? kiv : nullptr;
    }
};

TEST_F(KivSampleCatalogue, TheSampleCatalogueReachesTheMainStateAndIsReleased)
{
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        Kiv_init("/Res/kiv", "/Res/kiv");
        KivSendGameInfo(0, "1.0.2", "/Res/kiv");
        Kiv_enter(0);
        cKiv* kiv = cKiv::s_kivInstance;
        int updates = 0;
        while (kiv->m_iState != KIV_STATE_MAIN && updates < 200) {
            ASSERT_EQ(Kiv_update(), 1);
            Kiv_draw();
            updates++;
        }
        ASSERT_EQ(kiv->m_iState, KIV_STATE_MAIN);
        ASSERT_EQ(kiv->_allGamesCount, 5);
        for (int i = 0; i < kiv->_allGamesCount; i++) {
            EXPECT_TRUE(kiv->_allGames[i]->m_isLoaded) << i;
            EXPECT_NE(kiv->_allGames[i]->GetName(), nullptr) << i;
        }
        EXPECT_EQ(kiv->_catalogCount, 5);
        EXPECT_EQ(kiv->_whatsNewCount, 4);
        EXPECT_EQ(kiv->_bestSellersCount, 4);
        EXPECT_EQ(kiv->_foryouCount, 4);
        EXPECT_STREQ(kiv->_bestSellers[0]->m_gameCode, "QVSK");
        EXPECT_STREQ(kiv->_whatsNew[kiv->_curIndex[0]]->m_gameCode, "QVTD") << "the first pick in the middle";
        EXPECT_EQ(kiv->_allGames[3]->demoFilesState, KivGame::DEMO_FILES_PRESENT) << "the demo was unpacked";
        EXPECT_NE(kiv->_allGames[3]->m_demoTitle, nullptr);
        for (int i = 0; i < kiv->_allGamesCount; i++)
            EXPECT_NE(KivGame::StoreProductFor(kiv->_allGames[i]->m_gameCode), nullptr) << i;
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(Kiv_update(), 1);
            Kiv_draw();
        }
        EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
        Kiv_BackKey();
        kiv->setState(KIV_STATE_END);
        updates = 0;
        while (Kiv_update() && updates < 200)
            updates++;
        EXPECT_EQ(updates, 123);
        Kiv_release();
        EXPECT_TRUE(std::filesystem::exists(m_home + "/kiv/first_run"));
    }
}

// The display pixel (read back) at the centre of a point of the 320x480 screen.
qvtest::Rgba ScreenPixel(int x, int y) { return qvtest::ReadPixel(x * 3 / 2 + 1, y * 5 / 3 + 1, Graphics2D::VIEWPORT_H); }

TEST_F(KivSampleCatalogue, FramesShowTheBackgroundAndTheNetworkBandDimsWhatIsBehindIt)
{
    cKiv* kiv = StartInMainState(0);
    ASSERT_NE(kiv, nullptr);
    Kiv_draw();
    qvtest::Rgba top = ScreenPixel(160, 60);
    qvtest::Rgba bottom = ScreenPixel(160, 470);
    EXPECT_GT(top.r + top.g + top.b, 60) << "the background covers the screen";

    kiv->showNETError = true;
    for (int i = 0; i < 10; i++)
        Kiv_draw();
    ASSERT_EQ(kiv->ErrorPosX, 140);
    qvtest::Rgba dimmed = ScreenPixel(160, 60);
    EXPECT_NEAR(dimmed.r, top.r / 2, 2);
    EXPECT_NEAR(dimmed.g, top.g / 2, 2);
    EXPECT_NEAR(dimmed.b, top.b / 2, 2);
    qvtest::Rgba band = ScreenPixel(160, 470);
    EXPECT_NE(band.r + 256 * band.g + 65536 * band.b, bottom.r + 256 * bottom.g + 65536 * bottom.b)
        << "the band covers the bottom of the screen";
}

// The game page in Japanese: the first line of a description (black on the light
// background, from y 175) is drawn whole, from its glyphs' tops to their feet.
TEST_F(KivSampleCatalogue, TheFirstLineOfAJapaneseDescriptionIsDrawnWhole)
{
    enum { LIBRARY_JAPANESE = 1, DESCRIPTION_TOP = 175, GLYPH_INK = 10 };
    cKiv* kiv = StartInMainState(LIBRARY_JAPANESE);
    ASSERT_NE(kiv, nullptr);
    cGameInformation* page = kiv->_gameInformation;
    page->setFrom("BS&ctg=INFO");
    page->setGame(kiv->_allGames[0], kiv->_catalogtab, false);
    page->isActive = true;
    page->show();
    Kiv_update();
    Kiv_draw();
    // Dark text pixels in the description's column, by screen row.
    const auto darkIn = [](int y0, int y1, int x0 = 14, int x1 = 306) {
        int dark = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const qvtest::Rgba p = ScreenPixel(x, y);
                dark += p.r + p.g + p.b < 200 ? 1 : 0;
            }
        return dark;
    };
    EXPECT_GT(darkIn(DESCRIPTION_TOP + 2, DESCRIPTION_TOP + 8), 10) << "the first line is written";
    // Its ink, from its first row down to the first empty row, is as high as the
    // face's kana: no part of the line is clipped away.
    int top = DESCRIPTION_TOP - 10;
    while (top < DESCRIPTION_TOP + 8 && darkIn(top, top + 1) == 0)
        ++top;
    int foot = top;
    while (foot < DESCRIPTION_TOP + 30 && darkIn(foot, foot + 1) > 0)
        ++foot;
    EXPECT_GE(foot - top, GLYPH_INK) << "the first line's ink, rows " << top << " to " << foot;
    EXPECT_EQ(darkIn(150, 159, 80, 190), 0) << "nothing above the clip rectangle, between the icon and the buy button";
}

// The tab captions, written from y 470 in the interface's smallest font, end
// above the screen's foot in every language.
TEST_F(KivSampleCatalogue, TheTabCaptionsEndAboveTheScreensFoot)
{
    enum { CAPTION_TOP = 470, FOOT_AIR = 2 };
    for (int language = 0; language < 6; language++) {
        SCOPED_TRACE(language);
        ASSERT_NE(StartInMainState(language), nullptr);
        Kiv_draw();
        // The captions are white to grey at their edges, lighter than the bar; the
        // chosen tab's frame is blue.
        const auto lettersIn = [](int y0, int y1) {
            int letters = 0;
            for (int y = y0; y < y1; y++)
                for (int x = 0; x < 320; x++) {
                    const qvtest::Rgba p = ScreenPixel(x, y);
                    letters += p.r > 60 && std::abs(p.r - p.g) < 24 && std::abs(p.g - p.b) < 24 ? 1 : 0;
                }
            return letters;
        };
        EXPECT_GT(lettersIn(CAPTION_TOP - 2, 480 - FOOT_AIR), 20) << "the captions are written";
        EXPECT_EQ(lettersIn(480 - FOOT_AIR, 480), 0);
        Kiv_release();
    }
}

} // namespace
