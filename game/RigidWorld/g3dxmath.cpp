#include "RigidWorld/g3dxmath.h"

#include "Lib3D/GX_Math.h"

// The bitwise root the physics has always used: the square root of x * 65536, the floor
// or one below it. Held in 32 bits, the shifted remainder lost its top bit from 16384.0
// up; in 64 bits it keeps it, and below 16384.0 every result is the same.
int FXSqrt(int x)
{
    uint64_t rest = static_cast<u32>(x), root = 0;
    for (uint64_t bit = 0x40000000; bit >= 256; bit >>= 1) {
        uint64_t trial = root + bit;
        if (rest >= trial) {
            rest -= trial;
            root = trial + bit;
        }
        rest <<= 1;
    }
    return static_cast<int>(root >> 8);
}

GFIXED FXSqrt64(uint64_t x)
{
    if (x <= 0xFFFFFFFFu)
        return FXSqrt(static_cast<int>(static_cast<u32>(x)));
    if (x >= uint64_t(1) << 46) // the root would reach 2^31
        return 0x7FFFFFFF;
    return static_cast<GFIXED>(ISqrt64(x << 16));
}

GFIXED G3DXVec3Length(const G3DXVECTOR3* pV)
{
    // Each square is a 16.16 product; their sum can pass 32 bits from about 181 m on.
    uint64_t sum = uint64_t((int64_t(pV->x) * pV->x) >> 16) + uint64_t((int64_t(pV->y) * pV->y) >> 16) +
                   uint64_t((int64_t(pV->z) * pV->z) >> 16);
    return FXSqrt64(sum);
}

GFIXED G3DXVec3Normalize(G3DXVECTOR3* pOut, const G3DXVECTOR3* pV)
{
    GFIXED len = G3DXVec3Length(pV);
    if (len == 0 || len == GFIXED_ONE) {
        if (pOut != pV)
            *pOut = *pV;
        return len;
    }
    // A non-zero length is at least 0x100 (a smaller component squares to 0), so the
    // inverse stays below 2^24.
    GFIXED inv = static_cast<GFIXED>(((int64_t(1) << 48) / len) >> 16);
    pOut->x = FXMul(pV->x, inv);
    pOut->y = FXMul(pV->y, inv);
    pOut->z = FXMul(pV->z, inv);
    return len;
}

GFIXED G3DXVec3Dot(const G3DXVECTOR3* pV1, const G3DXVECTOR3* pV2)
{
    return FXMul(pV1->x, pV2->x) + FXMul(pV1->y, pV2->y) + FXMul(pV1->z, pV2->z);
}

G3DXVECTOR3* G3DXVec3Cross(G3DXVECTOR3* pOut, const G3DXVECTOR3* pV1, const G3DXVECTOR3* pV2)
{
    G3DXVECTOR3 r(FXMul(pV1->y, pV2->z) - FXMul(pV1->z, pV2->y), FXMul(pV1->z, pV2->x) - FXMul(pV1->x, pV2->z),
                  FXMul(pV1->x, pV2->y) - FXMul(pV1->y, pV2->x));
    *pOut = r;
    return pOut;
}

G3DXVECTOR3* G3DXVec3RotateZ(G3DXVECTOR3* pOut, G3DXVECTOR3* pV, int angle)
{
    // The 12-bit table values read as signed 16-bit, widened to 16.16.
    GFIXED s = static_cast<s16>(Sinus(angle)) << 4;
    GFIXED c = static_cast<s16>(Cosinus(angle)) << 4;
    GFIXED x = FXMul(pV->x, c) + FXMul(pV->y, -s);
    GFIXED y = FXMul(pV->x, s) + FXMul(pV->y, c);
    pOut->x = x;
    pOut->y = y;
    return pOut;
}

Ray::Ray(const G3DXVECTOR3& origin, const G3DXVECTOR3& end) : m_origin(origin), m_end(end)
{
    G3DXVECTOR3 d = end - origin;
    m_length = G3DXVec3Normalize(&m_dir, &d);
}
