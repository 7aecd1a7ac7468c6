// The general segment query: every box, then every triangle; the nearest contact wins.
#include "RigidWorld/FixedWide.h"
#include "RigidWorld/RigidWorld.h"

namespace {

using fxwide::Vec;

Vec Wide(const _G3DVECTOR& v) { return {v.x, v.y, v.z}; }

// Bits: 1 below min X, 2 above max X, 4 and 8 on Y, 16 and 32 on Z.
int Outcode(const Vec& p, const AABOX& b)
{
    return (p.x < b.minX ? 1 : 0) | (p.x > b.maxX ? 2 : 0) | (p.y < b.minY ? 4 : 0) | (p.y > b.maxY ? 8 : 0) |
           (p.z < b.minZ ? 16 : 0) | (p.z > b.maxZ ? 32 : 0);
}

// One slab of the box clip: where the segment from o to p crosses the near face of the
// box on axis k, when it crosses inside the face (strictly), that crossing becomes p.
void ClipSlab(const G3DXVECTOR3& o, G3DXVECTOR3& p, const AABOX& box, int k)
{
    const GFIXED* oc = &o.x;
    GFIXED* pc = &p.x;
    const GFIXED lo[3] = {box.minX, box.minY, box.minZ}, hi[3] = {box.maxX, box.maxY, box.maxZ};
    int64_t t;
    GFIXED face;
    bool fromMin = oc[k] < lo[k] && lo[k] < pc[k];
    if (fromMin) {
        face = lo[k];
        t = fxwide::Div(int64_t(face) - oc[k], int64_t(pc[k]) - oc[k]);
    } else if (hi[k] < oc[k] && pc[k] < hi[k]) {
        face = hi[k];
        t = fxwide::Div(int64_t(oc[k]) - face, int64_t(oc[k]) - pc[k]);
    } else {
        return;
    }
    // The other two axes at the crossing: o + (p - o) t from the min side, o - (o - p) t
    // from the max side (the products round down, so the two forms differ by a unit).
    GFIXED at[3];
    for (int j = 0; j < 3; j++) {
        if (j == k)
            continue;
        int64_t v = fromMin ? oc[j] + fxwide::Mul(int64_t(pc[j]) - oc[j], t)
                            : oc[j] - fxwide::Mul(int64_t(oc[j]) - pc[j], t);
        at[j] = fxwide::Saturate(v);
        if (!(lo[j] < at[j] && at[j] < hi[j]))
            return;
    }
    at[k] = face;
    p = G3DXVECTOR3(at[0], at[1], at[2]);
}

} // namespace

int RigidWorld::IntersectsRay(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, CollisionPoint& collision)
{
    collision.x = vEnd.x;
    collision.y = vEnd.y;
    collision.z = vEnd.z;
    collision.result = 0;
    // Every box: each contact shortens the segment the next boxes are tested with.
    for (RigidAABOX* box = m_pListAABOX; box; box = box->Next()) {
        G3DXVECTOR3 contact;
        if (IntersectsRayAABox(vOrigin, G3DXVECTOR3(collision), box->bb, contact)) {
            collision.x = contact.x;
            collision.y = contact.y;
            collision.z = contact.z;
            collision.result = 2;
            collision.pRigidAABOX = box;
        }
    }
    Ray ray(vOrigin, G3DXVECTOR3(collision));
    int closest = ray.Length();
    if (closest > 0) {
        // Only triangles whose bounds meet the segment's can be hit: the list is
        // ordered by min X, so the search covers the segment's span along X.
        const MESH& mesh = m_static_world.shape;
        const GFIXED lowX = vOrigin.x < collision.x ? vOrigin.x : collision.x;
        const GFIXED highX = vOrigin.x < collision.x ? collision.x : vOrigin.x;
        for (int i = FirstFaceReaching(lowX); i < mesh.nFaces && mesh.pFace[i].bb.minX <= highX; i++) {
            G3DXVECTOR3 point(collision);
            if (IntersectsRayFace(ray, mesh.pFace[i], &point, &closest)) {
                collision.x = point.x;
                collision.y = point.y;
                collision.z = point.z;
                collision.result = 1;
                collision.pFace = &mesh.pFace[i];
            }
        }
    }
    return collision.result != 0 ? 1 : 0;
}

