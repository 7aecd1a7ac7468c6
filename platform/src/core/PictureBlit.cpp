/*
 * Provides one reusable 1024x1024 RGBA texture and draws a picture through it. The picture is
 * uploaded into the texture's top-left corner. It is then drawn as a four-vertex triangle strip
 * with the fixed-function pipeline, so texture coordinates cover only the uploaded part.
 */
#include "core/PictureBlit.h"

namespace Platform {
namespace Internal {
namespace {
// A power-of-two texture that holds the whole display in either orientation.
const int TEX_W = 1024;
// 1024 is the smallest power of two that is at least 800, so both 800x480 and 480x800 fit.
const int TEX_H = 1024;
} // namespace

GLuint CreatePictureTexture(GLint filter)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data only reserves storage; the texels are undefined until DrawPicture uploads into
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEX_W, TEX_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void DrawPicture(GLuint texture, const void* pixels, int width, int height, GLfloat x0, GLfloat y0, GLfloat x1,
                 GLfloat y1)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // RGBA rows are a multiple of 4 bytes, so an alignment of 4 means the rows carry no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // An 800x480 picture gives s1 = 800/1024 = 0.78125 and t1 = 480/1024 = 0.46875.
    GLfloat s1 = (GLfloat)width / TEX_W, t1 = (GLfloat)height / TEX_H;
    const GLfloat vertices[] = { x0, y0, x1, y0, x0, y1, x1, y1 };
    // The first uploaded row (t = 0) lands on edge y0.
    const GLfloat texcoords[] = { 0, 0, s1, 0, 0, t1, s1, t1 };
    // These states stay set after the call: depth test and blending stay off, and texturing and
    // both client arrays stay on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace Internal
} // namespace Platform
