// Ray along -X against the boxes: the nearest max-X face at or below x and above the limit.
#include "RigidWorld/RigidWorld.h"

CollisionPoint RigidWorld::IntersectsRayXNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED x2, CollisionPoint lastCollision)
{
    Count(m_nRayXNegChecks);
    CollisionPoint col;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= x; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (x2 < bb.maxX && bb.maxX <= x && bb.minY <= y && y <= bb.maxY && bb.minZ <= z && z <= bb.maxZ) {
            col.x = bb.maxX;
            col.result = 2;
            col.pRigidAABOX = box;
            x2 = bb.maxX; // a face at the same coordinate further on does not replace this one
        }
    }
    return col;
}
