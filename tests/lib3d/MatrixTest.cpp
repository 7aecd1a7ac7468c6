#include "Lib3D/Matrix.h"
#include "Lib3D/GX_Math.h"
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Matrix, RotateZQuarterTurnMapsXToY)
{
    CMatrix44 m;
    m.DefRotateZ(1024);
    EXPECT_EQ(m.m00, 0);
    EXPECT_EQ(m.m01, -4096);
    EXPECT_EQ(m.m10, 4096);
    EXPECT_EQ(m.m11, 0);
    Vector3d p(1, 0, 0), out;
    m.TransformVectorz(&p, &out);
    m.TransformVectorxy(&p, &out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 16);
    EXPECT_EQ(out.z, 0);
}

TEST(Matrix, TranslateWorksInLocalAxes)
{
    CMatrix44 m;
    m.DefTranslate(10, 20, 30).Translate(1, 2, 3);
    EXPECT_EQ(m.m03, 176);
    EXPECT_EQ(m.m13, 352);
    EXPECT_EQ(m.m23, 528);
    EXPECT_EQ(m.PosX(), 11);

    CMatrix44 r;
    r.DefRotateZ(1024).Translate(5, 0, 0); // local x is world y
    EXPECT_EQ(r.m03, 0);
    EXPECT_EQ(r.m13, 80);
}

TEST(Matrix, ScaleByHalf)
{
    CMatrix44 m;
    m.LoadIdentity().Scale(128);
    EXPECT_EQ(m.m00, 2048);
    EXPECT_EQ(m.m11, 2048);
    EXPECT_EQ(m.m22, 2048);
}

TEST(Matrix, ProductsRoundTowardsMinusInfinity)
{
    // -2048 x 4096 >> 12 stays -2048; -1 x 2048 >> 12 gives -1, not 0.
    CMatrix44 a, b;
    a.LoadIdentity();
    a.m00 = -1;
    b.LoadIdentity();
    b.m00 = 2048;
    a.Mult(&b);
    EXPECT_EQ(a.m00, -1);

    CMatrix44 m, id;
    m.DefRotateX(300).Translate(7, -9, 11);
    CMatrix44 before = m;
    id.LoadIdentity();
    m.Mult(&id);
    EXPECT_EQ(0, memcmp(&m, &before, sizeof m));
}

TEST(Matrix, GlMatrixIsColumnMajorInWorldUnits)
{
    CMatrix44 m;
    m.LoadIdentity();
    m.m03 = 160;
    m.m13 = -32;
    const float* gl = m.GetGLMatrix();
    EXPECT_FLOAT_EQ(gl[0], 1.0f);
    EXPECT_FLOAT_EQ(gl[12], 10.0f);
    EXPECT_FLOAT_EQ(gl[13], -2.0f);
    EXPECT_FLOAT_EQ(gl[14], 0.0f);
    EXPECT_FLOAT_EQ(gl[15], 1.0f);
    EXPECT_FLOAT_EQ(gl[3], 0.0f);
}

TEST(Matrix, UnitQuaternionIsIdentity)
{
    short q[4] = {0, 0, 0, 16384};
    CMatrix44 m;
    m.setQuaternionMed(q);
    EXPECT_EQ(m.m00, 4096);
    EXPECT_EQ(m.m11, 4096);
    EXPECT_EQ(m.m22, 4096);
    EXPECT_EQ(m.m01, 0);
    EXPECT_EQ(m.m12, 0);
}

TEST(MatrixStack, PushAndPopStayWithinTheArray)
{
    CMatrixStack s;
    ASSERT_EQ(s.InitMatrixStack(8), 0);
    CMatrix44* bottom = s.CurrentMatrix();
    bottom->DefTranslate(1, 2, 3);
    for (int i = 0; i < 7; ++i)
        s.PushMatrix()->Translate(1, 0, 0);
    EXPECT_EQ(s.Depth(), 7);
    // Two pushes beyond the capacity are counted and pair with their pops. The
    // entry they hand out starts as a copy of the top, and what the caller does
    // to it never reaches the top: a sibling drawn after the pop sees the top.
    CMatrix44* top = s.CurrentMatrix();
    const CMatrix44 before = *top;
    CMatrix44* over = s.PushMatrix();
    EXPECT_NE(over, top);
    EXPECT_EQ(s.CurrentMatrix(), over);
    EXPECT_EQ(over->PosX(), 8);
    over->Translate(100, 0, 0);
    s.PushMatrix()->RotateZ(1024);
    EXPECT_EQ(s.Overflow(), 2);
    EXPECT_EQ(s.Depth(), 7);
    s.PopMatrix();
    EXPECT_EQ(s.Overflow(), 1);
    s.PopMatrix();
    EXPECT_EQ(s.Overflow(), 0);
    EXPECT_EQ(s.CurrentMatrix(), top);
    EXPECT_EQ(memcmp(top, &before, sizeof(before)), 0);
    EXPECT_EQ(s.Depth(), 7);
    s.PopMatrix();
    EXPECT_EQ(s.CurrentMatrix()->PosX(), 7); // the entry below was not touched either
    s.PushMatrix();
    for (int i = 0; i < 7; ++i)
        s.PopMatrix();
    EXPECT_EQ(s.CurrentMatrix(), bottom);
    // Pops at the bottom keep the bottom entry.
    s.PopMatrix();
    EXPECT_EQ(s.CurrentMatrix(), bottom);
    EXPECT_EQ(bottom->PosX(), 1);
    EXPECT_EQ(s.ResetStack()->m03, 0);
}

} // namespace

