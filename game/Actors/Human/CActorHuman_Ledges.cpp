// CActorHuman: grabbing a ledge from a wall run.
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

namespace {
// 16.16 metres.
enum {
    SEARCH_AHEAD = 10485,   // 0.16 m
    SEARCH_REACH = 20971,   // 0.32 m
    BODY_HALF = 16384,      // 0.25 m
    SEARCH_UP = 117964,     // 1.8 m above the body
    SEARCH_BELOW = 41943,   // 0.64 m
    SEARCH_ABOVE = 20971,   // 0.32 m
    HANG_BACK = 21626,      // 0.33 m
    HANG_FULL = 117964,     // 1.8 m
    HANG_SHORT = 83886,     // 1.28 m
    GRAB_BACK = 5242,       // 0.08 m
    GRAB_BELOW = 123863     // 1.89 m
};

int Sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

int Abs(int v)
{
    return v < 0 ? -v : v;
}

// The hanging column (0.5 m square) under the grab point, `depth` below it, is free.
bool HangingSpaceFree(RigidWorld* world, const GrabResult& g, int dx, int dy, int depth)
{
    AABOX body;
    const int bx = g.position.x - dx * HANG_BACK, by = g.position.y - dy * HANG_BACK;
    body.minX = bx - BODY_HALF;
    body.maxX = bx + BODY_HALF;
    body.minY = by - BODY_HALF;
    body.maxY = by + BODY_HALF;
    body.minZ = g.position.z - depth;
    body.maxZ = g.position.z;
    return !world->IntersectsAABox(body);
}
} // namespace

// m_pTempEdgeGrabed is cleared on entry. It is set as soon as an edge box is found, even if the
// normal or the hanging-space checks then reject the grab. Result 2 marks that only the short
// hanging column is free. When the full column is free, the world's result is kept.
bool CActorHuman::CanGrabAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult)
{
    m_pTempEdgeGrabed = nullptr;
    Level* level = TheLevel();
    RigidWorld* world = level ? level->GetRigidWorld() : nullptr;
    if (!world || !pGrabResult)
        return false;
    GrabResult& g = *pGrabResult;
    const int cx = vPos.x + dx * SEARCH_AHEAD, cy = vPos.y + dy * SEARCH_AHEAD, cz = vPos.z + SEARCH_UP;
    // The search box is widened only along the approach axis. For dx 1, dy 0 the half-widths are
    // SEARCH_REACH+BODY_HALF in x and BODY_HALF in y.
    const int hx = Abs(dx) * SEARCH_REACH + BODY_HALF, hy = Abs(dy) * SEARCH_REACH + BODY_HALF;
    AABOX q;
    q.minX = cx - hx;
    q.maxX = cx + hx;
    q.minY = cy - hy;
    q.maxY = cy + hy;
    q.minZ = cz - SEARCH_BELOW;
    q.maxZ = cz + SEARCH_ABOVE;
    if (!world->CheckForEdge(G3DXVECTOR3(dx, dy, -1), q, g) || g.result == 0 || !g.pRigidAABOX)
        return false;
    m_pTempEdgeGrabed = g.pRigidAABOX;
    // The edge face must point upward and back toward the NPC on both axes. A side or downward
    // face is refused.
    if (g.normal.z <= 0 || Sign(g.normal.x) != -dx || Sign(g.normal.y) != -dy)
        return false;
    if (HangingSpaceFree(world, g, dx, dy, HANG_FULL))
        return true;
    if (!HangingSpaceFree(world, g, dx, dy, HANG_SHORT))
        return false;
    g.result = 2;
    return true;
}

bool CActorHuman::TryToGrabEdge()
{
    // Adding 512 before taking bits 10-11 rounds dir to the nearest quadrant. Example: dir 1500
    // gives 2012 >> 10 = 1.
    const int q = ((dir + 512) >> 10) & 3, dx = angle4_dx[q], dy = angle4_dy[q];
    // Position is kept in cm but the world query works in 16.16 m. Results are converted back
    // below.
    const G3DXVECTOR3 at(HumanUnits::FxFromCm(position.x), HumanUnits::FxFromCm(position.y), HumanUnits::FxFromCm(position.z));
    GrabResult g;
    if (!CanGrabAt(at, dx, dy, &g) || (g.result != 1 && g.result != 2))
        return false;
    // The NPC hangs GRAB_BACK behind the edge and GRAB_BELOW under it.
    position.x = HumanUnits::CmFromFx(g.position.x - dx * GRAB_BACK);
    position.y = HumanUnits::CmFromFx(g.position.y - dy * GRAB_BACK);
    position.z = HumanUnits::CmFromFx(g.position.z - GRAB_BELOW);
    // Snaps the heading to the same rounded quadrant. Example: 1500 becomes 2012 & 0xC00 = 1024.
    dir = (dir + 512) & 0xC00;
    return true;
}
