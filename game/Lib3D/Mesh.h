// Shared mesh geometry (CBaseMesh: vertices, triangles in texture groups, X slabs,
// OpenGL ES client arrays) and drawable instances over it (CMesh: texture slots,
// per-group alpha, culling box, opaque pass and the queued alpha pass).
#pragma once
#include "common/Types.h"
#include "Lib3D/Face.h"
#include "Lib3D/Vertex.h"

class CAniMgr;
class CLib3D;
class TTexture;
struct OLD_MORPHANI;

// One vertex of the OpenGL arrays, laid out as OpenGL reads it (stride 20).
struct CGlVertex {
    s16 m_OGL_Vtx_Pos_x, m_OGL_Vtx_Pos_y, m_OGL_Vtx_Pos_z;
    u16 dummy;
    float m_OGL_Vtx_U, m_OGL_Vtx_V;
    u8 m_OGL_Vtx_R, m_OGL_Vtx_G, m_OGL_Vtx_B, m_OGL_Vtx_A;
};
static_assert(sizeof(CGlVertex) == 20, "OpenGL reads CGlVertex with stride 20");

class CBaseMesh {
public:
    enum {
        FLAG_OWN_VERTICES = 0x01,
        FLAG_VCOLOR = 0x02,
        FLAG_ALPHA_TRACKS = 0x10,
        FLAG_BOX_DONE = 0x20,
        FLAG_STATIC = 0x40
    };
    enum { SLAB_MIN_EXTENT = 4000, SLAB_WIDTH = 2000, MAX_GROUPS = 255 };
    // The most slabs an extent (at most 0xFFFF) makes.
    enum { MAX_SLABS = 0xFFFF / SLAB_WIDTH };

    TVertex* m_vertexB;
    TVertex** m_vertexP;
    u16 m_nbVertex;
    // The groups' tables and triangles are one block that m_faceGroups starts
    // and owns: each group's triangle pointer (null for a group without
    // triangles), the triangles of all groups one group after the other, then
    // m_nbGroupFaces, m_nbGroupTexIds and, with alpha tracks, m_alphaGroups.
    TFace** m_faceGroups;
    s16* m_alphaGroups;
    u16* m_nbGroupFaces;
    u16* m_nbGroupTexIds;
    u8 m_nbGroups;
    u8 m_baseFlags;
    CGlVertex* m_OGL_Vtx;
    // One block that m_OGL_Vtx_IDXS starts and owns: each group's list pointer,
    // m_OGL_Vtx_NUM_IDXS, then the lists of all groups one after the other.
    u16** m_OGL_Vtx_IDXS;
    u16* m_OGL_Vtx_NUM_IDXS;
    int* m_grpMinX;
    int* m_grpMaxX;
    int* m_groupMappings;
    u8* m_pListBuffer;
    s16 m_nMinX, m_nMaxX, m_nMinY, m_nMaxY, m_nMinZ, m_nMaxZ;
    bool m_bListsFailed;

    CBaseMesh();
    virtual ~CBaseMesh();

    bool init(int nv, unsigned char texGroups, unsigned short* facesForGroups, unsigned short* texIdGroups,
              unsigned char meshFlags);
    void ComputeBoundingBox(OLD_MORPHANI*& pMorphData, int meshIdx);
    void CreateSmallerGroups(OLD_MORPHANI*& pMorphData, int meshIdx);
    int CountFacesInRange(OLD_MORPHANI*& pMorphData, int meshIdx, int Grp, int MinX, int MaxX, TFace* pFace,
                          int* AccMinX, int* AccMaxX);
    // False when a group has more triangles or distinct vertices than the scratch
    // holds (then ListsFailed), or while the vertices are not usable yet.
    bool CreateOGLVertexes(bool DeleteOldBuffers);
    void SortGroups();

    TVertex* GetVertexArray() const { return m_vertexP ? *m_vertexP : nullptr; }
    TVertex*** GetVertexArrayPointer() { return &m_vertexP; }
    int GetVertexNumber() const { return m_nbVertex; }
    int GetGroupsNumber() const { return m_nbGroups; }
    TFace* GetGroupFacesArray(unsigned short group) const { return group < m_nbGroups ? m_faceGroups[group] : nullptr; }
    int GetGroupFacesNumber(unsigned short group) const { return group < m_nbGroups ? m_nbGroupFaces[group] : 0; }
    bool HasVColor() const { return (m_baseFlags & FLAG_VCOLOR) != 0; }
    bool HasLists() const { return m_pListBuffer != nullptr; }
    bool HasIndexLists() const { return m_OGL_Vtx != nullptr; }
    // The index lists cannot be built (a group outgrows the scratch, or a triangle
    // names a vertex the mesh lacks): the mesh draws without them from now on.
    bool ListsFailed() const { return m_bListsFailed; }
    // The vertex array holds the vertices the triangles index (false while a
    // shared list is missing or smaller than this mesh).
    bool VerticesUsable() const;
    int GetMinX() const { return m_nMinX; }
    int GetMaxX() const { return m_nMaxX; }
    int GetMinY() const { return m_nMinY; }
    int GetMaxY() const { return m_nMaxY; }
    int GetMinZ() const { return m_nMinZ; }
    int GetMaxZ() const { return m_nMaxZ; }

private:
    struct TGroupBlock;
    // Allocates a group block (see m_faceGroups) of `groups` groups of counts[g]
    // default triangles; false when it cannot be allocated.
    static bool NewGroupBlock(int groups, const u16* counts, bool alpha, TGroupBlock& b);
    static void DeleteGroupBlock(TFace** table, const u16* counts, int groups);
    void SetGroups(const TGroupBlock& b, int groups);
    void FreeGroups();
    bool NewIndexLists();
    void FreeIndexLists();
    bool MarkListsFailed();
    // First-frame position table of a morph mesh (s16 x, y, z per vertex), or null.
    static const s16* FirstFrame(OLD_MORPHANI* data, int meshIdx, int* nv);
};

