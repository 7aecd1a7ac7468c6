/*
 * Builds and draws trail ribbons as a ring of segments held in one CBaseMesh. Each new sample
 * writes vertices and faces into the next ring slot. Update ages every live segment and retires
 * the oldest once its life passes T1 + T2. render draws the live segments oldest first, with
 * texture v taken from GetUV of each segment's age. CreateTrail must succeed before points are
 * added, since adding, Update and drawing all do nothing without the mesh and the life array. A
 * point trail uses four vertices and four faces per slot, a plane trail two of each, in the same
 * arrays; render picks the layout by m_isPlaneTrail.
 */
#include "CTrailMesh.h"

#include <GLES/gl.h>

#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"

// Rows are picked by m_trailColor through ColorRow. AddFace takes the trailFirstColors entry for
// each vertex whose flag is set, else the trailColors entry.
const u8 CTrailMesh::trailColors[COLOR_ROWS][3] = {
    {255, 255, 255}, {100, 228, 255}, {254, 131, 0}, {73, 189, 255}, {255, 12, 12}};
const u8 CTrailMesh::trailFirstColors[COLOR_ROWS][3] = {
    {255, 255, 255}, {255, 255, 255}, {254, 239, 154}, {73, 189, 255}, {255, 12, 12}};

// Software-path selectors of trail triangles (the OpenGL path does not read them).
enum { FACE_FLAG = 16, RASTER_ID = 3, SCANLINE_ID = 12, SCANLINE_Z_ID = 13 };

// m_IsClear starts at 1, so the first added point only seeds the starting edge and creates no
// segment.
CTrailMesh::CTrailMesh(short id)
    : CMesh(id), m_scaleX(256), m_scaleY(256), m_scaleZ(256), m_size(0), m_num_segments(0),
      m_first_segment_onScreen(0), m_num_segments_onScreen(0), m_add_x(0), m_add_y(0), m_bIsUsed(0), m_IsClear(1),
      m_isPlaneTrail(0), m_SegmentLife(nullptr), m_U1(0), m_U2(0), m_T1(0), m_T2(0), m_pTexture(nullptr),
      m_trailColor(0)
{
    tm.LoadIdentity();
}

CTrailMesh::~CTrailMesh()
{
    FreeTrail();
}

void CTrailMesh::FreeTrail()
{
    delete m_baseMesh;
    m_baseMesh = nullptr;
    delete[] m_SegmentLife;
    m_SegmentLife = nullptr;
}

int CTrailMesh::CreateTrail(int num_segments, int TrailWidth, int TextureID, int t1, int t2, int UT1, int UT2)
{
    FreeTrail();
    m_num_segments_onScreen = 0;
    m_first_segment_onScreen = 0;
    // MAX_SEGMENTS is 0xFFFF / 4 - 4 = 16379, so the largest vertex count, (16379 + 4) * 4 =
    // 65532, still fits the u16 indices faces store.
    if (num_segments < 1 || num_segments > MAX_SEGMENTS || t1 < 2 || t2 < 1)
        return 0;
    // Half the width: each edge vertex is offset by plus or minus m_size.
    m_size = TrailWidth >> 1;
    m_num_segments = num_segments;
    m_T1 = t1;
    m_T2 = t2;
    m_U1 = UT1;
    m_U2 = UT2;
    m_SegmentLife = new u16[num_segments];
    if (!m_SegmentLife)
        return 0;
    m_baseMesh = new CBaseMesh();
    // One face group of 4 * num_segments + 4 faces and 4 * (num_segments + 4) vertices: the last
    // point-trail slot, num_segments - 1, writes faces up to 4 * num_segments - 1 and vertices up
    // to 4 * num_segments + 3, so both fit.
    unsigned short faces[1] = {(unsigned short)(4 * num_segments + 4)};
    unsigned short texIds[1] = {0};
    if (!m_baseMesh ||
        !m_baseMesh->init((num_segments + 4) * 4, 1, faces, texIds,
                          CBaseMesh::FLAG_OWN_VERTICES | CBaseMesh::FLAG_VCOLOR)) {
        FreeTrail();
        return 0;
    }
    // With no global texture table, the trail draws with texture 0 bound.
    if (g_pMeshTextures) {
        m_pTexture = g_pMeshTextures->GetTexture(TextureID);
        g_pMeshTextures->SetTexFlags(TextureID, 1);
    } else {
        m_pTexture = nullptr;
    }
    return 1;
}

