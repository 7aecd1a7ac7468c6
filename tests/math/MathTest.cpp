// Table maths against the rules the tables are defined by, and CRC-32 against zlib.
#include "Lib3D/GX_Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>
#include <zlib.h>

TEST(Math, SineTableFollowsItsRuleEverywhere)
{
    // Each entry is 4096 × sin(2πi / 4096) cut toward zero: entry 4095 is −6.28, so −6.
    for (int i = 0; i < 4096; i++)
        ASSERT_EQ(TSIN[i], static_cast<s16>(4096.0 * std::sin(2.0 * std::numbers::pi * i / 4096.0))) << i;
    const int samples[][2] = {{0, 0},      {1, 6},     {341, 2046}, {512, 2896},  {1020, 4095}, {1023, 4095},
                              {1024, 4096}, {1025, 4095}, {2048, 0}, {3072, -4096}, {4095, -6}};
    for (auto& s : samples)
        EXPECT_EQ(TSIN[s[0]], s[1]) << s[0];
}

// Angles use 4096 units to the turn and wrap: −1 reads as 4095, and −4096 × 3 + 512 reads as 512.
TEST(Math, SinusAndCosinusWrapAnyAngle)
{
    const int cases[][3] = {// angle, sin, cos
                            {-1, -6, 4095}, {4096, 0, 4096}, {0, 0, 4096}, {1024, 4096, 0}, {1023, 4095, 6},
                            {-4096 * 3 + 512, 2896, 2896}};
    for (auto& c : cases) {
        EXPECT_EQ(Sinus(c[0]), c[1]) << c[0];
        EXPECT_EQ(Cosinus(c[0]), c[2]) << c[0];
    }
}

TEST(Math, FSqrtIValues)
{
    const unsigned cases[][2] = {{0, 0},         {3, 1},         {4095, 63},         {4096, 64},
                                 {65536, 256},   {16777216, 4096}, {1000000, 999},    {2147483648u, 46341},
                                 {4294967295u, 65534}};
    for (auto& c : cases)
        EXPECT_EQ(FSqrtI(c[0]), int(c[1])) << c[0];
}

TEST(Math, FSqrtIWithinOneOfTheFloorRoot)
{
    // Every value up to 70000 is checked, then steps of about a thousandth of n, up to 2³² − 1.
    for (uint64_t n = 0; n <= 0xFFFFFFFFull; n += (n < 70000 ? 1 : n / 1000 + 7)) {
        long exact = static_cast<long>(std::floor(std::sqrt(static_cast<double>(n))));
        ASSERT_LE(std::labs(FSqrtI(static_cast<unsigned>(n)) - exact), 1) << n;
    }
    // Callers pass sums of squares as int; they are read unsigned.
    volatile int side = 40000;
    int sum = side * side + side * side;
    // Read unsigned, the sum is 3,200,000,000, whose root is 56568.5.
    EXPECT_EQ(FSqrtI(static_cast<unsigned>(sum)), 56568);
}