namespace {

// The rotation part of a matrix, row by row.
std::vector<int> Rotation(const CMatrix44& m)
{
    return {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22};
}

} // namespace

// A data quaternion of a quarter turn about each axis (Q14, sin and cos of 45
// degrees) gives the transpose of the usual matrix: the placed object turns the
// other way round that axis than a right-handed reading would say. Each sign term
// of the conversion shows in one of the three cases.
TEST(Matrix, QuarterTurnQuaternionsGiveTheTransposedRotation)
{
    const short h = 11585; // 16384 / sqrt(2)
    struct Case {
        const char* axis;
        short q[4];
        std::vector<int> rotation;
    } cases[] = {
        {"x", {h, 0, 0, h}, {4096, 0, 0, 0, 0, 4095, 0, -4096, 0}},
        {"y", {0, h, 0, h}, {0, 0, -4096, 0, 4096, 0, 4095, 0, 0}},
        {"z", {0, 0, h, h}, {0, 4095, 0, -4096, 0, 0, 0, 0, 4096}},
    };
    for (const Case& c : cases) {
        CMatrix44 m;
        m.DefTranslate(1, 2, 3);
        m.setQuaternionMed(const_cast<short*>(c.q));
        EXPECT_EQ(Rotation(m), c.rotation) << c.axis;
        EXPECT_EQ(m.PosX(), 1) << "the translation stays";
    }
    // About z: the object's own +x axis ends up along world -y.
    CMatrix44 m;
    m.LoadIdentity();
    short qz[4] = {0, 0, h, h};
    m.setQuaternionMed(qz);
    Vector3d x(4096, 0, 0), out;
    m.RotateVector(&x, &out);
    EXPECT_NEAR(out.x, 0, 1);
    EXPECT_NEAR(out.y, -4096, 1);
}

// A turn about a unit axis along x, y or z is the turn of that axis' own builder,
// in the same direction.
TEST(Matrix, AxisRotationTurnsTheSameWayAsTheAxisBuilders)
{
    for (int a : {512, 1024, 3000}) {
        CMatrix44 axis, builder;
        Vector3d ux(4096, 0, 0), uy(0, 4096, 0), uz(0, 0, 4096);
        axis.DefRotateAxis(&ux, a);
        builder.DefRotateX(a);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Rotation(axis)[i], Rotation(builder)[i], 2) << "x " << a << " entry " << i;
        axis.DefRotateAxis(&uy, a);
        builder.DefRotateY(a);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Rotation(axis)[i], Rotation(builder)[i], 2) << "y " << a << " entry " << i;
        axis.DefRotateAxis(&uz, a);
        builder.DefRotateZ(a);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Rotation(axis)[i], Rotation(builder)[i], 2) << "z " << a << " entry " << i;
    }
}

// Three angles made into a quaternion give back, through setQuaternionMed, the turn
// about x, then y, then z; half turns (trace -1, where the trace root is 0) and
// turns near them included. The quaternion has unit length in Q14.
TEST(Matrix, QuaternionFromAnglesTurnsAsTheAxisBuilders)
{
    const int angles[][3] = {{0, 0, 0},       {1024, 0, 0},   {0, 1024, 0},    {0, 0, 1024},  {2048, 0, 0},
                             {0, 2048, 0},    {0, 0, 2048},   {2048, 2048, 0}, {100, 2000, 3}, {300, 700, 3900},
                             {4000, 2100, 50}, {2047, 1, 2049}, {-500, 5000, 777}};
    for (const auto& a : angles) {
        short q[4] = {};
        GetQuaternionMed(q, a[0], a[1], a[2]);
        const int norm2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
        EXPECT_NEAR(norm2 / 16384.0, 16384.0, 16384.0 * 0.002) << a[0] << " " << a[1] << " " << a[2];
        CMatrix44 fromQ, built;
        fromQ.LoadIdentity();
        fromQ.setQuaternionMed(q);
        built.DefRotateZ(a[2]).RotateY(a[1]).RotateX(a[0]);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Rotation(fromQ)[i], Rotation(built)[i], 12)
                << a[0] << " " << a[1] << " " << a[2] << " entry " << i;
    }
    GetQuaternionMed(nullptr, 1, 2, 3); // nowhere to write: nothing happens
}