void CTrailMesh::SetDir(int Dir)
{
    CMatrix44 m;
    m.LoadIdentity();
    // Rotates the sideways vector (m_size, 0, 0) about Z by Dir; the result divided by 16 becomes
    // the offset SetPointEdge applies to the horizontal ribbon.
    m.RotateZ(Dir);
    Vector3d side(m_size, 0, 0), out;
    m.TransformVectorxy(&side, &out);
    m_add_x = out.x >> 4;
    m_add_y = out.y >> 4;
}

void CTrailMesh::ClearPoints()
{
    // The next added point only seeds a new starting edge; the transform and colour row also go
    // back to their defaults.
    m_IsClear = 1;
    m_add_x = m_add_y = 0;
    m_isPlaneTrail = 0;
    m_num_segments_onScreen = 0;
    m_first_segment_onScreen = 0;
    tm.LoadIdentity();
    m_trailColor = 0;
}

int CTrailMesh::ColorRow() const
{
    return (m_trailColor >= 0 && m_trailColor < COLOR_ROWS) ? m_trailColor : 0;
}

int CTrailMesh::NextSlot()
{
    // Example: ring of 4, first 1, 4 live: live drops to 3, first moves to 2, and the slot
    // returned is (2 + 3) % 4 = 1, the one just retired.
    if (m_num_segments_onScreen >= m_num_segments) {
        --m_num_segments_onScreen;
        if (++m_first_segment_onScreen >= m_num_segments)
            m_first_segment_onScreen = 0;
    }
    int s = m_first_segment_onScreen + m_num_segments_onScreen;
    if (s >= m_num_segments)
        s -= m_num_segments;
    return s;
}

void CTrailMesh::PushSegment(int s)
{
    // Life starts at 0, so the first Update after the push makes it 1.
    m_SegmentLife[s] = 0;
    ++m_num_segments_onScreen;
}

void CTrailMesh::SetPointEdge(TVertex* v, int first, int X, int Y, int Z) const
{
    // The four edge vertices form two crossing ribbons: two are offset sideways by (m_add_x,
    // m_add_y), two are offset in Z by plus or minus m_size.
    v[first].Init(X + m_add_x, Y + m_add_y, Z);
    v[first + 1].Init(X - m_add_x, Y - m_add_y, Z);
    v[first + 2].Init(X, Y, Z + m_size);
    v[first + 3].Init(X, Y, Z - m_size);
}

void CTrailMesh::AddPoint(int X, int Y, int Z)
{
    if (!HasGeometry())
        return;
    TVertex* v = m_baseMesh->GetVertexArray();
    if (m_IsClear) {
        m_IsClear = 0;
        SetPointEdge(v, 0, X, Y, Z);
        return;
    }
    const bool live = m_num_segments_onScreen > 0;
    const int s = NextSlot();
    // Slot num_segments - 1 wrote its new edge at 4 * num_segments onward; copying it to vertices
    // 0 to 3 lets slot 0 start from that edge.
    if (s == 0 && live)
        for (int k = 0; k < 4; ++k)
            v[k] = v[4 * m_num_segments + k];
    const int b = 4 * s;
    SetPointEdge(v, b + 4, X, Y, Z);
    // Faces b and b+1 span the sideways pairs (b, b+1) and (b+4, b+5); faces b+2 and b+3 span the
    // Z pairs (b+2, b+3) and (b+6, b+7).
    AddFace(b, b, b + 5, b + 4);
    AddFace(b + 1, b, b + 1, b + 5);
    AddFace(b + 2, b + 3, b + 2, b + 6);
    AddFace(b + 3, b + 3, b + 6, b + 7);
    PushSegment(s);
}

