// The library's sprites: loading ".bsprite" files with their PNG, frame modules and
// their mirroring, nested frames, animations and their timers, tints, and indexes
// from the file that point nowhere.
#include "KivDrawFixture.h"

#include <functional>

#include "ByteWriter.h"
#include "crosspromo/KivImage.h"

namespace {

using datakit::KivSprite;
using kivtest::ScreenPixel;

// Texture coordinates are module pixels divided by these sizes, in 16.16 fixed point, so the 4x2
// module 0 spans u 4/16 = 16384 and v 2/8 = 16384.
enum { TEX_W = 16, TEX_H = 8 };

// Modules: 0 a 4x2 block (columns 0-1 red, 2-3 blue), 1 a 2x2 block, 2-4 strips of
// widths 1, 2, 3 that tell the animation frames apart.
// Frames: 0 module 0 at (3, 5); 1 frame 0 nested at (10, 0), mirrored; 2 names
// itself; 3 starts past the frame-module table; 4 names a missing module; 5-7 the
// strips; 8 module 0 twice.
// Animations: 0 one frame; 1 frames 5, 6, 7 for 3, 1, 1 paints.
KivSprite TestSprite(int frame0Flags = 0)
{
    KivSprite s;
    // Each module is x, y, width, height on the texture; module 4 starts at x 5, so its left u is
    // 5/16 of 65536 = 20480.
    s.modules = {{0, 0, 4, 2}, {8, 0, 2, 2}, {0, 4, 1, 1}, {2, 4, 2, 1}, {5, 4, 3, 1}};
    // A frame module is a module index (a frame index with 0x10), x and y offset, and flags; bit 1
    // mirrors across and bit 2 up and down, and frame0Flags lands on frame 0's only entry.
    s.fmodules = {{0, 3, 5, frame0Flags}, {0, 10, 0, 0x10 | 1}, {2, 0, 0, 0x10}, {99, 0, 0, 0},
                  {2}, {3}, {4}, {0}, {0, 10, 0}};
    // A frame is its first frame module and their count; frame 8 takes entries 7 and 8, both
    // naming module 0.
    s.frames = {{0, 1}, {1, 1}, {2, 1}, {40, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}};
    // An animation frame is frame, paint count, x and y offset, and flags; the last one, frame 7
    // at (20, 30) mirrored, is the one SettingTheAnimationCursor paints.
    s.aframes = {{0, 1}, {5, 3}, {6, 1}, {7, 1, 20, 30, 1}};
    // An animation is its first animation frame and their count, so animation 1 covers entries 1
    // to 3.
    s.anims = {{0, 1}, {1, 3}};
    s.image = kivtest::Picture(TEX_W, TEX_H, [](int x, int) -> uint32_t {
        return x < 2 ? 0xFF0000 : (x < 8 ? 0x0000FF : 0x00FF00);
    });
    return s;
}

class SpriteTest : public kivtest::KivDrawTest {
protected:
    // These read the fixture's Graphics2D buffers directly; Clear zeroes the quad count so a check
    // sees only what the next paint adds.
    int Quads() const { return (int)m_g2d.m_nNumQuads; }
    const VertexQuadrateShort& Vtx(int i) const { return m_g2d.m_pVtxBuffer[i]; }
    const TexQuadrateFixed& Tex(int i) const { return m_g2d.m_pTexBuffer[i]; }
    void Clear() { m_g2d.m_nNumQuads = 0; }

