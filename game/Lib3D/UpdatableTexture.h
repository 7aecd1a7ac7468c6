// An off-screen render target: an RGBA texture and a 24-bit depth buffer joined
// in a framebuffer object. The game renders the scene into it once and shows it
// as a softened still background behind overlays. The softened picture (nine
// blended full-screen copies) is drawn once into a second target of the
// screen's own colour format and then shown as one opaque copy per frame: the
// same pixels for a ninth of the fill.
#pragma once
#include "common/Types.h"
#include <GLES/gl.h>

class CUpdatableTexture {
public:
    GLuint m_glTextureName;
    GLuint m_glFrameBufferName;
    GLuint m_glRenderBufferName;
    GLint m_glOldFrameBufferName;
    GLint m_glOldRenderBufferName;
    s32 m_texWidth, m_texHeight;

    CUpdatableTexture(int width, int height);
    ~CUpdatableTexture();

    // False when the framebuffer could not be completed (no extension, no texture
    // name, or an incomplete attachment): the caller then draws the scene live.
    bool IsComplete() const { return m_complete; }

    void getPrevRenderingContext();
    void setPrevRenderingContext();
    // Redirects drawing into the texture; false (nothing redirected) when the
    // target is incomplete.
    bool startRenderingToTexture();
    void endRenderingToTexture();
    // Queues the blurred full-screen copy in the 2D batcher; the outer ring of
    // quads is left out while a tutorial prompt is active. Nothing is queued for
    // an incomplete target. From the second frame that shows the same scene,
    // when it is queued first (over the cleared screen), it is the softened
    // picture's opaque copy.
    void PaintTextureOnScreen(bool tutorialActive);

    int getWidth() const { return m_texWidth; }
    int getHeight() const { return m_texHeight; }
    GLuint getGlTextureName() const { return m_glTextureName; }

private:
    bool m_complete;
    bool m_rendering;
    // The softened picture's target (made on first use) and which picture it
    // holds: SOFT_NONE, or the tutorialActive it was drawn for.
    GLuint m_softTexture;
    GLuint m_softFrameBuffer;
    int m_softHolds;
    bool m_softUnavailable; // none can be made for this screen
    // Frames that have shown the scene now in the texture.
    int m_sceneShown;

    void QueueSoftened(bool tutorialActive);
    bool DrawSoftened(bool tutorialActive);
    bool CreateSoftTarget();
};
