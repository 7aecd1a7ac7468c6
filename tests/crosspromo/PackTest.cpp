// Packs of the library: the table, forward-only entry reads, the typed stream and
// the two byte sources.
#include <cstring>
#include <gtest/gtest.h>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "KivDirs.h"
#include "crosspromo/KivFile.h"
#include "crosspromo/KivLZMAFile.h"
#include "crosspromo/KivResLib.h"

namespace {

// The text's characters without its terminator.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + strlen(text)); }

class KivPacks : public ::testing::Test {
protected:
    KivDirs dirs;
};

TEST_F(KivPacks, EntriesAreReadForwardWithSkips)
{
    dirs.Put("/Res/p.bar", datakit::BuildBar({ Bytes("zero"), Bytes("one"), Bytes("two!!"), Bytes("3") }));
    KivResLib* lib = KivResLib::Open("/Res/p.bar");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetEntryCount(), 4);
    // A 2-byte count and five 4-byte offsets, one per entry plus the end mark; entry 2 starts
    // after "zero" and "one", at table + 4 + 3.
    const int table = 2 + 4 * 5;
    EXPECT_EQ(lib->GetFileOffset(0), table);
    EXPECT_EQ(lib->GetFileOffset(2), table + 7);
    EXPECT_EQ(lib->GetFileSize(2), 5);
    EXPECT_EQ(lib->GetFileSize(4), 0); // the last table id marks the end
    EXPECT_EQ(lib->GetFileSize(99), 0);
    EXPECT_EQ(lib->GetFileOffset(4), 0);

    char* entry = nullptr;
    ASSERT_EQ(lib->ReadFile(entry, 2), 1); // skips entries 0 and 1 first
    EXPECT_EQ(std::string(entry, 5), "two!!");
    delete[] entry;
    char one[1];
    // A non-null pointer is read into rather than replaced by a new buffer.
    char* into = one;
    ASSERT_EQ(lib->ReadFile(into, 3), 1);
    EXPECT_EQ(one[0], '3');
    entry = nullptr;
    EXPECT_EQ(lib->ReadFile(entry, 1), 0); // behind the stream: refused
    EXPECT_EQ(entry, nullptr);
    // Id 4 is the table's end mark, so it is refused.
    EXPECT_EQ(lib->ReadFile(entry, 4), 0);
    KivResLib::Close(lib);
    // Close takes the pointer by reference and sets it to null, so the second Close gets null.
    EXPECT_EQ(lib, nullptr);
    KivResLib::Close(lib);
}

TEST_F(KivPacks, BadTablesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = datakit::BuildBar({ Bytes("abcdef") });
    // Dropping the last byte leaves the single entry running past the file's end.
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        { "no entries", datakit::BuildBarTable(0, {}) },
        { "negative count", datakit::BuildBarTable(0x8001, {}) },
        { "cut table", datakit::BuildBarTable(3, { 0, 1 }) },
        { "first offset not 0", datakit::BuildBarTable(2, { 1, 2 }) },
        { "offsets going back", datakit::BuildBarTable(3, { 0, 4, 2 }) },
        { "entry past the end", cut },
        { "empty file", {} },
    };
    for (const Case& c : cases) {
        dirs.Put("/Res/bad.bar", c.bytes);
        EXPECT_EQ(KivResLib::Open("/Res/bad.bar"), nullptr) << c.what;
    }
    EXPECT_EQ(KivResLib::Open("/Res/missing.bar"), nullptr);
}

TEST_F(KivPacks, HeaderCodes)
{
    KivResLibHeader header;
    // With no stream the header reports ERR_NO_STREAM before reading anything.
    EXPECT_EQ(header.LoadHeader(nullptr, 0), KivResLibHeader::ERR_NO_STREAM);
    dirs.Put("/Res/zero.bar", datakit::BuildBarTable(0, {}));
    KivLZMAFile* f = KivLZMAFile::Open("/Res/zero.bar");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(header.LoadHeader(f, 0), KivResLibHeader::ERR_NO_ENTRIES);
    KivLZMAFile::Close(f);
    dirs.Put("/Res/one.bar", datakit::BuildBar({ Bytes("ab") }));
    f = KivLZMAFile::Open("/Res/one.bar");
    // The base 100 is added to a 2-byte count and two 4-byte offsets, giving 110, and the entry
    // offsets are reported from that base.
    EXPECT_EQ(header.LoadHeader(f, 100), 100 + 2 + 8);
    EXPECT_EQ(header.GetOffset(0), 110u);
    EXPECT_EQ(header.GetSize(0), 2u);
    KivLZMAFile::Close(f);
    EXPECT_EQ(f, nullptr);
}

TEST_F(KivPacks, TypedStream)
{
    datakit::ByteWriter w;
    w.u8(0xFE);
    w.s16(-2);
    w.s32(-100000);
    // The double is written as two 32-bit words, low word first; together they make
    // 0x3FF8000000000000, which is 1.5.
    w.u32(0x00000000);
    w.u32(0x3FF80000); // 1.5
    w.u8(7);
    dirs.Put("/Res/typed", w.data());
    // 1 + 2 + 4 + 8 + 1 bytes.
    EXPECT_EQ(KivLZMAFile::GetSize("/Res/typed"), 16);
    EXPECT_EQ(KivLZMAFile::GetSize("/Res/none"), 0);
    EXPECT_EQ(KivLZMAFile::Open("/Res/none"), nullptr);
    KivLZMAFile* f = KivLZMAFile::Open("/Res/typed");
    ASSERT_NE(f, nullptr);
    // 0xFE is read as a signed char.
    EXPECT_EQ(f->readChar(), -2);
    EXPECT_EQ(f->readShort(), -2);
    EXPECT_EQ(f->readInt(), -100000);
    EXPECT_EQ(f->readDouble(), 1.5);
    uint8_t two[2] = { 9, 9 };
    EXPECT_EQ(f->read(two, 2), -1); // one byte left: a short read fails
    // The one byte left is still copied and the rest of the buffer zeroed.
    EXPECT_EQ(two[0], 7);
    EXPECT_EQ(two[1], 0);
    // At the end, readInt gives 0.
    EXPECT_EQ(f->readInt(), 0);
    KivLZMAFile::Close(f);
}

