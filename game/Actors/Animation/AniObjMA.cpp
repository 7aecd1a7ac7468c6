/*
 * Loads a morph record, where each frame is one flat array of s16 values: a root triple at slot 0,
 * then each mesh's vertex triples from its startVtx, then the feature values from featureStart.
 * Load reads the header, then each mesh's faces through ReadMesh, then each animation's frames
 * through ReadAnimation, and finally fills boxes per animation and mesh from those frames.
 * BuildBaseMeshes later turns the faces into render meshes grouped by material id. It copies
 * vertices in only when the object has a single animation of at most one frame. ReleaseMorphData
 * frees what Load built, even after a failed load, and leaves pMorphani null so a second call does
 * nothing.
 */
#include "Actors/Animation/AniObjMA.h"

#include "Actors/Animation/AniReader.h"
#include "Actors/Animation/FaceGroups.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"

CAniObjMA::~CAniObjMA()
{
    ReleaseMorphData();
}

void CAniObjMA::ReleaseMorphData()
{
    if (!pMorphani)
        return;
    // The arrays are value-initialized, so animations never read (excluded, or not reached on a
    // failed load) are null slots and are passed over, as are meshes with a null face array.
    for (int a = 0; pMorphani->ani && a < pMorphani->nAnis; ++a) {
        OLD_M_ANIMATION* an = pMorphani->ani[a];
        if (!an)
            continue;
        delete[] an->data;
        delete[] an->frames;
        delete[] an->frameStatus;
        delete an;
    }
    for (int m = 0; pMorphani->mesh && m < pMorphani->nMeshes; ++m)
        delete[] pMorphani->mesh[m].face;
    delete[] pMorphani->mesh;
    delete[] pMorphani->ani;
    delete pMorphani;
    pMorphani = nullptr;
}

int CAniObjMA::LoadMinimal(CAniReader& rd)
{
    // Reads only the mesh count, the animation count and the feature count in the last byte of the
    // header that Load reads in full; the other fields are dropped.
    m_nm = (s16)rd.S16();
    rd.S16();
    rd.S16();
    m_na = (s16)rd.S16();
    rd.S16();
    rd.S16();
    rd.S8();
    m_nfeat = (s16)rd.S8();
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

int CAniObjMA::Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16*, s16, s16*, s16, bool)
{
    // Header: meshes, vertices, total faces, animations, two dropped words, then one byte each for
    // the counts P and E.
    const int M = rd.S16();
    const int V = rd.S16();
    const int totalFaces = rd.S16();
    const int A = rd.S16();
    rd.S16();
    rd.S16();
    const int P = rd.S8();
    const int E = rd.S8();
    if (rd.Failed() || M < 0 || V < 0 || totalFaces < 0 || A < 0 || P < 0 || E < 0)
        return ERR_BAD_DATA;
    // Animations are marked excluded before any frames are read, so ReadAnimation can pass over an
    // excluded one's frames without storing them.
    if (!MarkExcluded(A, aniStatus, aniStatusNumber))
        return -1;

    pMorphani = new OLD_MORPHANI();
    if (!pMorphani)
        return -1;
    OLD_MORPHANI& r = *pMorphani;
    // The vertex count is rounded up to even: 5 becomes 6, and 6 stays 6.
    r.nv = (s16)((V + 1) & ~1);
    r.nmf = (s16)P;
    // Values per frame: the root triple, V vertex triples and P more triples, then 7 values per E
    // entry. For V=10, P=2 and E=1 that is 13*3+7 = 46.
    r.frameValues = (V + P + 1) * 3 + E * 7;
    r.nMeshes = (s16)M;
    r.nAnis = (s16)A;
    m_na = (s16)A;
    m_nfeat = (s16)E;
    m_nm = (s16)M;
    if (M > 0 && !(r.mesh = new OLD_M_MESH[M]()))
        return -1;
    if (A > 0 && !(r.ani = new OLD_M_ANIMATION*[A]()))
        return -1;

    // start counts triples from 1 because slot 0 of a frame is the root triple, which
    // BuildBaseMeshes reads as the saved offset. Meshes follow one another, and each takes nv + nd
    // triples.
    int start = 1, faces = 0;
    for (int i = 0; i < M; ++i) {
        OLD_M_MESH& m = r.mesh[i];
        const int rc = ReadMesh(rd, m);
        if (rc != 0)
            return rc;
        m.startVtx = (s16)start;
        start += m.nv + m.nd;
        faces += m.nf;
        // Every mesh's vertices must lie inside the frame the header sizes.
        if (start > 1 + V + P || faces > totalFaces)
            return ERR_COUNTS;
    }
    // Feature values begin right after the last mesh's triples, at s16 index 3*start.
    r.featureStart = 3 * start;
    // One word between the meshes and the animations is read and dropped.
    rd.S16();
    for (int a = 0; a < A; ++a) {
        TempYieldFunc();
        const int rc = ReadAnimation(rd, a, IsAniExcluded(a));
        if (rc != 0)
            return rc;
    }
    if (rd.Failed())
        return ERR_BAD_DATA;
    if (A > 0 && M > 0) {
        m_pAABox = new s16[A * M * 6]();
        if (!m_pAABox)
            return -1;
        ComputeBoxes();
    }
    return 0;
}