// Scratch arrays shared by every mesh while OpenGL arrays are built and while
// meshes without arrays are drawn. Bounds are checked.
enum { MESH_SCRATCH_SIZE = 30000 };

class CMesh {
public:
    enum { RF_TRANSPARENCY_SHIFT = 12, RF_TRANSPARENCY_MASK = 0x1F, RF_CULL = 1 << 25 };
    enum { SCENE_ID_WIDE_SPHERE = 2521, WIDE_SPHERE_EXTRA = 200 };

    int m_CustomTex;
    CBaseMesh* m_baseMesh;
    u8 m_nbTexGroups;
    TTexture*** m_pTextureGroups;
    u16* m_texIdGroups;
    u8* m_alphaValueGroups;
    s16 m_scale;
    int m_idSceneObj;
    s16 m_min_x, m_min_y, m_min_z, m_max_x, m_max_y, m_max_z;
    u32 m_meshFlags;
    int m_renderFlags;
    u8 m_forceMtlId;
    int m_ambient_r, m_ambient_g, m_ambient_b;
    CAniMgr* m_pAnimation;
    s16 m_meshId;
    int m_limits_MinX, m_limits_MaxX;

    static s16 s_vtx[MESH_SCRATCH_SIZE * 3];
    static float s_uv[MESH_SCRATCH_SIZE * 2];
    static u8 s_color[MESH_SCRATCH_SIZE * 4];
    static u16 s_indices[MESH_SCRATCH_SIZE];
    static int s_num_vtx;
    static int s_num_indices;

    explicit CMesh(short id);
    virtual ~CMesh();

    int init(CBaseMesh* bMesh);
    virtual int render(CLib3D* pLib3D, unsigned int rFlags, signed char UseBBTest, int depthValue, int idInstance,
                       int CustomTex, int ScheneId);
    virtual int renderAlpha(CLib3D* pLib3D);
    virtual void SetTextures(int dbgOut);
    virtual void SetTexture(TTexture** tex, int id_to_replace);
    virtual void markUsedTextures();
    virtual void ReplaceTexture(int mtlId, int textId);

    // Builds now the index lists that the first draw would build (static meshes,
    // and animated sub-meshes drawn from a pose), so that no frame pays for it.
    void PrepareIndexLists();
    void setBoundingBox(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z);
    void setMeshFlag(unsigned int flag) { m_meshFlags |= flag & ~0xFFFu; }
    void clearMeshFlag(unsigned int flag) { m_meshFlags &= ~(flag & ~0xFFFu); }
    void setMeshOwnerInfo(unsigned short owner) { m_meshFlags = (m_meshFlags & ~0xFFFu) | (owner & 0xFFFu); }
    void SetXLimits(int MinX, int MaxX) { m_limits_MinX = MinX; m_limits_MaxX = MaxX; }
    void ClearXLimits() { m_limits_MinX = m_limits_MaxX = 0; }
    bool IsGroupVisible(int grp) const;

    TVertex* GetVertexArray() const { return m_baseMesh ? m_baseMesh->GetVertexArray() : nullptr; }
    int GetVertexNumber() const { return m_baseMesh ? m_baseMesh->GetVertexNumber() : 0; }
    TVertex*** GetVertexArrayPointer() { return m_baseMesh ? m_baseMesh->GetVertexArrayPointer() : nullptr; }

private:
    // A group is transparent when its texture has alpha or its alpha value is below 128.
    bool IsGroupTransparent(int grp) const;
    TTexture* GroupTexture(int grp) const;
    // The single group of a material, or -1.
    int FindGroupOfMaterial(int mtl) const;
    // Asks the player for the pose; true when its transform must be applied.
    bool UpdateFromAnimation(int mtl);
    // Draws a group with the current texture and matrix. Vertex alpha is the given
    // one where the vertices are built for this draw, and opaque where the base
    // mesh's index lists are used, unless fadeVertices asks for the given one there too.
    void DrawGroup(int grp, u8 alpha, bool fadeVertices);
    static void DrawScratch(int count);
};

// Index of an equal scratch vertex, or of a new one; -1 when the scratch is full.
int AddTmpVertex(unsigned short X, unsigned short Y, unsigned short Z, float U, float V, unsigned char R,
                 unsigned char G, unsigned char B);
// Sorts entries l..r of mapp by decreasing zvals[mapp[i]].
void QuickSortValues(int l, int r, int* zvals, int* mapp);
