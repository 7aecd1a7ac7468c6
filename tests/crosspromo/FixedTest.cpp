// 16.16 fixed-point arithmetic: rounding, wrap-around and the 16-bit integer operands.
#include <gtest/gtest.h>

#include "crosspromo/Math/fixed.h"

namespace {

fixed Raw(int32_t v) { return fixed::FromRaw(v); }

TEST(KivFixed, ProductsAndQuotientsOfFixedValues)
{
    EXPECT_EQ((fixed(3) * fixed(2)).value, 6 * 65536);
    EXPECT_EQ((fixed(1) / fixed(3)).value, 21845);
    // The fraction of a product is truncated toward minus infinity.
    EXPECT_EQ((Raw(-98304) * Raw(98304)).value, -147456); // -1.5 x 1.5 = -2.25
    EXPECT_EQ((Raw(-1) * Raw(32768)).value, -1);
    // Division truncates toward zero.
    EXPECT_EQ((Raw(-1) / fixed(2)).value, 0);
    EXPECT_EQ((fixed(-7) / fixed(2)).value, -7 * 32768);
    // Sums wrap.
    EXPECT_EQ((Raw(0x7FFFFFFF) + Raw(1)).value, (int32_t)0x80000000);
    EXPECT_EQ((-Raw((int32_t)0x80000000)).value, (int32_t)0x80000000);
}

TEST(KivFixed, IntegerOperandsCountWithTheirLow16Bits)
{
    EXPECT_EQ((fixed(1) * 65536).value, 0);
    EXPECT_EQ((fixed(1) * 40000).value, -25536 * 65536);
    EXPECT_EQ((fixed(1) * 40000u).value, (int32_t)(40000u * 65536u));
    EXPECT_EQ((fixed(1) * (short)-2).value, -2 * 65536);
    EXPECT_EQ((3 * fixed(2)).value, 6 * 65536);
    EXPECT_EQ((fixed(9) / 65539).value, 3 * 65536); // low 16 bits: 3
    EXPECT_EQ((fixed(9) / 3u).value, 3 * 65536);
    // Additions shift the whole operand.
    EXPECT_EQ((fixed(1) + 65536).value, 65536);
    EXPECT_EQ((5 - fixed(2)).value, 3 * 65536);
    fixed f(2);
    f *= 3;
    f -= 1;
    f /= 5;
    EXPECT_EQ(f.value, 65536);
}

TEST(KivFixed, ConversionsRoundTowardMinusInfinity)
{
    EXPECT_EQ((int)Raw(-32768), -1);
    EXPECT_EQ((int)Raw(32768), 0);
    EXPECT_EQ((short)Raw(0x7FFF0000), 0x7FFF);
    EXPECT_EQ((long long)Raw(-65536 * 3 - 1), -4);
    EXPECT_EQ((unsigned int)Raw(-65536), 0xFFFFFFFFu);
    fixed f;
    f = 70000;
    EXPECT_EQ(f.value, (int32_t)(70000u << 16));
}

TEST(KivFixed, ShiftsAndComparisons)
{
    EXPECT_EQ((Raw(1) << 4u).value, 16);
    EXPECT_EQ((Raw(1) << 32u).value, 0);
    EXPECT_EQ((Raw(1) << 260u).value, 16); // only the low byte of the count counts
    EXPECT_TRUE(Raw(-1) < Raw(0));
    EXPECT_TRUE(fixed(2) > fixed(1));
    EXPECT_EQ((fixed(1) / fixed(0)).value, 0);
    EXPECT_EQ((fixed(1) / 65536).value, 0);
}

} // namespace
