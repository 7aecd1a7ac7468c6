// The 16.16 triangle/box overlap against a plain floating-point separating-axis test on
// random cases. Cases within a millimetre of touching are left out: there the two
// roundings may differ.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "RigidWorld/RigidWorld.h"

namespace {

using D3 = std::array<double, 3>;

D3 Sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 Cross(const D3& a, const D3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every one of the thirteen candidate axes, each projection compared with the box's
// radius on it; the box grown by `grow` metres on every side.
bool Overlap(const D3 tri[3], const D3& lo, const D3& hi, double grow)
{
    D3 c, h, v[3];
    for (int k = 0; k < 3; k++) {
        c[k] = (lo[k] + hi[k]) / 2;
        h[k] = (hi[k] - lo[k]) / 2 + grow;
    }
    for (int i = 0; i < 3; i++)
        v[i] = Sub(tri[i], c);
    std::vector<D3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Cross(Sub(v[1], v[0]), Sub(v[2], v[1]))};
    for (int i = 0; i < 3; i++) {
        D3 e = Sub(v[(i + 1) % 3], v[i]);
        for (const D3& unit : {D3{1, 0, 0}, D3{0, 1, 0}, D3{0, 0, 1}})
            axes.push_back(Cross(e, unit));
    }
    for (const D3& a : axes) {
        if (Dot(a, a) < 1e-18)
            continue;
        double p0 = Dot(a, v[0]), p1 = Dot(a, v[1]), p2 = Dot(a, v[2]);
        double r = h[0] * std::fabs(a[0]) + h[1] * std::fabs(a[1]) + h[2] * std::fabs(a[2]);
        if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r)
            return false;
    }
    return true;
}

double ToM(GFIXED v) { return v / 65536.0; }

} // namespace

TEST(RigidWorldOverlap, TriangleBoxMatchesFloatingPointReference)
{
    RigidWorld w;
    std::mt19937 rng(99);
    int decided = 0, overlaps = 0;
    for (int i = 0; i < 40000; i++) {
        // Scales from centimetres to a few hundred metres: the large ones pass 32 bits.
        double scale = (i % 3 == 0) ? 300 : (i % 3 == 1) ? 10 : 1;
        auto coord = [&](double s) { return GFIXED(std::uniform_real_distribution<double>(-s, s)(rng) * 65536); };
        G3DXVECTOR3 t[3];
        D3 tri[3];
        for (int k = 0; k < 3; k++) {
            t[k] = G3DXVECTOR3(coord(scale), coord(scale), coord(scale));
            tri[k] = {ToM(t[k].x), ToM(t[k].y), ToM(t[k].z)};
        }
        GFIXED x0 = coord(scale / 2), y0 = coord(scale / 2), z0 = coord(scale / 2);
        // Even sizes: the 16.16 centre and half size are then exact.
        auto size = [&]() { return 2 * std::abs(coord(scale / 2)); };
        AABOX q = {x0, x0 + size(), y0, y0 + size(), z0, z0 + size()};
        D3 lo = {ToM(q.minX), ToM(q.minY), ToM(q.minZ)}, hi = {ToM(q.maxX), ToM(q.maxY), ToM(q.maxZ)};
        bool surely = Overlap(tri, lo, hi, -0.001), maybe = Overlap(tri, lo, hi, 0.001);
        if (surely != maybe)
            continue;
        decided++;
        overlaps += surely;
        ASSERT_EQ(w.IntersectsAABoxTri(q, t[0], t[1], t[2]), surely ? 1 : 0)
            << "case " << i << " triangle (" << tri[0][0] << ", " << tri[0][1] << ", " << tri[0][2] << ") ("
            << tri[1][0] << ", " << tri[1][1] << ", " << tri[1][2] << ") (" << tri[2][0] << ", " << tri[2][1]
            << ", " << tri[2][2] << ")";
    }
    EXPECT_GT(decided, 38000);
    EXPECT_GT(overlaps, 4000);
    EXPECT_LT(overlaps, decided - 4000);
}

TEST(RigidWorldOverlap, TriangleTouchingTheBoxCounts)
{
    RigidWorld w;
    const AABOX q = {0, 0x20000, 0, 0x20000, 0, 0x20000};
    // Flat on the top face, through one corner only, and one raw unit above the top.
    G3DXVECTOR3 a(-0x10000, -0x10000, 0x20000), b(0x40000, -0x10000, 0x20000), c(-0x10000, 0x40000, 0x20000);
    EXPECT_EQ(w.IntersectsAABoxTri(q, a, b, c), 1);
    G3DXVECTOR3 corner(0x20000, 0x20000, 0x20000), d(0x30000, 0x20000, 0x30000), e(0x20000, 0x30000, 0x30000);
    EXPECT_EQ(w.IntersectsAABoxTri(q, corner, d, e), 1);
    a.z = b.z = c.z = 0x20001;
    EXPECT_EQ(w.IntersectsAABoxTri(q, a, b, c), 0);
}
