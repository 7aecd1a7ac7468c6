// Poses of a skeletal object: decoding the bone keys, the bone matrices, rigid
// mesh matrices, and the boxes computed at load when the entry has none.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjSmp.h"

#include <climits>
#include <cstring>

static inline int Le16(const u8* p)
{
    return (s16)(p[0] | (p[1] << 8));
}

// Applies whole frame f's keys to the running bone values: a full key replaces
// the value, a delta adds to it (frame 0's deltas start from zero).
static void DecodeStep(const ANIMATION& an, int nBones, int f, int (*val)[4])
{
    const u32 flags = an.Flags()[f];
    const u8* p = an.Keys() + an.Offsets()[f];
    for (int j = 1; j < nBones; ++j) {
        if (j < 32 && (flags & (1u << j))) {
            for (int c = 0; c < 4; ++c)
                val[j][c] = Le16(p + 2 * c);
            p += 8;
        } else {
            for (int c = 0; c < 4; ++c)
                val[j][c] = (f == 0 ? 0 : val[j][c]) + (s8)p[c];
            p += 4;
        }
    }
}

// Bone values of whole frame `g`, decoded forward from frame 0.
static void DecodeFrame(const ANIMATION& an, int nBones, int g, int (*val)[4])
{
    for (int f = 0; f <= g; ++f)
        DecodeStep(an, nBones, f, val);
}

void CAniObjSmp::CalcQuatsSmpF(int ani, int frame, B_QUAT* quats, VEC& rootPos) const
{
    const int B = pAniSmp ? pAniSmp->nBones : 0;
    const ANIMATION* an = GetAnimation(ani);
    if (B <= 0)
        return;
    if (!an || an->fCount <= 0) { // no animation: the rest pose at the origin
        for (int j = 0; j < B; ++j)
            quats[j] = B_QUAT();
        rootPos.Clear();
        return;
    }
    if (frame < 0)
        frame = 0;
    int f = frame >> 10, t = frame & 1023;
    if (f >= an->fCount - 1) { // nothing after the last frame to blend toward
        f = an->fCount - 1;
        t = 0;
    }
    const ANIOBJ_PIVOT k0 = FrameRootKey(ani, f);
    const B_QUAT r0(k0.qx, k0.qy, k0.qz, k0.qw);
    static int a[CAniMgr::MAX_BONES][4], b[CAniMgr::MAX_BONES][4];
    if (an->data)
        DecodeFrame(*an, B, f, a);
    else // an excluded animation has no bone keys: the bones rest
        for (int j = 0; j < B; ++j)
            a[j][0] = a[j][1] = a[j][2] = a[j][3] = 0;
    if (t == 0) {
        quats[0] = r0;
        rootPos = VEC(k0.x << 4, k0.y << 4, k0.z << 4);
        for (int j = 1; j < B; ++j)
            quats[j] = B_QUAT(a[j][0], a[j][1], a[j][2], a[j][3]);
        return;
    }
    const int s = 1024 - t;
    const ANIOBJ_PIVOT k1 = FrameRootKey(ani, f + 1);
    const B_QUAT r1(k1.qx, k1.qy, k1.qz, k1.qw);
    CAniMgr::InterpQuat(&quats[0], &r0, &r1, s, t);
    rootPos = VEC((s * k0.x + t * k1.x) >> 6, (s * k0.y + t * k1.y) >> 6, (s * k0.z + t * k1.z) >> 6);
    for (int j = 1; j < B; ++j)
        for (int c = 0; c < 4; ++c)
            b[j][c] = a[j][c];
    if (an->data) {
        // The next frame's key: full where flagged, else this frame plus its delta.
        const u32 flags = an->Flags()[f + 1];
        const u8* p = an->Keys() + an->Offsets()[f + 1];
        for (int j = 1; j < B; ++j) {
            const bool full = j < 32 && (flags & (1u << j));
            for (int c = 0; c < 4; ++c)
                b[j][c] = full ? Le16(p + 2 * c) : a[j][c] + (s8)p[c];
            p += full ? 8 : 4;
        }
    }
    for (int j = 1; j < B; ++j) {
        const int dot = a[j][0] * b[j][0] + a[j][1] * b[j][1] + a[j][2] * b[j][2] + a[j][3] * b[j][3];
        const int sign = dot < 0 ? -1 : 1;
        quats[j] = B_QUAT((s * a[j][0] + t * sign * b[j][0]) >> 10, (s * a[j][1] + t * sign * b[j][1]) >> 10,
                          (s * a[j][2] + t * sign * b[j][2]) >> 10, (s * a[j][3] + t * sign * b[j][3]) >> 10);
    }
}

