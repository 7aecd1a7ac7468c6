// The buffered file the mp3 decoder reads through: every read and seek gives
// what the file itself holds at that place, across the buffer's edges, past the
// end and on a file opened after another.
#include "SoundRun.h"

#include "ByteWriter.h"
#include "media/BufferedFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using Platform::Media::BufferedFile;

namespace {

std::vector<uint8_t> Pattern(size_t size, int seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t)(i * 7 + i / 251 + seed);
    return bytes;
}

TEST(BufferedFile, ReadsAndSeeksAsTheFileItself)
{
    soundtest::ResFolder res;
    const std::vector<uint8_t> file = Pattern(40000, 0);
    ASSERT_TRUE(datakit::WriteFile(res.File("a.bin"), file));
    ASSERT_GT(file.size(), 2u * BufferedFile::BUFFER_BYTES);

    const int NONE = -1;
    struct Step {
        int whence; // NONE: no seek before the read
        long long offset;
        long long position; // after the seek; -1: refused, the position stays
        size_t read;
    } steps[] = {
        {NONE, 0, 0, 4},                    // a frame header,
        {SEEK_CUR, 204, 208, 4},            // a look at the next one,
        {SEEK_CUR, -208, 4, 204},           // back to the frame
        {SEEK_END, -128, 39872, 128},       // the tag at the end
        {SEEK_SET, 16380, 16380, 10},       // across the buffer's edge
        {SEEK_SET, 100, 100, 20000},        // more than the buffer holds
        {NONE, 0, 20100, 30000},            // up to the end only
        {NONE, 0, 40000, 10},               // nothing at the end
        {SEEK_END, 10, 40010, 10},          // nothing past it
        {SEEK_CUR, -50000, -1, 0},          // before the start: refused
        {SEEK_SET, -1, -1, 0},
        {99, 0, -1, 0},                     // no such origin
        {SEEK_SET, 0, 0, 1},                // back at the start
    };
    BufferedFile f;
    ASSERT_TRUE(f.Open(res.File("a.bin").c_str()));
    long long at = 0;
    for (const Step& s : steps) {
        if (s.whence != NONE) {
            EXPECT_EQ(f.Seek(s.offset, s.whence), s.position) << s.whence << " " << s.offset;
            if (s.position >= 0)
                at = s.position;
        }
        std::vector<uint8_t> got(s.read + 1, 0xEE);
        const long expected = (long)std::max(0LL, std::min((long long)s.read, (long long)file.size() - at));
        ASSERT_EQ(f.Read(got.data(), s.read), expected) << "at " << at;
        for (long i = 0; i < expected; ++i)
            ASSERT_EQ(got[i], file[at + i]) << "at " << at + i;
        EXPECT_EQ(got[expected], 0xEE);
        at += expected;
    }

    // Another file in the same object: nothing of the first one's buffer.
    const std::vector<uint8_t> other = Pattern(100, 3);
    ASSERT_TRUE(datakit::WriteFile(res.File("b.bin"), other));
    ASSERT_TRUE(f.Open(res.File("b.bin").c_str()));
    std::vector<uint8_t> got(200);
    ASSERT_EQ(f.Read(got.data(), got.size()), 100);
    got.resize(100);
    EXPECT_EQ(got, other);
    EXPECT_EQ(f.Seek(0, SEEK_END), 100);

    // Nothing open.
    EXPECT_FALSE(f.Open(res.File("missing.bin").c_str()));
    EXPECT_EQ(f.Read(got.data(), 1), -1);
    EXPECT_EQ(f.Seek(0, SEEK_SET), -1);
}

} // namespace
