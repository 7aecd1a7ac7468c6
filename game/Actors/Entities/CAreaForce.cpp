/*
 * Builds the force box from a centre and size in cm and converts the strength to fixed point. A
 * checkpoint stores and restores only the strength and heading, so the box and id must already
 * come from Init. The debug view draws the box and a flat arrow along the push.
 */
#include "Actors/Entities/CAreaForce.h"

#include "Actors/DebugShapes.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Vertex.h"
#include "Storage/StoragePack.h"

namespace {

// One axis of the box: centre c and size d in cm, integer halves, so the span is d.
void Span(int c, int d, GFIXED& lo, GFIXED& hi)
{
    const int half = d / 2;
    lo = FXFromCm(c - half);
    // With c = 100 and d = 5, half is 2, lo is 98 cm and hi is 103 cm, so the span is exactly 5
    // even for an odd size.
    hi = FXFromCm(d + c - half);
}

} // namespace

CAreaForce::CAreaForce() : m_aabox{}, m_fForce(0), m_fForceRotZ(0), m_nId(0) {}

int CAreaForce::Init(int x, int y, int z, int dx, int dy, int dz, int force, int force_rot_z, int id)
{
    Span(x, dx, m_aabox.minX, m_aabox.maxX);
    Span(y, dy, m_aabox.minY, m_aabox.maxY);
    Span(z, dz, m_aabox.minZ, m_aabox.maxZ);
    SetForce(force);
    m_fForceRotZ = force_rot_z;
    m_nId = id;
    position.Init(x, y, z);
    return 0;
}

void CAreaForce::SaveTheForce(StoragePack* pack)
{
    // Strength goes first, then heading; LoadTheForce must read them back in this same order.
    pack->WriteU32((u32)m_fForce);
    pack->WriteU32((u32)m_fForceRotZ);
}

void CAreaForce::LoadTheForce(StoragePack* pack)
{
    m_fForce = pack->ReadS32();
    m_fForceRotZ = pack->ReadS32();
}

void CAreaForce::RenderAxis(CLib3D* lib)
{
    if (!lib)
        return;
    DebugDrawState state;
    const int x0 = FXToCm(m_aabox.minX), x1 = FXToCm(m_aabox.maxX);
    const int y0 = FXToCm(m_aabox.minY), y1 = FXToCm(m_aabox.maxY);
    const int z0 = FXToCm(m_aabox.minZ), z1 = FXToCm(m_aabox.maxZ);
    DrawDebugBox(lib, x0, y0, z0, x1, y1, z1, 0, 128, 255);
    // The arrow: from the centre one metre along the push, with a head of two barbs.
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, cz = (z0 + z1) / 2;
    // At heading 0, sine is 0 and cosine is full, so the tip lies 100 cm toward -y, matching the
    // push vector (0, -force, 0).
    const int a = m_fForceRotZ & 4095;
    TVertex tail, tip, left, right;
    tail.Init(cx, cy, cz);
    tip.Init(cx + ((Sinus(a) * 100) >> 12), cy - ((Cosinus(a) * 100) >> 12), cz);
    // Both barbs are 70 cm long, start at the centre and sit 256 units either side of the heading;
    // the two triangles share the tail-tip edge.
    left.Init(cx + ((Sinus((a + 256) & 4095) * 70) >> 12), cy - ((Cosinus((a + 256) & 4095) * 70) >> 12), cz);
    right.Init(cx + ((Sinus((a - 256) & 4095) * 70) >> 12), cy - ((Cosinus((a - 256) & 4095) * 70) >> 12), cz);
    lib->RenderFaceNow(&tail, &tip, &left, 255, 255, 0, 0);
    lib->RenderFaceNow(&tail, &right, &tip, 255, 255, 0, 1);
}
