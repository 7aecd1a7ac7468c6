#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <vector>

#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"

namespace mesh_gl_test {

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

namespace {

// Lit pixels (any channel above 100) of the left and right halves of the display.
struct Halves {
    int left = 0, right = 0;
};
Halves LitHalves()
{
    Halves h;
    std::vector<qvtest::Rgba> px = qvtest::ReadRegion(0, 0, 800, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            const qvtest::Rgba& p = px[(size_t)y * 800 + x];
            if (p.r > 100 || p.g > 100 || p.b > 100)
                ++(x < 400 ? h.left : h.right);
        }
    return h;
}

// A white square of side 80 in the plane x = 200, centred at (200, y, 0).
void SquareFacingMinusX(CBaseMesh& base, int y)
{
    u16 counts[1] = {2}, ids[1] = {1};
    ASSERT_TRUE(base.init(4, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    TVertex* v = base.GetVertexArray();
    v[0].Init(200, y - 40, -40);
    v[1].Init(200, y + 40, -40);
    v[2].Init(200, y + 40, 40);
    v[3].Init(200, y - 40, 40);
    TFace* f = base.m_faceGroups[0];
    f[0].SetVectorsIndexes(0, 1, 3);
    f[1].SetVectorsIndexes(1, 2, 3);
    for (int k = 0; k < 2; ++k) {
        f[k].rA = f[k].rB = f[k].rC = f[k].gA = f[k].gB = f[k].gC = f[k].bA = f[k].bB = f[k].bC = 255;
    }
}

} // namespace

// Looking along +x (yaw -1024), what lies on the camera's left (+y, z up) is drawn
// on the left of the display, and what lies on its right on the right.
TEST_F(MeshGl, AnObjectOnTheCamerasLeftIsDrawnOnTheLeft)
{
    lib->getCamera()->lookAt(100, 0, 0, IPARAM::IMMEDIATE, 0);
    lib->getCamera()->updateMatrix();
    ASSERT_EQ(lib->getCamera()->rotZ(), -1024);
    for (int side : {1, -1}) {
        BeginFrame();
        CBaseMesh square;
        ASSERT_NO_FATAL_FAILURE(SquareFacingMinusX(square, 90 * side));
        CMesh mesh(0);
        ASSERT_EQ(mesh.init(&square), 0);
        EXPECT_EQ(mesh.render(lib, 0, 0, 0, 0, -1, 0), 1);
        Halves lit = LitHalves();
        if (side > 0) {
            EXPECT_GT(lit.left, 1000) << "+y is on the left";
            EXPECT_EQ(lit.right, 0);
        } else {
            EXPECT_EQ(lit.left, 0);
            EXPECT_GT(lit.right, 1000) << "-y is on the right";
        }
    }
}

// With face culling on, bit 31 of the render flags makes the opaque pass cull the
// faces it would otherwise keep; the alpha pass always culls back faces. The quad
// is tried with both windings, so whichever faces the camera, each pass shows it.
TEST_F(MeshGl, RenderFlagBit31CullsFrontFacesOnlyInTheOpaquePass)
{
    const unsigned cull = CMesh::RF_CULL, front = 0x80000000u, faded = 1u << 12;
    int frontFacingDrawn = 0;
    for (bool reversed : {false, true}) {
        if (reversed) {
            base.m_faceGroups[0][0].SetVectorsIndexes(0, 3, 1);
            base.m_faceGroups[1][0].SetVectorsIndexes(1, 3, 2);
            ASSERT_TRUE(base.CreateOGLVertexes(true));
        }
        auto drawn = [&](unsigned flags, bool alphaPass) {
            BeginFrame();
            CMesh mesh(0);
            EXPECT_EQ(mesh.init(&base), 0);
            mesh.render(lib, flags, 0, 0, 0, -1, 0);
            if (alphaPass) {
                CLib3D::BeginAlphaPassTexEnv();
                mesh.renderAlpha(lib);
                CLib3D::EndAlphaPassTexEnv();
                glDepthMask(GL_TRUE);
            }
            glDisable(GL_CULL_FACE);
            return qvtest::ReadPixel(LEFT_X, ROW_Y - 40).r > 100;
        };
        const bool plain = drawn(cull, false);
        EXPECT_NE(drawn(cull | front, false), plain) << "bit 31 swaps the culled side, reversed " << reversed;
        EXPECT_EQ(drawn(cull | front | faded, true), plain) << "the alpha pass ignores bit 31, reversed " << reversed;
        EXPECT_EQ(drawn(cull | faded, true), plain) << "reversed " << reversed;
        frontFacingDrawn += plain;
    }
    EXPECT_EQ(frontFacingDrawn, 1) << "one winding faces the camera";
}

// A placed object of type 2521 is culled with a sphere 200 units wider: moved out
// of the view sideways, it is kept about 200 units longer than any other.
TEST_F(MeshGl, TheWideSphereObjectIsCulled200UnitsLater)
{
    CMesh mesh(0);
    ASSERT_EQ(mesh.init(&base), 0);
    mesh.setBoundingBox(-60, 200, -40, 60, 200, 40);
    auto kept = [&](int dx, int sceneId) {
        CMatrix44* m = lib->PushMatrix();
        m->Translate(dx, 0, 0);
        int r = mesh.render(lib, 0, 1, 0, 0, -1, sceneId);
        lib->PopMatrix();
        return r == 1;
    };
    int edge = 0;
    while (edge < 5000 && kept(edge, 0))
        edge += 5;
    ASSERT_LT(edge, 5000) << "an ordinary object leaves the view";
    EXPECT_TRUE(kept(edge, CMesh::SCENE_ID_WIDE_SPHERE));
    EXPECT_TRUE(kept(edge + 150, CMesh::SCENE_ID_WIDE_SPHERE));
    EXPECT_FALSE(kept(edge + 260, CMesh::SCENE_ID_WIDE_SPHERE));
}

// The alpha pass draws a mesh's groups by decreasing mean y: far before near for
// a camera looking along +y, so the nearer group blends over the farther one.
TEST_F(MeshGl, AlphaGroupsAreDrawnFarthestFirst)
{
    CBaseMesh layers;
    u16 counts[4] = {1, 1, 1, 1}, ids[4] = {1, 2, 3, 4};
    ASSERT_TRUE(layers.init(12, 4, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    TVertex* v = layers.GetVertexArray();
    // One wide triangle per group, all over the display's centre, at these depths.
    const int depth[4] = {260, 400, 150, 330};
    const u8 colour[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    for (int g = 0; g < 4; ++g) {
        const int y = depth[g], w = y; // wide enough to cover the centre at any depth
        v[3 * g].Init(-w, y, -w);
        v[3 * g + 1].Init(w, y, -w);
        v[3 * g + 2].Init(0, y, w);
        Tri(layers.m_faceGroups[g][0], 3 * g, 3 * g + 1, 3 * g + 2, colour[g][0], colour[g][1], colour[g][2]);
    }
    layers.SortGroups();
    ASSERT_NE(layers.m_groupMappings, nullptr);
    EXPECT_EQ(std::vector<int>(layers.m_groupMappings, layers.m_groupMappings + 4), (std::vector<int>{1, 3, 0, 2}));

    // Drawn half-faded over black in that order: green, white, blue, then red.
    CMesh mesh(0);
    ASSERT_EQ(mesh.init(&layers), 0);
    mesh.m_renderFlags = 15 << 12; // a = 16: A = 131
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CLib3D::BeginAlphaPassTexEnv();
    EXPECT_EQ(mesh.renderAlpha(lib), 1);
    CLib3D::EndAlphaPassTexEnv();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const qvtest::Rgba centre = qvtest::ReadPixel(400, 240);
    EXPECT_NEAR(centre.r, 162, 6);
    EXPECT_NEAR(centre.g, 46, 6);
    EXPECT_NEAR(centre.b, 95, 6);
}

}  // namespace mesh_gl_test
