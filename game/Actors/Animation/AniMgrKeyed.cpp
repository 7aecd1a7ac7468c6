/*
 * Answers for players whose object stores keyed tracks: the position m_crtFrame1 maps to a track
 * time, and alpha, UV and vertex-colour tracks are evaluated at that time by linear blending
 * between keys. UpdateMeshStart writes each texture group's alpha into the mesh. ApplyFaceTracks
 * writes UV and colour per face corner into the base mesh's faces. Root positions and pivot keys
 * come from the object for root motion. Without an object the queries give 0 or leave their
 * outputs alone.
 */
#include "Actors/Animation/AniMgrKeyed.h"

#include "Lib3D/Mesh.h"

int CAniMgrKeyed::GetAnimTime()
{
    const CAniObjKeyed* obj = Keyed();
    const ANIMATION* an = obj ? obj->GetAnimation(m_crtAni1) : nullptr;
    if (!an)
        return 0;
    // Time runs linearly from tStart to tEnd over fCount frames and repeats: fCount 4, tStart 0,
    // tEnd 1000 and position 2048 give 500. 64-bit arithmetic keeps the product from overflowing.
    const long long L = (long long)an->fCount << FRAME_SHIFT;
    if (L <= 0)
        return an->tStart;
    long long pos = m_crtFrame1 < 0 ? 0 : m_crtFrame1;
    pos %= L;
    return (int)(an->tStart + pos * ((long long)an->tEnd - an->tStart) / L);
}

bool CAniMgrKeyed::SplitPosition(int ani, int pos, int& f, int& t) const
{
    const CAniObjKeyed* obj = Keyed();
    const ANIMATION* an = obj ? obj->GetAnimation(ani) : nullptr;
    if (!an || an->fCount <= 0)
        return false;
    if (pos < 0)
        pos = 0;
    f = pos >> FRAME_SHIFT;
    t = pos & (FRAME_ONE - 1);
    // Past the last frame the position is held on it without a fraction: fCount 4 and 3500 give
    // frame 3, t 0; 1300 gives frame 1, t 276.
    if (f >= an->fCount - 1) {
        f = an->fCount - 1;
        t = 0;
    }
    return true;
}

// Track value at `time` (times compared unsigned): before the first key its
// value, after the last key its value, else the blend of the two keys around it.
template <class KEY, int N, class GET> static bool Evaluate(const KEY* keys, int nKeys, u32 time, int* out, GET get)
{
    if (!keys || nKeys <= 0)
        return false;
    // Keys are read as ascending in time; the scan stops at the first key not earlier than time,
    // and the key before it is earlier, so the divisor below is never 0.
    const KEY* only = time <= keys[0].time ? &keys[0] : nullptr;
    int i = 1;
    while (!only && i < nKeys && keys[i].time < time)
        ++i;
    if (!only && i == nKeys)
        only = &keys[nKeys - 1];
    if (only) {
        for (int c = 0; c < N; ++c)
            out[c] = get(*only, c);
        return true;
    }
    const KEY& a = keys[i - 1];
    const KEY& b = keys[i];
    // r is the 16.16 fraction between the two keys: keys at 100 (value 0) and 300 (value 128) at
    // time 150 give r 16384 and value 32.
    const long long r = ((long long)(u32)(time - a.time) << 16) / (u32)(b.time - a.time);
    for (int c = 0; c < N; ++c)
        out[c] = get(a, c) + (int)((r * (get(b, c) - get(a, c))) >> 16);
    return true;
}

static inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

int CAniMgrKeyed::GetCurrentALPHA(int time, unsigned short& alpha, int mesh, int track)
{
    const ANIOBJ_MESHES* m = Keyed() ? Keyed()->GetMesh(mesh) : nullptr;
    if (!m || !m->pATracks || track < 0 || track >= m->aTracks)
        return 0;
    const TRACK_ALPHA& tr = m->pATracks[track];
    int v;
    if (!Evaluate<KEY_ALPHA, 1>(tr.pKeys, tr.nKeys, (u32)time, &v, [](const KEY_ALPHA& k, int) { return k.val; }))
        return 0;
    // Alpha is held to 0..128.
    alpha = (unsigned short)Clamp(v, 0, 128);
    return 1;
}

// The track a face corner's remap names (remap value + 1), or -1.
static int RemapTrack(const s16* remap, int nTracks, int nf, int face, int corner)
{
    if (!remap || face < 0 || face >= nf || corner < 0 || corner > 2)
        return -1;
    // Stored values are one below the track number, so -1 means track 0; a number past the last
    // track gives -1, and callers treat any negative as no track.
    const int track = remap[3 * face + corner] + 1;
    return track < nTracks ? track : -1;
}

int CAniMgrKeyed::GetCurrentUV(int time, int& u, int& v, int mesh, int face, int corner)
{
    const ANIOBJ_MESHES* m = Keyed() ? Keyed()->GetMesh(mesh) : nullptr;
    const int track = m ? RemapTrack(m->uvRemap, m->uvTracks, m->nf, face, corner) : -1;
    // u and v stay unchanged when there is no track or no key.
    if (track < 0 || !m->pUVTracks)
        return 0;
    const TRACK_UV& tr = m->pUVTracks[track];
    int out[2];
    if (!Evaluate<KEY_UV, 2>(tr.pKeys, tr.nKeys, (u32)time, out,
                             [](const KEY_UV& k, int c) { return c == 0 ? k.u : k.v; }))
        return 0;
    u = out[0];
    v = out[1];
    return 1;
}

