/*
 * Renders the scene into an off-screen framebuffer, made of an RGBA texture from the shared name
 * pool and a 24-bit depth renderbuffer. It then shows that scene through the 2D batcher as nine
 * blended copies. startRenderingToTexture and endRenderingToTexture bracket the scene, saving and
 * restoring the previous framebuffer and renderbuffer bindings in m_glOld*. On a scene's first
 * paint the copies are queued. From the second paint on, when nothing is queued yet, they are
 * drawn once into a second target of the screen's colour format and shown as one opaque quad.
 * m_sceneShown and m_softHolds, which each new scene resets, choose between these paths.
 */
#include "Lib3D/UpdatableTexture.h"
#include "Lib3D/GlFramebufferOES.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Game_Mem.h"
#include "osp/Log.h"

namespace {
// 1024x512 is the smallest power-of-two size holding the 800x480 screen. SOFT_NONE means
// m_softHolds holds no picture.
constexpr int SCREEN_W = 800, SCREEN_H = 480, SOFT_W = 1024, SOFT_H = 512, SOFT_NONE = -1;
}

CUpdatableTexture::CUpdatableTexture(int width, int height)
    : m_glTextureName(0), m_glFrameBufferName(0), m_glRenderBufferName(0), m_glOldFrameBufferName(0),
      m_glOldRenderBufferName(0), m_texWidth(width), m_texHeight(height), m_complete(false), m_rendering(false),
      m_softTexture(0), m_softFrameBuffer(0), m_softHolds(SOFT_NONE), m_softUnavailable(false), m_sceneShown(0)
{
    // Without the extension every name stays 0 and m_complete stays false, so later calls return
    // early and the destructor's deletes are skipped or ignored.
    if (!oes::HasFramebuffers()) {
        AppLogException("no framebuffer extension: the scene is drawn live");
        return;
    }
    // The bindings in force are saved so that the ones made here are undone at the end.
    getPrevRenderingContext();
    glEnable(GL_TEXTURE_2D);
    oes::GenFramebuffers(1, &m_glFrameBufferName);
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_glFrameBufferName);
    unsigned name = 0;
    // With a full pool m_glTextureName stays 0: the depth buffer is still made, but nothing is
    // attached for colour and m_complete ends false.
    if (customGenTextures(1, &name) == 0) {
        m_glTextureName = name;
        DBG_ADDVideo(name, (unsigned)(width * height * 4));
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Null data only allocates the storage; the scene's drawing fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    oes::GenRenderbuffers(1, &m_glRenderBufferName);
    oes::BindRenderbuffer(GL_RENDERBUFFER_OES, m_glRenderBufferName);
    oes::RenderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT24_OES, width, height);
    if (m_glTextureName)
        oes::FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_glTextureName, 0);
    oes::FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                 m_glRenderBufferName);
    GLenum status = oes::CheckFramebufferStatus(GL_FRAMEBUFFER_OES);
    m_complete = m_glTextureName != 0 && status == GL_FRAMEBUFFER_COMPLETE_OES;
    if (!m_complete)
        AppLogException("render target %dx%d incomplete (status 0x%x): the scene is drawn live", width, height,
                        status);
    setPrevRenderingContext();
}

CUpdatableTexture::~CUpdatableTexture()
{
    // The soft texture and framebuffer exist only after CreateSoftTarget got that far.
    if (m_softTexture) {
        unsigned soft = m_softTexture;
        customdeleteTextures(1, &soft);
        DBG_DELVideo(m_softTexture);
    }
    if (m_softFrameBuffer)
        oes::DeleteFramebuffers(1, &m_softFrameBuffer);
    // customdeleteTextures ignores a zero name, so this is harmless when no texture was obtained.
    unsigned name = m_glTextureName;
    customdeleteTextures(1, &name);
    DBG_DELVideo(m_glTextureName);
    m_glTextureName = 0;
    if (m_glRenderBufferName)
        oes::DeleteRenderbuffers(1, &m_glRenderBufferName);
    if (m_glFrameBufferName)
        oes::DeleteFramebuffers(1, &m_glFrameBufferName);
    m_glRenderBufferName = 0;
    m_glFrameBufferName = 0;
}

void CUpdatableTexture::getPrevRenderingContext()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &m_glOldFrameBufferName);
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &m_glOldRenderBufferName);
}

void CUpdatableTexture::setPrevRenderingContext()
{
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, (GLuint)m_glOldFrameBufferName);
    oes::BindRenderbuffer(GL_RENDERBUFFER_OES, (GLuint)m_glOldRenderBufferName);
}

bool CUpdatableTexture::startRenderingToTexture()
{
    // A nested start is refused, so the saved bindings are never overwritten by the target's own.
    if (!m_complete || m_rendering)
        return false;
    getPrevRenderingContext();
    // Unbinds the target texture so that it is not sampled while it is being drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    oes::BindRenderbuffer(GL_RENDERBUFFER_OES, m_glRenderBufferName);
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_glFrameBufferName);
    m_rendering = true;
    m_softHolds = SOFT_NONE; // a new scene: its softened picture is drawn anew
    // For example, the first paint after this raises the count to 1 and queues the copies; the
    // second raises it to 2 and may use the still picture.
    m_sceneShown = 0;
    return true;
}

void CUpdatableTexture::endRenderingToTexture()
{
    if (!m_rendering)
        return;
    m_rendering = false;
    setPrevRenderingContext();
}

