/*
 * Manages a particle set built as a one-group mesh and draws each particle with OpenGL as a
 * textured quad. CreatePS allocates the mesh and the per-particle size and alpha arrays. InitPS
 * and the setters fill one particle through its triangle and vertex. render2 either draws at once
 * or queues the set in the level's alpha list, saving the matrix and flags for renderAlpha. Only
 * particles below both the active count and the built count are touched, and the texture and
 * rasterise id are shared by the whole set, taken from the last InitPS.
 */
#include "PointSprite.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"

#include <GLES/gl.h>

PointSprite::PointSprite(short id)
    : CMesh(id), nActiveParticles(0), m_rasterId(0), m_w(nullptr), m_h(nullptr), m_alpha(nullptr)
{
    m_currentClipMatrix.LoadIdentity();
}

PointSprite::~PointSprite()
{
    FreeSet();
}

// Frees what CreatePS built, including the CMesh members it sets, so CreatePS can rebuild and the
// destructor can free a set in any state.
void PointSprite::FreeSet()
{
    delete[] m_w;
    delete[] m_h;
    delete[] m_alpha;
    delete[] m_pTextureGroups;
    delete[] m_texIdGroups;
    delete m_baseMesh;
    m_w = m_h = nullptr;
    m_alpha = nullptr;
    m_pTextureGroups = nullptr;
    m_texIdGroups = nullptr;
    m_baseMesh = nullptr;
    m_nbTexGroups = 0;
    nActiveParticles = 0;
}

int PointSprite::CreatePS(int n)
{
    FreeSet();
    if (n < 0)
        return ERR_MESH;
    m_baseMesh = new CBaseMesh();
    unsigned short faces[1] = {(unsigned short)n};
    unsigned short texIds[1] = {0};
    // Builds n + 1 vertices, one per particle plus the shared one at index n, and one group of n
    // faces with texture id 0. The face-count check rejects a mesh that came out with a different
    // size.
    if (!m_baseMesh || !m_baseMesh->init(n + 1, 1, faces, texIds, CBaseMesh::FLAG_OWN_VERTICES) ||
        m_baseMesh->GetGroupFacesNumber(0) != n) {
        FreeSet();
        return ERR_MESH;
    }
    m_nbTexGroups = 1;
    m_pTextureGroups = new TTexture**[1]();
    m_texIdGroups = new u16[1]();
    if (!m_pTextureGroups || !m_texIdGroups) {
        FreeSet();
        return ERR_TEXTURES;
    }
    m_w = new u16[n];
    m_h = new u16[n];
    m_alpha = new u8[n];
    if (!m_w || !m_h || !m_alpha) {
        FreeSet();
        return ERR_ARRAYS;
    }
    nActiveParticles = n;
    return 0;
}

TFace* PointSprite::Triangle(int ps) const
{
    if (!m_baseMesh || ps < 0 || ps >= ParticleCount())
        return nullptr;
    return &m_baseMesh->GetGroupFacesArray(0)[ps];
}

void PointSprite::InitPS(int ps, int x, int y, int z, int w, int h, int align, TTexture** tex, int u1, int v1,
                         int u2, int v2, unsigned short pfRasterizerId)
{
    // The active count is set by the emitter and may exceed the set's size.
    if (!IsActive(ps))
        return;
    m_rasterId = pfRasterizerId;
    // Full alpha (31) means an opaque set takes the direct path in render2 right after InitPS.
    m_alpha[ps] = 31;
    m_baseMesh->GetVertexArray()[ps].Init(x, y, z);
    m_pTextureGroups[0] = tex;
    SetCorners(ps);
    TFace* f = Triangle(ps);
    // Corner C's texture fields hold the size in 1/16 units: w = 8 is stored as 128, which
    // DrawParticle turns back into 8.
    f->setUV(u1, v1, u2, v2, w * 16, h * 16);
    f->lC = (u8)align;
    f->m_flag = FACE_FLAG;
    f->setRenderId(RENDER_ID);
    f->setRasterizeId(pfRasterizerId);
    f->setScanlineId(0);
    f->setScanlineZId(0);
    m_w[ps] = (u16)w;
    m_h[ps] = (u16)h;
}

void PointSprite::SetCorners(int ps)
{
    TVertex* vtx = m_baseMesh->GetVertexArray();
    // Corners A and C are the particle's vertex, and B is the shared vertex at index
    // ParticleCount().
    Triangle(ps)->SetVectorsABC(&vtx[ps], &vtx[ParticleCount()], &vtx[ps]);
}

int PointSprite::InitCreatePS(int type, int w, int h, int align, TTexture** tex, int u1, int v1, int u2, int v2)
{
    if (CreatePS(1) != 0)
        return -1;
    InitPS(0, 0, 0, 0, w, h, align, tex, u1, v1, u2, v2, type == 1 ? RASTER_BLEND : RASTER_OPAQUE);
    return 0;
}

void PointSprite::ScalePS(int ps, int sx, int sy)
{
    if (!IsActive(ps))
        return;
    TFace* f = Triangle(ps);
    // (sx * w) >> 4 equals sx/256 of w * 16. With w = 8, sx = 256 gives 128, as InitPS set it, and
    // sx = 128 gives 64, half the size.
    f->uC = (u16)((sx * m_w[ps]) >> 4);
    f->vC = (u16)((sy * m_h[ps]) >> 4);
}

static u8 ClampAlpha(int a)
{
    return (u8)(a < 0 ? 0 : a > 31 ? 31 : a);
}

void PointSprite::AlphaPS(int ps, int alphaValue)
{
    if (IsActive(ps))
        m_alpha[ps] = ClampAlpha(alphaValue);
}

