// The updater without a transport: every fetch ends READY at once and without
// data; the completion handler stores what a transport would have fetched. The buy
// button's store launch, seen through the platform's log.
#include <gtest/gtest.h>

#include <filesystem>

#include "KivCatalogFixture.h"
#include "../support/LogCapture.h"
#include "crosspromo/KivUpdater.h"
#include "platform/Platform.h"

namespace updater_test {

namespace {

// Turns stored file bytes into a string so the comparisons print readable text.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The fixture installs a fresh updater into the catalog controller and starts the configuration
// fetch, which ends READY at once because nothing is transported.
class KivUpdaterTest : public ::testing::Test {
protected:
    KivCatalogFixture env;
    cKiv* kiv = env.kiv;
    KivUpdater* updater = nullptr;

    void SetUp() override
    {
        kiv->_updater = updater = NEW_KIV KivUpdater();
        updater->initAndDownloadConfig();
    }
    // Fills the receive buffer and its length the way the completion handler reads them; callers
    // keep the data within the buffer's size.
    void Receive(const std::string& data)
    {
        memcpy(updater->m_receiveBuffer, data.data(), data.size());
        updater->m_receiveBufferLength = (int)data.size();
    }
};

TEST_F(KivUpdaterTest, TheConfigurationFetchEndsReadyAtOnce)
{
    // After the configuration fetch the updater reports wifi as available and EDGE as not.
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_TRUE(updater->iswifiAvailable());
    EXPECT_FALSE(updater->isEDGEAvailable());
    // The configuration name joins language EN and country US, and the request URL carries the
    // same country and lg values.
    EXPECT_STREQ(updater->cfgFileName, "KIVCFG_EN_US");
    EXPECT_STREQ(updater->m_fileToGrab, "http://" KIV_SERVER_HOST
                                        "/redir/palm141.php?game=QVRN&op=PALM&country=US&lg=EN&udid=&ver=1.0.2"
                                        "&d=Palm_Pre&f=1.0");
}

TEST_F(KivUpdaterTest, FetchesWhileBusyAreRefused)
{
    KivGame* game = kiv->_allGames[0];
    game->SetURL("http://example.invalid/QVAA.KIV");
    // While BUSY, UpdateGame, getDemoFile and getBuyLinkURL all refuse: no entry is taken up, the
    // entry is not marked missing, the size argument stays 5 and the state stays BUSY.
    updater->state = UPDATER_STATE_BUSY;
    updater->UpdateGame(game);
    EXPECT_EQ(updater->m_gameBeingUpdated, nullptr);
    EXPECT_FALSE(game->m_isMissing);
    int size = 5;
    EXPECT_EQ(updater->getDemoFile("http://example.invalid/x", &size), nullptr);
    EXPECT_EQ(updater->getState(), UPDATER_STATE_BUSY);
    EXPECT_EQ(updater->getBuyLinkURL("http://example.invalid/buy"), nullptr);
    EXPECT_EQ(size, 5);
}

// Run is a fetch driven by itself: it ends at once, ready, with the connection
// closed, and lets the entries' updates start.
TEST_F(KivUpdaterTest, ARunEndsReadyAndStartsTheEntriesUpdates)
{
    updater->state = UPDATER_STATE_BUSY;
    updater->m_startToUpdateGames = false;
    updater->Run();
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_FALSE(updater->m_connectionAlive);
    EXPECT_TRUE(updater->m_startToUpdateGames);
    // The receive length stays 0, so a Run leaves nothing for the completion handler.
    EXPECT_EQ(updater->m_receiveBufferLength, 0) << "nothing received";
}

TEST_F(KivUpdaterTest, AFailedPackageFetchMarksTheEntryMissing)
{
    KivGame* game = kiv->_allGames[0];
    game->SetURL("http://example.invalid/QVAA.KIV");
    // The fetch fails at once, so the entry ends marked missing while m_fileToGrab keeps the URL
    // that was asked for.
    updater->UpdateGame(game);
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_STREQ(updater->m_fileToGrab, "http://example.invalid/QVAA.KIV");
    EXPECT_TRUE(game->m_isMissing);
}

TEST_F(KivUpdaterTest, DemoFetchesGiveNothingAndLinksStayUnavailable)
{
    KivGame* game = kiv->_allGames[0];
    game->SetDemoCode("QVDA");
    // The flag is set beforehand; DownloadDemoFiles returns 0 and leaves it set, builds the icon
    // URL from the host, the path and the demo code, and writes no icon file.
    kiv->updatingDemoFiles = true;
    EXPECT_EQ(updater->DownloadDemoFiles(game), 0);
    EXPECT_TRUE(kiv->updatingDemoFiles) << "no other demo fetch starts";
    EXPECT_STREQ(updater->m_fileToGrab, "http://" KIV_SERVER_HOST "/KivPackages/PALM/FREE/QVDA_icon.png");
    EXPECT_FALSE(std::filesystem::exists(env.dirs.Host("/Home/kiv/QVDA_icon.png")));
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_EQ(updater->getLinkURL("http://example.invalid/video"), nullptr);
    EXPECT_EQ(updater->getBuyLinkURL("http://example.invalid/buy"), nullptr);
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY) << "asking for a buy link leaves the updater usable";
}

TEST_F(KivUpdaterTest, ACompletedConfigurationFetchKeepsThePreviousOne)
{
    // The previous configuration sits in the resource folder; completing in DL_CFG writes the new
    // one into /Home/kiv and keeps the old bytes there under an _old suffix.
    env.dirs.Put("/Res/kiv/KIVCFG_EN_US", { 'o', 'l', 'd' });
    updater->state = UPDATER_STATE_DL_CFG;
    Receive("new configuration");
    updater->connectionDidFinishLoading();
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_TRUE(kiv->newCFGDownloaded);
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/KIVCFG_EN_US")), "new configuration");
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/KIVCFG_EN_US_old")), "old");

    updater->connectionDidFinishLoading();
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY) << "a completion while ready changes nothing";
}