void CAniObjSmp::CalcMatsSmp(const B_QUAT* quats, const VEC& rootTrans) const
{
    const int B = pAniSmp ? pAniSmp->nBones : 0;
    if (B <= 0)
        return;
    MAT* mats = CAniMgr::pBoneMats;
    mats[0].FromQuat(quats[0], 2);
    mats[0].AddTrans(rootTrans.x, rootTrans.y, rootTrans.z);
    for (int j = 1; j < B; ++j) {
        const BONE& bone = pAniSmp->pBones[j];
        mats[j].FromQuat(quats[j], 2);
        mats[j].Mult33(mats[bone.rotp]);
        const VEC offset = VEC(bone.x, bone.y, bone.z) * mats[bone.posp];
        mats[j].AddTrans(offset.x, offset.y, offset.z);
    }
}

const MAT* CAniObjSmp::BoneMatrix(int bone) const
{
    return (pAniSmp && bone >= 0 && bone < pAniSmp->nBones) ? &CAniMgr::pBoneMats[bone] : nullptr;
}

void CAniObjSmp::GetObjectMatrixSmp(const ANIOBJ_MESHES* mesh, MAT& out, int ani, int frame, int) const
{
    ObjectMatrix(mesh, out, ani, frame, 0);
}

// depth bounds a chain of mesh parents, which a damaged entry could make circular.
void CAniObjSmp::ObjectMatrix(const ANIOBJ_MESHES* m, MAT& out, int ani, int frame, int depth) const
{
    if (!m || m->IsSkinned()) {
        out.LoadIdentity();
        return;
    }
    const ANIMATION* an = GetAnimation(ani);
    const int k = (an ? an->fStart : 0) + frame;
    const int kind = m->frmData[ANIOBJ_MESHES::RIGID_PARENT_KIND];
    const int index = m->frmData[ANIOBJ_MESHES::RIGID_PARENT_INDEX];
    MAT parent;
    if (kind == 0) {
        if (const MAT* b = BoneMatrix(index))
            parent = *b;
    } else if (kind < 0) {
        const ANIOBJ_PIVOT key = RootKey(k);
        parent.FromQuat(key.qx, key.qy, key.qz, key.qw, 2);
        parent.AddTrans(key.x, key.y, key.z);
    } else if (depth < m_nm) {
        if (const ANIOBJ_MESHES* p = GetMesh(index))
            ObjectMatrix(p, parent, ani, frame, depth + 1);
    }
    if (m->features & ANIOBJ_MESHES::FEAT_BAKED) {
        out = parent;
        return;
    }
    if (m->features & ANIOBJ_MESHES::FEAT_NO_OWN)
        return;
    if (m->pAnimation && k >= 0 && k < m->nFrames) {
        const RIGID_KEY& key = m->pAnimation[k];
        s32* v = out.Values();
        for (int c = 0; c < 9; ++c)
            v[c] = key.r[c] << 2;
        out.m30 = key.t[0];
        out.m31 = key.t[1];
        out.m32 = key.t[2];
    } else {
        out.LoadIdentity();
    }
    out.Mult(parent);
}

// Widens box entry `b` by a point; the first point of an entry sets it. The
// stored values are s16, so a point outside that range makes the result depend
// on the order of the points.
static void Widen(s16* b, bool& seen, int x, int y, int z)
{
    const int v[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        if (!seen || v[c] < b[c])
            b[c] = (s16)v[c];
        if (!seen || v[c] > b[3 + c])
            b[3 + c] = (s16)v[c];
    }
    seen = true;
}

namespace {

// The extent of one frame's points of one mesh.
struct Extent {
    int lo[3] = {INT_MAX, INT_MAX, INT_MAX};
    int hi[3] = {INT_MIN, INT_MIN, INT_MIN};

    void Add(int x, int y, int z)
    {
        const int v[3] = {x, y, z};
        for (int c = 0; c < 3; ++c) {
            lo[c] = v[c] < lo[c] ? v[c] : lo[c];
            hi[c] = v[c] > hi[c] ? v[c] : hi[c];
        }
    }
    // Every point fits the s16 box: widening by the extent then equals
    // widening by each point in turn.
    bool Fits() const
    {
        for (int c = 0; c < 3; ++c)
            if (lo[c] < -32768 || hi[c] > 32767)
                return false;
        return true;
    }
};

// What the box pass remembers of a mesh: the extent of the points it last
// computed and what they depended on (a rigid mesh's matrix, or the pose that a
// skinned mesh's links followed).
struct MeshExtent {
    bool valid = false;
    bool fits = false;
    int pose = -1;
    MAT mat;
    Extent extent;
    bool seen = false; // the current animation's box entry has a point
};

bool SameMatrix(const MAT& a, const MAT& b)
{
    return std::memcmp(&a, &b, sizeof(MAT)) == 0;
}

} // namespace

