// 16.16 arithmetic on 64-bit values, for the collision tests whose products and sums of
// products pass 32 bits with large triangles or far-apart points. Wherever the 32-bit
// forms do not wrap, these give the very same results.
#pragma once
#include <cstdint>

#include "RigidWorld/g3dxmath.h"

namespace fxwide {

inline int64_t Mul(int64_t a, int64_t b) { return static_cast<int64_t>((__int128(a) * b) >> 16); }

// As FXDiv; b must not be 0.
inline int64_t Div(int64_t a, int64_t b) { return static_cast<int64_t>((__int128(a) * 0x100000000LL / b) >> 16); }

inline GFIXED Saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : GFIXED(v); }

struct Vec {
    int64_t x, y, z;
};

inline Vec Sub(const _G3DVECTOR& a, const _G3DVECTOR& b)
{
    return {int64_t(a.x) - b.x, int64_t(a.y) - b.y, int64_t(a.z) - b.z};
}
inline Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec Cross(const Vec& a, const Vec& b)
{
    return {Mul(a.y, b.z) - Mul(a.z, b.y), Mul(a.z, b.x) - Mul(a.x, b.z), Mul(a.x, b.y) - Mul(a.y, b.x)};
}
inline int64_t Dot(const Vec& a, const Vec& b) { return Mul(a.x, b.x) + Mul(a.y, b.y) + Mul(a.z, b.z); }

} // namespace fxwide
