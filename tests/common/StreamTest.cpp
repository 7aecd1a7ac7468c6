// Compressed resource streams: header checks, chunk boundaries, seeks and the end.
#include <gtest/gtest.h>

#include "GameDirs.h"
#include "LzmaWriter.h"
#include "common/LZMAFile.h"

#include <string>
#include <vector>

namespace {

// Every third byte comes from the top byte of a linear congruential sequence and the rest are the
// index's low byte, so the data mixes regular runs with noise and every position can be checked.
std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>((i % 3 == 0) ? (x >> 24) : i);
    }
    return v;
}

struct StreamTest : ::testing::Test {
    GameDirs dirs;
    std::vector<uint8_t> zone = std::vector<uint8_t>(LZMAFile::TEMP_ZONE_SIZE);
    // Three whole chunks plus 1000 bytes, so the stream ends partway through its fourth chunk.
    std::vector<uint8_t> data = Pattern(3 * LZMAFile::CHUNK_SIZE + 1000);

    void SetUp() override
    {
        LZMAFile::SetTempZone(zone.data());
        dirs.Put("/Res/clip.mv", datakit::BuildLzmaAlone(data));
    }
    // The zone vector dies with the fixture, so the pointer is cleared and no later open can
    // decode into freed memory.
    void TearDown() override { LZMAFile::SetTempZone(nullptr); }

    // The last argument true opens the file as a compressed stream; false elsewhere reads it raw.
    LZMAFile* OpenClip() { return LZMAFile::Open("/Res/clip.mv", 0, 0, true); }
};

} // namespace

// The header is 13 bytes: a properties byte, a four-byte dictionary size and an eight-byte
// uncompressed size, low byte first; 93 is (2·5 + 0)·9 + 3, that is pb 2, lp 0, lc 3, and 94 =
// 2·45 + 4 gives lc 4.
TEST_F(StreamTest, HeaderRefusals)
{
    auto good = datakit::BuildLzmaAlone(data);
    ASSERT_GT(good.size(), 13u);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int code;
    } cases[] = {
        {"properties 225", [&] { auto f = good; f[0] = 225; return f; }(), -5},
        {"properties 224 (lc + lp too large)", [&] { auto f = good; f[0] = 224; return f; }(), LZMAFile::OPEN_DECODER},
        {"lc 4", [&] { auto f = good; f[0] = 2 * 45 + 4; return f; }(), LZMAFile::OPEN_DECODER},
        {"dictionary 65537", [&] { auto f = good; f[1] = 1; f[2] = 0; f[3] = 1; f[4] = 0; return f; }(),
         LZMAFile::OPEN_DECODER},
        {"size unknown", [&] { auto f = good; f[5] = f[6] = f[7] = f[8] = 0xFF; return f; }(), -2},
        {"high size byte", [&] { auto f = good; f[12] = 1; return f; }(), -4},
        {"four bytes only", {93, 0, 0, 1}, -1},
        {"low size cut", {93, 0, 0, 1, 0, 5, 0}, -1},
        {"high size cut", {93, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0}, -3},
        {"data missing", {93, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0}, LZMAFile::OPEN_FIRST_CHUNK},
    };
    // Each refusal must return null and leave its code in GetOpenError: 225 lies past the largest
    // properties value 224, which itself means pb 4, lp 4, lc 8; bytes 1, 0, 1, 0 make the
    // dictionary 65537; cuts inside the low or high half of the size give -1 and -3.
    for (const Case& c : cases) {
        dirs.Put("/Res/bad.mv", c.file);
        LZMAFile* f = LZMAFile::Open("/Res/bad.mv", 0, 0, true);
        EXPECT_EQ(f, nullptr) << c.what;
        EXPECT_EQ(LZMAFile::GetOpenError(), c.code) << c.what;
        // Close must accept the null from a failed open.
        LZMAFile::Close(f);
    }
    // The refusals left the scratch zone free.
    LZMAFile* f = OpenClip();
    EXPECT_NE(f, nullptr);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, AcceptedHeaders)
{
    const datakit::LzmaOptions options[] = {{3, 0, 2, 65536}, {0, 3, 0, 4096}, {1, 2, 4, 8192}};
    for (const auto& o : options) {
        dirs.Put("/Res/ok.mv", datakit::BuildLzmaAlone(data, o));
        LZMAFile* f = LZMAFile::Open("/Res/ok.mv", 0, 0, true);
        ASSERT_NE(f, nullptr) << o.lc << o.lp << o.pb;
        EXPECT_EQ(f->GetLength(), data.size());
        std::vector<uint8_t> got(data.size());
        // read returns 0 once the whole request is delivered, not a byte count.
        EXPECT_EQ(f->read(got.data(), got.size()), 0);
        EXPECT_EQ(got, data);
        LZMAFile::Close(f);
    }
}