// The points of a skinned mesh in the current bone matrices (link sums >> 17).
template <class F> static void SkinnedPoints(const ANIOBJ_MESHES& m, F&& point)
{
    for (int k = 0; k < m.nv; ++k) {
        const VEC sum = CAniObjSmp::SkinSum(&m, k);
        point(sum.x >> 17, sum.y >> 17, sum.z >> 17);
    }
}

// The points of a rigid mesh under `mat`, each vertex << first, >> second.
template <class F> static void RigidPoints(const ANIOBJ_MESHES& m, const MAT& mat, int first, int second, F&& point)
{
    for (int k = 0; k < m.nv; ++k) {
        const s16* v = m.RigidVertex(k);
        const VEC p = VEC(v[0] << first, v[1] << first, v[2] << first) * mat;
        point(p.x >> second, p.y >> second, p.z >> second);
    }
}

// The boxes of every animation and mesh over the animation's whole frames. Each
// frame is posed once for all meshes, the keys decoded forward one frame at a
// time. A mesh's points are reduced to their extent before they widen the box,
// and a mesh whose points cannot have changed since the last frame (same pose,
// or same rigid matrix) reuses that extent: held poses are common in clips.
// The result is the same as widening by every point of every frame in order:
// where a point falls outside the s16 box, the points widen it one by one.
int CAniObjSmp::ComputeBoxes(bool bSpecial)
{
    const int first = bSpecial ? 8 : 4, second = bSpecial ? 5 : 4;
    const int n = bSpecial ? 1 : m_nm;
    const int B = pAniSmp->nBones;
    MeshExtent* memo = new MeshExtent[n ? n : 1];
    if (!memo)
        return -1;
    bool anyMesh = false;
    for (int mi = 0; mi < n; ++mi)
        anyMesh = anyMesh || GetMesh(mi);
    static int vals[CAniMgr::MAX_BONES][4];
    static MAT lastPose[CAniMgr::MAX_BONES];
    int pose = -1; // counts the distinct poses in turn; -1 before the first
    for (int a = 0; anyMesh && a < m_na; ++a) {
        const ANIMATION& an = pAniSmp->pAnimations[a];
        const bool keys = an.data && B > 0;
        for (int mi = 0; mi < n; ++mi)
            memo[mi].seen = false;
        for (int e = 0; e < an.fCount; ++e) {
            if (keys) {
                DecodeStep(an, B, e, vals);
                const ANIOBJ_PIVOT r = FrameRootKey(a, e);
                B_QUAT* quats = CAniMgr::pQuats3;
                quats[0] = B_QUAT(r.qx, r.qy, r.qz, r.qw);
                for (int j = 1; j < B; ++j)
                    quats[j] = B_QUAT(vals[j][0], vals[j][1], vals[j][2], vals[j][3]);
                CalcMatsSmp(quats, VEC());
                if (pose < 0 || std::memcmp(lastPose, CAniMgr::pBoneMats, sizeof(MAT) * B) != 0) {
                    std::memcpy(lastPose, CAniMgr::pBoneMats, sizeof(MAT) * B);
                    ++pose;
                }
            }
            for (int mi = 0; mi < n; ++mi) {
                const ANIOBJ_MESHES* m = GetMesh(mi);
                MeshExtent& x = memo[mi];
                if (!m || (m->IsSkinned() && !keys))
                    continue;
                s16* box = m_pAABox + 6 * (a * n + mi);
                MAT mat;
                mat.LoadIdentity();
                if (!m->IsSkinned())
                    GetObjectMatrixSmp(m, mat, a, e, first);
                const bool same = x.valid && (m->IsSkinned() ? x.pose == pose : SameMatrix(x.mat, mat));
                if (!same) {
                    Extent ext;
                    auto add = [&ext](int px, int py, int pz) { ext.Add(px, py, pz); };
                    if (m->IsSkinned())
                        SkinnedPoints(*m, add);
                    else
                        RigidPoints(*m, mat, first, second, add);
                    x.valid = true;
                    x.pose = pose;
                    x.mat = mat;
                    x.extent = ext;
                    x.fits = ext.Fits();
                }
                if (m->nv <= 0)
                    continue;
                if (x.fits) {
                    Widen(box, x.seen, x.extent.lo[0], x.extent.lo[1], x.extent.lo[2]);
                    Widen(box, x.seen, x.extent.hi[0], x.extent.hi[1], x.extent.hi[2]);
                    continue;
                }
                // Only a rigid mesh gets here: a skinned point is an int sum >> 17.
                RigidPoints(*m, mat, first, second,
                            [box, &x](int px, int py, int pz) { Widen(box, x.seen, px, py, pz); });
            }
        }
    }
    delete[] memo;
    // The load posed the shared bone matrices.
    CAniMgr::ClearCurrentQuats();
    return 0;
}
