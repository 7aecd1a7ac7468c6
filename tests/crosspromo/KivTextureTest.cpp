// Cover textures: the size they are drawn at between their own and the target
// size, their texture coordinates, the mirror image, the dimming under the network
// band, the projected touch box, and the pixel conversions.
#include "KivDrawFixture.h"

#include "ByteWriter.h"
#include "PngWriter.h"
#include "crosspromo/KivTexture.h"
#include "osp/Io.h"

#include <memory>

namespace {

using qvtest::ReadPixel;

// Reads a point of the cover-flow test projection: one unit a pixel, origin at the
// centre of the 320x480 viewport, y up.
qvtest::Rgba CoverPixel(int x, int y)
{
    // Shifts the centred coordinates by half the viewport and flips y against its height: point
    // (0, 0) reads column 160, row 480 - 1 - 240 = 239, and a larger y reads a smaller row.
    return ReadPixel(160 + x, Graphics2D::VIEWPORT_H - 1 - (240 + y), Graphics2D::VIEWPORT_H);
}

class KivTextureTest : public kivtest::KivDrawTest {
protected:
    void SetUp() override
    {
        KivDrawTest::SetUp();
        // Over the whole viewport, this orthographic box of 320 by 480 units gives one unit per
        // pixel with the origin at the centre, which is what CoverPixel assumes.
        glViewport(0, 0, KivTexture::SCREEN_W, KivTexture::SCREEN_H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(-160, 160, -240, 240, 0, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        // Puts the projection back to identity and leaves the modelview matrix current before the
        // base fixture tears down.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        KivDrawTest::TearDown();
    }
    // A cover loaded from an image record (u8 type 0, s32 length, PNG) of a red
    // picture, or of bytes that are not a PNG.
    std::unique_ptr<KivTexture> Cover(int w, int h, bool landscape, bool broken = false)
    {
        std::vector<uint8_t> png = datakit::BuildPng(
            datakit::MakePng(w, h, datakit::PngImage::RGB, [](int, int) -> uint32_t { return 0xFFFF0000; }));
        // Every byte becomes 7 but the length stays, so the record's type and length still frame
        // the payload, which is no longer a PNG.
        if (broken)
            png.assign(png.size(), 7);
        datakit::ByteWriter record;
        record.u8(0);
        record.s32((int32_t)png.size());
        record.bytes(png);
        m_dirs.Put("/Res/cover.rec", record.data());
        Osp::Io::File file;
        EXPECT_EQ(file.Construct("/Res/cover.rec", "rb"), Osp::Base::E_SUCCESS);
        // The third argument chooses landscape (1) or portrait (0); the unique_ptr owns the
        // returned texture.
        return std::unique_ptr<KivTexture>(loadTexture(&file, nullptr, landscape ? 1 : 0, 0));
    }
    // Lit columns of one row of the viewport.
    static int LitWidth(int y)
    {
        // A red cover lights a column when its red passes 100, so the count over x from -160 to
        // 159 is the cover's drawn width in pixels.
        int lit = 0;
        for (int x = -160; x < 160; ++x)
            lit += CoverPixel(x, y).r > 100;
        return lit;
    }
};

TEST_F(KivTextureTest, LoadsThePictureWithItsSize)
{
    auto cover = Cover(169, 255, false);
    ASSERT_NE(cover->text, nullptr);
    EXPECT_NE(cover->spriteTexture, 0u);
    EXPECT_FLOAT_EQ(cover->width, 169);
    EXPECT_FLOAT_EQ(cover->height, 255);
    // The size comes from the PNG, and the cover was loaded as portrait.
    EXPECT_FALSE(cover->isLandScape());
}

TEST_F(KivTextureTest, DrawsAtItsOwnSizeThenAtTheTargetSize)
{
    auto cover = Cover(169, 255, false);
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 0);
    // At t 0 the centre row is lit across the picture's own 169 columns; the tolerance of 2 allows
    // for the edges' rasterising.
    EXPECT_NEAR(LitWidth(0), 169, 2);
    glClear(GL_COLOR_BUFFER_BIT);
    // Target width 169 x 255 / 169 = 255; the texture reaches 169 / 255 across, so
    // the picture fills the quad up to its right edge.
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 1);
    EXPECT_NEAR(LitWidth(50), 255, 2);
    EXPECT_GT(CoverPixel(120, 50).r, 200);
    EXPECT_EQ(CoverPixel(0, -60).r, 0); // target height 169, moved down by 43
    glClear(GL_COLOR_BUFFER_BIT);
    // t is clamped.
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 7);
    EXPECT_NEAR(LitWidth(50), 255, 2);
    glClear(GL_COLOR_BUFFER_BIT);
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, -3);
    EXPECT_NEAR(LitWidth(0), 169, 2);
}

