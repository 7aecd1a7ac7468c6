// Ray along +Y against the boxes: the nearest min-Y face at or beyond y and below the limit.
#include "RigidWorld/RigidWorld.h"

CollisionPoint RigidWorld::IntersectsRayYPos(GFIXED x, GFIXED y, GFIXED z, GFIXED y2, CollisionPoint lastCollision)
{
    Count(m_nRayYPosChecks);
    CollisionPoint col;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= x; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (bb.maxX >= x && y <= bb.minY && bb.minY < y2 && bb.minZ <= z && z <= bb.maxZ) {
            col.y = bb.minY;
            col.result = 2;
            col.pRigidAABOX = box;
            y2 = bb.minY;
        }
    }
    return col;
}
