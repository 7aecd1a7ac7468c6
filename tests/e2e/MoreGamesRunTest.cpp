// The game binary headless on the sample data set: from the main menu the
// more-games entry opens the cross-promotion screen, shown in portrait on the
// whole 480x800 display, which reaches its main state with the sample
// catalogue's covers; a tap on its tab bar at the bottom of the portrait display
// opens the catalogue; its back button (tapped through the portrait scaling of
// the display's touches) closes it over 123 updates, under the game's loading
// screen in landscape, and the main menu comes back.
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using e2e::Image;
using e2e::Tap;

// Frames of the script (the start-up is over well before the first).
enum {
    CHOOSE_ENGLISH = 150,
    MORE_GAMES = 230,
    SEE_COVERS = 300,
    CATALOGUE_TAB = 320,
    SEE_CATALOGUE = 340,
    BACK = 360,
    // The back tap is acted on at its release (BACK + 2); the release of the library
    // then takes 123 updates and one more reports the end.
    STILL_CLOSING = 480,
    MENU_AGAIN = 510,
    FRAMES = 540,
};

bool IsBlack(int r, int g, int b) { return r < 8 && g < 8 && b < 8; }
bool IsCoverRed(int r, int g, int b) { return r > 150 && g < 130 && b < 110 && r > g + 60; }
bool IsTitleGold(int r, int g, int b) { return r > 200 && g > 150 && b < 140 && r > b + 80; }
bool IsTabHighlight(int r, int g, int b) { return r >= 40 && r <= 60 && g >= 68 && g <= 86 && b >= 114 && b <= 132; }

// A portrait display point whose scaling (x 0.667, y 0.6) lands on unit (u, v)
// of the library's 320x480 screen, as a touch of pointer 0 released two frames later.
std::string PortraitTap(int frame, int u, int v)
{
    const std::string at = std::to_string((int)std::ceil(u / 0.667)) + " " + std::to_string((int)std::ceil(v / 0.6));
    return std::to_string(frame) + " down 0 " + at + " portrait\n" + std::to_string(frame + 2) + " up 0 " + at +
           " portrait\n";
}

class MoreGamesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-moregames-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    Image Frame(int n) { return e2e::Frame(m_dir / "frames", n); }

    fs::path m_dir;
};

TEST_F(MoreGamesRun, TheLibraryIsShownInPortraitItsTabsAnswerAndItClosesBackToTheMainMenu)
{
    std::string script;
    script += Tap(CHOOSE_ENGLISH, 244, 49 + 18); // first item of the language list
    script += Tap(MORE_GAMES, 445, 292);         // the more-games button of the main menu
    script += PortraitTap(CATALOGUE_TAB, 280, 458); // the fourth tab of the bar (units 240..319 x 436..479)
    script += PortraitTap(BACK, 40, 35);            // the library's back button
    std::ofstream(m_dir / "input.txt") << script;
    e2e::GameRun run = e2e::RunGame("", QV_GAME_BINARY,
                                    "--headless --res " + std::string(QV_SAMPLE_DATA) + " --home " +
                                        (m_dir / "home").string() + " --frames " + std::to_string(FRAMES) +
                                        " --input " + (m_dir / "input.txt").string() + " --capture " +
                                        (m_dir / "frames").string() + " --capture-every 10",
                                    m_dir / "log.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(fs::exists(m_dir / "home" / "kiv" / "dateI")) << "the first-run date is kept in the home folder";
    EXPECT_EQ(e2e::LinesWith(run.log, "[Exception]"), 0) << run.log;
    EXPECT_EQ(e2e::LinesWith(run.log, "platform: input line"), 0) << "the portrait taps found the frame in portrait";

    const Image before = Frame(MORE_GAMES - 10);
    EXPECT_GT(before.Count(330, 60, 400, 120, IsTitleGold), 500) << "the main menu's title";

    // The library's 480x800 portrait picture is the whole capture: the covers of the
    // sample catalogue, the middle one below the display's first 480 rows, and the
    // tab bar along the bottom with its first tab lit.
    const Image covers = Frame(SEE_COVERS);
    ASSERT_EQ(covers.width, 480);
    ASSERT_EQ(covers.height, 800);
    EXPECT_GT(covers.Count(0, 480, 480, 240, IsCoverRed), 2000) << "the middle cover";
    EXPECT_EQ(covers.Count(330, 60, 400, 120, IsTitleGold), 0) << "not the main menu";
    EXPECT_GT(covers.Count(0, 740, 120, 60, IsTabHighlight), 1000) << "the first tab";
    EXPECT_LT(covers.Count(360, 740, 120, 60, IsTabHighlight), 100);
    // What a player reads there: the back button's arrow, the price in dark red on
    // the buy button's light window, and the tab captions ending above the foot.
    const auto display = [](int u) { return u * 3 / 2; };
    const auto displayY = [](int v) { return v * 5 / 3; };
    EXPECT_GT(covers.BrightPixels(display(10), displayY(5), display(52), displayY(34)), 100) << "the back arrow";
    EXPECT_GT(covers.Count(display(240), displayY(35), display(70), displayY(45),
                           [](int r, int g, int b) { return r > 110 && g < 110 && b < 110; }),
              30)
        << "the price";
    EXPECT_GT(covers.Count(display(240), displayY(35), display(70), displayY(45),
                           [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; }),
              500)
        << "the light window behind the price";
    EXPECT_EQ(covers.BrightPixels(0, 797, 480, 3), 0) << "the tab captions are not cut by the screen's foot";

    // The tap on the fourth tab (display y 764 of 800) opened the catalogue: its rows
    // of covers down the left side, the fourth tab lit.
    const Image catalogue = Frame(SEE_CATALOGUE);
    ASSERT_EQ(catalogue.width, 480);
    ASSERT_EQ(catalogue.height, 800);
    EXPECT_GT(catalogue.Count(0, 100, 120, 620, IsCoverRed), 2000) << "the catalogue's first row";
    EXPECT_EQ(catalogue.Count(150, 400, 330, 320, IsCoverRed), 0) << "no cover flow";
    EXPECT_LT(catalogue.Count(0, 740, 120, 60, IsTabHighlight), 100);
    EXPECT_GT(catalogue.Count(360, 740, 120, 60, IsTabHighlight), 1000) << "the fourth tab";

    // Closing: the game's loading screen in landscape over the whole display.
    const Image closing = Frame(STILL_CLOSING);
    ASSERT_EQ(closing.width, 800);
    ASSERT_EQ(closing.height, 480);
    EXPECT_LT(closing.Count(500, 0, 300, 480, IsBlack), 300 * 480 / 2);
    EXPECT_EQ(closing.Count(330, 60, 400, 120, IsTitleGold), 0) << "not the main menu yet";
    EXPECT_GT(closing.BrightPixels(300, 215, 200, 50), 50) << "the loading text";

    const Image after = Frame(MENU_AGAIN);
    EXPECT_GT(after.Count(330, 60, 400, 120, IsTitleGold), 500) << "the main menu again";
}

} // namespace
