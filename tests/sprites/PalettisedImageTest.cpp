// Palettised image records: sizes, formats, colour counts, truncation, unpacking.
#include <gtest/gtest.h>

#include "ByteWriter.h"
#include "PalettisedImage.h"
#include "common/LZMAFile.h"
#include "tests/common/GameDirs.h"

namespace {

// Lays out a record as the loader reads it: u16 width and height, format byte, colour count and
// palette count, then palettes times n u16 colours, then indexBytes index bytes, byte i written
// from i * 17.
std::vector<uint8_t> Record(int w, int h, int formatByte, int colours, int palettes, int indexBytes)
{
    datakit::ByteWriter out;
    out.u16(w);
    out.u16(h);
    out.u8(formatByte);
    out.u8(colours);
    out.u8(palettes);
    // A colour count of 0 stands for 256 entries, so Record(16, 8, 0x84, 0, 2, 128) writes 512
    // colours.
    int n = colours == 0 ? 256 : colours;
    for (int i = 0; i < palettes * n; ++i)
        out.u16(0x7C00 + i);
    for (int i = 0; i < indexBytes; ++i)
        out.u8(i * 17);
    return out.data();
}

int Load(GameDirs& dirs, OAMObject& image, const std::vector<uint8_t>& bytes)
{
    // Each case writes to the same path, so one GameDirs serves the whole table.
    dirs.Put("/Res/image.bin", bytes);
    LZMAFile* f = LZMAFile::Open("/Res/image.bin", 0, 0, false);
    int rc = image.Load(f);
    LZMAFile::Close(f);
    return rc;
}

} // namespace

TEST(PalettisedImage, RecordsAreCheckedFieldByField)
{
    GameDirs dirs;
    // Index bytes follow the pixel count, e.g. 8x16 at four bits is 64 bytes; the cut-short
    // palette case promises 16 colours but supplies only one.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int rc;
    } cases[] = {
        {"4-bit", Record(8, 16, 3, 16, 1, 64), 0},
        {"8-bit, 256 colours, two palettes", Record(16, 8, 0x84, 0, 2, 128), 0},
        {"width 4", Record(4, 8, 3, 16, 1, 16), -100},
        {"width 12", Record(12, 8, 3, 16, 1, 48), -100},
        {"width 512", Record(512, 8, 3, 16, 1, 2048), -100},
        {"height 6", Record(8, 6, 3, 16, 1, 24), -101},
        {"format 5", Record(8, 8, 5, 16, 1, 64), -1},
        {"odd colours", Record(8, 8, 3, 15, 1, 32), -102},
        {"indices cut short", Record(8, 8, 4, 16, 1, 63), -100},
        {"palette cut short", std::vector<uint8_t>{8, 0, 8, 0, 3, 16, 1, 0, 0}, -100},
        {"empty", {}, -100},
    };
    for (const Case& c : cases) {
        OAMObject image;
        EXPECT_EQ(Load(dirs, image, c.bytes), c.rc) << c.what;
        // A failed load must leave the object uninitialised and without pixel data.
        EXPECT_EQ(image.m_bInitialised, c.rc == 0) << c.what;
        EXPECT_EQ(image.Data() != nullptr, c.rc == 0) << c.what;
    }
}

TEST(PalettisedImage, FourBitIndicesUnpackLowNibbleFirst)
{
    GameDirs dirs;
    OAMObject image;
    // 0x83 is format 3 with the 0x80 bit, which must set FLAG_ALPHA; width 8 gives shift 3, and 16
    // colours of two bytes give palette size 32.
    ASSERT_EQ(Load(dirs, image, Record(8, 8, 0x83, 16, 1, 32)), 0);
    EXPECT_EQ(image.m_nShiftW, 3);
    EXPECT_EQ(image.m_nPaletteSize, 32);
    EXPECT_TRUE(image.m_flags & OAMObject::FLAG_ALPHA);
    const u8* px = image.Data();
    // Index byte 1 is 17 = 0x11, byte 2 is 34 = 0x22.
    EXPECT_EQ(px[0], 0);
    // Two pixels per byte, low nibble first: byte 1 gives pixels 2 and 3, and byte 2's low nibble
    // gives pixel 4.
    EXPECT_EQ(px[2], 1);
    EXPECT_EQ(px[3], 1);
    EXPECT_EQ(px[4], 2);
    // Pixel 63 is the high nibble of index byte 31.
    EXPECT_EQ(px[63], (31 * 17 & 0xFF) >> 4);
}
