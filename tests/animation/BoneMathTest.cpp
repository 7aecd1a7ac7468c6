/*
 * Checks the fixed-point bone math: MAT holds a rotation where 16384 is one plus a translation
 * row, FromQuat builds it from a quaternion where 4096 is one, and a VEC multiplies it as a row
 * vector, shifting results down with rounding toward minus infinity. Further tests pin the byte
 * offsets that CAniMgr::GetOffset counts, several ZabrinAnim ids and the enum's size, and
 * CAniMgr's pivot blending and angle reading through a small subclass returning fixed turns. Table
 * tests run each row and compare int vectors, so a failure names its row.
 */
#include <functional>
#include <gtest/gtest.h>
#include <vector>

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
    // 2896 is 4096·cos 45°, so (0, 0, 2896, 2896) is a quarter turn about z.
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
    // From (10, 20, 30): x' = 20·m10 = 20, y' = 10·m01 = -10, and Mult then adds rot's 1000 to x
    // while Mult33 does not.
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
    // 1 · -8192 >> 14 is -1, not 0, because the shift rounds down.
    EXPECT_EQ((VEC(1, 0, 0) * m).x, -1);
    m.m00 = -16384;
    EXPECT_EQ((VEC(1, 0, 0) * m).x, -1);
}

TEST(BoneMath, KeyOffsetsNeverShiftPastBit31)
{
    EXPECT_EQ(CAniMgr::GetOffset(0, 1), 0);
    // The expected 20 is written 4 + 4 + 8 + 4: the bone with its bit set counts 8 bytes, each
    // other 4.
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
    // The id enum is stored in 2 bytes.
    EXPECT_EQ(sizeof(ZabrinAnim::_enum), 2u);
}

namespace {

std::vector<int> Values(const MAT& m) { return std::vector<int>(m.Values(), m.Values() + 12); }
std::vector<int> Values(const VEC& v) { return {v.x, v.y, v.z}; }

// A quarter turn about z (as FromQuat gives it) placed at (100, 200, 300).
MAT TurnedAndPlaced()
{
    MAT m;
    m.FromQuat(0, 0, 2896, 2896, 2);
    m.AddTrans(100, 200, 300);
    return m;
}

} // namespace

