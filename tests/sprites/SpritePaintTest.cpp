// Sprite streams without texture: loading, checks on what the stream says, and the
// quads that painting queues (position, size, texture window, flips, clipping).
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "SpriteTestSupport.h"

using namespace spritetest;
using datakit::SpriteSheet;

namespace {

class SpritePaint : public ::testing::Test {
protected:
    // Quad counts and Queued() start empty for each test and are emptied after it.
    void SetUp() override { ResetBatcher(); }
    void TearDown() override { g_lib3DGL->ClearQuads(); }
    void Load(Sprite& s, const SpriteSheet& sheet) { ASSERT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(sheet)), 0); }
    GameDirs dirs;
};

} // namespace

TEST_F(SpritePaint, GeometryOnlyStreamLoadsWithoutTexture)
{
    // Animation frames read as frame, time, x offset, y offset and flags; animations as first
    // animation frame and count.
    SpriteSheet sheet = GeometrySheet({{10, 20}, {30, 40}});
    sheet.aframes = {{1, 3, 2, 4, 0}, {0, 9, 0, 0, 0}};
    sheet.anims = {{0, 1}, {1, 1}};
    Sprite s;
    Load(s, sheet);
    EXPECT_EQ(s.GetModuleCount(), 2);
    EXPECT_EQ(s.GetFrameCount(), 2);
    EXPECT_EQ(s.GetAnimCount(), 2);
    EXPECT_EQ(s.getModuleW(1), 30);
    EXPECT_EQ(s.getModuleH(1), 40);
    // An animation frame's time, by animation and frame or by its place in the table.
    EXPECT_EQ(s.GetAFrameTime(0, 0), 3);
    EXPECT_EQ(s.GetAFrameTime(1, 0), 9);
    EXPECT_EQ(s.GetAFrameTime(0), 3);
    EXPECT_EQ(s.GetAFrameTime(1), 9);
    EXPECT_EQ(s.GetAFrameTime(2), 0) << "past the table";
    EXPECT_EQ(s.GetAFrameTime(-1), 0);
    // A sheet with no image has no texture, so the name is 0.
    EXPECT_EQ(s.GetTextureName(), 0u);
}

TEST_F(SpritePaint, ModulesAreCulledOnlyOffScreen)
{
    Sprite s;
    Load(s, GeometrySheet({{10, 10}}));
    // The screen is 480 by 320 here: a 10-pixel module at x 479 still overlaps it and at 480 does
    // not, while at -10 it ends at 0 and is still queued and at -11 it is culled.
    struct Case {
        int x, y;
        bool queued;
    } cases[] = {
        {479, 0, true}, {480, 0, false}, {-10, 0, true}, {-11, 0, false},
        {0, 319, true}, {0, 320, false}, {0, -10, true}, {0, -11, false},
    };
    for (const Case& c : cases) {
        g_lib3DGL->ClearQuads();
        s.PaintModule(0, c.x, c.y, 0x7FFF, 0x7FFF, 0, 1, 1);
        EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, c.queued ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(SpritePaint, HighIndexBitsOfAFrameModuleNameModulesAbove255)
{
    std::vector<std::pair<int, int>> sizes(262, {1, 1});
    sizes[261] = {7, 9};
    SpriteSheet sheet = GeometrySheet(sizes);
    // Flag 0x40 adds 256 to the module byte, so index 5 names module 261, the only 7 by 9 one.
    sheet.fmodules.push_back({5, 0, 0, 0x40});
    sheet.frames.push_back({(int)sheet.fmodules.size() - 1, 1});
    Sprite s;
    Load(s, sheet);
    s.PaintFrame(s.GetFrameCount() - 1, 100, 100, 0);
    auto q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].w, 7);
    EXPECT_EQ(q[0].h, 9);
}

