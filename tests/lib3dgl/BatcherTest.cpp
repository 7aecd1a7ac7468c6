/*
 * Tests the 2D batcher of Lib3DGL on one real GL context that the whole suite shares; the context
 * is built once before the first test and deleted after the last. Each test queues quads
 * (fillRect, paint2DModule) or primitives (DrawCircle, DrawSolidRect), calls Flush2D to draw them,
 * and reads pixels back through DisplayX and DisplayY. The tests also check the queue counters
 * directly. SetUp gives each test a fresh, initialised batcher on a black screen, and the last
 * test shows that a batcher never given Init3D queues nothing.
 */
#include "GlTestContext.h"
#include "Lib3DGL/Lib3DGL.h"
#include <GLES/gl.h>
#include <gtest/gtest.h>

// The application shell owns the real one; these tests stand alone.
Lib3DGL* g_lib3DGL = nullptr;

namespace {
using qvtest::DisplayX;
using qvtest::DisplayY;
using qvtest::ReadPixel;

class Batcher : public ::testing::Test {
protected:
    // The context is built once per suite, so every test draws into the same one; SetUp checks
    // that it came up.
    static void SetUpTestSuite() { s_gl = new qvtest::GlTestContext(); }
    static void TearDownTestSuite() { delete s_gl; }
    void SetUp() override
    {
        ASSERT_TRUE(s_gl->ok());
        // Without Init3D the batcher queues nothing (see BatcherWithoutBuffers), so every pixel
        // check after it would fail.
        ASSERT_TRUE(m_batch.Init3D());
        glClearColor(0, 0, 0, 1);
        // Opaque black means any pixel left undrawn reads 0 in red, green and blue, which the
        // outside-the-quad checks rely on.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A 4x4 texture of one colour on name `name`.
    static void MakeTexture(GLuint name, uint8_t r, uint8_t g, uint8_t b)
    {
        // 4 × 4 pixels × 4 bytes (RGBA) = 64 bytes.
        uint8_t px[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            px[i * 4] = r;
            px[i * 4 + 1] = g;
            px[i * 4 + 2] = b;
            px[i * 4 + 3] = 255;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // GL's default minifying filter uses mipmaps, and this texture has none; without
        // GL_NEAREST here the texture would be incomplete and would not sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The test leaves no texture bound, so the batcher's own binding is all that counts.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    static qvtest::GlTestContext* s_gl;
    Lib3DGL m_batch;
};
qvtest::GlTestContext* Batcher::s_gl = nullptr;

TEST_F(Batcher, QuadLandsWhereItShould)
{
    m_batch.setColor(0xFF00FF00);
    // Covers x 100..139 and y 50..79, so 101/51 and 138/78 are inside and 98, 142 and y 82 are
    // outside.
    m_batch.fillRect(100, 50, 40, 30);
    m_batch.Flush2D();
    EXPECT_EQ(ReadPixel(DisplayX(120), DisplayY(65)).g, 255);
    EXPECT_EQ(ReadPixel(DisplayX(101), DisplayY(51)).g, 255);
    EXPECT_EQ(ReadPixel(DisplayX(138), DisplayY(78)).g, 255);
    EXPECT_EQ(ReadPixel(DisplayX(98), DisplayY(65)).g, 0);
    EXPECT_EQ(ReadPixel(DisplayX(142), DisplayY(65)).g, 0);
    EXPECT_EQ(ReadPixel(DisplayX(120), DisplayY(82)).g, 0);
    // Flush2D empties the quad queue.
    EXPECT_EQ(m_batch.m_nNum2DQuads, 0);
}

TEST_F(Batcher, TranslucentColourBlends)
{
    // Alpha 0x80 (128) over black: the red channel comes out at about 255 × 128 / 255 = 128, hence
    // the tolerance of 2.
    m_batch.setColor(0x80FF0000);
    m_batch.fillRect(0, 0, 100, 100);
    EXPECT_EQ(m_batch.m_pBlendingTexID[0], 1);
    m_batch.Flush2D();
    EXPECT_NEAR(ReadPixel(DisplayX(50), DisplayY(50)).r, 128, 2);
}

TEST_F(Batcher, RunsOfEqualNamesShareOneDraw)
{
    MakeTexture(5, 0, 0, 255);
    float uv[4] = {0, 0, 1, 1};
    m_batch.setColor(0xFFFFFFFF);
    m_batch.paint2DModule(0, 0, 50, 50, 5, uv, 0, false);
    m_batch.paint2DModule(60, 0, 50, 50, 5, uv, 0, false);
    m_batch.setColor(0xFFFF0000);
    m_batch.fillRect(120, 0, 50, 50);
    m_batch.setColor(0xFFFFFFFF);
    m_batch.paint2DModule(180, 0, 50, 50, 5, uv, 0, false);
    m_batch.Flush2D();
    // Runs are [quad, quad] on texture 5, the untextured red quad, then the last textured quad:
    // the fillRect breaks the run, so three draws.
    EXPECT_EQ(m_batch.LastFlushDrawCount(), 3);
    // The centres of the three textured quads.
    const int xs[] = {25, 85, 205};
    for (int x : xs) {
        qvtest::Rgba p = ReadPixel(DisplayX(x), DisplayY(25));
        EXPECT_EQ(p.b, 255) << x;
        EXPECT_EQ(p.r, 0) << x;
    }
    // The untextured quad in the middle is drawn with texturing off.
    qvtest::Rgba mid = ReadPixel(DisplayX(145), DisplayY(25));
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.b, 0);
}

TEST_F(Batcher, CircleAndRectangle)
{
    // The checks below find the outline at x = 240 + 90 and y = 160 − 100, but not at x = 340 or
    // at the centre, so only a ring is drawn.
    m_batch.DrawCircle(240, 160, 100, (int)0xFFFFFFFF, 1.0f);
    m_batch.DrawSolidRect(10, 10, 20, 20, (int)0xFF00FF00);
    EXPECT_EQ(m_batch.m_nPrimitives, 2u);
    m_batch.Flush2D();
    // The circle starts at (330, 160): the horizontal radius is 90.
    auto lit = [](int lx, int ly) {
        // Counts a pixel in the 7 × 7 block around the point as lit when its red is above 100, so
        // an outline a pixel or two off still counts.
        int hits = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                hits += ReadPixel(DisplayX(lx) + dx, DisplayY(ly) + dy).r > 100;
        return hits > 0;
    };
    EXPECT_TRUE(lit(330, 160));
    EXPECT_TRUE(lit(240, 60));
    EXPECT_FALSE(lit(340, 160));
    EXPECT_FALSE(lit(240, 160));
    EXPECT_EQ(ReadPixel(DisplayX(20), DisplayY(20)).g, 255);
}

TEST_F(Batcher, QueuesAreBounded)
{
    m_batch.setColor(0xFF0000FF);
    for (int i = 0; i < Lib3DGL::MAX_QUEUED_QUADS; ++i)
        m_batch.fillRect(0, 0, 1, 1);
    m_batch.setColor(0xFFFFFFFF);
    m_batch.fillRect(200, 200, 50, 50);
    // The count stops at 1999 and the later white quad is dropped, which the red 0 at 225/225
    // below confirms.
    EXPECT_EQ(m_batch.m_nNum2DQuads, 1999);
    for (int i = 0; i < 101; ++i)
        m_batch.DrawCircle(100, 100, 10, (int)0xFFFFFFFF, 1);
    // 101 circles are queued and only 100 are kept.
    EXPECT_EQ(m_batch.m_nPrimitives, 100u);
    m_batch.Flush2D();
    EXPECT_EQ(ReadPixel(DisplayX(225), DisplayY(225)).r, 0);
}

// The queue operations that the game's screens leave to the tests, a row each: a
// green quad and a red rectangle primitive are queued, the operation runs, the
// queue is drawn.
TEST_F(Batcher, LesserQueueOperationsDoWhatTheySay)
{
    struct Row {
        const char* operation;
        void (*run)(Lib3DGL&);
        int quadsLeft;
        bool quadDrawn;
    } rows[] = {
        {"ClearQuads drops the quads and keeps the primitives", [](Lib3DGL& b) { b.ClearQuads(); }, 0, false},
        {"Set2DTexture changes nothing", [](Lib3DGL& b) { b.Set2DTexture(7, 3); }, 1, true},
        {"End2DRendering changes nothing", [](Lib3DGL& b) { b.End2DRendering(); }, 1, true},
    };
    for (const Row& row : rows) {
        // Each row starts on black, so the pixel checks see only what this row draws.
        glClear(GL_COLOR_BUFFER_BIT);
        m_batch.setColor(0xFF00FF00);
        m_batch.fillRect(100, 50, 40, 30);
        m_batch.DrawSolidRect(300, 200, 20, 20, (int)0xFFFF0000);
        row.run(m_batch);
        EXPECT_EQ(m_batch.m_nNum2DQuads, row.quadsLeft) << row.operation;
        EXPECT_EQ(m_batch.m_nPrimitives, 1u) << row.operation;
        // None of the operations touches the current colour.
        EXPECT_EQ(m_batch.m_nColor2D, 0xFF00FF00u) << row.operation;
        m_batch.Flush2D();
        EXPECT_EQ(ReadPixel(DisplayX(120), DisplayY(65)).g == 255, row.quadDrawn) << row.operation;
        EXPECT_EQ(ReadPixel(DisplayX(310), DisplayY(210)).r, 255) << row.operation << ": the rectangle";
    }
}

// Plain TEST, not the fixture: Init3D is never called.
TEST(BatcherWithoutBuffers, QueueingDoesNothing)
{
    Lib3DGL batch;
    batch.fillRect(0, 0, 10, 10);
    batch.DrawCircle(0, 0, 5, 0, 1);
    EXPECT_EQ(batch.m_nNum2DQuads, 0);
    EXPECT_EQ(batch.m_nPrimitives, 0u);
}

} // namespace
