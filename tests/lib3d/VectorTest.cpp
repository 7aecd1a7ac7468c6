/*
 * Tests Vector3d, an integer vector whose unit length is 4096, as Normalize and Clamp show. It
 * covers normalising, turning by angles where 1024 is a quarter turn, shifts, division and the
 * members fewer callers use. Each table row builds its own vectors, so no row depends on another.
 */
#include "Lib3D/Vector.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Vector, NormalizeAndRotate)
{
    Vector3d v(3, 4, 0);
    // (3, 4, 0) has length 5, so the unit vector is (0.6, 0.8) × 4096 = (2457.6, 3276.8),
    // truncated to 2457 and 3276.
    v.Normalize();
    EXPECT_EQ(v.x, 2457);
    EXPECT_EQ(v.y, 3276);
    EXPECT_EQ(v.z, 0);

    Vector3d zero;
    // Normalizing the zero vector leaves it zero.
    zero.Normalize();
    EXPECT_EQ(zero.Length2(), 0);

    Vector3d r(4096, 0, 0);
    r.RotateZ(1024);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 4096);
}

TEST(Vector, ArithmeticShiftsAndTruncatingDivision)
{
    Vector3d v(-2048, 7, -7);
    // >> shifts arithmetically, so -2048 and -7 become -1 while 7 becomes 0; / truncates towards
    // zero, so 7 / 2 = 3 and -7 / 2 = -3.
    Vector3d s = v >> 12;
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, -1);
    Vector3d d = v / 2;
    EXPECT_EQ(d.y, 3);
    EXPECT_EQ(d.z, -3);
    Vector3d c;
    // Unit vectors at 4096 make 4096 × 4096 in the cross product, and the shift by 12 brings z
    // back to 4096.
    c.CrossShift(Vector3d(4096, 0, 0), Vector3d(0, 4096, 0));
    EXPECT_EQ(c.z, 4096);
}

// The members that only some callers use, one row each: the vector (or angles)
// each gives for a small input.
TEST(Vector, LesserMembersGiveTheirDefinedResults)
{
    struct Row {
        const char* member;
        std::function<std::vector<int>()> run;
        std::vector<int> result;
    } rows[] = {
        {"Clamp keeps each component within one unit vector",
         [] { Vector3d v(5000, -5000, 100); v.Clamp(); return std::vector<int>{v.x, v.y, v.z}; },
         {4096, -4096, 100}},
        {"computeDelta adds d turned by the heading and the pitch",
         [] {
             Vector3d v(10, 20, 30), d(100, 0, 0);
             v.computeDelta(d, 1024, 1024); // x becomes y; the level length tips down
             return std::vector<int>{v.x, v.y, v.z};
         },
         {10, 120, -70}},
        {"computeAngles gives the heading unmasked and the elevation",
         [] {
             Vector3d from(1, 2, 3), to(1, -3, 3);
             // The target lies 5 along -y at the same height: the heading comes out as 4096, a
             // full turn not reduced to 0, and the elevation as 0.
             int axy = -1, az = -1;
             from.computeAngles(to, axy, az);
             return std::vector<int>{axy, az};
         },
         {4096, 0}},
        {"Set truncates each float towards zero",
         [] { Vector3d v(9, 9, 9); v.Set(1.9f, -1.9f, 0.5f); return std::vector<int>{v.x, v.y, v.z}; }, {1, -1, 0}},
        {"Init from a reference and from a pointer copies",
         [] {
             const Vector3d a(1, 2, 3), b(-4, -5, -6);
             Vector3d v, w;
             v.Init(a);
             w.Init(&b);
             return std::vector<int>{v.x, v.y, v.z, w.x, w.y, w.z};
         },
         {1, 2, 3, -4, -5, -6}},
        {"Equals compares all three",
         [] {
             Vector3d a(1, 2, 3), same(1, 2, 3), other(1, 2, 4);
             return std::vector<int>{a.Equals(same), a.Equals(other)};
         },
         {1, 0}},
        {"Add and Sub through a pointer, then >>= shifts each towards minus infinity",
         [] {
             Vector3d v(10, 20, 30);
             const Vector3d d(5, -45, 2);
             v.Add(&d);
             v.Sub(&d);
             v.Sub(&d);
             // After adding d once and taking it away twice the vector is (5, 65, 28); shifting by
             // 1 gives (2, 32, 14).
             v >>= 1;
             return std::vector<int>{v.x, v.y, v.z};
         },
         {2, 32, 14}},
        {"RotateY turns x towards -z, rounding to nearest",
         [] { Vector3d v(4096, 0, 0); v.RotateY(1024); return std::vector<int>{v.x, v.y, v.z}; },
         {0, 0, -4096}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.run(), row.result) << row.member;
}

} // namespace
