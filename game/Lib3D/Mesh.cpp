/*
 * Mesh geometry and its conversion to vertex and index lists. Triangles are kept in texture
 * groups, all held in one block allocation with their counts, texture ids and optional alpha
 * indices. Vertices are the mesh's own or the level's global list through g_pMeshLevel. The first
 * morph frame gives a bounding box, and CreateSmallerGroups can cut each group into x slabs.
 * CreateOGLVertexes merges equal corners through a hashed scratch buffer shared by every mesh, and
 * SortGroups orders groups by mean height.
 */
#include "Lib3D/Mesh.h"

#include <cstring>

#include "Actors/Animation/MorphData.h"
#include "Game_Mem.h"
#include "Lib3D/MeshHost.h"

// Set elsewhere. A null level means meshes without their own vertices find none.
IMeshLevel* g_pMeshLevel = nullptr;
IMeshTextures* g_pMeshTextures = nullptr;

// The mesh counts as owning its vertices until init replaces the flags.
CBaseMesh::CBaseMesh()
    : m_vertexB(nullptr), m_vertexP(nullptr), m_nbVertex(0), m_faceGroups(nullptr), m_alphaGroups(nullptr),
      m_nbGroupFaces(nullptr), m_nbGroupTexIds(nullptr), m_nbGroups(0), m_baseFlags(FLAG_OWN_VERTICES),
      m_OGL_Vtx(nullptr), m_OGL_Vtx_IDXS(nullptr), m_OGL_Vtx_NUM_IDXS(nullptr), m_grpMinX(nullptr),
      m_grpMaxX(nullptr), m_groupMappings(nullptr), m_pListBuffer(nullptr), m_nMinX(0), m_nMaxX(0), m_nMinY(0),
      m_nMaxY(0), m_nMinZ(0), m_nMaxZ(0), m_bListsFailed(false)
{
}

// Frees an array and forgets it.
template <class T> static void FreeArray(T*& p)
{
    delete[] p;
    p = nullptr;
}

// The parts of a group block (see m_faceGroups).
struct CBaseMesh::TGroupBlock {
    // One triangle array per group, null for an empty group; all of them, the counts, the ids and
    // the alpha indices lie in one allocation that starts with this table.
    TFace** faces;
    u16* counts;
    u16* ids;
    s16* alpha;
};
// The block runs table, triangles, counts, ids, alpha, and these checks keep each part aligned
// after the previous one.
static_assert(sizeof(TFace*) % alignof(TFace) == 0 && alignof(TFace) <= alignof(TFace*),
              "the triangles follow the table aligned");
static_assert(sizeof(TFace) % alignof(u16) == 0, "the counts follow the triangles aligned");

// The counts are copied; the ids and alpha indices are the caller's to write.
bool CBaseMesh::NewGroupBlock(int groups, const u16* counts, bool alpha, TGroupBlock& b)
{
    size_t faces = 0;
    for (int g = 0; g < groups; ++g)
        faces += counts[g];
    const size_t tableBytes = groups * sizeof(TFace*), faceBytes = faces * sizeof(TFace);
    const size_t u16s = (alpha ? 3 : 2) * (size_t)groups;
    // Every byte is written below or by the caller, but for the triangles' padding.
    u8* raw = new (kUnfilled) u8[tableBytes + faceBytes + u16s * sizeof(u16)];
    if (!raw)
        return false;
    b.faces = reinterpret_cast<TFace**>(raw);
    TFace* next = reinterpret_cast<TFace*>(raw + tableBytes);
    b.counts = reinterpret_cast<u16*>(raw + tableBytes + faceBytes);
    b.ids = b.counts + groups;
    b.alpha = alpha ? reinterpret_cast<s16*>(b.ids + groups) : nullptr;
    // Triangles are constructed in place, and each group's slot points at its run. Counts {2, 0,
    // 3} give faces[0] = next, faces[1] = null, faces[2] = next + 2.
    TFace::ConstructArray(next, (int)faces);
    for (int g = 0; g < groups; ++g) {
        b.faces[g] = counts[g] ? next : nullptr;
        next += counts[g];
        b.counts[g] = counts[g];
    }
    return true;
}

