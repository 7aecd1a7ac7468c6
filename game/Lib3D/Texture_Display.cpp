// A texture shown once on the 2D screen, for looking at what was loaded.
#include "Lib3D/Texture.h"
#include "Lib3DGL/Lib3DGL.h"

#include <GLES/gl.h>

void TTexture::DisplayOnce()
{
    if (!g_lib3DGL)
        return;
    g_lib3DGL->Begin2DRendering();
    const GLshort right = (GLshort)(SizeX() - 1), bottom = (GLshort)(SizeY() - 1);
    // Bottom left, bottom right, top right, top left: texture row 0 (v = 0) at the
    // top, as the batcher draws a sprite's module.
    const GLshort corners[4 * 2] = {0, bottom, right, bottom, right, 0, 0, 0};
    static const GLfloat uv[4 * 2] = {0, 1, 1, 1, 1, 0, 0, 0};
    static const GLushort indices[6] = {0, 1, 2, 0, 3, 2};
    if (HasAlpha()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_glTextureName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(255, 255, 255, 255);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    // The arrays and texturing end off, as a flush of the batcher leaves them.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}
