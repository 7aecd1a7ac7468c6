// Drawable mesh instances: texture slots, the opaque pass and the alpha pass.
#include "Lib3D/Mesh.h"

#include <GLES/gl.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"

// Faces store texture coordinates as integers from 0 to 1023, which this maps to 0..1 for the path
// that builds vertices per draw; for example 1023 becomes 1.0 and 512 becomes about 0.5. The
// index-list path reads floats that CGlVertex already holds.
static const float UV_SCALE = 1.0f / 1023.0f;

// m_scale 256 is unit scale for the culling radius ((m_scale * radius) >> 8). m_forceMtlId 255
// means no forced material, and m_CustomTex -1 means the slot textures are used.
CMesh::CMesh(short id)
    : m_CustomTex(-1), m_baseMesh(nullptr), m_nbTexGroups(0), m_pTextureGroups(nullptr), m_texIdGroups(nullptr),
      m_alphaValueGroups(nullptr), m_scale(256), m_idSceneObj(0), m_min_x(0), m_min_y(0), m_min_z(0), m_max_x(0),
      m_max_y(0), m_max_z(0), m_meshFlags(0), m_renderFlags(0), m_forceMtlId(255), m_ambient_r(255),
      m_ambient_g(255), m_ambient_b(255), m_pAnimation(nullptr), m_meshId(id), m_limits_MinX(0), m_limits_MaxX(0)
{
}

CMesh::~CMesh()
{
    delete[] m_pTextureGroups;
    delete[] m_texIdGroups;
    delete[] m_alphaValueGroups;
}

// Returns 0 on success, -1 for a null base mesh and -7, -8 or -9 when an array is not allocated.
// With zero groups it returns 0 and leaves every per-group array null. Slots start null until
// SetTextures fills them.
int CMesh::init(CBaseMesh* bMesh)
{
    if (!bMesh)
        return -1;
    m_nbTexGroups = bMesh->m_nbGroups;
    m_baseMesh = bMesh;
    if (m_nbTexGroups == 0)
        return 0;
    m_pTextureGroups = new TTexture**[m_nbTexGroups]();
    if (!m_pTextureGroups)
        return -7;
    m_texIdGroups = new u16[m_nbTexGroups];
    if (!m_texIdGroups)
        return -8;
    for (int g = 0; g < m_nbTexGroups; ++g)
        m_texIdGroups[g] = bMesh->m_nbGroupTexIds[g];
    m_alphaValueGroups = nullptr;
    // Alpha values exist only with alpha tracks, and they start at 128. IsGroupTransparent treats
    // 128 as neutral, and renderAlpha treats it as a factor of 1 (128 * a >> 7 == a).
    if (bMesh->m_baseFlags & CBaseMesh::FLAG_ALPHA_TRACKS) {
        m_alphaValueGroups = new u8[m_nbTexGroups];
        if (!m_alphaValueGroups)
            return -9;
        for (int g = 0; g < m_nbTexGroups; ++g)
            m_alphaValueGroups[g] = 128;
    }
    return 0;
}

// Flags each group's texture id as used and points its slot at the library's slot, so a texture
// the library swaps later is still followed. With no library registered, it does nothing.
void CMesh::SetTextures(int)
{
    for (int g = 0; g < m_nbTexGroups && g_pMeshTextures; ++g) {
        g_pMeshTextures->SetTexFlags(m_texIdGroups[g], 1);
        m_pTextureGroups[g] = g_pMeshTextures->GetTexture(m_texIdGroups[g]);
    }
}

// A negative id replaces every group's slot. Otherwise only groups whose texture id equals
// id_to_replace are replaced.
void CMesh::SetTexture(TTexture** tex, int id_to_replace)
{
    for (int g = m_nbTexGroups - 1; g >= 0; --g)
        if (id_to_replace < 0 || m_texIdGroups[g] == id_to_replace)
            m_pTextureGroups[g] = tex;
}

void CMesh::markUsedTextures()
{
    for (int g = 0; g < m_nbTexGroups && g_pMeshTextures; ++g)
        g_pMeshTextures->SetTexFlags(m_texIdGroups[g], 1);
}