void CBaseMesh::DeleteGroupBlock(TFace** table, const u16* counts, int groups)
{
    if (!table)
        return;
    // Destroys each group's triangles, then frees the block through its start, the table. counts
    // must still be readable, so it is used before the pointers are cleared.
    for (int g = 0; g < groups; ++g)
        TFace::DestroyArray(table[g], counts[g]);
    delete[] reinterpret_cast<u8*>(table);
}

void CBaseMesh::SetGroups(const TGroupBlock& b, int groups)
{
    m_faceGroups = b.faces;
    m_nbGroupFaces = b.counts;
    m_nbGroupTexIds = b.ids;
    m_alphaGroups = b.alpha;
    // The group count is stored in 8 bits.
    m_nbGroups = (u8)groups;
}

void CBaseMesh::FreeGroups()
{
    // The counts live inside the block, so the block is deleted before those pointers are cleared.
    DeleteGroupBlock(m_faceGroups, m_nbGroupFaces, m_nbGroups);
    m_faceGroups = nullptr;
    m_nbGroupFaces = nullptr;
    m_nbGroupTexIds = nullptr;
    m_alphaGroups = nullptr;
    FreeIndexLists();
    FreeArray(m_grpMinX);
    FreeArray(m_grpMaxX);
    FreeArray(m_groupMappings);
}

CBaseMesh::~CBaseMesh()
{
    // Shared vertices belong to the level and are not deleted here.
    if (m_baseFlags & FLAG_OWN_VERTICES)
        delete[] m_vertexB;
    FreeGroups();
    delete[] m_pListBuffer;
    delete[] m_OGL_Vtx;
    m_nbGroups = 0;
    m_baseFlags = 0;
}

bool CBaseMesh::init(int nv, unsigned char texGroups, unsigned short* facesForGroups, unsigned short* texIdGroups,
                     unsigned char meshFlags)
{
    // Null count or id arrays, and vertex counts outside 0..65535, fail before anything is
    // allocated.
    if (!facesForGroups || !texIdGroups || nv < 0 || nv > 0xFFFF)
        return false;
    if (texGroups) {
        TGroupBlock b;
        if (!NewGroupBlock(texGroups, facesForGroups, (meshFlags & FLAG_ALPHA_TRACKS) != 0, b))
            return false;
        for (int g = 0; g < texGroups; ++g)
            b.ids[g] = texIdGroups[g];
        // Alpha indices start at -1.
        for (int g = 0; b.alpha && g < texGroups; ++g)
            b.alpha[g] = -1;
        SetGroups(b, texGroups);
    }
    // meshFlags replace the default flags, ownership included. FLAG_VCOLOR is then always added.
    m_baseFlags = meshFlags;
    m_nbVertex = (u16)nv;
    if (meshFlags & FLAG_OWN_VERTICES) {
        m_vertexB = nv ? new TVertex[nv] : nullptr;
        if (nv && !m_vertexB)
            return false;
        // m_vertexP points at a vertex-array pointer: the mesh's own member here, or the level's
        // list below.
        m_vertexP = &m_vertexB;
    } else {
        m_vertexB = nullptr;
        m_vertexP = g_pMeshLevel ? g_pMeshLevel->GetGlobalVertexList() : nullptr;
    }
    m_baseFlags |= FLAG_VCOLOR;
    return true;
}

bool CBaseMesh::VerticesUsable() const
{
    if (!GetVertexArray())
        return false;
    if (m_baseFlags & FLAG_OWN_VERTICES)
        return true;
    // Shared vertices are usable only while the level's list holds at least this mesh's vertex
    // count.
    return g_pMeshLevel && g_pMeshLevel->GetGlobalVertexCount() >= m_nbVertex;
}

const s16* CBaseMesh::FirstFrame(OLD_MORPHANI* data, int meshIdx, int* nv)
{
    if (!data || meshIdx < 0 || meshIdx >= data->nMeshes)
        return nullptr;
    // Frame 0 of the first animation that has one. Returns this mesh's coordinates within it
    // (three s16 per vertex) and its vertex count.
    for (int a = 0; a < data->nAnis; ++a) {
        const s16* f = data->Frame(a, 0);
        if (f) {
            *nv = data->mesh[meshIdx].nv;
            return f + 3 * data->mesh[meshIdx].startVtx;
        }
    }
    return nullptr;
}

