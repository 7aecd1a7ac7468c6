// Fixed-point 3x4 transform and the renderer's matrix stack.
// R (rows 0..2 of columns 0..2) has 4096 = 1.0; the translation T carries world
// units with 4 fraction bits. A point p maps to R*p/256 + T. Products wrap in 32 bits.
#pragma once
#include "Lib3D/Vector.h"

class CMatrix44 {
public:
    // Stored column by column; the name is m<row><column>.
    int m00, m10, m20;
    int m01, m11, m21;
    int m02, m12, m22;
    int m03, m13, m23;

    // The OpenGL form (column-major floats) of the last GetGLMatrix call.
    static float m[16];

    CMatrix44() : m00(0), m10(0), m20(0), m01(0), m11(0), m21(0), m02(0), m12(0), m22(0), m03(0), m13(0), m23(0) {}

    CMatrix44& Load(const CMatrix44* src) { *this = *src; return *this; }
    CMatrix44& LoadIdentity();
    CMatrix44& DefScale(int sx, int sy, int sz);
    CMatrix44& DefScale(int s) { return DefScale(s, s, s); }
    // Ratios in 1/256.
    CMatrix44& Scale(int rx, int ry, int rz);
    CMatrix44& Scale(int r) { return Scale(r, r, r); }
    CMatrix44& DefTranslate(int x, int y, int z);
    CMatrix44& setTranslation(int x, int y, int z);
    CMatrix44& setTranslation(Vector3d& v) { return setTranslation(v.x, v.y, v.z); }
    CMatrix44& setTranslation(short* v) { return setTranslation(v[0], v[1], v[2]); }
    CMatrix44& Translate(int x, int y, int z);
    CMatrix44& Translate(const Vector3d& v) { return Translate(v.x, v.y, v.z); }
    CMatrix44& DefRotateX(int a);
    CMatrix44& DefRotateY(int a);
    CMatrix44& DefRotateZ(int a);
    CMatrix44& RotateX(int a);
    CMatrix44& RotateY(int a);
    CMatrix44& RotateZ(int a);
    CMatrix44& DefRotateAxis(Vector3d* unit, int a);
    CMatrix44& RotateAxis(Vector3d* unit, int a);
    // this = this x M: M applies to points first.
    CMatrix44& Mult(const CMatrix44* M);
    CMatrix44& GetProduct(const CMatrix44* A, const CMatrix44* B);
    CMatrix44& Transpose();
    CMatrix44& setQuaternion(short* q);      // Q15
    CMatrix44& setQuaternionMed(short* q);   // Q14
    CMatrix44& setQuaternion(signed char* q); // Q7
    CMatrix44& LoadFromNormalOZ(const Vector3d& n);
    CMatrix44& skewZ(int amount, int direction);
    void GetAngles(int& ax, int& ay, int& az) const;

    void RotateVector(const Vector3d* src, Vector3d* dst) const;
    void InvRotateVector(const Vector3d* src, Vector3d* dst) const;
    void TransformVectorxy(const Vector3d* src, Vector3d* dst) const { TransformVectorxy(src, dst, 0); }
    void TransformVectorz(const Vector3d* src, Vector3d* dst) const { TransformVectorz(src, dst, 0); }
    // For a source with `shift` fraction bits.
    void TransformVectorxy(const Vector3d* src, Vector3d* dst, int shift) const;
    void TransformVectorz(const Vector3d* src, Vector3d* dst, int shift) const;

    int PosX() const { return m03 >> 4; }
    int PosY() const { return m13 >> 4; }
    int PosZ() const { return m23 >> 4; }

    const float* GetGLMatrix() const;

private:
    CMatrix44& setQuaternionScaled(int x, int y, int z, int w, int one, int shift);
};

// A stack of matrices with a fixed capacity. A push beyond the capacity is
// counted and hands out a spare entry, a copy of the top, that is current until
// its pop: the caller's changes to it never reach the entries below, so what is
// drawn after the pop keeps its own transform. (Pushes nested beyond the
// capacity share that one spare.) A pop at the bottom keeps the bottom entry.
class CMatrixStack {
public:
    CMatrixStack() : m_stack(nullptr), m_top(nullptr), m_currentMatrix(nullptr), m_maxStackSize(0), m_overflow(0) {}
    ~CMatrixStack();

    // 0, or -1 when the array cannot be allocated.
    int InitMatrixStack(int size);
    CMatrix44* PushMatrix();
    CMatrix44* PushMatrix(CMatrix44* m);
    CMatrix44* PopMatrix();
    CMatrix44* CurrentMatrix() const { return m_currentMatrix; }
    CMatrix44* ResetStack();
    // Entries in use above the bottom one, pushes beyond the capacity not counted.
    int Depth() const { return m_stack ? (int)(m_top - m_stack) : 0; }
    // Pushes beyond the capacity not popped yet.
    int Overflow() const { return m_overflow; }

private:
    CMatrix44* m_stack;
    CMatrix44* m_top; // the highest entry of the array in use
    CMatrix44* m_currentMatrix;
    CMatrix44 m_spare;
    int m_maxStackSize;
    int m_overflow;
};
