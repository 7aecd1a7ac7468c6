/*
 * Drives rendering through CLib3D. Construction sets fog defaults; initLib3D then builds the
 * matrix stack, the camera, the field of view, a pool of 64 sub-faces, the reciprocal table and
 * the dispatch tables, and SetRenderTarget or SetViewport fix the screen area. Each frame,
 * BeginRendering sets the GL projection and resets the stack to the camera matrix. After that,
 * vertices go through TransformVertex and DefProjection for clipping masks and screen positions,
 * or triangles go straight to OpenGL through RenderNow and DrawImmediate. WriteRecord and
 * ReadRecord store and restore the fog state, and ReadRecord derives the fog distances again.
 */
#include "Lib3D/Lib3D.h"
#include "osp/Log.h"
#include "Lib3D/GX_Math.h"
#include "common/LeBytes.h"
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <cmath>

namespace {
// Display size: the GL projection always has this aspect.
const int DISPLAY_W = 800, DISPLAY_H = 480;
// Logical screen: the viewport starts at this size, SetRenderTarget forces it, and IsBBVisible
// tests projected corners against it.
const int LOGICAL_W = 480, LOGICAL_H = 320;
// Fog distance used when neither distance is set, and the cap on the far distance.
const u32 DEFAULT_FOG_DISTANCE = 6000;
} // namespace

CLib3D::CLib3D()
    : opengl_fog(0), VAL_FOG_COLOR(0), VAL_FOG_COLOR_U16(0), renederingToTexture(false), m_bFogEnabled(false),
      m_mode(0), m_screen_width(0), m_screen_height(0), b_use_fog(0), m_viewport_ox(0), m_viewport_oy(0),
      m_viewport_x(0), m_viewport_y(0), m_viewport_width(LOGICAL_W), m_viewport_height(LOGICAL_H),
      m_camera(nullptr), m_fov_angle(0), m_distToNear(0), frustumBottomY(0), frustumBottomZ(0), frustumLeftX(0),
      frustumLeftZ(0), solidFaces(nullptr), transparentFaces(nullptr), m_fogCurrentAmount(256), polygonOffset(0),
      m_subVertexList(nullptr), m_subFaceList(nullptr), m_subFaceListSize(0), m_bindTexture(nullptr),
      m_bindTextureParam(nullptr), m_dz(0), m_dh(0), m_du(0), m_dv(0), m_dr(0), m_dg(0), m_db(0), m_df(0),
      deltaAC(), valAC(), deltaBC(), valBC(), deltaAB(), valAB(), pfScanLine(nullptr), pfScanLineZ(nullptr),
      pfScanLineList(), pfRenderList(), pfRasterizeList(), m_invTableW32(), m_currentModAlpha(0),
      m_val_fog_near_cm_ds(0), m_val_fog_far_cm_ds(0), m_start_intensity(0), m_current_start_intensity(0),
      m_desired_start_intensity(0), m_first_intensity(0), m_current_first_intensity(0), m_desired_first_intensity(0),
      m_first_distance(0), m_second_intensity(0), m_current_second_intensity(0), m_desired_second_intensity(0),
      m_second_distance(0), m_initial_color(0), m_desired_color(0), m_current_step(0), m_total_steps(0), m_counter(0)
{
    // All the fog fields are still zero here, so near and far both start at 6000.
    TransformFogForWindows();
}

CLib3D::~CLib3D()
{
    // Entries of the face list may still be null after a failed initLib3D; deleting null is a
    // no-op, so this loop handles that case.
    delete m_camera;
    m_camera = nullptr;
    if (m_subFaceList) {
        for (int i = 0; i < SUB_FACES; ++i)
            delete m_subFaceList[i];
        delete[] m_subFaceList;
        m_subFaceList = nullptr;
    }
    delete[] m_subVertexList;
    m_subVertexList = nullptr;
}

