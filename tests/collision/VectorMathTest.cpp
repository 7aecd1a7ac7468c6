// 16.16 numbers and vectors: square root, products and quotients, length, normalising,
// cross product, rotation and the segment record.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Lib3D/GX_Math.h"
#include "RigidWorld/g3dxmath.h"

namespace {

// The floor of sqrt(x * 65536), from doubles with an exact integer correction.
uint64_t ExactRoot(uint64_t n)
{
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r * r > n)
        r--;
    while ((r + 1) * (r + 1) <= n)
        r++;
    return r;
}

} // namespace

TEST(FixedPoint, SquareRootValues)
{
    struct Case {
        int x, root;
    } cases[] = {{0, 0}, {1, 0x100}, {0x10000, 0x10000}, {0x20000, 0x16A08}, {0x30000, 0x1BB66},
                 {0x40000, 0x20000}, {0x190000, 0x50000},
                 // From 16384.0 up a 32-bit remainder would lose its top bit (0xB50410 here).
                 {0x7FFFFFFF, 0xB504F2}, {int(0xFFFFFFFFu), 0xFFFFFE}};
    for (const Case& c : cases)
        EXPECT_EQ(FXSqrt(c.x), c.root) << std::hex << c.x;
}

TEST(FixedPoint, SquareRootIsWithinOneOfTheExactRootOverTheWholeUnsignedRange)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; i++) {
        u32 x = rng() >> (rng() % 32);
        uint64_t exact = ExactRoot(uint64_t(x) << 16), root = static_cast<u32>(FXSqrt(static_cast<int>(x)));
        EXPECT_TRUE(root == exact || root + 1 == exact) << x;
        EXPECT_EQ(FXSqrt64(x), static_cast<GFIXED>(root));
    }
    EXPECT_EQ(FXSqrt64(uint64_t(1) << 46), 0x7FFFFFFF);
    EXPECT_EQ(FXSqrt64(uint64_t(0x10000) * 0x10000), 0x1000000); // 65536.0 -> 256.0
}