void PointSprite::AlphaAllPS(int alphaValue)
{
    // Stops at the first inactive index, which is the smaller of the active and built counts.
    for (int i = 0; IsActive(i); ++i)
        m_alpha[i] = ClampAlpha(alphaValue);
}

void PointSprite::setPosPS(int ps, int x, int y, int z)
{
    if (!IsActive(ps))
        return;
    m_baseMesh->GetVertexArray()[ps].Init(x, y, z);
    SetCorners(ps);
}

void PointSprite::setDeltaPosPS(int ps, int dx, int dy, int dz)
{
    if (!IsActive(ps))
        return;
    // Offsets from the vertex's InitialPos and goes through setPosPS, so the corners are
    // re-pointed as they are after a placement.
    const Vector3d& p = m_baseMesh->GetVertexArray()[ps].InitialPos;
    setPosPS(ps, p.x + dx, p.y + dy, p.z + dz);
}

int PointSprite::render(CLib3D* pLib3D, unsigned int rFlags, signed char)
{
    // The bounding-box test argument is ignored, and mode 0 draws every particle.
    return render2(pLib3D, rFlags, 0);
}

void PointSprite::TransformActive(CLib3D* lib)
{
    TVertex* vtx = m_baseMesh->GetVertexArray();
    // Only the active vertices are transformed; the shared vertex at index n is not, since
    // DrawParticle reads only corner A.
    for (int i = 0; i < nActiveParticles && i < ParticleCount(); ++i)
        lib->TransformVertex(&vtx[i]);
}

int PointSprite::render2(CLib3D* pLib3D, unsigned int rFlags, int mode)
{
    if (!pLib3D || !m_baseMesh || nActiveParticles <= 0)
        return 1;
    const int active = nActiveParticles < ParticleCount() ? nActiveParticles : ParticleCount();
    // The direct path checks particle 0's alpha only and sets no per-particle alpha; every other
    // case goes to the alpha meshes list.
    if (m_rasterId == RASTER_OPAQUE && m_alpha[0] == 31) {
        TransformActive(pLib3D);
        for (int i = 0; i < active; ++i) {
            // k counts back from the newest particle, and mode 1 draws even k: with 5 active it
            // draws i = 0, 2 and 4.
            const int k = nActiveParticles - 1 - i;
            if (mode == 0 || (k & 1) == 0)
                DrawParticle(pLib3D, i);
        }
        return 1;
    }
    // The matrix and flags are copied because the queued draw happens later; without a level mesh
    // list nothing is drawn.
    m_currentClipMatrix = *pLib3D->CurrentMatrix();
    m_renderFlags = (int)rFlags;
    if (g_pMeshLevel)
        g_pMeshLevel->AddInAlphaMeshesList(this, &m_currentClipMatrix, 0, -1);
    return 1;
}

int PointSprite::renderAlpha(CLib3D* pLib3D)
{
    if (!pLib3D || !m_baseMesh)
        return 1;
    if (m_renderFlags & RF_ORTHO)
        pLib3D->SetMode(1);
    TransformActive(pLib3D);
    const int active = nActiveParticles < ParticleCount() ? nActiveParticles : ParticleCount();
    for (int i = 0; i < active; ++i) {
        if (m_alpha[i] == 0)
            continue;
        pLib3D->SetCurrentAlpha(m_alpha[i]);
        DrawParticle(pLib3D, i);
    }
    pLib3D->SetMode(0);
    return 1;
}

void PointSprite::DrawParticle(CLib3D* lib, int ps)
{
    TFace* f = Triangle(ps);
    lib->setCurrentTexture(m_pTextureGroups[0]);
    TTexture* tex = m_pTextureGroups[0] && *m_pTextureGroups[0] ? (*m_pTextureGroups[0])->GetBaseTexturePtr() : nullptr;
    // Texture name 0 unbinds when the group has no texture.
    glBindTexture(GL_TEXTURE_2D, tex ? tex->m_glTextureName : 0);

    // The quad stands in camera space at the particle's transformed position,
    // facing the camera, m_w x m_h world units with the stored texture rectangle.
    const Vector3d& c = TVertex::FromInitialPos(f->VxA)->WorldTPos;
    const float x = c.x / 16.0f, y = c.y / 16.0f, z = c.z / 16.0f;
    // uC / 16 divides as integers first, so uC = 128 gives a half width of 4.0 and uC = 120 gives
    // 3.5.
    const float hw = (f->uC / 16) * 0.5f, hh = (f->vC / 16) * 0.5f;
    const GLfloat corners[4 * 3] = {x - hw, y + hh, z, x + hw, y + hh, z, x + hw, y - hh, z, x - hw, y - hh, z};
    // Texture coordinates are taken as 0..1023 and scaled to 0..1.
    const float k = 1.0f / 1023.0f;
    const float u1 = f->uA * k, v1 = f->vA * k, u2 = f->uB * k, v2 = f->vB * k;
    const GLfloat uv[4 * 2] = {u1, v1, u2, v1, u2, v2, u1, v2};
    // Maps alpha from 0..31 to 0..255: 31 gives 255 and 16 gives 131.
    const u8 alpha = (u8)(lib->m_currentModAlpha * 255 / 31);
    GLubyte colors[4 * 4];
    for (int i = 0; i < 4; ++i) {
        colors[i * 4 + 0] = f->rA;
        colors[i * 4 + 1] = f->gA;
        colors[i * 4 + 2] = f->bA;
        colors[i * 4 + 3] = alpha;
    }
    // Two triangles cover the four corners.
    static const GLushort indices[6] = {0, 1, 2, 0, 2, 3};
    // The corners are already in camera space, so the current matrix is reset to identity before
    // drawing.
    glLoadIdentity();
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
}