TEST_F(StreamTest, ChunkBoundaries)
{
    LZMAFile* f = OpenClip();
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> got(LZMAFile::CHUNK_SIZE);
    ASSERT_EQ(f->read(got.data(), got.size()), 0);
    EXPECT_EQ(f->ftell(), LZMAFile::CHUNK_SIZE);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
    // After exactly one chunk the next byte must come from the second chunk, and readChar returns
    // it signed.
    EXPECT_EQ(f->readChar(), static_cast<int8_t>(data[LZMAFile::CHUNK_SIZE]));
    EXPECT_EQ(f->ftell(), LZMAFile::CHUNK_SIZE + 1);

    // A skip that crosses the next boundary moves by exactly its count.
    int from = f->ftell();
    ASSERT_EQ(f->skip(LZMAFile::CHUNK_SIZE + 10), 0);
    EXPECT_EQ(f->ftell(), from + LZMAFile::CHUNK_SIZE + 10);
    int p = f->ftell();
    // readShort takes the low byte first and returns the pair as a signed 16-bit value.
    int16_t expected = static_cast<int16_t>(data[p] | (data[p + 1] << 8));
    EXPECT_EQ(f->readShort(), expected);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, TypedReadsAcrossABoundary)
{
    LZMAFile* f = OpenClip();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->skip(LZMAFile::CHUNK_SIZE - 2), 0);
    size_t at = LZMAFile::CHUNK_SIZE - 2;
    // The four bytes straddle the first boundary, two on each side, and must still assemble low
    // byte first.
    uint32_t expected = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (uint32_t(data[at + 3]) << 24);
    EXPECT_EQ(static_cast<uint32_t>(f->readInt()), expected);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, SeekBackRestartsAndReadsPastTheEndStop)
{
    LZMAFile* f = OpenClip();
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> all(data.size());
    ASSERT_EQ(f->read(all.data(), all.size()), 0);
    uint8_t b[16];
    // At the end a read or a skip fails with -1, and readInt yields 0.
    EXPECT_EQ(f->read(b, 16), -1);
    EXPECT_EQ(f->skip(100), -1);
    EXPECT_EQ(f->readInt(), 0);

    // A seek back to 0 must deliver the first bytes again and a seek forward into the third chunk
    // the bytes there; a seek to one past the size fails with -1.
    ASSERT_EQ(f->fseek(0), 0);
    EXPECT_EQ(f->ftell(), 0);
    ASSERT_EQ(f->read(b, 16), 0);
    EXPECT_TRUE(std::equal(b, b + 16, data.begin()));
    EXPECT_EQ(f->ftell(), 16);

    ASSERT_EQ(f->fseek(2 * LZMAFile::CHUNK_SIZE + 5), 0);
    EXPECT_EQ(f->ftell(), 2 * LZMAFile::CHUNK_SIZE + 5);
    ASSERT_EQ(f->read(b, 4), 0);
    EXPECT_TRUE(std::equal(b, b + 4, data.begin() + 2 * LZMAFile::CHUNK_SIZE + 5));
    EXPECT_EQ(f->fseek(data.size() + 1), -1);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, AStreamWithoutAnEndMarkerEndsAtItsSize)
{
    datakit::LzmaOptions bare;
    bare.endMarker = false;
    auto file = datakit::BuildLzmaAlone(data, bare);
    ASSERT_FALSE(file.empty());
    // The file must be shorter than the default build, which shows that endMarker = false took
    // effect.
    EXPECT_LT(file.size(), datakit::BuildLzmaAlone(data).size()) << "the marker is left out";
    dirs.Put("/Res/bare.mv", file);
    LZMAFile* f = LZMAFile::Open("/Res/bare.mv", 0, 0, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetLength(), data.size());
    // Read in pieces that end on and across the chunk boundaries, up to the last byte.
    std::vector<uint8_t> got(data.size());
    // With C the chunk size the pieces sum to (C - 3) + 6 + (2C - 3) + 999 + 1 = 3C + 1000, the
    // whole data; the second piece crosses the first boundary and the third ends exactly at 3C.
    const size_t pieces[] = {LZMAFile::CHUNK_SIZE - 3, 6, 2 * LZMAFile::CHUNK_SIZE - 3, 999, 1};
    size_t at = 0;
    for (size_t n : pieces) {
        ASSERT_EQ(f->read(got.data() + at, n), 0) << "at " << at;
        at += n;
    }
    ASSERT_EQ(at, data.size());
    EXPECT_EQ(got, data);
    uint8_t b;
    EXPECT_EQ(f->read(&b, 1), -1);
    // Back to the start and through the whole stream again.
    ASSERT_EQ(f->fseek(0), 0);
    ASSERT_EQ(f->read(got.data(), got.size()), 0);
    EXPECT_EQ(got, data);
    LZMAFile::Close(f);

    // A stream of exactly whole chunks.
    std::vector<uint8_t> whole = Pattern(2 * LZMAFile::CHUNK_SIZE);
    dirs.Put("/Res/whole.mv", datakit::BuildLzmaAlone(whole, bare));
    f = LZMAFile::Open("/Res/whole.mv", 0, 0, true);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> all(whole.size());
    ASSERT_EQ(f->read(all.data(), all.size()), 0);
    EXPECT_EQ(all, whole);
    EXPECT_EQ(f->read(&b, 1), -1);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, OnlyOneCompressedStreamAtATime)
{
    LZMAFile* first = OpenClip();
    ASSERT_NE(first, nullptr);
    uint8_t b[8];
    ASSERT_EQ(first->read(b, 8), 0);
    // While first holds the zone a second compressed open is refused with OPEN_ZONE_BUSY; the raw
    // open below needs no zone, and first then reads on from byte 8 unchanged.
    EXPECT_EQ(OpenClip(), nullptr);
    EXPECT_EQ(LZMAFile::GetOpenError(), LZMAFile::OPEN_ZONE_BUSY);
    // Raw streams need no scratch memory and may open meanwhile.
    LZMAFile* raw = LZMAFile::Open("/Res/clip.mv", 0, 0, false);
    EXPECT_NE(raw, nullptr);
    LZMAFile::Close(raw);
    ASSERT_EQ(first->read(b, 8), 0);
    EXPECT_TRUE(std::equal(b, b + 8, data.begin() + 8));
    LZMAFile::Close(first);
    LZMAFile* again = OpenClip();
    EXPECT_NE(again, nullptr);
    LZMAFile::Close(again);

    // Without any zone, every compressed open also reports OPEN_ZONE_BUSY.
    LZMAFile::SetTempZone(nullptr);
    EXPECT_EQ(OpenClip(), nullptr);
    EXPECT_EQ(LZMAFile::GetOpenError(), LZMAFile::OPEN_ZONE_BUSY);
}

