/*
 * Shared storage, access and loading for the keyed kinds. ANIOBJ_KEYED holds the mesh pointers,
 * animation spans and root keys. InitKeyed allocates the first two and sets m_nm and m_na. The
 * Read helpers fill meshes, tracks, root keys and spans from the bounded reader, and FreeKeyed
 * releases it all, each mesh through FreeMesh. Accessors answer out-of-range indices with null,
 * zero or an empty key. BuildBaseMeshes turns each loaded mesh into a drawable base mesh, grouping
 * faces by their fourth value.
 */
#include "Actors/Animation/AniObjKeyed.h"

#include "Actors/Animation/AniReader.h"
#include "Actors/Animation/FaceGroups.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"

CAniObjKeyed::~CAniObjKeyed() {}

ANIOBJ_MESHES* CAniObjKeyed::GetMesh(int mesh) const
{
    if (!m_pKeyed || !m_pKeyed->pMeshes || mesh < 0 || mesh >= m_nm)
        return nullptr;
    return m_pKeyed->pMeshes[mesh];
}

const ANIMATION* CAniObjKeyed::GetAnimation(int ani) const
{
    if (!m_pKeyed || !m_pKeyed->pAnimations || ani < 0 || ani >= m_na)
        return nullptr;
    return &m_pKeyed->pAnimations[ani];
}

int CAniObjKeyed::GetFrmCount(int ani)
{
    const ANIMATION* a = GetAnimation(ani);
    // An excluded animation reports no frames, so its players find nothing to play.
    return (a && !IsAniExcluded(ani)) ? a->fCount : 0;
}

int CAniObjKeyed::GetAniLenght(int ani)
{
    const ANIMATION* a = GetAnimation(ani);
    // The length is in time units (tEnd - tStart), not in frames.
    return a ? a->tEnd - a->tStart : 0;
}

int CAniObjKeyed::GetVtxCount(int mesh)
{
    const ANIOBJ_MESHES* m = GetMesh(mesh);
    return m ? m->nv : 0;
}

int CAniObjKeyed::GetMeshFeatures(int mesh)
{
    const ANIOBJ_MESHES* m = GetMesh(mesh);
    return m ? m->features : 0;
}

ANIOBJ_PIVOT CAniObjKeyed::RootKey(int k) const
{
    if (!m_pKeyed || !m_pKeyed->pPivot || k < 0 || k >= m_pKeyed->nFrames)
        return ANIOBJ_PIVOT{};
    return m_pKeyed->pPivot[k];
}

ANIOBJ_PIVOT CAniObjKeyed::FrameRootKey(int ani, int f) const
{
    const ANIMATION* a = GetAnimation(ani);
    if (!a || a->fCount <= 0)
        return ANIOBJ_PIVOT{};
    // Frames past the end repeat the last key and negative ones the first. So blending past the
    // last frame stays on the last key.
    if (f >= a->fCount)
        f = a->fCount - 1;
    return RootKey(a->fStart + (f < 0 ? 0 : f));
}

VEC CAniObjKeyed::RootPosition(int ani, int frame) const
{
    if (frame < 0)
        frame = 0;
    // For example, frame 2560 gives f = 2 and t = 512: halfway between keys 2 and 3 of the
    // animation.
    const int f = frame >> 10, t = frame & 1023;
    const ANIOBJ_PIVOT a = FrameRootKey(ani, f);
    if (t == 0)
        return VEC(a.x, a.y, a.z);
    const ANIOBJ_PIVOT b = FrameRootKey(ani, f + 1);
    const int s = 1024 - t;
    return VEC((s * a.x + t * b.x) >> 10, (s * a.y + t * b.y) >> 10, (s * a.z + t * b.z) >> 10);
}

int CAniObjKeyed::CheckAnimationSpans(int nKeys) const
{
    for (int i = 0; i < m_na; ++i) {
        const ANIMATION& a = m_pKeyed->pAnimations[i];
        // Each non-empty span must lie within the nKeys root keys, and an empty span may start
        // anywhere.
        if (a.fCount < 0 || (a.fCount > 0 && (a.fStart < 0 || a.fStart + a.fCount > nKeys)))
            return ERR_COUNTS;
    }
    return 0;
}

