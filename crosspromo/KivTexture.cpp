/*
 * Loads a cover picture into a GL texture, draws it as a turned quad with an optional fading
 * mirror, and keeps the screen corners of its touch box for tap tests. The constructor allocates
 * the four corner arrays and takes the size and texture name from the loaded image. paint sets up
 * its own modelview transform, draws, and then calls calcCollisionBox while that transform is
 * still current, so pointInRect answers for the last paint. gluProject and transform_point redo
 * the fixed-function projection on the CPU. The conversion helpers repack an RGBA8888 buffer in
 * place into smaller pixel formats.
 */
#include "crosspromo/KivTexture.h"

#include "crosspromo/KivImage.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"

#include <GLES/gl.h>
#include <cstring>

// Running sum of texture bytes; each destructor subtracts its own usedMemory from it.
int KivTexture::totalUsedMemory = 0;

namespace {

// The cover is drawn this far behind the caller's depth.
constexpr float COVER_DEPTH = 510.0f;
// The top edge of a cover is pulled in by this factor.
constexpr float TOP_EDGE_PULL = 0.9f;

// Writes through memcpy so that a destination inside a byte buffer may be unaligned.
void StoreU16(uint8_t* p, uint16_t v)
{
    memcpy(p, &v, sizeof v); // GL reads packed pixels in host order
}

} // namespace

// With a null file, or when loadImage yields nothing, text stays null and width, height and
// spriteTexture keep their zero defaults, so paint draws an empty quad.
KivTexture::KivTexture(Osp::Io::File* file, bool landscape, int)
{
    _landscape = landscape;
    // The corner arrays exist before any paint; calcCollisionBox and pointInRect do nothing while
    // any of them is null.
    p1 = NEW_KIV float[4];
    p2 = NEW_KIV float[4];
    p3 = NEW_KIV float[4];
    p4 = NEW_KIV float[4];
    text = file ? loadImage(file) : nullptr;
    if (text) {
        spriteTexture = text->name;
        width = (float)text->RealWidth;
        height = (float)text->RealHeight;
    }
}

// The image is given back through its own release, then the corner arrays and this texture's share
// of totalUsedMemory.
KivTexture::~KivTexture()
{
    if (text)
        text->release();
    text = nullptr;
    delete[] p1;
    delete[] p2;
    delete[] p3;
    delete[] p4;
    p1 = p2 = p3 = p4 = nullptr;
    totalUsedMemory -= usedMemory;
    trace(2, "Released tex:%d\n", (int)spriteTexture);
    trace(2, "Total tex memory:%d\n", totalUsedMemory / 1024);
}

