// Game paths: "/Res/" and "/Home/" map under their folders and nowhere else;
// "/Res/" falls back to a case-insensitive match; saves are replaced whole.
#include "osp/Io.h"
#include "platform/Platform.h"
#include "tests/support/Unprivileged.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes into one string; if nothing can be read, the result is empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the text byte for byte in binary mode, replacing any file already at the path.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class Io : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/qv_platform_io_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        res = root + "/res";
        home = root + "/home";
        // The mixed-case file two folders deep is the target of the case-insensitive fallback
        // test; create_directories makes both folders in one call.
        fs::create_directories(res + "/Sub/Deeper");
        fs::create_directories(home);
        WriteAll(res + "/Sub/Deeper/MixedCase.Bar", "data");
        WriteAll(res + "/plain.txt", "plain");
        Platform::Config c;
        // These are pointers into the members res and home, which stay alive as long as the
        // fixture does.
        c.resDir = res.c_str();
        c.homeDir = home.c_str();
        c.headless = true;
        Platform::Configure(c);
    }
    void TearDown() override
    {
        // Puts back the default configuration so later tests do not map into this fixture's
        // folders.
        Platform::Configure(Platform::Config());
        // One test leaves home read-only, so owner permissions are added back first; otherwise
        // remove_all could not delete the entries inside it.
        fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    std::string Resolve(const char* gamePath)
    {
        char out[2048];
        // A refusal becomes a fixed string, so a failed EXPECT_EQ prints the wrongly mapped path
        // next to the expected one.
        if (!Osp::Io::ResolveGamePath(gamePath, out, sizeof(out)))
            return "(refused)";
        return out;
    }
    std::string root, res, home;
};

TEST_F(Io, GamePathsMapUnderTheirFolders)
{
    EXPECT_EQ(Resolve("/Res/plain.txt"), res + "/plain.txt");
    EXPECT_EQ(Resolve("/Home/data.sav"), home + "/data.sav");
    // Subfolders under /Home/ map straight through.
    EXPECT_EQ(Resolve("/Home/sub/x.sav"), home + "/sub/x.sav");
    FILE* f = Osp::Io::OpenGameFile("/Res/plain.txt", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[16] = {};
    // fread asks for 16 bytes but the file holds 5; the zeroed buffer keeps the text terminated
    // for EXPECT_STREQ.
    EXPECT_EQ(fread(buffer, 1, sizeof(buffer), f), 5u);
    fclose(f);
    EXPECT_STREQ(buffer, "plain");
    EXPECT_TRUE(Osp::Io::GameFileExists("/Res/plain.txt"));
    EXPECT_FALSE(Osp::Io::GameFileExists("/Res/missing.txt"));
}

TEST_F(Io, OtherRootsAndDotDotAreRefused)
{
    // Covers roots other than /Res/ and /Home/, a relative path, the root word in the wrong case,
    // "." and ".." segments even where they would land inside a folder, empty segments, a root
    // with no name after it, a name that only begins like "Res", and the empty and bare "/" paths.
    const char* refused[] = {
        "/etc/passwd",      "Res/plain.txt",   "/res/plain.txt", "/Res/../res/plain.txt", "/Home/../../etc/passwd",
        "/Home/a/../b",     "/Res/./plain.txt", "/Res//plain.txt", "/Res/",               "/Home/",
        "/Resources/x",     "",                 "/",
    };
    for (const char* p : refused)
        EXPECT_EQ(Resolve(p), "(refused)") << p;
    char small[8];
    // The mapped path does not fit in 8 bytes, so the call returns false rather than a cut-short
    // path.
    EXPECT_FALSE(Osp::Io::ResolveGamePath("/Res/plain.txt", small, sizeof(small)));
    EXPECT_FALSE(Osp::Io::ResolveGamePath(nullptr, small, sizeof(small)));
    EXPECT_EQ(Osp::Io::OpenGameFile("/etc/passwd", "rb"), nullptr);
    // WriteGameFileAtomically returns -1 for a refused path and must not create anything above
    // home.
    EXPECT_EQ(Osp::Io::WriteGameFileAtomically("/Home/../escape.sav", "x", 1), -1);
    EXPECT_FALSE(fs::exists(root + "/escape.sav"));
}

TEST_F(Io, ResFallsBackToACaseInsensitiveMatch)
{
    // Each segment is matched against the name on disk, and the result carries the on-disk
    // spelling.
    EXPECT_EQ(Resolve("/Res/sub/deeper/mixedcase.bar"), res + "/Sub/Deeper/MixedCase.Bar");
    EXPECT_EQ(Resolve("/Res/SUB/DEEPER/MIXEDCASE.BAR"), res + "/Sub/Deeper/MixedCase.Bar");
    EXPECT_TRUE(Osp::Io::GameFileExists("/Res/sub/Deeper/mixedCASE.bar"));
    // Home has no fallback: the player's files are named by the game itself.
    WriteAll(home + "/Options.sav", "o");
    // Home paths map exactly as written, so the lowercase name is a different, missing file.
    EXPECT_EQ(Resolve("/Home/options.sav"), home + "/options.sav");
    EXPECT_FALSE(Osp::Io::GameFileExists("/Home/options.sav"));
}

TEST_F(Io, AtomicWriteReplacesTheFileWhole)
{
    // The length is passed separately; 0 means success and -1 failure.
    ASSERT_EQ(Osp::Io::WriteGameFileAtomically("/Home/data.sav", "first version", 13), 0);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "first version");
    ASSERT_EQ(Osp::Io::WriteGameFileAtomically("/Home/data.sav", "2nd", 3), 0);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "2nd");
    // Success leaves no temporary file named after the save with ".tmp" added.
    EXPECT_FALSE(fs::exists(home + "/data.sav.tmp"));
    // A folder that does not exist yet is created.
    ASSERT_EQ(Osp::Io::WriteGameFileAtomically("/Home/kiv/state.dat", "k", 1), 0);
    EXPECT_EQ(ReadAll(home + "/kiv/state.dat"), "k");
}

