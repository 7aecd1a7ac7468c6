#include "Lib3D/Matrix.h"
#include "Lib3D/GX_Math.h"
#include <cstring>
#include <functional>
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

namespace {

// The rotation row by row, then the translation (m03, m13, m23).
std::vector<int> Cells(const CMatrix44& m)
{
    std::vector<int> c = Rotation(m);
    c.insert(c.end(), {m.m03, m.m13, m.m23});
    return c;
}

// A quarter turn about z (x goes to y) placed at (1, 2, 3).
CMatrix44 QuarterTurnAt123()
{
    CMatrix44 m;
    m.DefRotateZ(1024).setTranslation(1, 2, 3);
    return m;
}

} // namespace

// The operations that the drawing code leaves to other callers, one row each: what
// each gives for a small input.
TEST(Matrix, LesserOperationsGiveTheirDefinedResults)
{
    struct Row {
        const char* operation;
        std::function<std::vector<int>()> run;
        std::vector<int> result;
    } rows[] = {
        {"DefScale(s) scales evenly and drops the translation",
         [] { CMatrix44 m = QuarterTurnAt123(); return Cells(m.DefScale(2048)); },
         {2048, 0, 0, 0, 2048, 0, 0, 0, 2048, 0, 0, 0}},
        {"Transpose turns the rotation back and keeps the translation",
         [] { CMatrix44 m = QuarterTurnAt123(); return Cells(m.Transpose()); },
         {0, 4096, 0, -4096, 0, 0, 0, 0, 4096, 16, 32, 48}},
        {"GetProduct is A x B whatever the matrix held",
         [] {
             CMatrix44 a = QuarterTurnAt123(), b, m = QuarterTurnAt123();
             b.DefTranslate(2, 0, 0); // along A's x, which is world y
             return Cells(m.GetProduct(&a, &b));
         },
         {0, -4096, 0, 4096, 0, 0, 0, 0, 4096, 16, 64, 48}},
        {"setTranslation(Vector3d&) keeps the rotation",
         [] { CMatrix44 m = QuarterTurnAt123(); Vector3d v(-1, 5, 7); return Cells(m.setTranslation(v)); },
         {0, -4096, 0, 4096, 0, 0, 0, 0, 4096, -16, 80, 112}},
        {"setTranslation(short*) keeps the rotation",
         [] { CMatrix44 m = QuarterTurnAt123(); short v[3] = {4, -5, 6}; return Cells(m.setTranslation(v)); },
         {0, -4096, 0, 4096, 0, 0, 0, 0, 4096, 64, -80, 96}},
        {"setQuaternion(short*) reads Q15 and keeps the translation",
         [] {
             CMatrix44 m = QuarterTurnAt123();
             short q[4] = {0, 0, 23170, 23170}; // a quarter turn about z, 32768 / sqrt(2)
             return Cells(m.setQuaternion(q));
         },
         {0, 4095, 0, -4096, 0, 0, 0, 0, 4096, 16, 32, 48}},
        {"setQuaternion(signed char*) reads Q7 and keeps the translation",
         [] {
             CMatrix44 m = QuarterTurnAt123();
             signed char q[4] = {0, 0, 90, 90}; // near a quarter turn about z in 128ths
             return Cells(m.setQuaternion(q));
         },
         {46, 4050, 0, -4050, 46, 0, 0, 0, 4096, 16, 32, 48}},
        {"skewZ(45 degrees, along x) shears x by z and flattens z",
         [] { CMatrix44 m; m.LoadIdentity().setTranslation(1, 2, 3); return Cells(m.skewZ(512, 0)); },
         {4096, 0, 4096, 0, 4096, 0, 0, 0, 0, 64, 32, 0}},
        {"skewZ(90 degrees, along y) has slope 0 and only flattens z",
         [] { CMatrix44 m; m.LoadIdentity().setTranslation(1, 2, 3); return Cells(m.skewZ(1024, 1024)); },
         {4096, 0, 0, 0, 4096, 0, 0, 0, 0, 16, 32, 0}},
        {"skewZ(0, any) would divide by a sine of 0: the matrix is left as it was",
         [] { CMatrix44 m = QuarterTurnAt123(); return Cells(m.skewZ(0, 300)); },
         {0, -4096, 0, 4096, 0, 0, 0, 0, 4096, 16, 32, 48}},
        {"GetAngles of a turn about x",
         [] {
             CMatrix44 m;
             int ax = -1, ay = -1, az = -1;
             m.DefRotateX(1024).GetAngles(ax, ay, az);
             return std::vector<int>{ax, ay, az};
         },
         {0, 1024, 1024}},
        {"GetAngles with m01 at -4096 takes the pole's angles",
         [] {
             int ax = -1, ay = -1, az = -1;
             QuarterTurnAt123().GetAngles(ax, ay, az);
             return std::vector<int>{ax, ay, az};
         },
         {0, 1024, -1024}},
        {"InvRotateVector turns by the transpose",
         [] {
             Vector3d x(4096, 0, 0), out(9, 9, 9);
             QuarterTurnAt123().InvRotateVector(&x, &out);
             return std::vector<int>{out.x, out.y, out.z};
         },
         {0, -4096, 0}},
        {"TransformVectorxy/z with a shift read a source with that many fraction bits",
         [] {
             Vector3d p(16, 0, 32), out; // (1, 0, 2) with 4 fraction bits
             const CMatrix44 m = QuarterTurnAt123();
             m.TransformVectorz(&p, &out, 4);
             m.TransformVectorxy(&p, &out, 4);
             return std::vector<int>{out.x, out.y, out.z};
         },
         {16, 48, 80}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.run(), row.result) << row.operation;
}

TEST(MatrixStack, PushingAGivenMatrixCopiesIt)
{
    CMatrixStack s;
    ASSERT_EQ(s.InitMatrixStack(8), 0);
    CMatrix44* bottom = s.CurrentMatrix();
    CMatrix44 m = QuarterTurnAt123();
    CMatrix44* top = s.PushMatrix(&m);
    EXPECT_NE(top, &m);
    EXPECT_EQ(s.CurrentMatrix(), top);
    EXPECT_EQ(Cells(*top), Cells(m));
    EXPECT_EQ(s.PopMatrix(), bottom);
    EXPECT_EQ(Cells(*bottom), Cells(CMatrix44().LoadIdentity())) << "the bottom entry is untouched";
}
