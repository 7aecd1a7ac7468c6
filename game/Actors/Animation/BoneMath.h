// Fixed-point pose arithmetic of the animation code: a 3x4 bone matrix (rotation
// 16384 = 1.0, points as row vectors), a 32-bit vector and the stored 16-bit
// quaternion (4096 = 1.0). Products wrap in 32 bits; shifts are arithmetic.
#pragma once
#include "common/Types.h"

struct MAT;

struct VEC {
    s32 x, y, z;

    VEC() : x(0), y(0), z(0) {}
    VEC(const VEC& v) = default;
    VEC(int ax, int ay, int az) : x(ax), y(ay), z(az) {}
    VEC& operator=(const VEC& v) = default;

    void Clear() { x = y = z = 0; }
    VEC operator-(const VEC& v) const { return VEC(x - v.x, y - v.y, z - v.z); }
    VEC operator+(const VEC& v) const { return VEC(x + v.x, y + v.y, z + v.z); }
    VEC& operator+=(const VEC& v) { x += v.x; y += v.y; z += v.z; return *this; }
    VEC& operator-=(const VEC& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    // The point transformed by the matrix (translation included); inline, as
    // skinning runs it for every link of every vertex.
    inline VEC operator*(const MAT* m) const;
    VEC operator*(const MAT& m) const { return *this * &m; }
    // this = ((1024 - t) * this + t * b) >> 10 per component.
    void Interp(const VEC& b, int t);
};

struct B_QUAT {
    s16 x, y, z, w;
    B_QUAT() : x(0), y(0), z(0), w(0) {}
    B_QUAT(int ax, int ay, int az, int aw) : x((s16)ax), y((s16)ay), z((s16)az), w((s16)aw) {}
};

struct MAT {
    enum { ONE = 16384, SHIFT = 14 };

    s32 m00, m01, m02;
    s32 m10, m11, m12;
    s32 m20, m21, m22;
    s32 m30, m31, m32;

    MAT() : m00(0), m01(0), m02(0), m10(0), m11(0), m12(0), m20(0), m21(0), m22(0), m30(0), m31(0), m32(0) {}
    MAT(const MAT& m) = default;
    MAT(int a00, int a01, int a02, int a10, int a11, int a12, int a20, int a21, int a22, int a30, int a31, int a32)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22), m30(a30), m31(a31), m32(a32) {}
    MAT& operator=(const MAT& m) = default;

    void Load(const MAT& m) { *this = m; }
    void Load33(const MAT& m);
    void LoadIdentity();
    void FromTrans(int x, int y, int z);
    void AddTrans(int x, int y, int z) { m30 += x; m31 += y; m32 += z; }
    // Each translation value >> prec (prec is limited to 31).
    void GetTrans(int& x, int& y, int& z, int prec) const;
    // Rotation from a quaternion whose components are shifted left by prec first;
    // w*w never enters, so a zero quaternion gives the identity. Translation 0.
    void FromQuat(int x, int y, int z, int w, int prec);
    void FromQuat(const B_QUAT& q, int prec) { FromQuat(q.x, q.y, q.z, q.w, prec); }
    // this = this x m: this applies first, m second (m's translation added).
    void Mult(const MAT* m);
    void Mult(const MAT& m) { Mult(&m); }
    // As Mult without adding m's translation.
    void Mult33(const MAT* m);
    void Mult33(const MAT& m) { Mult33(&m); }

    s32* Values() { return &m00; }
    const s32* Values() const { return &m00; }
};

VEC VEC::operator*(const MAT* m) const
{
    return VEC(((x * m->m00 + y * m->m10 + z * m->m20) >> MAT::SHIFT) + m->m30,
               ((x * m->m01 + y * m->m11 + z * m->m21) >> MAT::SHIFT) + m->m31,
               ((x * m->m02 + y * m->m12 + z * m->m22) >> MAT::SHIFT) + m->m32);
}
