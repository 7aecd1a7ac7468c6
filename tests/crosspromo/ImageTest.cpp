// PNG images into power-of-two textures: sizes, pitches and formats for each colour
// type, image records in packages, and the pixels that reach the texture.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "KivDirs.h"
#include "PngWriter.h"
#include "crosspromo/KivImage.h"
#include "osp/Io.h"

namespace {

uint32_t Red(int, int) { return 0xFFFF0000; }
// Puts x & 3 into the red byte of an opaque pixel.
uint32_t Grey(int x, int) { return 0xFF000000 | (uint32_t)(x & 3) << 16; } // levels 0..3 fit 2 bits

// A 100x60 picture with a two-entry palette: the left 50 columns use index 0 and the rest use
// index 1. With tRNS, entry 0 stays opaque and entry 1 becomes fully transparent.
datakit::PngImage PalettePicture(bool transparent)
{
    datakit::PngImage im;
    im.width = 100;
    im.height = 60;
    im.kind = datakit::PngImage::PALETTE;
    im.palette = { 255, 0, 0, 0, 0, 255 };
    if (transparent)
        im.trns = { 255, 0 };
    for (int y = 0; y < im.height; y++)
        for (int x = 0; x < im.width; x++)
            im.pixels.push_back(x < 50 ? 0 : 1);
    return im;
}

class KivImages : public ::testing::Test {
protected:
    // Each test needs the shared GL context, because loading a picture also uploads it as a
    // texture.
    void SetUp() override { ASSERT_TRUE(qvtest::SharedGlContext().ok()); }
    KivDirs dirs;
};

TEST_F(KivImages, SizesPitchesAndFormats)
{
    struct Case {
        const char* what;
        datakit::PngImage image;
        int texW, texH, pitch;
    };
    datakit::PngImage lowDepth = datakit::MakePng(3, 5, datakit::PngImage::GREY, Grey);
    lowDepth.bitDepth = 2;
    datakit::PngImage interlaced = datakit::MakePng(17, 9, datakit::PngImage::RGBA, Red);
    interlaced.interlaced = true;
    datakit::PngImage fourBit = PalettePicture(false);
    fourBit.bitDepth = 4;
    // The texture sides round up to powers of two (100 to 128, 60 to 64, 3 to 4, 5 to 8, 17 to 32,
    // 9 to 16, and 1 stays 1). The pitch is the texture width times the bytes per pixel: 128 x 3 =
    // 384 without alpha, 128 x 4 = 512 with tRNS, 4 x 3 = 12 for the grey case, and 32 x 4 = 128
    // for rgba.
    const Case cases[] = {
        { "rgb", datakit::MakePng(100, 60, datakit::PngImage::RGB, Red), 128, 64, 384 },
        { "palette with tRNS", PalettePicture(true), 128, 64, 512 },
        { "palette", PalettePicture(false), 128, 64, 384 },
        { "4-bit palette", fourBit, 128, 64, 384 },
        { "grey", lowDepth, 4, 8, 12 },
        { "interlaced rgba", interlaced, 32, 16, 128 },
        { "one pixel", datakit::MakePng(1, 1, datakit::PngImage::RGB, Red), 1, 1, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, and each loaded image is released before the next
        // one.
        dirs.Put("/Res/kiv/p.png", datakit::BuildPng(c.image));
        UIImage* img = loadImageFromFile("/Res/kiv/p.png");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->RealWidth, c.image.width);
        EXPECT_EQ(img->RealHeight, c.image.height);
        EXPECT_EQ(img->size.width, c.texW);
        EXPECT_EQ(img->size.height, c.texH);
        EXPECT_EQ(img->pitch, c.pitch);
        EXPECT_NE(img->name, 0u);
        EXPECT_EQ(img->data, nullptr) << "freed after the upload";
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        img->release();
    }
}

TEST_F(KivImages, DecodedPixelsFillTheTopLeftCorner)
{
    dirs.Put("/Res/p.png", datakit::BuildPng(PalettePicture(true)));
    Osp::Io::File f;
    ASSERT_FALSE(Osp::Base::IsFailed(f.Construct("/Res/p.png", "rb")));
    // Unlike loadImageFromFile, getPNG keeps the decoded pixels in data, so the canvas can be read
    // back.
    UIImage* img = getPNG(&f);
    ASSERT_NE(img, nullptr);
    // The canvas has 4 bytes a pixel here: x 60 falls in the right half, at byte 240 of the row.
    // Column 100 and row 61 lie outside the 100x60 picture inside its 128x64 canvas, and they read
    // 0.
    const unsigned char* row = img->data + 10 * img->pitch;
    EXPECT_EQ(row[0], 255); // red, opaque
    EXPECT_EQ(row[3], 255);
    EXPECT_EQ(row[60 * 4 + 2], 255); // blue, transparent
    EXPECT_EQ(row[60 * 4 + 3], 0);
    EXPECT_EQ(row[100 * 4 + 3], 0); // outside the picture
    EXPECT_EQ(img->data[61 * img->pitch], 0);
    img->release();
}

TEST_F(KivImages, TheTextureShowsThePicture)
{
    dirs.Put("/Res/p.png", datakit::BuildPng(PalettePicture(false)));
    UIImage* img = loadImageFromFile("/Res/p.png");
    ASSERT_NE(img, nullptr);
    glViewport(0, 0, qvtest::GlTestContext::WIDTH, qvtest::GlTestContext::HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, img->name);
    // GL_REPLACE shows the texels unchanged, whatever the current colour.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The whole screen shows the picture's 100 x 60 corner of the canvas.
    const GLfloat u = 100.0f / 128, v = 60.0f / 64;
    const GLfloat verts[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    // u and v take only the picture's part of the 128x64 canvas. The bottom screen vertices get v,
    // so the top of the screen shows canvas row 0, and the left and right probes land in the red
    // and blue halves.
    const GLfloat tex[] = { 0, v, u, v, 0, 0, u, 0 };
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, verts);
    glTexCoordPointer(2, GL_FLOAT, 0, tex);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    qvtest::Rgba left = qvtest::ReadPixel(100, 240);
    qvtest::Rgba right = qvtest::ReadPixel(700, 240);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    img->release();
}

TEST_F(KivImages, ImageRecords)
{
    std::vector<uint8_t> png = datakit::BuildPng(datakit::MakePng(5, 3, datakit::PngImage::RGB, Red));
    datakit::ByteWriter w;
    // A type-0 record is followed by a 32-bit length and then the PNG bytes. After it is read, the
    // file stands at the start of the next record.
    w.u8(0); // record at 0: the picture
    w.s32((int32_t)png.size());
    w.bytes(png);
    size_t second = w.size();
    // A type-1 record holds only a 32-bit offset. Offset 0 points back at the first record, so b
    // gets the same 5x3 picture, and the file stands 1 + 4 = 5 bytes on.
    w.u8(1); // a record that points at the first
    w.s32(0);
    w.u8(0x77);
    dirs.Put("/Res/kiv/pack.KIV", w.data());
    Osp::Io::File f;
    ASSERT_FALSE(Osp::Base::IsFailed(f.Construct("/Res/kiv/pack.KIV", "rb")));
    UIImage* a = loadImage(&f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f.Tell(), (int)second);
    UIImage* b = loadImage(&f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->RealWidth, 5);
    EXPECT_EQ(f.Tell(), (int)second + 5) << "right after the offset field";
    a->release();
    b->release();
    // The last byte is a type with no length or offset after it, so loading fails.
    EXPECT_EQ(loadImage(&f), nullptr); // a type byte with nothing after it
}

TEST_F(KivImages, BadStreamsGiveNull)
{
    std::vector<uint8_t> png = datakit::BuildPng(datakit::MakePng(8, 8, datakit::PngImage::RGBA, Red));
    std::vector<uint8_t> cut(png.begin(), png.begin() + (long)png.size() / 2);
    std::vector<uint8_t> notPng = png;
    notPng[1] = 'X';
    std::vector<uint8_t> huge = datakit::BuildPng(datakit::MakePng(KIV_PNG_MAX_SIDE + 1, 1,
                                                                   datakit::PngImage::GREY, Grey));
    // Half a file, a changed signature byte, a width one over KIV_PNG_MAX_SIDE, and an empty file
    // each give null, as do a missing file and a null file.
    for (const auto& bytes : { cut, notPng, huge, std::vector<uint8_t>{} }) {
        dirs.Put("/Res/bad.png", bytes);
        EXPECT_EQ(loadImageFromFile("/Res/bad.png"), nullptr);
    }
    EXPECT_EQ(loadImageFromFile("/Res/none.png"), nullptr);
    EXPECT_EQ(getPNG(nullptr), nullptr);
    EXPECT_EQ(loadDemoIcon("ABCD"), nullptr) << "no controller";
}

TEST_F(KivImages, RawPixels)
{
    dirs.Put("/Res/p.png", datakit::BuildPng(datakit::MakePng(3, 2, datakit::PngImage::RGB, Red)));
    int w = 0, h = 0, rw = 0, rh = 0;
    bool alpha = true;
    unsigned char* raw = getPng2Raw("/Res/p.png", &w, &h, &rw, &rh, &alpha);
    ASSERT_NE(raw, nullptr);
    // The texture size rounds up (3 to 4), while rw and rh keep the picture's own size. An RGB
    // picture reports no alpha.
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rw, 3);
    EXPECT_EQ(rh, 2);
    EXPECT_FALSE(alpha);
    // The rows are 4 pixels of 3 bytes, so byte 9 is the padding pixel at x 3 of row 0, and row 1
    // starts at 4 x 3 = 12.
    EXPECT_EQ(raw[3 * 3 + 0], 0); // rows of 3 bytes a pixel: row 1 starts at 12
    EXPECT_EQ(raw[12], 255);
    // The caller owns the buffer and frees it with delete[].
    delete[] raw;
}

} // namespace
