#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <vector>

#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"

class MeshGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        g_pMeshLevel = &level;
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        // One quad in front of the camera, as two groups (left and right triangle).
        u16 counts[2] = {1, 1}, ids[2] = {1, 2};
        ASSERT_TRUE(base.init(4, 2, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
        TVertex* v = base.GetVertexArray();
        v[0].Init(-60, 200, -40);
        v[1].Init(60, 200, -40);
        v[2].Init(60, 200, 40);
        v[3].Init(-60, 200, 40);
        Tri(base.m_faceGroups[0][0], 0, 1, 3, 255, 0, 0);
        Tri(base.m_faceGroups[1][0], 1, 2, 3, 0, 255, 0);
    }
    void TearDown() override
    {
        g_pMeshLevel = nullptr;
        RendererFixture::TearDown();
    }
    static void Tri(TFace& f, int a, int b, int c, u8 r, u8 g, u8 bl)
    {
        f.SetVectorsIndexes((u16)a, (u16)b, (u16)c);
        f.rA = f.rB = f.rC = r;
        f.gA = f.gB = f.gC = g;
        f.bA = f.bB = f.bC = bl;
    }

    qvtest::AlphaListLevel level;
    CBaseMesh base;
};

// Screen points inside the left (red) and right (green) triangles.
static const int LEFT_X = 330, RIGHT_X = 470, ROW_Y = 240;

TEST_F(MeshGl, OpaqueGroupsDrawAtOnceWithoutTextures)
{
    CMesh mesh(0);
    ASSERT_EQ(mesh.init(&base), 0);
    EXPECT_EQ(mesh.render(lib, 0, 0, 0, 0, -1, 0), 1);
    EXPECT_TRUE(level.queued.empty());
    EXPECT_TRUE(base.HasIndexLists());
    const qvtest::Rgba left = qvtest::ReadPixel(LEFT_X, ROW_Y - 40);
    const qvtest::Rgba right = qvtest::ReadPixel(RIGHT_X, ROW_Y + 40);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
}

TEST_F(MeshGl, FullTransparencyIsQueuedAndDrawsNothing)
{
    CMesh mesh(0);
    ASSERT_EQ(mesh.init(&base), 0);
    EXPECT_EQ(mesh.render(lib, 31u << 12, 0, 0, 0, -1, 0), 1);
    ASSERT_EQ(level.queued.size(), 1u);
    EXPECT_EQ(mesh.renderAlpha(lib), 0);
    EXPECT_EQ(qvtest::ReadPixel(LEFT_X, ROW_Y - 40).r, 0);
}

TEST_F(MeshGl, HalfAlphaGroupIsDrawnOnlyInTheAlphaPass)
{
    base.m_baseFlags |= CBaseMesh::FLAG_ALPHA_TRACKS;
    CMesh mesh(0);
    ASSERT_EQ(mesh.init(&base), 0);
    ASSERT_NE(mesh.m_alphaValueGroups, nullptr);
    mesh.m_alphaValueGroups[1] = 64; // c = (64 * 31) >> 7 = 15, A = 15 * 255 / 31 = 123
    // A white opaque texture: the alpha pass takes its fade from the constant colour.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    u8 white[4 * 4 * 4];
    for (u8& b : white)
        b = 255;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_EQ(mesh.render(lib, 0, 0, 0, 0, (int)tex, 0), 1);
    ASSERT_EQ(level.queued.size(), 1u);
    EXPECT_EQ(qvtest::ReadPixel(LEFT_X, ROW_Y - 40).r, 255) << "opaque group drawn at once";
    EXPECT_EQ(qvtest::ReadPixel(RIGHT_X, ROW_Y + 40).g, 0) << "transparent group waits";

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CLib3D::BeginAlphaPassTexEnv();
    EXPECT_EQ(mesh.renderAlpha(lib), 1);
    CLib3D::EndAlphaPassTexEnv();
    glDisable(GL_BLEND);
    glDeleteTextures(1, &tex);
    glDepthMask(GL_TRUE);
    EXPECT_NEAR(qvtest::ReadPixel(RIGHT_X, ROW_Y + 40).g, 123, 2);
    EXPECT_EQ(qvtest::ReadPixel(LEFT_X, ROW_Y - 40).r, 255) << "opaque group not drawn again over itself";
}

// An untextured group in the alpha pass fades by its alpha whether the base mesh
// draws from its index lists or builds its vertices for the draw.
TEST_F(MeshGl, UntexturedAlphaGroupFadesOnBothDrawingPaths)
{
    const unsigned flags = 15u << 12; // a = 16, A = 16 * 255 / 31 = 131
    for (bool indexLists : {false, true}) {
        BeginFrame();
        CMesh mesh(0);
        ASSERT_EQ(mesh.init(&base), 0);
        if (indexLists) {
            EXPECT_EQ(mesh.render(lib, flags, 0, 0, 0, -1, 0), 1); // queues it, building the lists
        } else {
            mesh.m_renderFlags = (int)flags;
        }
        ASSERT_EQ(base.HasIndexLists(), indexLists);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        CLib3D::BeginAlphaPassTexEnv();
        EXPECT_EQ(mesh.renderAlpha(lib), 1);
        CLib3D::EndAlphaPassTexEnv();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        EXPECT_NEAR(qvtest::ReadPixel(LEFT_X, ROW_Y - 40).r, 131, 2) << "index lists " << indexLists;
        EXPECT_NEAR(qvtest::ReadPixel(RIGHT_X, ROW_Y + 40).g, 131, 2) << "index lists " << indexLists;
    }
}
