/*
 * Vertex keyframe playback: each mesh stores whole frames of vertices, and an animation is a span
 * of them starting at fStart. UpdateMesh blends the frame at the current position with the next
 * one and then applies the face tracks.
 */
#include "Actors/Animation/AniMgrVtx.h"

#include "Lib3D/Mesh.h"

void CAniMgrVtx::SetFrame(int frame)
{
    // The 64-bit product avoids overflow. For example, 1000 becomes 800.
    CAniMgr::SetFrame((int)((long long)frame * 16 / 20));
}

int CAniMgrVtx::UpdateMesh(CMesh* m, int mesh, int)
{
    const ANIOBJ_MESHES* md = pAniObj ? pAniObj->GetMesh(mesh) : nullptr;
    const ANIMATION* an = pAniObj ? pAniObj->GetAnimation(m_crtAni1) : nullptr;
    int f = 0, t = 0;
    if (!m || !md || !an || !m->m_baseMesh || !SplitPosition(m_crtAni1, m_crtFrame1, f, t))
        return 0;
    const s16* a = md->Frame(an->fStart + f);
    // With weight 0 the same frame is passed twice, so the frame after it is not read.
    const s16* b = t ? md->Frame(an->fStart + f + 1) : a;
    TVertex* v = m->GetVertexArray();
    if (!a || !b || !v || !m->m_baseMesh->VerticesUsable())
        return 0;
    const int n = m->GetVertexNumber() < md->nv ? m->GetVertexNumber() : md->nv;
    BlendVertices(v, n, a, b, t);
    ApplyFaceTracks(m, mesh);
    return 0;
}

void CAniMgrVtx::GetMovementOffsetShift(VEC& out, int frame, int ani)
{
    GetMovementOffset(out, frame, ani);
    out = VEC(out.x >> 4, out.y >> 4, out.z >> 4);
}
