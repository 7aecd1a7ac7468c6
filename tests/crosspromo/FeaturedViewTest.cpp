// The featured tabs: the buy button starts the store on the game's product, not
// while a finger drags the covers; the back button closes the whole library; the
// screenshot opens the game information page; each list keeps its own current game.
#include <string>
#include <vector>

#include "KivScreenFixture.h"
#include "crosspromo/UIImageView.h"
#include "crosspromo/WhatsNewViewController.h"
#include "osp/Base.h"
#include "platform/Platform.h"

namespace {

using kivtest::KivScreen;

std::vector<std::string>* s_log;

class FeaturedView : public KivScreen {
protected:
    void SetUp() override
    {
        KivScreen::SetUp();
        s_log = &m_log;
        Platform::SetLogSink([](const char* line) { s_log->push_back(line); });
    }
    void TearDown() override
    {
        Platform::SetLogSink(nullptr);
        s_log = nullptr;
    }
    int StoreLaunches(const std::string& product)
    {
        int n = 0;
        for (const std::string& line : m_log)
            n += line.find("the store would open product \"" + product + "\" (application \"1rfjf7285p\")") !=
                 std::string::npos;
        return n;
    }
    std::vector<std::string> m_log;
};

TEST_F(FeaturedView, BuyOpensTheStoreOnTheGamesProduct)
{
    StartWith({"QVSK", "QVTD"});
    ASSERT_EQ(kiv->_bestsellerstab->m_currentGame, kiv->_bestSellers[0]);
    Tap(261, 71);
    EXPECT_EQ(StoreLaunches("qv3s8k5m2b"), 1);
    EXPECT_EQ(StoreLaunches(""), 0);
}

TEST_F(FeaturedView, TheButtonsWaitWhileAFingerDragsTheCovers)
{
    StartWith({"QVSK", "QVTD"});
    Press(160, 300); // on the cover flow
    Frames(1);
    Move(261, 71);
    Frames(2);
    EXPECT_FALSE(kiv->_bestsellerstab->m_buyButton->m_enabled);
    EXPECT_FALSE(kiv->_bestsellerstab->m_backButton->m_enabled);
    EXPECT_EQ(StoreLaunches("qv3s8k5m2b"), 0);
    Release(261, 71);
    Frames(1);
    EXPECT_TRUE(kiv->_bestsellerstab->m_buyButton->m_enabled) << "the lifted finger frees the buttons again";
}

TEST_F(FeaturedView, AFingerOnTheLeftEdgeIsReleasedToo)
{
    StartWith({"QVSK", "QVTD"});
    for (int x : {0, 1}) {
        Press(x, 300); // on the cover flow, at the screen's very edge or beside it
        Frames(1);
        EXPECT_FALSE(kiv->_bestsellerstab->m_buyButton->m_enabled) << x;
        Move(x, 305);
        Release(x, 305);
        Frames(1);
        EXPECT_EQ(kiv->m_pTouchManager->getTouchPoint(0)->releaseX, x);
        EXPECT_TRUE(kiv->_bestsellerstab->m_buyButton->m_enabled) << x << ": the lifted finger frees the buttons";
    }
}

TEST_F(FeaturedView, TheVideoButtonOpensTheListsGamesVideoLinkOnlyWhereItsZoneIsRegistered)
{
    StartWith({"QVSK", "QVTD"});
    // The video button's lower edge, below the screenshot's area: the view registers
    // no zone there.
    Tap(262, 234);
    EXPECT_FALSE(kiv->showNETError);
    EXPECT_FALSE(kiv->_gameInformation->isActive);
    kiv->_bestsellerstab->m_videoButton->show();
    Tap(262, 234);
    EXPECT_TRUE(kiv->showNETError) << "no link can be had: the band comes up";
    EXPECT_EQ(StoreLaunches("qv3s8k5m2b"), 0) << "the video is not the store";
}

TEST_F(FeaturedView, AnUnknownGameCodeOpensNoStore)
{
    StartWith({"QVZZ"});
    Tap(261, 71);
    EXPECT_EQ(StoreLaunches(""), 0);
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("the store would open"), std::string::npos) << line;
}

TEST_F(FeaturedView, BackClosesTheLibraryOver123Updates)
{
    StartWith({"QVAA"});
    Press(40, 35);
    Frames(1);
    Release(40, 35);
    int updates = 0;
    while (Kiv_update() != 0 && updates < 500)
        updates++;
    EXPECT_EQ(updates, 1 + 123) << "the update that acts on the button, then the release";
    EXPECT_FALSE(isKiv_Unloading());
}

TEST_F(FeaturedView, TheScreenshotOpensTheGamePageWithTheListsTag)
{
    StartWith({"QVAA", "QVBB", "QVCC"});
    SelectTab(1);
    ASSERT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_foryoutab);
    Tap(160, 140);
    ASSERT_TRUE(kiv->_gameInformation->isActive);
    EXPECT_STREQ(kiv->_gameInformation->m_currentFrom, "FY&ctg=INFO");
    EXPECT_EQ(kiv->_gameInformation->m_game, kiv->_foryou[kiv->_curIndex[2]]);
    EXPECT_TRUE(kiv->_gameInformation->m_game->HasScreenshotsLoaded());
}

TEST_F(FeaturedView, EachListHasItsOwnCurrentCoverAndTitle)
{
    StartWith({"QVAA", "QVBB", "QVCC"});
    EXPECT_EQ(kiv->_curIndex[1], 0) << "best sellers start at the first";
    EXPECT_EQ(kiv->_curIndex[0], 1) << "what's new starts in the middle";
    SelectTab(2);
    Frames(2);
    EXPECT_EQ(kiv->_whatsnewtab->m_currentGame, kiv->_whatsNew[1]);
    EXPECT_EQ(kiv->m_selectedIndex, 2);
}

