// The downward ray: box tops first, then the triangle mesh (the ground height).
#include <initializer_list>

#include "RigidWorld/FixedWide.h"
#include "RigidWorld/RigidWorld.h"

CollisionPoint RigidWorld::IntersectsRayZNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED z2, CollisionPoint lastCollision)
{
    Count(m_nRayZNegChecks);
    CollisionPoint col;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= x; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (bb.maxX >= x && bb.minY <= y && y <= bb.maxY && z2 < bb.maxZ && bb.maxZ <= z) {
            col.z = bb.maxZ;
            col.result = 2;
            col.pRigidAABOX = box;
            z2 = bb.maxZ;
        }
    }
    // A hint that does not point into this world's triangles (a record kept from an
    // earlier world) is not followed.
    IntersectsRayZNegStaticWorld(x, y, z, z2, IsOwnFace(lastCollision.pFace) ? lastCollision.pFace : nullptr, col);
    return col;
}

// Kept as the game has always had it: the first triangle in array order that lies below
// z and above the limit wins, which is not always the highest one. The triangle the caller
// stood on last time is tried first, then its neighbours, so on walkable ground it is.
// A hit with a triangle leaves pRigidAABOX as the box step set it.
void RigidWorld::IntersectsRayZNegStaticWorld(GFIXED x, GFIXED y, GFIXED z, GFIXED z2, RFace* hint,
                                              CollisionPoint& col)
{
    auto hits = [&](RFace* face) {
        const AABOX& bb = face->bb;
        if (bb.minX > x || x > bb.maxX || bb.minY > y || y > bb.maxY || z < bb.minZ || z2 >= bb.maxZ)
            return false;
        GFIXED h = GetBarycentricCoordZ(x, y, face);
        if (z2 < h && h <= z) {
            col.z = h;
            col.result = 1;
            col.pFace = face;
            return true;
        }
        return false;
    };
    if (hint) {
        if (hits(hint))
            return;
        for (RFace* n : {hint->f0, hint->f1, hint->f2})
            if (n && hits(n))
                return;
    }
    const MESH& mesh = m_static_world.shape;
    for (int i = FirstFaceReaching(x); i < mesh.nFaces && mesh.pFace[i].bb.minX <= x; i++)
        if (hits(&mesh.pFace[i]))
            return;
}

GFIXED RigidWorld::GetBarycentricCoordZ(int x, int y, RFace* face)
{
    if (!ptInFace(x, y, face))
        return INT32_MIN;
    const RVert& v0 = *face->v0;
    if (face->nz == 0)
        return v0.z;
    int64_t d = fxwide::Mul(int64_t(v0.x) - x, face->nx) + fxwide::Mul(int64_t(v0.y) - y, face->ny);
    return fxwide::Saturate(v0.z + fxwide::Div(d, face->nz));
}

int RigidWorld::ptInFace(int x, int y, RFace* face)
{
    // Clockwise seen from above; a point on an edge is inside.
    const RVert* cycle[3] = {face->v0, face->sign > 0 ? face->v2 : face->v1, face->sign > 0 ? face->v1 : face->v2};
    for (int i = 0; i < 3; i++) {
        const RVert& a = *cycle[i];
        const RVert& b = *cycle[(i + 1) % 3];
        if (fxwide::Mul(int64_t(y) - a.y, int64_t(a.x) - b.x) < fxwide::Mul(int64_t(x) - a.x, int64_t(a.y) - b.y))
            return 0;
    }
    return 1;
}
