// Palette images expanded by TTexture::DecodeImage, and a texture shown once on
// the 2D screen.
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Texture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "PalettisedImage.h"
#include "PalettisedImageWriter.h"
#include "common/LZMAFile.h"
#include "common/LeBytes.h"
#include "tests/common/GameDirs.h"
#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Black, red, green, blue and white in 15-bit colours, red in the low bits.
const u16 kPalette[] = {0x0000, 0x001F, 0x03E0, 0x7C00, 0x7FFF};

// One DecodeImage call: the index format and transparent index it is given, the packed input
// bytes, the GL format expected back as both internal and external format, and the exact bytes
// expected out.
struct DecodeCase {
    const char* name;
    unsigned indexFormat, transpIdx;
    std::vector<u8> indices;
    GLenum format;
    std::vector<u8> out;
};

TEST(DecodeImage, IndicesBecomeColoursWithTheirFormatsAlpha)
{
    // Worked case: 0xE1 is 111 in the top three bits and 00001 below, so palette entry 1 (red,
    // 0x001F) gives 31<<3 = 248 red, and alpha 7 gives 224. In 0xFB the top five bits are 11111
    // and the low two 11, so entry 3 (blue) with alpha 31<<3 = 248. With transparent index 7, past
    // the 5-entry palette, the byte case expects three-byte RGB.
    const DecodeCase cases[] = {
        {"3-bit alpha over 5-bit index", TTexture::INDEX_A3I5, 0, {0xE1, 0x24}, GL_RGBA,
         {248, 0, 0, 224, 248, 248, 248, 32}},
        {"5-bit alpha over 2-bit index", TTexture::INDEX_A5I2, 1, {0xFB, 0x0E}, GL_RGBA,
         {0, 0, 248, 248, 0, 248, 0, 8}},
        {"byte index, index 0 clear", 4, 0, {0, 3, 4}, GL_RGBA, {0, 0, 0, 0, 0, 0, 248, 255, 248, 248, 248, 255}},
        {"byte index, no clear", 4, 7, {0, 1, 2}, GL_RGB, {0, 0, 0, 248, 0, 0, 0, 248, 0}},
    };
    for (const DecodeCase& c : cases) {
        // The buffer is four bytes longer than the expected image and filled with 0xAB, so any
        // write past the image shows up in the check after the comparison; its full size is passed
        // as the capacity.
        std::vector<u8> out(c.out.size() + 4, 0xAB);
        unsigned internal = 0, format = 0, type = 0;
        // The two arguments before the capacity are the pixel count (one input byte per pixel in
        // every case here) and the palette's 5 entries. A return of 0 means success.
        ASSERT_EQ(TTexture::DecodeImage(out.data(), internal, format, type, c.indices.data(), kPalette, c.indexFormat,
                                        c.transpIdx, (unsigned)c.indices.size(), 5, (unsigned)out.size()),
                  0)
            << c.name;
        // Only the image's own bytes are compared; the trailing guard bytes are checked
        // separately.
        EXPECT_EQ(std::vector<u8>(out.begin(), out.begin() + (long)c.out.size()), c.out) << c.name;
        EXPECT_EQ(out[c.out.size()], 0xAB) << c.name << ": nothing past the image";
        EXPECT_EQ(internal, c.format) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
        // Every case here expects one byte per channel, whatever the index format.
        EXPECT_EQ(type, (unsigned)GL_UNSIGNED_BYTE) << c.name;
    }
}