void CAniObjKeyed::SetFaceLayout(ANIOBJ_MESHES& m)
{
    // Indexed by bits 0x001 | 0x002 | 0x004 of the features.
    static const s16 layout[8][3] = {{4, 5, 11}, {10, 4, 11}, {7, 5, 4},  {13, 4, 10},
                                     {5, 5, 11}, {11, 5, 11}, {8, 5, 5}, {14, 5, 11}};
    // The low three feature bits pick the row. It gives the face's s16 count and where its UV and
    // colour values start.
    const s16* l = layout[m.features & 7];
    m.faceSize = l[0];
    m.uvOffset = l[1];
    m.vcOffset = l[2];
}

int CAniObjKeyed::ReadFaces(CAniReader& rd, ANIOBJ_MESHES& m, int nf, const s16* skippedGroups, int nSkippedGroups,
                            u8* kept)
{
    const bool extra = m.features & ANIOBJ_MESHES::FEAT_EXTRA;
    const bool uv = m.features & ANIOBJ_MESHES::FEAT_UV;
    const bool vc = m.features & ANIOBJ_MESHES::FEAT_COLOR;
    // Each file record holds four s16, two bytes more with the extra value, six UV s16 and three
    // u32 colours. With all three flags set, that is 34 bytes.
    const int fileBytes = 8 + (extra ? 2 : 0) + (uv ? 12 : 0) + (vc ? 12 : 0);
    // The whole block is checked to fit before anything is allocated.
    if (nf < 0 || !rd.Fits(nf, fileBytes))
        return ERR_BAD_DATA;
    // One spare zeroed face is allocated. The zero fill keeps a dropped face's cleared slot valid.
    m.faceData = new s16[(long)m.faceSize * (nf + 1)]();
    if (!m.faceData)
        return -785;
    // slot counts the faces kept so far, so a dropped face's slot is reused by the next one.
    int slot = 0;
    for (int i = 0; i < nf; ++i) {
        const u8* r = rd.Record(fileBytes);
        if (!r)
            return ERR_BAD_DATA;
        s16* f = m.faceData + (long)m.faceSize * slot;
        for (int c = 0; c < 4; ++c)
            f[c] = (s16)CAniReader::S16At(r + 2 * c);
        r += 8;
        if (extra) {
            f[4] = (s16)CAniReader::S16At(r);
            r += 2;
        }
        if (uv) {
            for (int c = 0; c < 6; ++c)
                f[m.uvOffset + c] = (s16)CAniReader::S16At(r + 2 * c);
            r += 12;
        }
        if (vc)
            for (int c = 0; c < 3; ++c)
                f[m.vcOffset + c] = (s16)RGB888TO555(CAniReader::U32At(r + 4 * c));
        // The first three values are vertex indices and must be below nv. The fourth is the group
        // id.
        if (f[0] < 0 || f[0] >= m.nv || f[1] < 0 || f[1] >= m.nv || f[2] < 0 || f[2] >= m.nv)
            return ERR_BAD_DATA;
        bool drop = false;
        for (int s = 0; skippedGroups && s < nSkippedGroups && !drop; ++s)
            drop = skippedGroups[s] == f[3];
        if (kept)
            kept[i] = !drop;
        if (drop)
            for (int c = 0; c < m.faceSize; ++c) // the slot is taken by the next face, or stays zero
                f[c] = 0;
        else
            ++slot;
    }
    // Success gives the number of faces kept, not the number read.
    return rd.Failed() ? ERR_BAD_DATA : slot;
}