TEST_F(KivTextureTest, TheTopEdgeIsPulledInAndTheMirrorFades)
{
    auto cover = Cover(169, 255, false);
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 0);
    // The edge at -127.5 is drawn at -114.75.
    EXPECT_GT(CoverPixel(0, -110).r, 200);
    // -120 lies between the drawn edge at -114.75 and the picture's edge at -127.5, so it stays
    // dark; 130 is past the other edge at 127.5 and is dark without the mirror.
    EXPECT_EQ(CoverPixel(0, -120).r, 0);
    EXPECT_EQ(CoverPixel(0, 130).r, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    cover->paint(0, 0, 0, 1, 0, 1, 1, true, 0);
    const int nearEdge = CoverPixel(0, 130).r, far = CoverPixel(0, 230).r;
    // With the mirror on, the row just past the edge is about half red (125 of 255), and near 230
    // it has faded below 30.
    EXPECT_NEAR(nearEdge, 125, 8);
    EXPECT_LT(far, 30);
}

TEST_F(KivTextureTest, LightAndTheNetworkBandDarkenTheCover)
{
    auto cover = Cover(64, 64, false);
    cover->paint(0, 0, 0, 1, 0, 1, 0.25f, false, 0);
    // A light of 0.25 scales full red 255 to about 64.
    EXPECT_NEAR(CoverPixel(0, 0).r, 64, 2);
    cKiv* kiv = Controller();
    kiv->showNETError = true;
    kiv->m_error_force_blackScreen = true;
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 0);
    // With the network band shown and the black screen forced, full light gives about half red,
    // 128.
    EXPECT_NEAR(CoverPixel(0, 0).r, 128, 2);
}

TEST_F(KivTextureTest, TheTouchBoxIsProjectedAfterEveryPaint)
{
    auto cover = Cover(169, 255, false);
    cover->paint(0, 0, 0, 1, 0, 1, 1, false, 0);
    // Box 169 x 255 moved by (169 - 255) / 2 = -43: corners (-84, -170) ... (84, 84).
    const float expected[4][2] = {{76, 410}, {244, 410}, {76, 156}, {244, 156}};
    const float* got[4] = {cover->p1, cover->p2, cover->p3, cover->p4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i][0], expected[i][0], 0.01) << i;
        EXPECT_NEAR(got[i][1], expected[i][1], 0.01) << i;
    }
    // (160, 300) lies inside both ranges; x 20 is left of 76, and y 440 is below 410.
    EXPECT_TRUE(cover->pointInRect(160, 300));
    EXPECT_FALSE(cover->pointInRect(20, 300));
    EXPECT_FALSE(cover->pointInRect(160, 440));
    // A landscape box is turned.
    auto wide = Cover(255, 169, true);
    ASSERT_TRUE(wide->isLandScape());
    wide->paint(0, 0, 0, 1, 0, 1, 1, false, 0);
    // The portrait box spans 168 (244 - 76) for 169 columns, and the turned box spans 254 along
    // its 255-wide side.
    EXPECT_NEAR(wide->p2[0] - wide->p1[0], 254, 0.01);
    // No taps while the library closes.
    Controller()->m_iState = KIV_STATE_END;
    EXPECT_FALSE(cover->pointInRect(160, 300));
}

