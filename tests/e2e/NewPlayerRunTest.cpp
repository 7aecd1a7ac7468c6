// What a new player meets, run as the game binary headless on the sample data
// set: the buttons of every front-end screen, quick clicks, damaged data and
// language files, the log and the flags, and memory over a long run.
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace e2e;

class NewPlayerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-newplayer-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A copy of the sample data set (links to its files) with some files left
    // out and others replaced by the given bytes.
    fs::path DataWith(const std::vector<std::string>& without, const std::vector<std::pair<std::string, std::string>>& with)
    {
        fs::path res = m_dir / "res";
        fs::create_directories(res);
        for (const auto& e : fs::directory_iterator(QV_SAMPLE_DATA)) {
            std::string name = e.path().filename().string();
            bool skip = name[0] == '.';
            for (const std::string& w : without)
                skip |= w == name;
            for (const auto& [n, bytes] : with)
                skip |= n == name;
            if (!skip)
                fs::create_symlink(e.path(), res / name);
        }
        for (const auto& [name, bytes] : with)
            std::ofstream(res / name, std::ios::binary) << bytes;
        return res;
    }
    // The first bytes of a sample data file.
    static std::string CutShort(const std::string& name, size_t bytes)
    {
        return ReadAll(fs::path(QV_SAMPLE_DATA) / name).substr(0, bytes);
    }

    // A headless run with the given home, input script and extra arguments;
    // frames 0 sets no frame limit.
    GameRun Run(const std::string& name, int frames, const std::string& script, const std::string& args = "",
                const std::string& env = "")
    {
        std::string all = "--headless --home " + (m_dir / "home").string() + " " + args;
        if (frames > 0)
            all += " --frames " + std::to_string(frames);
        if (!script.empty()) {
            fs::path input = m_dir / (name + ".txt");
            std::ofstream(input) << script;
            all += " --input " + input.string();
        }
        return RunGame(env, QV_GAME_BINARY, all, m_dir / (name + ".log"));
    }
    std::string Capture(const std::string& name, int every)
    {
        return " --capture " + (m_dir / name).string() + " --capture-every " + std::to_string(every);
    }

    fs::path m_dir;
};

// The sample title logo: the gold letters on its banner at (187, 40, 250, 78).
int TitleLetterPixels(const Image& frame)
{
    return frame.Count(187 * 800 / 480, 40 * 480 / 320, 250 * 800 / 480, 78 * 480 / 320,
                       [](int r, int g, int b) { return r > 200 && g > 150 && b < 170; });
}

const int CHOOSE_ENGLISH = 150;
const int MAIN_MENU_SHOWN = 240;

TEST_F(NewPlayerRun, EveryFrontEndScreenShowsItsBackButton)
{
    // Through every screen with a back button, from the options button of the
    // main menu; each screen is captured 50 frames after it was opened.
    struct Screen {
        const char* name;
        int x, y;           // the tap that opens it
        bool leave = true;  // back again afterwards
        int backX = 20, backY = 295, backW = 68, backH = 25;
    } screens[] = {
        {"options", 35, 285, false},
        {"game options", 244, 90 + 18, false},
        {"difficulty", 244, 122 + 45 + 18},
        {"", 0, 0},  // back to the options
        {"language", 244, 90 + 45 + 18},
        {"sound", 244, 90 + 2 * 45 + 18},
        {"information", 244, 90 + 3 * 45 + 18, false},
        {"help", 244, 90 + 18, true, 20, 289, 85, 31}, // its picture, wider than its rectangle
        {"credits", 244, 90 + 45 + 18, false},
    };
    std::string script = Tap(CHOOSE_ENGLISH, 244, 67);
    std::vector<std::pair<const Screen*, int>> shots;
    int frame = 230;
    for (const Screen& s : screens) {
        if (!s.name[0]) {
            script += Tap(frame, 54, 307);
            frame += 50;
            continue;
        }
        script += Tap(frame, s.x, s.y);
        shots.push_back({&s, frame + 50});
        frame += 60;
        if (s.leave) {
            script += Tap(frame, s.backX + 30, s.backY + s.backH / 2);
            frame += 50;
        }
    }
    frame += 200; // the credits roll on
    script += std::to_string(frame) + " quit\n";
    GameRun run = Run("tour", frame + 10, script, Capture("frames", 10));
    ASSERT_EQ(run.exitCode, 0) << run.log;

    for (const auto& [s, at] : shots) {
        Image image = Frame(m_dir / "frames", at);
        // The "Back" label inside the button's rectangle, and the button's gold edge.
        int x = s->backX * 800 / 480, y = s->backY * 480 / 320, w = s->backW * 800 / 480, h = s->backH * 480 / 320;
        EXPECT_GT(image.BrightPixels(x, y, w, h), 15) << s->name;
        EXPECT_GT(image.Count(x, y, w, 6, [](int r, int g, int b) { return r > 200 && g > 150 && b < 130; }), 40)
            << s->name << ": the top edge of the button";
    }
    // The help screen's next button at (385, 289, 75, 31): its edge and arrow.
    Image help = Frame(m_dir / "frames", shots[6].second);
    EXPECT_GT(help.Count(385 * 800 / 480, 289 * 480 / 320, 75 * 800 / 480, 31 * 480 / 320,
                         [](int r, int g, int b) { return r > 200 && g > 180 && b > 100; }),
              100);
    // The credits scroll under the frame that masks them: once the roll has
    // reached the top, text shows below the title band but not in it.
    Image credits = Frame(m_dir / "frames", shots[7].second + 150);
    EXPECT_GT(credits.BrightPixels(20 * 800 / 480, 60 * 480 / 320, 440 * 800 / 480, 200 * 480 / 320), 100);
    EXPECT_EQ(credits.BrightPixels(20 * 800 / 480, 44 * 480 / 320, 440 * 800 / 480, 8 * 480 / 320), 0);
}

