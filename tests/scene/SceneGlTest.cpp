#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "CTrailMesh.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"
#include "Lib3D/TextureNames.h"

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

class SceneGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        textures = new OneTextureLibrary();
        g_pMeshTextures = textures;
        lib = new CLib3D();
        ASSERT_EQ(lib->initLib3D(), 0);
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->getCamera()->lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    void TearDown() override
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        g_pMeshTextures = nullptr;
        delete lib;
        delete textures;
    }

    OneTextureLibrary* textures = nullptr;
    CLib3D* lib = nullptr;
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