void CMesh::ReplaceTexture(int mtlId, int textId)
{
    // With no library registered, the matching groups get a null slot and are then drawn
    // untextured (name 0).
    SetTexture(g_pMeshTextures ? g_pMeshTextures->GetTexture(textId) : nullptr, mtlId);
}

void CMesh::setBoundingBox(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z)
{
    m_min_x = (s16)min_x; m_min_y = (s16)min_y; m_min_z = (s16)min_z;
    m_max_x = (s16)max_x; m_max_y = (s16)max_y; m_max_z = (s16)max_z;
}

bool CMesh::IsGroupVisible(int grp) const
{
    if (m_limits_MinX == m_limits_MaxX || !m_baseMesh->m_grpMinX || !m_baseMesh->m_grpMaxX)
        return true;
    const int gMin = m_baseMesh->m_grpMinX[grp], gMax = m_baseMesh->m_grpMaxX[grp];
    return (gMax >= m_limits_MinX && gMin <= m_limits_MaxX) || (gMax > m_limits_MaxX && gMin < m_limits_MinX);
}

TTexture* CMesh::GroupTexture(int grp) const
{
    return (m_pTextureGroups && m_pTextureGroups[grp]) ? *m_pTextureGroups[grp] : nullptr;
}

bool CMesh::IsGroupTransparent(int grp) const
{
    const TTexture* t = GroupTexture(grp);
    if (t && t->HasAlpha())
        return true;
    // Any alpha value other than 128, above or below it, makes the group transparent.
    return m_alphaValueGroups && m_alphaValueGroups[grp] != 128;
}

// Matches against the base mesh's texture ids and returns the first group found.
int CMesh::FindGroupOfMaterial(int mtl) const
{
    for (int g = 0; g < m_nbTexGroups; ++g)
        if (m_baseMesh->m_nbGroupTexIds[g] == mtl)
            return g;
    return -1;
}

bool CMesh::UpdateFromAnimation(int mtl)
{
    // The frame is built before the mesh asks for its pose. A sub-mesh (id not 0) with no vertex
    // animation then gets its index lists built once from that pose. Vertex-animated meshes stay
    // on the path that rebuilds corners on each draw.
    m_pAnimation->BuildFrame();
    const bool transform = m_pAnimation->UpdateMesh(this, m_meshId, mtl) != 0;
    if (m_meshId != 0 && !m_baseMesh->HasIndexLists() && !m_baseMesh->ListsFailed() &&
        !m_pAnimation->HasVertexAnimation())
        m_baseMesh->CreateOGLVertexes(true);
    return transform;
}

void CMesh::PrepareIndexLists()
{
    // Does nothing when lists exist, have failed, or the vertices are not usable. An animated mesh
    // with id 0, or one with vertex animation, is also left alone. Material 1 is used unless one
    // is forced.
    if (!m_baseMesh || m_baseMesh->HasIndexLists() || m_baseMesh->ListsFailed() || !m_baseMesh->VerticesUsable())
        return;
    if (!m_pAnimation)
        m_baseMesh->CreateOGLVertexes(true);
    else if (m_meshId != 0 && !m_pAnimation->HasVertexAnimation())
        UpdateFromAnimation(m_forceMtlId != 255 ? m_forceMtlId : 1);
}

// The player's transform in the renderer's layout (MAT rows are CMatrix44 columns).
static void PushAnimationTransform(CLib3D* lib)
{
    // Copies MAT rows into CMatrix44 columns. For example, the translation row m30..m32 becomes
    // column m03..m23.
    const MAT& t = CAniMgr::pTransformMatrix;
    CMatrix44 m;
    m.m00 = t.m00; m.m10 = t.m01; m.m20 = t.m02;
    m.m01 = t.m10; m.m11 = t.m11; m.m21 = t.m12;
    m.m02 = t.m20; m.m12 = t.m21; m.m22 = t.m22;
    m.m03 = t.m30; m.m13 = t.m31; m.m23 = t.m32;
    // The push must be balanced: render and renderAlpha pop only when the transform was applied.
    lib->PushMatrix()->Mult(&m);
}