TEST(DecodeImage, IndicesPastThePaletteAndShortBuffersAreRefused)
{
    // Index 5 is one past the 5-entry palette. 0xE7 keeps 00111 = 7 in its low five bits.
    const u8 pastByte[] = {1, 5}, pastFiveBit[] = {0xE7};
    u8 out[16];
    unsigned i = 0, f = 0, t = 0;
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, pastByte, kPalette, 4, 0, 2, 5, sizeof out),
              TTexture::DECODE_ERR_INDEX);
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, pastFiveBit, kPalette, TTexture::INDEX_A3I5, 0, 1, 5, sizeof out),
              TTexture::DECODE_ERR_INDEX);
    // Four RGBA pixels need 16 bytes, five RGB ones 15.
    const u8 four[5] = {1, 1, 1, 1, 1};
    // With transparent index 0 the output is RGBA, so four pixels need 16 bytes and a 15-byte
    // buffer is refused as an argument error, not partly written.
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, four, kPalette, 4, 0, 4, 5, 15), TTexture::DECODE_ERR_ARGUMENT);
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, four, kPalette, 4, 1, 5, 5, 15), 0);
    // A null output, null indices or null palette are each refused before any decoding.
    EXPECT_EQ(TTexture::DecodeImage(nullptr, i, f, t, four, kPalette, 4, 0, 1, 5, 16), TTexture::DECODE_ERR_ARGUMENT);
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, nullptr, kPalette, 4, 0, 1, 5, 16), TTexture::DECODE_ERR_ARGUMENT);
    EXPECT_EQ(TTexture::DecodeImage(out, i, f, t, four, nullptr, 4, 0, 1, 5, 16), TTexture::DECODE_ERR_ARGUMENT);
}

// A 4-bit palette image from its record, decoded into the decode buffer, uploaded
// and shown once: its left quarter (index 0) clear over the black screen, its top
// half red and its bottom half blue, one texel to a logical pixel.
TEST(DisplayOnce, APalettisedImageShowsAtTheTopLeftTheRightWayUp)
{
    // A GL context and the 2D batcher must both be ready before anything is uploaded or drawn.
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    datakit::PalettisedImage img;
    img.width = img.height = 32;
    img.format = datakit::PALETTE_4BIT;
    img.colours.assign(std::begin(kPalette), std::end(kPalette));
    // The palette is padded with white to 16 entries, so every 4-bit index has a colour.
    img.colours.resize(16, 0x7FFF);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.indices.push_back(x < 8 ? 0 : y < 16 ? 1 : 3);
    GameDirs dirs;
    // The image is written as a record into the test game directory and read back through
    // LZMAFile, as game data would be.
    dirs.Put("/Res/image.bin", datakit::WritePalettisedImage(img));
    LZMAFile* f = LZMAFile::Open("/Res/image.bin", 0, 0, false);
    OAMObject image;
    ASSERT_EQ(image.Load(f), 0);
    LZMAFile::Close(f);
    std::vector<u16> palette;
    const u8* p = image.Palettes();
    // m_nPaletteSize counts bytes, so halving it gives the number of little-endian 16-bit colours,
    // here 16.
    for (int c = 0; c < image.m_nPaletteSize / 2; ++c)
        palette.push_back(GetLE16(p + 2 * c));

    unsigned internal = 0, format = 0, type = 0;
    // The decode goes into the shared static decode buffer, up to its full size. Transparent index
    // 0 makes the left quarter clear.
    ASSERT_EQ(TTexture::DecodeImage(TTexture::s_decodeBuffer, internal, format, type, image.Data(), palette.data(), 4,
                                    0, 32 * 32, (unsigned)palette.size(), TTexture::DECODE_BUFFER_SIZE),
              0);
    TTexture tex(0);
    ASSERT_EQ(TTexture::CreateGLTexture(tex.m_glTextureName, 32, 32, TTexture::s_decodeBuffer, internal, format, type,
                                        true),
              0);
    // Both shifts are 5 because 1<<5 = 32 matches the uploaded size. FLAG_ALPHA lets the clear
    // quarter show the black screen.
    tex.m_nShiftW = tex.m_nShiftH = 5;
    tex.SetFlag(TTexture::FLAG_ALPHA);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tex.DisplayOnce();
    auto at = [](int x, int y) { return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y)); };
    // The samples are (3,8) in the clear quarter, (20,5) in the red top half, (20,25) in the blue
    // bottom half, and (40,10), which lies past the image's 32-pixel width.
    const qvtest::Rgba clear = at(3, 8), top = at(20, 5), bottom = at(20, 25), beyond = at(40, 10);
    EXPECT_EQ(clear.r + clear.g + clear.b, 0);
    EXPECT_GT(top.r, 240);
    EXPECT_EQ(top.b, 0);
    EXPECT_GT(bottom.b, 240);
    EXPECT_EQ(bottom.r, 0);
    EXPECT_EQ(beyond.r + beyond.g + beyond.b, 0) << "nothing right of the image";
    // DisplayOnce is expected to leave 2D texturing switched off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace
