/*
 * Fixed-point matrix operations and the matrix stack. The Def builders overwrite the matrix with a
 * fresh one. Scale, the Rotate calls and RotateAxis build a temporary and post-multiply it through
 * Mult, so the new transform acts on points before the existing one. GetProduct reads and writes
 * the twelve fields as one column-major array through Cells and At. The vector helpers apply the
 * rotation alone or the full transform, and CMatrixStack hands out array entries, counting pushes
 * past its capacity and parking them in one spare matrix.
 */
#include "Lib3D/Matrix.h"
#include "Lib3D/GX_Math.h"

// One shared buffer: each GetGLMatrix call, on any matrix, overwrites what earlier calls returned.
float CMatrix44::m[16];

namespace {
// The twelve values as one array: element (r, c) sits at c * 3 + r.
inline int* Cells(CMatrix44* M) { return &M->m00; }
inline const int* Cells(const CMatrix44* M) { return &M->m00; }
inline int At(const int* a, int r, int c) { return a[c * 3 + r]; }
} // namespace

CMatrix44& CMatrix44::LoadIdentity()
{
    *this = CMatrix44();
    m00 = m11 = m22 = 4096;
    return *this;
}

CMatrix44& CMatrix44::DefScale(int sx, int sy, int sz)
{
    *this = CMatrix44();
    m00 = sx;
    m11 = sy;
    m22 = sz;
    return *this;
}

CMatrix44& CMatrix44::Scale(int rx, int ry, int rz)
{
    CMatrix44 s;
    // Ratios in 1/256 become the 4096 scale: 256 gives 4096 (unchanged) and 128 gives 2048 (half
    // size).
    s.DefScale((rx * 4096) >> 8, (ry * 4096) >> 8, (rz * 4096) >> 8);
    return Mult(&s);
}

CMatrix44& CMatrix44::DefTranslate(int x, int y, int z)
{
    LoadIdentity();
    return setTranslation(x, y, z);
}

CMatrix44& CMatrix44::setTranslation(int x, int y, int z)
{
    // The translation keeps 4 fraction bits, so 1 unit is stored as 16.
    m03 = x << 4;
    m13 = y << 4;
    m23 = z << 4;
    return *this;
}

CMatrix44& CMatrix44::Translate(int x, int y, int z)
{
    // Moves along the matrix's own axes: R*(x,y,z) >> 8 lands in the 4-bit translation scale. With
    // identity and x = 1, 4096 >> 8 = 16, one unit.
    m03 += (m00 * x + m01 * y + m02 * z) >> 8;
    m13 += (m10 * x + m11 * y + m12 * z) >> 8;
    m23 += (m20 * x + m21 * y + m22 * z) >> 8;
    return *this;
}

CMatrix44& CMatrix44::DefRotateX(int a)
{
    // Sinus and Cosinus give 4096 for 1.0. Angles use 4096 for a full turn, as the masking in
    // DefRotateAxis and GetAngles shows.
    int s = Sinus(a), c = Cosinus(a);
    *this = CMatrix44();
    m00 = 4096;
    m11 = c;
    m12 = -s;
    m21 = s;
    m22 = c;
    return *this;
}

CMatrix44& CMatrix44::DefRotateY(int a)
{
    int s = Sinus(a), c = Cosinus(a);
    *this = CMatrix44();
    m00 = c;
    m02 = s;
    m11 = 4096;
    m20 = -s;
    m22 = c;
    return *this;
}

CMatrix44& CMatrix44::DefRotateZ(int a)
{
    int s = Sinus(a), c = Cosinus(a);
    *this = CMatrix44();
    m00 = c;
    m01 = -s;
    m10 = s;
    m11 = c;
    m22 = 4096;
    return *this;
}

CMatrix44& CMatrix44::RotateX(int a)
{
    CMatrix44 r;
    r.DefRotateX(a);
    return Mult(&r);
}

CMatrix44& CMatrix44::RotateY(int a)
{
    CMatrix44 r;
    r.DefRotateY(a);
    return Mult(&r);
}

CMatrix44& CMatrix44::RotateZ(int a)
{
    CMatrix44 r;
    r.DefRotateZ(a);
    return Mult(&r);
}

CMatrix44& CMatrix44::DefRotateAxis(Vector3d* u, int a)
{
    a &= 4095;
    int s = Sinus(a), c = Cosinus(a);
    // Rotation about a unit axis (components at 4096): c on the diagonal plus t*u*u^T plus s times
    // the cross-product matrix of u, with t = 1 - c.
    int t = 4096 - c;
    int tx = (t * u->x) >> 12, ty = (t * u->y) >> 12, tz = (t * u->z) >> 12;
    *this = CMatrix44();
    m00 = (tx * u->x + (c << 12)) >> 12;
    m11 = (ty * u->y + (c << 12)) >> 12;
    m22 = (tz * u->z + (c << 12)) >> 12;
    m10 = (tx * u->y + s * u->z) >> 12;
    m01 = (tx * u->y - s * u->z) >> 12;
    m20 = (tx * u->z - s * u->y) >> 12;
    m02 = (tx * u->z + s * u->y) >> 12;
    m21 = (ty * u->z + s * u->x) >> 12;
    m12 = (ty * u->z - s * u->x) >> 12;
    return *this;
}

