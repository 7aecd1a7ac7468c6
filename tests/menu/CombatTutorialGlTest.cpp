// The combat-tutorial viewer on a headless GLES context: the movie plays in its
// frame between the black bars, loops, and starts again from its first frame on
// every change of movie, also when the keys pick the same movie again.
#include "CombatTutorialTestSupport.h"

#include "GlTestContext.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Lib3D/TextureNames.h"

#include <GLES/gl.h>

using namespace menutest;
using namespace tutorialtest;

namespace {

class TutorialGl : public TutorialTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        TutorialTest::SetUp();
        glClearColor(1, 1, 1, 1);
    }
    void Draw(gxGameState* s)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        s->Render();
        g_lib3DGL->Flush2D();
    }
    static qvtest::Rgba At(int x, int y) { return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y)); }
};

} // namespace

TEST_F(TutorialGl, TheMovieLoopsAndEveryChangeStartsItAgain)
{
    PutMovies();
    TutorialProbe* viewer = Open(2);
    ASSERT_NE(viewer->m_pClip, nullptr);
    Frames(5);
    EXPECT_FALSE(viewer->m_pClip->HasFinished()) << "the clip loops";
    EXPECT_GE(viewer->m_pClip->GetCurrentFrame(), 0);

    viewer->TapRect(COMBAT_RECT_NEXT);
    EXPECT_EQ(viewer->m_nCrtSelection, 1);
    Frame();
    EXPECT_EQ(viewer->m_pClip->GetCurrentFrame(), 0);
    Frame();
    EXPECT_EQ(viewer->m_pClip->GetCurrentFrame(), 1);
    // The right key wraps to the first movie and starts it from its first frame.
    Frame(Key_RIGHT);
    EXPECT_EQ(viewer->m_nCrtSelection, 0);
    EXPECT_EQ(viewer->m_pClip->GetCurrentFrame(), 0);
}

TEST_F(TutorialGl, ThePictureSitsBetweenTheBlackBars)
{
    PutMovies();
    TutorialProbe* viewer = Open(1);
    Draw(viewer);
    // The first frame is red above row 100 and green below; black bars on both sides.
    qvtest::Rgba top = At(240, 8 + 40), bottom = At(240, 8 + 150);
    EXPECT_TRUE(top.r > 200 && top.g < 60 && top.b < 60) << "the clip's top colour";
    EXPECT_TRUE(bottom.g > 200 && bottom.r < 60);
    for (int x : {50, 420}) {
        qvtest::Rgba bar = At(x, 100);
        EXPECT_TRUE(bar.r < 30 && bar.g < 30 && bar.b < 30) << x;
    }
}