void CBaseMesh::ComputeBoundingBox(OLD_MORPHANI*& pMorphData, int meshIdx)
{
    // Computed once, then marked. Only corners whose index is below the frame's vertex count are
    // read.
    if (m_baseFlags & FLAG_BOX_DONE)
        return;
    int nv = 0;
    const s16* frame = FirstFrame(pMorphData, meshIdx, &nv);
    if (!frame)
        return;
    int lo[3] = {32767, 32767, 32767}, hi[3] = {0, 0, 0};
    for (int g = 0; g < m_nbGroups; ++g)
        for (int k = 0; k < m_nbGroupFaces[g]; ++k) {
            const TFace& f = m_faceGroups[g][k];
            const u16 idx[3] = {f.iA, f.iB, f.iC};
            for (int c = 0; c < 3; ++c) {
                if (idx[c] >= nv)
                    continue;
                const s16* p = frame + 3 * idx[c];
                for (int a = 0; a < 3; ++a) {
                    if (p[a] < lo[a]) lo[a] = p[a];
                    if (p[a] > hi[a]) hi[a] = p[a];
                }
            }
        }
    m_nMinX = (s16)lo[0]; m_nMinY = (s16)lo[1]; m_nMinZ = (s16)lo[2];
    m_nMaxX = (s16)hi[0]; m_nMaxY = (s16)hi[1]; m_nMaxZ = (s16)hi[2];
    m_baseFlags |= FLAG_BOX_DONE;
}

// Counts triangles of group Grp with at least one corner strictly between MinX and MaxX, and
// copies them to pFace when given. A triangle reaching into several ranges counts in each. Corner
// xs 5, 15, 25 with range (10, 20) count, widening AccMinX/AccMaxX to 5 and 25; a corner at
// exactly 10 does not.
int CBaseMesh::CountFacesInRange(OLD_MORPHANI*& pMorphData, int meshIdx, int Grp, int MinX, int MaxX, TFace* pFace,
                                 int* AccMinX, int* AccMaxX)
{
    int nv = 0;
    const s16* frame = FirstFrame(pMorphData, meshIdx, &nv);
    if (!frame || Grp < 0 || Grp >= m_nbGroups)
        return 0;
    int count = 0;
    for (int k = 0; k < m_nbGroupFaces[Grp]; ++k) {
        const TFace& f = m_faceGroups[Grp][k];
        const u16 idx[3] = {f.iA, f.iB, f.iC};
        bool inside = false;
        int lo = 0x7FFFFFFF, hi = -0x7FFFFFFF;
        for (int c = 0; c < 3; ++c) {
            if (idx[c] >= nv)
                continue;
            const int x = frame[3 * idx[c]];
            if (x > MinX && x < MaxX)
                inside = true;
            if (x < lo) lo = x;
            if (x > hi) hi = x;
        }
        if (!inside)
            continue;
        if (pFace)
            pFace[count] = f;
        if (AccMinX && lo < *AccMinX) *AccMinX = lo;
        if (AccMaxX && hi > *AccMaxX) *AccMaxX = hi;
        ++count;
    }
    return count;
}

void CBaseMesh::CreateSmallerGroups(OLD_MORPHANI*& pMorphData, int meshIdx)
{
    const int E = m_nMaxX - m_nMinX;
    // K slabs of width W. An extent of 1000 with a slab width of 300 gives K = 3 and W = 333.
    const int K = E / SLAB_WIDTH;
    if (K < 1 || K > MAX_SLABS || m_nbGroups == 0)
        return;
    const int W = E / K;
    // The triangles of each group in each slab, then those of the new groups.
    u16 counts[MAX_GROUPS][MAX_SLABS];
    u16 newCounts[MAX_GROUPS];
    int newCount = 0;
    // First pass: counts only, per group and slab. Empty slabs make no group.
    for (int g = 0; g < m_nbGroups; ++g)
        for (int s = 0; s < K; ++s) {
            counts[g][s] = (u16)CountFacesInRange(pMorphData, meshIdx, g, m_nMinX + s * W, m_nMinX + (s + 1) * W,
                                                  nullptr, nullptr, nullptr);
            if (counts[g][s] == 0)
                continue;
            if (newCount == MAX_GROUPS)
                return; // the group count is 8 bits: keep the mesh whole
            newCounts[newCount++] = counts[g][s];
        }
    TGroupBlock b;
    // At least one element, so neither allocation has size zero.
    int* minX = new (kUnfilled) int[newCount ? newCount : 1];
    int* maxX = new (kUnfilled) int[newCount ? newCount : 1];
    // On any failure the mesh keeps its current groups.
    if (!minX || !maxX || !NewGroupBlock(newCount, newCounts, false, b)) {
        delete[] minX;
        delete[] maxX;
        return;
    }
    for (int g = 0, n = 0; g < m_nbGroups; ++g)
        for (int s = 0; s < K; ++s) {
            if (counts[g][s] == 0)
                continue;
            const int lo = m_nMinX + s * W, hi = m_nMinX + (s + 1) * W;
            // The second pass uses the same ranges as the first, so each copy fills exactly its
            // counted run.
            CountFacesInRange(pMorphData, meshIdx, g, lo, hi, b.faces[n], nullptr, nullptr);
            b.ids[n] = m_nbGroupTexIds[g];
            minX[n] = lo;
            maxX[n] = hi;
            ++n;
        }
    // FreeGroups also drops the index lists and the old slab ranges before the new ones are
    // installed.
    FreeGroups();
    SetGroups(b, newCount);
    m_grpMinX = minX;
    m_grpMaxX = maxX;
}

