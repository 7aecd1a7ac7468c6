/*
 * Morph playback reads everything from the object's stored frames, which are s16 arrays fetched
 * per animation and frame. UpdateMesh blends one mesh's slice of the vertex block between the two
 * frames around the current position. RootOffset takes the first three values of those frames as
 * the root. The placeholder query reads seven values per placeholder from the block at
 * featureStart. Each gives up with 0, -1 or a zero vector when the object has no morph record or a
 * frame is missing.
 */
#include "Actors/Animation/AniMgrMA.h"

#include "Actors/Animation/FramePos.h"
#include "Lib3D/Mesh.h"

int CAniMgrMA::UpdateMesh(CMesh* m, int mesh, int part)
{
    const OLD_MORPHANI* r = pAniObj ? pAniObj->pMorphani : nullptr;
    // Rejects a missing object, morph record or drawable mesh, and a mesh index outside the
    // record.
    if (!r || !m || mesh < 0 || mesh >= r->nMeshes)
        return 0;
    const CFramePos p(m_crtFrame1, pAniObj->GetFrmCount(m_crtAni1));
    const s16* a = r->Frame(m_crtAni1, p.f);
    const s16* b = r->Frame(m_crtAni1, p.f2);
    TVertex* v = m->GetVertexArray();
    if (!p.valid || !a || !b || !v || !m->m_baseMesh->VerticesUsable())
        return 0;
    const OLD_M_MESH& src = r->mesh[mesh];
    int n = m->GetVertexNumber();
    // The count is clamped so that neither the drawable mesh nor the record's slice is overrun.
    if (n > src.nv)
        n = src.nv;
    // Vertices are three s16 each, so the mesh's slice starts 3 * startVtx into the frame.
    BlendVertices(v, n, a + 3 * src.startVtx, b + 3 * src.startVtx, p.t);
    return 0;
}

void CAniMgrMA::RootOffset(VEC& out, int frame, int ani, int shift)
{
    const OLD_MORPHANI* r = pAniObj ? pAniObj->pMorphani : nullptr;
    if (!r) {
        // Without a morph record, the offset saved on the object is used, or zero when there is no
        // object.
        out = pAniObj ? pAniObj->m_nSavedOffset : VEC();
        return;
    }
    const CFramePos p(frame, pAniObj->GetFrmCount(ani));
    const s16* a = r->Frame(ani, p.f);
    const s16* b = r->Frame(ani, p.f2);
    if (!p.valid || !a || !b) {
        out.Clear();
        return;
    }
    // Positions carry 1024 units per frame. With t = 256, s = 768, a[0] = 100 and b[0] = 200, this
    // gives 128000 >> 10 = 125, and shift 4 makes that 7.
    const int s = 1024 - p.t;
    out = VEC(((s * a[0] + p.t * b[0]) >> 10) >> shift, ((s * a[1] + p.t * b[1]) >> 10) >> shift,
              ((s * a[2] + p.t * b[2]) >> 10) >> shift);
}

void CAniMgrMA::GetMovementOffset(VEC& out, int frame, int ani)
{
    RootOffset(out, frame, ani, 0);
}

void CAniMgrMA::GetMovementOffsetShift(VEC& out, int frame, int ani)
{
    RootOffset(out, frame, ani, 4);
}

int CAniMgrMA::GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                                      int prec)
{
    if (!pAniObj || m_crtAni1 < 0 || m_crtAni1 >= pAniObj->m_na || ph < 0 || ph >= pAniObj->m_nfeat)
        return -1;
    const int frames = pAniObj->GetFrmCount(m_crtAni1);
    // The position must lie in [0, frames * 1024). These rejections leave the outputs untouched.
    if (m_crtFrame1 < 0 || m_crtFrame1 >= frames * 1024)
        return -1;
    const OLD_MORPHANI* r = pAniObj->pMorphani;
    const CFramePos p(m_crtFrame1, frames);
    const s16* fa = r ? r->Frame(m_crtAni1, p.f) : nullptr;
    const s16* fb = r ? r->Frame(m_crtAni1, p.f2) : nullptr;
    if (!fa || !fb) {
        // The outputs are zeroed only when a frame is missing.
        x = y = z = qx = qy = qz = qw = 0;
        return -1;
    }
    int va[7], vb[7];
    const s16* frames2[2] = {fa, fb};
    int* outs[2] = {va, vb};
    for (int i = 0; i < 2; ++i) {
        // Each placeholder takes seven s16: the position x, y, z, then qx, qy, qz, qw.
        const s16* feat = frames2[i] + r->featureStart + 7 * ph;
        for (int c = 0; c < 7; ++c)
            outs[i][c] = feat[c];
        // A static instance adds the frame's root x and y, divided by 16, to the placeholder.
        if (m_bMakeStatic) {
            outs[i][0] += frames2[i][0] >> 4;
            outs[i][1] += frames2[i][1] >> 4;
        }
    }
    // Weight 0 keeps frame f as is. Otherwise every component, the quaternion included, is blended
    // linearly.
    if (p.t)
        for (int c = 0; c < 7; ++c)
            va[c] = ((1024 - p.t) * va[c] + p.t * vb[c]) >> 10;
    x = va[0]; y = va[1]; z = va[2];
    qx = va[3]; qy = va[4]; qz = va[5]; qw = va[6];
    return 0;
}
