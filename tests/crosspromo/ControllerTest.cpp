// The controller's state machine on a portrait headless context: allocation,
// loading one entry per update up to the main state, the update pass that must not
// stall on a missing package, the network band, packages read into the entries (and
// own packages that fail their checksum kept out), the orthographic set-up, the buy
// link's request, and the release over 123 updates.
#include <algorithm>
#include <gtest/gtest.h>

#include "KivCatalogWriter.h"
#include "KivDirs.h"
#include "KivDrawFixture.h"
#include "KivWriter.h"
#include "PngWriter.h"
#include "../support/LogCapture.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivTexture.h"
#include "crosspromo/KivUpdater.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UIViewController.h"

namespace controller_test {

namespace {

using datakit::KivConfigRecord;

uint32_t Blue(int, int) { return 0xFF0000FF; }

std::vector<uint8_t> Png(int w, int h) { return datakit::BuildPng(datakit::MakePng(w, h, datakit::PngImage::RGB, Blue)); }

datakit::KivPackage Package(const std::string& name)
{
    datakit::KivPackage p;
    p.splash = Png(16, 32);
    p.icon = Png(8, 8);
    p.name = name;
    p.shortName = name.substr(0, 3);
    p.description = "About " + name;
    p.screenshots[0] = Png(32, 16);
    p.screenshots[1] = Png(16, 32);
    p.screenshots[2] = Png(8, 8);
    return p;
}

KivConfigRecord Record(const std::string& code, const std::string& fileName, std::vector<int32_t> prio = { 1, 1, 1, 1 })
{
    KivConfigRecord r;
    r.code = code;
    r.fileName = fileName;
    for (int i = 0; i < 4; i++)
        r.priorities[i] = prio[i];
    return r;
}

// A view that counts its updates.
class CountingView : public UIViewController {
public:
    void update() override { updates++; }
    int updates = 0;
};

// Puts the view in the selected tab's place, where the main state takes it over as
// the view it updates; puts the tab back when it goes.
class SelectedTabView : public CountingView {
public:
    explicit SelectedTabView(cKiv* kiv) : m_kiv(kiv), m_slot(&kiv->_tabBarController->tabs[kiv->_tabBarController->m_currTab])
    {
        m_tab = *m_slot;
        *m_slot = this;
    }
    ~SelectedTabView() override
    {
        *m_slot = m_tab;
        m_kiv->_currentTab = m_kiv->_activeTabWhenPaintingStarted = nullptr;
    }

private:
    cKiv* m_kiv;
    UIViewController** m_slot;
    UIViewController* m_tab;
};

class KivController : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kivtest::PortraitContext().ok());
        dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRN", "1.0.2", { "EN", "JP" }));
        dirs.Put("/Home/kiv/dateI", datakit::BuildKivDate(2011, 1, 2, 3, 4, 5));
    }
    // Packages QVAA and QVBB in "textures"; the configuration given.
    void Catalogue(const std::vector<KivConfigRecord>& records)
    {
        dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig(records));
        dirs.Put("/Res/kiv/textures",
                 datakit::BuildKivTextures({ { "QVAA.KIV", datakit::BuildKivPackage(Package("Alpha")) },
                                             { "QVBB.KIV", datakit::BuildKivPackage(Package("Bravo")) } }));
    }
    cKiv* Start()
    {
        Kiv_init("/Res/kiv", "/Res/kiv");
        Kiv_enter(0);
        return cKiv::s_kivInstance;
    }
    // Updates until the state is current; false after too many.
    bool RunUntil(cKiv* kiv, int state)
    {
        for (int i = 0; i < 500 && kiv->m_iState != state; i++)
            Kiv_update();
        return kiv->m_iState == state;
    }

    KivDirs dirs;
};

