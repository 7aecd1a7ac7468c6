// Ray along +X against the boxes: the nearest min-X face at or beyond x and below the limit.
#include "RigidWorld/RigidWorld.h"

CollisionPoint RigidWorld::IntersectsRayXPos(GFIXED x, GFIXED y, GFIXED z, GFIXED x2, CollisionPoint lastCollision)
{
    Count(m_nRayXPosChecks);
    CollisionPoint col;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX < x2; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (bb.minX >= x && bb.minY <= y && y <= bb.maxY && bb.minZ <= z && z <= bb.maxZ) {
            col.x = bb.minX;
            col.result = 2;
            col.pRigidAABOX = box;
            x2 = bb.minX; // the list is ordered by min X: nothing further on is nearer
        }
    }
    return col;
}
