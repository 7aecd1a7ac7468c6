// The 3D renderer front end over OpenGL ES 1.1: the camera, the matrix stack,
// projection and culling on the 480x320 logical screen, fog, immediate triangles,
// and the tables of the software triangle pipeline (Lib3D_Render.cpp).
#pragma once
#include "common/Types.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Face.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Vertex.h"

#include "Lib3D/Texture.h"

class StoragePack;

// Edge accumulator of the software pipeline.
struct LineParam {
    int x, h, u, v;
    union { int U; int r; };
    union { int V; int g; };
    int b;
    void Substact(int n, const LineParam& d);
    void SubstactRGB(int n, const LineParam& d);
    void SubstactUV(int n, const LineParam& d);
};

// A clip intersection: camera-space position plus corner attributes.
class MidPoint : public Vector3d {
public:
    u16 u, v;
    u8 r8, g8, b8, l8;
    MidPoint() : u(0), v(0), r8(0), g8(0), b8(0), l8(0) {}
};

// A face corner seen by the clipper: assignment writes the position into the
// camera-space position of the corner's own vertex and keeps the vertex pointer.
class VertexUV : public TVxuv {
public:
    VertexUV& operator=(const VertexUV& o);
    VertexUV& operator=(const MidPoint& o);
};

class CLib3D {
public:
    enum { MATRIX_STACK_SIZE = 8, SUB_VERTICES = 192, SUB_FACES = 64, INV_TABLE_SIZE = 65568 };
    // The field of view the game camera starts with (degrees).
    enum { START_FOV = 30 };
    // Bytes of the checkpoint record.
    enum { RECORD_SIZE = 76 };

    typedef void (CLib3D::*RenderFn)(TFace*);
    typedef void (CLib3D::*RasterizeFn)(TVxuv*, TVxuv*, TVxuv*);
    typedef void (CLib3D::*ScanLineFn)(LineParam&, LineParam&, int, int, int&, int&);

    u32 opengl_fog;
    u32 VAL_FOG_COLOR;
    u32 VAL_FOG_COLOR_U16;
    bool renederingToTexture;
    bool m_bFogEnabled;
    int m_mode; // 0 perspective, 1 orthographic
    int m_screen_width, m_screen_height;
    u8 b_use_fog;
    int m_viewport_ox, m_viewport_oy;
    int m_viewport_x, m_viewport_y, m_viewport_width, m_viewport_height;
    CMatrixStack m_matrixStack;
    bool m_bMatrixOverflowLogged = false;
    CCamera* m_camera;
    int m_fov_angle;
    int m_distToNear;
    int frustumBottomY, frustumBottomZ, frustumLeftX, frustumLeftZ;
    TFace* solidFaces;
    TFace* transparentFaces;
    int m_fogCurrentAmount;
    int polygonOffset;
    TVertex* m_subVertexList;
    TFace** m_subFaceList;
    int m_subFaceListSize;
    TTexture* m_bindTexture;
    const TTextureParam* m_bindTextureParam;
    int m_dz, m_dh, m_du, m_dv, m_dr, m_dg, m_db, m_df;
    LineParam deltaAC, valAC, deltaBC, valBC, deltaAB, valAB;
    ScanLineFn pfScanLine, pfScanLineZ;
    ScanLineFn pfScanLineList[17];
    RenderFn pfRenderList[2];
    RasterizeFn pfRasterizeList[7];
    int m_invTableW32[INV_TABLE_SIZE];
    u32 m_currentModAlpha;
    u32 m_val_fog_near_cm_ds, m_val_fog_far_cm_ds;
    int m_start_intensity, m_current_start_intensity, m_desired_start_intensity;
    int m_first_intensity, m_current_first_intensity, m_desired_first_intensity;
    int m_first_distance;
    int m_second_intensity, m_current_second_intensity, m_desired_second_intensity;
    int m_second_distance;
    int m_initial_color, m_desired_color;
    int m_current_step, m_total_steps;
    int m_counter;

    CLib3D();
    ~CLib3D();
    int initLib3D();

    void SetRenderTarget(u16* buffer, u32 x, u32 y, u32 w, u32 h);
    void SetViewport(int x, int y, int w, int h);
    // Degrees; values below 1 are taken as 1.
    void SetFOV(int degrees);
    int GetFovDistToAngle(int d) const;
    int GetFovAngleToDist(int a) const;
    void BeginRendering(int w, int h, bool drawInTexture);
    void ClearZBuffer(u16);

    CCamera* getCamera() { return m_camera; }
    CMatrix44* CurrentMatrix() const { return m_matrixStack.CurrentMatrix(); }
    // Logs the first push beyond the stack's capacity (a caller nests too deep).
    CMatrix44* PushMatrix();
    CMatrix44* PopMatrix() { return m_matrixStack.PopMatrix(); }

