// The game's own renderer, as the start-up makes it, draws the world the right way
// round: looking along +y with z up, a triangle ahead covers the display's centre
// and one to the camera's left (-x) lands on the left half, above the floor line.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "HeadlessGameTest.h"
#include "Lib3D/Lib3D.h"

namespace {

class ViewOrientation : public qvtest::HeadlessGameTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        qvtest::HeadlessGameTest::SetUp();
    }
};

// Green pixels of the display row y in [x0, x1).
int GreenInRow(int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += qvtest::ReadPixel(x, y).g > 200 ? 1 : 0;
    return n;
}

void DrawTriangle(CLib3D* lib, int cx, int cy, int cz, int half)
{
    TVertex v[3];
    v[0].Init(cx - half, cy, cz - half);
    v[1].Init(cx + half, cy, cz - half);
    v[2].Init(cx, cy, cz + half);
    TFace face;
    face.SetVectorsABC(&v[0], &v[1], &v[2]);
    face.rA = face.rB = face.rC = 0;
    face.bA = face.bB = face.bC = 0;
    lib->RenderNow(&face);
}

} // namespace

TEST_F(ViewOrientation, AnObjectToTheCameraLeftIsDrawnOnTheLeftOfTheScreen)
{
    CLib3D* lib = game->m_lib3D;
    ASSERT_NE(lib, nullptr);
    lib->getCamera()->lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
    lib->getCamera()->updateMatrix();
    lib->BeginRendering(480, 320, false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    DrawTriangle(lib, 0, 200, 0, 10);     // ahead
    DrawTriangle(lib, -60, 200, 40, 10); // left and up
    // Ahead: at the display's centre.
    EXPECT_GT(qvtest::ReadPixel(400, 240).g, 200);
    // Left and up: green in the upper left, none on the right beside the centre
    // triangle, none in the lower left.
    int leftUp = 0, rightUp = 0, leftDown = 0;
    for (int y = 0; y < 240; y += 4) {
        leftUp += GreenInRow(y, 0, 320);
        rightUp += GreenInRow(y, 480, 800);
    }
    for (int y = 260; y < 480; y += 4)
        leftDown += GreenInRow(y, 0, 300);
    EXPECT_GT(leftUp, 50);
    EXPECT_EQ(rightUp, 0);
    EXPECT_EQ(leftDown, 0);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
