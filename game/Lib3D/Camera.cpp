/*
 * Eases a fixed-point camera: six IPARAMs (x, y, z, rx, ry, rz) move towards targets given by the
 * set, look and move calls, and update steps all six once, then rebuilds the view matrix from
 * them. Values keep 10 fraction bits, angles run 4096 to a turn and matrix cells are in 4096
 * units. The move helpers read the matrix as the last updateMatrix left it. The checkpoint record
 * holds the matrix, the flag and the six parameters in one fixed order that ReadRecord repeats.
 */
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "common/LeBytes.h"

namespace {
int AbsI(int v) { return v < 0 ? -v : v; }

// Whichever of tgt, tgt - 4096 and tgt + 4096 lies nearest to src; tgt on a tie.
int min_angle(int src, int tgt)
{
    // Example: src 4000, tgt 100 gives candidates 100 (3900 away), -3996 and 4196 (196 away), so
    // 4196.
    int best = tgt;
    if (AbsI(tgt - 4096 - src) < AbsI(best - src))
        best = tgt - 4096;
    if (AbsI(tgt + 4096 - src) < AbsI(best - src))
        best = tgt + 4096;
    return best;
}

// Keeps 1024 / vel below a nonzero count of updates.
int ClampVelocity(int vel) { return vel < 1 ? 1 : (vel > 1024 ? 1024 : vel); }
} // namespace

IPARAM::IPARAM()
    : p(0), prevP(0), tType(0), bActive(false), pStart(0), pEnd(0), lDelta(0), pBefore(0), pAfter(0),
      crA(0), crB(0), crC(0), crD(0), t(0), dt(0)
{
}

void IPARAM::set(int val, int transition, int vel)
{
    bActive = !(transition & IMMEDIATE);
    if (transition & IMMEDIATE) {
        prevP = p;
        p = val << 10;
    }
    // The old start becomes the cubic's P0; the target serves as both P2 and P3.
    pBefore = pStart;
    pStart = p;
    pEnd = pAfter = val << 10;
    tType = transition;
    if (transition & LINEAR) {
        // A move of under two whole units snaps at once; lDelta then comes out 0 and update ends
        // the move.
        if (AbsI(pEnd - pStart) <= 2047)
            pStart = p = pEnd;
        if (vel == 0)
            vel = 64;
        // Example: 0 to 100 at vel 64 steps 102400 / 16 = 6400 per update, so 16 updates.
        lDelta = (pEnd - pStart) / (1024 / ClampVelocity(vel));
    } else if (transition & CUBIC) {
        int P0 = pBefore, P1 = pStart, P2 = pEnd, P3 = pAfter;
        crA = P1;
        // Catmull-Rom terms for t in 0..1024: all but crA drop 10 bits, which t, t² and t³, each
        // in 1024 units, give back.
        crB = ((P2 - P0) / 2) >> 10;
        crC = ((2 * P0 - 5 * P1 + 4 * P2 - P3) / 2) >> 10;
        crD = ((3 * P1 - P0 - 3 * P2 + P3) / 2) >> 10;
        t = 0;
        dt = ClampVelocity(vel);
    }
}

bool IPARAM::update()
{
    if (tType & IMMEDIATE)
        return false;
    prevP = p;
    if (tType & LINEAR) {
        if (bActive) {
            // Lands exactly on pEnd instead of overshooting with the last step.
            if (AbsI(p - pEnd) < AbsI(lDelta))
                p = pEnd;
            else
                p += lDelta;
            if (p == pEnd || lDelta == 0)
                bActive = false;
        }
    } else if (tType & CUBIC) {
        if (bActive) {
            t += dt;
            // Capping t makes the last update land exactly on pEnd rather than on the rounded
            // curve.
            if (t > 1024)
                t = 1024;
            if (t == 1024) {
                p = pEnd;
                bActive = false;
            } else {
                int t2 = (t * t) >> 10;
                int t3 = (t2 * t) >> 10;
                p = crA + t * crB + t2 * crC + t3 * crD;
            }
        }
    }
    return bActive;
}

void IPARAM::WriteRecord(u8* out) const
{
    // Layout: p, prevP, tType, a four-byte flag word, then eleven ints: 60 bytes, RECORD_SIZE.
    PutLE32(out, (u32)p);
    PutLE32(out, (u32)prevP);
    PutLE32(out, (u32)tType);
    out[0] = bActive ? 1 : 0;
    out[1] = out[2] = out[3] = 0; // padding of the stored layout
    out += 4;
    const int rest[] = {pStart, pEnd, lDelta, pBefore, pAfter, crA, crB, crC, crD, t, dt};
    for (int v : rest)
        PutLE32(out, (u32)v);
}

