// A replay of the game binary headless on the sample data set, compared with
// references under tests/fixtures/replay/<script>/: new game, the opening movie
// (skipped), the load, the hero walking along the course past an orb (its prompt
// closed by its button) to the first message trigger, the pause request after a
// trip to the background, resume, the pause menu's way back to the main menu
// with its save, and Continue, which restores the mission's checkpoint.
//
// The references are reduced frames (8x8 pixel blocks averaged) at a few points
// and the two save files. Run with QV_UPDATE_FIXTURES=1 to write them anew; a
// changed reference is reviewed like code.
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace e2e;

const char* const SCRIPT_NAME = "new_game_walk_continue";

// The input script, frame by frame (display coordinates, 800x480).
const char* const SCRIPT =
    "150 down 0 406 100\n152 up 0 406 100\n"   // English
    "260 down 0 500 243\n262 up 0 500 243\n"   // Play
    "360 down 0 400 276\n362 up 0 400 276\n"   // Normal: the opening movie
    "400 down 0 733 82\n402 up 0 733 82\n"     // the movie's skip button
    "480 down 0 116 391\n482 move 0 150 391\n484 move 0 185 391\n540 up 0 185 391\n" // run right to the orb
    "580 down 0 790 181\n582 up 0 790 181\n"   // the orb prompt's close button
    "600 down 0 116 391\n602 move 0 150 391\n604 move 0 185 391\n612 up 0 185 391\n" // on to the first trigger
    "660 background\n670 foreground\n"         // back from the background: the pause menu
    "720 down 0 56 462\n722 up 0 56 462\n"     // its back button: play on
    "760 down 0 41 30\n762 up 0 41 30\n"       // the pause button
    "800 down 0 411 417\n802 up 0 411 417\n"   // main menu
    "850 down 0 400 330\n852 up 0 400 330\n"   // yes: leave and save
    "920 down 0 500 243\n922 up 0 500 243\n";  // Play: continue the campaign
const int FRAMES = 1040;

struct Point {
    int frame;
    const char* what;
};
const Point POINTS[] = {
    { 380, "the opening movie" },
    { 460, "the mission runs" },
    { 560, "the orb prompt" },
    { 620, "the first trigger's message" },
    { 700, "the pause menu after the background" },
    { 740, "playing on" },
    { 820, "the question" },
    { 880, "the main menu after the save" },
    { 1020, "the mission continued from its checkpoint" },
};
const char* const SAVES[] = { "data.sav", "options.sav" };

enum { BLOCK = 8 };

// The frame reduced to its 8x8 blocks' average colours.
Image Reduce(const Image& full)
{
    Image r;
    r.width = full.width / BLOCK;
    r.height = full.height / BLOCK;
    r.rgba.assign((size_t)r.width * r.height * 4, 255);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < BLOCK; ++j)
                    for (int i = 0; i < BLOCK; ++i)
                        sum += full.At(x * BLOCK + i, y * BLOCK + j)[c];
                r.rgba[((size_t)y * r.width + x) * 4 + c] = (uint8_t)(sum / (BLOCK * BLOCK));
            }
    return r;
}

bool WritePng(const fs::path& path, const Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image.width;
    png.height = (png_uint_32)image.height;
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

// Blocks whose colour differs from the reference's by more than a rounding.
int DifferentBlocks(const Image& a, const Image& b)
{
    int n = 0;
    for (size_t p = 0; p + 3 < a.rgba.size(); p += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(a.rgba[p + c] - b.rgba[p + c]));
        n += d > 24 ? 1 : 0;
    }
    return n;
}

std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return name;
}

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-replay-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(ReplayRun, NewGameWalkPauseSaveAndContinueMatchTheReferences)
{
    const fs::path input = m_dir / "replay.txt";
    std::ofstream(input) << SCRIPT;
    const fs::path frames = m_dir / "frames", home = m_dir / "home";
    GameRun run = RunGame("", QV_GAME_BINARY,
                          "--headless --home " + home.string() + " --frames " + std::to_string(FRAMES) + " --input " +
                              input.string() + " --capture " + frames.string() + " --capture-every 20",
                          m_dir / "replay.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;

    const fs::path refs = fs::path(QV_FIXTURES_DIR) / "replay" / SCRIPT_NAME;
    const char* update = std::getenv("QV_UPDATE_FIXTURES");
    if (update && *update && *update != '0') {
        fs::create_directories(refs);
        for (const Point& p : POINTS)
            ASSERT_TRUE(WritePng(refs / FrameName(p.frame), Reduce(Frame(frames, p.frame)))) << p.what;
        for (const char* save : SAVES)
            fs::copy_file(home / save, refs / save, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "references written to " << refs;
    }

    for (const Point& p : POINTS) {
        Image reference;
        ASSERT_TRUE(ReadPng(refs / FrameName(p.frame), reference)) << p.what << ": no reference (QV_UPDATE_FIXTURES=1)";
        const Image now = Reduce(Frame(frames, p.frame));
        ASSERT_EQ(now.width, reference.width) << p.what;
        ASSERT_EQ(now.height, reference.height) << p.what;
        // A few blocks may differ with the driver's rounding; a changed scene differs in many.
        EXPECT_LE(DifferentBlocks(now, reference), now.width * now.height / 100) << p.what;
    }
    for (const char* save : SAVES) {
        const std::string now = ReadAll(home / save), reference = ReadAll(refs / save);
        EXPECT_FALSE(reference.empty()) << save << ": no reference (QV_UPDATE_FIXTURES=1)";
        EXPECT_TRUE(now == reference) << save << " differs from its reference";
    }
}

} // namespace
