/*
 * Owns the per-quad arrays of the batch. The constructor allocates each one zero-filled with
 * nothrow new and builds the index list once. If any allocation fails, everything is freed and
 * m_pIndices stays null, so IsReady is false and paintModule and Flush do nothing. setColor
 * unpacks the colour used by direct drawing.
 */
#include "crosspromo/GraphicsXD.h"

#include <new>

GraphicsXD::GraphicsXD()
{
    m_pTexID = new (std::nothrow) uint32_t[MAX_QUADS]();
    m_pTextureID = new (std::nothrow) GLuint[MAX_QUADS]();
    m_pAlpha = new (std::nothrow) float[MAX_QUADS]();
    m_pColor = new (std::nothrow) int[MAX_QUADS]();
    m_pColorArray = new (std::nothrow) bool[MAX_QUADS]();
    m_pClrBuffer = new (std::nothrow) VertexColorFloat[MAX_QUADS]();
    m_pVtxBuffer = new (std::nothrow) VertexQuadrateShort[MAX_QUADS]();
    m_pTexBuffer = new (std::nothrow) TexQuadrateFixed[MAX_QUADS]();
    // The indices stay in a local until the end, so m_pIndices, and with it IsReady, is set only
    // when every array exists.
    QuadrateFromTriangles* indices = new (std::nothrow) QuadrateFromTriangles[MAX_QUADS]();
    if (!m_pTexID || !m_pTextureID || !m_pAlpha || !m_pColor || !m_pColorArray || !m_pClrBuffer || !m_pVtxBuffer ||
        !m_pTexBuffer || !indices) {
        delete[] indices;
        FreeArrays();
        return;
    }
    for (int i = 0; i < MAX_QUADS; ++i) {
        // Example: quad 2 has base 8 and triangles 8-9-10 and 8-10-11; the last base, 15996, fits
        // a GLushort.
        GLushort base = (GLushort)(4 * i);
        indices[i] = {{base, (GLushort)(base + 1), (GLushort)(base + 2)},
                      {base, (GLushort)(base + 2), (GLushort)(base + 3)}};
    }
    m_pIndices = indices;
}

GraphicsXD::~GraphicsXD()
{
    FreeArrays();
}

void GraphicsXD::FreeArrays()
{
    delete[] m_pTexID;
    delete[] m_pTextureID;
    delete[] m_pAlpha;
    delete[] m_pColor;
    delete[] m_pColorArray;
    delete[] m_pClrBuffer;
    delete[] m_pIndices;
    delete[] m_pVtxBuffer;
    delete[] m_pTexBuffer;
    m_pTexID = nullptr;
    m_pTextureID = nullptr;
    m_pAlpha = nullptr;
    m_pColor = nullptr;
    m_pColorArray = nullptr;
    m_pClrBuffer = nullptr;
    m_pIndices = nullptr;
    m_pVtxBuffer = nullptr;
    m_pTexBuffer = nullptr;
    // After freeing, no quad counts as queued.
    m_nNumQuads = 0;
}

void GraphicsXD::setColor(uint32_t rgba)
{
    m_nColor2D = rgba;
    // Example: 0xFF000080 gives red 1, green 0, blue 0, alpha ≈0.502.
    m_Red = (float)(rgba >> 24) / 255.0f;
    m_Green = (float)((rgba >> 16) & 0xFF) / 255.0f;
    m_Blue = (float)((rgba >> 8) & 0xFF) / 255.0f;
    m_Alpha = (float)(rgba & 0xFF) / 255.0f;
}
