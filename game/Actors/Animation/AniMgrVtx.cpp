#include "Actors/Animation/AniMgrVtx.h"

#include "Lib3D/Mesh.h"

void CAniMgrVtx::SetFrame(int frame)
{
    frame = (int)((long long)frame * 16 / 20);
    if (frame == m_crtFrame1)
        return;
    m_crtFrame1 = NormalizeFrame(frame, pAniObj ? pAniObj->GetFrmCount(m_crtAni1) : 0);
}

int CAniMgrVtx::UpdateMesh(CMesh* m, int mesh, int)
{
    const ANIOBJ_MESHES* md = pAniObj ? pAniObj->GetMesh(mesh) : nullptr;
    const ANIMATION* an = pAniObj ? pAniObj->GetAnimation(m_crtAni1) : nullptr;
    int f = 0, t = 0;
    if (!m || !md || !an || !m->m_baseMesh || !SplitPosition(m_crtAni1, m_crtFrame1, f, t))
        return 0;
    const s16* a = md->Frame(an->fStart + f);
    const s16* b = t ? md->Frame(an->fStart + f + 1) : a;
    TVertex* v = m->GetVertexArray();
    if (!a || !b || !v || !m->m_baseMesh->VerticesUsable())
        return 0;
    const int n = m->GetVertexNumber() < md->nv ? m->GetVertexNumber() : md->nv;
    const int s = 1024 - t;
    for (int k = 0; k < n; ++k, a += 3, b += 3) {
        if (t == 0)
            v[k].Init(a[0], a[1], a[2]);
        else
            v[k].Init((s * a[0] + t * b[0]) >> 10, (s * a[1] + t * b[1]) >> 10, (s * a[2] + t * b[2]) >> 10);
    }
    ApplyFaceTracks(m, mesh);
    return 0;
}

void CAniMgrVtx::GetMovementOffset(VEC& out, int frame, int ani)
{
    out = pAniObj ? pAniObj->RootPosition(ani, frame) : VEC();
}

void CAniMgrVtx::GetMovementOffsetShift(VEC& out, int frame, int ani)
{
    GetMovementOffset(out, frame, ani);
    out = VEC(out.x >> 4, out.y >> 4, out.z >> 4);
}

void CAniMgrVtx::GetPivotRot(B_QUAT& out, int ani, int frm)
{
    const ANIOBJ_PIVOT k = pAniObj ? pAniObj->FrameRootKey(ani, frm) : ANIOBJ_PIVOT{};
    out = B_QUAT(k.qx, k.qy, k.qz, k.qw);
}