void KivTexture::paint(float x, float y, float z, float scale, float angle, float alpha, float light,
                       bool useShadow, float t)
{
    // While the main object shows a network error with a forced black screen, the cover is drawn
    // at half light whatever light the caller passed.
    const cKiv* kiv = cKiv::s_kivInstance;
    if (kiv && kiv->showNETError && kiv->m_error_force_blackScreen)
        light = 0.5f;

    // The target size swaps the aspect: a portrait picture is widened by 255/169 and flattened by
    // 169/255, a landscape one the other way, so a 169x255 portrait picture targets 255x169.
    const double wide = (double)BOX_LONG / (double)BOX_SHORT, narrow = (double)BOX_SHORT / (double)BOX_LONG;
    const float targetW = (float)(width * (_landscape ? narrow : wide));
    const float targetH = (float)(height * (_landscape ? wide : narrow));
    // lineal clamps t to [0,1]; e.g. width 169 with target 255 at t=0.5 gives 212.
    const float w = lineal(t, 1, width, targetW);
    const float h = lineal(t, 1, height, targetH);
    // d keeps the +y edge at height/2 however far h shrinks; e.g. height 255 and h 169 give d 43,
    // edge at 84.5+43 = 127.5.
    const float d = (height - h) / 2;
    // A picture that did not load has no size: its quad is empty, its coordinates 0.
    const float u = targetW != 0 ? (float)BOX_SHORT / targetW : 0.0f;

    const float cover[16] = {-w / 2, (-h / 2 + d) * TOP_EDGE_PULL, 0, 1, w / 2, (-h / 2 + d) * TOP_EDGE_PULL, 0, 1,
                             -w / 2, h / 2 + d, 0, 1, w / 2, h / 2 + d, 0, 1};
    // The mirror runs from 2 units inside the cover's +y edge out to h+d, half the cover's height,
    // with v=1 meeting the cover so the picture appears flipped.
    const float mirror[16] = {-w / 2, h + d, 0, 1, w / 2, h + d, 0, 1, -w / 2, h / 2 - 2 + d, 0, 1,
                              w / 2, h / 2 - 2 + d, 0, 1};
    const float uv[8] = {0, 0, u, 0, 0, 1, u, 1};
    const float coverColors[16] = {light, light, light, alpha, light, light, light, alpha,
                                   light, light, light, alpha, light, light, light, alpha};
    // Alpha 0 at the far edge and opaque half grey where the mirror meets the cover, so the
    // reflection fades out.
    const float mirrorColors[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 1};

    glMatrixMode(GL_MODELVIEW);
    // Pushed here and popped only after calcCollisionBox, so the caller's modelview comes back
    // unchanged and the box is projected with this cover's transform.
    glPushMatrix();
    // Translate, scale, then rotate: the cover turns about its own vertical axis at (x, y, z -
    // 510), not about the origin.
    glTranslatef(x, y, z - COVER_DEPTH);
    glScalef(scale, scale, scale);
    glRotatef(angle, 0, 1, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glVertexPointer(4, GL_FLOAT, 0, cover);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glColorPointer(4, GL_FLOAT, 0, coverColors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (useShadow) {
        glVertexPointer(4, GL_FLOAT, 0, mirror);
        glColorPointer(4, GL_FLOAT, 0, mirrorColors);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Must run before glPopMatrix, because it reads GL_MODELVIEW_MATRIX, which still holds this
    // cover's transform.
    calcCollisionBox();
    glPopMatrix();
}

// Any landscape value other than 1 yields a portrait cover.
KivTexture* loadTexture(Osp::Io::File* f, char*, int landscape, int desiredFormat)
{
    return NEW_KIV KivTexture(f, landscape == 1, desiredFormat);
}

void KivTexture::calcCollisionBox()
{
    if (!p1 || !p2 || !p3 || !p4)
        return;
    // The box is 255x169 for a landscape cover and 169x255 for a portrait one.
    const int bw = _landscape ? BOX_LONG : BOX_SHORT;
    const int bh = _landscape ? BOX_SHORT : BOX_LONG;
    // o moves the box in y by half of how far the picture's width exceeds the box height; e.g.
    // width 300 with bh 255 gives o = 22, width 255 gives 0.
    const int o = (int)((width - (float)bh) / 2);
    // Corner order p1 (-,-), p2 (+,-), p3 (-,+), p4 (+,+); pointInRect splits the quad along the
    // p2-p3 diagonal.
    const int corners[4][2] = {{-bw / 2, -bh / 2 + o}, {bw / 2, -bh / 2 + o}, {-bw / 2, bh / 2 + o}, {bw / 2, bh / 2 + o}};
    float model[16], proj[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    // The viewport is the fixed 320x480 screen and is not read from GL.
    const int viewport[4] = {0, 0, SCREEN_W, SCREEN_H};
    float* out[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i) {
        float winz;
        // GL window y grows upwards, so it is flipped against SCREEN_H into top-down touch units;
        // when gluProject fails, that corner keeps its previous value.
        if (gluProject((float)corners[i][0], (float)corners[i][1], 0, model, proj, viewport, &out[i][0], &out[i][1],
                       &winz))
            out[i][1] = (float)SCREEN_H - out[i][1];
    }
}

void KivTexture::transform_point(float* out, const float* m, const float* in)
{
    for (int i = 0; i < 4; ++i)
        out[i] = m[i] * in[0] + m[4 + i] * in[1] + m[8 + i] * in[2] + m[12 + i] * in[3];
}

// Object point to eye space by model, to clip space by proj, divided by w into [-1,1], then mapped
// onto the viewport; e.g. NDC x 0 on a 320-wide viewport gives winx 160. Returns 0 and writes
// nothing when clip w is zero.
int KivTexture::gluProject(float objx, float objy, float objz, const float* model, const float* proj,
                           const int* viewport, float* winx, float* winy, float* winz)
{
    const float in[4] = {objx, objy, objz, 1};
    float eye[4], clip[4];
    transform_point(eye, model, in);
    transform_point(clip, proj, eye);
    if (clip[3] == 0)
        return 0;
    const float x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
    *winx = (float)viewport[0] + (x + 1) * (float)viewport[2] / 2;
    *winy = (float)viewport[1] + (y + 1) * (float)viewport[3] / 2;
    *winz = (z + 1) / 2;
    return 1;
}

bool KivTexture::pointInRect(float x, float y) const
{
    const cKiv* kiv = cKiv::s_kivInstance;
    // False once the main state is KIV_STATE_END or while a corner array is missing; x and y are
    // top-down screen units like the stored corners.
    if ((kiv && kiv->m_iState == KIV_STATE_END) || !p1 || !p2 || !p3 || !p4)
        return false;
    return pointInTriangle(x, y, p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]) ||
           pointInTriangle(x, y, p2[0], p2[1], p3[0], p3[1], p4[0], p4[1]);
}

// Pixel i's two bytes go to 2*i while its four are read at 4*i, so no later pixel is overwritten
// before it is read; e.g. (255,128,0,255) becomes 0xF80F.
void KivTexture::RGBA8888toRGBA4444(uint8_t* buff, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        const uint8_t* s = buff + 4 * i;
        StoreU16(buff + 2 * i, (uint16_t)((s[0] / 16) << 12 | (s[1] / 16) << 8 | (s[2] / 16) << 4 | (s[3] >> 4)));
    }
}

// Five bits each for R, G and B, and one alpha bit set by any nonzero alpha; e.g. (255,255,255,1)
// becomes 0xFFFF.
void KivTexture::RGBA8888toRGBA5551(uint8_t* buff, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        const uint8_t* s = buff + 4 * i;
        StoreU16(buff + 2 * i, (uint16_t)((s[0] / 8) << 11 | (s[1] / 8) << 6 | (s[2] / 8) << 1 | (s[3] != 0)));
    }
}

// The three bytes are read into locals before the writes, and 3*i never passes 4*i, so the
// in-place pass works front to back.
void KivTexture::RGBA8888toRGB888(uint8_t* buff, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        const uint8_t r = buff[4 * i], g = buff[4 * i + 1], b = buff[4 * i + 2];
        buff[3 * i] = r;
        buff[3 * i + 1] = g;
        buff[3 * i + 2] = b;
    }
}

int KivTexture::ConvertToFormat(uint8_t* buff, int canvasSize, int desiredFormat, int* internalFormat, int* format,
                                int* type)
{
    // A negative or oversized side is refused before it is squared; a zero side passes, sets the
    // outputs and returns 0 bytes.
    if (!buff || canvasSize < 0 || canvasSize > KIV_PNG_MAX_SIDE)
        return 0;
    const int pixels = canvasSize * canvasSize;
    // Format 1, like any unlisted value, falls to default; e.g. a 64x64 canvas in format 3 returns
    // 8192 bytes.
    switch (desiredFormat) {
    case 0:
        *type = GL_UNSIGNED_BYTE;
        *internalFormat = *format = GL_RGBA;
        return pixels * 4;
    case 2:
        RGBA8888toRGB888(buff, pixels);
        *type = GL_UNSIGNED_BYTE;
        *internalFormat = *format = GL_RGB;
        return pixels * 3;
    case 3:
        RGBA8888toRGBA5551(buff, pixels);
        *type = GL_UNSIGNED_SHORT_5_5_5_1;
        *internalFormat = *format = GL_RGBA;
        return pixels * 2;
    default:
        return 0;
    }
}