// The first configuration fetched has none before it: nothing is kept, and its
// absence is no missing file in the log.
TEST_F(KivUpdaterTest, AFirstConfigurationFetchKeepsNothingAndLogsNothingMissing)
{
    // Collects log lines for the rest of the test so the absence of a "cannot open" line can be
    // checked.
    LogCapture log;
    updater->state = UPDATER_STATE_DL_CFG;
    Receive("first configuration");
    updater->connectionDidFinishLoading();
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/KIVCFG_EN_US")), "first configuration");
    EXPECT_FALSE(std::filesystem::exists(env.dirs.Host("/Home/kiv/KIVCFG_EN_US_old")));
    EXPECT_EQ(log.LinesWith({ "cannot open" }), 0) << log.All();
}

TEST_F(KivUpdaterTest, ACompletedPackageFetchStoresThePackageAndItsMarker)
{
    // Every priority is 0, so the completion counts one updated entry but leaves m_updateCompleted
    // at -1 with no reload.
    kiv->_allGamesCount = 20;
    KivGame* game = kiv->_allGames[0];
    game->SetCode("QVAA");
    game->SetFileName("QVAA.KIV");
    for (int p = 0; p < 4; p++)
        game->SetPriority(0, p);
    updater->state = UPDATER_STATE_BUSY;
    updater->m_gameBeingUpdated = game;
    Receive("package bytes");
    // The session counter is static and shared by every test, so it is compared against its value
    // before this call.
    int before = KivUpdater::s_gamesUpdatedInThisSession;
    updater->connectionDidFinishLoading();
    EXPECT_EQ(updater->getState(), UPDATER_STATE_READY);
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/QVAA.KIV")), "package bytes");
    // The marker file is named from the code and the language, and holds its own name.
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/QVAA_EN.save")), "QVAA_EN.save");
    EXPECT_TRUE(game->m_isAvailable);
    EXPECT_TRUE(game->m_isUpdated);
    EXPECT_EQ(KivUpdater::s_gamesUpdatedInThisSession, before + 1);
    EXPECT_EQ(kiv->m_updatedGames, 1) << "no featured priority and few updates: no reload yet";
    EXPECT_EQ(kiv->m_updateCompleted, -1);

    // A package name that is not plain is never written.
    KivGame* bad = kiv->_allGames[1];
    // With a name that contains "..", completion ends in ERROR and nothing is written outside the
    // writable folder.
    bad->SetFileName("../QVBB.KIV");
    updater->state = UPDATER_STATE_BUSY;
    updater->m_gameBeingUpdated = bad;
    updater->connectionDidFinishLoading();
    EXPECT_EQ(updater->getState(), UPDATER_STATE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(env.dirs.Host("/Home/QVBB.KIV")));
}

// Log lines gathered through the platform sink; the test removes the sink again before reading
// them.
std::vector<std::string> g_log;
void Collect(const char* line) { g_log.push_back(line); }

TEST_F(KivUpdaterTest, TheBuyButtonLaunchesTheStoreForKnownGamesOnly)
{
    g_log.clear();
    Platform::SetLogSink(Collect);
    KivGame* game = kiv->_allGames[0];
    game->SetCode("QVSK");
    // One call with a game code that has a store product and one with a code that has none.
    game->OpenBuyLink("catalog");
    game->SetCode("ZZZZ");
    game->OpenBuyLink("catalog");
    Platform::SetLogSink(nullptr);
    int launches = 0;
    // Counts the store-launch lines; each must quote the fixed token and the product looked up for
    // QVSK.
    for (const std::string& line : g_log)
        if (line.find("the store would open") != std::string::npos) {
            launches++;
            EXPECT_NE(line.find("\"1rfjf7285p\""), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("\"") + KivGame::StoreProductFor("QVSK") + "\""), std::string::npos)
                << line;
        }
    EXPECT_EQ(launches, 1) << "an unknown game code launches nothing";
    ASSERT_NE(KivGame::StoreProductFor("QVSK"), nullptr);
    // The product looked up for QVSK is exactly 10 characters long.
    EXPECT_EQ(strlen(KivGame::StoreProductFor("QVSK")), 10u);
}

} // namespace

}  // namespace updater_test