void IPARAM::ReadRecord(const u8* in)
{
    p = (int)GetLE32(in);
    prevP = (int)GetLE32(in);
    tType = (int)GetLE32(in);
    bActive = in[0] != 0;
    in += 4;
    int* rest[] = {&pStart, &pEnd, &lDelta, &pBefore, &pAfter, &crA, &crB, &crC, &crD, &t, &dt};
    for (int* v : rest)
        *v = (int)GetLE32(in);
}

CCamera::CCamera() : bActive(0)
{
    m_matrix.LoadIdentity();
}

void CCamera::update()
{
    bool moving = false;
    IPARAM* params[] = {&x, &y, &z, &rx, &ry, &rz};
    // |= still updates every parameter after one has reported movement.
    for (IPARAM* prm : params)
        moving |= prm->update();
    bActive = moving ? 1 : 0;
    updateMatrix();
}

void CCamera::updateMatrix()
{
    // Undoes the camera: negated angles about X, Z, then Y, then the negated position; the matrix
    // rows depend on this order.
    m_matrix.DefRotateX(-rotX());
    m_matrix.RotateZ(-rotZ());
    m_matrix.RotateY(-rotY());
    m_matrix.Translate(-posX(), -posY(), -posZ());
}

void CCamera::setPos(int px, int py, int pz, int transition, int vel)
{
    setX(px, transition, vel);
    setY(py, transition, vel);
    setZ(pz, transition, vel);
}

void CCamera::setAngle(IPARAM& r, int angle, int transition, int vel)
{
    // Target and current angle drop whole turns together, keeping their gap; then the target form
    // nearest the current angle is picked. Example: current 100, target 4000 becomes -96, a move
    // of 196 rather than 3900.
    while (angle > 4096 && (r.p >> 10) > 4096) {
        angle -= 4096;
        r.p -= 4096 << 10;
    }
    while (angle < -4096 && (r.p >> 10) < -4096) {
        angle += 4096;
        r.p += 4096 << 10;
    }
    r.set(min_angle(r.p >> 10, angle), transition, vel);
}

void CCamera::lookAt(int tx, int ty, int tz, int transition, int vel)
{
    lookAtZ(tx, ty, tz, transition, vel);
    lookAtXY(tx, ty, transition, vel);
}

void CCamera::lookAtXY(int tx, int ty, int transition, int vel)
{
    // A target straight along +y gives rz 0, one along +x gives -1024; rz is set directly, without
    // setAngle's shorter arc.
    rz.set(Atan2i(tx - posX(), ty - posY()) - 1024, transition, vel);
}

void CCamera::lookAtZ(int tx, int ty, int tz, int transition, int vel)
{
    int dx = tx - posX(), dy = ty - posY(), dz = tz - posZ();
    int h = FSqrtI((unsigned)(dx * dx + dy * dy));
    // A level target gives rx 1024, one straight below 4096 and one straight above 2048.
    rx.set(Atan2i(h, dz) + 1024, transition, vel);
}

void CCamera::computeAlongRow(int row, int val, Vector3d& out) const
{
    const int* cells = &m_matrix.m00;
    // Row r of R is (m_r0, m_r1, m_r2): cells r, r + 3, r + 6.
    out.x = x.get() + ((val * cells[row]) >> 12);
    out.y = y.get() + ((val * cells[row + 3]) >> 12);
    out.z = z.get() + ((val * cells[row + 6]) >> 12);
}

void CCamera::moveAlongRow(int row, int val, int transition, int vel)
{
    Vector3d to;
    computeAlongRow(row, val, to);
    setPos(to.x, to.y, to.z, transition, vel);
}

void CCamera::move_to(int tx, int ty, int tz, int transition, int vel)
{
    int dx = tx - posX(), dy = ty - posY(), dz = tz - posZ();
    int d = FSqrtI((unsigned)(dx * dx + dy * dy + dz * dz));
    // Moves x and y by the distance to the target times -m20 and -m21 in 4096 units; z is left
    // alone.
    x.set(x.get() + ((-d * m_matrix.m20) >> 12), transition, vel);
    y.set(y.get() + ((-d * m_matrix.m21) >> 12), transition, vel);
}

