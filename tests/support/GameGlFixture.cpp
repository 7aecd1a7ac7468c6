/*
 * Sets up GL drawing for tests. The shared context and the reserved texture names come first, and
 * the batcher is kept for the life of the binary. Each test then gets a renderer whose SetUp
 * begins a frame and whose TearDown turns off the client arrays that BeginFrame enabled.
 */
#include "GameGlFixture.h"

#include <GLES/gl.h>

#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"

namespace qvtest {

void PrepareGl()
{
    ASSERT_TRUE(SharedGlContext().ok());
    customReserveTextureNames();
}

void PrepareBatcher()
{
    // Made once and never freed, so every later test reuses the same batcher.
    if (!g_lib3DGL) {
        g_lib3DGL = new Lib3DGL();
        ASSERT_TRUE(g_lib3DGL->Init3D());
    }
}

void RendererFixture::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    lib = new CLib3D();
    ASSERT_EQ(lib->initLib3D(), 0);
    // Renders onto the whole 480x320 logical screen.
    lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
    lib->getCamera()->lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
    lib->getCamera()->updateMatrix();
    BeginFrame();
}

void RendererFixture::TearDown()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    delete lib;
    lib = nullptr;
}

void RendererFixture::BeginFrame()
{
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

} // namespace qvtest
