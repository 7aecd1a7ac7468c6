#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "CTrailMesh.h"
#include "Effects/FootPrints.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"
#include "SceneFixture.h"
#include "SceneObject.h"

// A textures library of one white 4x4 texture under id 39.
class OneTextureLibrary : public IMeshTextures {
public:
    enum { ID = 39 };
    OneTextureLibrary() : tex(ID + 1), slot(&tex)
    {
        u8 white[4 * 4 * 4];
        for (u8& b : white)
            b = 255;
        tex.m_nShiftW = tex.m_nShiftH = 2;
        TTexture::CreateGLTexture(tex.m_glTextureName, 4, 4, white, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false);
    }
    ~OneTextureLibrary() override { TTexture::ReleaseGLTexture(tex.m_glTextureName); tex.m_glTextureName = 0; }
    void SetTexFlags(int id, int flags) override { lastFlagged = id; }
    TTexture** GetTexture(int id) override { return id == ID ? &slot : nullptr; }

    TTexture tex;
    TTexture* slot;
    int lastFlagged = -1;
};

class SceneGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        textures = new OneTextureLibrary();
        g_pMeshTextures = textures;
        g_pMeshLevel = &alpha;
    }
    void TearDown() override
    {
        g_pMeshTextures = nullptr;
        g_pMeshLevel = nullptr;
        RendererFixture::TearDown();
        delete textures;
    }

    OneTextureLibrary* textures = nullptr;
    qvtest::AlphaListLevel alpha;
};

// Display pixels of the screen centre and of a corner far from anything drawn.
static const int CENTRE_X = 400, CENTRE_Y = 240;