int CAniMgrKeyed::GetCurrentVC(int time, unsigned char& r, unsigned char& g, unsigned char& b, int mesh, int face,
                               int corner)
{
    const ANIOBJ_MESHES* m = Keyed() ? Keyed()->GetMesh(mesh) : nullptr;
    const int track = m ? RemapTrack(m->vcRemap, m->vcTracks, m->nf, face, corner) : -1;
    if (track < 0 || !m->pVCTracks)
        return 0;
    const TRACK_VC& tr = m->pVCTracks[track];
    int out[3];
    if (!Evaluate<KEY_VC, 3>(tr.pKeys, tr.nKeys, (u32)time, out,
                             [](const KEY_VC& k, int c) { return c == 0 ? k.r : (c == 1 ? k.g : k.b); }))
        return 0;
    // Each channel is held to 0..255 before narrowing.
    r = (u8)Clamp(out[0], 0, 255);
    g = (u8)Clamp(out[1], 0, 255);
    b = (u8)Clamp(out[2], 0, 255);
    return 1;
}

int CAniMgrKeyed::UpdateMeshStart(CMesh* m, int mesh)
{
    const ANIOBJ_MESHES* md = Keyed() ? Keyed()->GetMesh(mesh) : nullptr;
    // Needs alpha tracks in the object and alpha tables on both meshes; the result is 0 in every
    // case.
    if (!m || !md || !(md->features & ANIOBJ_MESHES::FEAT_ALPHA_TRACKS) || !m->m_baseMesh)
        return 0;
    const CBaseMesh* bm = m->m_baseMesh;
    if (!bm->m_alphaGroups || !m->m_alphaValueGroups)
        return 0;
    const int time = GetAnimTime();
    // Only groups present in both meshes are visited; a group without a track (-1), or whose track
    // yields nothing, keeps its previous alpha.
    const int groups = m->m_nbTexGroups < bm->m_nbGroups ? m->m_nbTexGroups : bm->m_nbGroups;
    for (int g = groups - 1; g >= 0; --g) {
        if (bm->m_alphaGroups[g] == -1)
            continue;
        unsigned short alpha = 128;
        if (GetCurrentALPHA(time, alpha, mesh, bm->m_alphaGroups[g]))
            m->m_alphaValueGroups[g] = (u8)alpha;
    }
    return 0;
}

void CAniMgrKeyed::ApplyFaceTracks(CMesh* m, int mesh)
{
    const ANIOBJ_MESHES* md = Keyed() ? Keyed()->GetMesh(mesh) : nullptr;
    CBaseMesh* bm = m ? m->m_baseMesh : nullptr;
    if (!md || !bm)
        return;
    const bool uv = md->features & ANIOBJ_MESHES::FEAT_UV_TRACKS;
    // Colour tracks are applied only to a base mesh that has vertex colours.
    const bool vc = (md->features & ANIOBJ_MESHES::FEAT_VC_TRACKS) && bm->HasVColor();
    if (!uv && !vc)
        return;
    const int time = GetAnimTime();
    int n = 0; // face number counted across the groups
    for (int g = 0; g < bm->m_nbGroups; ++g)
        for (int k = 0; k < bm->m_nbGroupFaces[g]; ++k, ++n) {
            TFace& f = bm->m_faceGroups[g][k];
            // Corners A, B, C are the file's corners 1, 0, 2.
            u16* us[3] = {&f.uA, &f.uB, &f.uC};
            u16* vs[3] = {&f.vA, &f.vB, &f.vC};
            u8* rs[3] = {&f.rA, &f.rB, &f.rC};
            u8* gs[3] = {&f.gA, &f.gB, &f.gC};
            u8* bs[3] = {&f.bA, &f.bB, &f.bC};
            static const int fileCorner[3] = {1, 0, 2};
            for (int c = 0; c < 3; ++c) {
                int u, v;
                // Each corner is written only when its track gives a value; otherwise the face
                // keeps what it had.
                if (uv && GetCurrentUV(time, u, v, mesh, n, fileCorner[c])) {
                    *us[c] = (u16)u;
                    *vs[c] = (u16)v;
                }
                u8 r, gr, b;
                if (vc && GetCurrentVC(time, r, gr, b, mesh, n, fileCorner[c])) {
                    *rs[c] = r;
                    *gs[c] = gr;
                    *bs[c] = b;
                }
            }
        }
}

void CAniMgrKeyed::GetMovementOffset(VEC& out, int frame, int ani)
{
    const CAniObjKeyed* obj = Keyed();
    // IncrementFrameSpan and DecrementFrameSpan difference these root positions to get the
    // per-step motion.
    out = obj ? obj->RootPosition(ani, frame) : VEC();
}

void CAniMgrKeyed::GetPivotRot(B_QUAT& out, int ani, int frm)
{
    const CAniObjKeyed* obj = Keyed();
    const ANIOBJ_PIVOT k = obj ? obj->FrameRootKey(ani, frm) : ANIOBJ_PIVOT{};
    out = B_QUAT(k.qx, k.qy, k.qz, k.qw);
}
