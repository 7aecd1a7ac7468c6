// The renderer's eased camera: position and three angles, each moving towards a
// target at once, linearly or along a Catmull-Rom curve.
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"

class StoragePack;

// One eased value with 10 fraction bits.
class IPARAM {
public:
    enum { LINEAR = 1, CUBIC = 2, IMMEDIATE = 4 };
    // Bytes of one parameter in the camera's checkpoint record.
    enum { RECORD_SIZE = 60 };

    int p;
    int prevP;
    int tType;
    bool bActive;
    int pStart, pEnd;
    int lDelta;
    int pBefore, pAfter;
    int crA, crB, crC, crD;
    int t, dt;

    IPARAM();
    // vel is the speed: a move takes 1024 / vel updates; values outside 1..1024
    // are brought into that range (0 means 64 for a linear move).
    void set(int val, int transition, int vel);
    bool update();
    int get() const { return p >> 10; }

    void WriteRecord(u8* out) const;
    void ReadRecord(const u8* in);
};

class CCamera {
public:
    // Bytes of the checkpoint record: matrix, active flag and six parameters.
    enum { RECORD_SIZE = 48 + 1 + 6 * IPARAM::RECORD_SIZE };

    CMatrix44 m_matrix; // first member: the camera's address is the view matrix's
    u8 bActive;
    IPARAM x, y, z, rx, ry, rz;

    CCamera();

    void update();
    void updateMatrix();
    const CMatrix44* GetMatrix() const { return &m_matrix; }

    int posX() const { return x.get(); }
    int posY() const { return y.get(); }
    int posZ() const { return z.get(); }
    int rotX() const { return rx.get(); }
    int rotY() const { return ry.get(); }
    int rotZ() const { return rz.get(); }

    void setPos(int px, int py, int pz, int transition, int vel);
    void setPos(Vector3d& v, int transition, int vel) { setPos(v.x, v.y, v.z, transition, vel); }
    void setX(int val, int transition, int vel) { x.set(val, transition, vel); }
    void setY(int val, int transition, int vel) { y.set(val, transition, vel); }
    void setZ(int val, int transition, int vel) { z.set(val, transition, vel); }
    void setDX(int val, int transition, int vel) { x.set(x.get() + val, transition, vel); }
    void setDY(int val, int transition, int vel) { y.set(y.get() + val, transition, vel); }
    void setDZ(int val, int transition, int vel) { z.set(z.get() + val, transition, vel); }
    // Angle targets along the shorter arc.
    void setRX(int angle, int transition, int vel) { setAngle(rx, angle, transition, vel); }
    void setRY(int angle, int transition, int vel) { setAngle(ry, angle, transition, vel); }
    void setRZ(int angle, int transition, int vel) { setAngle(rz, angle, transition, vel); }
    void rotDX(int val, int transition, int vel) { rx.set(rx.get() + val, transition, vel); }
    void rotDY(int val, int transition, int vel) { ry.set(ry.get() + val, transition, vel); }
    void rotDZ(int val, int transition, int vel) { rz.set(rz.get() + val, transition, vel); }

    void lookAt(int tx, int ty, int tz, int transition, int vel);
    void lookAt(Vector3d& v, int transition, int vel) { lookAt(v.x, v.y, v.z, transition, vel); }
    void lookAtXY(int tx, int ty, int transition, int vel);
    void lookAtZ(int tx, int ty, int tz, int transition, int vel);

    void move(int val, int transition, int vel) { moveAlongRow(2, val, transition, vel); }
    void strafe(int val, int transition, int vel) { moveAlongRow(0, val, transition, vel); }
    void updown(int val, int transition, int vel) { moveAlongRow(1, val, transition, vel); }
    void moveCompute(int val, Vector3d& out) const { computeAlongRow(2, val, out); }
    void updownCompute(int val, Vector3d& out) const { computeAlongRow(1, val, out); }
    void move_to(int tx, int ty, int tz, int transition, int vel);
    int goTo(Vector3d& dest, Vector3d& look, int vel, int exp);

    void computeLineSightRay(Vector3d& out, int val) const;
    int computeSQDistToLineSight(Vector3d p) const;
    int Intersect_RayWithNearPlane(Vector3d a, Vector3d b, Vector3d& out) const;

    int SaveCamera(StoragePack* pack);
    void LoadCamera(StoragePack* pack);
    // The checkpoint record, field by field, little-endian.
    void WriteRecord(u8* out) const;
    void ReadRecord(const u8* in);

private:
    static void setAngle(IPARAM& r, int angle, int transition, int vel);
    void moveAlongRow(int row, int val, int transition, int vel);
    void computeAlongRow(int row, int val, Vector3d& out) const;
};

// Segment a..b against the plane through q with normal n (4096 units): 2 when the
// hit lies on the segment, 1 beyond b, 0 for none.
int Intersect_RayPlane(const Vector3d& a, const Vector3d& b, const Vector3d& q, const Vector3d& n, Vector3d& out);
