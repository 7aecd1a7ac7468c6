// An atomic save flushes the file, renames it, then flushes its folder: only
// then does a power cut keep the new entry. fsync is taken over in this test
// binary to see which files are flushed and to make the folder's flush fail.
#include "osp/Io.h"
#include "platform/Platform.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// A flushed file is known by device and inode, which stay the same when it is renamed. folder
// records whether it was a directory.
struct SyncedFile {
    dev_t dev;
    ino_t ino;
    bool folder;
};

// While this is null, outside an IoSync test, the fsync below records nothing and never fails on
// purpose.
std::vector<SyncedFile>* g_synced = nullptr;
bool g_failFolderSync = false;

} // namespace

// Defined in this binary, this fsync is the one its calls reach. It records the file behind fd
// and, for a directory when g_failFolderSync is set, returns -1 with EIO without flushing. Every
// other call goes to the kernel through syscall, which does not call this function again.
extern "C" int fsync(int fd)
{
    struct stat st;
    if (g_synced && fstat(fd, &st) == 0) {
        g_synced->push_back({st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
        if (g_failFolderSync && S_ISDIR(st.st_mode)) {
            errno = EIO;
            return -1;
        }
    }
    return (int)syscall(SYS_fsync, fd);
}

namespace {

namespace fs = std::filesystem;

class IoSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/qv_platform_sync_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // The kiv folder lets the nested save below go straight into a folder that already exists.
        fs::create_directories(root + "/home/kiv");
        home = root + "/home";
        Platform::Config c;
        c.resDir = root.c_str();
        c.homeDir = home.c_str();
        c.headless = true;
        Platform::Configure(c);
        // The recorder points at this fixture's vector; TearDown clears it before the vector is
        // destroyed.
        g_synced = &synced;
    }
    void TearDown() override
    {
        g_synced = nullptr;
        g_failFolderSync = false;
        Platform::Configure(Platform::Config());
        fs::remove_all(root);
    }
    static SyncedFile Identify(const std::string& path)
    {
        struct stat st;
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        return {st.st_dev, st.st_ino, S_ISDIR(st.st_mode)};
    }
    // Only device and inode are compared; the folder flag is checked separately.
    static bool Same(const SyncedFile& a, const SyncedFile& b) { return a.dev == b.dev && a.ino == b.ino; }
    std::string root, home;
    std::vector<SyncedFile> synced;
};

TEST_F(IoSync, TheFolderIsFlushedAfterTheNewFile)
{
    // A top-level save and a nested one: for kiv/state.dat the folder flushed must be kiv, not
    // home.
    for (const char* name : {"data.sav", "kiv/state.dat"}) {
        synced.clear();
        ASSERT_EQ(Osp::Io::WriteGameFileAtomically((std::string("/Home/") + name).c_str(), "abc", 3), 0) << name;
        std::string path = home + "/" + name;
        // Exactly two flushes: one file and one folder.
        ASSERT_EQ(synced.size(), 2u) << name;
        // Inodes survive a rename, so the first flushed file must be the one now at the final
        // path.
        EXPECT_TRUE(Same(synced[0], Identify(path))) << name << ": the file itself first";
        EXPECT_FALSE(synced[0].folder);
        EXPECT_TRUE(Same(synced[1], Identify(fs::path(path).parent_path()))) << name << ": then its own folder";
        EXPECT_TRUE(synced[1].folder);
    }
}

TEST_F(IoSync, AFolderThatCannotBeFlushedFailsTheSave)
{
    g_failFolderSync = true;
    // The save reports -1 when its folder cannot be flushed, and no .tmp file is left behind.
    EXPECT_EQ(Osp::Io::WriteGameFileAtomically("/Home/data.sav", "abc", 3), -1);
    EXPECT_FALSE(fs::exists(home + "/data.sav.tmp"));
}

} // namespace