TEST_F(Io, FailedWriteLeavesTheOldFile)
{
    WriteAll(home + "/data.sav", "old save");
    // The temporary file cannot be created (a folder is in its way).
    fs::create_directory(home + "/data.sav.tmp");
    EXPECT_EQ(Osp::Io::WriteGameFileAtomically("/Home/data.sav", "new save", 8), -1);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "old save");
    // The folder is removed so the later parts can create the temporary file again.
    fs::remove(home + "/data.sav.tmp");

    // A write that runs out of room part-way (the file size limit stands in for a full disk).
    std::string big(64 * 1024, 'n');
    struct rlimit old;
    // The current limit is kept so it can be put back straight after the write.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // A 1024-byte limit against a 64 KiB payload makes the write stop part-way.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int r = Osp::Io::WriteGameFileAtomically("/Home/data.sav", big.data(), big.size());
    // The limit and handler are restored before any check, so the reads and expectations below run
    // without the cap.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "old save");
    EXPECT_FALSE(fs::exists(home + "/data.sav.tmp"));

    // A read-only folder, refused as it is for a player, also in a run as root.
    fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    {
        Unprivileged player;
        ASSERT_TRUE(player.ok());
        EXPECT_EQ(Osp::Io::WriteGameFileAtomically("/Home/data.sav", "new save", 8), -1);
    }
    // Write permission is restored after the player scope has ended.
    fs::permissions(home, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "old save");

    // A path too long to map is refused before anything is touched.
    std::string longPath = "/Home/" + std::string(3000, 'a');
    EXPECT_EQ(Osp::Io::WriteGameFileAtomically(longPath.c_str(), "x", 1), -1);
    EXPECT_EQ(ReadAll(home + "/data.sav"), "old save");
}

TEST_F(Io, PlainFileNames)
{
    // The second argument bounds the length: the name plus its terminator must fit.
    EXPECT_TRUE(Osp::Io::IsPlainFileName("level01.bar", 32));
    EXPECT_FALSE(Osp::Io::IsPlainFileName("", 32));
    EXPECT_FALSE(Osp::Io::IsPlainFileName(nullptr, 32));
    EXPECT_FALSE(Osp::Io::IsPlainFileName("..", 32));
    EXPECT_FALSE(Osp::Io::IsPlainFileName("a/b", 32));
    EXPECT_FALSE(Osp::Io::IsPlainFileName("a\\b", 32));
    // A control character such as a newline is refused like a path separator.
    EXPECT_FALSE(Osp::Io::IsPlainFileName("a\nb", 32));
    // "abcdefgh" is 8 characters and needs 9 bytes with its terminator, so a limit of 8 refuses
    // it; the 7-character "abcdefg" fits exactly.
    EXPECT_FALSE(Osp::Io::IsPlainFileName("abcdefgh", 8));
    EXPECT_TRUE(Osp::Io::IsPlainFileName("abcdefg", 8));
}

} // namespace
