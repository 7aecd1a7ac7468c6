#include "Lib3D/GX_Math.h"

#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace {

// The tables are built by the compiler from their defining rules, so they are constant
// data exactly as if they had been written out. Only GCC evaluates std::sin and
// std::atan while compiling: clang (the fuzz build) fills those two tables from the
// same rules when the program starts.
#ifdef __clang__
#define QV_MATH_CONSTEXPR
#else
#define QV_MATH_CONSTEXPR constexpr
#endif

// A plain array inside, so that TSIN can be handed out as a C array.
struct SinTable {
    s16 v[4096];
};

QV_MATH_CONSTEXPR SinTable MakeSinTable()
{
    SinTable t{};
    for (int i = 0; i < 4096; i++)
        t.v[i] = static_cast<s16>(4096.0 * std::sin(2.0 * std::numbers::pi * i / 4096.0));
    return t;
}

// Square root of n rounded to nearest, exact in integers.
constexpr u32 RoundedSqrt(uint64_t n)
{
    uint64_t r = 0;
    for (uint64_t bit = uint64_t(1) << 62; bit; bit >>= 2) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    }
    // n now holds the remainder n - r^2; round up when it exceeds r (the tie cannot occur).
    return static_cast<u32>(n > r ? r + 1 : r);
}

constexpr std::array<u16, 4097> MakeSqrtTable()
{
    std::array<u16, 4097> t{};
    for (int i = 0; i < 4096; i++)
        t[i] = static_cast<u16>(RoundedSqrt(uint64_t(1024) * 1024 * i));
    t[4096] = 65535; // 1024 * 64 does not fit 16 bits
    return t;
}

QV_MATH_CONSTEXPR std::array<u8, 513> MakeAtanTable()
{
    std::array<u8, 513> t{};
    for (int i = 0; i < 512; i++)
        t[i] = static_cast<u8>(std::atan(i / 512.0) * 1024.0 / std::numbers::pi);
    t[512] = 255; // 256 does not fit 8 bits
    return t;
}