CMatrix44& CMatrix44::RotateAxis(Vector3d* unit, int a)
{
    CMatrix44 r;
    r.DefRotateAxis(unit, a);
    return Mult(&r);
}

CMatrix44& CMatrix44::Mult(const CMatrix44* M)
{
    // The product is this (as A) times M, so M's transform reaches points first.
    CMatrix44 A = *this;
    return GetProduct(&A, M);
}

CMatrix44& CMatrix44::GetProduct(const CMatrix44* A, const CMatrix44* B)
{
    const int* a = Cells(A);
    const int* b = Cells(B);
    // out collects the product, so `this` may also be A or B.
    int out[12];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out[c * 3 + r] = (At(a, r, 0) * At(b, 0, c) + At(a, r, 1) * At(b, 1, c) + At(a, r, 2) * At(b, 2, c)) >> 12;
        // The translation is A's rotation applied to B's translation, plus A's translation; both
        // are at 4 fraction bits.
        out[9 + r] = ((At(a, r, 0) * b[9] + At(a, r, 1) * b[10] + At(a, r, 2) * b[11]) >> 12) + a[9 + r];
    }
    int* dst = Cells(this);
    for (int i = 0; i < 12; ++i)
        dst[i] = out[i];
    return *this;
}

CMatrix44& CMatrix44::Transpose()
{
    int t = m01; m01 = m10; m10 = t;
    t = m02; m02 = m20; m20 = t;
    t = m12; m12 = m21; m21 = t;
    return *this;
}

CMatrix44& CMatrix44::setQuaternionScaled(int x, int y, int z, int w, int one, int S)
{
    int xx = x * x, yy = y * y, zz = z * z;
    int xy = x * y, xz = x * z, yz = y * z;
    int xw = x * w, yw = y * w, zw = z * w;
    // `one` is 1.0 squared in the input scale, and S brings the result to 4096. For Q15 shorts,
    // x*x is Q30, so one = 1 << 30 and >> 18 gives Q12. For Q14 it is Q28 and >> 16. For Q7 chars
    // it is Q14 and >> 2.
    m00 = (one - 2 * (yy + zz)) >> S;
    m11 = (one - 2 * (xx + zz)) >> S;
    m22 = (one - 2 * (xx + yy)) >> S;
    m10 = (2 * (xy - zw)) >> S;
    m01 = (2 * (xy + zw)) >> S;
    m20 = (2 * (xz + yw)) >> S;
    m02 = (2 * (xz - yw)) >> S;
    m21 = (2 * (yz - xw)) >> S;
    m12 = (2 * (yz + xw)) >> S;
    return *this;
}

CMatrix44& CMatrix44::setQuaternion(short* q) { return setQuaternionScaled(q[0], q[1], q[2], q[3], 1 << 30, 18); }
CMatrix44& CMatrix44::setQuaternionMed(short* q) { return setQuaternionScaled(q[0], q[1], q[2], q[3], 1 << 28, 16); }
CMatrix44& CMatrix44::setQuaternion(signed char* q) { return setQuaternionScaled(q[0], q[1], q[2], q[3], 1 << 14, 2); }

CMatrix44& CMatrix44::LoadFromNormalOZ(const Vector3d& n)
{
    // Builds a frame whose z column is n: b = n x X-axis and a = b x n, both normalised, so a and
    // b are perpendicular to n.
    Vector3d a(4096, 0, 0), b;
    b.CrossShift(n, a);
    b.Normalize();
    a.CrossShift(b, n);
    a.Normalize();
    *this = CMatrix44();
    m00 = a.x; m10 = a.y; m20 = a.z;
    m01 = b.x; m11 = b.y; m21 = b.z;
    m02 = n.x; m12 = n.y; m22 = n.z;
    return *this;
}

CMatrix44& CMatrix44::skewZ(int amount, int direction)
{
    int s = Sinus(amount);
    if (s == 0)
        return *this; // a shear of angle 0 has no finite slope
    // k is cot(amount) at 4096 scale; 45 degrees (512) gives 4096. kx and ky split it along the
    // skew direction.
    int k = (Cosinus(amount) << 12) / s;
    int kx = (k * Cosinus(direction)) >> 12, ky = (k * Sinus(direction)) >> 12;
    int* c = Cells(this);
    // All four columns, translation included, have their z row folded into x and y and then
    // cleared, so the result flattens points onto z = 0 along the skew.
    for (int j = 0; j < 4; ++j) {
        c[j * 3 + 0] += (kx * c[j * 3 + 2]) >> 12;
        c[j * 3 + 1] += (ky * c[j * 3 + 2]) >> 12;
        c[j * 3 + 2] = 0;
    }
    return *this;
}

