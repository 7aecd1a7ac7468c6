/*
 * Plays a clip by decoding one frame on each Render from an LZMA stream and uploading it as a
 * 256x256 texture. The texture is compressed when the driver takes PVRTC; otherwise the frame is
 * decoded to RGBA in a buffer made on first use. Open reads the frame table and sets m_iFrame to
 * 0. Render calls Advance, which steps or holds the frame and calls DecodeFrame, which checks the
 * read before Upload replaces the texture. Every failure goes through Warn to End, which leaves
 * m_iFrame at -1, the state Render and HasFinished treat as an empty clip.
 */
#include "Video/VideoClip.h"

#include "common/LZMAFile.h"
#include "common/LeBytes.h"
#include "Lib3D/Pvrtc.h"
#include "Lib3D/Texture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "LoadFailure.h"
#include "osp/Log.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>

// The frame buffer is allocated once here and reused by every DecodeFrame. m_iFrame -1 means no
// clip, and delayFrame -1 means no delay until SetDelay.
VideoClip::VideoClip()
    : m_pFile(nullptr), m_textureDataBuffer(new u8[FRAME_BUFFER_SIZE]), m_maxFrames(0), m_nFlags(0), m_iFrame(-1),
      m_textureId(0), delayFrame(-1), delayNrFrames(0), iDelay(0), m_pRgba(nullptr), m_szPath()
{
}

VideoClip::~VideoClip()
{
    ReleaseTexture();
    delete[] m_textureDataBuffer;
    delete[] m_pRgba;
    LZMAFile::Close(m_pFile);
}

int VideoClip::Open(char* name, int flags)
{
    // A reopen drops the previous file and texture and resets the counts first, so a failed open
    // leaves an empty clip.
    LZMAFile::Close(m_pFile);
    ReleaseTexture();
    m_nFlags = flags;
    m_maxFrames = 0;
    m_iFrame = -1;
    if (!m_textureDataBuffer || !name)
        return 0;
    // A name too long for m_szPath is cut short in the warnings, but the full name still goes to
    // LZMAFile::Open.
    snprintf(m_szPath, sizeof(m_szPath), "%s", name);
    m_pFile = LZMAFile::Open(name, 0, 0, true);
    if (!m_pFile) {
        // A stream the decoder refuses is a damaged file; the other refusals say why.
        const int error = LZMAFile::GetOpenError();
        Warn(error == LZMAFile::OPEN_ZONE_BUSY   ? "cannot be read while another compressed file is open"
             : error == LZMAFile::OPEN_NO_MEMORY ? "cannot be read: the memory ran out"
                                                 : GameFileFault(name));
        return 0;
    }
    // With base 0 the stored positions count from the start of the decoded stream.
    if (m_fileHeader.LoadHeader(m_pFile, 0) != 0)
        Warn("is damaged or cut short: its table of frames does not read");
    else if (m_fileHeader.GetNumber() < 1)
        Warn("holds no frame");
    else {
        // GetNumber is one less than the table's count, because N offsets bound N - 1 frames.
        m_maxFrames = m_fileHeader.GetNumber();
        m_iFrame = 0;
    }
    return 0;
}

void VideoClip::Warn(const char* why)
{
    AppLog("Warning: the movie \"%s\" %s; its picture stays black", m_szPath, why);
    End();
}

void VideoClip::Close()
{
    LZMAFile::Close(m_pFile);
}

void VideoClip::SetDelay(int frame, int n)
{
    // For example, SetDelay(10, 5) makes Advance return 5 times without stepping while frame 10 is
    // current, with no new upload. Each loop rearms the delay.
    delayFrame = frame;
    delayNrFrames = n;
    iDelay = n;
}

bool VideoClip::HasFinished()
{
    // An empty or broken clip has nothing more to show, looping or not.
    if (m_iFrame < 0)
        return true;
    if (m_nFlags & FLAG_LOOP)
        return false;
    // A one-shot clip of 40 frames finishes once m_iFrame reaches 39, the frame Advance stops at.
    return m_maxFrames == 0 || m_iFrame >= m_maxFrames - 1;
}