void CTrailMesh::AddSwordPoints(int X1, int Y1, int Z1, int X2, int Y2, int Z2)
{
    if (!HasGeometry())
        return;
    TVertex* v = m_baseMesh->GetVertexArray();
    if (m_IsClear) {
        m_IsClear = 0;
        v[0].Init(X1, Y1, Z1);
        v[1].Init(X2, Y2, Z2);
        return;
    }
    const bool live = m_num_segments_onScreen > 0;
    const int s = NextSlot();
    if (s == 0 && live) {
        // The last sword slot ends at vertices 2 * num_segments and 2 * num_segments + 1; slot 0
        // starts from them.
        v[0] = v[2 * m_num_segments];
        v[1] = v[2 * m_num_segments + 1];
    }
    const int b = 2 * s;
    v[b + 2].Init(X1, Y1, Z1);
    v[b + 3].Init(X2, Y2, Z2);
    // Faces 2s and 2s+1 join the previous pair (b, b+1) to the new pair (b+2, b+3); the new pair's
    // vertices get the first colours.
    AddFace(b, b, b + 3, b + 2, 0, 1, 1);
    AddFace(b + 1, b, b + 1, b + 3, 0, 0, 1);
    PushSegment(s);
}

void CTrailMesh::AddFace(int Idx, int vA, int vB, int vC)
{
    AddFace(Idx, vA, vB, vC, 0, 0, 0);
}

void CTrailMesh::AddFace(int Idx, int vA, int vB, int vC, unsigned char firstColorsForA,
                         unsigned char firstColorsForB, unsigned char firstColorsForC)
{
    // An index outside the face group is ignored.
    if (!m_baseMesh || Idx < 0 || Idx >= m_baseMesh->GetGroupFacesNumber(0))
        return;
    TFace& f = m_baseMesh->m_faceGroups[0][Idx];
    f.SetVectorsIndexes((u16)vA, (u16)vB, (u16)vC);
    // UVs are zeroed here; DrawSegments sets the real ones each frame from the segment's age.
    f.setUV(0, 0, 0, 0, 0, 0);
    const int row = ColorRow();
    const u8* a = firstColorsForA ? trailFirstColors[row] : trailColors[row];
    const u8* b = firstColorsForB ? trailFirstColors[row] : trailColors[row];
    const u8* c = firstColorsForC ? trailFirstColors[row] : trailColors[row];
    f.rA = a[0]; f.gA = a[1]; f.bA = a[2];
    f.rB = b[0]; f.gB = b[1]; f.bB = b[2];
    f.rC = c[0]; f.gC = c[1]; f.bC = c[2];
    // Selectors for the software path; the OpenGL path does not read them.
    f.m_flag = FACE_FLAG;
    f.setRenderId(0);
    f.setRasterizeId(RASTER_ID);
    f.setScanlineId(SCANLINE_ID);
    f.setScanlineZId(SCANLINE_Z_ID);
}

void CTrailMesh::Update()
{
    if (!HasGeometry())
        return;
    // The loop runs over a snapshot of the live count and first slot, so every segment live at
    // entry is aged even as retirements shrink the counters.
    const int live = m_num_segments_onScreen;
    const int first = m_first_segment_onScreen;
    const u8* c = trailColors[ColorRow()];
    for (int i = 0; i < live; ++i) {
        int s = first + i;
        if (s >= m_num_segments)
            s -= m_num_segments;
        ++m_SegmentLife[s];
        // At life 1 a plane trail repaints its two faces fully in trailColors, so the first-colour
        // tint on the new edge shows only until the next Update.
        if (m_isPlaneTrail && m_SegmentLife[s] == 1)
            for (int k = 0; k < 2; ++k) {
                TFace& f = m_baseMesh->m_faceGroups[0][2 * s + k];
                f.rA = f.rB = f.rC = c[0];
                f.gA = f.gB = f.gC = c[1];
                f.bA = f.bB = f.bC = c[2];
            }
        // Segments are added in age order, so the oldest expire first.
        if (m_SegmentLife[s] > m_T1 + m_T2) {
            --m_num_segments_onScreen;
            if (++m_first_segment_onScreen >= m_num_segments)
                m_first_segment_onScreen = 0;
        }
    }
    // Cleared only when this Update retires the last live segment; render returns 0 while it stays
    // clear.
    if (live > 0 && m_num_segments_onScreen == 0)
        m_bIsUsed = 0;
}