TEST_F(StreamTest, EmptyAndCorruptData)
{
    dirs.Put("/Res/empty.mv", datakit::BuildLzmaAlone({}));
    // An empty stream opens, but its first read fails.
    LZMAFile* f = LZMAFile::Open("/Res/empty.mv", 0, 0, true);
    ASSERT_NE(f, nullptr);
    uint8_t b;
    EXPECT_EQ(f->read(&b, 1), -1);
    LZMAFile::Close(f);

    auto corrupt = datakit::BuildLzmaAlone(data);
    // Every 97th byte from 200 on is flipped; whatever open and read return, the zone must be free
    // afterwards, which the clip's open shows.
    for (size_t i = 200; i < corrupt.size(); i += 97)
        corrupt[i] ^= 0x5A;
    dirs.Put("/Res/corrupt.mv", corrupt);
    f = LZMAFile::Open("/Res/corrupt.mv", 0, 0, true);
    if (f) {
        std::vector<uint8_t> all(data.size());
        f->read(all.data(), all.size()); // ends, whatever it delivers
        LZMAFile::Close(f);
    }
    f = OpenClip();
    EXPECT_NE(f, nullptr);
    LZMAFile::Close(f);
}

TEST_F(StreamTest, RawReadPastTheEndFails)
{
    dirs.Put("/Res/raw.bin", { 1, 2, 3, 4, 5 });
    LZMAFile* raw = LZMAFile::Open("/Res/raw.bin", 0, 0, false);
    ASSERT_NE(raw, nullptr);
    uint8_t b[4] = {};
    EXPECT_EQ(raw->read(b, 4), 0);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(raw->read(b, 4), -1) << "only one byte is left";
    LZMAFile::Close(raw);
}

