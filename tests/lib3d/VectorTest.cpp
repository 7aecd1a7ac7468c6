#include "Lib3D/Vector.h"
#include <gtest/gtest.h>

namespace {

TEST(Vector, NormalizeAndRotate)
{
    Vector3d v(3, 4, 0);
    v.Normalize();
    EXPECT_EQ(v.x, 2457);
    EXPECT_EQ(v.y, 3276);
    EXPECT_EQ(v.z, 0);

    Vector3d zero;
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
    Vector3d s = v >> 12;
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, -1);
    Vector3d d = v / 2;
    EXPECT_EQ(d.y, 3);
    EXPECT_EQ(d.z, -3);
    Vector3d c;
    c.CrossShift(Vector3d(4096, 0, 0), Vector3d(0, 4096, 0));
    EXPECT_EQ(c.z, 4096);
}

} // namespace
