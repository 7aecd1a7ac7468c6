// Ropes and pendulum chains drawn on the headless surface and read back: the
// rope's square tube in its side colours, the hook hidden while it reaches out,
// and the chain as one triangle list in its own colour.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"

namespace {

// The screen's centre column: the camera looks along +y from the origin.
const int CENTRE_X = 400;

bool IsRopeRed(qvtest::Rgba c) { return c.r > 40 && c.g < 30 && c.b < 40; }
bool IsChainBrown(qvtest::Rgba c) { return c.r > 100 && c.r < 160 && c.g > 40 && c.g < 90 && c.b < 20; }
bool IsBlack(qvtest::Rgba c) { return c.r < 20 && c.g < 20 && c.b < 20; }

// Rows of the centre column whose pixel passes the test.
template <class F>
int CountColumn(F f)
{
    int n = 0;
    for (const qvtest::Rgba& c : qvtest::ReadRegion(CENTRE_X, 0, 1, qvtest::GlTestContext::HEIGHT))
        n += f(c) ? 1 : 0;
    return n;
}

class MovingEntityGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        glDisable(GL_TEXTURE_2D);
        lib->SetCurrentAlpha(31);
    }
};

TEST_F(MovingEntityGl, ARopeIsASquareTubeInItsSideColours)
{
    CRope rope;
    ASSERT_EQ(rope.Init(0, 600, 60, 4), 0);
    EXPECT_EQ(rope.Render(lib), 0);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    // 4 segments of 31 cm below the pivot.
    const int lit = CountColumn(IsRopeRed);
    EXPECT_GT(lit, 100);
    // 8 cm wide at 6 m: a narrow band about the centre.
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 12, 240)));
    EXPECT_TRUE(IsRopeRed(qvtest::ReadPixel(CENTRE_X, 240)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 40, 240)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, 5)));

    // Half a turn of the plane shifts the side colours by two places.
    glClear(GL_COLOR_BUFFER_BIT);
    rope.Render(lib);
    const qvtest::Rgba first = qvtest::ReadPixel(CENTRE_X - 2, 260);
    glClear(GL_COLOR_BUFFER_BIT);
    rope.m_nRotZ = rope.m_nDesiredRotZ = 2048;
    rope.Render(lib);
    const qvtest::Rgba turned = qvtest::ReadPixel(CENTRE_X - 2, 260);
    EXPECT_TRUE(IsRopeRed(first));
    EXPECT_TRUE(IsRopeRed(turned));
    EXPECT_NE(first.r, turned.r);
}

TEST_F(MovingEntityGl, AHookReachingOutHidesItsSegmentsNearTheAnchor)
{
    CRope rope;
    ASSERT_EQ(rope.Init(0, 600, 60, 4), 0);
    rope.m_nGrapplingHook = 1;
    rope.m_nDisabledTimer = -5;
    rope.Render(lib);
    EXPECT_EQ(CountColumn(IsRopeRed), 0);
    rope.m_nDisabledTimer = -3; // the first two of four hidden
    rope.Render(lib);
    const int partly = CountColumn(IsRopeRed);
    glClear(GL_COLOR_BUFFER_BIT);
    rope.m_nDisabledTimer = 0;
    rope.Render(lib);
    const int whole = CountColumn(IsRopeRed);
    EXPECT_GT(partly, 0);
    EXPECT_LT(partly, whole);
}

TEST_F(MovingEntityGl, APendulumDrawsItsChainInOneColour)
{
    CPendul pendul;
    ASSERT_EQ(pendul.Init(0, 600, 60, 4, 0, 0, 0, 0, 0, 1), 0);
    ASSERT_TRUE(pendul.IsActorVisible(lib));
    EXPECT_EQ(pendul.Render(lib), 0);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    // 4 links of 32 cm from the pivot down.
    EXPECT_GT(CountColumn(IsChainBrown), 60);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, 5)));

    // Far to the side it is skipped whole.
    glClear(GL_COLOR_BUFFER_BIT);
    CPendul behind;
    behind.Init(5000, 600, 60, 4, 0, 0, 0, 0, 0, 1);
    EXPECT_FALSE(behind.IsActorVisible(lib));
    behind.Render(lib);
    EXPECT_EQ(CountColumn(IsChainBrown), 0);
}

TEST_F(MovingEntityGl, TheForceDebugViewDrawsItsBoxAndArrow)
{
    CAreaForce force;
    force.Init(0, 600, 0, 100, 100, 100, 100, 0, 1);
    force.RenderAxis(lib);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    const qvtest::Rgba c = qvtest::ReadPixel(CENTRE_X, 240);
    EXPECT_FALSE(IsBlack(c));
    EXPECT_GT(c.b, 200);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 150, 240)));
}

} // namespace
