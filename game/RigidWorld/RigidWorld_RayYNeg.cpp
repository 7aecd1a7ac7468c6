// Ray along -Y against the boxes: the nearest max-Y face at or below y and above the limit.
#include "RigidWorld/RigidWorld.h"

CollisionPoint RigidWorld::IntersectsRayYNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED y2, CollisionPoint lastCollision)
{
    Count(m_nRayYNegChecks);
    CollisionPoint col;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= x; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (bb.maxX >= x && y2 < bb.maxY && bb.maxY <= y && bb.minZ <= z && z <= bb.maxZ) {
            col.y = bb.maxY;
            col.result = 2;
            col.pRigidAABOX = box;
            y2 = bb.maxY;
        }
    }
    return col;
}
