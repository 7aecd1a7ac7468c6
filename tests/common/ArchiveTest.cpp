// ".bar" tables and the cached reader under them.
#include <gtest/gtest.h>

#include "BarWriter.h"
#include "GameDirs.h"
#include "common/FileHeader.h"
#include "common/IFileReadI.h"
#include "common/LZMAFile.h"

namespace {

// Byte i is seed + 7·i truncated to eight bits, so Bytes(3, 4) is {4, 11, 18}; entries built from
// different seeds differ, so a read from the wrong place shows.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

struct ArchiveTest : ::testing::Test {
    GameDirs dirs;
};

} // namespace

TEST_F(ArchiveTest, TablesOfOneAndOfTheMostOffsets)
{
    struct Case {
        int entries;
        // base is added to every stored offset; the cases run from an empty table up to 2046
        // entries, plus one table with a nonzero base.
        unsigned base;
    } cases[] = {{0, 0}, {1, 0}, {3, 0}, {2046, 0}, {3, 5000}};
    for (const Case& c : cases) {
        std::vector<std::vector<uint8_t>> entries;
        for (int i = 0; i < c.entries; i++)
            entries.push_back(Bytes(i % 5, static_cast<uint8_t>(i)));
        dirs.Put("/Res/a.bar", datakit::BuildBar(entries));
        LZMAFile* f = LZMAFile::Open("/Res/a.bar", 0, 0, false);
        ASSERT_NE(f, nullptr);
        FileHeader h;
        ASSERT_EQ(h.LoadHeader(f, c.base), 0) << c.entries;
        EXPECT_EQ(h.GetNumber(), c.entries);
        // The header read must stop right after the two-byte count and entries + 1 four-byte
        // offsets: for 3 entries that is 2 + 16 = 18 bytes.
        unsigned tableEnd = 2 + 4 * (c.entries + 1);
        EXPECT_EQ(f->ftell(), int(tableEnd));
        // Positions are base plus the table's end plus the sizes before each entry: with base 5000
        // and 3 entries, entries 0 and 1 both start at 5018 (entry 0 is empty) and entry 2 at
        // 5019.
        unsigned at = c.base + tableEnd;
        for (int i = 0; i < c.entries; i++) {
            ASSERT_EQ(h.GetOffset(i), at) << i;
            ASSERT_EQ(h.GetSize(i), unsigned(i % 5)) << i;
            at += i % 5;
        }
        EXPECT_EQ(h.GetOffset(c.entries), 0u);
        EXPECT_EQ(h.GetSize(c.entries), 0u);
        LZMAFile::Close(f);
        // Close must also set the caller's pointer to null.
        EXPECT_EQ(f, nullptr);
    }
}

TEST_F(ArchiveTest, BadTablesKeepThePreviousOne)
{
    dirs.Put("/Res/good.bar", datakit::BuildBar({Bytes(10, 1), Bytes(20, 2)}));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int code;
        int consumed;
    } cases[] = {
        {"count 0", datakit::BuildBarTable(0, {}), -2, 2},
        {"count 2048", datakit::BuildBarTable(2048, std::vector<uint32_t>(2048, 0)), -2, 2},
        {"negative count", datakit::BuildBarTable(0xFFFF, {0, 0}), -2, 2},
        {"offsets cut short", datakit::BuildBarTable(3, {0, 0}), -3, -1},
        {"offset past the end", datakit::BuildBarTable(2, {0, 100}), -3, -1},
        {"offsets falling", [] {
             // Offsets 0, 8, 4 go down; eight padding bytes keep all of them inside the file, so
             // only their order can cause the -3.
             auto t = datakit::BuildBarTable(3, {0, 8, 4});
             t.resize(t.size() + 8);
             return t;
         }(), -3, -1},
    };
    for (const Case& c : cases) {
        FileHeader h;
        LZMAFile* good = LZMAFile::Open("/Res/good.bar", 0, 0, false);
        ASSERT_EQ(h.LoadHeader(good, 0), 0);
        LZMAFile::Close(good);
        dirs.Put("/Res/bad.bar", c.file);
        LZMAFile* f = LZMAFile::Open("/Res/bad.bar", 0, 0, false);
        ASSERT_NE(f, nullptr) << c.what;
        EXPECT_EQ(h.LoadHeader(f, 0), c.code) << c.what;
        // A consumed of -1 leaves the position unchecked; the count refusals must stop right after
        // the two-byte count.
        if (c.consumed >= 0) {
            EXPECT_EQ(f->ftell(), c.consumed) << c.what;
        }
        EXPECT_EQ(h.GetNumber(), 2) << c.what;
        EXPECT_EQ(h.GetSize(1), 20u) << c.what;
        LZMAFile::Close(f);
    }
    FileHeader h;
    EXPECT_EQ(h.LoadHeader(static_cast<LZMAFile*>(nullptr), 0), -1);
    EXPECT_EQ(h.LoadHeader(static_cast<IFileReadI*>(nullptr), 0), -1);
}