TEST_F(KivPacks, FileSourceReportsWhatItRead)
{
    dirs.Put("/Res/src", Bytes("abcdef"));
    KivIResourceReadI* r = KivIFileReadI::Open("/Res/src");
    ASSERT_NE(r, nullptr);
    char out[10] = {};
    // Skip returns 0 and moves the read to 'c', so 4 bytes are left.
    EXPECT_EQ(r->Skip(2), 0);
    EXPECT_EQ(r->Read(out, 10), 4);
    EXPECT_STREQ(out, "cdef");
    EXPECT_EQ(r->Read(out, 10), 0);
    delete r;
    EXPECT_EQ(KivIFileReadI::Open("/Res/none"), nullptr);
    EXPECT_EQ(KivIFileReadI::Open(nullptr), nullptr);
}

TEST(KivByteSources, BufferSource)
{
    char data[6] = { 'a', 'b', 'c', 'd', 'e', 'f' };
    // A null buffer is refused.
    EXPECT_EQ(KivIBufferReadI::Open(nullptr, 6), nullptr);
    KivIResourceReadI* r = KivIBufferReadI::Open(data, 6);
    ASSERT_NE(r, nullptr);
    char out[10] = {};
    EXPECT_EQ(r->Read(out, 0), 0);
    EXPECT_EQ(r->Read(out, 2), 2);
    // A negative skip does not move the read, so it continues at offset 2.
    r->Skip(-5); // nothing
    EXPECT_EQ(r->Read(out, 10), 4);
    EXPECT_EQ(std::string(out, 4), "cdef");
    delete r;

    r = KivIBufferReadI::Open(data, 6);
    r->Skip(4);
    EXPECT_EQ(r->Read(out, 10), 2);
    r->Skip(100); // past the end: stays at the end
    EXPECT_EQ(r->Read(out, 10), 0);
    delete r;
}

// A byte source that only reads: the base's skip and fetch do nothing and give
// 0, and the next read starts where the last one ended.
TEST(KivByteSources, TheBaseSkipAndFetchLeaveTheReadWhereItWas)
{
    class ReadOnly : public KivIResourceReadI {
    public:
        using KivIResourceReadI::m_BufferCrt;
        using KivIResourceReadI::m_ResourceOffset;
        using KivIResourceReadI::m_ResourceSize;
        const char* m_next = "abcdef";
        int Read(void* data, unsigned size) override
        {
            unsigned n = 0;
            // Stops at the string's terminator, so it never gives more than what is left of
            // "abcdef".
            while (n < size && m_next[n])
                ++n;
            memcpy(data, m_next, n);
            m_next += n;
            return (int)n;
        }
    };
    const struct {
        const char* name;
        int (*call)(KivIResourceReadI&);
    } calls[] = {
        { "Skip", [](KivIResourceReadI& r) { return r.Skip(3); } },
        { "FetchData", [](KivIResourceReadI& r) { return r.FetchData(); } },
    };
    for (const auto& c : calls) {
        ReadOnly source;
        char out[4] = {};
        EXPECT_EQ(source.Read(out, 2), 2) << c.name;
        EXPECT_EQ(c.call(source), 0) << c.name;
        EXPECT_EQ(source.Read(out, 2), 2) << c.name;
        EXPECT_EQ(std::string(out, 2), "cd") << c.name;
        // The base leaves its offset and size at 0 and its buffer pointer null.
        EXPECT_EQ(source.m_ResourceOffset, 0u) << c.name;
        EXPECT_EQ(source.m_ResourceSize, 0) << c.name;
        EXPECT_EQ(source.m_BufferCrt, nullptr) << c.name;
    }
}

// Neither source has data to fetch: FetchData gives 0 and leaves the read where
// it was.
TEST_F(KivPacks, FetchingDataDoesNothing)
{
    dirs.Put("/Res/src", Bytes("abcdef"));
    char data[6] = { 'a', 'b', 'c', 'd', 'e', 'f' };
    const struct {
        const char* name;
        KivIResourceReadI* source;
    } rows[] = {
        { "file", KivIFileReadI::Open("/Res/src") },
        { "buffer", KivIBufferReadI::Open(data, 6) },
    };
    for (const auto& r : rows) {
        ASSERT_NE(r.source, nullptr) << r.name;
        char out[4] = {};
        EXPECT_EQ(r.source->Read(out, 2), 2) << r.name;
        // The next read still starts at 'c', just after the first two bytes.
        EXPECT_EQ(r.source->FetchData(), 0) << r.name;
        EXPECT_EQ(r.source->Read(out, 4), 4) << r.name;
        EXPECT_EQ(std::string(out, 4), "cdef") << r.name;
        delete r.source;
    }
}

} // namespace