CMatrix44* CLib3D::PushMatrix()
{
    CMatrix44* m = m_matrixStack.PushMatrix();
    // Logged once per CLib3D, because the flag is never cleared; the push still returns what the
    // stack gives.
    if (m_matrixStack.Overflow() > 0 && !m_bMatrixOverflowLogged) {
        m_bMatrixOverflowLogged = true;
        AppLogException("matrix stack full (%d entries): deeper transforms use a spare entry", MATRIX_STACK_SIZE);
    }
    return m;
}

int CLib3D::initLib3D()
{
    m_mode = 0;
    b_use_fog = 1;
    // A stack failure returns before anything is allocated.
    int rc = m_matrixStack.InitMatrixStack(MATRIX_STACK_SIZE);
    if (rc < 0)
        return rc;
    // Each allocation is guarded, so calling initLib3D again reuses the existing camera and pools.
    if (!m_camera)
        m_camera = new CCamera();
    if (!m_camera)
        return -1;
    // SetFOV reads the current viewport height; unless a viewport was set earlier, this is the
    // constructor's 480x320.
    SetFOV(START_FOV);

    if (!m_subVertexList)
        m_subVertexList = new TVertex[SUB_VERTICES];
    if (!m_subVertexList)
        return -1;
    if (!m_subFaceList) {
        m_subFaceList = new TFace*[SUB_FACES];
        if (!m_subFaceList)
            return -1;
        // All entries are nulled first, so a failure part way leaves only valid or null pointers
        // for the destructor.
        for (int i = 0; i < SUB_FACES; ++i)
            m_subFaceList[i] = nullptr;
        for (int i = 0; i < SUB_FACES; ++i) {
            m_subFaceList[i] = new TFace();
            if (!m_subFaceList[i])
                return -1;
            // Face i owns vertices 3i to 3i+2; 64 faces use exactly the 192 pool vertices.
            m_subFaceList[i]->SetVectorsABC(&m_subVertexList[3 * i], &m_subVertexList[3 * i + 1],
                                            &m_subVertexList[3 * i + 2]);
        }
    }

    // Entry j is 2^22 / j (j = 1024 gives 4096); entries 0 and 1 share 2^22 so no lookup divides
    // by zero.
    m_invTableW32[0] = m_invTableW32[1] = 4194304;
    for (int j = 2; j < INV_TABLE_SIZE; ++j)
        m_invTableW32[j] = 4194304 / j;
    FillDispatchTables();
    // 31 is full opacity on the 0 to 31 scale that DrawImmediate maps to 255.
    m_currentModAlpha = 31;
    return 0;
}

void CLib3D::SetRenderTarget(u16*, u32 x, u32 y, u32 w, u32 h)
{
    // The buffer argument is ignored; the screen is always the logical size.
    m_screen_width = LOGICAL_W;
    m_screen_height = LOGICAL_H;
    SetViewport((int)x, (int)y, (int)w, (int)h);
}

void CLib3D::SetViewport(int x, int y, int w, int h)
{
    m_viewport_x = x;
    m_viewport_y = y;
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    // The origin is the centre of the requested size, taken before clipping, so a clipped viewport
    // keeps the unclipped centre: x = 400 and w = 200 on a 480-wide screen give origin 100 and
    // width 80.
    m_viewport_ox = w >> 1;
    m_viewport_oy = h >> 1;
    if (x + w > m_screen_width)
        w = m_screen_width - x;
    if (h + y > m_screen_height)
        h = m_screen_height - y;
    m_viewport_width = w < 0 ? 0 : w;
    m_viewport_height = h < 0 ? 0 : h;
}

