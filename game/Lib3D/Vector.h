// Integer 3D vector. The unit depends on the use: world units for positions,
// 1/16 units for transformed points, 4096 = 1.0 for directions.
#pragma once

class Vector3d {
public:
    int x, y, z;

    Vector3d() : x(0), y(0), z(0) {}
    Vector3d(int ax, int ay, int az) : x(ax), y(ay), z(az) {}
    Vector3d(const Vector3d& v) = default;
    Vector3d& operator=(const Vector3d& v) = default;

    void Init(int ax, int ay, int az) { x = ax; y = ay; z = az; }
    void Init(const Vector3d& v) { *this = v; }
    void Init(const Vector3d* v) { *this = *v; }
    bool Equals(Vector3d& v) const { return x == v.x && y == v.y && z == v.z; }

    void Add(const Vector3d* v) { x += v->x; y += v->y; z += v->z; }
    void Sub(const Vector3d* v) { x -= v->x; y -= v->y; z -= v->z; }
    Vector3d& operator+=(const Vector3d& v) { Add(&v); return *this; }
    Vector3d& operator-=(const Vector3d& v) { Sub(&v); return *this; }
    Vector3d& operator>>=(int s) { x >>= s; y >>= s; z >>= s; return *this; }

    int Length2() const { return x * x + y * y + z * z; }
    // Each float truncated towards zero.
    void Set(float fx, float fy, float fz) { x = (int)fx; y = (int)fy; z = (int)fz; }

    static int Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    void Cross(const Vector3d& a, const Vector3d& b);
    // Cross product of two 4096-unit vectors, back in 4096 units.
    void CrossShift(const Vector3d& a, const Vector3d& b);
    // Length 4096 within rounding; a zero vector stays zero.
    void Normalize();
    void Clamp();
    void computeDelta(Vector3d& d, int axy, int az);
    void computeAngles(Vector3d& target, int& axy, int& az);
    // Rotations about one axis, rounded to nearest.
    void RotateX(int a);
    void RotateY(int a);
    void RotateZ(int a);
};

inline Vector3d operator+(const Vector3d& a, const Vector3d& b) { return Vector3d(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3d operator-(const Vector3d& a, const Vector3d& b) { return Vector3d(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3d operator*(const Vector3d& a, int k) { return Vector3d(a.x * k, a.y * k, a.z * k); }
inline Vector3d operator*(int k, const Vector3d& a) { return a * k; }
inline Vector3d operator>>(const Vector3d& a, int s) { return Vector3d(a.x >> s, a.y >> s, a.z >> s); }
inline Vector3d operator/(const Vector3d& a, int d) { return Vector3d(a.x / d, a.y / d, a.z / d); }
