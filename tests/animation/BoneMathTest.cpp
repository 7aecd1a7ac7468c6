#include <gtest/gtest.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/BoneMath.h"
#include "Actors/Animation/ZabrinAnim.h"

TEST(BoneMath, ZeroAndUnitQuaternionsGiveTheIdentity)
{
    MAT id;
    id.LoadIdentity();
    const int quats[2][4] = {{0, 0, 0, 4096}, {0, 0, 0, 0}};
    for (const auto& q : quats) {
        MAT m;
        m.AddTrans(5, 6, 7);
        m.FromQuat(q[0], q[1], q[2], q[3], 2);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(m.Values()[i], id.Values()[i]) << "value " << i;
    }
}

TEST(BoneMath, QuarterTurnAboutZ)
{
    MAT m;
    m.FromQuat(0, 0, 2896, 2896, 2);
    EXPECT_NEAR(m.m00, 0, 8);
    EXPECT_NEAR(m.m01, -16384, 8);
    EXPECT_NEAR(m.m10, 16384, 8);
    EXPECT_EQ(m.m22, 16384);
    // (100, 0, 0) turns to (0, 100, 0) as a row vector: p'j = sum p_i m_ij.
    const VEC p = VEC(100, 0, 0) * m;
    EXPECT_NEAR(p.x, 0, 1);
    EXPECT_NEAR(p.y, -100, 1);
}

TEST(BoneMath, TranslationAndProducts)
{
    MAT t;
    t.LoadIdentity();
    t.AddTrans(10, 20, 30);
    const VEC p = VEC(1, 2, 3) * t;
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    EXPECT_EQ(p.z, 33);

    MAT rot;
    rot.FromQuat(0, 0, 2896, 2896, 2);
    rot.AddTrans(1000, 0, 0);
    MAT a = t, b = t;
    a.Mult(rot);   // translation row rotated, then rot's translation added
    b.Mult33(rot); // rotated only
    EXPECT_EQ(a.m30 - b.m30, 1000);
    EXPECT_EQ(a.m31, b.m31);
    EXPECT_NEAR(b.m30, 20, 1);
    EXPECT_NEAR(b.m31, -10, 1);
}

TEST(BoneMath, ShiftsRoundTowardMinusInfinity)
{
    MAT m;
    m.LoadIdentity();
    m.m00 = -8192; // -0.5
    EXPECT_EQ((VEC(1, 0, 0) * m).x, -1);
    m.m00 = -16384;
    EXPECT_EQ((VEC(1, 0, 0) * m).x, -1);
}

TEST(BoneMath, KeyOffsetsNeverShiftPastBit31)
{
    EXPECT_EQ(CAniMgr::GetOffset(0, 1), 0);
    EXPECT_EQ(CAniMgr::GetOffset(1u << 3, 5), 4 + 4 + 8 + 4);
    // Bones from 32 up have no flag bit: 4 bytes each even with every bit set.
    EXPECT_EQ(CAniMgr::GetOffset(0xFFFFFFFFu, 40), 31 * 8 + 8 * 4);
}

TEST(AnimationIds, AliasesAndCount)
{
    EXPECT_EQ(ZabrinAnim::IDLE_WAIT_TO_WALK, ZabrinAnim::IDLE_WAIT_TO_RUN);
    EXPECT_EQ(ZabrinAnim::IDLE_WAIT_TO_RUN, 2);
    EXPECT_EQ(ZabrinAnim::ROPE_ROTATE_LEFT, 130);
    EXPECT_EQ(ZabrinAnim::ROPE_ROTATE_RIGHT, ZabrinAnim::ROPE_IDLE);
    EXPECT_EQ(ZabrinAnim::A391, 391);
    EXPECT_EQ(ZabrinAnim::SMIDLE, ZabrinAnim::SHIELDGUY_IDLE);
    EXPECT_EQ(ZabrinAnim::SW_AT10_TO_SW_IDLE, 466);
    EXPECT_EQ(ZabrinAnim::NUM_ANIMS, 467);
    EXPECT_EQ(sizeof(ZabrinAnim::_enum), 2u);
}