TEST_F(SpritePaint, FlipsMirrorPlacementAndPicture)
{
    SpriteSheet sheet = GeometrySheet({{10, 20}});
    sheet.modules[0].x = 64;
    sheet.modules[0].y = 128;
    sheet.fmodules[0].ox = 5;
    sheet.fmodules[0].oy = 3;
    Sprite s;
    Load(s, sheet);
    // Texture coordinates are texels over 256, with v counted down from 1: the module spans x 64
    // to 74 and rows 128 to 148.
    const float uL = 64 / 256.f, uR = 74 / 256.f, vT = 1 - 128 / 256.f, vB = 1 - 148 / 256.f;
    // Unflipped, the offset (5, 3) is added to (100, 200); a flip subtracts the offset and the
    // module's size instead, e.g. x = 100 - 5 - 10 = 85, and swaps that axis's texture
    // coordinates.
    struct Case {
        int flags;
        int x, y;
        float uL, vT, uR, vB;
    } cases[] = {
        {0, 105, 203, uL, vT, uR, vB},
        {SPRITE_FLIP_X, 100 - 5 - 10, 203, uR, vT, uL, vB},
        {SPRITE_FLIP_Y, 105, 200 - 3 - 20, uL, vB, uR, vT},
        {SPRITE_FLIP_X | SPRITE_FLIP_Y, 85, 177, uR, vB, uL, vT},
    };
    for (const Case& c : cases) {
        g_lib3DGL->ClearQuads();
        s.PaintFrame(0, 100, 200, c.flags);
        auto q = Queued();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].x, c.x) << c.flags;
        EXPECT_EQ(q[0].y, c.y) << c.flags;
        EXPECT_EQ(q[0].w, 10);
        EXPECT_EQ(q[0].h, 20);
        EXPECT_FLOAT_EQ(q[0].uL, c.uL) << c.flags;
        EXPECT_FLOAT_EQ(q[0].vT, c.vT) << c.flags;
        EXPECT_FLOAT_EQ(q[0].uR, c.uR) << c.flags;
        EXPECT_FLOAT_EQ(q[0].vB, c.vB) << c.flags;
    }
}

TEST_F(SpritePaint, NestedFramePaintsInPlaceWithCombinedFlips)
{
    SpriteSheet sheet = GeometrySheet({{10, 20}});
    sheet.fmodules[0].ox = 4;
    // Frame 1 holds frame 0 at (30, 0), flipped horizontally.
    sheet.fmodules.push_back({0, 30, 0, 0x10 | SPRITE_FLIP_X});
    sheet.frames.push_back({1, 1});
    Sprite s;
    Load(s, sheet);
    s.PaintFrame(1, 100, 50, 0);
    s.PaintFrame(1, 100, 50, SPRITE_FLIP_X);
    auto q = Queued();
    ASSERT_EQ(q.size(), 2u);
    // Unflipped outside: frame 0 at 130 drawn flipped, module left of 130 - 4.
    EXPECT_EQ(q[0].x, 130 - 4 - 10);
    EXPECT_GT(q[0].uL, q[0].uR);
    // Flipped outside: frame 0 at 70, flips cancel.
    EXPECT_EQ(q[1].x, 70 + 4);
    EXPECT_LT(q[1].uL, q[1].uR);
}

