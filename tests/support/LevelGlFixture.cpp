/*
 * Sets up and tears down the level drawing tests: SetUp prepares GL, builds a textured LevelWorld,
 * loads mission 0 and begins a frame through BeginLevelFrame, and TearDown turns off the three
 * client arrays that frame turned on before it deletes the world.
 */
#include "LevelGlFixture.h"

#include <GLES/gl.h>

#include "GameGlFixture.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"

namespace qvtest {

void BeginLevelFrame(CLib3D* lib, int eyeX, int eyeY, int eyeZ, int atX, int atY, int atZ)
{
    // The camera's matrix is updated only after both setPos and lookAt, so the frame begun next
    // sees the new eye and target together.
    lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
    CCamera* cam = lib->getCamera();
    cam->setPos(eyeX, eyeY, eyeZ, IPARAM::IMMEDIATE, 0);
    cam->lookAt(atX, atY, atZ, IPARAM::IMMEDIATE, 0);
    cam->updateMatrix();
    lib->BeginRendering(480, 320, false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void LevelGlFixture::SetUp()
{
    // GL comes first because the world with textures initialises a textures library, which needs a
    // current context.
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    LevelWorldData data;
    data.textures = true;
    world = new LevelWorld(data);
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    lib = world->level->pLib3D;
    ASSERT_NE(lib, nullptr);
    BeginLevelFrame(lib, 0, 0, 0, 0, 100, 0);
}

void LevelGlFixture::TearDown()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    delete world;
    world = nullptr;
}

} // namespace qvtest