    ASpriteKiv m_sprite;
};

TEST_F(SpriteTest, LoadsTablesAndTheImage)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    EXPECT_EQ(m_sprite.nModules, 5);
    EXPECT_EQ(m_sprite.nFModules, 9);
    EXPECT_EQ(m_sprite.nFrames, 9);
    EXPECT_EQ(m_sprite.nAFrames, 4u);
    EXPECT_EQ(m_sprite.nAnims, 2);
    EXPECT_EQ(m_sprite._fmodules[1].flags, 0x11);
    EXPECT_EQ(m_sprite._aframes[3].oY, 30);
    EXPECT_EQ(m_sprite.FModuleOX(0), 3);
    EXPECT_EQ(m_sprite.FModuleOY(0), 5);
    // Index 9 is past the nine frame modules and gives 0 rather than a value read out of range.
    EXPECT_EQ(m_sprite.FModuleOX(9), 0);
    ASSERT_NE(m_sprite.img, nullptr);
    EXPECT_NE(m_sprite.getTextureName(), 0u);
    EXPECT_EQ(m_sprite.m_glTextureWidth, (uint32_t)TEX_W);
    EXPECT_EQ(m_sprite.m_glTextureHeight, (uint32_t)TEX_H);
}

TEST_F(SpriteTest, AMissingImageStillLoadsButPaintsNothing)
{
    // Without its image the tables still load, every paint adds no quad, and a name with no file
    // at all gives ERR_OPEN.
    ASSERT_EQ(Load(m_sprite, "s", TestSprite(), false), 0);
    EXPECT_EQ(m_sprite.img, nullptr);
    EXPECT_EQ(m_sprite.nFrames, 9);
    m_sprite.PaintFrame(0, 0, 0, 0, 0, 1);
    m_sprite.PaintModule(0, 0, 0, 0, 4, 2, 0);
    m_sprite.PaintAnimation(1, 0, 0, 0, 0);
    EXPECT_EQ(Quads(), 0);
    EXPECT_EQ(m_sprite.loadSprite("nothing", "/Res/kiv", true), ASpriteKiv::ERR_OPEN);
}

