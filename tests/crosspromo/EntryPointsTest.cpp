// The entry points: guarded without a controller, the game information files, the
// start only with a first-run date, the back key's debounce and the release.
#include <gtest/gtest.h>
#include <regex>

#include "../support/LogCapture.h"
#include "KivDirs.h"
#include "KivWriter.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/cKiv.h"
#include "osp/Base.h"

namespace entry_points_test {

namespace {

// Turns bytes read through the fixture into text, so a stored date compares as a string; a missing
// file reads as an empty vector and gives "".
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Six codes in list order, so language 5 is "SP" and language 4 is "IT"; indices 6 and up have no
// code.
const std::vector<std::string> kCodes = { "EN", "JP", "DE", "FR", "IT", "SP" };

// Each test gets its own KivDirs member, through which it puts files under /Res/kiv and reads them
// back from /Res/kiv and /Home/kiv.
class KivEntryPoints : public ::testing::Test {
protected:
    KivDirs dirs;
};

TEST_F(KivEntryPoints, WithoutAControllerEverythingIsANoOp)
{
    // Kiv_init is never called here, so every entry point runs with no controller; update answers
    // 0 and nothing is created.
    EXPECT_FALSE(isKiv_Active());
    EXPECT_EQ(Kiv_update(), 0);
    Kiv_enter(0);
    Kiv_draw();
    Kiv_touchPressed(0, 1, 2, 1);
    Kiv_touchMoved(0, 1, 2);
    Kiv_touchReleased(0, 1, 2);
    Kiv_pause();
    Kiv_resume();
    Kiv_deInit();
    Kiv_BackKey();
    Kiv_release();
    EXPECT_FALSE(isKiv_Unloading());
    EXPECT_EQ(cKiv::s_kivInstance, nullptr);
}

TEST_F(KivEntryPoints, GameInfoWritesTheFirstRunDateOnce)
{
    // With no kivdata in the resource folder, the call reads nothing and so writes no date.
    KivSendGameInfo(0, "1.0.2", "/Res/kiv");
    EXPECT_TRUE(dirs.Get("/Home/kiv/dateI").empty()) << "no kivdata: nothing written";

    dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRN", "1.0.0", kCodes));
    KivSendGameInfo(5, "1.0.2", "/Res/kiv");
    std::string date = AsText(dirs.Get("/Home/kiv/dateI"));
    // Headless runs count from 2010-06-01 on the virtual clock. June is written
    // "06": the platform's month is 1 to 12 and is written without adding one.
    EXPECT_TRUE(std::regex_match(date, std::regex("2010-06-0[1-9]_[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << date;
    EXPECT_TRUE(dirs.Get("/Res/kiv/dateI").empty()) << "the resource folder is read-only";

    // Two seconds on the clock would change the seconds of any newly written date, so an unchanged
    // file shows the first date is kept.
    Osp::Base::Runtime::Thread::Sleep(2000);
    KivSendGameInfo(9, "1.0.2", "/Res/kiv"); // a language the file does not list
    EXPECT_EQ(AsText(dirs.Get("/Home/kiv/dateI")), date);
}

TEST_F(KivEntryPoints, ADateInTheResourceFolderIsKept)
{
    dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRN", "1.0.0", kCodes));
    dirs.Put("/Res/kiv/dateI", datakit::BuildKivDate(2011, 2, 3, 4, 5, 6));
    // The resource folder already holds dateI, so no second date goes to the home folder.
    KivSendGameInfo(0, "1.0.2", "/Res/kiv");
    EXPECT_TRUE(dirs.Get("/Home/kiv/dateI").empty());
    EXPECT_EQ(AsText(dirs.Get("/Res/kiv/dateI")), "2011-02-03_04:05:06");
}

TEST_F(KivEntryPoints, CutGameDescriptionsWriteNothing)
{
    std::vector<uint8_t> kivdata = datakit::BuildKivData("QVRN", "1.0.0", kCodes);
    // Each of these lengths stops inside the leading fields, so the read fails and no date is
    // written; 13 bytes reach into the code list and are accepted.
    for (size_t cut : { 0, 4, 10, 11 }) {
        dirs.Put("/Res/kiv/kivdata", std::vector<uint8_t>(kivdata.begin(), kivdata.begin() + (long)cut));
        KivSendGameInfo(0, "1.0.2", "/Res/kiv");
        EXPECT_TRUE(dirs.Get("/Home/kiv/dateI").empty()) << cut;
    }
    // Language codes past the end of a cut list are left out, the date still kept.
    dirs.Put("/Res/kiv/kivdata", std::vector<uint8_t>(kivdata.begin(), kivdata.begin() + 13));
    KivSendGameInfo(5, "1.0.2", "/Res/kiv");
    EXPECT_FALSE(dirs.Get("/Home/kiv/dateI").empty());
}

TEST_F(KivEntryPoints, GameInfoFields)
{
    KivGameInfo info;
    // No kivdata has been put yet, so the read fails.
    EXPECT_FALSE(KivReadGameInfo("/Res/kiv", 0, info));
    // Fields that fill their whole width still end.
    dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRNX", "1.0.0.9", kCodes));
    ASSERT_TRUE(KivReadGameInfo("/Res/kiv", 5, info));
    EXPECT_STREQ(info.game, "QVRNX");
    EXPECT_STREQ(info.version, "1.0.0.");
    EXPECT_EQ(info.languages, 6);
    EXPECT_STREQ(info.language, "SP"); // bytes 22 and 23
    const struct {
        int lang;
        const char* code;
    } cases[] = { { 0, "EN" }, { 1, "JP" }, { 6, "" }, { -1, "" }, { 1000, "" } };
    for (const auto& c : cases) {
        ASSERT_TRUE(KivReadGameInfo("/Res/kiv", c.lang, info));
        EXPECT_STREQ(info.language, c.code) << c.lang;
    }
    // A count larger than the codes the file holds: a missing code stays empty.
    std::vector<uint8_t> cut = datakit::BuildKivData("QVRN", "1.0.0", kCodes);
    // Codes start at byte 12 and take two bytes each, so index 5 sits at 22 and 23; 23 bytes hold
    // only half of it, while index 4 at 20 and 21 survives.
    cut.resize(23);
    dirs.Put("/Res/kiv/kivdata", cut);
    ASSERT_TRUE(KivReadGameInfo("/Res/kiv", 5, info));
    EXPECT_STREQ(info.language, "");
    ASSERT_TRUE(KivReadGameInfo("/Res/kiv", 4, info));
    EXPECT_STREQ(info.language, "IT");
}

// A byte that a web address cannot carry (a flipped one, a separator) is refused
// by both readers of "kivdata": nothing of the file goes into a link or a file
// name, and the warning names the field with its value written printably.
TEST_F(KivEntryPoints, ValuesAWebAddressCannotCarryAreRefusedAndLoggedPrintably)
{
    const struct {
        const char* what;
        std::string game, version, code;
        const char* logged; // empty: the file is taken
    } cases[] = {
        { "sound", "QVRN", "1.0.2", "en", "" },
        { "version with a byte outside ASCII", "QVRN", "1.0\xD1", "en", "its version \"1.0\\xD1\"" },
        { "game code with a separator", "QV/N", "1.0.2", "en", "its game code \"QV\\x2FN\"" },
        { "language code with a control byte", "QVRN", "1.0.2", "e\n", "its language code \"e\\x0A\"" },
        { "version with a space", "QVRN", "1.0 2", "en", "its version \"1.0\\x202\"" },
        { "version with a query mark", "QVRN", "1.0&x", "en", "its version \"1.0\\x26x\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty expected log text means the file is accepted; any other text means it is
        // refused.
        const bool refused = *c.logged;
        dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData(c.game, c.version, { c.code, "de" }));
        // The date is removed before each case so that only this case's send can write it.
        std::filesystem::remove(dirs.Host("/Home/kiv/dateI"));
        LogCapture log;
        KivGameInfo info;
        EXPECT_EQ(KivReadGameInfo("/Res/kiv", 0, info), !refused);
        KivSendGameInfo(0, "1.0.2", "/Res/kiv");
        EXPECT_EQ(dirs.Get("/Home/kiv/dateI").empty(), refused) << "the information is sent only from a sound file";
        Kiv_init("/Res/kiv", "/Res/kiv");
        ASSERT_NE(cKiv::s_kivInstance, nullptr);
        // Language 0 picks the first code, c.code, so its value is what InitKivData checks.
        cKiv::s_kivInstance->_currentLanguage = 0;
        EXPECT_EQ(cKiv::s_kivInstance->InitKivData(), !refused);
        if (refused) {
            EXPECT_STREQ(cKiv::s_kivDataGame, "");
            EXPECT_STREQ(cKiv::s_kivDataVersion, "");
            EXPECT_STREQ(cKiv::s_kivDataLang, "");
        } else {
            EXPECT_STREQ(cKiv::s_kivDataVersion, c.version.c_str());
            EXPECT_STREQ(cKiv::s_kivDataLang, c.code.c_str());
        }
        Kiv_deInit();
        Kiv_release();
        // For an accepted file the expected count is zero, so no warning line may match.
        const int expected = refused ? 1 : 0;
        EXPECT_EQ(log.LinesWith({ "\"/Res/kiv/kivdata\" is damaged", c.logged, "the game's information is not sent" }),
                  2 * expected) << log.All(); // read once to check, once to send
        EXPECT_EQ(log.LinesWith({ "\"/Res/kiv/kivdata\" is damaged", c.logged, "the catalogue's link is built" }),
                  expected) << log.All();
        // Escapes such as \xD1 and \x0A must appear as text, so every logged character stays
        // within 0x20 to 0x7E.
        for (const std::string& line : log.Lines())
            for (char ch : line)
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "printable: " << line;
    }
}

TEST(KivInfoLink, Format)
{
    char link[512];
    ASSERT_TRUE(KivFormatInfoLink(link, sizeof(link), "QVRN", "US", "SP", "1.0.0", "2010-06-01_00:00:00", "1.0.2"));
    EXPECT_STREQ(link, "http://" KIV_SERVER_HOST "/redir/palmloading.php?game=QVRN&country=US&lg=SP&ver=1.0.0"
                       "&d=Palm_Pre&f=1.0&udid=&date_r=2010-06-01_00:00:00&g_ver=1.0.2");
    char small[16];
    // The link does not fit in 16 bytes, so formatting fails.
    EXPECT_FALSE(KivFormatInfoLink(small, sizeof(small), "QVRN", "US", "SP", "1.0.0", "", "1.0.2"));
}

TEST_F(KivEntryPoints, TheControllerStartsOnlyWithAFirstRunDate)
{
    // Init alone makes the library active, but update answers 0 until Kiv_enter has run and a
    // first-run date exists.
    Kiv_init("/Res/kiv", "/Res/kiv");
    ASSERT_TRUE(isKiv_Active());
    EXPECT_EQ(Kiv_update(), 0) << "before Kiv_enter";
    Kiv_enter(2);
    EXPECT_EQ(Kiv_update(), 0) << "no dateI";
    EXPECT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_NOTHING);

    // Once the home folder holds a date, a fresh Kiv_enter lets the next update start the
    // controller at KIV_STATE_ALLOC.
    dirs.Put("/Home/kiv/dateI", datakit::BuildKivDate(2011, 2, 3, 4, 5, 6));
    Kiv_enter(2);
    EXPECT_EQ(cKiv::s_kivInstance->_currentLanguage, 2);
    EXPECT_EQ(Kiv_update(), 1);
    EXPECT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_ALLOC);
    EXPECT_FALSE(isKiv_Unloading());
    Kiv_release();
    EXPECT_FALSE(isKiv_Active());
    EXPECT_EQ(cKiv::s_kivInstance, nullptr);
}

TEST_F(KivEntryPoints, TheBackKeyWaits800Milliseconds)
{
    // The date here is in the resource folder, which init also reads, so the controller starts on
    // the first update.
    dirs.Put("/Res/kiv/dateI", datakit::BuildKivDate(2011, 2, 3, 4, 5, 6));
    Kiv_init("/Res/kiv", "/Res/kiv");
    Kiv_enter(0);
    Kiv_update();
    cKiv* kiv = cKiv::s_kivInstance;
    // The first key comes 800 ms after the start, which is enough for it to be accepted.
    Osp::Base::Runtime::Thread::Sleep(800);
    Kiv_BackKey();
    EXPECT_TRUE(kiv->m_bBack);
    EXPECT_EQ(Kiv_update(), 1);
    EXPECT_FALSE(kiv->m_bBack) << "cleared at the end of the update";
    // 799 ms after the accepted key it is refused; one more millisecond makes 800 and the key is
    // accepted.
    Osp::Base::Runtime::Thread::Sleep(799);
    Kiv_BackKey();
    EXPECT_FALSE(kiv->m_bBack);
    Osp::Base::Runtime::Thread::Sleep(1);
    Kiv_BackKey();
    EXPECT_TRUE(kiv->m_bBack) << "800 ms after the last accepted key";
    // No update runs here to clear the flag, so it is cleared by hand; the refused key after 799
    // ms shows the wait counts from the last accepted key.
    kiv->m_bBack = false;
    Osp::Base::Runtime::Thread::Sleep(799);
    Kiv_BackKey();
    EXPECT_FALSE(kiv->m_bBack) << "the interval restarted";
}

TEST_F(KivEntryPoints, TouchesReachTheTrackedPointWhileRunning)
{
    dirs.Put("/Res/kiv/dateI", datakit::BuildKivDate(2011, 2, 3, 4, 5, 6));
    Kiv_init("/Res/kiv", "/Res/kiv");
    // The point is taken once and read after each call, since the calls change it in place.
    TouchPoint* p = cKiv::s_kivInstance->m_pTouchManager->getTouchPoint(0);
    EXPECT_EQ(Kiv_update(), 0);
    Kiv_touchPressed(0, 40, 50, 1);
    EXPECT_EQ(p->startX, 0) << "ignored while nothing runs";
    Kiv_enter(0);
    Kiv_update();
    Kiv_touchPressed(1, 40, 50, 1);
    EXPECT_EQ(p->startX, 0) << "only touch 0";
    Kiv_touchPressed(0, 40, 50, 1);
    Kiv_touchMoved(0, 45, 55);
    EXPECT_EQ(p->oldX, 40);
    EXPECT_EQ(p->currentX, 45);
    Kiv_touchReleased(0, 46, 56);
    EXPECT_EQ(p->releaseX, 46);
    // After the release a move with no new press leaves currentX at -1.
    Kiv_touchMoved(0, 1, 1);
    EXPECT_EQ(p->currentX, -1) << "no move without a press";
}

TEST_F(KivEntryPoints, DeInitRunsTheWholeRelease)
{
    dirs.Put("/Res/kiv/dateI", datakit::BuildKivDate(2011, 2, 3, 4, 5, 6));
    Kiv_init("/Res/kiv", "/Res/kiv");
    Kiv_enter(0);
    EXPECT_EQ(Kiv_update(), 1);
    // Forcing the end state makes the next update begin unloading while still answering 1.
    cKiv::s_kivInstance->setState(KIV_STATE_END);
    EXPECT_EQ(Kiv_update(), 1);
    EXPECT_TRUE(isKiv_Unloading());
    // After deInit the touch manager is gone and update answers 0, yet the controller object lives
    // until Kiv_release.
    Kiv_deInit();
    EXPECT_EQ(Kiv_update(), 0);
    EXPECT_TRUE(isKiv_Active()) << "until Kiv_release";
    EXPECT_FALSE(isKiv_Unloading());
    EXPECT_EQ(cKiv::s_kivInstance->m_pTouchManager, nullptr);
    // A touch and a draw are then sent with no touch manager, before the final release.
    Kiv_touchPressed(0, 1, 1, 1);
    Kiv_draw();
    Kiv_release();
    EXPECT_FALSE(isKiv_Active());
}

} // namespace

}  // namespace entry_points_test
