/*
 * Skeletal playback runs in three steps. BuildFrame turns the current position into bone rotations
 * and a root position, optionally blended with the second slot, then poses the bone matrices. It
 * skips that work when PoseCached finds the same key as the last build. UpdateMesh then writes
 * each mesh's vertices and pTransformMatrix from that pose. The placeholder queries read bone
 * matrices of the same pose, so their answers match the state last built.
 */
#include "Actors/Animation/AniMgrSmp.h"

#include "Lib3D/Mesh.h"

bool CAniMgrSmp::PoseCached(int ani1, int frm1, int ani2, int frm2)
{
    // The flag is normalised to 0 or 1 so that any nonzero value compares equal.
    const u8 makeStatic = m_bMakeStatic ? 1 : 0;
    // Every part must match, the blend step included, so a change of m_interpStepT alone forces a
    // rebuild.
    if (m_pLastAnimComputed == pAniObj && m_lastAni1 == ani1 && m_lastFrm1 == frm1 &&
        m_lastInterpStep == m_interpStepT && m_lastAni2 == ani2 && m_lastFrm2 == frm2 &&
        m_lastMakeStatic == makeStatic)
        return true;
    // On a miss, the key is stored before the pose exists. The caller must build it, because the
    // next identical call returns early.
    m_pLastAnimComputed = pAniObj;
    m_lastAni1 = (s16)ani1;
    m_lastFrm1 = frm1;
    m_lastInterpStep = m_interpStepT;
    m_lastAni2 = (s16)ani2;
    m_lastFrm2 = frm2;
    m_lastMakeStatic = makeStatic;
    return false;
}

void CAniMgrSmp::Pose(const VEC& rootPos)
{
    // The root's horizontal motion reaches the owner through the root-motion
    // delta; only a static instance keeps it in the pose.
    pAniObj->CalcMatsSmp(pQuats1, m_bMakeStatic ? rootPos : VEC(0, 0, rootPos.z));
}

int CAniMgrSmp::BuildFrame()
{
    if (!pAniObj)
        return 0;
    // The second slot matters only while it differs from the first.
    const bool blend = m_crtAni2 != m_crtAni1;
    // When both slots name the same animation, the key uses -1 and 0. It then equals the key of
    // BuildFrame(ani, frm) at the same position, so either call can reuse the other's pose.
    const int ani2 = blend ? m_crtAni2 : -1, frm2 = blend ? m_crtFrame2 : 0;
    if (PoseCached(m_crtAni1, m_crtFrame1, ani2, frm2))
        return 0;
    VEC root;
    pAniObj->CalcQuatsSmpF(m_crtAni1, m_crtFrame1, pQuats1, root);
    if (blend) {
        VEC root2;
        pAniObj->CalcQuatsSmpF(ani2, frm2, pQuats2, root2);
        // Both the rotations and the root are blended by m_interpStepT, and the results land in
        // pQuats1 and root.
        InterpQuats(pQuats1, pQuats2, m_interpStepT, pAniObj->GetBonesCount());
        InterpVec(root, root2, m_interpStepT);
    }
    Pose(root);
    return 0;
}

int CAniMgrSmp::BuildFrame(int ani, int frm)
{
    if (!pAniObj)
        return 0;
    // An animation or frame out of range falls back to slot 1's. The frame limit is the frame
    // count << FRAME_SHIFT.
    if (ani < 0 || ani >= pAniObj->GetAniCount())
        ani = m_crtAni1;
    if (frm < 0 || frm >= pAniObj->GetFrmCount(ani) << FRAME_SHIFT)
        frm = m_crtFrame1;
    if (PoseCached(ani, frm, -1, 0))
        return 0;
    VEC root;
    pAniObj->CalcQuatsSmpF(ani, frm, pQuats1, root);
    Pose(root);
    return 0;
}