TEST_F(KivController, AllocationAndLoadingReachTheMainState)
{
    Catalogue({ Record("QVAA", "QVAA.KIV", { 1, 1, 3, 1 }), Record("QVBB", "QVBB.KIV", { 2, 0, 1, 1 }),
                Record("QVCC", "QVCC.KIV") });
    LogCapture log;
    cKiv* kiv = Start();
    ASSERT_EQ(Kiv_update(), 1) << "with dateI the first update allocates";
    EXPECT_EQ(kiv->m_iState, KIV_STATE_ALLOC);
    EXPECT_NE(kiv->_updater, nullptr) << "allocation step 0 ran in the same update";
    EXPECT_STREQ(cKiv::s_kivDataLang, "EN");
    int alloc = 1;
    while (Kiv_update() && kiv->m_iState == KIV_STATE_ALLOC)
        alloc++;
    EXPECT_EQ(alloc, 8);
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_LOADING));
    int loading = 1; // the update that entered loading ran its first step
    while (Kiv_update() && kiv->m_iState == KIV_STATE_LOADING)
        loading++;
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
    EXPECT_EQ(loading, 13 + 3) << "13 steps and one update per entry";

    ASSERT_EQ(kiv->_allGamesCount, 3);
    EXPECT_TRUE(kiv->_allGames[0]->m_isAvailable);
    EXPECT_FALSE(kiv->_allGames[2]->m_isAvailable) << "no package anywhere";
    EXPECT_EQ(kiv->_catalogCount, 2);
    EXPECT_EQ(kiv->_whatsNewCount, 1);
    EXPECT_EQ(kiv->_bestSellers[0], kiv->_allGames[1]);
    EXPECT_NE(kiv->_currentGameLight, nullptr);
    EXPECT_FALSE(dirs.Get("/Home/kiv/priceUpdate_EN_US").empty());
    // What is only looked for (QVCC's package, a previous configuration, the
    // new-game markers) is not logged as missing.
    for (const char* probed : { "QVCC.KIV", "KIVCFG_", ".save" })
        EXPECT_EQ(log.LinesWith({ "cannot open", probed }), 0) << probed << "\n" << log.All();
}