constexpr std::array<u32, 256> MakeCrcTable()
{
    std::array<u32, 256> t{};
    for (u32 i = 0; i < 256; i++) {
        u32 c = i;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

QV_MATH_CONSTEXPR SinTable kSinTable = MakeSinTable();
constexpr const s16* kSin = kSinTable.v;
constexpr std::array<u16, 4097> SqrtTab = MakeSqrtTable();
QV_MATH_CONSTEXPR std::array<u8, 513> AtanTab = MakeAtanTable();
constexpr std::array<u32, 256> g_nCRCTable = MakeCrcTable();

static_assert(SqrtTab[1] == 1024 && SqrtTab[2] == 1448 && SqrtTab[3] == 1774 && SqrtTab[4095] == 65528);
#ifndef __clang__
static_assert(kSin[1] == 6 && kSin[341] == 2046 && kSin[512] == 2896 && kSin[1020] == 4095 &&
              kSin[1024] == 4096 && kSin[1025] == 4095 && kSin[2048] == 0 && kSin[3072] == -4096 &&
              kSin[4095] == -6);
static_assert(AtanTab[1] == 0 && AtanTab[2] == 1 && AtanTab[3] == 1 && AtanTab[511] == 255);
#endif
static_assert(g_nCRCTable[1] == 0x77073096u && g_nCRCTable[255] == 0x2D02EF8Du);

} // namespace

const s16 (&TSIN)[4096] = kSinTable.v;

int Sinus(int angle) { return kSin[angle & 4095]; }

int Cosinus(int angle) { return kSin[(angle + 1024) & 4095]; }

int Interpolate(const u16* table, unsigned shift, unsigned n)
{
    unsigned i = n >> shift;
    unsigned f = n & ((1u << shift) - 1);
    if (f == 0)
        return table[i];
    return static_cast<int>(table[i] + ((unsigned(table[i + 1] - table[i]) * f) >> shift));
}

int FSqrtI(unsigned n)
{
    if (n & 0xFFFF0000u) {
        if (n & 0xFF000000u)
            return Interpolate(SqrtTab.data(), 20, n);
        return Interpolate(SqrtTab.data(), 12, n) >> 4;
    }
    if (n & 0x0000F000u)
        return Interpolate(SqrtTab.data(), 4, n) >> 8;
    return SqrtTab[n] >> 10;
}

uint64_t ISqrt64(uint64_t n)
{
    uint64_t root = 0;
    for (uint64_t bit = uint64_t(1) << 62; bit; bit >>= 2) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

int FSqrtI64(int64_t n)
{
    if (n <= 0)
        return 0;
    if (n <= 0xFFFFFFFF)
        return FSqrtI((unsigned)n);
    return (int)ISqrt64((uint64_t)n);
}

int Atan2i(int x, int y)
{
    if (x == 0)
        return y >= 0 ? 1024 : 3072;
    // Magnitudes in 64 bits so that the index stays within 0 to 512 for any input.
    uint64_t ax = x < 0 ? uint64_t(-int64_t(x)) : uint64_t(x);
    uint64_t ay = y < 0 ? uint64_t(-int64_t(y)) : uint64_t(y);
    bool xMajor = ax >= ay;
    uint64_t index = xMajor ? (ay << 9) / ax : (ax << 9) / ay;
    int t = 2 * AtanTab[index];
    if (x > 0) {
        if (y >= 0)
            return xMajor ? t : 1024 - t;
        return xMajor ? 4096 - t : 3072 + t;
    }
    if (y >= 0)
        return xMajor ? 2048 - t : 1024 + t;
    return xMajor ? 2048 + t : 3072 - t;
}

int AngleDiff(int dx, int dy, int ref)
{
    int d = (Atan2i(dx, dy) + 1024 - ref) & 4095;
    return d > 2048 ? d - 4096 : d;
}

int AngleDiff(int angle1, int angle2)
{
    int d = Abs(angle1 - angle2);
    return d <= 2048 ? d : 4096 - d;
}

u32 ComputeCRC(const unsigned char* buffer, int size)
{
    u32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; i++)
        crc = g_nCRCTable[(crc ^ buffer[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

int g_nYieldCalls = 0;

void TempYieldFunc()
{
    ++g_nYieldCalls;
}

int GetYOrient(const s16* src, const s16* dst) { return Atan2i(dst[2] - src[2], dst[0] - src[0]); }

int GetXOrient(const s16* src, const s16* dst)
{
    int dx = dst[0] - src[0], dz = dst[2] - src[2];
    return Atan2i(FSqrtI(unsigned(dx * dx + dz * dz)), dst[1] - src[1]);
}

int Arcsin(int s)
{
    int target = Abs(s);
    int i = 0;
    while (i < 1024 && kSin[i] < target)
        i++;
    return static_cast<s16>(s < 0 ? -i : i);
}

int InterpolateD(int& value, int target, int accel, int minStep)
{
    if (value == target)
        return 0;
    int distance = Abs(target - value);
    int step = accel != 0 ? accel * FSqrtI(unsigned(2 * distance / accel)) - 1 : 0;
    if (step <= 0)
        step = minStep;
    if (step > distance)
        step = distance;
    value += target > value ? step : -step;
    return step;
}

namespace {

// Edge a-b passes when p lies on the same side as the opposite corner o (zero counts as positive).
bool SameSide(int xa, int ya, int xb, int yb, int xo, int yo, int px, int py)
{
    int kx = yb - ya, ky = xa - xb;
    int c = -(kx * xa + ky * ya);
    int lp = kx * px + ky * py + c;
    int lo = kx * xo + ky * yo + c;
    return (lp < 0) == (lo < 0);
}

} // namespace

int IsPointInside(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py)
{
    if (py < y0 && py < y1 && py < y2)
        return 0;
    if (py > y0 && py > y1 && py > y2)
        return 0;
    if (px < x0 && px < x1 && px < x2)
        return 0;
    if (px > x0 && px > x1 && px > x2)
        return 0;
    if (!SameSide(x0, y0, x1, y1, x2, y2, px, py) || !SameSide(x1, y1, x2, y2, x0, y0, px, py) ||
        !SameSide(x2, y2, x0, y0, x1, y1, px, py))
        return 0;
    return 1;
}

int IsPointInside2(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py) { return 1; }

namespace {

// 2c in Q14 from 1 + (the diagonal combination d in Q24), c being the quaternion's
// largest component; d > -1, so the root is at least 16384.
int DoubledComponent(int d24) { return FSqrtI((unsigned)((1 << 24) + d24) << 4); }

// s / (4c) in Q14 for a sum s in Q24 and r = 2c in Q14.
s16 OtherComponent(int s24, int r) { return (s16)((s24 << 4) / (2 * r)); }

} // namespace

void GetQuaternionMed(s16* q, int rx, int ry, int rz)
{
    if (!q)
        return;
    const int sx = Sinus(rx), cx = Cosinus(rx), sy = Sinus(ry), cy = Cosinus(ry), sz = Sinus(rz), cz = Cosinus(rz);
    // Rz x Ry x Rx in Q24: sums of sine and cosine products.
    const int sxsy = (sx * sy) >> 12, cxsy = (cx * sy) >> 12;
    const int m00 = cz * cy, m01 = sxsy * cz - sz * cx, m02 = cxsy * cz + sz * sx;
    const int m10 = sz * cy, m11 = sxsy * sz + cz * cx, m12 = cxsy * sz - cz * sx;
    const int m20 = -sy << 12, m21 = cy * sx, m22 = cy * cx;
    // The quaternion of the rotation's transpose, which setQuaternionMed turns back.
    // The trace method while the trace is positive; else the largest diagonal entry
    // picks the component to root, so that no division is by a small root (a half
    // turn has trace -1 and no trace root at all).
    s16 x, y, z, w;
    if (m00 + m11 + m22 > 0) {
        const int r = DoubledComponent(m00 + m11 + m22);
        w = (s16)(r >> 1);
        x = OtherComponent(m12 - m21, r);
        y = OtherComponent(m20 - m02, r);
        z = OtherComponent(m01 - m10, r);
    } else if (m00 >= m11 && m00 >= m22) {
        const int r = DoubledComponent(m00 - m11 - m22);
        x = (s16)(r >> 1);
        w = OtherComponent(m12 - m21, r);
        y = OtherComponent(m01 + m10, r);
        z = OtherComponent(m02 + m20, r);
    } else if (m11 >= m22) {
        const int r = DoubledComponent(m11 - m00 - m22);
        y = (s16)(r >> 1);
        w = OtherComponent(m20 - m02, r);
        x = OtherComponent(m01 + m10, r);
        z = OtherComponent(m12 + m21, r);
    } else {
        const int r = DoubledComponent(m22 - m00 - m11);
        z = (s16)(r >> 1);
        w = OtherComponent(m01 - m10, r);
        x = OtherComponent(m02 + m20, r);
        y = OtherComponent(m12 + m21, r);
    }
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}
