// What the game asks of the world by position: boxes switched off and on at a point
// (mission scripts, checkpoints) and the ledge test of climbing bodies.
#include "RigidWorld/RigidBounds.h"
#include "RigidWorld/RigidWorld.h"

RigidAABOX* RigidWorld::EnableAABox(const G3DXVECTOR3& point, signed char enable)
{
    RigidAABOX* box = enable ? GetDisabledAABox(point) : GetAABox(point);
    return box ? EnableAABox(box, enable) : nullptr;
}

int RigidWorld::CheckForEdge(const G3DXVECTOR3& vDir, const AABOX& aabox, GrabResult& grabResult)
{
    const AABOX& q = aabox;
    auto start = [](GFIXED dir, GFIXED lo, GFIXED hi) {
        return dir > 0 ? hi : dir < 0 ? lo : GFIXED((int64_t(lo) + hi) / 2);
    };
    grabResult.result = 0;
    grabResult.pRigidAABOX = nullptr;
    grabResult.normal = G3DXVECTOR3(0, 0, 0);
    G3DXVECTOR3& pos = grabResult.position;
    pos = G3DXVECTOR3(start(vDir.x, q.minX, q.maxX), start(vDir.y, q.minY, q.maxY), start(vDir.z, q.minZ, q.maxZ));
    G3DXVECTOR3& n = grabResult.normal;

    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= q.maxX; box = box->Next()) {
        const AABOX& bb = box->bb;
        int kind = box->mat_id_face[0];
        if (!rigid::Overlaps(bb, q) || (kind != RIGID_KIND_LEDGE && kind != RIGID_KIND_BEAM))
            continue;
        const int* side = box->mat_id_face;
        bool passed = false;
        // Every side that faces the body narrows the grab point on its axis and adds
        // its outward unit normal.
        if (side[2] != RIGID_SIDE_NO_GRAB && vDir.x >= 0 && q.minX < bb.minX) {
            pos.x = bb.minX < pos.x ? bb.minX : pos.x;
            n.x -= GFIXED_ONE;
            passed = true;
        }
        if (side[3] != RIGID_SIDE_NO_GRAB && vDir.x <= 0 && bb.maxX < q.maxX) {
            pos.x = bb.maxX > pos.x ? bb.maxX : pos.x;
            n.x += GFIXED_ONE;
            passed = true;
        }
        if (side[4] != RIGID_SIDE_NO_GRAB && vDir.y >= 0 && q.minY < bb.minY) {
            pos.y = bb.minY < pos.y ? bb.minY : pos.y;
            n.y -= GFIXED_ONE;
            passed = true;
        }
        if (side[5] != RIGID_SIDE_NO_GRAB && vDir.y <= 0 && bb.maxY < q.maxY) {
            pos.y = bb.maxY > pos.y ? bb.maxY : pos.y;
            n.y += GFIXED_ONE;
            passed = true;
        }
        if (vDir.z >= 0 && q.minZ < bb.minZ) {
            pos.z = bb.minZ < pos.z ? bb.minZ : pos.z;
            n.z -= GFIXED_ONE;
            passed = true;
        }
        if (vDir.z <= 0 && bb.maxZ < q.maxZ) {
            pos.z = bb.maxZ > pos.z ? bb.maxZ : pos.z;
            n.z += GFIXED_ONE;
            passed = true;
        }
        if (passed) {
            grabResult.result = 1;
            grabResult.pRigidAABOX = box; // the last such box in list order
        }
    }
    return grabResult.result;
}
