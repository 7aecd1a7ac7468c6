// The library's one renderer: queues quads for the batch and draws them with one
// glDrawElements per quad, so that each quad keeps its own colour and alpha. A
// flush sets up the 320x480 portrait projection around its draws and then puts back
// every piece of GL state it touched, so the game's own 2D batch and renderer find
// the state they left (client arrays off, modulating texture environment).
#pragma once
#include "crosspromo/GraphicsXD.h"

struct Point2DFloat {
    float x, y;
};

// Corners in the order upper left, upper right, lower right, lower left.
struct TexQuadrateFloat {
    Point2DFloat UL, UR, DR, DL;
};

class Graphics2D final : public GraphicsXD {
public:
    enum { SCREEN_W = 320, SCREEN_H = 480, VIEWPORT_W = 480, VIEWPORT_H = 800, CIRCLE_MAX_POINTS = 100 };

    Graphics2D() = default;
    ~Graphics2D() = default;

    void BeginRendering() override;
    void EndRendering() override;
    void Flush() override;
    void paintModule(short x, short y, short z, short w, short h, unsigned texture, fixed* uv, int flags,
                     bool enableAlpha, float alpha, int color, bool enableColorArray,
                     VertexColorFloat* colors) override;

    // Clears colour and depth to opaque black and leaves alpha writes off.
    void ClearScreen();

    // Direct drawing in the colour of setColor, with vertex arrays of their own.
    void FillRect(int x, int y, int w, int h);
    void FillRectPointToPoint(int x0, int y0, int x1, int y1);
    void DrawLine(int x0, int y0, int x1, int y1);
    void DrawRect(int x, int y, int w, int h);
    // A triangle fan of `points` vertices (3 to CIRCLE_MAX_POINTS; others draw
    // nothing); centerColor is 0xRRGGBBAA.
    void DrawCircle(int radius, int points, int x, int y, unsigned centerColor);
    void DrawTexture(int texture, int x, int y, int w, int h, TexQuadrateFloat* coords, uint8_t alpha);

    // Texture binds of the last flush (runs of one texture bind it once).
    int LastFlushBindCount() const { return m_lastBindCount; }

    GLint m_iPrevMatrixMode = GL_MODELVIEW;
    uint16_t m_sCircleVtx[2 * CIRCLE_MAX_POINTS] = {};
    float m_fCircleColorVtx[4 * CIRCLE_MAX_POINTS] = {};

private:
    // What BeginRendering changed besides the matrices, put back by EndRendering.
    GLint m_savedViewport[4] = {};
    bool m_savedDepthTest = false, m_savedAlphaTest = false, m_savedBlend = false, m_savedTexture2D = false;
    int m_lastBindCount = 0;

    // The colour of the direct drawing operations, then white again afterwards.
    void ApplyDrawColor(float alpha);
    void DrawUntextured(GLenum mode, const float* vertices, int count);
};
