// Drawing a whole RGBA picture as one textured quad: the window back end scales
// the game's picture (800x480, or 480x800 in portrait) into the window with it, and overlay panels draw
// the video over the game's picture.
#pragma once
#include <GLES/gl.h>

namespace Platform {
namespace Internal {

// An empty texture large enough for the display in either orientation.
GLuint CreatePictureTexture(GLint filter);

// Uploads width x height RGBA pixels (top row first) into the texture and draws
// them over the rectangle (x0, y0)-(x1, y1) of the current projection.
void DrawPicture(GLuint texture, const void* pixels, int width, int height, GLfloat x0, GLfloat y0, GLfloat x1,
                 GLfloat y1);

} // namespace Internal
} // namespace Platform