// Kept as the game has always had it: once the segment touches the box this answers 1,
// also when no face crossing moved the contact (it then stays at the end point, which
// happens when the segment enters exactly through an edge or ends on a face).
int RigidWorld::IntersectsRayAABox(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, const AABOX& aabox,
                                   G3DXVECTOR3& vCollision)
{
    if (!IntersectsSegAABox(vOrigin, vEnd, aabox))
        return 0;
    if (aabox.minX < vOrigin.x && vOrigin.x < aabox.maxX && aabox.minY < vOrigin.y && vOrigin.y < aabox.maxY &&
        aabox.minZ < vOrigin.z && vOrigin.z < aabox.maxZ) {
        vCollision = vOrigin;
        return 1;
    }
    G3DXVECTOR3 p = vEnd;
    for (int k = 0; k < 3; k++)
        ClipSlab(vOrigin, p, aabox, k);
    vCollision = p;
    return 1;
}

// Outcode bisection: halves the segment toward the end whose outcode it shares until a
// midpoint falls in the box or both halves lie beyond one face.
int RigidWorld::IntersectsSegAABox(const G3DXVECTOR3& v1, const G3DXVECTOR3& v2, const AABOX& aabox)
{
    Vec a = Wide(v1), b = Wide(v2);
    int c1 = Outcode(a, aabox), c2 = Outcode(b, aabox);
    if (c1 & c2)
        return 0;
    if (c1 == 0 || c2 == 0)
        return 1;
    Vec d = {(b.x - a.x) / 2, (b.y - a.y) / 2, (b.z - a.z) / 2};
    int cm = 0;
    while (d.x != 0 || d.y != 0 || d.z != 0) {
        d = {(b.x - a.x) / 2, (b.y - a.y) / 2, (b.z - a.z) / 2};
        Vec m = {a.x + d.x, a.y + d.y, a.z + d.z};
        cm = Outcode(m, aabox);
        if (cm == 0)
            return 1;
        if ((cm & c1) && (cm & c2))
            return 0;
        if (cm & c1) {
            c1 = cm;
            a = m;
        } else {
            c2 = cm;
            b = m;
        }
        d = {d.x / 2, d.y / 2, d.z / 2};
    }
    if (cm == 0)
        return 1;
    return (cm & c1) ? 0 : 1;
}

// One-sided: only a triangle whose normal faces the segment's origin can be hit.
// Kept as the game has always had it: the distance along the ray is taken as |t|, so a
// plane crossing behind the origin, within the running closest distance, also counts.
int RigidWorld::IntersectsRayFace(const Ray& ray, RFace& face, G3DXVECTOR3* pvCollision, int* pClosest)
{
    const G3DXVECTOR3 &o = ray.Origin(), &e = ray.End();
    const AABOX& bb = face.bb;
    if ((o.x < bb.minX && e.x < bb.minX) || (o.x > bb.maxX && e.x > bb.maxX) || (o.y < bb.minY && e.y < bb.minY) ||
        (o.y > bb.maxY && e.y > bb.maxY) || (o.z < bb.minZ && e.z < bb.minZ) || (o.z > bb.maxZ && e.z > bb.maxZ))
        return 0;
    const Vec v0 = Wide(*face.v0), dir = Wide(ray.Dir());
    const Vec e1 = fxwide::Sub(Wide(*face.v1), v0), e2 = fxwide::Sub(Wide(*face.v2), v0);
    const Vec p = fxwide::Cross(dir, e2);
    int64_t det = fxwide::Dot(e1, p);
    if (det < EPSILON)
        return 0;
    const Vec s = fxwide::Sub(Wide(o), v0);
    int64_t u = fxwide::Dot(s, p);
    if (u < 0 || u > det)
        return 0;
    const Vec q = fxwide::Cross(s, e1);
    int64_t v = fxwide::Dot(dir, q);
    if (v < 0 || u + v > det)
        return 0;
    int64_t t = fxwide::Div(fxwide::Dot(e2, q), det);
    int64_t dist = t < 0 ? -t : t;
    if (dist > *pClosest)
        return 0;
    *pClosest = static_cast<int>(dist);
    pvCollision->x = fxwide::Saturate(o.x + fxwide::Mul(dir.x, t));
    pvCollision->y = fxwide::Saturate(o.y + fxwide::Mul(dir.y, t));
    pvCollision->z = fxwide::Saturate(o.z + fxwide::Mul(dir.z, t));
    return 1;
}
