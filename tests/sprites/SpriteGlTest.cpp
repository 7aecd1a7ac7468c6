// Sprite sheets in every texture format drawn on a headless surface and read back:
// the right module shows at the right place, flipped and clipped; opaque-span masks.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "GameGlFixture.h"
#include "SpriteTestSupport.h"

#include <GLES/gl.h>
#include <cstdlib>

using namespace spritetest;
using datakit::SpriteSheet;

namespace {

// RGBA bytes; Near compares only the first three, so expected colours may be written with three.
const uint8_t RED[4] = {255, 0, 0, 255}, GREEN[4] = {0, 255, 0, 255}, BLUE[4] = {0, 0, 255, 255};

// 64x64: red, green and blue quadrants; the bottom right one is white, except that
// its first row is clear but for its last pixel and its second row is all clear.
SpriteSheet QuadrantSheet(int format)
{
    // Modules 0 to 3 are the four quadrants and module 4 is the whole top half; each module gets
    // an unshifted frame-module and a frame of its own, so frame i shows module i.
    SpriteSheet sheet;
    sheet.exportFormat = format;
    sheet.image.width = sheet.image.height = 64;
    sheet.image.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &sheet.image.pixels[(y * 64 + x) * 4];
            const uint8_t* c = y < 32 ? (x < 32 ? RED : GREEN) : (x < 32 ? BLUE : nullptr);
            uint8_t white[4] = {255, 255, 255, 255};
            if (!c) {
                c = white;
                // Only alpha is cleared: row 32 keeps x 63 opaque, which the mask test reads as
                // span 31 to 31 within module 3.
                if (y == 33 || (y == 32 && x != 63))
                    white[3] = 0;
            }
            std::copy(c, c + 4, p);
        }
    sheet.modules = {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}, {0, 0, 64, 32}};
    for (int i = 0; i < 5; ++i) {
        sheet.fmodules.push_back({i, 0, 0, 0});
        sheet.frames.push_back({i, 1});
    }
    return sheet;
}

bool Near(qvtest::Rgba p, const uint8_t* c, int tolerance)
{
    return std::abs(p.r - c[0]) <= tolerance && std::abs(p.g - c[1]) <= tolerance && std::abs(p.b - c[2]) <= tolerance;
}

// The colour at a logical point.
qvtest::Rgba At(int x, int y)
{
    return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y));
}

class SpriteGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ResetBatcher();
        // Opaque black clear, so any point no sprite covers reads 0, 0, 0.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    GameDirs dirs;
};

} // namespace

TEST_F(SpriteGl, EveryFormatShowsItsModulesRightSideUp)
{
    // Tolerances allow for each format's loss of precision; RGBA8888 must match exactly.
    struct Case {
        int format;
        int tolerance;
    } cases[] = {
        {datakit::SPRITE_RGBA8888, 0}, {datakit::SPRITE_RGBA4444, 17}, {datakit::SPRITE_RGB565, 8}, {datakit::SPRITE_PVRTC, 48},
    };
    for (const Case& c : cases) {
        Sprite s;
        ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(QuadrantSheet(c.format))), 0) << c.format;
        ASSERT_NE(s.GetTextureName(), 0u);
        glClear(GL_COLOR_BUFFER_BIT);
        // Frames 0 to 2 are 32x32 quadrants, so (36, 36), (116, 36) and (196, 36) sit 16 pixels
        // into each; (10, 10) lies above and left of all three.
        s.PaintFrame(0, 20, 20, 0);
        s.PaintFrame(1, 100, 20, 0);
        s.PaintFrame(2, 180, 20, 0);
        // PaintFrame only queues quads; Flush2D draws them before any pixel is read.
        g_lib3DGL->Flush2D();
        EXPECT_TRUE(Near(At(36, 36), RED, c.tolerance)) << c.format;
        EXPECT_TRUE(Near(At(116, 36), GREEN, c.tolerance)) << c.format;
        EXPECT_TRUE(Near(At(196, 36), BLUE, c.tolerance)) << c.format;
        EXPECT_TRUE(Near(At(10, 10), (const uint8_t[]){0, 0, 0}, 0)) << c.format;
    }
}

// The whole sheet drawn once at the screen's top left, at its own size and right
// side up, outside the batch.
TEST_F(SpriteGl, TheWholeSheetIsDrawnOnceAtTheTopLeft)
{
    Sprite s;
    ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGBA8888))), 0);
    // Drawn without Flush2D; the sheet is 64x64, so (80, 10) and (10, 80) fall outside it.
    s.DisplayOnce();
    EXPECT_TRUE(Near(At(10, 10), RED, 0));
    EXPECT_TRUE(Near(At(50, 10), GREEN, 0));
    EXPECT_TRUE(Near(At(10, 50), BLUE, 0));
    EXPECT_TRUE(Near(At(50, 50), (const uint8_t[]){255, 255, 255}, 0));
    EXPECT_TRUE(Near(At(80, 10), (const uint8_t[]){0, 0, 0}, 0)) << "nothing past the sheet";
    EXPECT_TRUE(Near(At(10, 80), (const uint8_t[]){0, 0, 0}, 0));
}