TEST(FixedPoint, ProductsRoundDownAndQuotientsAsStored)
{
    struct Case {
        GFIXED a, b, product, quotient;
    } cases[] = {
        {0x10000, 0x20000, 0x20000, 0x8000},   // 1 * 2, 1 / 2
        {0x18000, 0x18000, 0x24000, 0x10000},  // 1.5 * 1.5, 1.5 / 1.5
        {-1, 0x8000, -1, -2},                  // -raw 1 * 0.5 rounds down; -1 / 0.5
        {-1, 0x30000, -3, -1},                 // -raw 1 / 3: truncated to 0 raw, shifted to -1
        {1, 0x30000, 3, 0},
        {-0x10000, 0x30000, -0x30000, -0x5556}, // -1 / 3 is one raw unit below the truncated -0x5555
        {0x10000, 0x30000, 0x30000, 0x5555},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FXMul(c.a, c.b), c.product) << c.a << " * " << c.b;
        EXPECT_EQ(FXDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
    EXPECT_EQ(FXDiv(INT32_MIN, -1), 0); // 2^31 does not fit: wraps, never traps
}

TEST(FixedPoint, CentimetreConversions)
{
    EXPECT_EQ(FXFromCm(100), 0x10000);
    EXPECT_EQ(FXFromCm(-150), -0x18000);
    EXPECT_EQ(FXFromCm(1), 655);
    EXPECT_EQ(FXFromCm(-1), -655); // truncated toward zero
    EXPECT_EQ(FXToCm(0x10000), 100);
    EXPECT_EQ(FXToCm(-1), -1); // shifted: rounds down
}

TEST(G3DXVector, LengthNormaliseDotCross)
{
    G3DXVECTOR3 v(0x30000, 0x40000, 0);
    EXPECT_EQ(G3DXVec3Length(&v), 0x50000);

    // Beyond 181 m the sum of squares passes 32 bits; it is taken in 64.
    G3DXVECTOR3 far(300 << 16, 400 << 16, 0);
    EXPECT_EQ(G3DXVec3Length(&far), 500 << 16);

    G3DXVECTOR3 zero(0, 0, 0), out(1, 2, 3);
    EXPECT_EQ(G3DXVec3Normalize(&out, &zero), 0);
    EXPECT_EQ(out, zero);
    EXPECT_EQ(G3DXVec3Normalize(&zero, &zero), 0);
    EXPECT_EQ(zero, G3DXVECTOR3(0, 0, 0));

    G3DXVECTOR3 unit(0, 0x10000, 0);
    EXPECT_EQ(G3DXVec3Normalize(&out, &unit), 0x10000);
    EXPECT_EQ(out, unit);

    G3DXVECTOR3 n;
    EXPECT_EQ(G3DXVec3Normalize(&n, &v), 0x50000);
    EXPECT_EQ(n, G3DXVECTOR3(0x9999, 0xCCCC, 0)); // inverse 0x3333 = 1/5 truncated
    G3DXVec3Normalize(&v, &v);                    // in place
    EXPECT_EQ(v, n);

    // Components too small to square to a raw unit have length 0 and stay as they are.
    G3DXVECTOR3 tiny(100, -100, 50);
    EXPECT_EQ(G3DXVec3Normalize(&out, &tiny), 0);
    EXPECT_EQ(out, tiny);

    G3DXVECTOR3 a(0x10000, 0x20000, 0x30000), b(0x40000, 0x50000, 0x60000);
    EXPECT_EQ(G3DXVec3Dot(&a, &b), 32 << 16);
    G3DXVECTOR3 c;
    EXPECT_EQ(G3DXVec3Cross(&c, &a, &b), &c);
    EXPECT_EQ(c, G3DXVECTOR3(-3 << 16, 6 << 16, -3 << 16));
    G3DXVec3Cross(&a, &a, &b); // the output may be an input
    EXPECT_EQ(a, c);

    EXPECT_EQ(G3DXVECTOR3(0x10000, 0x20000, -0x30000) * 0x8000, G3DXVECTOR3(0x8000, 0x10000, -0x18000));
    EXPECT_EQ(0x8000 * G3DXVECTOR3(-1, 0, 0), G3DXVECTOR3(-1, 0, 0)); // rounds down
}

TEST(G3DXVector, RotateZUsesTheSineTableAndKeepsZ)
{
    G3DXVECTOR3 v(0x10000, 0, 0x70000), out(0, 0, 0x12345);
    G3DXVec3RotateZ(&out, &v, 1024); // a quarter turn
    EXPECT_EQ(out, G3DXVECTOR3(0, 0x10000, 0x12345));

    G3DXVECTOR3 w(0x20000, 0x10000, 0x5000);
    GFIXED s = static_cast<s16>(Sinus(300)) << 4, c = static_cast<s16>(Cosinus(300)) << 4;
    G3DXVECTOR3 expect(FXMul(w.x, c) + FXMul(w.y, -s), FXMul(w.x, s) + FXMul(w.y, c), w.z);
    G3DXVec3RotateZ(&w, &w, 300); // in place: both results use the old x and y
    EXPECT_EQ(w, expect);
}

TEST(G3DXVector, RayHoldsItsDirectionAndLength)
{
    Ray r(G3DXVECTOR3(0x10000, 0x10000, 0), G3DXVECTOR3(0x40000, 0x50000, 0));
    EXPECT_EQ(r.Length(), 0x50000);
    EXPECT_EQ(r.Dir(), G3DXVECTOR3(0x9999, 0xCCCC, 0));
    EXPECT_EQ(r.Origin(), G3DXVECTOR3(0x10000, 0x10000, 0));
    EXPECT_EQ(r.End(), G3DXVECTOR3(0x40000, 0x50000, 0));

    Ray still(G3DXVECTOR3(5, 6, 7), G3DXVECTOR3(5, 6, 7));
    EXPECT_EQ(still.Length(), 0);
    EXPECT_EQ(still.Dir(), G3DXVECTOR3(0, 0, 0));
}