// The first T1 ticks run linearly from U1 (age 1) to U2 (age T1), the next T2 ticks from U2 to
// 1023. Example: T1 5, T2 10, U1 0, U2 400: age 3 gives 2 * 400 / 4 = 200, age 10 gives 400 + 5 *
// 623 / 10 = 711, and any age over 15 gives 1023.
int CTrailMesh::GetUV(int L) const
{
    if (L <= 0)
        return 0;
    if (L <= m_T1)
        return m_T1 > 1 ? m_U1 + (L - 1) * (m_U2 - m_U1) / (m_T1 - 1) : m_U1;
    if (L <= m_T1 + m_T2)
        return m_U2 + (L - m_T1) * (1023 - m_U2) / m_T2;
    return 1023;
}

int CTrailMesh::render(CLib3D* pLib3D, unsigned int rFlags, signed char)
{
    if (!m_bIsUsed)
        return 0;
    if (m_isPlaneTrail)
        return renderPlaneTrail(pLib3D, rFlags);
    return DrawSegments(pLib3D, 4);
}

int CTrailMesh::renderPlaneTrail(CLib3D* pLib3D, unsigned int)
{
    return DrawSegments(pLib3D, 2);
}

int CTrailMesh::DrawSegments(CLib3D* pLib3D, int facesPerSegment)
{
    if (!pLib3D || !HasGeometry() || m_num_segments_onScreen == 0)
        return 0;
    // Pushes tm and the scale onto the matrix stack; PopMatrix at the end restores it.
    pLib3D->PushMatrix()->Mult(&tm).Scale(m_scaleX, m_scaleY, m_scaleZ);
    // Culling is off so the ribbons show from both sides.
    glDisable(GL_CULL_FACE);
    pLib3D->setCurrentTexture(m_pTexture);
    // m_pTexture points at a texture pointer; if either level is null, texture 0 is bound and no
    // wrap mode is set.
    const TTexture* tex = (m_pTexture && *m_pTexture) ? *m_pTexture : nullptr;
    glBindTexture(GL_TEXTURE_2D, tex ? tex->m_glTextureName : 0);
    if (tex) {
        // Clamping stops v at 0 or 1023 from sampling the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    TVertex* v = m_baseMesh->GetVertexArray();
    TFace* faces = m_baseMesh->m_faceGroups[0];
    for (int i = 0; i < m_num_segments_onScreen; ++i) {
        int s = m_first_segment_onScreen + i;
        if (s >= m_num_segments)
            s -= m_num_segments;
        const int life = m_SegmentLife[s];
        // The older end uses age + 1 and the newer end the age itself, so when neighbouring
        // segments differ in age by one tick, one's vOld equals the older neighbour's vNew and the
        // texture runs on without a seam.
        const int vOld = 1023 - GetUV(life + 1), vNew = 1023 - GetUV(life);
        for (int k = 0; k < facesPerSegment; ++k) {
            TFace& f = faces[facesPerSegment * s + k];
            // Point trails: the outer triangles of each ribbon share one layout,
            // the inner ones the other; a plane trail has one of each.
            if (k == 0 || k == 3)
                f.setUV(0, vOld, 1023, vNew, 0, vNew);
            else
                f.setUV(0, vOld, 1023, vOld, 1023, vNew);
            // Loads the face's vertex positions from the shared array before it is drawn.
            f.SetVectors(v);
            pLib3D->RenderNow(&f);
        }
    }
    pLib3D->PopMatrix();
    return 1;
}