TEST_F(SpriteGl, FlipsClipsAndBlendColoursShowOnScreen)
{
    Sprite s;
    ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGBA8888))), 0);
    // Frame 4 is the 64x32 top half: at x 20, red covers 20 to 51 and green 52 to 83, over rows
    // 100 to 131.
    s.PaintFrame(4, 20, 100, 0);
    s.PaintFrame(4, 164, 100, SPRITE_FLIP_X); // flipped: drawn left of the point
    // With the clip starting at x 316, module 0 painted at 300 keeps only its right part: 308
    // stays black and 324 is red.
    s.SetClipRect(316, 0, 480, 320);
    s.PaintModule(0, 300, 100, 0x7FFF, 0x7FFF, SPRITE_CLIP, 1, 1);
    s.SetBlendColor(0xFF00FFFF); // no red
    s.PaintFrame(4, 20, 200, 0);
    g_lib3DGL->Flush2D();
    EXPECT_TRUE(Near(At(30, 116), RED, 0));
    EXPECT_TRUE(Near(At(74, 116), GREEN, 0));
    // The flipped copy spans 100 to 163 mirrored, so green comes first at 110 and red follows at
    // 154.
    EXPECT_TRUE(Near(At(110, 116), GREEN, 0));
    EXPECT_TRUE(Near(At(154, 116), RED, 0));
    EXPECT_TRUE(Near(At(308, 116), (const uint8_t[]){0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(324, 116), RED, 0));
    // With red taken out by the blend colour, the red half reads black while the green half is
    // unchanged.
    EXPECT_TRUE(Near(At(30, 216), (const uint8_t[]){0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(74, 216), GREEN, 0));
}

TEST_F(SpriteGl, MasksRecordTheOpaqueSpansOfEachRow)
{
    for (int format : {datakit::SPRITE_RGBA8888, datakit::SPRITE_RGBA4444}) {
        Sprite s;
        // The last two arguments choose which modules get masks; with -1, -1 both module 0 and
        // module 3 get one.
        ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(QuadrantSheet(format)), -1, -1), 0);
        const LINEBOUNDS* mask = s.GetModuleMask(3);
        ASSERT_NE(mask, nullptr) << format;
        // Module 3 is the white quadrant: row 0 is opaque only at its x 31, row 1 has no opaque
        // pixel and reads -1, -1, and row 2 spans 0 to 31.
        EXPECT_EQ(mask[0].lineStart, 31);
        EXPECT_EQ(mask[0].lineEnd, 31);
        EXPECT_EQ(mask[1].lineStart, -1);
        EXPECT_EQ(mask[1].lineEnd, -1);
        EXPECT_EQ(mask[2].lineStart, 0);
        EXPECT_EQ(mask[2].lineEnd, 31);
        EXPECT_EQ(s.GetModuleMask(0)[5].lineEnd, 31);
    }
    Sprite some;
    // With 1, 2, only module 2 of the three checked gets a mask.
    ASSERT_EQ(LoadSprite(dirs, some, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGBA8888)), 1, 2), 0);
    EXPECT_EQ(some.GetModuleMask(0), nullptr);
    EXPECT_NE(some.GetModuleMask(2), nullptr);
    EXPECT_EQ(some.GetModuleMask(3), nullptr);
    Sprite none;
    // RGB565 has no alpha, and no module gets a mask even with -1, -1.
    ASSERT_EQ(LoadSprite(dirs, none, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGB565)), -1, -1), 0);
    EXPECT_EQ(none.GetModuleMask(0), nullptr);
}

TEST_F(SpriteGl, TexturesGoBackToThePool)
{
    unsigned name;
    {
        Sprite s;
        ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGB565))), 0);
        name = s.GetTextureName();
    }
    Sprite again;
    ASSERT_EQ(LoadSprite(dirs, again, datakit::BuildSpriteStream(QuadrantSheet(datakit::SPRITE_RGB565))), 0);
    // The texture name left by the destroyed sprite is handed to the next sprite of the same
    // format.
    EXPECT_EQ(again.GetTextureName(), name);
}

// A sheet taller than one upload band, with a masked module across several bands:
// every row's span comes from its own pixels.
TEST_F(SpriteGl, MasksOfATallSheetFollowEveryRow)
{
    SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_RGBA8888;
    sheet.image.width = 64;
    sheet.image.height = 1024;
    sheet.image.pixels.assign(64 * 1024 * 4, 0);
    // Row y is opaque from y % 50 to y % 50 + 10.
    auto first = [](int y) { return y % 50; };
    for (int y = 0; y < 1024; ++y)
        for (int x = first(y); x <= first(y) + 10; ++x)
            sheet.image.pixels[(y * 64 + x) * 4 + 3] = 255;
    sheet.modules = {{0, 200, 64, 640}};
    sheet.fmodules.push_back({0, 0, 0, 0});
    sheet.frames.push_back({0, 1});
    Sprite s;
    ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(sheet), -1, -1), 0);
    const LINEBOUNDS* mask = s.GetModuleMask(0);
    ASSERT_NE(mask, nullptr);
    // Mask row r belongs to sheet row 200 + r, the module's top plus r; row 30, for example, is
    // sheet row 230, opaque from 30 to 40.
    for (int r = 0; r < 640; ++r) {
        ASSERT_EQ(mask[r].lineStart, first(200 + r)) << "row " << r;
        ASSERT_EQ(mask[r].lineEnd, first(200 + r) + 10) << "row " << r;
    }
}
