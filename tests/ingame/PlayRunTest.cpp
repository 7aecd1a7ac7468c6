// A mission played through the game binary headless on the sample data set: new
// game, the difficulty, the opening movie skipped, the loading screen, the running mission with its stick
// and buttons, and the hero walking with the stick.
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

const int CHOOSE_ENGLISH = 150;
const int PLAY = 260;       // the main menu's Play button
const int NORMAL = 360;     // the difficulty list's Normal, then the opening movie
const int SKIP = 400;       // the movie's skip button
const int LOADING = 420;    // the loading screen shows
const int RUNNING = 460;    // the mission runs
const int WALK = 480;       // the stick is pushed ahead until WALK_END
const int WALK_END = 640;

// The sample floor's brown, lit.
bool IsFloor(int r, int g, int b)
{
    return r > 90 && r < 200 && g > 60 && g < 150 && b < 110 && r > b + 30;
}

class PlayRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-play-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(PlayRun, NewGameLoadsTheFirstMissionAndTheStickWalksTheHero)
{
    std::string script = Tap(CHOOSE_ENGLISH, 244, 67) + Tap(PLAY, 300, 162) + Tap(NORMAL, 240, 184) + Tap(SKIP, 440, 55);
    script += std::to_string(WALK) + " down 0 " + At(70, 261) + "\n";
    script += std::to_string(WALK + 2) + " move 0 " + At(70, 240) + "\n";
    script += std::to_string(WALK + 4) + " move 0 " + At(70, 213) + "\n";
    script += std::to_string(WALK_END) + " up 0 " + At(70, 213) + "\n";
    const fs::path input = m_dir / "play.txt";
    std::ofstream(input) << script;
    const fs::path frames = m_dir / "frames";
    GameRun run = RunGame("", QV_GAME_BINARY,
                          "--headless --home " + (m_dir / "home").string() + " --frames " + std::to_string(WALK_END + 1) +
                              " --input " + input.string() + " --capture " + frames.string() + " --capture-every 20",
                          m_dir / "play.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;

    // The loading screen: its label and the mission title, no floor yet (its gold
    // frame has a few pixels of the floor's colour).
    Image loading = Frame(frames, LOADING);
    EXPECT_GT(loading.BrightPixels(0, 100, 800, 200), 200);
    EXPECT_LT(loading.Count(0, 240, 800, 240, IsFloor), 10000);

    // The running mission: the floor fills the lower screen, the stick's gold ring
    // sits at its place on the left.
    Image running = Frame(frames, RUNNING);
    EXPECT_GT(running.Count(0, 240, 800, 240, IsFloor), 40000);
    EXPECT_GT(running.Count(30, 300, 170, 170, [](int r, int g, int b) { return r > 150 && g > 120 && b < 100; }), 200);

    // Walking ahead: the camera follows the hero, so the floor moves down the screen.
    Image walked = Frame(frames, WALK + 60);
    EXPECT_LT(walked.Count(0, 0, 800, 300, IsFloor), running.Count(0, 0, 800, 300, IsFloor) / 2);
}

} // namespace