void CMesh::DrawGroup(int grp, u8 alpha, bool fadeVertices)
{
    const int nFaces = m_baseMesh->m_nbGroupFaces[grp];
    // The statistic counts the whole group even when triangles are then skipped or the draw is
    // dropped.
    if (g_pGame)
        g_pGame->m_drawnFaces += nFaces;
    if (m_baseMesh->HasIndexLists()) {
        const CGlVertex* v = m_baseMesh->m_OGL_Vtx;
        const int count = m_baseMesh->m_OGL_Vtx_NUM_IDXS[grp];
        const u16* list = m_baseMesh->m_OGL_Vtx_IDXS[grp];
        // Reads the base mesh's shared arrays directly at the CGlVertex stride of 20.
        if (!fadeVertices) {
            glVertexPointer(3, GL_SHORT, sizeof(CGlVertex), &v->m_OGL_Vtx_Pos_x);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CGlVertex), &v->m_OGL_Vtx_R);
            glTexCoordPointer(2, GL_FLOAT, sizeof(CGlVertex), &v->m_OGL_Vtx_U);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, list);
            return;
        }
        // The shared vertices are opaque: the group's corners are copied with the fade.
        if (count > MESH_SCRATCH_SIZE)
            return;
        // Each listed index gets its own scratch vertex, so count may not exceed
        // MESH_SCRATCH_SIZE. The fade goes in place of the stored vertex alpha.
        for (int n = 0; n < count; ++n) {
            const CGlVertex& c = v[list[n]];
            s_vtx[3 * n] = c.m_OGL_Vtx_Pos_x;
            s_vtx[3 * n + 1] = c.m_OGL_Vtx_Pos_y;
            s_vtx[3 * n + 2] = c.m_OGL_Vtx_Pos_z;
            s_uv[2 * n] = c.m_OGL_Vtx_U;
            s_uv[2 * n + 1] = c.m_OGL_Vtx_V;
            s_color[4 * n] = c.m_OGL_Vtx_R;
            s_color[4 * n + 1] = c.m_OGL_Vtx_G;
            s_color[4 * n + 2] = c.m_OGL_Vtx_B;
            s_color[4 * n + 3] = alpha;
            s_indices[n] = (u16)n;
        }
        DrawScratch(count);
        return;
    }
    const TVertex* vtx = m_baseMesh->GetVertexArray();
    const int nv = m_baseMesh->m_nbVertex;
    // Each triangle takes three scratch slots. For example, 10001 faces need 30003 corners, which
    // is over 30000, so the group is not drawn.
    if (!m_baseMesh->VerticesUsable() || nFaces * 3 > MESH_SCRATCH_SIZE)
        return;
    int n = 0;
    for (int k = 0; k < nFaces; ++k) {
        const TFace& f = m_baseMesh->m_faceGroups[grp][k];
        // Corners go in the order B, A, C. This reverses the winding relative to A, B, C, which
        // matters when face culling is on.
        const u16 idx[3] = {f.iB, f.iA, f.iC};
        const u16 us[3] = {f.uB, f.uA, f.uC}, vs[3] = {f.vB, f.vA, f.vC};
        const u8 rs[3] = {f.rB, f.rA, f.rC}, gs[3] = {f.gB, f.gA, f.gC}, bs[3] = {f.bB, f.bA, f.bC};
        // A triangle naming a vertex beyond nv is dropped, so n can end below 3 * nFaces.
        if (idx[0] >= nv || idx[1] >= nv || idx[2] >= nv)
            continue;
        for (int c = 0; c < 3; ++c, ++n) {
            // Always uses InitialPos, never a posed position.
            const Vector3d& p = vtx[idx[c]].InitialPos;
            s_vtx[3 * n] = (s16)p.x;
            s_vtx[3 * n + 1] = (s16)p.y;
            s_vtx[3 * n + 2] = (s16)p.z;
            s_uv[2 * n] = us[c] * UV_SCALE;
            s_uv[2 * n + 1] = vs[c] * UV_SCALE;
            s_color[4 * n] = rs[c];
            s_color[4 * n + 1] = gs[c];
            s_color[4 * n + 2] = bs[c];
            s_color[4 * n + 3] = alpha;
            s_indices[n] = (u16)n;
        }
    }
    DrawScratch(n);
}