// The matrix and vector operations that the players leave to other callers, a row
// each, with what each gives.
TEST(BoneMath, LesserOperationsGiveTheirDefinedResults)
{
    const MAT turned = TurnedAndPlaced();
    struct Row {
        const char* operation;
        std::function<std::vector<int>()> run;
        std::vector<int> result;
    } rows[] = {
        {"MAT(twelve values) stores them in order",
         [] { return Values(MAT(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"MAT(MAT&) copies all twelve", [&] { MAT copy(turned); return Values(copy); }, Values(turned)},
        {"Load33 copies the rotation and keeps the translation",
         [&] { MAT m; m.AddTrans(-1, -2, -3); m.Load33(turned); return Values(m); },
         {turned.m00, turned.m01, turned.m02, turned.m10, turned.m11, turned.m12, turned.m20, turned.m21, turned.m22,
          -1, -2, -3}},
        {"FromTrans is the identity rotation at the point",
         [&] { MAT m = turned; m.FromTrans(7, -8, 9); return Values(m); },
         {16384, 0, 0, 0, 16384, 0, 0, 0, 16384, 7, -8, 9}},
        {"GetTrans shifts each value, towards minus infinity",
         [] {
             MAT m;
             m.AddTrans(160, -17, 33);
             int x = 0, y = 0, z = 0;
             // 160 >> 4 = 10, -17 >> 4 = -2 (rounded down from -1.06), 33 >> 4 = 2.
             m.GetTrans(x, y, z, 4);
             return std::vector<int>{x, y, z};
         },
         {10, -2, 2}},
        {"GetTrans shifts by 31 at most",
         [] {
             MAT m;
             m.AddTrans(-5, 5, 0x7FFFFFFF);
             int x = 0, y = 0, z = 0;
             // A shift of 40 acts as 31: -5 gives -1, and 5 and 0x7FFFFFFF give 0.
             m.GetTrans(x, y, z, 40);
             return std::vector<int>{x, y, z};
         },
         {-1, 0, 0}},
        {"GetTrans with a negative shift shifts nothing",
         [] {
             MAT m;
             m.AddTrans(160, -17, 33);
             int x = 0, y = 0, z = 0;
             m.GetTrans(x, y, z, -3);
             return std::vector<int>{x, y, z};
         },
         {160, -17, 33}},
        {"VEC + VEC", [] { return Values(VEC(1, 2, 3) + VEC(10, -20, 30)); }, {11, -18, 33}},
        {"VEC::Interp a quarter of the way",
         [] { VEC a(0, 1024, -1024); a.Interp(VEC(1024, 0, 1024), 256); return Values(a); }, {256, 768, -512}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.run(), row.result) << row.operation;
}

namespace {

// A player whose root turns by a quarter about z every frame: frame 0 is the
// identity, frame 1 the quarter turn, frame 2 the half turn, frame 3 the
// three-quarter turn with every sign flipped (Q12).
class TurningPlayer : public CAniMgr {
public:
    // Every other override returns nothing, so only the per-frame turn matters; frm indexes the
    // four turns unchecked.
    bool HasVertexAnimation() override { return false; }
    CAniObj* GetAniObj() const override { return nullptr; }
    int UpdateMesh(CMesh*, int, int) override { return 0; }
    void GetMovementOffset(VEC& out, int, int) override { out.Clear(); }
    void GetMovementOffsetShift(VEC& out, int, int) override { out.Clear(); }
    void GetPivotRot(B_QUAT& out, int, int frm) override
    {
        static const B_QUAT turns[4] = {B_QUAT(0, 0, 0, 4096), B_QUAT(0, 0, 2896, 2896), B_QUAT(0, 0, 4096, 0),
                                        B_QUAT(0, 0, -2896, 2896)};
        out = turns[frm];
    }
    using CAniMgr::GetPivotRot;
};

std::vector<int> Values(const B_QUAT& q) { return {q.x, q.y, q.z, q.w}; }

} // namespace

// The root turn between two frames, and the angles read from a turn: a row each.
TEST(BoneMath, PivotTurnsAndTheirAngles)
{
    TurningPlayer player;
    auto pivot = [&](int frm, int t) {
        // Filled with 9s so a component left unwritten would show.
        B_QUAT q(9, 9, 9, 9);
        player.GetPivotRot(q, 0, frm, t);
        return Values(q);
    };
    auto angle = [](B_QUAT q, int mode) {
        // Starts at 77 so that a mode writing nothing, like mode 3, is visible.
        int a = 77;
        CAniMgr::QuatToAngles(q, a, mode, 2);
        return std::vector<int>{a};
    };
    struct Row {
        const char* what;
        std::vector<int> result, expected;
    } rows[] = {
        {"GetPivotRot at t 0 is the frame's own turn", pivot(1, 0), {0, 0, 2896, 2896}},
        {"GetPivotRot half way to the next frame", pivot(0, 512), {0, 0, 1448, 3496}},
        {"GetPivotRot a quarter of the way", pivot(1, 256), {0, 0, 3196, 2172}},
        {"GetPivotRot the shorter way round", pivot(2, 512), {0, 0, 3496, -1448}},
        {"QuatToAngles mode 0 of the identity", angle(B_QUAT(0, 0, 0, 4096), 0), {1024}},
        {"QuatToAngles mode 0 of a quarter turn about x", angle(B_QUAT(2896, 0, 0, 2896), 0), {0}},
        {"QuatToAngles mode 2 of a quarter turn about z", angle(B_QUAT(0, 0, 2896, 2896), 2), {0}},
        {"QuatToAngles mode 2 of a half turn about z", angle(B_QUAT(0, 0, 4096, 0), 2), {3072}},
        {"QuatToAngles mode 1 gives 0", angle(B_QUAT(0, 0, 2896, 2896), 1), {0}},
        {"QuatToAngles mode 3 leaves the angle", angle(B_QUAT(0, 0, 2896, 2896), 3), {77}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.result, row.expected) << row.what;
}
