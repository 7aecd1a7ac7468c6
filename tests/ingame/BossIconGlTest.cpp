// The boss icon that the level's frame places over a sword master's weak moment:
// on while the moment lasts and the master is on screen, with the buttons that
// wait for it answering then; in the quick-time moments only late in the
// animation, and blinking at its very end, placed over the master anywhere on
// the screen. Each level update takes it down.
#include <gtest/gtest.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "GameGlFixture.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "NpcWorld.h"

namespace {

typedef HumanState H;

class BossIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        ASSERT_TRUE(w.ok());
        level = w.level();
        ASSERT_NE(level->pLib3D, nullptr);
        w.Place(65536 * 10, 65536 * 10, 0, 0);
        master = w.AddNpc(CActorHuman::WP_SWORDMASTER, 0);
        ASSERT_NE(master, nullptr);
        master->position.Init(1000, 850, 0);
        Look(1000, 850);
    }
    // The camera 6 m south of and above the hero, looking at (x, y) at head height.
    void Look(int x, int y)
    {
        CCamera* cam = level->pLib3D->getCamera();
        cam->setPos(1000, 1600, 400, IPARAM::IMMEDIATE, 0);
        cam->lookAt(x, y, 200, IPARAM::IMMEDIATE, 0);
        cam->updateMatrix();
    }
    // One frame as the game runs it: the level's update, the master put in a
    // state (at a point of its animation), the frame drawn.
    void Frame(int state, int eighths = 0)
    {
        level->update();
        EXPECT_EQ(level->m_bBossIconOn, 0) << "each update takes the icon down";
        master->SetState(static_cast<HumanState::_enum>(state));
        if (CAniMgr* anim = master->m_pAnimation)
            anim->SetFrame(anim->GetFramesCount() * eighths / 8);
        level->render();
    }

    qvtest::NpcWorld w;
    Level* level = nullptr;
    CActorHuman* master = nullptr;
};

TEST_F(BossIcon, AWeakMomentOnScreenShowsTheIconAndLightsItsButton)
{
    Frame(H::SWORDGUY_ATTACK1);
    ASSERT_EQ(level->m_bBossIconOn, 1);
    EXPECT_EQ(level->m_nBossIconUsed, 16);
    EXPECT_GT(level->m_nBossIconX, 0);
    EXPECT_LT(level->m_nBossIconX, 480);
    EXPECT_LT(level->m_nBossIconY, 320);
    EXPECT_TRUE(w.hero->OponentIsBOSS_SG_Y());

    Frame(H::SWORDGUY_DIZZY3);
    EXPECT_EQ(level->m_bBossIconOn, 1);
    EXPECT_EQ(level->m_nBossIconUsed, 14);

    Frame(H::IDLE);
    EXPECT_EQ(level->m_bBossIconOn, 0) << "no weak moment";
    EXPECT_FALSE(w.hero->OponentIsBOSS_SG_Y());

    Look(1000, 3000); // the master behind the camera
    Frame(H::SWORDGUY_ATTACK1);
    EXPECT_EQ(level->m_bBossIconOn, 0) << "off screen";
}

TEST_F(BossIcon, QuickTimeMomentsShowItLateAndBlinkAtTheEnd)
{
    Frame(H::SWORDGUY_QTE2_START1, 4);
    ASSERT_GT(master->m_pAnimation->GetFramesCount(), 0) << "the master's model has frames to go through";
    EXPECT_EQ(level->m_bBossIconOn, 0) << "half-way: not yet";
    EXPECT_FALSE(w.hero->OponentIsBOSS_SG_X());

    Frame(H::SWORDGUY_QTE2_START1, 6);
    EXPECT_EQ(level->m_bBossIconOn, 1) << "from three quarters on";
    EXPECT_EQ(level->m_nBossIconUsed, 14);
    EXPECT_TRUE(w.hero->OponentIsBOSS_SG_X());

    // The last eighth: on every other frame.
    int shown = 0;
    for (int f = 0; f < 6; f++) {
        Frame(H::SWORDGUY_QTE1_START, 8);
        shown += level->m_bBossIconOn;
        if (level->m_bBossIconOn) {
            EXPECT_EQ(level->m_nBossIconUsed, 16);
        }
    }
    EXPECT_EQ(shown, 3);

    // On the right of the screen, past x 255, the quick-time icon stands over the
    // master just where the steady one does: the whole 480 x 320 screen is its
    // field, not a 256 x 192 corner of it.
    Look(1300, 850);
    Frame(H::SWORDGUY_ATTACK1);
    ASSERT_EQ(level->m_bBossIconOn, 1);
    const int steadyX = level->m_nBossIconX, steadyY = level->m_nBossIconY;
    EXPECT_GT(steadyX, 255);
    EXPECT_LT(steadyX, 479);
    Frame(H::SWORDGUY_QTE2_START2, 6);
    EXPECT_EQ(level->m_bBossIconOn, 1);
    EXPECT_EQ(level->m_nBossIconX, steadyX);
    EXPECT_EQ(level->m_nBossIconY, steadyY);

    // Past the screen's right side the icon keeps to the edge of the 480 x 320 screen.
    Look(2200, 850);
    Frame(H::SWORDGUY_QTE2_START2, 6);
    EXPECT_EQ(level->m_bBossIconOn, 1);
    EXPECT_EQ(level->m_nBossIconX, 479);
    EXPECT_GT(level->m_nBossIconY, 0);
    EXPECT_LT(level->m_nBossIconY, 320);
}

} // namespace