    void TransformVertex(TVertex* v) const;
    void TransformVertex(TVertex* v, int shift) const;
    void DefProjection(const Vector3d* src, Vector3d* dst) const;
    void DefProjectionNear(const Vector3d* src, Vector3d* dst, int shift) const;
    void DefProjectionFar(const Vector3d* src, Vector3d* dst) const;
    int InvRhTable(int i) const;
    int sphereInFrustum(int cx, int cy, int cz, int radius) const;
    bool IsBBVisible(TVertex* min, TVertex* max) const;
    void GetScreenPosition(int x, int y, int z, int* sx, int* sy) const;

    void setFogColor(u32 argb);
    float getFogColorR() const { return ((opengl_fog >> 16) & 0xFF) / 256.0f; }
    float getFogColorG() const { return ((opengl_fog >> 8) & 0xFF) / 256.0f; }
    float getFogColorB() const { return (opengl_fog & 0xFF) / 256.0f; }
    float getFogColorA() const { return ((opengl_fog >> 24) & 0xFF) / 256.0f; }
    void TransformFogForWindows();

    void SetCurrentAlpha(u32 a) { m_currentModAlpha = a <= 30 ? a : 31; }
    void SetMode(int mode) { m_mode = mode; }
    void RenderNow(TFace* f);
    void RenderFaceNow(TVertex* a, TVertex* b, TVertex* c, u8 r, u8 g, u8 bl, s8 last);
    void setCurrentTexture(TTexture** t);

    // The alpha pass's texture environment: colour = texture x primary colour,
    // alpha = texture alpha x the environment colour's alpha; and back to MODULATE.
    static void BeginAlphaPassTexEnv();
    static void EndAlphaPassTexEnv();

    int SaveLib3dState(StoragePack* pack);
    void LoadLib3dState(StoragePack* pack);
    // The checkpoint record, field by field, little-endian (RECORD_SIZE bytes).
    void WriteRecord(u8* out) const;
    void ReadRecord(const u8* in);

    void FilterScreen(u8 type, u32, u32, u32, u32) {}

    // Software pipeline (Lib3D_Render.cpp, Lib3D_DrawTri.cpp); no drawing path uses it.
    void RenderFace(TFace* f);
    void RenderPSprite(TFace* f);
    void ClipByPlaneZ0(TFace* f);
    void ClipByPlaneXZ(TFace* f, int nx, int nz);
    void ClipByPlaneYZ(TFace* f, int ny, int nz);
    void ClipFace(TFace* f, int* dots);
    void DrawFace(TFace* f, u32 faceFlags);
    bool PrepareFace(TFace* f, TVxuv** sorted);
    void DrawTri_RGB(TVxuv* a, TVxuv* b, TVxuv* c);
    void DrawTri_RGB_UV(TVxuv* a, TVxuv* b, TVxuv* c);
    void DrawTri_RGB_UVz(TVxuv* a, TVxuv* b, TVxuv* c);
    void DrawTri_UV(TVxuv* a, TVxuv* b, TVxuv* c);
    void DrawTri_UVz(TVxuv* a, TVxuv* b, TVxuv* c);
    void DrawPSprite(TVxuv*, TVxuv*, TVxuv*) {}
    void DrawPSpriteBlend(TVxuv*, TVxuv*, TVxuv*) {}
    void DrawPSpriteBlendAdd(TVxuv*, TVxuv*, TVxuv*) {}
    void DrawPSpriteBlendSub(TVxuv*, TVxuv*, TVxuv*) {}
    // The scan-line fillers produce no pixels.
    void DrawScanLineNone(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineRgbBlend(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineRgb(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineRgbUV(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineRgbUVz(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineTranspRgbUV(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineTranspRgbUVz(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineBlendM(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineBlendMZ(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineBlendTranspM(LineParam&, LineParam&, int, int, int&, int&) {}
    void DrawScanLineBlendTranspMZ(LineParam&, LineParam&, int, int, int&, int&) {}
    // Ids outside the table select no filler.
    void setCurrentScanline(int i);
    void setCurrentScanlineZ(int i);
    // The reciprocal table, index clamped into the table.
    int InverseTable(int i) const { return InvRhTable(i); }
    static int InterpolateShift16(int a, int b, int k) { return a + (((b - a) * k) >> 14); }
    void RenderMeshOTFaceFast(class CMesh*) {}
    void SetPolygonOffset(int o) { polygonOffset = -(o >> 4); }

private:
    void FillDispatchTables();
    RasterizeFn RasterizerOf(const TFace* f) const;
    // Shared triangle set-up of the five variants (attributes chosen by mask).
    void SetupTriangle(TVxuv* a, TVxuv* b, TVxuv* c, int attribs);
    void DrawImmediate(const Vector3d* pos[3], const float uv[6], const u8 rgb[9]);
};