void CAniMgrSmp::GetObjectMatrixSmpI(const ANIOBJ_MESHES* m, MAT& out, int prec)
{
    out.LoadIdentity();
    if (!pAniObj || !m || m->IsSkinned())
        return;
    // A baked rigid mesh with parent kind 0 takes its bone's matrix unblended, or a default MAT
    // when the bone is missing.
    if (m->frmData[ANIOBJ_MESHES::RIGID_PARENT_KIND] == 0 && (m->features & ANIOBJ_MESHES::FEAT_BAKED)) {
        const MAT* b = pAniObj->BoneMatrix(m->frmData[ANIOBJ_MESHES::RIGID_PARENT_INDEX]);
        out = b ? *b : MAT();
        return;
    }
    int f = 0, t = 0;
    // f is the whole frame and t the weight, out of 1024, toward frame f + 1.
    SplitPosition(m_crtAni1, m_crtFrame1, f, t);
    pAniObj->GetObjectMatrixSmp(m, out, m_crtAni1, f, prec);
    if (t == 0)
        return;
    MAT next;
    next.LoadIdentity();
    pAniObj->GetObjectMatrixSmp(m, next, m_crtAni1, f + 1, prec);
    s32* a = out.Values();
    const s32* b = next.Values();
    // The 12 matrix values are blended linearly. With t = 512 each value ends halfway between the
    // two frames.
    for (int c = 0; c < 12; ++c)
        a[c] = ((1024 - t) * a[c] + t * b[c]) >> 10;
}

void CAniMgrSmp::SetVertexSmpM(int count, TVertex* v, const ANIOBJ_MESHES* m, int s1, int s2)
{
    // For example, s1 = 8 and s2 = 5 multiply each coordinate by 8.
    const int shift = s1 - s2;
    for (int k = 0; k < count; ++k) {
        const s16* p = m->RigidVertex(k);
        v[k].Init(p[0] << shift, p[1] << shift, p[2] << shift);
    }
}

void CAniMgrSmp::SetVertexSmpB(int count, TVertex* v, const ANIOBJ_MESHES* m, int s1, int s2)
{
    // UpdateMesh passes 4 and 4, giving 17, the same divisor the character path uses directly. The
    // clamp keeps the shift below 32.
    int shift = s2 - s1 + 17;
    if (shift > 31)
        shift = 31;
    for (int k = 0; k < count; ++k) {
        const VEC s = CAniObjSmp::SkinSum(m, k);
        v[k].Init(s.x >> shift, s.y >> shift, s.z >> shift);
    }
}

void CAniMgrSmp::SetTransform(const MAT& m, int shift)
{
    MAT& t = pTransformMatrix;
    const s32* src = m.Values();
    s32* dst = t.Values();
    // The first nine values, the rotation part, are divided by 4. Only the translation uses the
    // caller's shift.
    for (int c = 0; c < 9; ++c)
        dst[c] = src[c] >> 2;
    t.m30 = m.m30 >> shift;
    t.m31 = m.m31 >> shift;
    t.m32 = m.m32 >> shift;
}

int CAniMgrSmp::UpdateMesh(CMesh* m, int mesh, int part)
{
    const ANIOBJ_MESHES* md = pAniObj ? pAniObj->GetMesh(mesh) : nullptr;
    if (!m || !md || !m->m_baseMesh)
        return 0;
    TVertex* v = m->GetVertexArray();
    const bool usable = v && m->m_baseMesh->VerticesUsable();
    // Only the vertices that both the drawable mesh and the data hold are written.
    const int n = m->GetVertexNumber() < md->nv ? m->GetVertexNumber() : md->nv;
    const CHARACTER_MESH_STRUCT* cms = pAniObj->GetCMS();
    MAT mat;
    // Without a character mesh structure, the matrix uses precision 4 with an unshifted
    // translation. Vertices use s1 = s2 = 4, so rigid ones are copied as stored and skinned ones
    // are >> 17. Face tracks are applied and the call returns 1.
    if (!cms) {
        GetObjectMatrixSmpI(md, mat, 4);
        SetTransform(mat, 0);
        if (usable) {
            if (md->IsSkinned())
                SetVertexSmpB(n, v, md, 4, 4);
            else
                SetVertexSmpM(n, v, md, 4, 4);
        }
        ApplyFaceTracks(m, mesh);
        return 1;
    }
    // Character mesh 0 writes only the vertices of material `part`. It skips indices at or past n,
    // sets no transform and returns 0.
    if (mesh == 0) {
        // The body is drawn one material at a time: skin that material's vertices.
        if (md->IsSkinned() && usable && part >= 0 && part < CHARACTER_MESH_STRUCT::MATERIALS)
            for (int i = 0; i < cms->nVerts[part]; ++i) {
                const int k = cms->verts[part][i];
                if (k >= n)
                    continue;
                const VEC s = CAniObjSmp::SkinSum(md, k);
                v[k].Init(s.x >> 17, s.y >> 17, s.z >> 17);
            }
        return 0;
    }
    // The character's other meshes use precision 8 and a translation halved. Rigid vertices are
    // scaled by 8, and only when the base mesh has no index lists.
    GetObjectMatrixSmpI(md, mat, 8);
    SetTransform(mat, 1);
    if (!md->IsSkinned() && !m->m_baseMesh->HasIndexLists() && usable)
        SetVertexSmpM(n, v, md, 8, 5);
    return 1;
}