TEST_F(SpritePaint, OutOfRangeFramesAndModulesPaintNothing)
{
    SpriteSheet sheet = GeometrySheet({{10, 10}});
    sheet.fmodules.push_back({7, 0, 0, 0}); // module 7 does not exist
    sheet.frames.push_back({1, 1});
    Sprite s;
    Load(s, sheet);
    // A frame index equal to the count, -1, a frame naming a missing module, module 1 of a
    // one-module sheet, -1 with clipping, and an animation on a sheet with none each queue
    // nothing.
    s.PaintFrame(s.GetFrameCount(), 0, 0, 0);
    s.PaintFrame(-1, 0, 0, 0);
    s.PaintFrame(1, 0, 0, 0);
    s.PaintModule(1, 0, 0, 10, 10, 0, 1, 1);
    s.PaintModule(-1, 0, 0, 10, 10, SPRITE_CLIP, 1, 1);
    s.PaintAFrame(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}

TEST_F(SpritePaint, ClippedPaintingCutsTheModuleAndShiftsTheTextureWindow)
{
    SpriteSheet sheet = GeometrySheet({{40, 20}, {300, 10}});
    Sprite s;
    Load(s, sheet);
    // The clip box runs from x 100 to 200 and y 50 to 150, right and bottom exclusive: a 40-wide
    // module at 180 keeps 20 pixels.
    s.SetClipRect(100, 50, 200, 150);
    struct Case {
        int module, x, y;
        int qx, qy, qw, qh;
        int offU, offV;
    } cases[] = {
        {0, 80, 60, 100, 60, 20, 20, 20, 0},   // half outside the left edge
        {0, 180, 60, 180, 60, 20, 20, 0, 0},   // half outside the right edge
        {0, 120, 40, 120, 50, 40, 10, 0, 10},  // cut at the top
        {0, 120, 140, 120, 140, 40, 10, 0, 0}, // cut at the bottom
        {1, 0, 60, 100, 60, 100, 10, 100, 0},  // wider than 255: cut like any other
    };
    for (const Case& c : cases) {
        g_lib3DGL->ClearQuads();
        s.PaintModule(c.module, c.x, c.y, 0x7FFF, 0x7FFF, SPRITE_CLIP, 1, 1);
        auto q = Queued();
        ASSERT_EQ(q.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(q[0].x, c.qx);
        EXPECT_EQ(q[0].y, c.qy);
        EXPECT_EQ(q[0].w, c.qw);
        EXPECT_EQ(q[0].h, c.qh);
        // Module 1 starts at texel 40 here, and the texture window moves by as many pixels as were
        // cut off the left or the top.
        int moduleX = c.module == 0 ? 0 : 40;
        EXPECT_FLOAT_EQ(q[0].uL, (moduleX + c.offU) / 256.f);
        EXPECT_FLOAT_EQ(q[0].vT, 1 - c.offV / 256.f);
    }
    g_lib3DGL->ClearQuads();
    // Starting at 201, or ending at 98 when drawn from 59, the module lies wholly outside the clip
    // box.
    s.PaintModule(0, 201, 60, 0x7FFF, 0x7FFF, SPRITE_CLIP, 1, 1);
    s.PaintModule(0, 59, 60, 0x7FFF, 0x7FFF, SPRITE_CLIP, 1, 1);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}

TEST_F(SpritePaint, AnimationFrameOffsetsApplyWithTheClipFlag)
{
    SpriteSheet sheet = GeometrySheet({{10, 10}});
    sheet.aframes = {{0, 1, 6, 2, 0}};
    sheet.anims = {{0, 1}};
    Sprite s;
    Load(s, sheet);
    // Without SPRITE_CLIP the animation frame's offset (6, 2) is not added; with it the quad moves
    // to (106, 102).
    s.PaintAFrame(0, 0, 100, 100, 0, 0, 0);
    s.PaintAFrame(0, 0, 100, 100, SPRITE_CLIP, 0, 0);
    auto q = Queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].x, 100);
    EXPECT_EQ(q[1].x, 106);
    EXPECT_EQ(q[1].y, 102);
}

