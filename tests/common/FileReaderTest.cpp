// The cached file reader: seeks inside what the cache holds, reads across and
// past it, large reads that go straight into place, and no copy of the file
// beside the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDirs.h"
#include "common/IFileReadI.h"

namespace {

const unsigned CACHE = IFileReadI::CACHE_SIZE;

std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
    return v;
}

struct FileReaderTest : ::testing::Test {
    GameDirs dirs;
    std::vector<uint8_t> data = Pattern(3 * CACHE + 123, 1);
    IFileReadI* r = nullptr;

    void SetUp() override
    {
        dirs.Put("/Res/f.bin", data);
        r = IFileReadI::Open(const_cast<char*>("/Res/f.bin"), 0, 0);
        ASSERT_NE(r, nullptr);
    }
    void TearDown() override { IFileReadI::Close(r); }
};

} // namespace

// Every step says where it goes (a seek, or a skip from where the reader stands),
// then reads; the bytes and the position after it must be the file's.
TEST_F(FileReaderTest, SeeksSkipsAndReadsDeliverTheFilesBytes)
{
    enum { SEEK, SKIP };
    const struct {
        const char* what;
        int how;
        unsigned where, read, delivered;
    } steps[] = {
        {"a small read fills the cache", SEEK, 0, 10, 10},
        {"back inside the cache", SEEK, 2, 5, 5},
        {"forward inside the cache", SEEK, 1000, 40, 40},
        {"a skip past the cache", SKIP, CACHE, 7, 7},
        {"back to where the old cache was", SEEK, 100, 9, 9},
        {"a read across the cache's end", SEEK, CACHE - 3, 10, 10},
        {"a read larger than the cache from an empty one", SEEK, 5, 2 * CACHE + 50, 2 * CACHE + 50},
        {"a small read refills the cache", SEEK, CACHE + 10, 4, 4},
        {"a large read that starts in the cache", SKIP, 0, 2 * CACHE, 2 * CACHE},
        {"a large read past the end", SEEK, 2 * CACHE, 2 * CACHE, CACHE + 123},
        {"the end itself", SEEK, 3 * CACHE + 123, 4, 0},
        {"from the start again", SEEK, 0, 3, 3},
        {"skips one after another, each past the cache", SKIP, CACHE + 1, 0, 0},
        {"and the read after them", SKIP, CACHE + 2, 5, 5},
        {"a skip past the end", SKIP, 2 * CACHE, 4, 0},
        {"a seek back from past the end", SEEK, 77, 6, 6},
    };
    unsigned at = 0;
    for (const auto& s : steps) {
        if (s.how == SEEK) {
            ASSERT_EQ(r->FSeek(s.where), 0) << s.what;
            at = s.where;
        } else {
            ASSERT_EQ(r->Skip((int)s.where), 0) << s.what;
            at += s.where;
        }
        EXPECT_EQ(r->FTell(), (int)at) << s.what;
        std::vector<uint8_t> got(s.read);
        ASSERT_EQ(r->Read(got.data(), s.read), s.delivered) << s.what;
        got.resize(s.delivered);
        EXPECT_EQ(got, std::vector<uint8_t>(data.begin() + at, data.begin() + at + s.delivered)) << s.what;
        at += s.delivered;
        EXPECT_EQ(r->FTell(), (int)at) << s.what;
    }
}

// The reader's cache is its only copy of the file: what lies past what it has
// delivered is read from the file as the file is then, not from a buffer filled
// beside the cache (a block-buffered stream reads on to a block's end after a
// large read of an odd size).
TEST_F(FileReaderTest, BytesPastWhatWasDeliveredComeFromTheFileWhenRead)
{
    std::vector<uint8_t> head(CACHE + CACHE + 50);
    ASSERT_EQ(r->Read(head.data(), 8), 8u);
    ASSERT_EQ(r->Read(head.data() + 8, (unsigned)head.size() - 8), head.size() - 8);
    const std::vector<uint8_t> changed = Pattern(data.size(), 99);
    dirs.Put("/Res/f.bin", changed);
    uint8_t b[16];
    ASSERT_EQ(r->Read(b, 16), 16u);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 16),
              std::vector<uint8_t>(changed.begin() + head.size(), changed.begin() + head.size() + 16));
}

// A seek to a position the cache holds reads nothing from the file again: bytes
// changed on disk meanwhile show only after a seek outside it.
TEST_F(FileReaderTest, ASeekInsideTheCacheIsServedFromIt)
{
    uint8_t b[8];
    ASSERT_EQ(r->Read(b, 8), 8u);
    const std::vector<uint8_t> changed = Pattern(data.size(), 99);
    dirs.Put("/Res/f.bin", changed);
    ASSERT_EQ(r->FSeek(500), 0);
    ASSERT_EQ(r->Read(b, 8), 8u);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 8), std::vector<uint8_t>(data.begin() + 500, data.begin() + 508));
    ASSERT_EQ(r->FSeek(CACHE + 500), 0);
    ASSERT_EQ(r->Read(b, 8), 8u);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 8),
              std::vector<uint8_t>(changed.begin() + CACHE + 500, changed.begin() + CACHE + 508));
}