const UPH* CAniMgrSmp::Uph(int mesh, int ph) const
{
    const ANIOBJ_MESHES* m = pAniObj ? pAniObj->GetMesh(mesh) : nullptr;
    // Null for a missing mesh or table, or for ph outside the table.
    return (m && m->pUph && ph >= 0 && ph < m->nuph) ? &m->pUph[ph] : nullptr;
}

const OPH* CAniMgrSmp::Oph(int mesh, int ph) const
{
    const ANIOBJ_MESHES* m = pAniObj ? pAniObj->GetMesh(mesh) : nullptr;
    return (m && m->pOph && ph >= 0 && ph < m->noph) ? &m->pOph[ph] : nullptr;
}

static inline bool ValidPrec(int prec)
{
    return prec >= 0 && prec < 16;
}

int CAniMgrSmp::GetUnorientedPlaceholder(MAT& m, int mesh, int ph, int prec)
{
    const UPH* u = Uph(mesh, ph);
    if (!u || !ValidPrec(prec))
        return -1;
    MAT parent;
    // A bone parent uses that bone's posed matrix. Without one, the mesh's rigid matrix at the
    // same precision is used.
    if (u->boneParent >= 0) {
        const MAT* b = pAniObj->BoneMatrix(u->boneParent);
        if (!b)
            return -1;
        parent = *b;
    } else {
        GetObjectMatrixSmpI(pAniObj->GetMesh(mesh), parent, prec);
    }
    m.LoadIdentity();
    m.AddTrans(u->x << prec, u->y << prec, u->z << prec);
    m.Mult(parent);
    return 0;
}

int CAniMgrSmp::GetUnorientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec)
{
    MAT m;
    if (GetUnorientedPlaceholder(m, mesh, ph, prec) != 0)
        return -1;
    // Only the translation of the placeholder matrix is kept, divided by 16.
    x = m.m30 >> 4;
    y = m.m31 >> 4;
    z = m.m32 >> 4;
    return 0;
}

int CAniMgrSmp::GetOrientedPlaceholder(MAT& m, int mesh, int ph, int prec)
{
    const OPH* o = Oph(mesh, ph);
    if (!o || !ValidPrec(prec))
        return -1;
    const MAT* b = o->boneParent >= 0 ? pAniObj->BoneMatrix(o->boneParent) : nullptr;
    if (o->boneParent >= 0 && !b)
        return -1;
    m.FromQuat(o->qx, o->qy, o->qz, o->qw, 2);
    m.AddTrans(o->x << prec, o->y << prec, o->z << prec);
    if (b) // a rigid mesh's placeholder keeps its local matrix
        m.Mult(*b);
    return 0;
}

int CAniMgrSmp::GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                                       int prec)
{
    const OPH* o = Oph(mesh, ph);
    if (!o || !ValidPrec(prec))
        return -1;
    // Only the stored local values are given, scaled by prec. Unlike the matrix overload, no bone
    // is applied.
    x = o->x << prec;
    y = o->y << prec;
    z = o->z << prec;
    qx = o->qx;
    qy = o->qy;
    qz = o->qz;
    qw = o->qw;
    return 0;
}

void CAniMgrSmp::GetMovementOffsetShift(VEC& out, int frame, int ani)
{
    // The root offset of the keyed object is halved here. The morph and vertex players divide
    // theirs by 16.
    GetMovementOffset(out, frame, ani);
    out = VEC(out.x >> 1, out.y >> 1, out.z >> 1);
}