int CCamera::goTo(Vector3d& dest, Vector3d& look, int vel, int exp)
{
    int dx = dest.x - posX(), dy = dest.y - posY(), dz = dest.z - posZ();
    // Covers three quarters of the gap per call and snaps once within one unit on each axis; look
    // is not used here. Example: x goes 0, 75, 93, 98, 99, then snaps to 100 and returns 0.
    if (exp) {
        if (AbsI(dx) <= 1 && AbsI(dy) <= 1 && AbsI(dz) <= 1) {
            setPos(dest.x, dest.y, dest.z, IPARAM::IMMEDIATE, 0);
            return 0;
        }
        x.set(posX() + ((3 * dest.x - 3 * posX()) >> 2), IPARAM::IMMEDIATE, 0);
        y.set(posY() + ((3 * dest.y - 3 * posY()) >> 2), IPARAM::IMMEDIATE, 0);
        z.set(posZ() + ((3 * dest.z - 3 * posZ()) >> 2), IPARAM::IMMEDIATE, 0);
        update();
        return 1;
    }
    int result;
    int dist = FSqrtI((unsigned)(dx * dx + dy * dy + dz * dz));
    if (dist < vel) {
        setPos(dest.x, dest.y, dest.z, IPARAM::IMMEDIATE, 0);
        result = 0;
    } else {
        // Steps vel units towards dest along heading e and elevation d. Example: dest 30 units
        // along +x at vel 10 gives e 0, d 0, and x grows by 10.
        int e = Atan2i(dx, dy);
        int d = Atan2i(FSqrtI((unsigned)(dx * dx + dy * dy)), dz);
        int hs = (vel * Cosinus(d)) >> 12;
        x.set(posX() + ((hs * Cosinus(e)) >> 12), IPARAM::IMMEDIATE, 0);
        y.set(posY() + ((hs * Sinus(e)) >> 12), IPARAM::IMMEDIATE, 0);
        z.set(posZ() + ((vel * Sinus(d)) >> 12), IPARAM::IMMEDIATE, 0);
        result = 1;
    }
    updateMatrix();
    lookAt(look, IPARAM::IMMEDIATE, 0);
    updateMatrix();
    return result;
}

void CCamera::computeLineSightRay(Vector3d& out, int val) const
{
    out.Init((val * m_matrix.m20) >> 12, (val * m_matrix.m21) >> 12, (val * m_matrix.m22) >> 12);
}

int CCamera::computeSQDistToLineSight(Vector3d p) const
{
    Vector3d c(posX(), posY(), posZ());
    Vector3d ray;
    computeLineSightRay(ray, -500);
    // Squared distance from p to the line through the camera and a point 500 units along the
    // sight, truncated; a zero-length ray divides by 1.
    Vector3d f = c + ray;
    Vector3d fc = f - c, cp = c - p, cr;
    cr.Cross(fc, cp);
    int div = fc.Length2();
    return cr.Length2() / (div ? div : 1);
}

int CCamera::Intersect_RayWithNearPlane(Vector3d a, Vector3d b, Vector3d& out) const
{
    Vector3d n;
    computeLineSightRay(n, -100);
    // The near plane lies 100 units along the sight from the camera, and that same offset is its
    // normal.
    Vector3d q = Vector3d(posX(), posY(), posZ()) + n;
    return Intersect_RayPlane(a, b, q, n, out);
}

int Intersect_RayPlane(const Vector3d& a, const Vector3d& b, const Vector3d& q, const Vector3d& n, Vector3d& out)
{
    if (n.x == 0 && n.y == 0 && n.z == 0)
        return 0;
    Vector3d ab = b - a, w = a - q;
    int num = -(Vector3d::Dot(n, w) >> 12);
    int den = Vector3d::Dot(n, ab) >> 12;
    // A denominator of -1..1 counts as parallel.
    if (den >= -1 && den <= 1)
        return 0;
    // t is the hit's share of a..b in 4096 units; below zero it lies behind a. Example: n
    // (0,0,4096), q at the origin, a (0,0,-10), b (0,0,10) give num 10, den 20, t 2048, a hit at
    // the origin and result 2.
    int t = (num << 12) / den;
    if (t < 0)
        return 0;
    out = a + ((ab * t) >> 12);
    return t <= 4096 ? 2 : 1;
}

void CCamera::WriteRecord(u8* out) const
{
    const int* cells = &m_matrix.m00;
    for (int i = 0; i < 12; ++i)
        PutLE32(out, (u32)cells[i]);
    *out++ = bActive;
    const IPARAM* params[] = {&x, &y, &z, &rx, &ry, &rz};
    for (const IPARAM* prm : params) {
        prm->WriteRecord(out);
        out += IPARAM::RECORD_SIZE;
    }
}

void CCamera::ReadRecord(const u8* in)
{
    int* cells = &m_matrix.m00;
    for (int i = 0; i < 12; ++i)
        cells[i] = (int)GetLE32(in);
    bActive = *in++;
    IPARAM* params[] = {&x, &y, &z, &rx, &ry, &rz};
    for (IPARAM* prm : params) {
        prm->ReadRecord(in);
        in += IPARAM::RECORD_SIZE;
    }
}
