// The 512x512 render target: the scene drawn into it shows upright on screen.
#include "GlTestContext.h"
#include "Lib3D/GlFramebufferOES.h"
#include "GameGlFixture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3D/UpdatableTexture.h"
#include "Lib3DGL/Lib3DGL.h"
#include <GLES/gl.h>
#include <gtest/gtest.h>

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

    target.PaintTextureOnScreen(true);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 5);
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