TEST(Math, Atan2iValues)
{
    // Atan2i(x, y): 0 lies along +x and 1024 along +y; (0, 0) answers 1024.
    const int cases[][3] = {{5, 0, 0},      {-5, 0, 2048},   {0, 5, 1024},   {0, -5, 3072},
                            {0, 0, 1024},   {1, 1, 510},     {-1, 1, 1538},  {-1, -1, 2558},
                            {1, -1, 3586},  {1000, -1, 4096}};
    for (auto& c : cases)
        EXPECT_EQ(Atan2i(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(Math, Atan2iStaysCloseToTheExactAngle)
{
    for (int a = 0; a < 4096; a += 7) {
        double r = 2.0 * std::numbers::pi * a / 4096.0;
        int x = static_cast<int>(std::lround(100000 * std::cos(r)));
        int y = static_cast<int>(std::lround(100000 * std::sin(r)));
        double exact = std::atan2(y, x) * 4096.0 / (2.0 * std::numbers::pi);
        if (exact < 0)
            exact += 4096.0;
        double err = Atan2i(x, y) - exact;
        // Folds an answer of about 4096 against an exact angle near 0 into a small error.
        if (err > 2048)
            err -= 4096;
        // Allows an error of up to 3.4 units out of 4096 per turn.
        ASSERT_LE(std::fabs(err), 3.4) << a;
    }
}

TEST(Math, Atan2iOfHugeComponentsStaysOnTheCircle)
{
    for (int x : {INT32_MIN, -1, 1, INT32_MAX})
        for (int y : {INT32_MIN, 0, INT32_MAX}) {
            int a = Atan2i(x, y);
            EXPECT_GE(a, 0);
            // Even at the int limits, the answer stays in 0..4096.
            EXPECT_LE(a, 4096);
        }
}

TEST(Math, AngleDiffs)
{
    // With three arguments the first two are a direction (x, y), measured from the heading given
    // third.
    EXPECT_EQ(AngleDiff(0, 10, 2048), 0);
    EXPECT_EQ(AngleDiff(10, 0, 1024), 0);     // heading 1024 faces +x
    EXPECT_EQ(AngleDiff(0, -10, 0), 0);       // heading 0 faces -y
    EXPECT_EQ(AngleDiff(10, 0, 0), 1024);
    EXPECT_EQ(AngleDiff(-10, 0, 0), -1024);
    EXPECT_EQ(AngleDiff(0, 10, 0), 2048);
    // With two arguments: the short way from 4000 to 100 passes 4096, giving 96 + 100 = 196.
    EXPECT_EQ(AngleDiff(100, 4000), 196);
    EXPECT_EQ(AngleDiff(0, 2048), 2048);
    EXPECT_EQ(AngleDiff(3000, 1000), 2000);
}

TEST(Math, ArcsinSearchesTheTable)
{
    // The first entry of the sine table that reaches 4095 is 1010.
    EXPECT_EQ(Arcsin(4095), 1010);
    EXPECT_EQ(Arcsin(-4095), -1010);
    EXPECT_EQ(Arcsin(2896), 512);
    // A value past the table's largest is treated as a quarter turn, 1024.
    EXPECT_EQ(Arcsin(5000), 1024);
    EXPECT_EQ(Arcsin(0), 0);
}

TEST(Math, IsPointInsideTriangle)
{
    EXPECT_EQ(IsPointInside(0, 0, 100, 0, 0, 100, 10, 10), 1);
    EXPECT_EQ(IsPointInside(0, 0, 0, 100, 100, 0, 30, 30), 1);
    // (80, 80) lies beyond the edge x + y = 100.
    EXPECT_EQ(IsPointInside(0, 0, 100, 0, 0, 100, 80, 80), 0);
    EXPECT_EQ(IsPointInside(0, 0, 100, 0, 0, 100, -1, 5), 0);
}

// The helpers between points, one row each: the orientations of 16-bit points and
// the second point-in-triangle test, which answers 1 without testing.
TEST(Math, PointHelpersGiveTheirDefinedResults)
{
    const s16 o[3] = {10, 10, 10};
    // Each orientation reads only two of the three components: plusX differs from o in y as well,
    // and the heading still comes out at 1024.
    const s16 plusX[3] = {15, 99, 10}, minusZ[3] = {10, 99, 5}, plusY[3] = {10, 19, 10}, minusY[3] = {10, 1, 10},
              level[3] = {13, 10, 14};
    struct Row {
        const char* helper;
        int result, expected;
    } rows[] = {
        {"GetYOrient: heading of x from z, +x", GetYOrient(o, plusX), 1024},
        {"GetYOrient: heading of x from z, -z", GetYOrient(o, minusZ), 2048},
        {"GetXOrient: straight along +y", GetXOrient(o, plusY), 1024},
        {"GetXOrient: straight along -y", GetXOrient(o, minusY), 3072},
        {"GetXOrient: level, 3-4-5 in x and z", GetXOrient(o, level), 0},
        {"IsPointInside2: a point far outside", IsPointInside2(0, 0, 100, 0, 0, 100, 500, -500), 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.result, row.expected) << row.helper;
}

TEST(Math, InterpolateDStopsOnTarget)
{
    int v = 0, steps = 0;
    // InterpolateD moves v in place and answers 0 once v has reached the target; the 1000-step
    // bound only stops the loop.
    while (InterpolateD(v, 1000, 4, 1) != 0 && steps < 1000)
        steps++;
    EXPECT_EQ(v, 1000);
    EXPECT_LT(steps, 100);
}

TEST(Math, CrcMatchesZlib)
{
    std::vector<unsigned char> data(5000);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<unsigned char>(i * 131 + (i >> 3));
    for (int size : {1, 2, 3, 255, 4096, 5000})
        EXPECT_EQ(ComputeCRC(data.data(), size), crc32(0, data.data(), size)) << size;
    const unsigned char text[] = "123456789";
    // The standard CRC-32 check value for "123456789".
    EXPECT_EQ(ComputeCRC(text, 9), 0xCBF43926u);
}

TEST(Math, CrcOfNothingIsZero)
{
    const unsigned char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(ComputeCRC(b, 0), 0u);
    // A negative length is treated as empty, even with a null pointer.
    EXPECT_EQ(ComputeCRC(b, -5), 0u);
    EXPECT_EQ(ComputeCRC(nullptr, -1), 0u);
}