TEST_F(ArchiveTest, SubArchiveInsideAnEntryWithAFileBase)
{
    auto inner = datakit::BuildBar({Bytes(6, 3), Bytes(9, 4)});
    auto outer = datakit::BuildBar({Bytes(17, 9), inner});
    dirs.Put("/Res/level.bar", outer);
    IFileReadI* r = IFileReadI::Open(const_cast<char*>("/Res/level.bar"), 0, 0);
    ASSERT_NE(r, nullptr);
    FileHeader top;
    ASSERT_EQ(top.LoadHeader(r, 0), 0);
    unsigned innerAt = top.GetOffset(1);
    // The inner table is read from where the reader stands, and the base innerAt makes the inner
    // offsets count from the start of the level file.
    ASSERT_EQ(r->FSeek(innerAt), 0);
    FileHeader sub;
    ASSERT_EQ(sub.LoadHeader(r, innerAt), 0);
    EXPECT_EQ(sub.GetNumber(), 2);
    // The stored positions are positions in the level file.
    ASSERT_EQ(r->FSeek(sub.GetOffset(1)), 0);
    uint8_t got[9];
    ASSERT_EQ(r->Read(got, 9), 9u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 9), Bytes(9, 4));
    IFileReadI::Close(r);
    EXPECT_EQ(r, nullptr);
}

TEST_F(ArchiveTest, ReaderOpenOffsetsAndTypedValues)
{
    dirs.Put("/Res/r.bin", {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAA});
    // Opening at offset 7 of a 7-byte file is refused, while the negative offset -5 below opens
    // and reads from byte 0.
    EXPECT_EQ(IFileReadI::Open(const_cast<char*>("/Res/r.bin"), 0, 7), nullptr);
    EXPECT_EQ(IFileReadI::Open(const_cast<char*>("/Res/missing.bin"), 0, 0), nullptr);
    IFileReadI* r = IFileReadI::Open(const_cast<char*>("/Res/r.bin"), 0, -5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetLength(), 7u);
    // Values are read low byte first: 34 12 gives 0x1234, and the next four bytes give 0x12345678,
    // leaving the reader at 6.
    EXPECT_EQ(r->ReadU16(), 0x1234);
    EXPECT_EQ(r->ReadU32(), 0x12345678u);
    EXPECT_EQ(r->FTell(), 6);
    EXPECT_EQ(r->ReadU32(), 0xAAu); // short read: the missing bytes are 0
    IFileReadI::Close(r);

    // ftell counts from the start of the file, so a stream opened at offset 2 reports 2 before any
    // read.
    LZMAFile* f = LZMAFile::Open("/Res/r.bin", 0, 2, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ftell(), 2);
    EXPECT_EQ(f->readInt(), 0x12345678);
    // readChar is signed, so 0xAA gives -86; after it a zero-length read with a null buffer
    // succeeds, but a one-byte read fails with -1.
    EXPECT_EQ(f->readChar(), -86);
    EXPECT_EQ(f->read(nullptr, 0), 0);
    uint8_t b;
    EXPECT_EQ(f->read(&b, 1), -1);
    LZMAFile::Close(f);
}

TEST_F(ArchiveTest, ReadAfterASkipPastTheEndDeliversNothing)
{
    dirs.Put("/Res/r.bin", Bytes(100, 0));
    IFileReadI* r = IFileReadI::Open(const_cast<char*>("/Res/r.bin"), 0, 0);
    ASSERT_NE(r, nullptr);
    uint8_t b[8];
    EXPECT_EQ(r->Read(b, 8), 8u);
    // A skip past the end succeeds and moves the position to 8 + 1000 = 1008, where reads deliver
    // nothing; a seek back to 96 leaves 4 of the 100 bytes.
    EXPECT_EQ(r->Skip(1000), 0);
    EXPECT_EQ(r->FTell(), 1008);
    EXPECT_EQ(r->Read(b, 8), 0u);
    EXPECT_EQ(r->Skip(0x7FFFFFFF), 0);
    EXPECT_EQ(r->Read(b, 8), 0u);
    EXPECT_EQ(r->FSeek(96), 0);
    EXPECT_EQ(r->Read(b, 8), 4u);
    IFileReadI::Close(r);
}