int CAniObjMA::ReadMesh(CAniReader& rd, OLD_M_MESH& m)
{
    m.nv = (s16)rd.S16();
    m.nf = (s16)rd.S16();
    m.nd = (s16)rd.S16();
    rd.SkipName();
    int flags = rd.S8();
    if (rd.Failed() || m.nv < 0 || m.nf < 0 || m.nd < 0)
        return ERR_BAD_DATA;
    // A mesh with neither UV nor colour is read as having UV, so every face carries at least a
    // material id and UVs.
    if (!(flags & (OLD_M_MESH::FEAT_UV | OLD_M_MESH::FEAT_COLOR)))
        flags |= OLD_M_MESH::FEAT_UV;
    m.feats = (s16)(flags & 7);
    m.type = 0;
    // Face size in bytes: 6 for three indices, 14 for the material id and three UV pairs, 12 for
    // three 32-bit colours, 2 for the smoothing group. UV plus colour gives 32. The size is
    // checked against the remaining data before allocating, so a huge face count fails without
    // allocating.
    const int faceBytes = 6 + ((flags & OLD_M_MESH::FEAT_UV) ? 14 : 0) + ((flags & OLD_M_MESH::FEAT_COLOR) ? 12 : 0) +
                          ((flags & OLD_M_MESH::FEAT_SMOOTH) ? 2 : 0);
    if (!rd.Fits(m.nf, faceBytes))
        return ERR_BAD_DATA;
    if (m.nf > 0 && !(m.face = new OLD_FACE[m.nf]()))
        return -1;
    for (int k = 0; k < m.nf; ++k) {
        OLD_FACE& f = m.face[k];
        f.v1 = (s16)rd.S16();
        f.v2 = (s16)rd.S16();
        f.v3 = (s16)rd.S16();
        if (f.v1 < 0 || f.v1 >= m.nv || f.v2 < 0 || f.v2 >= m.nv || f.v3 < 0 || f.v3 >= m.nv)
            return ERR_BAD_DATA;
        if (flags & OLD_M_MESH::FEAT_UV) {
            f.mID = (s16)rd.S16();
            f.tu1 = (s16)rd.S16(); f.tv1 = (s16)rd.S16();
            f.tu2 = (s16)rd.S16(); f.tv2 = (s16)rd.S16();
            f.tu3 = (s16)rd.S16(); f.tv3 = (s16)rd.S16();
        }
        if (flags & OLD_M_MESH::FEAT_COLOR) {
            f.vc1 = rd.U32();
            f.vc2 = rd.U32();
            f.vc3 = rd.U32();
        } else {
            // Without colours each corner gets 0xFFFFFF, which HasCornerColours treats as
            // uncoloured.
            f.vc1 = f.vc2 = f.vc3 = 0xFFFFFF;
        }
        if (flags & OLD_M_MESH::FEAT_SMOOTH)
            f.smg = (s16)rd.S16();
        // matMode keeps the whole flag byte, while feats keeps only its low three bits.
        f.matMode = (s16)flags;
    }
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

int CAniObjMA::ReadAnimation(CAniReader& rd, int a, bool excluded)
{
    OLD_MORPHANI& r = *pMorphani;
    const int N = rd.S16();
    rd.SkipName();
    rd.U8();
    // The name and one byte are dropped. N frames of frameValues s16 each must then fit in what is
    // left.
    if (rd.Failed() || N < 0 || !rd.Fits(N, r.frameValues * 2))
        return ERR_BAD_DATA;
    // An excluded animation's frames are skipped and its slot stays null, so GetFrmCount reports 0
    // frames for it.
    if (excluded)
        return rd.Skip(N * r.frameValues * 2) ? 0 : ERR_BAD_DATA;

    OLD_M_ANIMATION* an = new OLD_M_ANIMATION();
    if (!an)
        return -1;
    r.ani[a] = an;
    an->nframes = (s16)N;
    // An empty animation keeps its record, but with no frame arrays.
    if (N == 0)
        return 0;
    // All frames share one block, and frames[f] points f * frameValues values into it.
    an->data = new s16[(long)N * r.frameValues];
    an->frames = new s16*[N];
    an->frameStatus = new s8[N];
    if (!an->data || !an->frames || !an->frameStatus)
        return -1;
    for (int f = 0; f < N; ++f) {
        s16* frame = an->data + (long)f * r.frameValues;
        an->frames[f] = frame;
        for (int v = 0; v < r.frameValues; ++v)
            frame[v] = (s16)rd.S16();
        an->frameStatus[f] = 1;
    }
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

void CAniObjMA::ComputeBoxes()
{
    const OLD_MORPHANI& r = *pMorphani;
    // Each box is six s16 values: min x, y, z, then max x, y, z. It covers every frame of the
    // animation and the mesh's nv triples from startVtx, and is stored at 6*(a*m_nm + m).
    for (int a = 0; a < m_na; ++a) {
        const OLD_M_ANIMATION* an = r.ani[a];
        // Missing or empty animations, and meshes without vertices, keep the zeroed box made in
        // Load.
        if (!an || an->nframes < 1)
            continue;
        for (int m = 0; m < m_nm; ++m) {
            const OLD_M_MESH& mesh = r.mesh[m];
            if (mesh.nv <= 0)
                continue;
            // The start values lie outside the s16 range, so the first vertex read always replaces
            // them.
            int lo[3] = {99999999, 99999999, 99999999}, hi[3] = {-99999999, -99999999, -99999999};
            for (int f = 0; f < an->nframes; ++f) {
                const s16* p = an->frames[f] + 3 * mesh.startVtx;
                for (int k = 0; k < mesh.nv; ++k, p += 3)
                    for (int c = 0; c < 3; ++c) {
                        if (p[c] < lo[c]) lo[c] = p[c];
                        if (p[c] > hi[c]) hi[c] = p[c];
                    }
            }
            s16* b = m_pAABox + 6 * (a * m_nm + m);
            for (int c = 0; c < 3; ++c) {
                b[c] = (s16)lo[c];
                b[3 + c] = (s16)hi[c];
            }
        }
    }
}

int CAniObjMA::GetFrmCount(int ani)
{
    if (!pMorphani || ani < 0 || ani >= pMorphani->nAnis || !pMorphani->ani[ani])
        return 0;
    return pMorphani->ani[ani]->nframes;
}

int CAniObjMA::GetVtxCount(int mesh)
{
    if (!pMorphani || mesh < 0 || mesh >= pMorphani->nMeshes)
        return 0;
    return pMorphani->mesh[mesh].nv;
}

static bool HasCornerColours(const OLD_M_MESH& m)
{
    // Only the low 24 bits are compared, so a colour mesh whose corners are all white is built
    // without per-vertex colour.
    if (!(m.feats & OLD_M_MESH::FEAT_COLOR))
        return false;
    for (int k = 0; k < m.nf; ++k) {
        const OLD_FACE& f = m.face[k];
        if ((f.vc1 & 0xFFFFFF) != 0xFFFFFF || (f.vc2 & 0xFFFFFF) != 0xFFFFFF || (f.vc3 & 0xFFFFFF) != 0xFFFFFF)
            return true;
    }
    return false;
}

int CAniObjMA::BuildBaseMeshes(CBaseMesh* meshes, bool)
{
    if (!pMorphani || !meshes)
        return -2;
    // One grouping object is kept across calls and rebuilt for each mesh from its faces' material
    // ids.
    static CFaceGroups groups;
    // A single animation of at most one frame counts as static, and its vertices are copied into
    // the mesh below.
    const bool isStatic = m_na == 1 && GetFrmCount(0) <= 1;
    for (int i = 0; i < m_nm; ++i) {
        OLD_M_MESH& m = pMorphani->mesh[i];
        if (!groups.Build(m.nf, [&](int k) { return m.face[k].mID; }))
            return -2;
        const bool coloured = HasCornerColours(m);
        const int flags = (coloured ? CBaseMesh::FLAG_VCOLOR : 0) | (isStatic ? CBaseMesh::FLAG_OWN_VERTICES : 0);
        CBaseMesh& bm = meshes[i];
        if (!bm.init(m.nv, (u8)groups.m_nGroups, groups.m_counts, groups.m_ids, (u8)flags))
            return -2;
        if (g_pMeshLevel)
            g_pMeshLevel->SetGlobalVertexMax(m.nv);
        // A static mesh owns its vertices, which its triangles point at.
        TVertex* v = isStatic ? bm.GetVertexArray() : nullptr;
        for (int k = 0; k < m.nf; ++k) {
            const OLD_FACE& f = m.face[k];
            // Faces go into their material's group in file order, each taking that group's next
            // slot.
            const int g = groups.Group(k);
            TFace& face = bm.m_faceGroups[g][groups.NextSlot(g)];
            // Corners 1 and 2 are swapped in the indices, UVs and colours alike, so each corner
            // keeps its own data while the winding is reversed.
            face.SetVectorsIndexes((u16)f.v2, (u16)f.v1, (u16)f.v3);
            if (v)
                face.SetVectors(v);
            face.setUV(f.tu2, f.tv2, f.tu1, f.tv1, f.tu3, f.tv3);
            if (coloured) {
                // A colour's low byte is red, the next green, the next blue.
                face.rA = (u8)f.vc2; face.gA = (u8)(f.vc2 >> 8); face.bA = (u8)(f.vc2 >> 16);
                face.rB = (u8)f.vc1; face.gB = (u8)(f.vc1 >> 8); face.bB = (u8)(f.vc1 >> 16);
                face.rC = (u8)f.vc3; face.gC = (u8)(f.vc3 >> 8); face.bC = (u8)(f.vc3 >> 16);
            }
        }
        if (!isStatic)
            continue;
        // A static mesh owns its vertices: they take the single frame now, and
        // drawing never reads the object's frame data for it again.
        bm.m_baseFlags |= CBaseMesh::FLAG_STATIC;
        // Frame 0 of animation 0 is the only frame a static object has.
        const s16* frame = pMorphani->Frame(0, 0);
        for (int k = 0; frame && v && k < m.nv; ++k) {
            const s16* p = frame + 3 * (m.startVtx + k);
            v[k].Init(p[0], p[1], p[2]);
        }
        bm.ComputeBoundingBox(pMorphani, i);
        // A mesh wider than STATIC_SLAB_EXTENT in x is split into smaller groups: a width of 4001
        // splits, 4000 does not.
        if (bm.m_nMaxX - bm.m_nMinX > STATIC_SLAB_EXTENT)
            bm.CreateSmallerGroups(pMorphani, i);
        if (!bm.m_grpMinX && frame)
            m_nSavedOffset = VEC(frame[0] >> 4, frame[1] >> 4, frame[2] >> 4);
    }
    return 0;
}