// nFileFaces x 3 remap values, keeping those of the kept faces.
static s16* ReadRemap(CAniReader& rd, int nFaces, int nFileFaces, const u8* kept)
{
    // nFaces is the kept count. Every file record is read, so the reader stays aligned even for
    // dropped faces.
    if (!rd.Fits(nFileFaces, 6))
        return nullptr;
    s16* remap = new s16[3 * nFaces + 1]();
    if (!remap)
        return nullptr;
    int slot = 0;
    for (int i = 0; i < nFileFaces; ++i) {
        s16 r[3];
        for (int c = 0; c < 3; ++c)
            r[c] = (s16)rd.S16();
        // The slot check stops the kept records from overrunning the nFaces entries allocated.
        if ((kept && !kept[i]) || slot >= nFaces)
            continue;
        for (int c = 0; c < 3; ++c)
            remap[3 * slot + c] = r[c];
        ++slot;
    }
    return remap;
}

template <class KEY, class F> static KEY* ReadKeys(CAniReader& rd, int nKeys, int keyBytes, F readKey)
{
    // A zero or negative count gives null. Callers treat null with nKeys > 0 as bad data.
    if (nKeys <= 0 || !rd.Fits(nKeys, keyBytes))
        return nullptr;
    KEY* keys = new KEY[nKeys]();
    for (int k = 0; keys && k < nKeys; ++k)
        readKey(keys[k]);
    return keys;
}

