// The game binary headless on the sample data set: from the main menu the
// more-games entry opens the cross-promotion screen, which reaches its main state
// with the sample catalogue's covers in portrait; its back button (tapped through
// the portrait scaling of the display's touches) closes it over 123 updates, under
// the game's loading screen, and the main menu comes back.
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using e2e::At;
using e2e::Image;
using e2e::Tap;

// Frames of the script (the start-up is over well before the first).
enum {
    CHOOSE_ENGLISH = 150,
    MORE_GAMES = 230,
    SEE_COVERS = 300,
    BACK = 320,
    // The back tap is acted on at its release (BACK + 2); the release of the library
    // then takes 123 updates and one more reports the end.
    STILL_CLOSING = 440,
    MENU_AGAIN = 470,
    FRAMES = 500,
};

bool IsBlack(int r, int g, int b) { return r < 8 && g < 8 && b < 8; }
bool IsCoverRed(int r, int g, int b) { return r > 150 && g < 130 && b < 110 && r > g + 60; }
bool IsTitleGold(int r, int g, int b) { return r > 200 && g > 150 && b < 140 && r > b + 80; }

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

TEST_F(MoreGamesRun, TheCatalogueOpensInPortraitAndClosesBackToTheMainMenu)
{
    std::string script;
    script += Tap(CHOOSE_ENGLISH, 244, 49 + 18); // first item of the language list
    script += Tap(MORE_GAMES, 445, 292);         // the more-games button of the main menu
    // The library's back button at (40, 35) of its portrait screen: the display
    // point whose portrait scaling (x 0.667, y 0.6) lands there.
    script += std::to_string(BACK) + " down 0 60 59\n" + std::to_string(BACK + 2) + " up 0 60 59\n";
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

    const Image before = Frame(MORE_GAMES - 10);
    EXPECT_GT(before.Count(330, 60, 400, 120, IsTitleGold), 500) << "the main menu's title";

    // The library draws its 480x800 portrait picture: the display's right side stays
    // black, and the covers of the sample catalogue show.
    const Image covers = Frame(SEE_COVERS);
    EXPECT_EQ(covers.Count(500, 0, 300, 480, IsBlack), 300 * 480);
    EXPECT_GT(covers.Count(0, 0, 480, 480, IsCoverRed), 2000) << "the middle cover";
    EXPECT_EQ(covers.Count(330, 60, 400, 120, IsTitleGold), 0);

    // Closing: the game's loading screen in landscape over the whole display.
    const Image closing = Frame(STILL_CLOSING);
    EXPECT_LT(closing.Count(500, 0, 300, 480, IsBlack), 300 * 480 / 2);
    EXPECT_EQ(closing.Count(330, 60, 400, 120, IsTitleGold), 0) << "not the main menu yet";
    EXPECT_GT(closing.BrightPixels(300, 215, 200, 50), 50) << "the loading text";

    const Image after = Frame(MENU_AGAIN);
    EXPECT_GT(after.Count(330, 60, 400, 120, IsTitleGold), 500) << "the main menu again";
}

} // namespace
