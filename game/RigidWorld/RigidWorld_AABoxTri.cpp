// Triangle against box: the separating-axis test of Akenine-Moeller in 16.16, with
// 64-bit products so that large triangles far from the box do not wrap.
#include "RigidWorld/FixedWide.h"
#include "RigidWorld/RigidWorld.h"

namespace {

using fxwide::Mul;
using fxwide::Vec;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// One candidate axis: the projections p and q of two vertices against the radius r of the
// box. Touching is overlap.
bool Separates(int64_t p, int64_t q, int64_t r)
{
    int64_t lo = p < q ? p : q, hi = p < q ? q : p;
    return lo > r || hi < -r;
}

// Does the plane through vert with the given normal meet the box of half size h around
// the origin?
bool PlaneBoxOverlap(const Vec& normal, const Vec& vert, const Vec& h)
{
    const int64_t n[3] = {normal.x, normal.y, normal.z}, v[3] = {vert.x, vert.y, vert.z}, hs[3] = {h.x, h.y, h.z};
    Vec vmin, vmax;
    int64_t* mins[3] = {&vmin.x, &vmin.y, &vmin.z};
    int64_t* maxs[3] = {&vmax.x, &vmax.y, &vmax.z};
    for (int k = 0; k < 3; k++) {
        if (n[k] > 0) {
            *mins[k] = -hs[k] - v[k];
            *maxs[k] = hs[k] - v[k];
        } else {
            *mins[k] = hs[k] - v[k];
            *maxs[k] = -hs[k] - v[k];
        }
    }
    return fxwide::Dot(normal, vmin) <= 0 && fxwide::Dot(normal, vmax) >= 0;
}

} // namespace

int RigidWorld::IntersectsAABoxTri(const AABOX& q, const G3DXVECTOR3& a, const G3DXVECTOR3& b, const G3DXVECTOR3& c)
{
    // Halves truncate toward zero, as the integer division of the 32-bit form.
    const Vec centre = {(int64_t(q.minX) + q.maxX) / 2, (int64_t(q.minY) + q.maxY) / 2,
                        (int64_t(q.minZ) + q.maxZ) / 2};
    const Vec h = {(int64_t(q.maxX) - q.minX) / 2, (int64_t(q.maxY) - q.minY) / 2, (int64_t(q.maxZ) - q.minZ) / 2};
    const Vec v0 = fxwide::Sub(Vec{a.x, a.y, a.z}, centre), v1 = fxwide::Sub(Vec{b.x, b.y, b.z}, centre),
              v2 = fxwide::Sub(Vec{c.x, c.y, c.z}, centre);
    const Vec e0 = fxwide::Sub(v1, v0), e1 = fxwide::Sub(v2, v1), e2 = fxwide::Sub(v0, v2);

    // The nine edge-by-axis tests; each projects the two vertices that differ along the
    // axis (the third one projects onto one of them).
    auto axisX = [&](const Vec& e, const Vec& p, const Vec& r) {
        return Separates(Mul(e.z, p.y) - Mul(e.y, p.z), Mul(e.z, r.y) - Mul(e.y, r.z),
                         Mul(Abs64(e.z), h.y) + Mul(Abs64(e.y), h.z));
    };
    auto axisY = [&](const Vec& e, const Vec& p, const Vec& r) {
        return Separates(-Mul(e.z, p.x) + Mul(e.x, p.z), -Mul(e.z, r.x) + Mul(e.x, r.z),
                         Mul(Abs64(e.z), h.x) + Mul(Abs64(e.x), h.z));
    };
    auto axisZ = [&](const Vec& e, const Vec& p, const Vec& r) {
        return Separates(Mul(e.y, p.x) - Mul(e.x, p.y), Mul(e.y, r.x) - Mul(e.x, r.y),
                         Mul(Abs64(e.y), h.x) + Mul(Abs64(e.x), h.y));
    };
    if (axisX(e0, v0, v2) || axisY(e0, v0, v2) || axisZ(e0, v1, v2))
        return 0;
    if (axisX(e1, v0, v2) || axisY(e1, v0, v2) || axisZ(e1, v0, v1))
        return 0;
    if (axisX(e2, v0, v1) || axisY(e2, v0, v1) || axisZ(e2, v1, v2))
        return 0;

    // The three box axes.
    auto outside = [](int64_t p, int64_t q, int64_t r, int64_t half) {
        int64_t lo = p < q ? (p < r ? p : r) : (q < r ? q : r);
        int64_t hi = p > q ? (p > r ? p : r) : (q > r ? q : r);
        return lo > half || hi < -half;
    };
    if (outside(v0.x, v1.x, v2.x, h.x) || outside(v0.y, v1.y, v2.y, h.y) || outside(v0.z, v1.z, v2.z, h.z))
        return 0;

    // The triangle's plane.
    return PlaneBoxOverlap(fxwide::Cross(e0, e1), v0, h) ? 1 : 0;
}
