// One OpenGL ES texture loaded from a texture record, and the upload helpers
// that every texture of the game goes through (names come from TextureNames.h).
//
// Texture record (little-endian): u16 width, u16 height (powers of two, 4..1024),
// u16 format word (low byte: TTextureFormat; high byte non-zero: nearest
// filtering), then the pixel data of the format: for PVRTC a 52-byte PVR header
// and its data, otherwise width x height pixels, rows top first.
#pragma once
#include "common/Types.h"

class LZMAFile;

struct TTextureFormat {
    enum _enum : u8 { PVRTC_2BPP = 0, PVRTC_4BPP = 1, RGBA8888 = 2, RGB565 = 3, RGBA4444 = 4, RGB888 = 5, COUNT = 6 };
};

// Parameters of one step of an animated texture.
struct TTextureParam {
    u16 m_tex_id;
    u8 m_frames;
    u8 m_raster;
    u16 m_scale_w;
    u16 m_scale_h;
};

// Result codes of TTexture::LoadTex.
enum {
    TEX_ERR_WIDTH = -100,      // bad width, or the record ends early
    TEX_ERR_HEIGHT = -101,     // bad height, or a PVR header of a bad size or too little or much data
    TEX_ERR_FORMAT = -102,     // unknown format code
    TEX_ERR_NO_TEXTURE = -104, // no memory or no free texture name
};

// A source of record bytes: read returns 0 when all `size` bytes were delivered.
struct TexRecordReader {
    void* ctx;
    int (*read)(void* ctx, void* buffer, unsigned size);
};

// Sees an image's rows before they go up: the first row's index, the number of
// rows, their bytes.
struct TexRowSink {
    void* ctx;
    void (*rows)(void* ctx, int firstRow, int count, const u8* data);
};

class TTexture {
public:
    enum { FLAG_ALPHA = 4, PVR_HEADER_SIZE = 52 };

    u8 m_nShiftW, m_nShiftH;
    u32 m_dataVram, m_paletteVram, m_paletteVramBase;
    u8* m_dataMask;
    u16 m_flags;
    u8 m_nPalettes;
    u16 m_nPaletteSize;
    u8 m_bInitialised;
    u8 m_format;
    u32 m_glInternalFormat, m_glDataFormat, m_glDataPixelType;
    u32 m_glTextureName; // 0 = none
    int m_TexIdx;        // library index + 1

    explicit TTexture(int TexIdx);
    virtual ~TTexture();

    void Clean();
    // Reads one record and creates the OpenGL texture: 0 or a TEX_ERR_ code.
    int LoadTex(LZMAFile* file);
    int LoadTex(const TexRecordReader& in);
    int CreateDummy();

    u8 GetFlag(u8 flag) const { return (u8)(m_flags & flag); }
    void SetFlag(u8 flag) { m_flags |= flag; }
    void ResetFlag(u8 flag) { m_flags &= (u16)~flag; }
    bool HasAlpha() const { return (m_flags & FLAG_ALPHA) != 0; }
    int SizeX() const { return m_nShiftW >= 32 ? 0 : 1 << m_nShiftW; }
    int SizeY() const { return m_nShiftH >= 32 ? 0 : 1 << m_nShiftH; }

    virtual TTexture* GetBaseTexturePtr() { return this; }
    virtual TTexture* GetSubTexture(int i) { return i == 0 ? this : nullptr; }
    virtual const TTextureParam* GetBaseTextureParameter() { return nullptr; }
    virtual void Update() {}

    // Draws the texture once at the top left of the 480x320 screen in the 2D
    // batcher's state, one texel to a logical pixel, its first row at the top.
    void DisplayOnce();

    // Palette index formats of DecodeImage: a 3-bit alpha over a 5-bit index, a
    // 5-bit alpha over a 2-bit index; any other value is one whole-byte index.
    enum { INDEX_A3I5 = 1, INDEX_A5I2 = 6 };
    enum { DECODE_BUFFER_SIZE = 4194304 };
    // Room for one decoded image (1024 x 1024 RGBA): uncompressed images are read
    // into it on their way to the driver.
    static u8 s_decodeBuffer[DECODE_BUFFER_SIZE];
    // Expands bufferSize palette indices into RGBA bytes (the two alpha formats, and
    // whole-byte indices with transpIdx 0, where index 0 is transparent) or RGB
    // bytes (whole-byte indices otherwise) and names the OpenGL formats of the
    // result. The palette holds paletteColours 15-bit colours (red in the low bits)
    // and decodedBuff decodedSize bytes. 0; DECODE_ERR_ARGUMENT for a missing
    // buffer or too small a decodedBuff (nothing written); DECODE_ERR_INDEX for an
    // index past the palette (the pixels before it are written).
    enum { DECODE_ERR_ARGUMENT = -1, DECODE_ERR_INDEX = -2 };
    static int DecodeImage(unsigned char* decodedBuff, unsigned int& glInternalFormat, unsigned int& glDataFormat,
                           unsigned int& glDataPixelType, const unsigned char* indexedBuff,
                           const unsigned short* palette, unsigned int indexFormat, unsigned int transpIdx,
                           unsigned int bufferSize, unsigned int paletteColours, unsigned int decodedSize);

