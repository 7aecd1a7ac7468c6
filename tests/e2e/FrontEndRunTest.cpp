// The game binary headless on the sample data set, from an empty home folder
// through the start-up to the menus: choose a language, open the options and the
// sound screen, move the effects slider, go back; then the captured frames and
// the profile written under the home folder are checked.
#include "CPlayerProfile.h"
#include "RunSupport.h"
#include "Game.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::At;
using e2e::Image;
using e2e::Tap;

class FrontEndRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-frontend-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int RunGame(const std::string& script, std::string& log)
    {
        fs::path input = m_dir / "input.txt", logFile = m_dir / "log.txt";
        std::ofstream(input) << script;
        std::string cmd = std::string(QV_GAME_BINARY) + " --headless --home " + (m_dir / "home").string() +
                          " --frames 1000 --input " + input.string() + " --capture " + (m_dir / "frames").string() +
                          " --capture-every 10 2>" + logFile.string() + " >/dev/null";
        int status = std::system(cmd.c_str());
        std::ifstream in(logFile);
        std::stringstream s;
        s << in.rdbuf();
        log = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Image Frame(int n) { return e2e::Frame(m_dir / "frames", n); }

    fs::path m_dir;
};

// Frames of the script: the start-up is over well before frame 150.
enum {
    CHOOSE_ENGLISH = 150,
    OPEN_OPTIONS = 230,
    OPEN_SOUND = 290,
    DRAG_EFFECTS = 350,
    SEE_SOUND = 370,
    BACK_TO_OPTIONS = 390,
    BACK_TO_MAIN = 440,
    QUIT = 500,
};

TEST_F(FrontEndRun, ChoosesALanguageAndSetsTheEffectsVolume)
{
    std::string script;
    script += Tap(CHOOSE_ENGLISH, 244, 49 + 18);   // first item of the language list
    script += Tap(OPEN_OPTIONS, 35, 285);          // the options button of the main menu
    script += Tap(OPEN_SOUND, 244, 90 + 2 * 45 + 18); // "Sound", third item of the options
    // The effects slider (track from x 230, 180 long, at y 146): from 75 % to 25 %.
    script += std::to_string(DRAG_EFFECTS) + " down 0 " + At(365, 146) + "\n";
    script += std::to_string(DRAG_EFFECTS + 2) + " move 0 " + At(320, 146) + "\n";
    script += std::to_string(DRAG_EFFECTS + 4) + " move 0 " + At(276, 146) + "\n";
    script += std::to_string(DRAG_EFFECTS + 6) + " up 0 " + At(276, 146) + "\n";
    script += Tap(BACK_TO_OPTIONS, 54, 307);
    script += Tap(BACK_TO_MAIN, 54, 307);
    script += std::to_string(QUIT) + " quit\n";

    std::string log;
    ASSERT_EQ(RunGame(script, log), 0) << log;
    EXPECT_EQ(log.find("Error!!!"), std::string::npos);

    // The language list, drawn with its six labels (text at x 174 onwards).
    Image languages = Frame(CHOOSE_ENGLISH - 10);
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(languages.BrightPixels(174 * 800 / 480, (49 + 45 * i) * 480 / 320 + 10, 120, 30), 20) << "item " << i;
    // The sound screen: the three slider labels right-aligned before the tracks.
    Image sound = Frame(SEE_SOUND);
    for (int y : {96, 146, 196})
        EXPECT_GT(sound.BrightPixels(90 * 800 / 480, (y - 12) * 480 / 320, 130 * 800 / 480, 24 * 480 / 320), 20)
            << "slider label at y " << y;

    // The profile under the home folder holds the language and the new volume.
    ASSERT_TRUE(fs::exists(m_dir / "home" / "options.sav"));
    Platform::Config config;
    config.headless = true;
    std::string home = (m_dir / "home").string();
    config.homeDir = home.c_str();
    Platform::Configure(config);
    cGame* game = new cGame();
    g_pGame = game;
    ASSERT_TRUE(game->InitAppData());
    EXPECT_EQ(game->m_pPlayerProfile->m_nLanguage, 0);
    EXPECT_EQ(game->sound_fx, 25);
    EXPECT_EQ(game->sound_music, 25);
    EXPECT_EQ(game->sound_master, 75);
    delete game;
    g_pGame = nullptr;
    Platform::Configure(Platform::Config());
}

// The main menu's exit button and the prompt's yes end the game: the run ends
// there by itself, long before its frame limit.
TEST_F(FrontEndRun, ExitAndYesOnTheMainMenuEndTheGame)
{
    enum { OPEN_PROMPT = 230, ANSWER_YES = 270 };
    std::string script;
    script += Tap(CHOOSE_ENGLISH, 244, 49 + 18);
    script += Tap(OPEN_PROMPT, 460, 20);   // the exit button in the top right corner
    script += Tap(ANSWER_YES, 160, 185);   // the prompt's yes, centred on x 160 from y 175
    std::string log;
    ASSERT_EQ(RunGame(script, log), 0) << log;
    EXPECT_NE(log.find("The player quit the game."), std::string::npos) << log;
    EXPECT_EQ(log.find("frames run, ending the run"), std::string::npos) << "the game ended itself";
    EXPECT_FALSE(fs::exists(m_dir / "frames" / "frame_00300.png")) << "no frame long after the answer";
}

// A finger held on the sound screen's Back while the game goes to the background:
// the return completes the Back, and the screen closed by its own resume must not
// be used after it is gone (the sanitizer build reports any such use).
TEST_F(FrontEndRun, BackHeldThroughTheBackgroundClosesTheSoundScreenOnReturn)
{
    enum { HOLD_BACK = 350, BACKGROUND = 360, FOREGROUND = 380, RELEASE = 400, SEE_OPTIONS = 420, QUIT_NOW = 440 };
    std::string script;
    script += Tap(CHOOSE_ENGLISH, 244, 49 + 18);
    script += Tap(OPEN_OPTIONS, 35, 285);
    script += Tap(OPEN_SOUND, 244, 90 + 2 * 45 + 18);
    script += std::to_string(HOLD_BACK) + " down 0 " + At(54, 307) + "\n";
    script += std::to_string(BACKGROUND) + " background\n";
    script += std::to_string(FOREGROUND) + " foreground\n";
    script += std::to_string(RELEASE) + " up 0 " + At(54, 307) + "\n";
    script += std::to_string(QUIT_NOW) + " quit\n";

    std::string log;
    ASSERT_EQ(RunGame(script, log), 0) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    // The title row shows "Options" again, as before the sound screen opened.
    auto title = [&](int frame) { return Frame(frame).BrightPixels(0, 28 * 480 / 320, 800, 24 * 480 / 320); };
    const int options = title(OPEN_SOUND - 10);
    EXPECT_NE(title(HOLD_BACK), options) << "the sound screen's own title";
    EXPECT_EQ(title(SEE_OPTIONS), options);
}

} // namespace
