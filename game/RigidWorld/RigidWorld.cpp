#include "RigidWorld/RigidWorld.h"

#include "Game_Mem.h"
#include "RigidWorld/FixedWide.h"
#include "common/LZMAFile.h"

namespace {

// Bytes each record of the section takes in the file.
enum { VERT_BYTES = 12, FACE_BYTES = 13, BOX_BYTES = 30 };

// Little-endian fields of a record, sign-extended.
int S8At(const u8* p) { return static_cast<s8>(p[0]); }
int S16At(const u8* p) { return static_cast<s16>(u16(p[0] | p[1] << 8)); }
int S32At(const u8* p) { return static_cast<int>(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24); }

// Reads the section's counts one by one and its records in batches of whole records, and
// remembers whether any read failed or would pass the end of the stream.
class SectionReader {
public:
    explicit SectionReader(LZMAFile* f) : m_f(f)
    {
        int64_t left = int64_t(f->GetLength()) - f->ftell();
        m_left = left > 0 ? left : 0;
    }
    bool ok() const { return m_ok; }

    int Short()
    {
        u8 b[2];
        return Fill(b, 2) ? S16At(b) : 0;
    }

    // Starts count records of the given size; false when the stream cannot hold them.
    bool BeginRecords(int count, int bytes)
    {
        if (!m_ok || int64_t(count) * bytes > m_left)
            return false;
        m_records = count;
        m_bytes = bytes;
        m_next = m_end = m_batch;
        return true;
    }
    // The next of the records begun, null once they are all read or a read failed.
    const u8* Record()
    {
        if (m_next == m_end) {
            int take = m_records < BATCH_BYTES / m_bytes ? m_records : BATCH_BYTES / m_bytes;
            if (take <= 0 || !Fill(m_batch, take * m_bytes))
                return nullptr;
            m_records -= take;
            m_next = m_batch;
            m_end = m_batch + take * m_bytes;
        }
        const u8* record = m_next;
        m_next += m_bytes;
        return record;
    }

private:
    enum { BATCH_BYTES = 4096 };

    bool Fill(u8* to, int n)
    {
        if (!m_ok || m_left < n || m_f->read(to, n) != 0)
            m_ok = false;
        else
            m_left -= n;
        return m_ok;
    }