void CLib3D::SetFOV(int degrees)
{
    // Half the angle must have a non-zero sine: keep the view between 1 and 179 degrees.
    if (degrees < 1)
        degrees = 1;
    if (degrees > 179)
        degrees = 179;
    // Degrees to 4096-per-turn units, truncated: 30 degrees gives 122880 / 360 = 341.
    int a = (degrees << 12) / 360;
    // The distance and the planes are recomputed only when the angle changes, so a viewport
    // resized after SetFOV keeps the old values until the field of view changes.
    if (a == m_fov_angle)
        return;
    m_fov_angle = a;
    int h = a >> 1;
    int s = Sinus(h), c = Cosinus(h);
    // Pixels from the eye to the projection plane, half the height over tan of the half angle: 30
    // degrees on a 320-high viewport gives roughly 600.
    m_distToNear = ((c * m_viewport_height) >> 1) / s;
    int halfH = m_viewport_height >> 1, halfW = m_viewport_width >> 1;
    // Slopes of the top and side planes, each turned into a unit normal (-t, 1) / sqrt(t^2 + 1) in
    // Q14, passing through the eye.
    float ty = (float)(m_distToNear - 4) / (float)(halfH > 0 ? halfH : 1);
    float tx = (float)(m_distToNear - 4) / (float)(halfW > 0 ? halfW : 1);
    float ny = (float)std::sqrt((double)(ty * ty + 1));
    float nx = (float)std::sqrt((double)(tx * tx + 1));
    frustumBottomY = -(int)(ty * 16384 / ny + 0.5f);
    frustumBottomZ = (int)(16384 / ny + 0.5f);
    frustumLeftX = -(int)(tx * 16384 / nx + 0.5f);
    frustumLeftZ = (int)(16384 / nx + 0.5f);
}

int CLib3D::GetFovDistToAngle(int d) const
{
    return d >= 0 ? Atan2i(m_distToNear, d) : -Atan2i(m_distToNear, -d);
}

int CLib3D::GetFovAngleToDist(int a) const
{
    int c = Cosinus(a);
    return c == 0 ? 0x7FFF : Sinus(a) * m_distToNear / c;
}

