// The 2D batcher: every 2D element of a frame is queued as a quad on the 480x320
// logical screen (or as a line primitive) and drawn in one flush, one draw call
// per run of quads with the same texture.
#pragma once
#include "common/Types.h"

struct primitive2D {
    enum { CIRCLE = 1, SOLID_RECT = 2 };
    int type;
    int startX, startY;
    int param_a; // radius, or rectangle width
    int param_b; // rectangle height
    int color;   // 0xAARRGGBB
    float linewidth;
};
typedef primitive2D PRIMITIVE;

class Lib3DGL {
public:
    enum { MAX_QUADS = 2000, MAX_QUEUED_QUADS = 1999, MAX_PRIMITIVES = 100 };

    u32 m_nColor2D;
    int m_nNum2DQuads;
    s16* m_pVtxBuffer2D;
    u8* m_pClrBuffer2D;
    float* m_pTexBuffer2D;
    u32* m_pTexID;
    u8* m_pBlendingTexID;
    u16* m_pIndices;
    PRIMITIVE* m_primitives;
    u32 m_nPrimitives;

    Lib3DGL();
    ~Lib3DGL();
    // Allocates the buffers: true, or false (with nothing allocated) when memory
    // runs out. Queueing does nothing until it has succeeded.
    bool Init3D();

    void setColor(unsigned int clr) { m_nColor2D = clr; }
    void fillRect(int x, int y, int w, int h);
    // uv: left u, top v, right u, bottom v.
    void paint2DModule(int x, int y, int w, int h, unsigned int texId, float* uv, int flags, bool enableAlpha);
    void DrawCircle(int x, int y, int radius, int color, float linew);
    void DrawSolidRect(int x, int y, int w, int h, int color);
    void Flush2D();
    // Draws now, on the bound framebuffer, the quads queued since `first` (a
    // QueuedQuads() taken before they were queued) and takes them off the queue.
    void DrawQueuedSince(int first);
    int QueuedQuads() const { return m_nNum2DQuads; }
    void Begin2DRendering();
    void End2DRendering() {}
    void DrawPrimitive(primitive2D& prm);
    void ClearQuads() { m_nNum2DQuads = 0; }
    void Set2DTexture(unsigned int, unsigned int) {}
    // Quad draw calls of the last flush (one per run of equal texture names).
    int LastFlushDrawCount() const { return m_lastDrawCount; }

private:
    int m_lastDrawCount = 0;

    void FreeBuffers();
    bool Ready() const { return m_pIndices != nullptr; }
    void DrawQuads(int first, int end);
    void QueueQuad(int x, int y, int w, int h, unsigned int texId, const float* uv, bool blend);
    void QueuePrimitive(const primitive2D& p);
};

// The one batcher, created by the application shell with the OpenGL context.
extern Lib3DGL* g_lib3DGL;