// Scratch shared by every mesh while vertex and index lists are built.
s16 CMesh::s_vtx[MESH_SCRATCH_SIZE * 3];
float CMesh::s_uv[MESH_SCRATCH_SIZE * 2];
u8 CMesh::s_color[MESH_SCRATCH_SIZE * 4];
u16 CMesh::s_indices[MESH_SCRATCH_SIZE];
int CMesh::s_num_vtx = 0;
int CMesh::s_num_indices = 0;

// Texture coordinates 0..1023 map to 0..1; 1023 gives 1.0.
static const float UV_SCALE = 1.0f / 1023.0f;

// AddTmpVertex finds the scratch vertices through an open-addressing table of
// scratch indices. A slot belongs to the table only while it carries the current
// stamp, so a new stamp empties the table without touching it. The table in use
// starts small, as most meshes are, and doubles (indexing the scratch anew)
// before it would be more than half full; a full scratch fills at most half of
// its largest size.
enum { TMP_VERTEX_MIN_SLOTS = 256, TMP_VERTEX_SLOTS = 1 << 16 };
static_assert(TMP_VERTEX_SLOTS >= 2 * MESH_SCRATCH_SIZE + 2, "the table must stay at most half full");
static_assert(MESH_SCRATCH_SIZE <= 0xFFFF, "scratch indices are 16 bits");

struct TTmpVertexSlot {
    // A slot counts as filled only when stamp equals s_tmpVertexStamp. index is then a scratch
    // entry.
    u16 stamp;
    u16 index;
};
static TTmpVertexSlot s_tmpVertexSlots[TMP_VERTEX_SLOTS];
// Starts at 1, so the zero-filled static slots read as empty.
static u16 s_tmpVertexStamp = 1;
// Slots in use minus one (a power of two minus one).
static int s_tmpVertexMask = TMP_VERTEX_MIN_SLOTS - 1;
// How many scratch entries (from 0) the table holds under the current stamp.
static int s_tmpVerticesIndexed = 0;

static inline u32 MixHash(u32 h, u32 v)
{
    // XORs the value in, then multiplies and folds the high bits down to spread them.
    h = (h ^ v) * 0x9E3779B1u;
    return h ^ (h >> 15);
}