void CLib3D::BeginRendering(int w, int h, bool)
{
    if (renederingToTexture)
        glViewport(0, 0, w, h);
    else
        glViewport(0, 0, DISPLAY_W, DISPLAY_H);
    // Half height at the near plane 64 is 64 x tan(half angle), converted to radians by pi / 2048;
    // the width uses the 800x480 display aspect, not the logical one.
    float a = tanf((float)m_fov_angle * 0.5f * (float)M_PI / 2048.0f) * 64.0f;
    float c = a * DISPLAY_W / DISPLAY_H;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Near 64 and far 7000 match the depth limits TransformVertex tests.
    glFrustumf(-c, c, -a, a, 64, 7000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Every later push starts from the camera transform loaded into the bottom entry.
    CMatrix44* bottom = m_matrixStack.ResetStack();
    if (bottom && m_camera)
        bottom->Load(m_camera->GetMatrix());
    ++m_counter;
    // This only empties the face lists; no depth buffer is touched.
    ClearZBuffer(0xFFFF);
}

void CLib3D::ClearZBuffer(u16)
{
    solidFaces = nullptr;
    transparentFaces = nullptr;
}

void CLib3D::TransformVertex(TVertex* v) const
{
    v->ClearVMask();
    const CMatrix44* M = CurrentMatrix();
    // z is computed first; the shifted overload relies on this to reject a vertex before computing
    // x and y.
    M->TransformVectorz(&v->InitialPos, &v->WorldTPos);
    M->TransformVectorxy(&v->InitialPos, &v->WorldTPos);
}

void CLib3D::TransformVertex(TVertex* v, int shift) const
{
    v->ClearVMask();
    const CMatrix44* M = CurrentMatrix();
    M->TransformVectorz(&v->InitialPos, &v->WorldTPos, shift);
    // Depth in whole units, negative in front of the camera. Mask bit 32 means beyond the depth
    // range, and x and y are then left uncomputed.
    int depth = v->WorldTPos.z >> 4;
    if (depth > 4000 || depth < -6999) {
        v->AddVMask(32);
        return;
    }
    M->TransformVectorxy(&v->InitialPos, &v->WorldTPos, shift);
    // Bit 16 means nearer than the near plane; bits 1 and 2 are the side planes and 4 and 8 the
    // bottom and top, with the opposite plane tested by flipping the sign of the x or y term.
    if (depth >= -63)
        v->AddVMask(16);
    int X = v->WorldTPos.x >> 4, Y = v->WorldTPos.y >> 4;
    if (depth * frustumLeftZ + X * frustumLeftX > 0)
        v->AddVMask(2);
    if (depth * frustumLeftZ - X * frustumLeftX > 0)
        v->AddVMask(1);
    if (depth * frustumBottomZ + Y * frustumBottomY > 0)
        v->AddVMask(8);
    if (depth * frustumBottomZ - Y * frustumBottomY > 0)
        v->AddVMask(4);
    v->ScreenPos.z = 0;
}

int CLib3D::InvRhTable(int i) const
{
    // Indices are clamped at both ends, so any input gives a table entry.
    if (i <= 0)
        return m_invTableW32[0];
    if (i > INV_TABLE_SIZE - 1)
        return m_invTableW32[INV_TABLE_SIZE - 1];
    return m_invTableW32[i];
}

void CLib3D::DefProjection(const Vector3d* src, Vector3d* dst) const
{
    if (m_mode == 1) {
        // Orthographic mode scales by 1/16 and moves the centre by 240 and 160, half the logical
        // screen; depth becomes -z / 256 + 64.
        dst->x = m_viewport_ox - 240 + ((src->x << 8) >> 12);
        dst->y = m_viewport_oy - 160 - ((src->y << 8) >> 12);
        dst->z = ((-src->z) >> 8) + 64;
        return;
    }
    // Depth is in units of 16. Points beyond 512 use the far path; nearer points get a larger
    // shift the closer they are: z = -100 first passes the -64 limit, so shift 3.
    int z = src->z >> 4;
    if (z < -512) {
        DefProjectionFar(src, dst);
        return;
    }
    static const int bandLimit[] = {-256, -128, -64, -32, -16, -8};
    for (int shift = 1; shift <= 6; ++shift) {
        if (z < bandLimit[shift - 1]) {
            DefProjectionNear(src, dst, shift);
            return;
        }
    }
    // Nearer than 8 units or behind the camera: projected as if 8 units ahead.
    Vector3d moved(src->x, src->y, -128);
    // -128 is 8 units after the shift by 4, the nearest depth the bands handle.
    DefProjectionNear(&moved, dst, 6);
}

void CLib3D::DefProjectionNear(const Vector3d* src, Vector3d* dst, int shift) const
{
    int x = src->x, y = src->y;
    dst->z = (-src->z) >> 4;
    // The shift cancels out: k x x >> (16 - shift) equals x x distToNear / -z. The shift only
    // keeps the table index large enough for precision.
    int k = (InvRhTable((-src->z) << shift) * m_distToNear) >> 6;
    dst->x = m_viewport_ox + ((k * x) >> (16 - shift));
    dst->y = m_viewport_oy - ((k * y) >> (16 - shift));
}

void CLib3D::DefProjectionFar(const Vector3d* src, Vector3d* dst) const
{
    int x = src->x, y = src->y;
    int depth = (-src->z) >> 4;
    if (depth > INV_TABLE_SIZE - 1)
        depth = INV_TABLE_SIZE - 1;
    dst->z = depth;
    // Depth is clamped to the table end; (k x (x >> 4)) >> 16 again gives x x distToNear / -z.
    int k = (m_invTableW32[depth] * m_distToNear) >> 6;
    dst->x = m_viewport_ox + ((k * (x >> 4)) >> 16);
    dst->y = m_viewport_oy - ((k * (y >> 4)) >> 16);
}

int CLib3D::sphereInFrustum(int cx, int cy, int cz, int r) const
{
    // cz - r is the farthest point; if even that is nearer than -63 the whole sphere is in front
    // of the near plane. Returns 0 when culled and 1 when possibly visible.
    if (cz + r < -8000 || cz - r >= -63)
        return 0;
    // Signed distances to the Q14 plane normals, brought back to units by the shift by 14.
    int a = (cz * frustumLeftZ) >> 14, b = (cx * frustumLeftX) >> 14;
    if (a + b > r || a - b > r)
        return 0;
    a = (cz * frustumBottomZ) >> 14;
    b = (cy * frustumBottomY) >> 14;
    if (a + b > r || a - b > r)
        return 0;
    return 1;
}

bool CLib3D::IsBBVisible(TVertex* mn, TVertex* mx) const
{
    int left = 0, right = 0, above = 0, below = 0;
    // Bits 0, 1 and 2 of i choose the x, y and z of each corner. Any corner on screen returns
    // true; the box is rejected only when all eight corners lie beyond the same screen edge.
    for (int i = 0; i < 8; ++i) {
        TVertex corner;
        corner.Init(i & 1 ? mx->InitialPos.x : mn->InitialPos.x, i & 2 ? mx->InitialPos.y : mn->InitialPos.y,
                    i & 4 ? mx->InitialPos.z : mn->InitialPos.z);
        TransformVertex(&corner);
        Vector3d s;
        DefProjection(&corner.WorldTPos, &s);
        if (s.x >= 0 && s.x <= LOGICAL_W && s.y >= 0 && s.y <= LOGICAL_H)
            return true;
        left += s.x < 0;
        right += s.x > LOGICAL_W;
        above += s.y < 0;
        below += s.y > LOGICAL_H;
    }
    return !(left == 8 || right == 8 || above == 8 || below == 8);
}

void CLib3D::GetScreenPosition(int x, int y, int z, int* sx, int* sy) const
{
    TVertex v;
    v.Init(x, y, z);
    TransformVertex(&v);
    Vector3d s;
    DefProjection(&v.WorldTPos, &s);
    *sx = s.x;
    *sy = s.y;
}

void CLib3D::setFogColor(u32 argb)
{
    opengl_fog = argb;
    // Keeps the top 5 bits of each channel: red goes to bits 0 to 4 in both forms, blue to bits 10
    // to 14, and green to bits 21 to 25 in the wide form or bits 5 to 9 in the 16-bit one.
    VAL_FOG_COLOR = ((argb >> 19) & 0x1F) | ((argb & 0xF800) << 10) | ((argb & 0xF8) << 7);
    VAL_FOG_COLOR_U16 = ((argb >> 19) & 0x1F) | ((argb & 0xF800) >> 6) | ((argb & 0xF8) << 7);
}

void CLib3D::TransformFogForWindows()
{
    // Distances are multiplied by 1000; first 2 and second 9 give near 2000 and far 9000, which is
    // capped to 6000. Near is then kept at or below far.
    if (m_first_distance != 0 || m_second_distance != 0) {
        m_val_fog_near_cm_ds = (u32)(m_first_distance * 1000);
        m_val_fog_far_cm_ds = (u32)(m_second_distance * 1000);
    } else {
        m_val_fog_near_cm_ds = m_val_fog_far_cm_ds = DEFAULT_FOG_DISTANCE;
    }
    if (m_val_fog_far_cm_ds > DEFAULT_FOG_DISTANCE)
        m_val_fog_far_cm_ds = DEFAULT_FOG_DISTANCE;
    if (m_val_fog_near_cm_ds > m_val_fog_far_cm_ds)
        m_val_fog_near_cm_ds = m_val_fog_far_cm_ds;
}

void CLib3D::DrawImmediate(const Vector3d* pos[3], const float uv[6], const u8 rgb[9])
{
    // Immediate draws share three static entries instead of allocating.
    static GLshort s_vtx[3 * 3];
    static GLfloat s_uv[3 * 2];
    static GLubyte s_color[3 * 4];
    static const GLushort s_indices[3] = {0, 1, 2};
    // 0 to 31 scaled to 0 to 255: 31 gives 255 and 15 gives 123.
    u8 alpha = (u8)(m_currentModAlpha * 255u / 31u);
    for (int i = 0; i < 3; ++i) {
        s_vtx[i * 3 + 0] = (GLshort)pos[i]->x;
        s_vtx[i * 3 + 1] = (GLshort)pos[i]->y;
        s_vtx[i * 3 + 2] = (GLshort)pos[i]->z;
        s_uv[i * 2 + 0] = uv[i * 2 + 0];
        s_uv[i * 2 + 1] = uv[i * 2 + 1];
        s_color[i * 4 + 0] = rgb[i * 3 + 0];
        s_color[i * 4 + 1] = rgb[i * 3 + 1];
        s_color[i * 4 + 2] = rgb[i * 3 + 2];
        s_color[i * 4 + 3] = alpha;
    }
    // Replaces the model-view matrix on every draw with the current stack entry.
    glLoadMatrixf(CurrentMatrix()->GetGLMatrix());
    glVertexPointer(3, GL_SHORT, 0, s_vtx);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, s_color);
    glTexCoordPointer(2, GL_FLOAT, 0, s_uv);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, s_indices);
}

