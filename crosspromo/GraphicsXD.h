// The renderer the library's sprites and views queue their quads on: one batch of
// textured quads on the 320x480 portrait screen, drawn at once by Flush. The
// per-quad arrays are handed to OpenGL ES as client arrays, so their records keep
// the GL layouts (shorts, 16.16 fixed values, floats) and are asserted to.
#pragma once
#include "crosspromo/Math/fixed.h"

#include <GLES/gl.h>
#include <cstdint>

struct Point3DShort {
    GLshort x, y, z;
};

struct Point2DFixed {
    fixed x, y;
};

struct Point4DColorFloat {
    float r, g, b, a;
};

// Corners in the order upper left, upper right, lower right, lower left.
struct VertexQuadrateShort {
    Point3DShort UL, UR, DR, DL;
};

struct TexQuadrateFixed {
    Point2DFixed UL, UR, DR, DL;
};

struct VertexColorFloat {
    Point4DColorFloat UL, UR, DR, DL;
};

struct QuadrateFromTriangles {
    GLushort A[3];
    GLushort B[3];
};

static_assert(sizeof(Point3DShort) == 6 && sizeof(VertexQuadrateShort) == 24, "GL short vertices");
static_assert(sizeof(fixed) == 4 && sizeof(TexQuadrateFixed) == 32, "GL fixed texture coordinates");
static_assert(sizeof(VertexColorFloat) == 64, "GL float colours");
static_assert(sizeof(QuadrateFromTriangles) == 12, "GL short indices");

class GraphicsXD {
public:
    enum {
        MAX_QUADS = 4000,
        // A quad is refused while this many are queued: the last slot stays empty.
        MAX_QUEUED_QUADS = 3999,
    };
    // Bit 31 of a quad's flag word: the quad carries its own alpha.
    static constexpr uint32_t QUAD_HAS_ALPHA = 0x80000000u;

    virtual void BeginRendering() = 0;
    virtual void EndRendering() = 0;
    virtual void Flush() = 0;
    // uv: left u, top v, right u, bottom v. z and flags are not used.
    virtual void paintModule(short x, short y, short z, short w, short h, unsigned texture, fixed* uv, int flags,
                             bool enableAlpha, float alpha, int color, bool enableColorArray,
                             VertexColorFloat* colors) = 0;

    // Colour of the direct drawing operations, 0xRRGGBBAA.
    void setColor(uint32_t rgba);
    // False when the per-quad arrays could not be allocated: nothing is queued then.
    bool IsReady() const { return m_pIndices != nullptr; }

    uint32_t* m_pTexID = nullptr;
    GLuint* m_pTextureID = nullptr;
    float* m_pAlpha = nullptr;
    int* m_pColor = nullptr;
    uint32_t m_nColor2D = 0;
    bool* m_pColorArray = nullptr;
    float m_Red = 0, m_Green = 0, m_Blue = 0, m_Alpha = 0;
    uint32_t m_nNumQuads = 0;
    VertexColorFloat* m_pClrBuffer = nullptr;
    QuadrateFromTriangles* m_pIndices = nullptr;
    VertexQuadrateShort* m_pVtxBuffer = nullptr;
    TexQuadrateFixed* m_pTexBuffer = nullptr;

protected:
    // Allocates every per-quad array zero-filled and builds the index list once.
    GraphicsXD();
    // Not virtual: the owner deletes the renderer through its own class.
    ~GraphicsXD();

private:
    void FreeArrays();
};