void CMatrix44::GetAngles(int& ax, int& ay, int& az) const
{
    // When m01 is within 10 of 1.0, only ay and az are derived and ax is set to 0.
    if (m01 > 4086 || m01 < -4086) {
        // Adding 1024 shifts by a quarter turn, and & 4095 wraps into 0..4095.
        ay = (Atan2i(m22, m20) + 1024) & 4095;
        az = m01 > 0 ? 1024 : -1024;
        ax = 0;
        return;
    }
    ay = (Atan2i(m00, -m02) + 1024) & 4095;
    az = (Atan2i(m00, m01) + 1024) & 4095;
    ax = (Atan2i(m11, -m21) + 1024) & 4095;
}

void CMatrix44::RotateVector(const Vector3d* s, Vector3d* d) const
{
    // Rotation only: R*s at the 12-bit scale. The result is built before the write, so s and d may
    // be the same vector.
    Vector3d r((m00 * s->x + m01 * s->y + m02 * s->z) >> 12,
               (m10 * s->x + m11 * s->y + m12 * s->z) >> 12,
               (m20 * s->x + m21 * s->y + m22 * s->z) >> 12);
    *d = r;
}

void CMatrix44::InvRotateVector(const Vector3d* s, Vector3d* d) const
{
    // Applies the transpose, which inverts R when R is orthonormal.
    Vector3d r((m00 * s->x + m10 * s->y + m20 * s->z) >> 12,
               (m01 * s->x + m11 * s->y + m21 * s->z) >> 12,
               (m02 * s->x + m12 * s->y + m22 * s->z) >> 12);
    *d = r;
}

void CMatrix44::TransformVectorxy(const Vector3d* s, Vector3d* d, int shift) const
{
    // R*s >> (8 + shift) gives 4 fraction bits before T is added. With identity, shift 0 and s.x =
    // 1, x = 16 + m03. The z component has its own call.
    int x = ((m00 * s->x + m01 * s->y + m02 * s->z) >> (8 + shift)) + m03;
    int y = ((m10 * s->x + m11 * s->y + m12 * s->z) >> (8 + shift)) + m13;
    d->x = x;
    d->y = y;
}

void CMatrix44::TransformVectorz(const Vector3d* s, Vector3d* d, int shift) const
{
    d->z = ((m20 * s->x + m21 * s->y + m22 * s->z) >> (8 + shift)) + m23;
}

const float* CMatrix44::GetGLMatrix() const
{
    // Column-major floats: rotation divided by 4096, translation by 16.
    m[0] = (float)m00 / 4096.0f; m[1] = (float)m10 / 4096.0f; m[2] = (float)m20 / 4096.0f; m[3] = 0;
    m[4] = (float)m01 / 4096.0f; m[5] = (float)m11 / 4096.0f; m[6] = (float)m21 / 4096.0f; m[7] = 0;
    m[8] = (float)m02 / 4096.0f; m[9] = (float)m12 / 4096.0f; m[10] = (float)m22 / 4096.0f; m[11] = 0;
    m[12] = (float)m03 / 16.0f; m[13] = (float)m13 / 16.0f; m[14] = (float)m23 / 16.0f; m[15] = 1;
    return m;
}

CMatrixStack::~CMatrixStack()
{
    delete[] m_stack;
}

int CMatrixStack::InitMatrixStack(int size)
{
    // Any earlier array is freed first. A size of 1 leaves no room for pushes, since a push needs
    // Depth() + 1 < size.
    delete[] m_stack;
    m_stack = nullptr;
    m_top = nullptr;
    m_currentMatrix = nullptr;
    m_maxStackSize = 0;
    m_overflow = 0;
    if (size < 1)
        return -1;
    m_stack = new CMatrix44[size];
    if (!m_stack)
        return -1;
    m_maxStackSize = size;
    m_top = m_currentMatrix = m_stack;
    m_currentMatrix->LoadIdentity();
    return 0;
}

CMatrix44* CMatrixStack::PushMatrix()
{
    return PushMatrix(m_currentMatrix);
}

CMatrix44* CMatrixStack::PushMatrix(CMatrix44* src)
{
    if (!m_stack)
        return nullptr;
    // The copy is taken first because src may be the current matrix, or the spare the push is
    // about to overwrite.
    CMatrix44 copy = *src;
    // With size 4, three pushes land in the array and the fourth goes to the spare.
    if (Depth() + 1 >= m_maxStackSize) {
        ++m_overflow;
        m_currentMatrix = &m_spare;
    } else {
        m_currentMatrix = ++m_top;
    }
    *m_currentMatrix = copy;
    return m_currentMatrix;
}

CMatrix44* CMatrixStack::PopMatrix()
{
    // Pushes past the capacity are popped first. The top entry becomes current again only when the
    // last of them is popped.
    if (m_overflow > 0) {
        if (--m_overflow == 0)
            m_currentMatrix = m_top;
    } else if (m_top && m_top > m_stack) {
        m_currentMatrix = --m_top;
    }
    return m_currentMatrix;
}

CMatrix44* CMatrixStack::ResetStack()
{
    if (!m_stack)
        return nullptr;
    m_overflow = 0;
    // Drops all pushes, overflowed ones included, and restarts from an identity bottom entry.
    m_top = m_currentMatrix = m_stack;
    m_currentMatrix->LoadIdentity();
    return m_currentMatrix;
}