TEST_F(NewPlayerRun, TheMainMenuShowsTheTitleAndAQuickClickIsNotLost)
{
    // The language chosen with a press and a release in the same frame.
    std::string script = std::to_string(CHOOSE_ENGLISH) + " down 0 " + At(244, 67) + "\n" +
                         std::to_string(CHOOSE_ENGLISH) + " up 0 " + At(244, 67) + "\n";
    GameRun run = Run("quick", MAIN_MENU_SHOWN + 1, script, Capture("frames", MAIN_MENU_SHOWN));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    Image menu = Frame(m_dir / "frames", MAIN_MENU_SHOWN);
    EXPECT_GT(TitleLetterPixels(menu), 500);
    // The more-games button at (410, 265, 70, 55) is drawn with its pictures.
    EXPECT_GT(menu.Count(420 * 800 / 480, 270 * 480 / 320, 50 * 800 / 480, 45 * 480 / 320,
                         [](int r, int g, int b) { return g > 150 && r < 120; }),
              50);
    EXPECT_TRUE(fs::exists(m_dir / "home" / "options.sav")) << "the choice was stored";
}

TEST_F(NewPlayerRun, AMissingOrDamagedStartUpFileStopsTheRunWithItsName)
{
    struct Case {
        const char* file;
        bool missing;
    } cases[] = {{"sprites.bar", true}, {"sprites.bar", false}, {"textureslib.bar", false}, {"UK.bar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.missing ? " missing" : " cut short"));
        fs::remove_all(m_dir / "res");
        fs::remove_all(m_dir / "home");
        fs::path res = c.missing ? DataWith({c.file}, {}) : DataWith({}, {{c.file, CutShort(c.file, 300)}});
        GameRun run = Run("damaged", 200, "", "--res " + res.string());
        EXPECT_EQ(run.exitCode, 7) << run.log;
        EXPECT_EQ(LinesWith(run.log, c.file), 1) << run.log;
        EXPECT_EQ(LinesWith(run.log, (res / c.file).string()), 1) << "where it was looked for\n" << run.log;
        EXPECT_EQ(LinesWith(run.log, "The game cannot start"), 1) << run.log;
        EXPECT_EQ(LinesWith(run.log, "ended in the error state"), 1) << run.log;
    }
}

TEST_F(NewPlayerRun, AStartThatFailsEndsTheRunWithoutAFrameLimit)
{
    // No --frames: the run ends by itself once the error screen is shown (a
    // run that hung would be stopped by the timeout, with its status).
    fs::create_directories(m_dir / "empty");
    const std::string cases[] = {"--res " + (m_dir / "empty").string(),
                                 "--res " + DataWith({}, {{"sprites.bar", CutShort("sprites.bar", 300)}}).string()};
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        fs::remove_all(m_dir / "home");
        GameRun run = Run("unlimited", 0, "", args, "timeout 120");
        EXPECT_EQ(run.exitCode, 7) << run.log;
        EXPECT_EQ(LinesWith(run.log, "The game cannot start"), 1) << run.log;
        EXPECT_EQ(LinesWith(run.log, "ended in the error state"), 1) << run.log;
    }
}