void CUpdatableTexture::PaintTextureOnScreen(bool tutorialActive)
{
    if (!m_complete || !g_lib3DGL)
        return;
    // A scene drawn anew for every frame is shown as before; so are the copies
    // over anything already queued, with which they blend.
    if (m_sceneShown < 2)
        ++m_sceneShown;
    const bool still = m_sceneShown > 1;
    // The still picture is used only on the second and later paints, only when the batcher's queue
    // is empty, and only when DrawSoftened succeeds; otherwise the nine copies are queued.
    if (!still || g_lib3DGL->QueuedQuads() > 0 || !DrawSoftened(tutorialActive)) {
        QueueSoftened(tutorialActive);
        return;
    }
    // The screen's 800x480 pixels, texel for texel, flipped upright.
    float uv[4] = {0.0f, (float)SCREEN_H / SOFT_H, (float)SCREEN_W / SOFT_W, 0.0f};
    g_lib3DGL->setColor(0xFFFFFFFF);
    // Blending is off, because the soft picture already holds the blended result over black, so
    // one opaque quad replaces nine.
    g_lib3DGL->paint2DModule(0, 0, 480, 320, m_softTexture, uv, 0, false);
}

void CUpdatableTexture::QueueSoftened(bool tutorialActive)
{
    // The 480x320 texels the scene was drawn into, flipped upright.
    float uv[4] = {0.0f, 0.625f, 0.9375f, 0.0f};
    struct Offset { int x, y; };
    // One-pixel and two-pixel shifts left, right, down and up around the centre copy.
    const Offset inner[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    const Offset outer[] = {{-2, 0}, {2, 0}, {0, 2}, {0, -2}};
    // Colours are 0xAARRGGBB: the centre copy has alpha 0x4F, the inner ring 0x20 and the outer
    // ring 0x18, each blended over what lies beneath.
    g_lib3DGL->setColor(0x4FFFFFFF);
    g_lib3DGL->paint2DModule(0, 0, 480, 320, m_glTextureName, uv, 0, true);
    g_lib3DGL->setColor(0x20FFFFFF);
    for (const Offset& o : inner)
        g_lib3DGL->paint2DModule(o.x, o.y, 480, 320, m_glTextureName, uv, 0, true);
    if (!tutorialActive) {
        g_lib3DGL->setColor(0x18FFFFFF);
        for (const Offset& o : outer)
            g_lib3DGL->paint2DModule(o.x, o.y, 480, 320, m_glTextureName, uv, 0, true);
    }
    // Opaque white is restored for later users of the batcher.
    g_lib3DGL->setColor(0xFFFFFFFF);
}

// Draws the copies over black (the frame's cleared screen) into the soft target;
// false when there is none.
bool CUpdatableTexture::DrawSoftened(bool tutorialActive)
{
    // If the target already holds the picture for this tutorialActive, there is nothing to draw. A
    // bool converts to 0 or 1, so SOFT_NONE after a new scene never matches.
    if (m_softHolds == (int)tutorialActive)
        return true;
    // CreateSoftTarget runs at most once; after it fails, m_softUnavailable keeps this returning
    // false.
    if (!m_softFrameBuffer && (m_softUnavailable || !CreateSoftTarget()))
        return false;
    getPrevRenderingContext();
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_softFrameBuffer);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // glClear uses the shared clear colour, so it is set to transparent black and then the
    // caller's colour is put back.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // Only the quads queued from here on are drawn into the target, and DrawQueuedSince then drops
    // them from the queue.
    const int first = g_lib3DGL->QueuedQuads();
    QueueSoftened(tutorialActive);
    g_lib3DGL->DrawQueuedSince(first);
    setPrevRenderingContext();
    m_softHolds = tutorialActive;
    return true;
}

// A texture of the screen's own colour format (5-6-5 on the headless surface,
// BGRA on Mesa's 8-bit surfaces), so that blending into it rounds as blending on
// the screen does; false for other screens (and the copies stay on the screen).
bool CUpdatableTexture::CreateSoftTarget()
{
    // Set before any check, so each early return leaves the target marked unavailable.
    m_softUnavailable = true; // one try
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    // Only two screen formats get a target: 5-6-5 with no alpha, or 8 bits for each of the four
    // channels.
    const bool rgb565 = red == 5 && green == 6 && blue == 5 && alpha == 0;
    const bool bgra = red == 8 && green == 8 && blue == 8 && alpha == 8;
    unsigned name = 0;
    if ((!rgb565 && !bgra) || customGenTextures(1, &name) != 0)
        return false;
    m_softTexture = name;
    // The byte count passed is 1024*512*2 = 1 MiB for 5-6-5 and twice that for BGRA.
    DBG_ADDVideo(name, (unsigned)(SOFT_W * SOFT_H * (rgb565 ? 2 : 4)));
    getPrevRenderingContext();
    glBindTexture(GL_TEXTURE_2D, name);
    // Nearest filtering, because the picture is shown texel for texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (rgb565)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, SOFT_W, SOFT_H, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, SOFT_W, SOFT_H, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    oes::GenFramebuffers(1, &m_softFrameBuffer);
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_softFrameBuffer);
    oes::FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, name, 0);
    const bool complete = oes::CheckFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    setPrevRenderingContext();
    // Without a complete target, PaintTextureOnScreen keeps queuing the nine copies every frame.
    if (!complete) {
        AppLogException("softened background target incomplete: its copies are drawn every frame");
        oes::DeleteFramebuffers(1, &m_softFrameBuffer);
        m_softFrameBuffer = 0;
    }
    m_softUnavailable = !complete;
    return complete;
}
