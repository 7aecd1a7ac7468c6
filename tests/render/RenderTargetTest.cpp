// The 512x512 render target: the scene drawn into it shows upright on screen.
#include "GlTestContext.h"
#include "Lib3D/GlFramebufferOES.h"
#include "GameGlFixture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3D/UpdatableTexture.h"
#include "Lib3DGL/Lib3DGL.h"
#include <GLES/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RenderTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_TRUE(oes::HasFramebuffers());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    }
    static void FillRows(int fromRow, int rows, float r, float g, float b)
    {
        glScissor(0, fromRow, 480, rows);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(RenderTarget, SceneShowsUprightOnScreen)
{
    CUpdatableTexture target(512, 512);
    ASSERT_TRUE(target.IsComplete());
    ASSERT_TRUE(target.startRenderingToTexture());
    glViewport(0, 0, 480, 320);
    glEnable(GL_SCISSOR_TEST);
    FillRows(0, 320, 0, 0, 1);    // the scene: blue
    FillRows(300, 20, 1, 0, 0);   // texture rows 300..319: its top, red
    FillRows(0, 20, 0, 1, 0);     // texture rows 0..19: its bottom, green
    glDisable(GL_SCISSOR_TEST);
    // Texture row 319 is the top row of the scene.
    std::vector<qvtest::Rgba> row = qvtest::ReadRegion(100, 512 - 1 - 319, 1, 1, 512);
    EXPECT_EQ(row[0].r, 255);
    target.endRenderingToTexture();

    glViewport(0, 0, 800, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    target.PaintTextureOnScreen(false);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 9);
    EXPECT_EQ(g_lib3DGL->m_nColor2D, 0xFFFFFFFFu);
    g_lib3DGL->Flush2D();
    auto dominant = [](qvtest::Rgba p) { return p.r > p.g && p.r > p.b ? 'r' : (p.g > p.b ? 'g' : 'b'); };
    EXPECT_EQ(dominant(qvtest::ReadPixel(400, 5)), 'r');   // screen top
    EXPECT_EQ(dominant(qvtest::ReadPixel(400, 475)), 'g'); // screen bottom
    EXPECT_EQ(dominant(qvtest::ReadPixel(400, 240)), 'b');
    EXPECT_GT(qvtest::ReadPixel(400, 240).b, 100);

    // The scene drawn anew: the tutorial's softened picture leaves out the outer ring.
    ASSERT_TRUE(target.startRenderingToTexture());
    target.endRenderingToTexture();
    target.PaintTextureOnScreen(true);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 5);
    g_lib3DGL->ClearQuads();
}

// Shown for a second frame, the same scene's softened picture (nine blended
// copies, five with a tutorial prompt) is one opaque copy of the same pixels.
TEST_F(RenderTarget, AStillSceneIsShownAsOneCopyOfTheSamePixels)
{
    CUpdatableTexture target(512, 512);
    ASSERT_TRUE(target.IsComplete());
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
        // Stripes of colour for the copies to soften.
        ASSERT_TRUE(target.startRenderingToTexture());
        glViewport(0, 0, 480, 320);
        glEnable(GL_SCISSOR_TEST);
        for (int row = 0; row < 320; row += 6)
            FillRows(row, 3, (row % 18) / 18.0f, 1 - row / 320.0f, tutorial ? 0.2f : 0.7f);
        glDisable(GL_SCISSOR_TEST);
        target.endRenderingToTexture();
        glViewport(0, 0, 800, 480);

        std::vector<int> quads;
        std::vector<std::vector<qvtest::Rgba>> frames;
        for (int frame = 0; frame < 3; ++frame) {
            glClearColor(0, 0, 0, 0); // as every frame of the game begins
            glClear(GL_COLOR_BUFFER_BIT);
            target.PaintTextureOnScreen(tutorial);
            quads.push_back(g_lib3DGL->m_nNum2DQuads);
            g_lib3DGL->Flush2D();
            frames.push_back(qvtest::ReadRegion(0, 0, 800, 480));
        }
        EXPECT_EQ(quads, (std::vector<int>{tutorial ? 5 : 9, 1, 1}));
        for (int frame = 1; frame < 3; ++frame)
            EXPECT_EQ(memcmp(frames[frame].data(), frames[0].data(), frames[0].size() * sizeof(qvtest::Rgba)), 0)
                << "frame " << frame;
    }
    // Over something already queued the copies blend with it: they are queued.
    g_lib3DGL->fillRect(0, 0, 10, 10);
    target.PaintTextureOnScreen(true);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 1 + 5);
    g_lib3DGL->ClearQuads();
}

TEST_F(RenderTarget, EndRestoresThePreviousFramebuffer)
{
    CUpdatableTexture outer(64, 64);
    CUpdatableTexture inner(64, 64);
    ASSERT_TRUE(outer.startRenderingToTexture());
    ASSERT_TRUE(inner.startRenderingToTexture());
    EXPECT_FALSE(inner.startRenderingToTexture()); // no second start
    inner.endRenderingToTexture();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ((GLuint)bound, outer.m_glFrameBufferName);
    outer.endRenderingToTexture();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(RenderTarget, IncompleteTargetFallsBackToLiveDrawing)
{
    CUpdatableTexture target(0, 0);
    EXPECT_FALSE(target.IsComplete());
    EXPECT_FALSE(target.startRenderingToTexture());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(bound, 0);
    target.PaintTextureOnScreen(false);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}

TEST_F(RenderTarget, TextureNameReturnsToThePool)
{
    unsigned name;
    {
        CUpdatableTexture target(16, 16);
        name = target.getGlTextureName();
        EXPECT_GE(name, 1u);
        EXPECT_LE(name, 700u);
    }
    EXPECT_EQ(texTureIds[name - 1], 0);
}

} // namespace