TEST_F(SpriteTest, ACutDescriptionGivesTheCodeOfTheSectionItEndsIn)
{
    const KivSprite s = TestSprite();
    const std::vector<uint8_t> whole = datakit::BuildBSprite(s);
    // The test counts the file as one byte, then per section a 2-byte count and records of 10, 8,
    // 12 and 10 bytes: modules end at 1+2+50 = 53, frame modules at 127, frames at 237, animation
    // frames at 279.
    const size_t modulesEnd = 1 + 2 + 10 * s.modules.size();
    const size_t fmodulesEnd = modulesEnd + 2 + 8 * s.fmodules.size();
    const size_t framesEnd = fmodulesEnd + 2 + 12 * s.frames.size();
    const size_t aframesEnd = framesEnd + 2 + 10 * s.aframes.size();
    // A cut inside a section, or inside the count that opens it (53+1), gives that section's code;
    // a cut exactly at a section's end gives the next section's code, because its count is
    // missing; the whole file gives 0.
    const struct {
        size_t size;
        int code;
    } cases[] = {{0, ASpriteKiv::ERR_MODULES},       {2, ASpriteKiv::ERR_MODULES},
                 {modulesEnd - 1, ASpriteKiv::ERR_MODULES}, {modulesEnd + 1, ASpriteKiv::ERR_FMODULES},
                 {fmodulesEnd - 3, ASpriteKiv::ERR_FMODULES}, {fmodulesEnd, ASpriteKiv::ERR_FRAMES},
                 {framesEnd - 1, ASpriteKiv::ERR_FRAMES},  {framesEnd + 5, ASpriteKiv::ERR_AFRAMES},
                 {aframesEnd, ASpriteKiv::ERR_ANIMS},      {whole.size() - 1, ASpriteKiv::ERR_ANIMS},
                 {whole.size(), 0}};
    std::filesystem::create_directories(m_dirs.Host("/Res/kiv/cut"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case rewrites the same file shorter, and a fresh sprite loads it, so nothing
        // carries over from the previous case.
        m_dirs.Put("/Res/kiv/cut/sprite.bsprite", std::vector<uint8_t>(whole.begin(), whole.begin() + c.size));
        ASpriteKiv sprite;
        EXPECT_EQ(sprite.loadSprite("cut", "/Res/kiv", false), c.code);
        // The sections before the cut stay; the cut one is dropped.
        if (c.code == ASpriteKiv::ERR_FRAMES) {
            EXPECT_EQ(sprite.nModules, 5);
            EXPECT_EQ(sprite.nFModules, 9);
            EXPECT_EQ(sprite.nFrames, 0);
            EXPECT_EQ(sprite._frames_nfm, nullptr);
        }
    }
}

// Where a frame module with offset (3, 5) over the 4x2 module lands, painted at
// (100, 200), and whether its pixels run backwards, for each pair of flags.
TEST_F(SpriteTest, MirroringFollowsTheCallersAndTheFrameModulesFlags)
{
    const struct {
        unsigned caller;
        int fmodule;
        int left, top;
        bool reversedX, reversedY;
    } cases[] = {
        {0, 0, 103, 205, false, false}, {1, 0, 97, 205, true, false}, {0, 1, 107, 205, true, false},
        {1, 1, 93, 205, false, false},  {2, 0, 103, 193, false, true}, {0, 2, 103, 205, false, true},
        {2, 2, 103, 193, false, false}, {3, 3, 93, 193, false, false},
    };
    // Across: a caller's flip places the module at 100-3-4 = 93, and a net flip of the texture
    // (caller's bit XOR the frame module's) then moves it one width right, so caller 1 lands at 97
    // and frame module 1 alone at 103+4 = 107; down: the caller's flip gives 200-5-2 = 193 with no
    // further move.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "caller " << c.caller << " frame module " << c.fmodule);
        ASpriteKiv sprite;
        ASSERT_EQ(Load(sprite, "m" + std::to_string(c.caller) + std::to_string(c.fmodule), TestSprite(c.fmodule)), 0);
        Clear();
        sprite.PaintFrame(0, 100, 200, 0, c.caller, 1);
        ASSERT_EQ(Quads(), 1);
        EXPECT_EQ(Vtx(0).UL.x, c.left);
        EXPECT_EQ(Vtx(0).UR.x, c.left + 4);
        EXPECT_EQ(Vtx(0).UL.y, c.top);
        EXPECT_EQ(Vtx(0).DL.y, c.top + 2);
        // A reversed run swaps the left and right u; 4/16 of 65536 is 16384.
        const int uLeft = c.reversedX ? 16384 : 0, uRight = c.reversedX ? 0 : 16384; // 4 / 16
        EXPECT_EQ(Tex(0).UL.x.value, uLeft);
        EXPECT_EQ(Tex(0).UR.x.value, uRight);
        const int vTop = c.reversedY ? 16384 : 0, vBottom = c.reversedY ? 0 : 16384; // 2 / 8
        EXPECT_EQ(Tex(0).UL.y.value, vTop);
        EXPECT_EQ(Tex(0).DL.y.value, vBottom);
    }
}

TEST_F(SpriteTest, AMirroredModuleShowsItsPixelsBackwards)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    m_sprite.PaintModule(0, 100, 200, 0, 4, 2, 0);
    // Mirrored, the module covers 104 to 107 with its columns swapped: blue from 104, red at 107,
    // nothing at 102 or 109.
    m_sprite.PaintModule(0, 100, 300, 0, 4, 2, ASpriteKiv::FLAG_FLIP_X);
    m_g2d.Flush();
    EXPECT_GT(ScreenPixel(100, 200).r, 200);
    EXPECT_GT(ScreenPixel(103, 200).b, 200);
    // A module mirrored on its own moves one width right: the frame module that
    // names it moves it back.
    EXPECT_EQ(ScreenPixel(102, 300).b, 0);
    EXPECT_GT(ScreenPixel(104, 300).b, 200);
    EXPECT_GT(ScreenPixel(107, 300).r, 150);
    EXPECT_EQ(ScreenPixel(109, 300).r, 0);
}

TEST_F(SpriteTest, NestedFramesCombineFlagsAndEndWhereTheyNameThemselves)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // Frame 0 is painted with the nested entry's offset and flip as the caller's: 110-3-4 = 103,
    // then +4 for the net flip gives 107, with u reversed.
    m_sprite.PaintFrame(1, 100, 200, 0, 0, 1);
    ASSERT_EQ(Quads(), 1);
    // Frame 0 at (110, 200) with the nested entry's horizontal flag.
    EXPECT_EQ(Vtx(0).UL.x, 107);
    EXPECT_EQ(Tex(0).UL.x.value, 16384);
    Clear();
    // Frame 2's only entry names frame 2 again, and the paint ends with no quad.
    m_sprite.PaintFrame(2, 0, 0, 0, 0, 1);
    EXPECT_EQ(Quads(), 0);
}