    LZMAFile* m_f;
    int64_t m_left = 0;
    bool m_ok = true;
    int m_records = 0; // records begun but not yet read into the batch
    int m_bytes = 1;
    const u8* m_next = nullptr;
    const u8* m_end = nullptr;
    u8 m_batch[BATCH_BYTES];
};

GFIXED Min3(GFIXED a, GFIXED b, GFIXED c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
GFIXED Max3(GFIXED a, GFIXED b, GFIXED c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

// Unit normal of a triangle from c, the cross product of v1 - v0 and v2 - v0, normalised
// with G3DXVec3Normalize, whose 16.16 inverse length leaves long normals a little short.
// A cross product beyond 32 bits, which the 32-bit form wrapped, is first shifted down to
// about unit length, keeping its direction; the inverse is then precise.
void SetNormal(RFace& f, fxwide::Vec c)
{
    auto beyond = [&c](int64_t limit) {
        return c.x > limit || c.x < -limit || c.y > limit || c.y < -limit || c.z > limit || c.z < -limit;
    };
    if (beyond(INT32_MAX)) {
        while (beyond(2 * GFIXED_ONE)) {
            c.x >>= 1;
            c.y >>= 1;
            c.z >>= 1;
        }
    }
    G3DXVECTOR3 n(GFIXED(c.x), GFIXED(c.y), GFIXED(c.z));
    G3DXVec3Normalize(&n, &n);
    f.nx = n.x;
    f.ny = n.y;
    f.nz = n.z;
}

} // namespace

RigidMESH::~RigidMESH() { Free(); }

void RigidMESH::Free()
{
    delete[] shape.pVert;
    delete[] shape.pFace;
    shape = MESH();
}

RigidWorld::RigidWorld()
    : m_maxFaceWidthX(0), m_nAABoxes(0), m_pArrayAABOX(nullptr), m_nFirstFace(0), m_nCrtFaces(0), m_pFirstFace(nullptr),
      m_pLastFace(nullptr), m_pListAABOX(nullptr), m_pListLastAABOX(nullptr), m_bGatherChecksActive(0),
      m_nRayXNegChecks(0), m_nRayXPosChecks(0), m_nRayYNegChecks(0), m_nRayYPosChecks(0), m_nRayZNegChecks(0),
      m_nRayZPosChecks(0), m_nAABoxChecks(0)
{
}

RigidWorld::~RigidWorld() { Release(); }

void RigidWorld::Release()
{
    m_static_world.Free();
    delete[] m_pArrayAABOX;
    m_pArrayAABOX = nullptr;
    m_nAABoxes = 0;
    m_nCrtFaces = 0;
    m_pFirstFace = m_pLastFace = nullptr;
    m_pListAABOX = m_pListLastAABOX = nullptr;
}

// Besides the counts against the bytes left, the section must keep the rules the
// queries rest on, else it is refused as damaged (never sorted or repaired, so that a
// world that loads is exactly the one the file describes): every vertex index names a
// vertex (1 to nVerts; 0 is refused too, since no query could use such a triangle), every
// neighbour index is 0 or names a triangle, and triangles and boxes come ordered by
// their min X.
// The arrays come unfilled: each record is written whole before anything reads it, and a
// load that fails half-way releases them unread.
int RigidWorld::Load(LZMAFile* f)
{
    Release();
    SectionReader in(f);
    MESH& mesh = m_static_world.shape;

    int nVerts = in.Short();
    if (nVerts > 0) {
        if (!in.BeginRecords(nVerts, VERT_BYTES))
            return Fail(LOAD_DAMAGED);
        mesh.pVert = new (kUnfilled) RVert[nVerts];
        if (!mesh.pVert)
            return Fail(LOAD_NO_VERTS);
        mesh.nVerts = nVerts;
        for (int i = 0; i < nVerts; i++) {
            const u8* r = in.Record();
            if (!r)
                return Fail(LOAD_DAMAGED);
            mesh.pVert[i] = {S32At(r), S32At(r + 4), S32At(r + 8)};
        }
    }

    int nFaces = in.Short();
    if (nFaces > 0) {
        if (!in.BeginRecords(nFaces, FACE_BYTES))
            return Fail(LOAD_DAMAGED);
        mesh.pFace = new (kUnfilled) RFace[nFaces];
        if (!mesh.pFace)
            return Fail(LOAD_NO_ARRAYS);
        mesh.nFaces = nFaces;
        GFIXED lastMinX = INT32_MIN;
        for (int i = 0; i < nFaces; i++) {
            const u8* r = in.Record();
            if (!r)
                return Fail(LOAD_DAMAGED);
            RFace& face = mesh.pFace[i];
            RVert** verts[3] = {&face.v0, &face.v1, &face.v2};
            RFace** neighbours[3] = {&face.f0, &face.f1, &face.f2};
            bool valid = true;
            for (RVert** v : verts) {
                int k = S16At(r);
                r += 2;
                valid = valid && k >= 1 && k <= nVerts;
                *v = valid ? &mesh.pVert[k - 1] : nullptr;
            }
            for (RFace** n : neighbours) {
                int k = S16At(r);
                r += 2;
                valid = valid && k >= 0 && k <= nFaces;
                *n = valid && k > 0 ? &mesh.pFace[k - 1] : nullptr;
            }
            face.id = S8At(r);
            if (!valid)
                return Fail(LOAD_DAMAGED);
            GFIXED minX = Min3(face.v0->x, face.v1->x, face.v2->x);
            if (minX < lastMinX)
                return Fail(LOAD_DAMAGED);
            lastMinX = minX;
        }
    }

    int nBoxes = in.Short();
    if (nBoxes > 0) {
        if (!in.BeginRecords(nBoxes, BOX_BYTES))
            return Fail(LOAD_DAMAGED);
        m_pArrayAABOX = new (kUnfilled) RigidAABOX[nBoxes];
        if (!m_pArrayAABOX)
            return Fail(LOAD_NO_ARRAYS);
        m_nAABoxes = nBoxes;
        for (int i = 0; i < nBoxes; i++) {
            const u8* r = in.Record();
            if (!r)
                return Fail(LOAD_DAMAGED);
            RigidAABOX& box = m_pArrayAABOX[i];
            // The file's order: all minima, then all maxima.
            box.bb = {S32At(r), S32At(r + 12), S32At(r + 4), S32At(r + 16), S32At(r + 8), S32At(r + 20)};
            for (int k = 0; k < 6; k++)
                box.mat_id_face[k] = S8At(r + 24 + k);
            box.mat_id = box.mat_id_face[0];
            if (i > 0 && box.bb.minX < m_pArrayAABOX[i - 1].bb.minX)
                return Fail(LOAD_DAMAGED);
        }
    }
    if (!in.ok())
        return Fail(LOAD_DAMAGED);
    return Init();
}

int RigidWorld::Init()
{
    MESH& mesh = m_static_world.shape;
    m_vWorldMax = G3DXVECTOR3(INT32_MIN, INT32_MIN, INT32_MIN);
    auto raiseTop = [this](const AABOX& bb) {
        m_vWorldMax.x = bb.maxX > m_vWorldMax.x ? bb.maxX : m_vWorldMax.x;
        m_vWorldMax.y = bb.maxY > m_vWorldMax.y ? bb.maxY : m_vWorldMax.y;
        m_vWorldMax.z = bb.maxZ > m_vWorldMax.z ? bb.maxZ : m_vWorldMax.z;
    };

    m_maxFaceWidthX = 0;
    for (int i = 0; i < mesh.nFaces; i++) {
        RFace& f = mesh.pFace[i];
        const RVert &a = *f.v0, &b = *f.v1, &c = *f.v2;
        f.bb = {Min3(a.x, b.x, c.x), Max3(a.x, b.x, c.x), Min3(a.y, b.y, c.y),
                Max3(a.y, b.y, c.y), Min3(a.z, b.z, c.z), Max3(a.z, b.z, c.z)};
        if (int64_t(f.bb.maxX) - f.bb.minX > m_maxFaceWidthX)
            m_maxFaceWidthX = int64_t(f.bb.maxX) - f.bb.minX;
        fxwide::Vec cross = fxwide::Cross(fxwide::Sub(b, a), fxwide::Sub(c, a));
        // Its z is the turn seen from above: positive when counter-clockwise.
        f.sign = cross.z > 0 ? 1 : -1;
        SetNormal(f, cross);
        raiseTop(f.bb);
    }
    for (int i = 0; i < m_nAABoxes; i++)
        raiseTop(m_pArrayAABOX[i].bb);

    m_nFirstFace = 0;
    m_nCrtFaces = mesh.nFaces;
    m_pFirstFace = mesh.nFaces > 0 ? &mesh.pFace[0] : nullptr;
    m_pLastFace = mesh.nFaces > 0 ? &mesh.pFace[mesh.nFaces - 1] : nullptr;

    m_pListAABOX = m_pListLastAABOX = nullptr;
    for (int i = 0; i < m_nAABoxes; i++) {
        RigidAABOX* box = &m_pArrayAABOX[i];
        box->prev = i > 0 ? &m_pArrayAABOX[i - 1] : nullptr;
        box->next = i + 1 < m_nAABoxes ? &m_pArrayAABOX[i + 1] : nullptr;
    }
    if (m_nAABoxes > 0) {
        m_pListAABOX = &m_pArrayAABOX[0];
        m_pListLastAABOX = &m_pArrayAABOX[m_nAABoxes - 1];
    }
    return LOAD_OK;
}

int RigidWorld::FirstFaceReaching(GFIXED x) const
{
    const MESH& mesh = m_static_world.shape;
    const int64_t from = int64_t(x) - m_maxFaceWidthX;
    int lo = 0, hi = mesh.nFaces;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (mesh.pFace[mid].bb.minX < from)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void RigidWorld::GatherChecksInfo(GU32 cmds)
{
    if (cmds & CHECKS_RESET)
        m_nRayXNegChecks = m_nRayXPosChecks = m_nRayYNegChecks = m_nRayYPosChecks = m_nRayZNegChecks =
            m_nRayZPosChecks = m_nAABoxChecks = 0;
    if (cmds & CHECKS_START)
        m_bGatherChecksActive = 1;
    if (cmds & CHECKS_STOP)
        m_bGatherChecksActive = 0;
}

bool RigidWorld::IsOwnFace(const RFace* face) const
{
    const MESH& mesh = m_static_world.shape;
    if (!face || mesh.nFaces <= 0)
        return false;
    uintptr_t p = reinterpret_cast<uintptr_t>(face), first = reinterpret_cast<uintptr_t>(mesh.pFace);
    return p >= first && p < first + sizeof(RFace) * mesh.nFaces && (p - first) % sizeof(RFace) == 0;
}