TEST_F(SpritePaint, FrameRectangleKeepsItsWidthWhenALaterModuleStartsFurtherLeft)
{
    SpriteSheet sheet = GeometrySheet({{10, 10}, {4, 4}});
    // Module 0 at offset 5 covers 105 to 115 and module 1 at offset 0 covers 100 to 104; the
    // expected rectangle is 100 to 110, so module 1 moves the left edge while the width stays at
    // module 0's 10.
    sheet.fmodules = {{0, 5, 0, 0}, {1, 0, 0, 0}};
    sheet.frames = {{0, 2}};
    Sprite s;
    Load(s, sheet);
    int rc[4];
    s.ComputeFrameRect(rc, 0, 100, 50, 0, 0, 0);
    EXPECT_EQ(rc[0], 100);
    EXPECT_EQ(rc[2], 110);
    int w, h;
    s.ComputeFrameWH(0, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
}

// The box queries that the game's painting leaves to other callers, a row each, on
// a sheet whose animation frame shows frame 1 (module 1, 30 x 40, at its origin).
TEST_F(SpritePaint, LesserBoxQueriesGiveTheirDefinedRectangles)
{
    SpriteSheet sheet = GeometrySheet({{10, 20}, {30, 40}});
    sheet.aframes = {{1, 3, 2, 4, 0}};
    sheet.anims = {{0, 1}};
    Sprite s;
    Load(s, sheet);
    // GetModuleRect's right and bottom are the origin plus the size times 256; ComputeAFrameRect
    // puts frame 1's 30 by 40 box at (100, 50) less the hotspot (5, 6), giving 95, 44, 125, 84, or
    // 100 - 5 - 30 = 65 to 95 flipped in x, with the offset (2, 4) not added.
    struct Row {
        const char* query;
        std::function<void(int*)> run;
        std::vector<int> rect;
    } rows[] = {
        {"GetModuleRect: the size's low byte in 256ths", [&](int* rc) { s.GetModuleRect(rc, 1, 100, 50, SPRITE_FLIP_X); },
         {100, 50, 100 + 30 * 256, 50 + 40 * 256}},
        {"ComputeAFrameRect: the frame's box less the hotspot, offsets not applied",
         [&](int* rc) { s.ComputeAFrameRect(rc, 0, 0, 100, 50, 0, 5, 6); }, {95, 44, 125, 84}},
        {"ComputeAFrameRect: flipped in x", [&](int* rc) { s.ComputeAFrameRect(rc, 0, 0, 100, 50, SPRITE_FLIP_X, 5, 6); },
         {65, 44, 95, 84}},
    };
    for (const Row& row : rows) {
        // Filled with -1, so an entry a query leaves unset fails the comparison.
        int rc[4] = {-1, -1, -1, -1};
        row.run(rc);
        EXPECT_EQ(std::vector<int>(rc, rc + 4), row.rect) << row.query;
    }
}

TEST_F(SpritePaint, BadTablesAreRefused)
{
    // Each case spoils one table of the same valid sheet: frame 0 asking for 5 frame-modules, an
    // animation of 2 over a one-entry table, a nested frame naming itself or a pair naming each
    // other, no modules, or an 8192-wide RGBA8888 image.
    struct Case {
        const char* what;
        void (*spoil)(SpriteSheet&);
        int rc;
    } cases[] = {
        {"frame past the frame-module table", [](SpriteSheet& s) { s.frames[0] = {0, 5}; }, SPRITE_ERR_RANGE},
        {"animation past its table", [](SpriteSheet& s) { s.anims = {{0, 2}}; }, SPRITE_ERR_RANGE},
        {"frame nested in itself", [](SpriteSheet& s) { s.fmodules[1] = {1, 0, 0, 0x10}; }, SPRITE_ERR_CYCLE},
        {"two frames nested in each other",
         [](SpriteSheet& s) {
             s.fmodules[0] = {1, 0, 0, 0x10};
             s.fmodules[1] = {0, 0, 0, 0x10};
         },
         SPRITE_ERR_CYCLE},
        {"no modules", [](SpriteSheet& s) { s.modules.clear(); }, SPRITE_ERR_NO_MODULES},
        {"huge texture", [](SpriteSheet& s) {
             s.exportFormat = datakit::SPRITE_RGBA8888;
             s.image.width = 8192;
         },
         SPRITE_ERR_TEXTURE},
    };
    for (const Case& c : cases) {
        SpriteSheet sheet = GeometrySheet({{10, 10}, {5, 5}});
        sheet.aframes = {{0, 1, 0, 0, 0}};
        sheet.anims = {{0, 1}};
        // spoil runs after the valid defaults are set, so each case changes only its own table.
        c.spoil(sheet);
        Sprite s;
        EXPECT_EQ(LoadSprite(dirs, s, datakit::BuildSpriteStream(sheet)), c.rc) << c.what;
    }
}

TEST_F(SpritePaint, EveryTruncatedStreamFails)
{
    SpriteSheet sheet = GeometrySheet({{10, 10}, {5, 5}});
    sheet.aframes = {{0, 1, 0, 0, 0}};
    sheet.anims = {{0, 1}};
    std::vector<uint8_t> bytes = datakit::BuildSpriteStream(sheet);
    // Every prefix, from 0 bytes to one byte short of the whole stream, must load with a negative
    // code.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Sprite s;
        EXPECT_LT(LoadSprite(dirs, s, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n)), 0) << n;
    }
}
