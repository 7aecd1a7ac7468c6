// Texture-sequence clips (".mv"): the combat-tutorial and story movies. A clip
// is one LZMA-alone stream whose decoded content is a ".bar" archive of frames;
// each frame is a 52-byte PVR header and 256x256 PVRTC 4-bpp data of a picture
// stored bottom row first. Every Render shows the next frame as a 256x192 quad
// of the 2D batcher, so the clip plays at the game's frame rate.
#pragma once
#include "common/FileHeader.h"
#include "common/Types.h"

class LZMAFile;

class VideoClip {
public:
    enum {
        FLAG_LOOP = 2,
        FRAME_BUFFER_SIZE = 33792,
        PVR_HEADER_SIZE = 52,
        DATA_SIZE_OFFSET = 20, // dwDataSize in the PVR header
        TEXTURE_SIZE = 256,
        FRAME_DATA_SIZE = 32768, // 256x256 texels at 4 bits
        SHOWN_WIDTH = 256,
        SHOWN_HEIGHT = 192,
        PATH_SIZE = 128 // the clip's game path, kept for its warnings
    };
    // v at the quad's bottom: the picture fills the top 189 of the 256 rows.
    static constexpr float BOTTOM_V = 67.0f / 256.0f;

    VideoClip();
    ~VideoClip();

    // Always 0; on failure the clip stays empty (nothing drawn, finished) and a
    // warning names the file and why.
    int Open(char* name, int flags);
    void Play() {}
    void Close();
    void Render(int x, int y);
    bool HasFinished();
    void SetDelay(int frame, int n);

    int GetCurrentFrame() const { return m_iFrame; }
    u32 GetTextureId() const { return m_textureId; }

private:
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;
    // Moves to the frame to show; false when the clip has ended.
    bool Advance();
    // Reads and uploads the current frame; a damaged frame ends the clip.
    bool DecodeFrame();
    bool Upload(const u8* data, u32 dataSize);
    void ReleaseTexture();
    void End();
    // Logs that the clip's file `why` (words that follow its name) and ends the clip.
    void Warn(const char* why);

    LZMAFile* m_pFile;
    FileHeader m_fileHeader;
    u8* m_textureDataBuffer;
    int m_maxFrames;
    int m_nFlags;
    int m_iFrame;
    u32 m_textureId;
    int delayFrame;
    int delayNrFrames;
    int iDelay;
    // The decoded picture, for drivers without PVRTC textures (made on first use).
    u8* m_pRgba;
    char m_szPath[PATH_SIZE];
};

// Starts no clip: the game's states play their clips as VideoClip objects.
void LoadAndStartMovieClip(char* fileName);
