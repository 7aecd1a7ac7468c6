// The entry reader: values across its look-ahead, large blocks and skips, and the
// ends of the entry and of the stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Actors/Animation/AniReader.h"
#include "AnimFixture.h"
#include "common/LZMAFile.h"

namespace {

// i*7 plus i/256, truncated to a byte, so the pattern does not repeat every 256 bytes: ByteAt(0)
// is 0 but ByteAt(256) is (1792 + 1) & 255 = 1.
uint8_t ByteAt(int i) { return (uint8_t)(i * 7 + i / 256); }

std::vector<uint8_t> Bytes(int n)
{
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = ByteAt(i);
    return v;
}

} // namespace

TEST(AniReader, ValuesComeInOrderAcrossLookAheadsBlocksAndSkips)
{
    // A 10000-byte entry with more of the file behind it.
    LZMAFile* f = animtest::OpenWritten(Bytes(12000), "reader.bin");
    ASSERT_NE(f, nullptr);
    CAniReader rd(f, 10000);
    EXPECT_EQ(rd.U8(), ByteAt(0));
    // Multi-byte values are little-endian: the first byte is the low one.
    EXPECT_EQ(rd.U16(), ByteAt(1) | ByteAt(2) << 8);
    int at = 3;
    std::vector<uint8_t> block(5000);
    ASSERT_TRUE(rd.Read(block.data(), 5000));
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(block[i], ByteAt(at + i)) << at + i;
    at += 5000;
    // Small values across a refill.
    for (; at < 5000 + 4200; at += 4) {
        const uint32_t want = ByteAt(at) | ByteAt(at + 1) << 8 | ByteAt(at + 2) << 16 | (uint32_t)ByteAt(at + 3) << 24;
        ASSERT_EQ(rd.U32(), want) << at;
    }
    EXPECT_LE(f->ftell(), 10000) << "the stream is never read past the entry";
    ASSERT_TRUE(rd.Skip(10));
    at += 10;
    EXPECT_EQ(rd.U8(), ByteAt(at));
    ++at;
    // Skips to offset 9999, leaving exactly one byte for the next U8.
    ASSERT_TRUE(rd.Skip(10000 - at - 1));
    EXPECT_EQ(rd.U8(), ByteAt(9999));
    EXPECT_EQ(rd.Remaining(), 0);
    EXPECT_FALSE(rd.Failed());
    EXPECT_LE(f->ftell(), 10000);
    // Reading past the entry gives 0 and sets Failed, which stays set.
    EXPECT_EQ(rd.U8(), 0) << "past the entry";
    EXPECT_TRUE(rd.Failed());
    LZMAFile::Close(f);
}

TEST(AniReader, AStreamShorterThanTheEntryFailsAtItsEnd)
{
    // The entry claims 10000 bytes but the stream has 6000: 100 + 5900 ends exactly at 6000 and
    // succeeds, 100 + 5901 needs one byte more and fails.
    struct Case { const char* what; int before; int size; bool ok; };
    const Case cases[] = {
        {"ends at the stream's end", 100, 5900, true},
        {"crosses the stream's end", 100, 5901, false},
        {"small value at the end", 5998, 2, true},
        {"small value across the end", 5999, 2, false},
    };
    for (const Case& c : cases) {
        LZMAFile* f = animtest::OpenWritten(Bytes(6000), "short.bin");
        ASSERT_NE(f, nullptr);
        CAniReader rd(f, 10000);
        ASSERT_TRUE(rd.Skip(c.before)) << c.what;
        std::vector<uint8_t> out(c.size);
        EXPECT_EQ(rd.Read(out.data(), c.size), c.ok) << c.what;
        EXPECT_EQ(rd.Failed(), !c.ok) << c.what;
        if (c.ok) {
            // Only the last byte is checked, the one at before + size - 1.
            EXPECT_EQ(out.back(), ByteAt(c.before + c.size - 1)) << c.what;
        }
        LZMAFile::Close(f);
    }
}

TEST(AniReader, RecordsComeWholeAcrossLookAheadsAndFailPastTheEnds)
{
    // Odd-sized records after a misaligning byte cross every refill of the look-ahead.
    LZMAFile* f = animtest::OpenWritten(Bytes(12000), "records.bin");
    ASSERT_NE(f, nullptr);
    CAniReader rd(f, 10000);
    EXPECT_EQ(rd.U8(), ByteAt(0));
    int at = 1;
    // The leading U8 shifts every 18-byte record off any power-of-two boundary; the loop reads 499
    // records and leaves at at 8983.
    for (; at + 18 <= 9000; at += 18) {
        const uint8_t* r = rd.Record(18);
        ASSERT_NE(r, nullptr) << at;
        for (int i = 0; i < 18; ++i)
            ASSERT_EQ(r[i], ByteAt(at + i)) << at + i;
    }
    // A 2-byte record read as a signed little-endian value.
    EXPECT_EQ(CAniReader::S16At(rd.Record(2)), (int16_t)(ByteAt(at) | ByteAt(at + 1) << 8));
    at += 2;
    // 10000 - 8985 - 18 = 997 bytes skipped, so the next 18-byte record ends on the entry's last
    // byte.
    ASSERT_TRUE(rd.Skip(10000 - at - 18));
    const uint8_t* last = rd.Record(18);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last[17], ByteAt(9999));
    EXPECT_LE(f->ftell(), 10000) << "the stream is never read past the entry";
    // A record past the entry is null, and the reader is then marked failed.
    EXPECT_EQ(rd.Record(1), nullptr) << "past the entry";
    EXPECT_TRUE(rd.Failed());
    LZMAFile::Close(f);

    struct Case { const char* what; int stream; int entry; int before; int size; bool ok; };
    const Case cases[] = {
        {"the largest record", 12000, 10000, 3, CAniReader::RECORD_MAX, true},
        {"larger than the largest", 12000, 10000, 3, CAniReader::RECORD_MAX + 1, false},
        {"ends at the entry's end", 12000, 10000, 9990, 10, true},
        {"crosses the entry's end", 12000, 10000, 9991, 10, false},
        {"crosses the stream's end", 6000, 10000, 5995, 10, false},
        {"a negative size", 12000, 10000, 0, -1, false},
    };
    for (const Case& c : cases) {
        LZMAFile* g = animtest::OpenWritten(Bytes(c.stream), "records.bin");
        ASSERT_NE(g, nullptr);
        CAniReader r(g, c.entry);
        ASSERT_TRUE(r.Skip(c.before)) << c.what;
        const uint8_t* p = r.Record(c.size);
        EXPECT_EQ(p != nullptr, c.ok) << c.what;
        EXPECT_EQ(r.Failed(), !c.ok) << c.what;
        if (p) {
            // For records that come back, the first and last bytes show the record starts at the
            // skip offset.
            EXPECT_EQ(p[0], ByteAt(c.before)) << c.what;
            EXPECT_EQ(p[c.size - 1], ByteAt(c.before + c.size - 1)) << c.what;
        }
        LZMAFile::Close(g);
    }
}
