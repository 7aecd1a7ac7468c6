// The library on the sample data set, as the host drives it: the game information,
// the start, allocation and loading of the sample catalogue up to the main state,
// frames drawn, and the release.
#include <filesystem>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "KivSampleFixture.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivcStr.h"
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
    Kiv_init("/Res/kiv", "/Res/kiv");
    KivSendGameInfo(0, "1.0.2", "/Res/kiv");
    Kiv_enter(0);
    cKiv* kiv = cKiv::s_kivInstance;
    for (int i = 0; i < 200 && kiv->m_iState != KIV_STATE_MAIN; i++)
        Kiv_update();
    ASSERT_EQ(kiv->m_iState, KIV_STATE_MAIN);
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

} // namespace