void VideoClip::Render(int x, int y)
{
    // A failed Advance ends the clip, and nothing is drawn on this call.
    if (m_iFrame == -1 || !Advance() || !m_textureId || !g_lib3DGL)
        return;
    // v runs down from 1, which turns the bottom-first rows upright.
    float uv[4] = { 0.0f, 1.0f, 1.0f, BOTTOM_V };
    g_lib3DGL->paint2DModule(x, y, SHOWN_WIDTH, SHOWN_HEIGHT, m_textureId, uv, 0, false);
}

bool VideoClip::Advance()
{
    // Before the first upload there is no texture, so the first call decodes frame 0 rather than
    // stepping past it.
    if (m_textureId) {
        if (m_iFrame == delayFrame && iDelay > 0) {
            --iDelay;
            return true;
        }
        ++m_iFrame;
    }
    // Past the end, a one-shot clip stays on its last texture without decoding again, and a
    // looping clip restarts at 0 with its delay rearmed.
    if (m_iFrame >= m_maxFrames) {
        if (!(m_nFlags & FLAG_LOOP)) {
            m_iFrame = m_maxFrames - 1;
            return true;
        }
        m_iFrame = 0;
        iDelay = delayNrFrames;
    }
    return DecodeFrame();
}

bool VideoClip::DecodeFrame()
{
    // An index outside the table gives size 0, which the size check below refuses.
    u32 size = m_fileHeader.GetSize((unsigned)m_iFrame);
    u32 offset = m_fileHeader.GetOffset((unsigned)m_iFrame);
    // A frame smaller than a header and its picture, or larger than the buffer,
    // is refused before anything is read. Frames are read in order; after the
    // last one a looping clip seeks back to the first, which restarts the decoding.
    const u8* dataSize = m_textureDataBuffer + DATA_SIZE_OFFSET;
    const bool read = m_pFile && size >= PVR_HEADER_SIZE + FRAME_DATA_SIZE && size <= FRAME_BUFFER_SIZE &&
                      ((u32)m_pFile->ftell() == offset || m_pFile->fseek(offset) == 0) &&
                      m_pFile->read(m_textureDataBuffer, size) == 0 && GetLE32(dataSize) == FRAME_DATA_SIZE;
    if (read && Upload(m_textureDataBuffer + PVR_HEADER_SIZE, FRAME_DATA_SIZE))
        return true;
    char why[96];
    // Frames are counted from 1 for the warning: a failure at m_iFrame 4 of 40 reports frame 5 of
    // 40.
    snprintf(why, sizeof(why), read ? "frame %d of %d cannot be shown" : "is damaged or cut short at frame %d of %d",
             m_iFrame + 1, m_maxFrames);
    Warn(why);
    return false;
}

bool VideoClip::Upload(const u8* data, u32 dataSize)
{
    bool compressed = TTexture::HasPvrtcSupport();
    // The RGBA buffer is 256 * 256 * 4 = 262144 bytes; it is made once and kept until the
    // destructor.
    if (!compressed && !m_pRgba) {
        m_pRgba = new u8[TEXTURE_SIZE * TEXTURE_SIZE * 4];
        if (!m_pRgba)
            return false;
    }
    // Each frame gets a new texture name, and the previous one is released first.
    ReleaseTexture();
    unsigned name = 0;
    if (customGenTextures(1, &name) != 0)
        return false;
    m_textureId = name;
    // Byte alignment matches the tightly packed RGBA rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    bool ok = true;
    if (compressed) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, TEXTURE_SIZE, TEXTURE_SIZE, 0,
                               (GLsizei)dataSize, data);
    } else {
        ok = pvrtc::Decode(data, (int)dataSize, TEXTURE_SIZE, TEXTURE_SIZE, false, m_pRgba);
        if (ok)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pRgba);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glDisable(GL_TEXTURE_2D);
    // The parameters are set before a failed decode is undone, so a half-made texture is never
    // kept.
    if (!ok)
        ReleaseTexture();
    return ok;
}

void VideoClip::ReleaseTexture()
{
    if (m_textureId)
        TTexture::ReleaseGLTexture(m_textureId);
    m_textureId = 0;
}

void VideoClip::End()
{
    ReleaseTexture();
    // The file is closed and the counts reset, so HasFinished reports true from then on.
    LZMAFile::Close(m_pFile);
    m_maxFrames = 0;
    m_iFrame = -1;
}

void LoadAndStartMovieClip(char*) {}
