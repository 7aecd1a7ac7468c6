// The file class over game paths, and the calendar date (on the virtual clock in
// headless runs).
#include "osp/Base.h"
#include "osp/Io.h"
#include "osp/System.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace Osp::Base;
using Osp::Io::File;

namespace {

// Each test gets its own temporary tree with res and home folders, and the platform is configured
// in headless mode to use them. The config is given c_str pointers into the res and home members,
// which live as long as the fixture.
class FileClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/qv_platform_file_XXXXXX";
        // mkdtemp rewrites the XXXXXX in tmpl in place, so root takes the unique name it created;
        // a failure stops SetUp at this line.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        res = root + "/res";
        home = root + "/home";
        fs::create_directories(res);
        fs::create_directories(home);
        Platform::Config config;
        config.resDir = res.c_str();
        config.homeDir = home.c_str();
        config.headless = true;
        Platform::Configure(config);
    }
    // Removing the whole root also removes anything the tests wrote under home, such as
    // home/sub/a.bin.
    void TearDown() override { fs::remove_all(root); }
    std::string root, res, home;
};

TEST_F(FileClass, WritesReadsSeeksAndTells)
{
    {
        File f;
        // SetUp never creates home/sub, yet this open is expected to succeed and the later read of
        // the same path to find the data there.
        ASSERT_EQ(f.Construct("/Home/sub/a.bin", "wb", true), E_SUCCESS);
        // A second Construct on a File that is already open is refused, and f keeps writing to
        // a.bin.
        EXPECT_EQ(f.Construct("/Home/other", "wb"), E_INVALID_STATE);
        EXPECT_EQ(f.Write("abcdef", 6), E_SUCCESS);
        // A null buffer is accepted only with a zero length; the next line gives a length of 3 and
        // gets E_INVALID_ARG.
        EXPECT_EQ(f.Write(nullptr, 0), E_SUCCESS);
        EXPECT_EQ(f.Write(nullptr, 3), E_INVALID_ARG);
        EXPECT_EQ(f.Flush(), E_SUCCESS);
    }
    // The writing File went out of scope at the closing brace above, before the same path is
    // opened again for reading.
    File f;
    ASSERT_EQ(f.Construct("/Home/sub/a.bin", "rb"), E_SUCCESS);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 2), 2);
    // Two bytes were read, so the position is 2, and one more from the current position makes it
    // 3: the next read starts at 'd'.
    EXPECT_EQ(f.Seek(Osp::Io::FILESEEKPOSITION_CURRENT, 1), E_SUCCESS);
    EXPECT_EQ(f.Tell(), 3);
    // The file holds 6 bytes and the position is 3, so a request for 8 returns the 3 that are
    // left.
    EXPECT_EQ(f.Read(buf, 8), 3) << "a short read says how much it read";
    EXPECT_EQ(std::string(buf, 3), "def");
    EXPECT_EQ(f.Read(buf, 8), 0);
    // Minus 1 from the end of a 6-byte file is position 5.
    EXPECT_EQ(f.Seek(Osp::Io::FILESEEKPOSITION_END, -1), E_SUCCESS);
    EXPECT_EQ(f.Tell(), 5);
    EXPECT_EQ(f.Seek(Osp::Io::FILESEEKPOSITION_BEGIN, -1), E_OUT_OF_RANGE);
    EXPECT_EQ(f.Write("x", 1), E_FAILURE) << "opened for reading";
}

TEST_F(FileClass, OnlyGamePathsOpen)
{
    File f;
    // A missing resource, a host path outside the game roots and a path that climbs out of /Home
    // with .. all give E_FILE_NOT_FOUND, even when opened for writing.
    EXPECT_EQ(f.Construct("/Res/missing", "rb"), E_FILE_NOT_FOUND);
    EXPECT_EQ(f.Construct("/etc/passwd", "rb"), E_FILE_NOT_FOUND);
    EXPECT_EQ(f.Construct("/Home/../x", "wb"), E_FILE_NOT_FOUND);
    EXPECT_EQ(f.Construct(nullptr, "rb"), E_INVALID_ARG);
    char buf[4];
    // Every Construct above failed, so f has no open file: Read gives 0, Tell gives -1 and Seek
    // gives E_INVALID_STATE.
    EXPECT_EQ(f.Read(buf, 4), 0);
    EXPECT_EQ(f.Tell(), -1);
    EXPECT_EQ(f.Seek(Osp::Io::FILESEEKPOSITION_BEGIN, 0), E_INVALID_STATE);
}

// Headless runs start on 2010-06-01 00:00:00 UTC and count the virtual milliseconds.
TEST_F(FileClass, HeadlessDatesFollowTheVirtualClock)
{
    // 61000 virtual milliseconds is one minute and one second.
    Runtime::Thread::Sleep(61000);
    for (int step = 0; step < 2; step++) {
        DateTime t;
        ASSERT_EQ(Osp::System::SystemTime::GetCurrentTime(t), E_SUCCESS);
        // Ticks are milliseconds, and the integer division drops the part below a second; for
        // example, 61500 ticks add 61 seconds.
        std::time_t expected = (std::time_t)(1275350400LL + Platform::GetTicks() / 1000);
        std::tm parts;
        ASSERT_NE(gmtime_r(&expected, &parts), nullptr);
        // tm_year counts from 1900 and tm_mon from 0, so both are shifted to DateTime's calendar
        // year and month from 1.
        EXPECT_EQ(t.GetYear(), parts.tm_year + 1900);
        EXPECT_EQ(t.GetMonth(), parts.tm_mon + 1);
        EXPECT_EQ(t.GetDay(), parts.tm_mday);
        EXPECT_EQ(t.GetHour(), parts.tm_hour);
        EXPECT_EQ(t.GetMinute(), parts.tm_min);
        EXPECT_EQ(t.GetSecond(), parts.tm_sec);
        // The second pass runs an hour of virtual time later, so the hour field is checked after a
        // change as well.
        Runtime::Thread::Sleep(3600 * 1000);
    }
}

TEST(DateTimeValue, RangesAreChecked)
{
    DateTime t;
    // 2012 is a leap year, so February 29 is accepted, while the 2011 version two lines down is
    // refused.
    EXPECT_EQ(t.SetValue(2012, 2, 29, 23, 59, 59), E_SUCCESS);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.SetValue(2011, 2, 29), E_OUT_OF_RANGE);
    EXPECT_EQ(t.SetValue(2011, 13, 1), E_OUT_OF_RANGE);
    EXPECT_EQ(t.SetValue(2011, 4, 31), E_OUT_OF_RANGE);
    // 24 is outside the hour range of 0 to 23.
    EXPECT_EQ(t.SetValue(2011, 1, 1, 24), E_OUT_OF_RANGE);
    // None of the four refused calls changed t; it still holds the 2012 value.
    EXPECT_EQ(t.GetYear(), 2012) << "unchanged after a refused value";
}

} // namespace
