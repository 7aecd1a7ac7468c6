/*
 * Fills and draws the quad batch kept by GraphicsXD, and offers direct drawing beside it.
 * paintModule writes one quad per call into the per-quad arrays. Flush draws the queued quads
 * between BeginRendering and EndRendering: the first saves the matrix mode, viewport and four
 * capabilities, and the second puts them back. The direct operations (rectangles, lines, circle,
 * textured quad) draw at once with their own vertex arrays in the colour of setColor, outside the
 * batch, and leave the current colour white afterwards.
 */
#include "crosspromo/Graphics2D.h"

#include "crosspromo/cKiv.h"

#include <cmath>
#include <cstdlib>

namespace {

// Example: x = 32760 and w = 10 give 32770, which becomes -32766 as a short.
GLshort Sum16(int a, int b)
{
    // Positions wrap in 16 bits, as the GL short vertices hold them.
    return (GLshort)(uint16_t)(a + b);
}

void SetCap(GLenum cap, bool on)
{
    // Puts a capability back to the state saved by BeginRendering.
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

} // namespace

void Graphics2D::paintModule(short x, short y, short, short w, short h, unsigned texture, fixed* uv, int,
                             bool enableAlpha, float alpha, int color, bool enableColorArray,
                             VertexColorFloat* colors)
{
    // The queue refuses a quad at 3999 queued, so a flush draws at most 3999 quads; later quads
    // are dropped until Flush empties the queue.
    if (!IsReady() || !uv || m_nNumQuads >= MAX_QUEUED_QUADS)
        return;
    uint32_t n = m_nNumQuads;
    // Per-vertex colours are used only when asked for and given; otherwise the slot's colour
    // buffer keeps whatever it held and is never enabled.
    m_pColorArray[n] = enableColorArray && colors;
    if (m_pColorArray[n])
        m_pClrBuffer[n] = *colors;
    // The flag word is reset on every call, so a slot reused after a flush does not keep an
    // earlier quad's alpha bit.
    m_pTexID[n] = 0;
    m_pTextureID[n] = texture;
    // Without the alpha bit, Flush draws the quad opaque and ignores m_pAlpha.
    if (enableAlpha) {
        m_pTexID[n] |= QUAD_HAS_ALPHA;
        m_pAlpha[n] = alpha;
    }
    m_pColor[n] = color;

    // Corners go in the order UL, UR, DR, DL, vertices 4n to 4n+3, which the index triangles 0-1-2
    // and 0-2-3 built in GraphicsXD expect. Example: x=10, y=20, w=30, h=40 give UL (10,20) and DR
    // (40,60).
    VertexQuadrateShort& v = m_pVtxBuffer[n];
    v.UL = {x, y, 0};
    v.UR = {Sum16(x, w), y, 0};
    v.DR = {Sum16(x, w), Sum16(y, h), 0};
    v.DL = {x, Sum16(y, h), 0};
    TexQuadrateFixed& t = m_pTexBuffer[n];
    t.UL = {uv[0], uv[1]};
    t.UR = {uv[2], uv[1]};
    t.DR = {uv[2], uv[3]};
    t.DL = {uv[0], uv[3]};
    // The count grows only after the slot is complete.
    m_nNumQuads = n + 1;
}

void Graphics2D::BeginRendering()
{
    // State is read before anything changes, so that EndRendering can restore what the caller had.
    glGetIntegerv(GL_MATRIX_MODE, &m_iPrevMatrixMode);
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    m_savedDepthTest = glIsEnabled(GL_DEPTH_TEST);
    m_savedAlphaTest = glIsEnabled(GL_ALPHA_TEST);
    m_savedBlend = glIsEnabled(GL_BLEND);
    m_savedTexture2D = glIsEnabled(GL_TEXTURE_2D);

    // Both matrices are pushed here and popped in EndRendering; the calls must stay paired.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The 320x480 ortho space is stretched onto a 480x800 viewport: screen x 320 lands on pixel
    // 480, and y 480 lands on 800.
    glViewport(0, 0, VIEWPORT_W, VIEWPORT_H);
    glMatrixMode(GL_PROJECTION);
    // Top is 0 and bottom is SCREEN_H, so y grows downward; glOrthox takes 16.16 fixed values.
    glOrthox(0, fixed(SCREEN_W).value, fixed(SCREEN_H).value, 0, fixed(-100).value, fixed(1000).value);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Graphics2D::EndRendering()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The previous matrix mode is restored only after both pops, which need their own modes.
    glMatrixMode((GLenum)m_iPrevMatrixMode);

    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    SetCap(GL_DEPTH_TEST, m_savedDepthTest);
    SetCap(GL_ALPHA_TEST, m_savedAlphaTest);
    SetCap(GL_BLEND, m_savedBlend);
    SetCap(GL_TEXTURE_2D, m_savedTexture2D);
    // These are set to fixed defaults rather than saved values: colour array off, modulate, white.
    glDisableClientState(GL_COLOR_ARRAY);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
}

void Graphics2D::Flush()
{
    // An empty queue returns without touching any GL state.
    if (!IsReady() || m_nNumQuads == 0)
        return;
    BeginRendering();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The pointers cover whole arrays; quad i's indices name vertices 4i to 4i+3, so one setup
    // serves every draw.
    glVertexPointer(3, GL_SHORT, 0, m_pVtxBuffer);
    glColorPointer(4, GL_FLOAT, 0, m_pClrBuffer);
    glTexCoordPointer(2, GL_FIXED, 0, m_pTexBuffer);
    glEnable(GL_BLEND);
    // Clears any pending error flag before drawing.
    glGetError();

    // The controller's network band with its black-screen option dims what lies under it.
    const cKiv* kiv = cKiv::s_kivInstance;
    // The dimming scales only red, green and blue, never alpha.
    const float dim = kiv && kiv->showNETError && kiv->m_error_force_blackScreen ? 0.5f : 1.0f;
    m_lastBindCount = 0;
    for (uint32_t i = 0; i < m_nNumQuads; ++i) {
        // The first quad always binds: the name bound before the flush is not ours.
        if (i == 0 || m_pTextureID[i] != m_pTextureID[i - 1]) {
            glBindTexture(GL_TEXTURE_2D, m_pTextureID[i]);
            ++m_lastBindCount;
        }
        // The colour is 0xRRGGBB in the low 24 bits, and the top byte is ignored. Example:
        // 0xFF8000 gives r=1, g≈0.502, b=0 before dimming.
        const uint32_t c = (uint32_t)m_pColor[i];
        const float r = (float)((c >> 16) & 0xFF) / 255.0f * dim;
        const float g = (float)((c >> 8) & 0xFF) / 255.0f * dim;
        const float b = (float)(c & 0xFF) / 255.0f * dim;
        const float a = (m_pTexID[i] & QUAD_HAS_ALPHA) ? m_pAlpha[i] : 1.0f;
        glColor4f(r, g, b, a);
        // The colour array is on only around a quad that carries per-vertex colours. These then
        // take the place of glColor4f for that quad.
        if (m_pColorArray[i])
            glEnableClientState(GL_COLOR_ARRAY);
        // Six indices starting at quad i's entry make its two triangles.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, &m_pIndices[i]);
        if (m_pColorArray[i])
            glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }
    glGetError();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    EndRendering();
    // The queue empties only after all quads are drawn.
    m_nNumQuads = 0;
}

void Graphics2D::ClearScreen()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With alpha writes off, the framebuffer's alpha stays at the cleared value 1 for the drawing
    // that follows.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void Graphics2D::ApplyDrawColor(float alpha)
{
    glColor4f(m_Red, m_Green, m_Blue, alpha);
}

void Graphics2D::DrawUntextured(GLenum mode, const float* vertices, int count)
{
    // Texturing is turned off only if it was on, and then turned back on, so the caller's state
    // survives.
    const bool texturing = glIsEnabled(GL_TEXTURE_2D);
    if (texturing)
        glDisable(GL_TEXTURE_2D);
    ApplyDrawColor(m_Alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4f(1, 1, 1, 1);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void Graphics2D::FillRect(int x, int y, int w, int h)
{
    // The strip order is UL, UR, DL, DR.
    const float v[8] = {(float)x, (float)y, (float)(x + w), (float)y, (float)x, (float)(y + h), (float)(x + w),
                        (float)(y + h)};
    DrawUntextured(GL_TRIANGLE_STRIP, v, 4);
}

void Graphics2D::FillRectPointToPoint(int x0, int y0, int x1, int y1)
{
    // Example: (50,10) to (20,30) becomes FillRect(20, 10, 30, 20).
    FillRect(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, std::abs(x1 - x0), std::abs(y1 - y0));
}

void Graphics2D::DrawLine(int x0, int y0, int x1, int y1)
{
    const float v[4] = {(float)x0, (float)y0, (float)x1, (float)y1};
    DrawUntextured(GL_LINES, v, 2);
}

void Graphics2D::DrawRect(int x, int y, int w, int h)
{
    // Draws the four edges as separate lines: top, bottom, left, right.
    DrawLine(x, y, x + w, y);
    DrawLine(x, y + h, x + w, y + h);
    DrawLine(x, y, x, y + h);
    DrawLine(x + w, y, x + w, y + h);
}

void Graphics2D::DrawCircle(int radius, int points, int x, int y, unsigned centerColor)
{
    if (points < 3 || points > CIRCLE_MAX_POINTS)
        return;
    // Vertices 1 to points-1 take an angle from their index and the setColor colour.
    for (int i = 1; i < points; ++i) {
        const double angle = 2.0 * i * 3.1416 / (points - 2);
        const float c = (float)std::cos(angle), s = (float)std::sin(angle);
        // Positions are truncated to int and stored in 16 bits.
        m_sCircleVtx[2 * i] = (uint16_t)(int)((float)x + (float)radius * c);
        m_sCircleVtx[2 * i + 1] = (uint16_t)(int)((float)y + (float)radius * s);
        float* clr = &m_fCircleColorVtx[4 * i];
        clr[0] = m_Red;
        clr[1] = m_Green;
        clr[2] = m_Blue;
        clr[3] = m_Alpha;
    }
    // Vertex 0 takes vertex 1's position and centerColor.
    m_sCircleVtx[0] = m_sCircleVtx[2];
    m_sCircleVtx[1] = m_sCircleVtx[3];
    // Example: 0xFF000080 gives r=1, g=0, b=0, a≈0.502.
    m_fCircleColorVtx[0] = (float)(centerColor >> 24) / 255.0f;
    m_fCircleColorVtx[1] = (float)((centerColor >> 16) & 0xFF) / 255.0f;
    m_fCircleColorVtx[2] = (float)((centerColor >> 8) & 0xFF) / 255.0f;
    m_fCircleColorVtx[3] = (float)(centerColor & 0xFF) / 255.0f;

    const bool texturing = glIsEnabled(GL_TEXTURE_2D);
    // The colour array is disabled afterwards only if it was off before.
    const bool colorArray = glIsEnabled(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, m_sCircleVtx);
    glColorPointer(4, GL_FLOAT, 0, m_fCircleColorVtx);
    glDrawArrays(GL_TRIANGLE_FAN, 0, points);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!colorArray)
        glDisableClientState(GL_COLOR_ARRAY);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void Graphics2D::DrawTexture(int texture, int x, int y, int w, int h, TexQuadrateFloat* coords, uint8_t alpha)
{
    if (!coords)
        return;
    // The strip order is DL, DR, UL, UR, and uv lists the same corners in that order.
    const float v[8] = {(float)x, (float)(y + h), (float)(x + w), (float)(y + h), (float)x, (float)y, (float)(x + w),
                        (float)y};
    const float uv[8] = {coords->DL.x, coords->DL.y, coords->DR.x, coords->DR.y,
                         coords->UL.x, coords->UL.y, coords->UR.x, coords->UR.y};
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    // An alpha of 255 keeps setColor's alpha; any other value replaces it, e.g. 128 gives ≈0.502.
    ApplyDrawColor(alpha == 255 ? m_Alpha : (float)alpha / 255.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4f(1, 1, 1, 1);
}