void CMesh::DrawScratch(int count)
{
    // The scratch arrays are tightly packed (stride 0), and indices 0..count-1 draw the corners in
    // order.
    glVertexPointer(3, GL_SHORT, 0, s_vtx);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, s_color);
    glTexCoordPointer(2, GL_FLOAT, 0, s_uv);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, s_indices);
}

// The custom texture, else the group's slot texture; 0 (untextured) for a
// missing slot or texture.
static GLuint GroupTextureName(int customTex, const TTexture* t)
{
    return customTex != -1 ? (GLuint)customTex : (t ? t->m_glTextureName : 0);
}

int CMesh::render(CLib3D* pLib3D, unsigned int rFlags, signed char UseBBTest, int depthValue, int idInstance,
                  int CustomTex, int ScheneId)
{
    // Returns 0 when nothing is drawn or queued for lack of a base mesh, or when the mesh is
    // culled. Otherwise it returns 1.
    if (!m_baseMesh || !pLib3D)
        return 0;
    // Meshes without animation build their index lists lazily on the first draw.
    if (!m_baseMesh->HasIndexLists() && !m_baseMesh->ListsFailed() && !m_pAnimation)
        m_baseMesh->CreateOGLVertexes(true);
    // Meshes with slabs skip the sphere test and are culled per group by the X limits instead.
    const bool slabs = m_baseMesh->m_grpMinX && m_baseMesh->m_grpMaxX;
    m_CustomTex = CustomTex;
    const int mtl = m_forceMtlId != 255 ? m_forceMtlId : 1;
    bool single = false;
    if (m_pAnimation) {
        // A nonzero result limits drawing to the single group of the material.
        single = m_pAnimation->SetMeshAABox(this, m_meshId) != 0;
        m_pAnimation->UpdateMeshStart(this, m_meshId);
    }
    // The matrix is taken before any animation transform is pushed, and this copy is what the
    // alpha queue receives.
    CMatrix44 tm;
    tm.Load(pLib3D->CurrentMatrix());
    if (UseBBTest && !slabs) {
        // Example: x from -100 to 300 with y and z at 0 gives centre x 100, half extent 200 and
        // radius 200. The transformed centre is shifted right by 4, and the radius is scaled by
        // m_scale / 256.
        Vector3d c((m_min_x + m_max_x) >> 1, (m_min_y + m_max_y) >> 1, (m_min_z + m_max_z) >> 1);
        const int hx = (m_max_x - m_min_x) >> 1, hy = (m_max_y - m_min_y) >> 1, hz = (m_max_z - m_min_z) >> 1;
        int radius = FSqrtI((unsigned)(hx * hx + hy * hy + hz * hz));
        if (ScheneId == SCENE_ID_WIDE_SPHERE)
            radius += WIDE_SPHERE_EXTRA;
        Vector3d t;
        tm.TransformVectorz(&c, &t);
        tm.TransformVectorxy(&c, &t);
        if (!pLib3D->sphereInFrustum(t.x >> 4, t.y >> 4, t.z >> 4, (m_scale * radius) >> 8))
            return 0;
    }
    int first = 0, last = m_nbTexGroups - 1;
    if (single) {
        first = last = FindGroupOfMaterial(mtl);
        if (first < 0)
            return 0;
    }
    int transparent = 0;
    for (int g = first; g <= last; ++g)
        if (IsGroupTransparent(g))
            ++transparent;
    // This is a 5-bit transparency level taken from bits 12..16. For example, rFlags 0x5000 gives
    // t = 5.
    const int t = (rFlags >> RF_TRANSPARENCY_SHIFT) & RF_TRANSPARENCY_MASK;
    if (t != 0 || transparent > 0) {
        if (g_pMeshLevel)
            g_pMeshLevel->AddInAlphaMeshesList(this, &tm, depthValue, idInstance);
        m_renderFlags = (int)rFlags;
        // The opaque pass is skipped when the whole mesh is faded or when every group is
        // transparent. m_renderFlags keeps t for renderAlpha.
        if (t != 0 || transparent == m_nbTexGroups)
            return 1;
    }
    const bool transform = m_pAnimation ? UpdateFromAnimation(mtl) : false;
    if (transform)
        PushAnimationTransform(pLib3D);
    glLoadMatrixf(pLib3D->CurrentMatrix()->GetGLMatrix());
    for (int g = first; g <= last; ++g) {
        // HasVColor applies to the whole mesh, so without it no group is drawn. Transparent groups
        // are left to renderAlpha.
        if (!IsGroupVisible(g) || !m_baseMesh->HasVColor() || IsGroupTransparent(g))
            continue;
        if ((m_meshFlags & RF_CULL) || (rFlags & RF_CULL)) {
            glEnable(GL_CULL_FACE);
            // Bit 31 of rFlags selects front-face culling instead of back-face culling.
            glCullFace((rFlags & 0x80000000u) ? GL_FRONT : GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindTexture(GL_TEXTURE_2D, GroupTextureName(CustomTex, GroupTexture(g)));
        DrawGroup(g, 255, false);
    }
    if (transform)
        pLib3D->PopMatrix();
    return 1;
}

int CMesh::renderAlpha(CLib3D* pLib3D)
{
    if (!m_baseMesh || !pLib3D)
        return 0;
    int first = 0, last = m_nbTexGroups - 1;
    // Unlike render, only a forced material limits the pass to one group.
    if (m_forceMtlId != 255) {
        first = last = FindGroupOfMaterial(m_forceMtlId);
        if (first < 0)
            return 0;
    }
    const int mtl = m_forceMtlId != 255 ? m_forceMtlId : 1;
    // a is the opacity on a 0..31 scale. t = 0 gives 31, t = 5 gives 26, and t = 31 gives 0, which
    // draws nothing.
    const int a = 31 - ((m_renderFlags >> RF_TRANSPARENCY_SHIFT) & RF_TRANSPARENCY_MASK);
    if (a == 0)
        return 0;
    const bool transform = m_pAnimation ? UpdateFromAnimation(mtl) : false;
    // The groups are sorted only once a mapping is missing, and never for vertex-animated meshes
    // or a forced material. The mapping then orders j.
    if ((!m_pAnimation || !m_pAnimation->HasVertexAnimation()) && !m_baseMesh->m_groupMappings && m_forceMtlId == 255)
        m_baseMesh->SortGroups();
    if (transform)
        PushAnimationTransform(pLib3D);
    glLoadMatrixf(pLib3D->CurrentMatrix()->GetGLMatrix());
    // Depth writes are off, so faded groups do not hide groups drawn after them.
    glDepthMask(GL_FALSE);
    for (int j = first; j <= last; ++j) {
        const int g = (m_forceMtlId == 255 && m_baseMesh->m_groupMappings) ? m_baseMesh->m_groupMappings[j] : j;
        if (!IsGroupVisible(g) || !m_baseMesh->HasVColor())
            continue;
        // Combines the group's alpha value with the mesh fade. For example, a value of 64 with a =
        // 26 gives c = 13.
        const int c = m_alphaValueGroups ? (m_alphaValueGroups[g] * a) >> 7 : a;
        const TTexture* tex = GroupTexture(g);
        // Groups at full strength whose texture has no alpha are left to the opaque pass.
        if (c == 31 && !(tex && tex->HasAlpha()))
            continue;
        // Maps the 0..31 scale to 0..255. For example, c = 13 gives 106.
        const u8 A = (u8)(unsigned)((c * 255) / 31.0f);
        if ((m_renderFlags & RF_CULL) || (m_meshFlags & RF_CULL)) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const GLuint name = GroupTextureName(m_CustomTex, tex);
        glBindTexture(GL_TEXTURE_2D, name);
        // The environment colour carries the fade in its alpha for textured groups.
        const GLfloat env[4] = {0, 0, 0, A / 255.0f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env);
        // Untextured, the texture environment is not applied and the fade can only
        // come from the vertices, on either drawing path.
        DrawGroup(g, A, name == 0);
    }
    if (transform)
        pLib3D->PopMatrix();
    return 1;
}
