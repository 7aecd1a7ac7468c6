// The frame player: timing of animation frames, looping, stopping, and painting
// only while something plays.
#include <gtest/gtest.h>

#include "SpriteAnimator.h"
#include "SpriteTestSupport.h"

using namespace spritetest;

namespace {

class Animator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBatcher();
        datakit::SpriteSheet sheet = GeometrySheet({{10, 10}, {20, 20}});
        // Animation 0: frame 0 for 2 ticks. Animation 1: frame 0 (time 1), then
        // frame 1 (time 0) at offset (-3, 4).
        sheet.aframes = {{0, 2, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0xFD, 4, 0}};
        sheet.anims = {{0, 1}, {1, 2}};
        ASSERT_EQ(LoadSprite(dirs, sprite, datakit::BuildSpriteStream(sheet)), 0);
        animator.SetSprite(&sprite);
    }
    void TearDown() override { g_lib3DGL->ClearQuads(); }
    GameDirs dirs;
    Sprite sprite;
    CSpriteAnimator animator;
};

} // namespace

TEST_F(Animator, OneFrameWithoutLoopStopsAfterThreeUpdates)
{
    animator.SetAnimation(0, false);
    animator.UpdateAnimation();
    animator.UpdateAnimation();
    EXPECT_EQ(animator.GetAnimation(), 0);
    animator.UpdateAnimation();
    EXPECT_EQ(animator.GetAnimation(), -1);
    // Stopped: nothing is painted and the table is not read.
    animator.Render(0, 0, false);
    animator.UpdateAnimation();
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}

TEST_F(Animator, OneLoopingFrameNeverReportsAChange)
{
    animator.SetAnimation(0, true);
    animator.Render(0, 0, true);
    for (int i = 0; i < 10; ++i) {
        animator.UpdateAnimation();
        EXPECT_FALSE(animator.CheckIfModified()) << i;
    }
    EXPECT_EQ(animator.GetAnimation(), 0);
}

TEST_F(Animator, FramesAdvanceByTheirTimesAndPaintAtTheirOffsets)
{
    animator.SetAnimation(1, true);
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        animator.UpdateAnimation();
        frames.push_back(animator.GetFrame());
    }
    // The first frame advances on update t + 1, later ones after max(t, 1) updates.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    animator.Render(100, 100, false);
    auto q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, 97);
    EXPECT_EQ(q[0].y, 104);
    EXPECT_EQ(q[0].w, 20);
}

// An animation frame's time by its place in the sheet's table; none without a sheet.
TEST_F(Animator, AFramesTimeComesFromTheSheetsTable)
{
    EXPECT_EQ(animator.GetAFrameTime(0), 2);
    EXPECT_EQ(animator.GetAFrameTime(1), 1);
    EXPECT_EQ(animator.GetAFrameTime(2), 0);
    CSpriteAnimator none;
    EXPECT_EQ(none.GetAFrameTime(0), 0);
}

TEST_F(Animator, RenderOnlyOnChangePaintsOnce)
{
    animator.SetAnimation(0, true);
    animator.Render(0, 0, true);
    animator.Render(0, 0, true);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 1);
}

TEST_F(Animator, AnimationOutsideTheSheetIsIgnored)
{
    animator.SetAnimation(2, true);
    EXPECT_EQ(animator.GetAnimation(), -1);
    animator.SetAnimation(0, true);
    animator.SetAnimation(2, false);
    EXPECT_EQ(animator.GetAnimation(), 0);
}