TEST_F(SpriteTest, IndexesThatPointNowherePaintNothing)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // Frame 3 starts at entry 40 of 9, frame 4 names module 99, and 9, -1 and 65535 fall outside
    // the nine frames.
    for (int frame : {3, 4, 9, -1, 65535})
        m_sprite.PaintFrame(frame, 0, 0, 0, 0, 1);
    // Frame 0 has one frame module, so index 1 is past it.
    m_sprite.PaintFModule(0, 1, 0, 0, 0, 0, 0, 0);
    m_sprite.PaintFModule(0, -1, 0, 0, 0, 0, 0, 0);
    m_sprite.PaintModule(5, 0, 0, 0, 4, 4, 0);
    m_sprite.PaintModule(-1, 0, 0, 0, 4, 4, 0);
    // Animation 2 is past the two animations, animation frame 3 is past animation 1's three, and
    // 1000 is past every animation frame.
    m_sprite.PaintAnimation(2, 0, 0, 0, 0);
    m_sprite.PaintAnimationFrame(1, 3, 0, 0, 0, 0);
    m_sprite.SetCurrAFrame(1000);
    m_sprite.PaintAnimation(0, 0, 0, 0);
    EXPECT_EQ(Quads(), 0);
}

TEST_F(SpriteTest, APaintedModuleIsCutToTheModule)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // A 100x100 request is cut to the module's 4x2 and ends at (14, 12); a 3x1 request ends at x
    // 13 with u 3/16 = 12288.
    m_sprite.PaintModule(0, 10, 10, 0, 100, 100, 0);
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(Vtx(0).DR.x, 14);
    EXPECT_EQ(Vtx(0).DR.y, 12);
    m_sprite.PaintModule(0, 10, 10, 0, 3, 1, 0);
    ASSERT_EQ(Quads(), 2);
    EXPECT_EQ(Vtx(1).DR.x, 13);
    EXPECT_EQ(Tex(1).UR.x.value, 3 * 65536 / 16);
    // A zero or negative width or height adds no quad.
    m_sprite.PaintModule(0, 10, 10, 0, 0, 2, 0);
    m_sprite.PaintModule(0, 10, 10, 0, 4, -1, 0);
    EXPECT_EQ(Quads(), 2);
}

TEST_F(SpriteTest, ATintColoursTheNextModuleOnly)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // 0.5, 1 and 0.25 of 255 truncate to 127, 255 and 63, packed as red, green, blue bytes; frame
    // 8's second module is white again.
    m_sprite.setColor({0.5f, 1.0f, 0.25f});
    m_sprite.PaintFrame(8, 0, 0, 0, 0, 1);
    ASSERT_EQ(Quads(), 2);
    EXPECT_EQ(m_g2d.m_pColor[0], 127 << 16 | 255 << 8 | 63);
    EXPECT_EQ(m_g2d.m_pColor[1], 0xFFFFFF);
    // Sprites paint opaque: nothing sets the alpha latch.
    EXPECT_EQ(m_g2d.m_pTexID[0], 0u);
    EXPECT_FLOAT_EQ(m_sprite.getColor().y, 1.0f);
}

TEST_F(SpriteTest, AnimationTimersCountTheFrameBeingLeft)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // Frames 5, 6, 7 draw strips 1, 2 and 3 wide; times 3, 1, 1.
    const int widths[] = {1, 1, 1, 2, 2, 2, 3, 1, 2, 2, 2, 3};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        Clear();
        m_sprite.PaintAnimation(1, 50, 60, 0, 0);
        ASSERT_EQ(Quads(), 1);
        EXPECT_EQ(Vtx(0).UR.x - Vtx(0).UL.x, widths[i]);
        // The animation frame's own offset is not applied.
        EXPECT_EQ(Vtx(0).UL.x, 50);
        EXPECT_EQ(m_sprite.isAnimationEnded(), i == 6 || i == 11);
    }
}

