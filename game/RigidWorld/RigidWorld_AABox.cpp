// Boxes of the collision world: switching off and on, lookup, the ordered list of
// static and dynamic boxes, and the box queries (overlap, push-out, beams).
#include "RigidWorld/RigidBounds.h"
#include "RigidWorld/RigidWorld.h"

// ---- switching off and on: the Z bounds mirrored below the world ----

bool RigidWorld::IsAABoxDisabled(RigidAABOX* box) { return box && box->bb.maxZ < DISABLED_MAX_Z; }

RigidAABOX* RigidWorld::EnableAABox(RigidAABOX* box, signed char enable)
{
    if (!box)
        return nullptr;
    // A box whose max Z is exactly -20 m counts as off for switching on and as on for
    // switching off: either call mirrors it.
    bool mirror = enable ? box->bb.maxZ <= DISABLED_MAX_Z : box->bb.maxZ >= DISABLED_MAX_Z;
    if (mirror) {
        box->bb.minZ = -box->bb.minZ - DISABLE_MIRROR_Z;
        box->bb.maxZ = -box->bb.maxZ - DISABLE_MIRROR_Z;
    }
    return box;
}

RigidAABOX* RigidWorld::GetAABox(const G3DXVECTOR3& point)
{
    for (RigidAABOX* box = m_pListAABOX; box && point.x >= box->bb.minX; box = box->Next())
        if (rigid::Contains(box->bb, point))
            return box;
    return nullptr;
}

RigidAABOX* RigidWorld::GetDisabledAABox(const G3DXVECTOR3& point)
{
    for (RigidAABOX* box = m_pListAABOX; box && point.x >= box->bb.minX; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (!IsAABoxDisabled(box) || point.x > bb.maxX || point.y < bb.minY || point.y > bb.maxY)
            continue;
        // The Z range the box had before it was mirrored.
        if (-bb.minZ - DISABLE_MIRROR_Z <= point.z && point.z <= -bb.maxZ - DISABLE_MIRROR_Z)
            return box;
    }
    return nullptr;
}

RigidAABOX* RigidWorld::GetAABox(const AABOX& bounds)
{
    for (RigidAABOX* box = m_pListAABOX; box; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (bb.minX == bounds.minX && bb.maxX == bounds.maxX && bb.minY == bounds.minY && bb.maxY == bounds.maxY &&
            bb.minZ == bounds.minZ && bb.maxZ == bounds.maxZ)
            return box;
    }
    return nullptr;
}

// ---- the box list, ordered by min X ----

void RigidWorld::Unlink(RigidAABOX* box)
{
    if (box->prev)
        box->prev->next = box->next;
    else
        m_pListAABOX = box->Next();
    if (box->next)
        box->next->prev = box->prev;
    else
        m_pListLastAABOX = box->Prev();
    box->prev = box->next = nullptr;
}

void RigidWorld::LinkAfter(RigidAABOX* box, RigidAABOX* at)
{
    RigidAABOX* next = at ? at->Next() : m_pListAABOX;
    box->prev = at;
    box->next = next;
    if (at)
        at->next = box;
    else
        m_pListAABOX = box;
    if (next)
        next->prev = box;
    else
        m_pListLastAABOX = box;
}

void RigidWorld::LinkBefore(RigidAABOX* box, RigidAABOX* at)
{
    LinkAfter(box, at ? at->Prev() : m_pListLastAABOX);
}

void RigidWorld::AddDynamicAABOX(RigidAABOX* box)
{
    // A box already in the list is left where it is: linking it twice would close the
    // list into a loop.
    if (!box || box->prev || box->next || box == m_pListAABOX)
        return;
    LinkAfter(box, nullptr);
    DynamicAABOXChangedPos(box);
}

void RigidWorld::RemoveDynamicAABOX(RigidAABOX* box)
{
    if (!box || (!box->prev && !box->next && box != m_pListAABOX))
        return; // not in the list
    Unlink(box);
}

int RigidWorld::DynamicAABOXChangedPos(RigidAABOX* box)
{
    if (!box)
        return 0;
    GFIXED minX = box->bb.minX;
    RigidAABOX* at = box->Prev();
    if (at && at->bb.minX > minX) {
        while (at && at->bb.minX > minX)
            at = at->Prev();
        Unlink(box);
        LinkAfter(box, at);
        return -1;
    }
    at = box->Next();
    if (at && at->bb.minX < minX) {
        while (at && at->bb.minX < minX)
            at = at->Next();
        Unlink(box);
        LinkBefore(box, at);
        return 1;
    }
    return 0;
}

// ---- box queries ----

int RigidWorld::IntersectsAABox(const AABOX& aabox)
{
    Count(m_nAABoxChecks);
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= aabox.maxX; box = box->Next()) {
        if (rigid::Overlaps(box->bb, aabox)) {
            m_last_intersection.result = 2;
            m_last_intersection.pRigidAABOX = box;
            return 1;
        }
    }
    const MESH& mesh = m_static_world.shape;
    for (int i = FirstFaceReaching(aabox.minX); i < mesh.nFaces && mesh.pFace[i].bb.minX <= aabox.maxX; i++) {
        RFace& face = mesh.pFace[i];
        if (rigid::Overlaps(face.bb, aabox) && IntersectsAABoxTri(aabox, *face.v0, *face.v1, *face.v2)) {
            m_last_intersection.result = 1;
            m_last_intersection.pFace = &face;
            return 1;
        }
    }
    m_last_intersection.result = 0;
    return 0;
}

int RigidWorld::PenetrateAABox(const AABOX& aabox, G3DXVECTOR3* pvOut)
{
    // Per axis, the push toward + (pos) and toward - (neg) that clears every box.
    GFIXED pos[3] = {0, 0, 0}, neg[3] = {0, 0, 0};
    bool hit = false;
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= aabox.maxX; box = box->Next()) {
        const AABOX& bb = box->bb;
        if (!rigid::Overlaps(bb, aabox))
            continue;
        hit = true;
        const GFIXED boxMin[3] = {bb.minX, bb.minY, bb.minZ}, boxMax[3] = {bb.maxX, bb.maxY, bb.maxZ};
        const GFIXED qMin[3] = {aabox.minX, aabox.minY, aabox.minZ}, qMax[3] = {aabox.maxX, aabox.maxY, aabox.maxZ};
        for (int k = 0; k < 3; k++) {
            GFIXED a = boxMax[k] - qMin[k] + 1;
            GFIXED b = qMax[k] - boxMin[k] + 1;
            if (a < b)
                pos[k] = a > pos[k] ? a : pos[k];
            else
                neg[k] = b > neg[k] ? b : neg[k];
        }
    }
    *pvOut = G3DXVECTOR3(pos[0] - neg[0], pos[1] - neg[1], pos[2] - neg[2]);
    return hit ? 1 : 0;
}

RigidAABOX* RigidWorld::IntersectsAABoxForBeam(const AABOX& aabox)
{
    Count(m_nAABoxChecks);
    for (RigidAABOX* box = m_pListAABOX; box && box->bb.minX <= aabox.maxX; box = box->Next())
        if (rigid::Overlaps(box->bb, aabox) && box->mat_id_face[0] == RIGID_KIND_BEAM)
            return box;
    return nullptr;
}