    // Uploads an uncompressed image into a new pool name stored in glTextureName:
    // 0, or -1 when no name is free (glTextureName is then 0).
    static int CreateGLTexture(unsigned int& glTextureName, unsigned int width, unsigned int height,
                               unsigned char* data, unsigned int glInternalFormat, unsigned int glDataFormat,
                               unsigned int glDataPixelType, bool disableFilter);
    // Uploads the first level of a compressed image (dataSize bytes) into a new
    // pool name, with the same filtering and wrapping: 0, or -1 when no name is free.
    static int CreateCompressedGLTexture(unsigned int& glTextureName, int width, int height,
                                         unsigned int glInternalFormat, int dataSize, const u8* data,
                                         bool disableFilter);
    // Reads an uncompressed image from `in` and uploads it whole into a new pool
    // name, through the decode buffer when it fits. `sink` (may be null) sees
    // all its rows before they go up. 0; TEX_ERR_WIDTH when the data ends early;
    // or TEX_ERR_NO_TEXTURE when no name is free (the rows are read all the same).
    // glTextureName is 0 after a failure.
    static int ReadGLTexture(unsigned int& glTextureName, const TexRecordReader& in, int width, int height,
                             int bytesPerPixel, unsigned int glFormat, unsigned int glPixelType, bool disableFilter,
                             const TexRowSink* sink);
    // The record source of a resource stream: a read counts only when every byte arrived.
    static TexRecordReader StreamReader(LZMAFile* file);
    static void ReleaseGLTexture(unsigned int glTextureName);
    // Whether the driver takes PVRTC data as it is.
    static bool HasPvrtcSupport();

    // Benchmarks replay what a load handed to the driver: called with each image
    // a texture or sprite sheet uploads, by its size and formats; compressedSize
    // is the data's bytes of a compressed image, 0 for an uncompressed one. Null:
    // no trace.
    typedef void (*UploadTrace)(int width, int height, unsigned int glInternalFormat, unsigned int glDataFormat,
                                unsigned int glDataPixelType, int compressedSize);
    static void SetUploadTrace(UploadTrace trace) { s_uploadTrace = trace; }

private:
    static UploadTrace s_uploadTrace;

    // Reads the PVR header and its data; width and height become the header's.
    int LoadPvrtc(const TexRecordReader& in, int code, int& width, int& height, bool nearest);
    int LoadRaw(const TexRecordReader& in, int code, int width, int height, bool nearest);
};

// A texture that steps through other textures, each for its number of frames,
// while it plays (and again from the first while it loops). Drawing code that
// asks the slot's GetBaseTexturePtr draws the current step.
class CAnimTexture : public TTexture {
public:
    enum { FLAG_PLAYING = 1, FLAG_LOOPING = 2 };

    TTexture** m_pAnimTexture;           // one per step, not owned
    int m_nAnimTextures;                 // steps
    const TTextureParam* m_pAnimation;   // the caller's, one per step
    int m_nCrtTexture;                   // current step
    int m_nCrtTime;                      // frames spent in it

    // Playing and looping.
    explicit CAnimTexture(int TexIdx);
    ~CAnimTexture() override;
    CAnimTexture(const CAnimTexture&) = delete;
    CAnimTexture& operator=(const CAnimTexture&) = delete;

    // animLength steps described by animInfo: 0, or -1 for no steps, no
    // parameters or no memory. Starts again from the first step.
    int Init(int animLength, const TTextureParam* animInfo);
    // 0, or -1 for a null texture or a step outside the animation.
    int SetAnimTexture(int pos, TTexture* tex);

    TTexture* GetBaseTexturePtr() override { return GetSubTexture(m_nCrtTexture); }
    TTexture* GetSubTexture(int i) override;
    const TTextureParam* GetBaseTextureParameter() override;
    // One frame of the animation.
    void Update() override;
};