TEST_F(SpriteTest, SettingTheAnimationCursor)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // The index counts within the animation, so 1 is absolute 1+1 = 2; 3 is past its three frames
    // and falls back to absolute 1, marked ended; -1 also gives 1; animation 5 does not exist and
    // leaves the current animation at 1.
    m_sprite.SetCurrAnimation(1, 1);
    EXPECT_EQ(m_sprite.currentAFrame, 2);
    EXPECT_FALSE(m_sprite.isAnimationEnded());
    m_sprite.SetCurrAnimation(1, 3);
    EXPECT_EQ(m_sprite.currentAFrame, 1);
    EXPECT_TRUE(m_sprite.isAnimationEnded());
    m_sprite.SetCurrAnimation(1, -1);
    EXPECT_EQ(m_sprite.currentAFrame, 1);
    m_sprite.SetCurrAnimation(5, 0);
    EXPECT_EQ(m_sprite.currentAnim, 1);

    // One animation frame with its offset and flags.
    m_sprite.PaintAnimationFrame(1, 2, 100, 100, 0, 0);
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(Vtx(0).UL.x, 120);
    EXPECT_EQ(Vtx(0).UL.y, 130);
    EXPECT_EQ(Tex(0).UR.x.value, 5 * 65536 / 16);
}

TEST_F(SpriteTest, ReleaseForgetsEverything)
{
    ASSERT_EQ(Load(m_sprite, "s", TestSprite()), 0);
    // After release the image and tables are gone and the counts are zero, so a later paint finds
    // no frame.
    m_sprite.release();
    EXPECT_EQ(m_sprite.img, nullptr);
    EXPECT_EQ(m_sprite._modules, nullptr);
    EXPECT_EQ(m_sprite.nFrames, 0);
    m_sprite.PaintFrame(0, 0, 0, 0, 0, 1);
    EXPECT_EQ(Quads(), 0);
}

// The texture's sizes, read and written: they divide the module coordinates of
// what is painted next (module 0 is 4x2 pixels at the origin). Setting the name
// changes nothing.
TEST_F(SpriteTest, TextureSizesDivideTheCoordinates)
{
    ASSERT_EQ(Load(m_sprite, "t", TestSprite()), 0);
    const unsigned name = m_sprite.getTextureName();
    // Frame 0's right u and bottom v, raw 16.16.
    auto rightAndBottom = [&] {
        Clear();
        m_sprite.PaintFrame(0, 100, 200, 0, 0, 1);
        return Quads() == 1 ? Tex(0).UR.x.value * 1000000LL + Tex(0).DL.y.value : -1LL;
    };
    const struct {
        const char* name;
        std::function<long long()> call;
        long long want;
    } rows[] = {
        {"getTextureWidth as loaded", [&] { return m_sprite.getTextureWidth(); }, TEX_W},
        {"getTextureHeight as loaded", [&] { return m_sprite.getTextureHeight(); }, TEX_H},
        {"setTextureWidth 32",
         [&] {
             m_sprite.setTextureWidth(32);
             return m_sprite.getTextureWidth();
         },
         32},
        {"setTextureHeight 4",
         [&] {
             m_sprite.setTextureHeight(4);
             return m_sprite.getTextureHeight();
         },
         4},
        // 4 / 32 and 2 / 4.
        {"painted with the sizes set", rightAndBottom, 8192 * 1000000LL + 32768},
        {"setTextureName",
         [&] {
             // The name reads back unchanged after setting it 7 higher, and the next paint still
             // uses the sizes set above.
             m_sprite.setTextureName(name + 7);
             return (int)(m_sprite.getTextureName() - name);
         },
         0},
        {"painted after setTextureName", rightAndBottom, 8192 * 1000000LL + 32768},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.call(), r.want) << r.name;
}

} // namespace
