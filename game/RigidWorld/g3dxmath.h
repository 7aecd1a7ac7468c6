// 16.16 fixed-point metres: the number format of the collision world, the hero's
// physics and the moving level entities, with the vector G3DXVECTOR3 and the segment
// record Ray. Products round toward minus infinity, quotients as FXDiv says.
// Not to be mixed with Vector3d (integer centimetres) or the table square root FSqrtI.
#pragma once
#include <cstdint>

#include "common/Types.h"

typedef int GFIXED;  // 16.16: 0x10000 is 1.0
typedef u32 GU32;

enum { GFIXED_ONE = 0x10000 };

// 16.16 product: the 64-bit product shifted right arithmetically, truncated to 32 bits.
inline GFIXED FXMul(GFIXED a, GFIXED b) { return static_cast<GFIXED>((int64_t(a) * b) >> 16); }

// 16.16 quotient: a * 2^32 / b truncating toward zero, then shifted right by 16, so a
// negative quotient that is not whole becomes its more negative neighbour. b must not be 0.
// 128 bits inside: the one quotient that does not fit 64 bits (-2^63 / -1) cannot trap.
inline GFIXED FXDiv(GFIXED a, GFIXED b)
{
    return static_cast<GFIXED>(static_cast<int64_t>((__int128(a) * 0x100000000LL) / b) >> 16);
}

// Centimetres (as actors hold their positions) to 16.16 metres and back.
inline GFIXED FXFromCm(int cm) { return static_cast<GFIXED>((int64_t(cm) << 16) / 100); }
inline int FXToCm(GFIXED m) { return static_cast<int>((int64_t(m) * 100) >> 16); }

typedef struct _G3DVECTOR {
    GFIXED x, y, z;
} G3DVECTOR;

class G3DXVECTOR3 : public _G3DVECTOR {
public:
    // Zero rather than indeterminate: a vector read before it is set reads 0.
    G3DXVECTOR3() : _G3DVECTOR{0, 0, 0} {}
    G3DXVECTOR3(GFIXED ax, GFIXED ay, GFIXED az) : _G3DVECTOR{ax, ay, az} {}
    G3DXVECTOR3(const G3DXVECTOR3& v) = default;
    G3DXVECTOR3(const _G3DVECTOR& v) : _G3DVECTOR(v) {}
    G3DXVECTOR3& operator=(const G3DXVECTOR3& v) = default;

    bool operator==(const G3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
    G3DXVECTOR3 operator+(const G3DXVECTOR3& v) const { return G3DXVECTOR3(x + v.x, y + v.y, z + v.z); }
    G3DXVECTOR3 operator-(const G3DXVECTOR3& v) const { return G3DXVECTOR3(x - v.x, y - v.y, z - v.z); }
    G3DXVECTOR3& operator+=(const G3DXVECTOR3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    G3DXVECTOR3& operator-=(const G3DXVECTOR3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // Each component times a 16.16 scalar.
    G3DXVECTOR3 operator*(int s) const { return G3DXVECTOR3(FXMul(x, s), FXMul(y, s), FXMul(z, s)); }
};

inline G3DXVECTOR3 operator*(int s, const G3DXVECTOR3& v) { return v * s; }

// Square root of a 16.16 value read as unsigned; 16.16 result, the floor of the exact
// root or one raw unit below it (the bitwise method's own rounding).
int FXSqrt(int x);
// Square root of an unsigned 64-bit 16.16 value: FXSqrt up to 65536.0, the floor of the
// exact root beyond (sums of squares of long vectors), saturated to the largest GFIXED.
GFIXED FXSqrt64(uint64_t x);

// Length; the sum of squares is taken in 64 bits, so long vectors do not wrap.
GFIXED G3DXVec3Length(const G3DXVECTOR3* pV);
// Writes the unit vector of pV to pOut (which may be pV) and returns the length. A vector
// of length 0 or exactly 1.0 is copied unchanged.
GFIXED G3DXVec3Normalize(G3DXVECTOR3* pOut, const G3DXVECTOR3* pV);
GFIXED G3DXVec3Dot(const G3DXVECTOR3* pV1, const G3DXVECTOR3* pV2);
// pOut may be either input.
G3DXVECTOR3* G3DXVec3Cross(G3DXVECTOR3* pOut, const G3DXVECTOR3* pV1, const G3DXVECTOR3* pV2);
// Rotation about Z by an angle of 4096 units a turn; the z of pOut is not written.
G3DXVECTOR3* G3DXVec3RotateZ(G3DXVECTOR3* pOut, G3DXVECTOR3* pV, int angle);

// A segment: origin, end, unit direction and length.
class Ray {
public:
    Ray(const G3DXVECTOR3& origin, const G3DXVECTOR3& end);

    const G3DXVECTOR3& Origin() const { return m_origin; }
    const G3DXVECTOR3& Dir() const { return m_dir; }
    const G3DXVECTOR3& End() const { return m_end; }
    GFIXED Length() const { return m_length; }

private:
    G3DXVECTOR3 m_origin;
    G3DXVECTOR3 m_dir;
    GFIXED m_length;
    G3DXVECTOR3 m_end;
};
