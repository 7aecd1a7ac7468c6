/*
 * A 2D batcher for OpenGL ES 1.x. paint2DModule and fillRect queue quads into parallel vertex,
 * colour, texture-coordinate, texture-id and blend arrays, and DrawCircle and DrawSolidRect queue
 * primitives. Flush2D sets up a 480x320 orthographic view, draws the quads in runs that share a
 * texture, then draws the primitives, and empties both queues. DrawQueuedSince draws and drops
 * only the tail of the quad queue. Init3D allocates the arrays and the shared index list.
 */
#include "Lib3DGL/Lib3DGL.h"
#include "Lib3D/GX_Math.h"
#include <GLES/gl.h>

Lib3DGL::Lib3DGL()
    : m_nColor2D(0), m_nNum2DQuads(0), m_pVtxBuffer2D(nullptr), m_pClrBuffer2D(nullptr), m_pTexBuffer2D(nullptr),
      m_pTexID(nullptr), m_pBlendingTexID(nullptr), m_pIndices(nullptr), m_primitives(nullptr), m_nPrimitives(0)
{
}

Lib3DGL::~Lib3DGL()
{
    FreeBuffers();
}

void Lib3DGL::FreeBuffers()
{
    delete[] m_pVtxBuffer2D;
    delete[] m_pClrBuffer2D;
    delete[] m_pTexBuffer2D;
    delete[] m_pTexID;
    delete[] m_pBlendingTexID;
    delete[] m_pIndices;
    delete[] m_primitives;
    m_pVtxBuffer2D = nullptr;
    m_pClrBuffer2D = nullptr;
    m_pTexBuffer2D = nullptr;
    m_pTexID = nullptr;
    m_pBlendingTexID = nullptr;
    m_pIndices = nullptr;
    m_primitives = nullptr;
}

bool Lib3DGL::Init3D()
{
    // Earlier buffers are freed first, so Init3D can run again.
    FreeBuffers();
    m_pVtxBuffer2D = new s16[MAX_QUADS * 4 * 2];
    m_pClrBuffer2D = new u8[MAX_QUADS * 4 * 4];
    m_pTexBuffer2D = new float[MAX_QUADS * 4 * 2];
    m_pTexID = new u32[MAX_QUADS];
    m_pBlendingTexID = new u8[MAX_QUADS];
    m_primitives = new PRIMITIVE[MAX_PRIMITIVES];
    // Kept in a local until every allocation has been checked.
    u16* indices = new u16[MAX_QUADS * 6];
    if (!m_pVtxBuffer2D || !m_pClrBuffer2D || !m_pTexBuffer2D || !m_pTexID || !m_pBlendingTexID || !m_primitives ||
        !indices) {
        delete[] indices;
        FreeBuffers();
        return false;
    }
    // Each quad's corners 4i..4i+3 become the triangles (0,1,2) and (0,2,3); for example, quad 2
    // gives 8,9,10,8,10,11. The u16 indices stay in range only while MAX_QUADS is at most 16384.
    for (int i = 0; i < MAX_QUADS; ++i) {
        u16 base = (u16)(4 * i);
        u16* q = indices + 6 * i;
        q[0] = base;
        q[1] = (u16)(base + 1);
        q[2] = (u16)(base + 2);
        q[3] = base;
        q[4] = (u16)(base + 2);
        q[5] = (u16)(base + 3);
    }
    m_pIndices = indices;
    m_nNum2DQuads = 0;
    m_nPrimitives = 0;
    return true;
}

void Lib3DGL::QueueQuad(int x, int y, int w, int h, unsigned int texId, const float* uv, bool blend)
{
    // When the queue is full, the quad is dropped without notice.
    if (!Ready() || m_nNum2DQuads >= MAX_QUEUED_QUADS)
        return;
    int q = m_nNum2DQuads++;
    s16* v = m_pVtxBuffer2D + q * 8;
    // Corners go top-left, top-right, bottom-right, bottom-left, and are stored as s16.
    const int corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    for (int i = 0; i < 8; ++i)
        v[i] = (s16)corners[i];
    u8* c = m_pClrBuffer2D + q * 16;
    for (int i = 0; i < 4; ++i) {
        // m_nColor2D is 0xAARRGGBB and is stored per vertex as R,G,B,A; for example, 0x4FFFFFFF
        // gives 255,255,255,79.
        c[i * 4 + 0] = (u8)(m_nColor2D >> 16);
        c[i * 4 + 1] = (u8)(m_nColor2D >> 8);
        c[i * 4 + 2] = (u8)m_nColor2D;
        c[i * 4 + 3] = (u8)(m_nColor2D >> 24);
    }
    float* t = m_pTexBuffer2D + q * 8;
    if (uv) {
        // uv is {u0, v0, u1, v1}, with u0 on the left and v0 on the top edge; an upside-down image
        // passes v0 greater than v1.
        const float coords[8] = {uv[0], uv[1], uv[2], uv[1], uv[2], uv[3], uv[0], uv[3]};
        for (int i = 0; i < 8; ++i)
            t[i] = coords[i];
    } else {
        for (int i = 0; i < 8; ++i)
            t[i] = 0;
    }
    m_pTexID[q] = texId;
    m_pBlendingTexID[q] = blend ? 1 : 0;
}

void Lib3DGL::fillRect(int x, int y, int w, int h)
{
    // Blends only when the current colour is not fully opaque.
    QueueQuad(x, y, w, h, 0, nullptr, (m_nColor2D >> 24) != 0xFF);
}

// The unnamed int argument is ignored.
void Lib3DGL::paint2DModule(int x, int y, int w, int h, unsigned int texId, float* uv, int, bool enableAlpha)
{
    QueueQuad(x, y, w, h, texId, uv, enableAlpha);
}

