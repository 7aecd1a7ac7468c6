// Inclusive tests on boxes, shared by the queries of the collision world.
#pragma once
#include "RigidWorld/RigidObject.h"

namespace rigid {

inline bool Overlaps(const AABOX& a, const AABOX& b)
{
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY && a.minZ <= b.maxZ &&
           a.maxZ >= b.minZ;
}

inline bool Contains(const AABOX& a, const _G3DVECTOR& p)
{
    return a.minX <= p.x && p.x <= a.maxX && a.minY <= p.y && p.y <= a.maxY && a.minZ <= p.z && p.z <= a.maxZ;
}

} // namespace rigid
