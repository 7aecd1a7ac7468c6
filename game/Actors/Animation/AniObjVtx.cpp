/*
 * Loads a vertex-animated object. The header gives the mesh, animation and root-key counts;
 * animation spans and root keys are read next, then each mesh's faces, per-frame vertex and
 * placeholder values, and tracks. Last, one box per animation and mesh is built from the stored
 * frame vertices. ComputeBoxes reads the meshes and m_pAABox that Load has filled, so it must run
 * after them.
 */
#include "Actors/Animation/AniObjVtx.h"

#include "Actors/Animation/AniReader.h"
#include "Lib3D/GX_Math.h"

CAniObjVtx::~CAniObjVtx()
{
    FreeKeyed();
    delete pAniVtx;
}

int CAniObjVtx::Load(CAniReader& rd, u16*, u16, s16*, s16, s16*, s16, bool)
{
    s16 h[14];
    for (s16& v : h)
        v = (s16)rd.S16();
    // Only three header words are used: h[1] meshes, h[10] animations and h[11] root keys; the
    // rest are read past.
    const int M = h[1], A = h[10], K = h[11];
    if (rd.Failed() || M < 0 || A < 0 || K < 0)
        return ERR_BAD_DATA;
    // The counts are checked before any allocation, at 12 bytes an animation span and 18 a root
    // key.
    if (!rd.Fits(A, 12) || !rd.Fits(K, 18))
        return ERR_COUNTS;
    pAniVtx = new ANIOBJ_VTX();
    if (!pAniVtx)
        return -1;
    ANIOBJ_VTX& r = *pAniVtx;
    r.pPivot = K ? new ANIOBJ_PIVOT[K]() : nullptr;
    if (InitKeyed(r, M, A) != 0 || (K && !r.pPivot))
        return -1;
    r.nFrames = (s16)K;
    for (int a = 0; a < A; ++a)
        ReadAnimationSpan(rd, r.pAnimations[a]);
    // The spans are checked against K before the root keys they index are read.
    const int rc = CheckAnimationSpans(K);
    if (rc != 0)
        return rc;
    for (int k = 0; k < K; ++k)
        ReadRootKey(rd, r.pPivot[k]);
    if (rd.Failed())
        return ERR_BAD_DATA;
    for (int i = 0; i < M; ++i) {
        TempYieldFunc();
        const int rcMesh = ReadMesh(rd, i);
        if (rcMesh != 0)
            return rcMesh;
    }
    if (A && M) {
        // Value-initialised, so a mesh that never gets a vertex keeps an all-zero box.
        m_pAABox = new s16[6L * A * M]();
        if (!m_pAABox)
            return -1;
        ComputeBoxes();
    }
    return 0;
}

int CAniObjVtx::ReadMesh(CAniReader& rd, int i)
{
    s16 h[12];
    for (s16& v : h)
        v = (s16)rd.S16();
    if (rd.Failed())
        return ERR_BAD_DATA;
    ANIOBJ_MESHES* m = new ANIOBJ_MESHES();
    if (!m)
        return -1;
    pAniVtx->pMeshes[i] = m;
    SetMeshCounts(*m, h);
    if (m->nv < 0 || m->nf < 0 || m->nFrames < 0 || m->nuph < 0 || m->noph < 0)
        return ERR_BAD_DATA;
    SetFaceLayout(*m);
    const int faces = ReadFaces(rd, *m, m->nf, nullptr, 0, nullptr);
    if (faces < 0)
        return faces;
    // Frame stride in memory: 3 s16 a vertex and a first-kind placeholder, 7 an other placeholder.
    // For nv=10, nuph=1, noph=1 that is 40 values.
    m->frameSize = Round4(7 * m->noph + 3 * (m->nv + m->nuph));
    // Bytes a frame takes in the file, with a leading word per section. The same counts give 2+60
    // + 2+6 + 2+14 = 86 bytes.
    const int frameBytes = 2 + 6 * m->nv + (m->nuph ? 2 + 6 * m->nuph : 0) + (m->noph ? 2 + 14 * m->noph : 0);
    if (!rd.Fits(m->nFrames, frameBytes))
        return ERR_BAD_DATA;
    if (m->nFrames && !(m->vtxData = new s16[(long)m->nFrames * m->frameSize]()))
        return -1;
    for (int k = 0; k < m->nFrames; ++k) {
        s16* f = m->vtxData + (long)m->frameSize * k;
        // The word before each section is read and dropped.
        rd.S16();
        for (int c = 0; c < 3 * m->nv; ++c)
            *f++ = (s16)rd.S16();
        if (m->nuph) {
            rd.S16();
            for (int c = 0; c < 3 * m->nuph; ++c)
                *f++ = (s16)rd.S16();
        }
        if (m->noph) {
            rd.S16();
            for (int c = 0; c < 7 * m->noph; ++c)
                *f++ = (s16)rd.S16();
        }
    }
    if (rd.Failed())
        return ERR_BAD_DATA;
    return ReadTracks(rd, *m, m->nf, nullptr);
}

void CAniObjVtx::ComputeBoxes()
{
    for (int a = 0; a < m_na; ++a) {
        const ANIMATION& an = pAniVtx->pAnimations[a];
        for (int mi = 0; mi < m_nm; ++mi) {
            const ANIOBJ_MESHES* m = pAniVtx->pMeshes[mi];
            // Per-axis min and max over every vertex of every frame in the span. Only the first
            // 3*nv values of a frame are vertices.
            int lo[3] = {32767, 32767, 32767}, hi[3] = {-32768, -32768, -32768};
            bool seen = false;
            for (int k = an.fStart; k < an.fStart + an.fCount; ++k) {
                const s16* f = m->Frame(k);
                for (int v = 0; f && v < m->nv; ++v, f += 3) {
                    seen = true;
                    for (int c = 0; c < 3; ++c) {
                        if (f[c] < lo[c]) lo[c] = f[c];
                        if (f[c] > hi[c]) hi[c] = f[c];
                    }
                }
            }
            if (!seen)
                continue;
            s16* b = m_pAABox + 6 * (a * m_nm + mi);
            for (int c = 0; c < 3; ++c) {
                b[c] = (s16)lo[c];
                b[3 + c] = (s16)hi[c];
            }
        }
    }
}