void Lib3DGL::QueuePrimitive(const primitive2D& p)
{
    if (!Ready() || m_nPrimitives >= MAX_PRIMITIVES)
        return;
    m_primitives[m_nPrimitives++] = p;
}

void Lib3DGL::DrawCircle(int x, int y, int radius, int color, float linew)
{
    QueuePrimitive(primitive2D{primitive2D::CIRCLE, x, y, radius, 0, color, linew});
}

void Lib3DGL::DrawSolidRect(int x, int y, int w, int h, int color)
{
    QueuePrimitive(primitive2D{primitive2D::SOLID_RECT, x, y, w, h, color, 0});
}

void Lib3DGL::Begin2DRendering()
{
    // The viewport is the 800x480 screen while the projection spans 480x320 units, with y growing
    // downward. 2D coordinates are therefore scaled by 5/3 horizontally and 3/2 vertically.
    glViewport(0, 0, 800, 480);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 480, 320, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Lib3DGL::Flush2D()
{
    Begin2DRendering();
    // Counts the draw calls of this flush; DrawQuads adds one per run.
    m_lastDrawCount = 0;
    if (!Ready())
        return;
    // Quads are drawn before primitives, so a flush's primitives appear above its quads.
    DrawQuads(0, m_nNum2DQuads);
    for (u32 i = 0; i < m_nPrimitives; ++i)
        DrawPrimitive(m_primitives[i]);
    End2DRendering();
    m_nNum2DQuads = 0;
    m_nPrimitives = 0;
}

void Lib3DGL::DrawQueuedSince(int first)
{
    if (!Ready() || first < 0 || first >= m_nNum2DQuads)
        return;
    Begin2DRendering();
    DrawQuads(first, m_nNum2DQuads);
    // The queue is cut back to first, so quads queued before first wait for the next Flush2D.
    m_nNum2DQuads = first;
}

void Lib3DGL::DrawQuads(int first, int last)
{
    if (first >= last)
        return;
    // Blending and texturing start on, matching the flags below, which change GL state only when a
    // run differs.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glVertexPointer(2, GL_SHORT, 0, m_pVtxBuffer2D);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_pClrBuffer2D);
    glTexCoordPointer(2, GL_FLOAT, 0, m_pTexBuffer2D);
    bool texturing = true, blending = true;
    int start = first;
    while (start < last) {
        int end = start + 1;
        // A run is the longest stretch with one texture id, and its blending comes from its first
        // quad; for example, ids 5,5,0,5 give three draws.
        while (end < last && m_pTexID[end] == m_pTexID[start])
            ++end;
        // Texture id 0 draws flat colour.
        if (m_pTexID[start] == 0) {
            if (texturing)
                glDisable(GL_TEXTURE_2D);
            texturing = false;
        } else {
            if (!texturing)
                glEnable(GL_TEXTURE_2D);
            texturing = true;
            glBindTexture(GL_TEXTURE_2D, m_pTexID[start]);
        }
        if (m_pBlendingTexID[start]) {
            if (!blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            blending = true;
        } else {
            if (blending)
                glDisable(GL_BLEND);
            blending = false;
        }
        // Six indices per quad, taken from the shared list at the run's first quad.
        glDrawElements(GL_TRIANGLES, 6 * (end - start), GL_UNSIGNED_SHORT, m_pIndices + 6 * start);
        ++m_lastDrawCount;
        start = end;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

void Lib3DGL::DrawPrimitive(primitive2D& prm)
{
    if (!Ready())
        return;
    // color is 0xAARRGGBB.
    u8 r = (u8)(prm.color >> 16), g = (u8)(prm.color >> 8), b = (u8)prm.color, a = (u8)((u32)prm.color >> 24);
    int points;
    if (prm.type == primitive2D::CIRCLE) {
        points = 32;
        // 32 points, 125 angle units apart, with x scaled by 0.9. They are written to the front of
        // the quad vertex and colour arrays as scratch; Flush2D calls this only after its quads
        // are drawn.
        for (int i = 0; i < points; ++i) {
            int angle = i * 125;
            int dx = (int)((double)prm.param_a * Cosinus(angle) * 0.9);
            m_pVtxBuffer2D[i * 2 + 0] = (s16)(prm.startX + (dx >> 12));
            m_pVtxBuffer2D[i * 2 + 1] = (s16)(prm.startY + ((prm.param_a * Sinus(angle)) >> 12));
        }
    } else if (prm.type == primitive2D::SOLID_RECT) {
        points = 4;
        // Same corner order as a queued quad, so the first six shared indices draw it as two
        // triangles.
        const int c[8] = {prm.startX, prm.startY, prm.startX + prm.param_a, prm.startY,
                          prm.startX + prm.param_a, prm.startY + prm.param_b, prm.startX, prm.startY + prm.param_b};
        for (int i = 0; i < 8; ++i)
            m_pVtxBuffer2D[i] = (s16)c[i];
    } else {
        return;
    }
    for (int i = 0; i < points; ++i) {
        m_pClrBuffer2D[i * 4 + 0] = r;
        m_pClrBuffer2D[i * 4 + 1] = g;
        m_pClrBuffer2D[i * 4 + 2] = b;
        m_pClrBuffer2D[i * 4 + 3] = a;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, m_pVtxBuffer2D);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_pClrBuffer2D);
    if (prm.type == primitive2D::CIRCLE) {
        // The line width is twice linewidth.
        glLineWidth(2 * prm.linewidth);
        glDrawArrays(GL_LINE_LOOP, 0, points);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_BLEND);
    } else {
        // The rectangle leaves the two arrays and blending enabled.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, m_pIndices);
    }
}
