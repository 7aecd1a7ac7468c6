/*
 * Runs the game binary as a child process through the shell, with stderr written to a log file
 * that is read back, and checks only what is visible from outside: the exit status, the log text,
 * the captured frames and the files left in the home folder. Each test gets its own temporary
 * folder, which is removed before and after the test. Within a test, every run is named, and its
 * home folder and log are kept apart by that name.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// exitCode stays -1 when the child did not exit normally, for example when a signal ended it.
struct GameRun {
    int exitCode = -1;
    std::string log;
};

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps apart test binaries run at the same time; the test name keeps apart
        // the tests within one binary.
        m_dir = fs::temp_directory_path() / ("qv-e2e-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the game with the given arguments; its log (stderr) is returned.
    GameRun RunGame(const std::string& name, const std::string& args)
    {
        fs::path home = m_dir / (name + "-home");
        fs::path log = m_dir / (name + ".log");
        // stdout is discarded and only stderr reaches the log; every run starts from its own home
        // folder under m_dir.
        std::string cmd = std::string(QV_GAME_BINARY) + " --headless --home " + home.string() + " " + args + " 2>" +
                          log.string() + " >/dev/null";
        GameRun run;
        int status = std::system(cmd.c_str());
        // On POSIX std::system returns a wait status, so the real exit code must be decoded with
        // WEXITSTATUS.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.log = ReadAll(log);
        return run;
    }

    // Runs the game as given, without --headless or --home, under `env` (assignments
    // to put before the command, `env -u NAME` to drop a variable).
    GameRun RunBare(const std::string& name, const std::string& env, const std::string& args)
    {
        fs::path log = m_dir / (name + ".log");
        // Putting `env` before the binary changes the variables for the child only, never for this
        // test process.
        std::string cmd = "env " + env + " " + QV_GAME_BINARY + " " + args + " 2>" + log.string() + " >/dev/null";
        GameRun run;
        int status = std::system(cmd.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.log = ReadAll(log);
        return run;
    }

    fs::path m_dir;
};

TEST_F(HeadlessRun, SameRunGivesTheSameFramesAndTheSameLog)
{
    fs::path framesA = m_dir / "a", framesB = m_dir / "b";
    GameRun a = RunGame("a", "--frames 30 --capture " + framesA.string() + " --capture-every 10");
    GameRun b = RunGame("b", "--frames 30 --capture " + framesB.string() + " --capture-every 10");
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(b.exitCode, 0) << b.log;
    EXPECT_NE(a.log.find("Application started."), std::string::npos);
    EXPECT_NE(a.log.find("Application finished."), std::string::npos);
    // The home folder differs between the runs; nothing else may.
    std::string logA = a.log, logB = b.log;
    // The home paths are the only expected difference between the logs. Each tag is 6 characters
    // long, so replacing 6 turns both "a-home" and "b-home" into "x-home" before the logs are
    // compared.
    for (auto* s : { &logA, &logB }) {
        for (const char* tag : { "a-home", "b-home" }) {
            size_t at;
            while ((at = s->find(tag)) != std::string::npos)
                s->replace(at, 6, "x-home");
        }
    }
    EXPECT_EQ(logA, logB);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(framesA))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // With 30 frames captured every 10, frames 0, 10 and 20 are written; frame 30 is never run.
    ASSERT_EQ(names, (std::vector<std::string>{ "frame_00000.png", "frame_00010.png", "frame_00020.png" }));
    for (const std::string& n : names)
        EXPECT_EQ(ReadAll(framesA / n), ReadAll(framesB / n)) << n;
}

TEST_F(HeadlessRun, BadCommandLineIsRefused)
{
    // Status 2 is expected both for a value that is not a number and for an unknown option.
    EXPECT_EQ(RunGame("bad", "--frames many").exitCode, 2);
    EXPECT_EQ(RunGame("bad2", "--no-such-option").exitCode, 2);
}

TEST_F(HeadlessRun, AMissingDataFolderEndsTheRunWithItsNameAndStatus7)
{
    const fs::path missing = m_dir / "no-such-data";
    GameRun run = RunGame("missing", "--res " + missing.string());
    EXPECT_EQ(run.exitCode, 7) << run.log;
    EXPECT_NE(run.log.find("its data folder \"" + missing.string() + "\" does not exist"), std::string::npos) << run.log;
    // The run must stop before it tries to open any file from the missing folder.
    EXPECT_EQ(run.log.find("cannot open"), std::string::npos) << "nothing is looked for in it\n" << run.log;
}

// Without --home the player's folder is <XDG_DATA_HOME>/quorvans/, or
// ~/.local/share/quorvans/ when XDG_DATA_HOME is not set; the run makes it and
// keeps the options there.
TEST_F(HeadlessRun, TheDefaultHomeFolderIsMadeOnFirstUse)
{
    struct Case {
        const char* name;
        std::string env;
        fs::path home;
    };
    const Case cases[] = {
        { "xdg", "HOME=" + (m_dir / "h1").string() + " XDG_DATA_HOME=" + (m_dir / "data").string(),
          m_dir / "data" / "quorvans" },
        { "home", "-u XDG_DATA_HOME HOME=" + (m_dir / "h2").string(), m_dir / "h2" / ".local" / "share" / "quorvans" },
    };
    for (const Case& c : cases) {
        GameRun run = RunBare(c.name, c.env, "--headless --frames 30");
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.log;
        EXPECT_TRUE(fs::is_directory(c.home)) << c.name;
        EXPECT_TRUE(fs::is_regular_file(c.home / "options.sav")) << c.name;
    }
    // h1 is HOME in the xdg case, so no .local under it shows that XDG_DATA_HOME was preferred.
    EXPECT_FALSE(fs::exists(m_dir / "h1" / ".local")) << "XDG_DATA_HOME comes first";
}

// A window run with no display to open it on ends at once with status 1.
TEST_F(HeadlessRun, AWindowRunWithoutADisplayEndsWithStatus1)
{
    // HOME points at the temporary folder, so that nothing is written under the real user's home.
    GameRun run = RunBare("nodisplay", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + m_dir.string(),
                          "--home " + (m_dir / "home").string() + " --frames 5");
    EXPECT_EQ(run.exitCode, 1) << run.log;
    EXPECT_NE(run.log.find("no display"), std::string::npos) << run.log;
}

TEST_F(HeadlessRun, QuitFromTheInputScriptEndsTheRun)
{
    fs::path script = m_dir / "input.txt";
    // The line starting with # must be ignored, and quit at frame 8 ends the run long before
    // --frames 1000.
    std::ofstream(script) << "# stop early\n5 down 0 400 240\n6 up 0 400 240\n8 quit\n";
    GameRun run = RunGame("quit", "--frames 1000 --input " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Application finished."), std::string::npos);
}

} // namespace
