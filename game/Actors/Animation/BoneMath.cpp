/*
 * Implements the fixed-point matrix and vector operations; every product is shifted back by
 * MAT::SHIFT so rotations stay at 16384 = 1.0.
 */
#include "Actors/Animation/BoneMath.h"

void VEC::Interp(const VEC& b, int t)
{
    // Weight t is out of 1024: t = 256 gives three quarters of this plus one quarter of b.
    x = ((1024 - t) * x + t * b.x) >> 10;
    y = ((1024 - t) * y + t * b.y) >> 10;
    z = ((1024 - t) * z + t * b.z) >> 10;
}

void MAT::Load33(const MAT& m)
{
    m00 = m.m00; m01 = m.m01; m02 = m.m02;
    m10 = m.m10; m11 = m.m11; m12 = m.m12;
    m20 = m.m20; m21 = m.m21; m22 = m.m22;
}

void MAT::LoadIdentity()
{
    *this = MAT();
    m00 = m11 = m22 = ONE;
}

void MAT::FromTrans(int x, int y, int z)
{
    LoadIdentity();
    m30 = x; m31 = y; m32 = z;
}

void MAT::GetTrans(int& x, int& y, int& z, int prec) const
{
    // Shifts of 32 or more, or negative ones, are undefined in C++, so prec is clamped to 0..31.
    if (prec > 31) prec = 31;
    if (prec < 0) prec = 0;
    x = m30 >> prec;
    y = m31 >> prec;
    z = m32 >> prec;
}

void MAT::FromQuat(int x, int y, int z, int w, int prec)
{
    x <<= prec; y <<= prec; z <<= prec; w <<= prec;
    // With components at 16384 = 1.0 after the shift (prec 2 for stored 4096 = 1.0), >> 13 yields
    // twice the product in matrix scale: x = 16384 gives xx = 32768 = 2 * ONE.
    const int xx = (x * x) >> 13, yy = (y * y) >> 13, zz = (z * z) >> 13;
    const int xy = (x * y) >> 13, xz = (x * z) >> 13, yz = (y * z) >> 13;
    const int wx = (w * x) >> 13, wy = (w * y) >> 13, wz = (w * z) >> 13;
    m00 = ONE - yy - zz; m11 = ONE - xx - zz; m22 = ONE - xx - yy;
    m01 = xy - wz; m10 = xy + wz;
    m02 = xz + wy; m20 = xz - wy;
    m12 = yz - wx; m21 = yz + wx;
    m30 = m31 = m32 = 0;
}

// Row r of this times the rotation of m, each row from its own old values.
static inline void MultRow(s32* row, const MAT* m)
{
    const int a = row[0], b = row[1], c = row[2];
    row[0] = (a * m->m00 + b * m->m10 + c * m->m20) >> MAT::SHIFT;
    row[1] = (a * m->m01 + b * m->m11 + c * m->m21) >> MAT::SHIFT;
    row[2] = (a * m->m02 + b * m->m12 + c * m->m22) >> MAT::SHIFT;
}

void MAT::Mult33(const MAT* m)
{
    // Each MultRow overwrites a row of this, so m is copied first in case it is this.
    const MAT src = *m; // m may be this
    MultRow(&m00, &src);
    MultRow(&m10, &src);
    MultRow(&m20, &src);
    // The translation row is rotated too, so an earlier translation is carried through m's
    // rotation.
    MultRow(&m30, &src);
}

void MAT::Mult(const MAT* m)
{
    // Copied so m's translation is still the original when m is this and Mult33 has changed it.
    const MAT src = *m;
    Mult33(&src);
    m30 += src.m30; m31 += src.m31; m32 += src.m32;
}