namespace {
// Copies of the span fields, with name kept as a std::string so it outlives the callback.
struct TracedStream {
    std::string name;
    int open;
    int offset;
    bool compressed;
    unsigned delivered;
};
std::vector<TracedStream> g_traced;
void Trace(const LZMAFile::StreamSpan& s)
{
    g_traced.push_back({ s.name, s.open, s.offset, s.isCompressed, s.delivered });
}
} // namespace

// What a benchmark replays: each stream that opened, as it closes, with the bytes
// reads delivered (a raw skip is a seek, a compressed skip decodes); a raw stream
// that seeks after reading reports the span read until then, under the same
// open; nothing for a stream that did not open or while no trace is set.
TEST_F(StreamTest, TheTraceReportsEachSpanOfEachOpenedStream)
{
    g_traced.clear();
    dirs.Put("/Res/raw.bin", std::vector<uint8_t>(100, 7));
    LZMAFile::SetStreamTrace(Trace);
    // The raw stream opens at offset 10: its first span counts 20 + 5 = 25 bytes read, since the
    // 30-byte skip is a seek; fseek(4) closes that span, fseek(70) with nothing read adds none,
    // and the 8 bytes read after it form the second span.
    LZMAFile* raw = LZMAFile::Open("/Res/raw.bin", 0, 10, false);
    ASSERT_NE(raw, nullptr);
    uint8_t b[20];
    EXPECT_EQ(raw->read(b, 20), 0);
    EXPECT_EQ(raw->skip(30), 0);
    EXPECT_EQ(raw->read(b, 5), 0);
    EXPECT_EQ(raw->fseek(4), 0);
    EXPECT_EQ(raw->fseek(70), 0) << "a seek with nothing read makes no span";
    EXPECT_EQ(raw->read(b, 8), 0);
    LZMAFile::Close(raw);

    LZMAFile* clip = OpenClip();
    ASSERT_NE(clip, nullptr);
    std::vector<uint8_t> some(1000);
    EXPECT_EQ(clip->read(some.data(), 1000), 0);
    // The compressed skip decodes its bytes, so they count: 1000 + CHUNK_SIZE delivered.
    EXPECT_EQ(clip->skip(LZMAFile::CHUNK_SIZE), 0);
    LZMAFile::Close(clip);

    // A failed open and a stream opened after the trace is cleared add no span, leaving three in
    // all.
    EXPECT_EQ(LZMAFile::Open("/Res/missing.bin", 0, 0, false), nullptr);
    LZMAFile::SetStreamTrace(nullptr);
    LZMAFile* untraced = OpenClip();
    LZMAFile::Close(untraced);

    ASSERT_EQ(g_traced.size(), 3u);
    const struct {
        const char* name;
        int offset;
        bool compressed;
        unsigned delivered;
    } expected[] = {
        {"/Res/raw.bin", 10, false, 25u},
        {"/Res/raw.bin", 70, false, 8u},
        {"/Res/clip.mv", 0, true, 1000u + LZMAFile::CHUNK_SIZE},
    };
    for (size_t i = 0; i < g_traced.size(); ++i) {
        EXPECT_EQ(g_traced[i].name, expected[i].name) << i;
        EXPECT_EQ(g_traced[i].offset, expected[i].offset) << i;
        EXPECT_EQ(g_traced[i].compressed, expected[i].compressed) << i;
        EXPECT_EQ(g_traced[i].delivered, expected[i].delivered) << i;
    }
    // open identifies one open call: both raw spans carry the same value, and the clip's span
    // carries another.
    EXPECT_EQ(g_traced[0].open, g_traced[1].open) << "the raw stream's spans share its open";
    EXPECT_NE(g_traced[1].open, g_traced[2].open);
}