// Adding 0.0f turns -0.0f into +0.0f: values equal as floats hash alike.
static inline u32 FloatHashBits(float f)
{
    f += 0.0f;
    u32 bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

static inline int TmpVertexSlot(u16 X, u16 Y, u16 Z, float U, float V, u8 R, u8 G, u8 B)
{
    u32 h = MixHash(0x811C9DC5u, X | (u32)Y << 16);
    h = MixHash(h, Z | (u32)R << 16 | (u32)G << 24);
    h = MixHash(h, FloatHashBits(U));
    h = MixHash(h, FloatHashBits(V));
    h = MixHash(h, B);
    // The mask keeps the slot within the part of the table in use.
    return (int)(h & (u32)s_tmpVertexMask);
}

static inline bool TmpVertexEquals(int i, u16 X, u16 Y, u16 Z, float U, float V, u8 R, u8 G, u8 B)
{
    const s16* p = &CMesh::s_vtx[3 * i];
    const u8* c = &CMesh::s_color[4 * i];
    return (u16)p[0] == X && (u16)p[1] == Y && (u16)p[2] == Z && CMesh::s_uv[2 * i] == U &&
           CMesh::s_uv[2 * i + 1] == V && c[0] == R && c[1] == G && c[2] == B;
}

// The table slot of the first scratch entry equal to the vertex, or the empty
// slot where that entry's index belongs.
static TTmpVertexSlot& FindTmpVertexSlot(u16 X, u16 Y, u16 Z, float U, float V, u8 R, u8 G, u8 B)
{
    // Linear probing. The table is kept at most half full, so a slot with an old stamp always ends
    // the search.
    for (int s = TmpVertexSlot(X, Y, Z, U, V, R, G, B);; s = (s + 1) & s_tmpVertexMask) {
        TTmpVertexSlot& slot = s_tmpVertexSlots[s];
        if (slot.stamp != s_tmpVertexStamp || TmpVertexEquals(slot.index, X, Y, Z, U, V, R, G, B))
            return slot;
    }
}

// Empties the table, sizes it for one more entry than the scratch holds now, and
// indexes those entries (none after the usual reset of s_num_vtx), keeping the
// first of equal ones.
static void ReindexTmpVertices()
{
    // When the 16-bit stamp wraps to 0, every slot is zeroed and the stamp restarts at 1, so no
    // old slot reads as current.
    if (++s_tmpVertexStamp == 0) {
        memset(s_tmpVertexSlots, 0, sizeof s_tmpVertexSlots);
        s_tmpVertexStamp = 1;
    }
    int n = CMesh::s_num_vtx;
    if (n < 0)
        n = 0;
    if (n > MESH_SCRATCH_SIZE)
        n = MESH_SCRATCH_SIZE;
    // The smallest power of two of at least 256 that is no less than 2(n + 1). For n = 200, 402
    // rounds up to 512.
    int slots = TMP_VERTEX_MIN_SLOTS;
    while (slots < 2 * (n + 1))
        slots *= 2;
    s_tmpVertexMask = slots - 1;
    s_tmpVerticesIndexed = n;
    for (int i = 0; i < s_tmpVerticesIndexed; ++i) {
        const s16* p = &CMesh::s_vtx[3 * i];
        const u8* c = &CMesh::s_color[4 * i];
        TTmpVertexSlot& slot = FindTmpVertexSlot((u16)p[0], (u16)p[1], (u16)p[2], CMesh::s_uv[2 * i],
                                                 CMesh::s_uv[2 * i + 1], c[0], c[1], c[2]);
        // A later equal entry finds the slot already stamped, so the first one keeps it.
        if (slot.stamp != s_tmpVertexStamp) {
            slot.stamp = s_tmpVertexStamp;
            slot.index = (u16)i;
        }
    }
}

int AddTmpVertex(unsigned short X, unsigned short Y, unsigned short Z, float U, float V, unsigned char R,
                 unsigned char G, unsigned char B)
{
    // A scratch count differing from the indexed count means the scratch changed elsewhere.
    // CreateOGLVertexes sets it to 0, so its first call here starts a fresh 256-slot table.
    if (CMesh::s_num_vtx != s_tmpVerticesIndexed)
        ReindexTmpVertices(); // the scratch was reset (or filled) by its owner
    TTmpVertexSlot& slot = FindTmpVertexSlot(X, Y, Z, U, V, R, G, B);
    if (slot.stamp == s_tmpVertexStamp)
        return slot.index;
    // A full scratch returns -1.
    if (CMesh::s_num_vtx >= MESH_SCRATCH_SIZE)
        return -1;
    const int i = CMesh::s_num_vtx++;
    s_tmpVerticesIndexed = CMesh::s_num_vtx;
    slot.stamp = s_tmpVertexStamp;
    slot.index = (u16)i;
    CMesh::s_vtx[3 * i] = (s16)X;
    CMesh::s_vtx[3 * i + 1] = (s16)Y;
    CMesh::s_vtx[3 * i + 2] = (s16)Z;
    CMesh::s_uv[2 * i] = U;
    CMesh::s_uv[2 * i + 1] = V;
    CMesh::s_color[4 * i] = R;
    CMesh::s_color[4 * i + 1] = G;
    CMesh::s_color[4 * i + 2] = B;
    CMesh::s_color[4 * i + 3] = 255;
    // With 256 slots, adding the 128th entry makes 2 * 129 = 258 > 256, and the table is rebuilt
    // at 512.
    if (2 * (CMesh::s_num_vtx + 1) > s_tmpVertexMask + 1)
        ReindexTmpVertices(); // in a table twice as large
    return i;
}

// The corner's vertex by index; null when the index is outside the array.
static inline const TVertex* CornerVertex(const TVertex* v, int nv, u16 idx)
{
    return idx < nv ? &v[idx] : nullptr;
}

bool CBaseMesh::MarkListsFailed()
{
    m_bListsFailed = true;
    return false;
}

bool CBaseMesh::NewIndexLists()
{
    // One block holds the per-group list pointers, the per-group index counts (set to 0 here), and
    // three indices per triangle. FreeIndexLists frees it through the pointer table.
    size_t indices = 0;
    for (int g = 0; g < m_nbGroups; ++g)
        indices += 3 * (size_t)m_nbGroupFaces[g];
    // The lists are written as they are built, the rest here.
    u8* raw = new (kUnfilled) u8[m_nbGroups * (sizeof(u16*) + sizeof(u16)) + indices * sizeof(u16)];
    if (!raw)
        return false;
    m_OGL_Vtx_IDXS = reinterpret_cast<u16**>(raw);
    m_OGL_Vtx_NUM_IDXS = reinterpret_cast<u16*>(m_OGL_Vtx_IDXS + m_nbGroups);
    u16* next = m_OGL_Vtx_NUM_IDXS + m_nbGroups;
    for (int g = 0; g < m_nbGroups; ++g) {
        m_OGL_Vtx_IDXS[g] = next;
        m_OGL_Vtx_NUM_IDXS[g] = 0;
        next += 3 * m_nbGroupFaces[g];
    }
    return true;
}

void CBaseMesh::FreeIndexLists()
{
    delete[] reinterpret_cast<u8*>(m_OGL_Vtx_IDXS);
    m_OGL_Vtx_IDXS = nullptr;
    m_OGL_Vtx_NUM_IDXS = nullptr;
}

bool CBaseMesh::CreateOGLVertexes(bool DeleteOldBuffers)
{
    if (DeleteOldBuffers) {
        FreeIndexLists();
        FreeArray(m_OGL_Vtx);
    }
    // Scratch indices are reset for each group, but merged vertices collect across all groups. A
    // group with more than MESH_SCRATCH_SIZE indices, a corner index outside the vertex array, or
    // a full scratch marks the lists failed.
    if (!VerticesUsable() || m_nbGroups == 0)
        return false;
    CMesh::s_num_indices = 0;
    CMesh::s_num_vtx = 0;
    for (int g = 0; g < m_nbGroups; ++g)
        if (m_nbGroupFaces[g] * 3 > MESH_SCRATCH_SIZE)
            return MarkListsFailed();
    if (!m_OGL_Vtx_IDXS && !NewIndexLists())
        return false;
    const TVertex* v = GetVertexArray();
    for (int g = 0; g < m_nbGroups; ++g) {
        for (int k = 0; k < m_nbGroupFaces[g]; ++k) {
            const TFace& f = m_faceGroups[g][k];
            // Corners go in the order B, A, C, the reverse of the face's A, B, C order.
            const TVertex* corners[3] = {CornerVertex(v, m_nbVertex, f.iB), CornerVertex(v, m_nbVertex, f.iA),
                                         CornerVertex(v, m_nbVertex, f.iC)};
            const u16 us[3] = {f.uB, f.uA, f.uC}, vs[3] = {f.vB, f.vA, f.vC};
            const u8 rs[3] = {f.rB, f.rA, f.rC}, gs[3] = {f.gB, f.gA, f.gC}, bs[3] = {f.bB, f.bA, f.bC};
            for (int c = 0; c < 3; ++c) {
                if (!corners[c])
                    return MarkListsFailed();
                const Vector3d& p = corners[c]->InitialPos;
                const int idx = AddTmpVertex((u16)p.x, (u16)p.y, (u16)p.z, us[c] * UV_SCALE, vs[c] * UV_SCALE, rs[c],
                                             gs[c], bs[c]);
                if (idx < 0)
                    return MarkListsFailed();
                CMesh::s_indices[CMesh::s_num_indices++] = (u16)idx;
            }
        }
        // The group's indices are copied into its list, and the index scratch restarts for the
        // next group.
        memcpy(m_OGL_Vtx_IDXS[g], CMesh::s_indices, CMesh::s_num_indices * sizeof(u16));
        m_OGL_Vtx_NUM_IDXS[g] = (u16)CMesh::s_num_indices;
        CMesh::s_num_indices = 0;
    }
    if (!m_OGL_Vtx) {
        // Every byte is written below.
        m_OGL_Vtx = new (kUnfilled) CGlVertex[CMesh::s_num_vtx ? CMesh::s_num_vtx : 1];
        if (!m_OGL_Vtx)
            return false;
    }
    for (int i = 0; i < CMesh::s_num_vtx; ++i) {
        CGlVertex& o = m_OGL_Vtx[i];
        o.m_OGL_Vtx_Pos_x = CMesh::s_vtx[3 * i];
        o.m_OGL_Vtx_Pos_y = CMesh::s_vtx[3 * i + 1];
        o.m_OGL_Vtx_Pos_z = CMesh::s_vtx[3 * i + 2];
        o.dummy = 0;
        o.m_OGL_Vtx_U = CMesh::s_uv[2 * i];
        o.m_OGL_Vtx_V = CMesh::s_uv[2 * i + 1];
        o.m_OGL_Vtx_R = CMesh::s_color[4 * i];
        o.m_OGL_Vtx_G = CMesh::s_color[4 * i + 1];
        o.m_OGL_Vtx_B = CMesh::s_color[4 * i + 2];
        o.m_OGL_Vtx_A = 255;
    }
    return true;
}

void QuickSortValues(int l, int r, int* zvals, int* mapp)
{
    // Sorts mapp[l..r] so that the keys zvals[mapp[i]] fall from largest to smallest. zvals is
    // indexed by the original positions. Keys {5, 9, 7} with mapp {0, 1, 2} give {1, 2, 0}.
    const int pivot = zvals[mapp[(l + r) >> 1]];
    int i = l, j = r;
    do {
        while (i < r && zvals[mapp[i]] > pivot)
            ++i;
        while (j > l && zvals[mapp[j]] < pivot)
            --j;
        if (i <= j) {
            const int t = mapp[i];
            mapp[i] = mapp[j];
            mapp[j] = t;
            ++i;
            --j;
        }
    } while (i <= j);
    if (l < j)
        QuickSortValues(l, j, zvals, mapp);
    if (i < r)
        QuickSortValues(i, r, zvals, mapp);
}

void CBaseMesh::SortGroups()
{
    FreeArray(m_groupMappings);
    // Any earlier mapping is dropped. Without groups or usable vertices, no mapping is left.
    if (m_nbGroups == 0 || !VerticesUsable())
        return;
    m_groupMappings = new int[m_nbGroups];
    int keys[MAX_GROUPS + 1];
    if (!m_groupMappings)
        return;
    const TVertex* v = GetVertexArray();
    for (int g = 0; g < m_nbGroups; ++g) {
        m_groupMappings[g] = g;
        // The key is the mean, over the group's triangles, of each triangle's mean corner y, using
        // integer division. A triangle with a corner outside the vertex array adds nothing to the
        // sum but still counts in the divisor.
        int sum = 0;
        for (int k = 0; k < m_nbGroupFaces[g]; ++k) {
            const TFace& f = m_faceGroups[g][k];
            const TVertex* a = CornerVertex(v, m_nbVertex, f.iA);
            const TVertex* b = CornerVertex(v, m_nbVertex, f.iB);
            const TVertex* c = CornerVertex(v, m_nbVertex, f.iC);
            if (a && b && c)
                sum += (a->InitialPos.y + b->InitialPos.y + c->InitialPos.y) / 3;
        }
        // An empty group gets key 0.
        keys[g] = m_nbGroupFaces[g] ? sum / m_nbGroupFaces[g] : 0;
    }
    // m_groupMappings lists group numbers from the highest key down.
    QuickSortValues(0, m_nbGroups - 1, keys, m_groupMappings);
}
