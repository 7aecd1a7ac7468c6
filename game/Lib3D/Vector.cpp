/*
 * Fixed-point Vector3d operations where 4096 stands for 1.0: cross products, normalising, clamping
 * each axis to [-4096, 4096], rotations about one axis, and stepping along or aiming at angles.
 * Sinus and Cosinus values are multiplied in and the products shifted right by 12.
 */
#include "Lib3D/Vector.h"
#include "Lib3D/GX_Math.h"

void Vector3d::Cross(const Vector3d& a, const Vector3d& b)
{
    // Built in a temporary, so a or b may be *this.
    Vector3d r(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    *this = r;
}

void Vector3d::CrossShift(const Vector3d& a, const Vector3d& b)
{
    Cross(a, b);
    *this >>= 12;
}

void Vector3d::Normalize()
{
    // The squared length must fit in an int. A zero length becomes 1, so a zero vector stays zero.
    // For example, (3,4,0) has length 5 and becomes (2457, 3276, 0).
    int len = FSqrtI((unsigned)(x * x + y * y + z * z));
    if (len == 0)
        len = 1;
    x = (x << 12) / len;
    y = (y << 12) / len;
    z = (z << 12) / len;
}

void Vector3d::Clamp()
{
    auto clamp = [](int v) { return v < -4096 ? -4096 : (v > 4096 ? 4096 : v); };
    x = clamp(x);
    y = clamp(y);
    z = clamp(z);
}

void Vector3d::computeDelta(Vector3d& d, int axy, int az)
{
    int h = FSqrtI((unsigned)(d.x * d.x + d.y * d.y));
    int c = Cosinus(axy), s = Sinus(axy);
    x += (c * d.x + s * d.y) >> 12;
    y += (s * d.x - c * d.y) >> 12;
    z += (Cosinus(az) * d.z - Sinus(az) * h) >> 12;
}

void Vector3d::computeAngles(Vector3d& target, int& axy, int& az)
{
    int dx = target.x - x, dy = target.y - y, dz = target.z - z;
    int h = FSqrtI((unsigned)(dx * dx + dy * dy));
    // The heading is Atan2i(dx, dy) plus 1024; the pitch az comes from the horizontal distance h
    // against dz.
    axy = Atan2i(dx, dy) + 1024;
    az = Atan2i(h, dz);
}

void Vector3d::RotateX(int a)
{
    int s = Sinus(a), c = Cosinus(a);
    // Adding 2048, half of 4096, before the shift rounds to nearest instead of down.
    int ny = (c * y - s * z + 2048) >> 12;
    int nz = (s * y + c * z + 2048) >> 12;
    y = ny;
    z = nz;
}

void Vector3d::RotateY(int a)
{
    int s = Sinus(a), c = Cosinus(a);
    int nx = (c * x + s * z + 2048) >> 12;
    int nz = (-s * x + c * z + 2048) >> 12;
    x = nx;
    z = nz;
}

void Vector3d::RotateZ(int a)
{
    int s = Sinus(a), c = Cosinus(a);
    int nx = (c * x - s * y + 2048) >> 12;
    int ny = (s * x + c * y + 2048) >> 12;
    x = nx;
    y = ny;
}