TEST_F(SceneGl, TrailDrawsItsColouredRibbonWithClampedTexture)
{
    CTrailMesh t(0);
    ASSERT_EQ(t.CreateTrail(6, 80, OneTextureLibrary::ID, 2, 2, 111, 559), 1);
    EXPECT_EQ(textures->lastFlagged, OneTextureLibrary::ID);
    t.ClearPoints();
    t.m_bIsUsed = 1;
    t.m_trailColor = 2;
    // Along X in front of the camera: the vertical ribbon faces it.
    t.AddPoint(-60, 200, 0);
    t.AddPoint(60, 200, 0);
    EXPECT_EQ(t.render(lib, CMesh::RF_CULL, 1), 1);
    const qvtest::Rgba c = qvtest::ReadPixel(CENTRE_X, CENTRE_Y);
    EXPECT_GE(c.r, 250);
    EXPECT_NEAR(c.g, 131, 3);
    EXPECT_LE(c.b, 3);
    EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
    GLint wrapS = 0, wrapT = 0;
    glBindTexture(GL_TEXTURE_2D, textures->tex.m_glTextureName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
}

TEST_F(SceneGl, UnusedOrEmptyTrailDrawsNothing)
{
    CTrailMesh t(0);
    ASSERT_EQ(t.CreateTrail(6, 80, OneTextureLibrary::ID, 2, 2, 111, 559), 1);
    t.AddPoint(-60, 200, 0);
    t.AddPoint(60, 200, 0);
    EXPECT_EQ(t.render(lib, 0, 1), 0); // not in use
    t.m_bIsUsed = 1;
    t.ClearPoints();
    EXPECT_EQ(t.render(lib, 0, 1), 0); // no live segment
    EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
}

// The fixture's red quad placed 200 units in front of the camera.
class SceneObjectGl : public SceneGl {
protected:
    void SetUp() override
    {
        SceneGl::SetUp();
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(o.Load(scenetest::BAKED, false), 0);
        o.setTranslation(0, 200, 0);
    }
    scenetest::SceneWorld world;
    StaticSceneObject o{scenetest::BAKED, 0};
};

TEST_F(SceneObjectGl, OpaqueObjectDrawsAndHidesWithItsVisibleFlag)
{
    o.Update();
    o.Render(lib, 0);
    const qvtest::Rgba c = qvtest::ReadPixel(CENTRE_X, CENTRE_Y);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
    EXPECT_TRUE(alpha.queued.empty());
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    o.clearObjectFlag(SceneObject::FLAG_VISIBLE);
    o.Render(lib, 0);
    EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
}

TEST_F(SceneObjectGl, FadedObjectGoesToTheAlphaPassWithItsRenderFlags)
{
    world.hero.pos.Init(0, 300, -100); // behind the quad, inside its X extent
    o.setObjectFlag(SceneObject::FLAG_SEE_THROUGH | SceneObject::FLAG_RF_BIT27 | SceneObject::FLAG_RF_BIT29);
    o.clearObjectFlag(SceneObject::FLAG_CULL);
    o.Update();
    ASSERT_EQ(o.m_transparencyValue, 14);
    o.Render(lib, CMesh::RF_CULL);
    ASSERT_EQ(alpha.queued.size(), 1u);
    EXPECT_EQ((u32)alpha.queued[0]->m_renderFlags, (17u << 12) | 0x08000000u | 0x20000000u);
    EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
}

TEST_F(SceneObjectGl, CameraFacingObjectStandsThreeHundredUnitsAway)
{
    // Placed far behind: drawn 300 units from the camera, turned to face it.
    o.setTranslation(0, 2000, 0);
    o.setObjectFlag(SceneObject::FLAG_FACE_CAMERA_300);
    o.Render(lib, 0);
    const qvtest::Rgba c = qvtest::ReadPixel(CENTRE_X, CENTRE_Y);
    EXPECT_EQ(c.r, 255);
    // At 300 units the 120-unit quad covers less than at 200 (full width would be lit).
    EXPECT_EQ(qvtest::ReadPixel(40, CENTRE_Y).r, 0);
}

// A placed object's rotation comes from a data quaternion. A quarter turn about
// the y axis (the way the camera looks) takes the object's own +x to world +z, so
// the quad that lies along its +x shows above the centre; the opposite turn shows
// it below.
TEST_F(SceneObjectGl, APlacedObjectTurnedAQuarterAboutYFacesTheRightWay)
{
    const s16 h = 11585; // 16384 / sqrt(2)
    for (int sign : {1, -1}) {
        glClear(GL_COLOR_BUFFER_BIT);
        StaticSceneObject turned{scenetest::OFF_CENTRE, 0};
        ASSERT_EQ(turned.Load(scenetest::OFF_CENTRE, false), 0);
        turned.setTranslation(0, 300, 0);
        s16 q[4] = {0, (s16)(sign * h), 0, h};
        turned.setRotation(q);
        turned.Update();
        turned.Render(lib, 0);
        const int above = qvtest::ReadPixel(CENTRE_X, CENTRE_Y - 180).r;
        const int below = qvtest::ReadPixel(CENTRE_X, CENTRE_Y + 180).r;
        if (sign > 0) {
            EXPECT_EQ(above, 255) << "turned +90 about y: own +x up";
            EXPECT_EQ(below, 0);
        } else {
            EXPECT_EQ(above, 0);
            EXPECT_EQ(below, 255) << "turned -90 about y: own +x down";
        }
        EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0) << "nothing at the placement itself";
    }
}