TEST_F(KivController, MissingKivdataLeavesTheCodesEmpty)
{
    std::filesystem::remove(dirs.Host("/Res/kiv/kivdata"));
    Catalogue({ Record("QVAA", "QVAA.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    EXPECT_STREQ(cKiv::s_kivDataLang, "");
    EXPECT_STREQ(cKiv::s_kivDataLocale, "US");
    EXPECT_EQ(kiv->_catalogCount, 1);
}

// A file of the library missing from its folder is named in the log, once, with
// its game path and the real path it was looked for at; the loading still ends
// in the main state with what is left: without "KivConfig", or without the
// packages' "textures", the catalogue is empty.
struct MissingFile {
    const char* name;
    int catalogued;
    friend void PrintTo(const MissingFile& f, std::ostream* os) { *os << f.name; }
};

class KivMissingFile : public KivController, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(KivMissingFile, IsNamedInTheLogAndTheLoadingEnds)
{
    Catalogue({ Record("QVAA", "QVAA.KIV"), Record("QVBB", "QVBB.KIV") });
    const std::string gamePath = std::string("/Res/kiv/") + GetParam().name;
    std::filesystem::remove(dirs.Host(gamePath));
    LogCapture log;
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    const std::string named = "cannot open \"" + gamePath + "\" (looked for at \"" + dirs.Host(gamePath) + "\")";
    EXPECT_EQ(log.LinesWith({ named.c_str() }), 1) << log.All();
    EXPECT_EQ(kiv->_catalogCount, GetParam().catalogued);
}

INSTANTIATE_TEST_SUITE_P(Files, KivMissingFile,
                         ::testing::Values(MissingFile{ "kivdata", 2 }, MissingFile{ "KivConfig", 0 },
                                           MissingFile{ "textures", 0 }),
                         [](const ::testing::TestParamInfo<MissingFile>& info) { return std::string(info.param.name); });

TEST_F(KivController, AMissingPackageDoesNotStallTheMainState)
{
    // QVCC has no package; QVDD has one of its own with a wrong checksum.
    KivConfigRecord wrong = Record("QVDD", "QVDD.KIV");
    wrong.md5 = "00000000000000000000000000000000";
    dirs.Put("/Home/kiv/QVDD.KIV", datakit::BuildKivPackage(Package("Delta")));
    Catalogue({ Record("QVAA", "QVAA.KIV"), Record("QVCC", "QVCC.KIV"), wrong });
    cKiv* kiv = Start();
    // The update that entered the main state handed QVCC to the updater.
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    EXPECT_TRUE(kiv->_allGames[1]->m_isMissing);
    EXPECT_EQ(kiv->_catalogCount, 1) << "the package with the wrong checksum is refused";
    ASSERT_NE(kiv->_tabBarController, nullptr);
    SelectedTabView view(kiv);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Kiv_update(), 1);
    EXPECT_TRUE(kiv->_allGames[1]->m_isMissing);
    EXPECT_TRUE(kiv->_allGames[2]->m_isMissing);
    EXPECT_EQ(kiv->m_updateCompleted, -1) << "the update pass finished";
    EXPECT_EQ(view.updates, 4) << "one update fetched QVDD, one ended the pass with the view, one handled the "
                                  "report, three ran the view";
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
}

TEST_F(KivController, AnOwnPackageThatFailsItsChecksumIsNeverReadAsTheGames)
{
    // Both own packages are damaged: their last byte differs from what the
    // configuration's checksum was made of, and they still read as whole
    // packages. The pack holds QVGG's good package.
    std::vector<uint8_t> damaged = datakit::BuildKivPackage(Package("Delta"));
    damaged.back() ^= 0xFF;
    dirs.Put("/Home/kiv/QVGG.KIV", damaged);
    dirs.Put("/Home/kiv/QVHH.KIV", damaged);
    KivConfigRecord gg = Record("QVGG", "QVGG.KIV"), hh = Record("QVHH", "QVHH.KIV");
    gg.md5 = hh.md5 = "00000000000000000000000000000000";
    dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig({ gg, hh }));
    dirs.Put("/Res/kiv/textures", datakit::BuildKivTextures({ { "QVGG.KIV", datakit::BuildKivPackage(Package("Good")) } }));
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));

    KivGame* g = kiv->_allGames[0];
    EXPECT_TRUE(g->m_isAvailable);
    EXPECT_EQ(g->m_filePackIndex, 0) << "the pack's package";
    EXPECT_FALSE(g->m_isUpdated);
    ASSERT_NE(g->GetName(), nullptr);
    EXPECT_EQ(g->GetName()[0], u'G');
    KivGame* h = kiv->_allGames[1];
    EXPECT_FALSE(h->m_isAvailable) << "nothing to show but the damaged file";
    EXPECT_FALSE(h->m_isLoaded);
    EXPECT_EQ(h->GetName(), nullptr);
    EXPECT_EQ(kiv->_catalogCount, 1);
}

TEST_F(KivController, TheOrthographicSetUpMapsTheScreenOntoThePortraitViewport)
{
    cKiv* kiv = Start();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The covers' perspective and a moved modelview before: the set-up replaces both.
    kiv->setOrientation();
    glTranslatef(40, 40, 0);
    kiv->setOrientationOrtho();
    // A square of the 320x480 screen, y down, deep inside the depth range of
    // -100 to 1000 (a unit range would clip it).
    const GLfloat square[] = { 100, 300, -500, 140, 300, -500, 100, 340, -500, 140, 340, -500 };
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, square);
    glColor4f(1, 0, 0, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glColor4f(1, 1, 1, 1);
    const qvtest::Rgba inside = kivtest::ScreenPixel(120, 320);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 50);
    const struct {
        int x, y;
    } outside[] = { { 95, 320 }, { 145, 320 }, { 120, 295 }, { 120, 345 } };
    for (const auto& p : outside)
        EXPECT_LT(kivtest::ScreenPixel(p.x, p.y).r, 50) << p.x << "," << p.y;
}