TEST_F(KivTextureTest, ProjectionOfOnePoint)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float noW[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const int viewport[4] = {10, 20, 100, 200};
    float x = 0, y = 0, z = 0;
    // With identity matrices the window point is 10 + (0.5 + 1) / 2 x 100 = 85, 20 + (-0.5 + 1) /
    // 2 x 200 = 70, and z = (0 + 1) / 2 = 0.5.
    ASSERT_EQ(KivTexture::gluProject(0.5f, -0.5f, 0, identity, identity, viewport, &x, &y, &z), 1);
    EXPECT_FLOAT_EQ(x, 85);
    EXPECT_FLOAT_EQ(y, 70);
    EXPECT_FLOAT_EQ(z, 0.5f);
    // The projection's last row is zero, so w is 0 and the call returns 0.
    EXPECT_EQ(KivTexture::gluProject(0.5f, -0.5f, 0, identity, noW, viewport, &x, &y, &z), 0);
    // The matrix is column-major with the translation (3, 4, 5) in its last four values, so (1, 2,
    // 3, 1) maps to (4, 6, 8, 1).
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
    const float in[4] = {1, 2, 3, 1};
    float out[4];
    KivTexture::transform_point(out, translate, in);
    EXPECT_FLOAT_EQ(out[0], 4);
    EXPECT_FLOAT_EQ(out[1], 6);
    EXPECT_FLOAT_EQ(out[2], 8);
    EXPECT_FLOAT_EQ(out[3], 1);
}

TEST_F(KivTextureTest, APictureThatDoesNotLoadDrawsNothing)
{
    auto cover = Cover(64, 64, false, true);
    EXPECT_EQ(cover->text, nullptr);
    EXPECT_EQ(cover->spriteTexture, 0u);
    EXPECT_FLOAT_EQ(cover->width, 0);
    // A cover that did not load draws nothing even with the mirror on and t at 1.
    cover->paint(0, 0, 0, 1, 0, 1, 1, true, 1);
    EXPECT_EQ(LitWidth(0), 0);
    KivTexture none(nullptr, false, 0);
    EXPECT_EQ(none.text, nullptr);
}

TEST_F(KivTextureTest, PixelConversions)
{
    uint8_t px[2 * 2 * 4] = {255, 255, 255, 0, 16, 32, 48, 255, 8, 8, 8, 8, 0, 0, 0, 0};
    int internal = 0, format = 0, type = 0;
    uint8_t copy[sizeof px];
    memcpy(copy, px, sizeof px);
    // Mode 3 packs the four pixels of px into 5551 at 2 bytes each (8 in all): 255, 255, 255, 0
    // gives 31 << 11 | 31 << 6 | 31 << 1 | 0 = 65534, and 16, 32, 48, 255 gives 2, 4 and 6 (each
    // value >> 3) with alpha bit 1.
    EXPECT_EQ(KivTexture::ConvertToFormat(copy, 2, 3, &internal, &format, &type), 8);
    uint16_t first, second;
    memcpy(&first, copy, 2);
    memcpy(&second, copy + 2, 2);
    EXPECT_EQ(first, 65534);
    EXPECT_EQ(second, (2 << 11 | 4 << 6 | 6 << 1 | 1));
    EXPECT_EQ(type, GL_UNSIGNED_SHORT_5_5_5_1);
    EXPECT_EQ(format, GL_RGBA);

    memcpy(copy, px, sizeof px);
    // Mode 2 drops alpha and keeps 3 bytes a pixel, 12 in all.
    EXPECT_EQ(KivTexture::ConvertToFormat(copy, 2, 2, &internal, &format, &type), 12);
    const uint8_t rgb[6] = {255, 255, 255, 16, 32, 48};
    EXPECT_EQ(memcmp(copy, rgb, 6), 0);
    EXPECT_EQ(internal, GL_RGB);

    memcpy(copy, px, sizeof px);
    type = 0;
    // Mode 1 returns 0 and leaves both the pixels and type as they were; mode 0 reports the
    // unchanged 16 bytes.
    EXPECT_EQ(KivTexture::ConvertToFormat(copy, 2, 1, &internal, &format, &type), 0);
    EXPECT_EQ(memcmp(copy, px, sizeof px), 0);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(KivTexture::ConvertToFormat(copy, 2, 0, &internal, &format, &type), 16);
    EXPECT_EQ(KivTexture::ConvertToFormat(copy, 1 << 20, 0, &internal, &format, &type), 0);

    memcpy(copy, px, sizeof px);
    // Keeps each channel's top four bits: 255, 255, 255, 0 gives 0xFFF0, and 16, 32, 48, 255 gives
    // 0x123F.
    KivTexture::RGBA8888toRGBA4444(copy, 4);
    memcpy(&first, copy, 2);
    memcpy(&second, copy + 2, 2);
    EXPECT_EQ(first, 0xFFF0);
    EXPECT_EQ(second, 0x123F);
}

} // namespace