// A vertex of mesh 0 read and moved in world units, and drawn exactly there.
// The quad's corner at (60, 200, 40), a corner of its second triangle only, is
// pulled out to (75, 200, 50), away from the pivot at the quad's centre: the
// triangle then reaches out to it, and no further. (Turned about the pivot by a
// few degrees either way, the corner would leave the first point probed dark or
// light the second.)
TEST_F(SceneObjectGl, AMovedVertexIsDrawnWhereItWasPut)
{
    // The 3D view keeps its height's scale across the display's width: a logical
    // pixel off the centre is 1.5 display pixels either way.
    auto litAt = [this](int x, int z) {
        int sx = 0, sy = 0;
        lib->GetScreenPosition(x, 200, z, &sx, &sy);
        return qvtest::ReadPixel(CENTRE_X + (sx - 240) * 3 / 2, qvtest::DisplayY(sy)).r == 255;
    };
    Vector3d corner;
    ASSERT_EQ(o.GetVertexPosition(2, corner), 0);
    EXPECT_EQ(corner.x, 60);
    EXPECT_EQ(corner.y, 200);
    EXPECT_EQ(corner.z, 40);
    o.Update();
    o.Render(lib, 0);
    EXPECT_TRUE(litAt(45, 28));
    EXPECT_TRUE(litAt(-45, -28));
    EXPECT_FALSE(litAt(70, 45));

    Vector3d out(75, 200, 50);
    ASSERT_EQ(o.SetVertexPosition(2, out), 0);
    Vector3d moved;
    ASSERT_EQ(o.GetVertexPosition(2, moved), 0);
    EXPECT_TRUE(moved.Equals(out));
    glClear(GL_COLOR_BUFFER_BIT);
    o.Render(lib, 0);
    EXPECT_TRUE(litAt(70, 45)) << "inside the stretched triangle, near its new corner";
    EXPECT_FALSE(litAt(71, 52)) << "just beyond the new corner";
    EXPECT_TRUE(litAt(-45, -28)) << "the other triangle stays";

    // Vertices the mesh does not have are neither read nor written.
    EXPECT_EQ(o.GetVertexPosition(4, moved), -1);
    EXPECT_EQ(o.GetVertexPosition(-1, moved), -1);
    EXPECT_EQ(o.SetVertexPosition(4, moved), -1);
    s16 ids[2] = {7, 7};
    o.GetVertexIDS(ids);
    EXPECT_EQ(ids[0], 7);
    StaticSceneObject empty{scenetest::BAKED, 0};
    EXPECT_EQ(empty.GetVertexPosition(0, moved), -1);
    EXPECT_EQ(empty.SetVertexPosition(0, moved), -1);
}

// Prints drawn from above: the camera looks down at the origin.
class FootPrintsGl : public SceneGl {
protected:
    void SetUp() override
    {
        SceneGl::SetUp();
        lib->getCamera()->setPos(0, -20, 100, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(0, 0, 0, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A print at the origin with the fixture's white texture.
    void Drop(bool left, int budget)
    {
        prints.Enable(budget, OneTextureLibrary::ID, 0);
        Vector3d at(0, 0, 0);
        prints.Add(&at, left);
    }
    FootPrints prints;
};

TEST_F(FootPrintsGl, PrintDrawsWhileItLivesAndFadesByOneEachFrame)
{
    // A fresh print (life 30) is drawn almost whole; one near its end (life 2)
    // only faintly, and after its last frames not at all.
    Drop(false, -1);
    prints.Render(lib);
    EXPECT_GT(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 200);
    EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
    EXPECT_EQ(lib->m_currentModAlpha, 31u);

    prints.ClearAll();
    glClear(GL_COLOR_BUFFER_BIT);
    Drop(false, 3); // life 2
    prints.Render(lib);
    const int faint = qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r;
    EXPECT_GT(faint, 0);
    EXPECT_LT(faint, 40);
    EXPECT_EQ(prints.m_pPrints[0].life, 1);
    prints.Render(lib);
    EXPECT_EQ(prints.m_pPrints[0].life, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    prints.Render(lib);
    EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
}

TEST_F(FootPrintsGl, LeftPrintMirrorsTheTexture)
{
    Drop(false, -1);
    prints.Render(lib);
    const u16 rightU[2] = {prints.m_Face[0].uA, prints.m_Face[0].uC};
    prints.ClearAll();
    Drop(true, -1);
    prints.Render(lib);
    EXPECT_EQ(prints.m_Face[0].uA, 1023 - rightU[0]);
    EXPECT_EQ(prints.m_Face[0].uC, 1023 - rightU[1]);
    EXPECT_EQ(rightU[0], 0); // corner 0 of a right print
}