TEST_F(NewPlayerRun, ADamagedLanguageFileNeverLocksThePlayerOut)
{
    // First start: English, then German chosen in the options while its file is
    // cut short: the language stays English and is stored so.
    fs::path res = DataWith({}, {{"DE.bar", CutShort("DE.bar", 40)}});
    std::string script = Tap(CHOOSE_ENGLISH, 244, 67);
    script += Tap(230, 35, 285);                 // options
    script += Tap(290, 244, 90 + 45 + 18);       // language
    script += Tap(350, 244, 90 + 18);            // Deutsch, the first language shown
    script += Tap(420, 54, 307) + Tap(470, 54, 307) + "540 quit\n";
    GameRun choose = Run("choose", 600, script, "--res " + res.string());
    ASSERT_EQ(choose.exitCode, 0) << choose.log;
    EXPECT_EQ(LinesWith(choose.log, "the language stays as it was"), 1) << choose.log;

    GameRun next = Run("next", MAIN_MENU_SHOWN - 100 + 1, "", "--res " + res.string() + Capture("next", 10));
    ASSERT_EQ(next.exitCode, 0) << next.log;
    EXPECT_EQ(LinesWith(next.log, "does not load"), 0) << "English was kept\n" << next.log;
    EXPECT_GT(TitleLetterPixels(Frame(m_dir / "next", MAIN_MENU_SHOWN - 100)), 500) << "the main menu";

    // German stored while its file was good, then the file damaged: the next
    // start falls back to the first language with a warning.
    fs::remove_all(m_dir / "home");
    GameRun german = Run("german", 200, Tap(CHOOSE_ENGLISH, 244, 67 + 45), "");
    ASSERT_EQ(german.exitCode, 0) << german.log;
    GameRun fallback = Run("fallback", MAIN_MENU_SHOWN - 100 + 1, "", "--res " + res.string() + Capture("fallback", 10));
    ASSERT_EQ(fallback.exitCode, 0) << fallback.log;
    EXPECT_EQ(LinesWith(fallback.log, "falls back to the first language"), 1) << fallback.log;
    EXPECT_GT(TitleLetterPixels(Frame(m_dir / "fallback", MAIN_MENU_SHOWN - 100)), 500) << "the main menu";
}

TEST_F(NewPlayerRun, ADamagedSaveKeepsItsBytesInAFileOfItsOwn)
{
    // Both save files damaged: the game reads them as no save and writes new ones
    // once English is chosen, but first keeps each one's bytes beside it.
    const fs::path home = m_dir / "home";
    fs::create_directories(home);
    const std::string options = "N=Z \x05\x00\x00\x00damaged options", data = "a checkpoint cut short";
    std::ofstream(home / "options.sav", std::ios::binary) << options;
    std::ofstream(home / "data.sav", std::ios::binary) << data;
    GameRun run = Run("damaged-saves", MAIN_MENU_SHOWN, Tap(CHOOSE_ENGLISH, 244, 67));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"options.sav", options}, {"data.sav", data}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadAll(home / (name + ".damaged")), bytes);
        EXPECT_EQ(LinesWith(run.log, "/Home/" + name + ".damaged"), 1) << run.log;
    }
    EXPECT_NE(ReadAll(home / "options.sav"), options) << "the choice of language was stored anew";
    EXPECT_EQ(LinesWith(run.log, "is damaged and is read as no save"), 2) << run.log;

    // The new files read: nothing more is kept on the next start.
    GameRun next = Run("next", 100, "");
    ASSERT_EQ(next.exitCode, 0) << next.log;
    EXPECT_EQ(LinesWith(next.log, "damaged"), 0) << next.log;
}

TEST_F(NewPlayerRun, AMusicFileThatDoesNotOpenIsLoggedOnce)
{
    fs::path res = DataWith({"m_title.mp3"}, {});
    GameRun run = Run("music", 400, Tap(CHOOSE_ENGLISH, 244, 67), "--res " + res.string());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(LinesWith(run.log, "m_title.mp3"), 1) << run.log;
}

TEST_F(NewPlayerRun, TheLogIsForPeopleAndBadFlagsAreRefused)
{
    GameRun quiet = Run("quiet", 60, "");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.log;
    EXPECT_EQ(LinesWith(quiet.log, "[Debug]"), 0) << quiet.log;
    EXPECT_LE(LinesWith(quiet.log, "["), 6) << quiet.log;
    GameRun verbose = Run("verbose", 60, "", "--verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.log;
    EXPECT_GT(LinesWith(verbose.log, "[Debug]"), 0) << verbose.log;
    GameRun quit = Run("lowmemory", 100, "50 low_memory\n");
    EXPECT_EQ(LinesWith(quit.log, "low on memory"), 1) << quit.log;

    fs::path file = m_dir / "a-file";
    std::ofstream(file) << "x";
    for (const std::string& args : {std::string("--capture \"\""), std::string("--capture="),
                                    std::string("--capture-every 5"), "--res " + file.string(),
                                    "--home " + file.string()}) {
        GameRun bad = Run("bad", 5, "", args);
        EXPECT_EQ(bad.exitCode, 2) << args;
        EXPECT_NE(bad.log.find("--"), std::string::npos) << args << ": says which flag";
    }
}

TEST_F(NewPlayerRun, HeadlessMemoryStaysFlatOverALongRun)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's quarantine grows with the run's frees";
#endif
    // Mesa's rasteriser threads as a player's machine runs them.
    GameRun shortRun = Run("short", 200, "", "", "env -u LP_NUM_THREADS");
    GameRun longRun = Run("long", 4000, "", "", "env -u LP_NUM_THREADS");
    ASSERT_EQ(shortRun.exitCode, 0) << shortRun.log;
    ASSERT_EQ(longRun.exitCode, 0) << longRun.log;
    EXPECT_LT(longRun.peakKb - shortRun.peakKb, 8 * 1024) << shortRun.peakKb << " KB after 200 frames, "
                                                          << longRun.peakKb << " KB after 4000";
}

} // namespace