int CAniObjKeyed::ReadTracks(CAniReader& rd, ANIOBJ_MESHES& m, int nFileFaces, const u8* kept)
{
    if (m.features & ANIOBJ_MESHES::FEAT_ALPHA_TRACKS) {
        // Each alpha track needs at least its two 16-bit header values.
        if (m.aTracks < 0 || !rd.Fits(m.aTracks, 4))
            return ERR_BAD_DATA;
        if (m.aTracks > 0 && !(m.pATracks = new TRACK_ALPHA[m.aTracks]()))
            return -1;
        for (int i = 0; i < m.aTracks; ++i) {
            TRACK_ALPHA& t = m.pATracks[i];
            t.matId = (s16)rd.S16();
            t.nKeys = (s16)rd.S16();
            t.pKeys = ReadKeys<KEY_ALPHA>(rd, t.nKeys, 6, [&](KEY_ALPHA& k) {
                k.time = rd.U32();
                k.val = (s16)rd.S16();
            });
            if (rd.Failed() || t.nKeys < 0 || (t.nKeys > 0 && !t.pKeys))
                return ERR_BAD_DATA;
        }
    }
    if (m.features & ANIOBJ_MESHES::FEAT_UV_TRACKS) {
        // A 16-bit value ahead of the remap block is read and discarded.
        rd.S16();
        if (!(m.uvRemap = ReadRemap(rd, m.nf, nFileFaces, kept)))
            return ERR_BAD_DATA;
        if (m.uvTracks < 0 || !rd.Fits(m.uvTracks, 2))
            return ERR_BAD_DATA;
        if (m.uvTracks > 0 && !(m.pUVTracks = new TRACK_UV[m.uvTracks]()))
            return -1;
        for (int i = 0; i < m.uvTracks; ++i) {
            TRACK_UV& t = m.pUVTracks[i];
            t.nKeys = (s16)rd.S16();
            t.pKeys = ReadKeys<KEY_UV>(rd, t.nKeys, 8, [&](KEY_UV& k) {
                k.time = rd.U32();
                k.u = (s16)rd.S16();
                k.v = (s16)rd.S16();
            });
            if (rd.Failed() || t.nKeys < 0 || (t.nKeys > 0 && !t.pKeys))
                return ERR_BAD_DATA;
        }
    } else {
        // Without the flag, the count is zeroed so it never describes an array that was not
        // allocated.
        m.uvTracks = 0;
    }
    if (m.features & ANIOBJ_MESHES::FEAT_VC_TRACKS) {
        rd.S16();
        if (!(m.vcRemap = ReadRemap(rd, m.nf, nFileFaces, kept)))
            return ERR_BAD_DATA;
        if (m.vcTracks < 0 || !rd.Fits(m.vcTracks, 2))
            return ERR_BAD_DATA;
        if (m.vcTracks > 0 && !(m.pVCTracks = new TRACK_VC[m.vcTracks]()))
            return -1;
        for (int i = 0; i < m.vcTracks; ++i) {
            TRACK_VC& t = m.pVCTracks[i];
            t.nKeys = (s16)rd.S16();
            t.pKeys = ReadKeys<KEY_VC>(rd, t.nKeys, 8, [&](KEY_VC& k) {
                k.time = rd.U32();
                const u32 c = rd.U32();
                // The colour word is unpacked low byte first: r, g, b, then a.
                k.r = (u8)c;
                k.g = (u8)(c >> 8);
                k.b = (u8)(c >> 16);
                k.a = (u8)(c >> 24);
            });
            if (rd.Failed() || t.nKeys < 0 || (t.nKeys > 0 && !t.pKeys))
                return ERR_BAD_DATA;
        }
    } else {
        m.vcTracks = 0;
    }
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

void CAniObjKeyed::FreeMesh(ANIOBJ_MESHES* m)
{
    if (!m)
        return;
    delete[] m->faceData;
    delete[] m->frmData;
    delete[] m->linkOffset;
    delete[] m->vtxData;
    delete[] m->uvRemap;
    delete[] m->vcRemap;
    delete[] m->pAnimation;
    // The key arrays are freed before the track arrays that point to them.
    for (int i = 0; m->pATracks && i < m->aTracks; ++i)
        delete[] m->pATracks[i].pKeys;
    delete[] m->pATracks;
    for (int i = 0; m->pUVTracks && i < m->uvTracks; ++i)
        delete[] m->pUVTracks[i].pKeys;
    delete[] m->pUVTracks;
    for (int i = 0; m->pVCTracks && i < m->vcTracks; ++i)
        delete[] m->pVCTracks[i].pKeys;
    delete[] m->pVCTracks;
    delete m;
}

void CAniObjKeyed::SetMeshCounts(ANIOBJ_MESHES& m, const s16* h)
{
    // Header slots 5 and 7 are not read here.
    m.nv = h[0];
    m.nf = h[1];
    m.nFrames = h[2];
    m.aKeys = h[3];
    m.aTracks = h[4];
    m.uvTracks = h[6];
    m.vcTracks = h[8];
    m.nuph = h[9];
    m.noph = h[10];
    m.features = h[11];
}

void CAniObjKeyed::ReadRootKey(CAniReader& rd, ANIOBJ_PIVOT& p)
{
    // The time (4 bytes, unused), then x, y, z, qx, qy, qz, qw.
    const u8* r = rd.Record(ROOT_KEY_BYTES);
    if (!r)
        return;
    p.x = (s16)CAniReader::S16At(r + 4);
    p.y = (s16)CAniReader::S16At(r + 6);
    p.z = (s16)CAniReader::S16At(r + 8);
    p.qx = (s16)CAniReader::S16At(r + 10);
    p.qy = (s16)CAniReader::S16At(r + 12);
    p.qz = (s16)CAniReader::S16At(r + 14);
    p.qw = (s16)CAniReader::S16At(r + 16);
}

void CAniObjKeyed::ReadAnimationSpan(CAniReader& rd, ANIMATION& an)
{
    an.tStart = rd.S32();
    an.tEnd = rd.S32();
    an.fStart = (s16)rd.S16();
    an.fCount = (s16)rd.S16();
}

int CAniObjKeyed::InitKeyed(ANIOBJ_KEYED& r, int M, int A)
{
    // m_pKeyed is set first so that FreeKeyed can release a partial allocation. The counts are set
    // only after success, so FreeMesh is not reached for an array that failed.
    m_pKeyed = &r;
    r.pMeshes = M ? new ANIOBJ_MESHES*[M]() : nullptr;
    r.pAnimations = A ? new ANIMATION[A]() : nullptr;
    if ((M && !r.pMeshes) || (A && !r.pAnimations))
        return -1;
    m_nm = (s16)M;
    m_na = (s16)A;
    return 0;
}

void CAniObjKeyed::FreeKeyed()
{
    if (!m_pKeyed)
        return;
    for (int i = 0; m_pKeyed->pMeshes && i < m_nm; ++i)
        FreeMesh(m_pKeyed->pMeshes[i]);
    delete[] m_pKeyed->pMeshes;
    delete[] m_pKeyed->pPivot;
    delete[] m_pKeyed->pAnimations;
}

// A 15-bit colour (red in bits 0..4) as three bytes.
static inline void Expand555(s16 c, u8& r, u8& g, u8& b)
{
    // A 5-bit field becomes a byte by << 3, so 0x1F gives 248 and 0 stays 0.
    r = (u8)((c & 0x1F) << 3);
    g = (u8)(((c >> 5) & 0x1F) << 3);
    b = (u8)(((c >> 10) & 0x1F) << 3);
}

int CAniObjKeyed::BuildBaseMeshes(CBaseMesh* meshes, bool)
{
    if (!m_pKeyed || !meshes)
        return -2;
    // One grouping object is reused for every mesh and every call.
    static CFaceGroups groups;
    // An object with one animation of at most one frame gets base meshes that own their vertices.
    const bool isStatic = m_na == 1 && GetFrmCount(0) <= 1;
    for (int i = 0; i < m_nm; ++i) {
        const ANIOBJ_MESHES* m = GetMesh(i);
        if (!m)
            continue;
        if (!groups.Build(m->nf, [&](int k) { return m->Face(k)[3]; }))
            return -2;
        if (groups.m_nGroups == 0)
            groups.Single(0); // one group of no faces; a single group holds every face already
        const bool alpha = (m->features & ANIOBJ_MESHES::FEAT_ALPHA_TRACKS) && m->aTracks > 0;
        int flags = (m->features & ANIOBJ_MESHES::FEAT_COLOR) ? CBaseMesh::FLAG_VCOLOR : 0;
        if (m->features & ANIOBJ_MESHES::FEAT_VC_TRACKS)
            flags |= 4;
        if (m->features & ANIOBJ_MESHES::FEAT_UV_TRACKS)
            flags |= 8;
        if (alpha)
            flags |= CBaseMesh::FLAG_ALPHA_TRACKS;
        if (isStatic)
            flags |= CBaseMesh::FLAG_OWN_VERTICES;
        CBaseMesh& bm = meshes[i];
        if (!bm.init(m->nv, (u8)groups.m_nGroups, groups.m_counts, groups.m_ids, (u8)flags))
            return -2;
        // Each group takes the first alpha track whose matId equals its texture id.
        for (int g = 0; alpha && g < bm.m_nbGroups; ++g)
            for (int t = 0; t < m->aTracks; ++t)
                if ((u16)m->pATracks[t].matId == bm.m_nbGroupTexIds[g]) {
                    bm.m_alphaGroups[g] = (s16)t;
                    break;
                }
        if (g_pMeshLevel)
            g_pMeshLevel->SetGlobalVertexMax(m->nv);
        const bool coloured = m->features & ANIOBJ_MESHES::FEAT_COLOR;
        const bool uv = m->features & ANIOBJ_MESHES::FEAT_UV;
        // Faces are placed group by group, with NextSlot handing out the group's next free entry.
        for (int k = 0; k < m->nf; ++k) {
            const s16* f = m->Face(k);
            const int g = groups.Group(k);
            TFace& face = bm.m_faceGroups[g][groups.NextSlot(g)];
            // Corners are taken in the order 1, 0, 2. The UV pairs and colours below follow the
            // same order, so each corner keeps its own values.
            face.SetVectorsIndexes((u16)f[1], (u16)f[0], (u16)f[2]);
            if (uv) {
                const s16* t = f + m->uvOffset;
                face.setUV(t[2], t[3], t[0], t[1], t[4], t[5]);
            }
            if (coloured) {
                const s16* c = f + m->vcOffset;
                Expand555(c[1], face.rA, face.gA, face.bA);
                Expand555(c[0], face.rB, face.gB, face.bB);
                Expand555(c[2], face.rC, face.gC, face.bC);
            }
        }
    }
    return 0;
}