void CLib3D::RenderNow(TFace* f)
{
    if (!f || !f->VxA || !f->VxB || !f->VxC)
        return;
    // Corners reach OpenGL in the order B, A, C.
    const Vector3d* pos[3] = {f->VxB, f->VxA, f->VxC};
    // Texture coordinates 0 to 1023 become 0.0 to 1.0.
    const float k = 1.0f / 1023.0f;
    const float uv[6] = {f->uB * k, f->vB * k, f->uA * k, f->vA * k, f->uC * k, f->vC * k};
    const u8 rgb[9] = {f->rB, f->gB, f->bB, f->rA, f->gA, f->bA, f->rC, f->gC, f->bC};
    DrawImmediate(pos, uv, rgb);
}

void CLib3D::RenderFaceNow(TVertex* a, TVertex* b, TVertex* c, u8 r, u8 g, u8 bl, s8)
{
    const Vector3d* pos[3] = {&b->InitialPos, &a->InitialPos, &c->InitialPos};
    const float uv[6] = {0, 0, 1, 1, 0, 0};
    const u8 rgb[9] = {r, g, bl, r, g, bl, r, g, bl};
    DrawImmediate(pos, uv, rgb);
}

void CLib3D::BeginAlphaPassTexEnv()
{
    // Colour is texture times vertex colour; alpha is texture alpha times the alpha of the
    // constant environment colour, which is set elsewhere.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    // The ES default second alpha source is the primary colour, whose alpha is
    // always opaque in mesh arrays: the group fade lives in the constant colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void CLib3D::EndAlphaPassTexEnv()
{
    // Only the mode is restored; the combiner settings stay but are ignored under MODULATE.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CLib3D::WriteRecord(u8* out) const
{
    // 19 fields of 4 bytes make the 76-byte record; ReadRecord must read them in this same order.
    const u32 values[19] = {m_val_fog_near_cm_ds, m_val_fog_far_cm_ds,
                            (u32)m_start_intensity, (u32)m_current_start_intensity, (u32)m_desired_start_intensity,
                            (u32)m_first_intensity, (u32)m_current_first_intensity, (u32)m_desired_first_intensity,
                            (u32)m_first_distance, (u32)m_second_intensity, (u32)m_current_second_intensity,
                            (u32)m_desired_second_intensity, (u32)m_second_distance, (u32)m_initial_color,
                            (u32)m_desired_color, (u32)m_current_step, (u32)m_total_steps,
                            VAL_FOG_COLOR, VAL_FOG_COLOR_U16};
    for (u32 v : values)
        PutLE32(out, v);
}

void CLib3D::ReadRecord(const u8* in)
{
    // The two stored distances are overwritten by TransformFogForWindows below, which derives them
    // again from the first and second distances.
    m_val_fog_near_cm_ds = GetLE32(in);
    m_val_fog_far_cm_ds = GetLE32(in);
    int* fields[] = {&m_start_intensity, &m_current_start_intensity, &m_desired_start_intensity,
                     &m_first_intensity, &m_current_first_intensity, &m_desired_first_intensity,
                     &m_first_distance, &m_second_intensity, &m_current_second_intensity,
                     &m_desired_second_intensity, &m_second_distance, &m_initial_color,
                     &m_desired_color, &m_current_step, &m_total_steps};
    for (int* f : fields)
        *f = (int)GetLE32(in);
    // Only the packed colours are restored; opengl_fog, and with it the getFogColor values, keep
    // their current value.
    VAL_FOG_COLOR = GetLE32(in);
    VAL_FOG_COLOR_U16 = GetLE32(in);
    TransformFogForWindows();
}
