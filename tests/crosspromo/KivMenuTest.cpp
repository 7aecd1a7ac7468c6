// The game state that hosts the library: the main menu's more-games button pushes
// it, it maps the game's language to the library's, forwards the frame's touches
// once, shows the loading text while the library shuts down and pops itself when
// the library has finished.
#include "MenuTestSupport.h"

#include <filesystem>

#include "KivWriter.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/cKiv.h"
#include "menu/GS_MainMenu.h"
#include "menu/KivMenu.h"
#include "src/Quorvans_Delmar.h"

using namespace menutest;

namespace {

class MainProbe : public Probe<GS_MainMenu> {};

class KivHost : public MenuTest {
protected:
    void TearDown() override
    {
        Kiv_release();
        MenuTest::TearDown();
    }
    MainProbe* OpenMainMenu()
    {
        MainProbe* menu = new MainProbe();
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
        return menu;
    }
    // The library's description and first-run date: it starts and runs.
    void LibraryFiles()
    {
        std::filesystem::create_directories(dirs.Host("/Res/kiv"));
        dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRN", "1.0.2", {"EN", "JP", "DE", "FR", "IT", "SP"}));
        dirs.Put("/Res/kiv/dateI", datakit::BuildKivDate(2011, 1, 2, 3, 4, 5));
    }
};

} // namespace

TEST(KivMenuLanguage, GameLanguagesMapToTheLibrarysNumbers)
{
    const int expected[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {-1, 0}, {6, 0}, {100, 0}};
    for (const auto& c : expected)
        EXPECT_EQ(KivMenu::LibraryLanguage(c[0]), c[1]) << c[0];
}

TEST_F(KivHost, MoreGamesPushesTheHostAndAnUnstartableLibraryReturnsAtOnce)
{
    MainProbe* menu = OpenMainMenu();
    menu->TapRect(MAIN_RECT_MORE_GAMES);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(game->CurrentState(), menu) << i;
    }
    Frame();
    gxGameState* host = game->CurrentState();
    ASSERT_NE(dynamic_cast<KivMenu*>(host), nullptr);
    EXPECT_TRUE(host->isKindOf(STATE_KIND_CROSS_PROMO));
    EXPECT_TRUE(game->IsinKiv) << "presented in portrait";
    EXPECT_TRUE(isKiv_Active());
    // Without "kivdata" no first-run date is kept, so the library never starts: its
    // first update ends it.
    game->Kiv_Touch_Pressed = game->Kiv_Touch_Moved = game->Kiv_Touch_Released = true;
    Frame();
    EXPECT_FALSE(game->Kiv_Touch_Pressed || game->Kiv_Touch_Moved || game->Kiv_Touch_Released);
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_FALSE(game->IsinKiv);
    EXPECT_FALSE(isKiv_Active());
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING) << "the main menu replays its opening";
}

// The game paused and resumed (the screen off and on) while the library shows:
// the host's resume leaves the library where it was.
TEST_F(KivHost, APauseAndResumeLeaveTheLibraryShowing)
{
    LibraryFiles();
    OpenMainMenu();
    auto* host = new KivMenu();
    game->PushState(host);
    for (int i = 0; i < 40; ++i)
        Frame();
    ASSERT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_MAIN);
    GamePause();
    GameResume();
    EXPECT_EQ(game->CurrentState(), host);
    EXPECT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_MAIN);
    EXPECT_TRUE(game->IsinKiv);
    Frame();
    EXPECT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_MAIN);
    EXPECT_TRUE(isKiv_Active());
}

TEST_F(KivHost, TheLoadingTextCoversTheReleaseUntilTheHostPops)
{
    LibraryFiles();
    MainProbe* menu = OpenMainMenu();
    game->PushState(new KivMenu());
    for (int i = 0; i < 40; ++i)
        Frame();
    ASSERT_TRUE(isKiv_Active());
    ASSERT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_MAIN);
    EXPECT_TRUE(game->IsinKiv);
    EXPECT_STREQ(cKiv::s_kivDataLang, "EN");
    cKiv::s_kivInstance->setState(KIV_STATE_END);
    Frame();
    EXPECT_TRUE(isKiv_Unloading());
    EXPECT_FALSE(game->IsinKiv) << "the loading screen is presented in landscape";
    int frames = 1, counter = Kiv_Counter;
    while (game->CurrentState() != menu && frames < 300) {
        const int dots = m_nDotsCounter;
        Frame();
        frames++;
        EXPECT_EQ(m_nDotsCounter, (dots + 1) % 3);
        if (game->CurrentState() != menu) {
            EXPECT_EQ(Kiv_Counter, (counter + 1) % 3);
            counter = Kiv_Counter;
        }
    }
    EXPECT_EQ(frames, 123 + 1) << "the release, then the update that reports the end";
    EXPECT_FALSE(isKiv_Active());
}
