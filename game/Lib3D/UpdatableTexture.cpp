#include "Lib3D/UpdatableTexture.h"
#include "Lib3D/GlFramebufferOES.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Game_Mem.h"
#include "osp/Log.h"

CUpdatableTexture::CUpdatableTexture(int width, int height)
    : m_glTextureName(0), m_glFrameBufferName(0), m_glRenderBufferName(0), m_glOldFrameBufferName(0),
      m_glOldRenderBufferName(0), m_texWidth(width), m_texHeight(height), m_complete(false), m_rendering(false)
{
    if (!oes::HasFramebuffers()) {
        AppLogException("no framebuffer extension: the scene is drawn live");
        return;
    }
    getPrevRenderingContext();
    glEnable(GL_TEXTURE_2D);
    oes::GenFramebuffers(1, &m_glFrameBufferName);
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_glFrameBufferName);
    unsigned name = 0;
    if (customGenTextures(1, &name) == 0) {
        m_glTextureName = name;
        DBG_ADDVideo(name, (unsigned)(width * height * 4));
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
    if (!m_complete || m_rendering)
        return false;
    getPrevRenderingContext();
    glBindTexture(GL_TEXTURE_2D, 0);
    oes::BindRenderbuffer(GL_RENDERBUFFER_OES, m_glRenderBufferName);
    oes::BindFramebuffer(GL_FRAMEBUFFER_OES, m_glFrameBufferName);
    m_rendering = true;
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
    // The 480x320 texels the scene was drawn into, flipped upright.
    float uv[4] = {0.0f, 0.625f, 0.9375f, 0.0f};
    struct Offset { int x, y; };
    const Offset inner[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    const Offset outer[] = {{-2, 0}, {2, 0}, {0, 2}, {0, -2}};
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
    g_lib3DGL->setColor(0xFFFFFFFF);
}