// Screenshot 0 portrait (green, 120 x 170), 1 and 2 landscape (blue, 300 x 150).
datakit::KivPackage LandscapePackage(const std::string& name)
{
    datakit::KivPackage p = kivtest::ScreenPackage(name);
    p.screenshots[1] = p.screenshots[2] = kivtest::SolidPng(300, 150, kivtest::Blue);
    return p;
}

// The landscape pair follows the slideshow but is not painted: while a landscape
// shot is up, the portrait pair is hidden and the screenshot area shows neither
// picture; the next portrait shot is drawn again.
TEST_F(FeaturedView, ALandscapeScreenshotLeavesTheScreenshotAreaEmpty)
{
    packageOf = LandscapePackage;
    StartWith({"QVSK"});
    auto blue = [](int x, int y) {
        const qvtest::Rgba p = kivtest::ScreenPixel(x, y);
        return p.b > 150 && p.r < 100 && p.g < 100;
    };
    auto green = [](int x, int y) {
        const qvtest::Rgba p = kivtest::ScreenPixel(x, y);
        return p.g > 150 && p.r < 100 && p.b < 100;
    };
    // The slideshow steps every 50 ms of the clock: 4.0 s on the first (portrait)
    // shot, then 1.5 s into the second, fully faded in.
    auto wait = [&](int ms) {
        for (int t = 0; t < ms; t += 50) {
            Osp::Base::Runtime::Thread::Sleep(50);
            Frames(1);
        }
    };
    wait(2000);
    EXPECT_TRUE(green(32 + 60, 58 + 85)) << "the portrait shot at its own size";
    wait(3500);
    ASSERT_EQ(kiv->_bestsellerstab->m_currentScreenshot, 1);
    const WhatsNewViewController* tab = kiv->_bestsellerstab;
    EXPECT_TRUE(tab->m_screenshotImageViewP->hidden);
    EXPECT_FALSE(tab->m_screenshotImageView->hidden);
    EXPECT_GT(tab->m_screenshotImageView->m_alpha, 0.9f);
    for (int x = 32 + 4; x < 32 + 256; x += 16)
        for (int y = 58 + 4; y < 58 + 170; y += 16) {
            EXPECT_FALSE(blue(x, y)) << "the landscape shot at " << x << ", " << y;
            EXPECT_FALSE(green(x, y)) << "the portrait shot at " << x << ", " << y;
        }
}

// The view's small operations: the changing-view flag and its accessors, the
// rendering answer, the ones that draw and change nothing, and the page opened
// for the current tab's game.
TEST_F(FeaturedView, SmallOperations)
{
    StartWith({"QVAA", "QVBB", "QVCC"});
    WhatsNewViewController* v = kiv->_bestsellerstab;
    ASSERT_EQ(kiv->_currentTab, v);
    KivGame* game = v->m_currentGame;
    ASSERT_NE(game, nullptr);
    const kivtest::ViewOperation rows[] = {
        {"shouldRender", [&] { return (int)v->shouldRender(); }, 1, false},
        {"isChangingView as made", [&] { return (int)v->isChangingView(); }, 0, false},
        {"setChangingView true",
         [&] {
             v->setChangingView(true);
             return (int)v->isChangingView();
         },
         1, false},
        {"setChangingView false",
         [&] {
             v->setChangingView(false);
             return (int)v->isChangingView();
         },
         0, false},
        {"killTimer", [&] { return v->killTimer(), 0; }, 0, true},
        {"grayScreen", [&] { return v->grayScreen(), 0; }, 0, true},
        {"showTitleOneLine", [&] { return v->showTitleOneLine(), 0; }, 0, true},
    };
    for (const auto& r : rows) {
        const std::vector<uint8_t> before = Drawn();
        const int shot = v->m_currentScreenshot;
        EXPECT_EQ(r.call(), r.want) << r.name;
        if (!r.idle)
            continue;
        EXPECT_EQ(v->m_currentGame, game) << r.name;
        EXPECT_EQ(v->m_currentScreenshot, shot) << r.name;
        EXPECT_FALSE(kiv->_gameInformation->isActive) << r.name;
        EXPECT_TRUE(Drawn() == before) << r.name;
    }

    // From another featured view too: the page of the current tab's game opens.
    kiv->_whatsnewtab->openGameInformation2();
    ASSERT_TRUE(kiv->_gameInformation->isActive);
    EXPECT_EQ(kiv->_gameInformation->m_game, game);
    EXPECT_STREQ(kiv->_gameInformation->m_currentFrom, "BS&ctg=INFO");
}

TEST_F(FeaturedView, TheSecondPageOpenerDoesNothingOverTheCatalogue)
{
    StartWith({"QVAA", "QVBB"});
    SelectTab(3);
    ASSERT_EQ(kiv->_currentTab, kiv->_catalogtab);
    kiv->_bestsellerstab->openGameInformation2();
    EXPECT_FALSE(kiv->_gameInformation->isActive);
    // Nor without a controller.
    WhatsNewViewController* v = kiv->_bestsellerstab;
    cKiv::s_kivInstance = nullptr;
    v->openGameInformation2();
    cKiv::s_kivInstance = kiv;
    EXPECT_FALSE(kiv->_gameInformation->isActive);
}

} // namespace