TEST_F(KivController, ABuyLinkIsAskedOfTheUpdaterAndItsAbsenceRaisesTheBand)
{
    // The interface sprite's band picture: frame 44, a 320x140 block.
    datakit::KivSprite hud;
    hud.image = kivtest::Picture(320, 140, [](int, int) { return 0xC020A0u; });
    hud.modules = { { 0, 0, 320, 140 } };
    hud.fmodules = { { 0 } };
    hud.frames.assign(46, { 0, 0 });
    hud.frames[44] = { 0, 1, 0, 0, 320, 140 };
    hud.aframes = { { 0 } };
    hud.anims = { { 0, 1 } };
    std::string error;
    ASSERT_TRUE(datakit::WriteKivSprite(dirs.Host("/Res/kiv"), "kiv_hud", hud, &error)) << error;
    Catalogue({ Record("QVAA", "QVAA.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    Kiv_update(); // the update pass reported

    kiv->openUrl("http://example.invalid/buy/QVAA", true, 12);
    EXPECT_FALSE(kiv->m_touchEnabled);
    EXPECT_STREQ(kiv->_updater->m_fileToGrab, "http://example.invalid/buy/QVAA") << "the buy link was asked for";
    EXPECT_EQ(kiv->_updater->getState(), UPDATER_STATE_READY);
    ASSERT_TRUE(kiv->showNETError) << "no link came back";
    ASSERT_NE(kiv->m_error, nullptr);
    for (int i = 0; i < 10; i++) {
        Kiv_update();
        Kiv_draw();
    }
    const qvtest::Rgba band = kivtest::ScreenPixel(160, 410);
    EXPECT_EQ(band.r, 0xC0);
    EXPECT_EQ(band.g, 0x20);
    EXPECT_EQ(band.b, 0xA0);
    EXPECT_NE(kivtest::ScreenPixel(160, 330).b, 0xA0) << "the band is 140 high";
}

TEST_F(KivController, AFetchedPackageIsStoredAndTheCatalogueReloaded)
{
    Catalogue({ Record("QVAA", "QVAA.KIV"), Record("QVCC", "QVCC.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    ASSERT_EQ(kiv->_catalogCount, 1);
    // What a transport would deliver for QVCC.
    std::vector<uint8_t> package = datakit::BuildKivPackage(Package("Charlie"));
    KivUpdater* updater = kiv->_updater;
    memcpy(updater->m_receiveBuffer, package.data(), package.size());
    updater->m_receiveBufferLength = (int)package.size();
    updater->state = UPDATER_STATE_BUSY;
    updater->m_gameBeingUpdated = kiv->_allGames[1];
    updater->connectionDidFinishLoading();
    EXPECT_EQ(dirs.Get("/Home/kiv/QVCC.KIV"), package);
    EXPECT_FALSE(dirs.Get("/Home/kiv/QVCC_EN.save").empty());
    EXPECT_EQ(kiv->m_iNewState, KIV_STATE_RELOAD) << "a featured entry asks for a reload";

    Kiv_update();
    EXPECT_EQ(kiv->m_iState, KIV_STATE_RELOAD);
    EXPECT_EQ(kiv->_catalogCount, 2);
    EXPECT_TRUE(kiv->_allGames[1]->m_isLoaded);
    EXPECT_TRUE(kiv->_allGames[1]->m_newGame) << "the marker makes it new";
    Kiv_update();
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
}

// Once every entry has its package, the update pass fetches the demo files of the
// first entry whose demo has none: that entry is marked as fetching and no other
// fetch starts while it is under way. The transport delivers nothing, so the entry
// stays there and nothing is written.
TEST_F(KivController, AnEntryWhoseDemoFilesAreMissingIsFetchedAloneUntilItsFetchEnds)
{
    KivConfigRecord a = Record("QVAA", "QVAA.KIV"), b = Record("QVBB", "QVBB.KIV");
    a.demoCode = "QVDA";
    b.demoCode = "QVDB";
    Catalogue({ a, b });
    cKiv* kiv = Start();
    // The update that entered the main state ran the pass: both packages are there.
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    ASSERT_EQ(kiv->_allGamesCount, 2);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Kiv_update(), 1);
    EXPECT_EQ(kiv->_allGames[0]->demoFilesState, KivGame::DEMO_FILES_FETCHING);
    EXPECT_TRUE(kiv->updatingDemoFiles);
    EXPECT_STREQ(kiv->_updater->m_fileToGrab, "http://" KIV_SERVER_HOST "/KivPackages/PALM/FREE/QVDA_icon.png");
    EXPECT_EQ(kiv->_allGames[1]->demoFilesState, KivGame::DEMO_FILES_ABSENT) << "one fetch at a time";
    EXPECT_FALSE(kiv->_allGames[0]->hasDemoAndFiles());
    EXPECT_TRUE(dirs.Get("/Home/kiv/QVDA_icon.png").empty());
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
}

TEST_F(KivController, PackagesFillTheEntries)
{
    std::vector<uint8_t> own = datakit::BuildKivPackage(Package("Own"));
    dirs.Put("/Home/kiv/QVEE.KIV", own);
    std::vector<uint8_t> broken = own;
    broken[0] = 1;
    dirs.Put("/Home/kiv/QVFF.KIV", broken);
    Catalogue({ Record("QVAA", "QVAA.KIV", { 1, 0, 0, 0 }), Record("QVEE", "QVEE.KIV"),
                Record("QVFF", "QVFF.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));

    KivGame* a = kiv->_allGames[0];
    EXPECT_TRUE(a->m_isLoaded);
    EXPECT_EQ(a->GetSplash(), nullptr) << "no featured priority: no splash";
    ASSERT_NE(a->GetIcon(), nullptr) << "the icon after the skipped splash";
    EXPECT_EQ(a->GetIcon()->RealWidth, 8);
    ASSERT_NE(a->GetName(), nullptr);
    EXPECT_EQ(a->GetName()[0], u'A');
    EXPECT_EQ(m_wcslen(a->GetDescription()), 11u);
    EXPECT_EQ(a->demoFilesState, KivGame::DEMO_FILES_ABSENT);

    KivGame* e = kiv->_allGames[1];
    ASSERT_NE(e->GetSplash(), nullptr);
    EXPECT_EQ(e->GetSplash()->height, 32);
    EXPECT_EQ(m_wcslen(e->GetShortName()), 3u);
    e->LoadScreenshots();
    ASSERT_TRUE(e->HasScreenshotsLoaded());
    EXPECT_TRUE(e->IsLandscape(0));
    EXPECT_FALSE(e->IsLandscape(1));
    EXPECT_EQ(e->GetScreenshot(2)->RealWidth, 8);
    e->ReleaseScreenshots();
    EXPECT_EQ(e->GetScreenshot(0), nullptr);

    EXPECT_FALSE(kiv->_allGames[2]->m_isAvailable) << "an own package must start with an inline record";
}

TEST_F(KivController, TheNetworkBandHoldsTheStateUntilItsButtonIsTapped)
{
    Catalogue({ Record("QVAA", "QVAA.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    Kiv_update(); // the update pass reported
    ASSERT_NE(kiv->_tabBarController, nullptr);
    SelectedTabView view(kiv);
    kiv->showNETError = true;
    int frames = 0;
    while (kiv->ErrorPosX < 140 && frames < 20) {
        EXPECT_EQ(Kiv_update(), 1);
        Kiv_draw();
        frames++;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(view.updates, 0) << "nothing but painting runs under the band";
    EXPECT_TRUE(kiv->m_error_force_blackScreen);

    Kiv_touchPressed(0, 100, 470, 1);
    Kiv_touchReleased(0, 100, 480); // on the edge: not the button
    Kiv_draw();
    EXPECT_EQ(kiv->m_error_state, 0);
    Kiv_touchPressed(0, 100, 450, 1);
    Kiv_touchReleased(0, 100, 450);
    Kiv_draw();
    EXPECT_EQ(kiv->m_error_state, 1);
    frames = 0;
    while (kiv->showNETError && frames < 20) {
        Kiv_draw();
        frames++;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(kiv->ErrorPosX, 0);
    Kiv_update();
    EXPECT_EQ(view.updates, 1);
}

// The host's pause and resume reach the controller, which has nothing to stop or
// restart: its state, its views and what it draws stay as they were.
TEST_F(KivController, APauseAndAResumeChangeNothing)
{
    Catalogue({ Record("QVAA", "QVAA.KIV"), Record("QVBB", "QVBB.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    Kiv_update();
    auto screen = [] {
        Kiv_draw();
        std::vector<uint8_t> pixels(Graphics2D::VIEWPORT_W * Graphics2D::VIEWPORT_H * 4);
        glReadPixels(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<uint8_t> before = screen();
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](uint8_t v) { return v != 0; })) << "a screen is drawn";
    const int state = kiv->m_iState;
    UIViewController* tab = kiv->_currentTab;
    const struct {
        const char* name;
        void (*call)();
    } calls[] = { { "pause", Kiv_pause }, { "resume", Kiv_resume } };
    for (const auto& c : calls) {
        c.call();
        EXPECT_EQ(kiv->m_iState, state) << c.name;
        EXPECT_EQ(kiv->_currentTab, tab) << c.name;
        EXPECT_TRUE(screen() == before) << c.name;
    }
    EXPECT_EQ(Kiv_update(), 1);
    EXPECT_EQ(kiv->m_iState, state);
}

TEST_F(KivController, TheReleaseTakes123Updates)
{
    Catalogue({ Record("QVAA", "QVAA.KIV"), Record("QVBB", "QVBB.KIV") });
    cKiv* kiv = Start();
    ASSERT_TRUE(RunUntil(kiv, KIV_STATE_MAIN));
    kiv->setState(KIV_STATE_END);
    int updates = 0;
    while (Kiv_update() == 1 && updates < 1000)
        updates++;
    EXPECT_EQ(updates, 123);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_NOTHING);
    EXPECT_TRUE(isKiv_Active()) << "the object stays until Kiv_release";
    for (KivGame* game : kiv->_allGames)
        EXPECT_EQ(game, nullptr);
    EXPECT_EQ(kiv->g2D, nullptr);
    EXPECT_EQ(kiv->m_pTouchManager, nullptr);
    EXPECT_EQ(kiv->_updater, nullptr);
    EXPECT_EQ(kiv->m_kiv_hud, nullptr);
    EXPECT_EQ(kiv->_currentGameScales, nullptr);
    Kiv_draw(); // nothing to draw with
    Kiv_release();
    EXPECT_EQ(KivGame::s_packCount, 0) << "the pack index goes with the controller";
}

TEST_F(KivController, DeInitRunsTheWholeReleaseAtOnce)
{
    Catalogue({ Record("QVAA", "QVAA.KIV") });
    cKiv* kiv = Start();
    for (int i = 0; i < 12; i++)
        Kiv_update(); // into loading, with entries and fonts allocated
    Kiv_deInit();
    EXPECT_EQ(Kiv_update(), 0);
    EXPECT_EQ(kiv->_allGames[0], nullptr);
}

} // namespace

}  // namespace controller_test
