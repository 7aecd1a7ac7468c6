/*
 * Turns texture records into OpenGL ES textures. LoadTex reads the size and format word and hands
 * the pixel data to LoadPvrtc or LoadRaw. On any failure it calls Clean, so the object is left
 * uninitialised and without a texture name. PVRTC data goes to the driver compressed when the
 * extension is present, and is otherwise decoded to RGBA by pvrtc::Decode. Raw formats are read
 * whole by ReadGLTexture, through the shared decode buffer when they fit. Every upload takes a
 * name from customGenTextures, sets filtering with repeat wrapping, and is reported to
 * s_uploadTrace when one is set.
 */
#include "Lib3D/Texture.h"
#include "common/LeBytes.h"
#include "Lib3D/Pvrtc.h"
#include "Lib3D/TextureNames.h"
#include "Game_Mem.h"
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <cstring>

namespace {
bool ValidSide(int v) { return v >= 4 && v <= 1024 && (v & (v - 1)) == 0; }

// For a power of two this is its log2, e.g. 256 gives 8; 0 gives 32.
int TrailingZeros(int v)
{
    int n = 0;
    while (n < 32 && !(v & (1 << n)))
        ++n;
    return n;
}

struct RawFormat {
    int bytesPerPixel;
    GLenum format;
    GLenum type;
    bool alpha;
};

const RawFormat* RawFormatOf(int code)
{
    // Indexed by format code minus 2: code 4 (RGBA4444) is kFormats[2], 2 bytes per pixel with
    // alpha. Codes outside 2..5, the PVRTC codes included, get null.
    static const RawFormat kFormats[] = {
        {4, GL_RGBA, GL_UNSIGNED_BYTE, true},
        {2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
        {2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, true},
        {3, GL_RGB, GL_UNSIGNED_BYTE, false},
    };
    return code >= TTextureFormat::RGBA8888 && code <= TTextureFormat::RGB888 ? &kFormats[code - 2] : nullptr;
}

// Acts on whichever texture is bound. Neither filter uses mipmaps, so a texture with only level 0
// is complete.
void SetFilterAndWrap(bool nearest)
{
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// An owned byte buffer from the game's allocator; none for size 0.
struct Buffer {
    u8* p;
    // Size 0 keeps p null; ReadGLTexture relies on this when the shared buffer serves instead.
    explicit Buffer(unsigned size) : p(size ? new u8[size] : nullptr) {}
    ~Buffer() { delete[] p; }
};
} // namespace

// No trace until SetUploadTrace installs one.
TTexture::UploadTrace TTexture::s_uploadTrace = nullptr;

TTexture::TTexture(int TexIdx)
    : m_nShiftW(0), m_nShiftH(0), m_dataVram(0), m_paletteVram(0), m_paletteVramBase(0), m_dataMask(nullptr),
      m_flags(0), m_nPalettes(0), m_nPaletteSize(0), m_bInitialised(0), m_format(0), m_glInternalFormat(0),
      m_glDataFormat(0), m_glDataPixelType(0), m_glTextureName(0), m_TexIdx(TexIdx + 1)
{
    Clean();
}

TTexture::~TTexture()
{
    Clean();
}

void TTexture::Clean()
{
    // Runs before every load and after every failed one, so the mask, GL name and size shifts
    // never outlive their image.
    delete[] m_dataMask;
    m_dataMask = nullptr;
    m_bInitialised = 0;
    m_dataVram = m_paletteVram = m_paletteVramBase = 0;
    m_flags = 0;
    m_nPalettes = 0;
    m_nPaletteSize = 0;
    m_nShiftW = m_nShiftH = 0;
    m_format = 0;
    ReleaseGLTexture(m_glTextureName);
    m_glTextureName = 0;
}

// Initialised but with no GL name; with both shifts at 0, SizeX and SizeY report 1.
int TTexture::CreateDummy()
{
    Clean();
    ResetFlag(FLAG_ALPHA);
    m_glTextureName = 0;
    m_bInitialised = 1;
    return 0;
}

int TTexture::LoadTex(const TexRecordReader& in)
{
    Clean();
    u8 head[6];
    // Width and height are checked before the format word is read; a short read reports
    // TEX_ERR_WIDTH.
    if (in.read(in.ctx, head, 4) != 0)
        return TEX_ERR_WIDTH;
    int width = GetLE16(head), height = GetLE16(head + 2);
    if (!ValidSide(width))
        return TEX_ERR_WIDTH;
    if (!ValidSide(height))
        return TEX_ERR_HEIGHT;
    ResetFlag(FLAG_ALPHA);
    if (in.read(in.ctx, head + 4, 2) != 0)
        return TEX_ERR_WIDTH;
    int code = head[4];
    bool nearest = head[5] != 0;
    int rc;
    if (code == TTextureFormat::PVRTC_2BPP || code == TTextureFormat::PVRTC_4BPP)
        rc = LoadPvrtc(in, code, width, height, nearest);
    else if (RawFormatOf(code))
        rc = LoadRaw(in, code, width, height, nearest);
    else
        rc = TEX_ERR_FORMAT;
    if (rc != 0) {
        Clean();
        return rc;
    }
    // Taken after loading because LoadPvrtc may replace width and height with its header's; the
    // trailing zeros of a power of two are its log2, so SizeX gives the side back.
    m_nShiftW = (u8)TrailingZeros(width);
    m_nShiftH = (u8)TrailingZeros(height);
    m_bInitialised = 1;
    return 0;
}

int TTexture::LoadRaw(const TexRecordReader& in, int code, int width, int height, bool nearest)
{
    // f is non-null: LoadTex routes here only codes RawFormatOf knows.
    const RawFormat* f = RawFormatOf(code);
    const int rc = ReadGLTexture(m_glTextureName, in, width, height, f->bytesPerPixel, f->format, f->type, nearest,
                                   nullptr);
    if (rc != 0)
        return rc;
    // Only the RGBA formats mark the texture as having alpha.
    if (f->alpha)
        SetFlag(FLAG_ALPHA);
    return 0;
}

int TTexture::LoadPvrtc(const TexRecordReader& in, int code, int& width, int& height, bool nearest)
{
    u8 header[PVR_HEADER_SIZE];
    if (in.read(in.ctx, header, PVR_HEADER_SIZE) != 0)
        return TEX_ERR_WIDTH;
    const u8* p = header;
    u32 field[13];
    for (u32& v : field)
        v = GetLE32(p);
    // Of the 13 words, index 1 is the height, 2 the width, 5 the data size and 10 the alpha mask.
    const u32 pvrHeight = field[1], pvrWidth = field[2], dataSize = field[5];
    const u32 alphaMask = field[10];
    // The header's size is the image's, whatever the record said; it must be one
    // a texture can have, and its data hold at least the first level and at most
    // a full chain of smaller levels.
    if (!ValidSide((int)pvrWidth) || !ValidSide((int)pvrHeight))
        return TEX_ERR_HEIGHT;
    width = (int)pvrWidth;
    height = (int)pvrHeight;
    bool twoBpp = code == TTextureFormat::PVRTC_2BPP;
    int levelSize = pvrtc::DataSize(width, height, twoBpp);
    // Accepts from one level up to twice it; for 64x64 at 4 bpp, levelSize is 2048, so 2048..4096
    // bytes pass.
    if (dataSize < (u32)levelSize || dataSize > (u32)levelSize * 2)
        return TEX_ERR_HEIGHT;
    // Reading all dataSize bytes leaves the stream at the record's end, though only the first
    // levelSize bytes are used.
    Buffer data(dataSize);
    if (!data.p)
        return TEX_ERR_NO_TEXTURE;
    if (in.read(in.ctx, data.p, dataSize) != 0)
        return TEX_ERR_WIDTH;
    bool alpha = alphaMask != 0;
    if (!HasPvrtcSupport()) {
        // A 1024x1024 image needs 4 MiB here, apart from s_decodeBuffer; the result goes up as
        // RGBA 8888 whatever the alpha mask.
        Buffer rgba((unsigned)(width * height * 4));
        if (!rgba.p || !pvrtc::Decode(data.p, (int)dataSize, width, height, twoBpp, rgba.p))
            return TEX_ERR_NO_TEXTURE;
        if (CreateGLTexture(m_glTextureName, width, height, rgba.p, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, nearest) != 0)
            return TEX_ERR_NO_TEXTURE;
    } else {
        // The header's alpha mask picks between the RGB and RGBA PVRTC formats.
        GLenum internal = twoBpp ? (alpha ? GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG)
                                 : (alpha ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        // Only the first level is uploaded.
        if (CreateCompressedGLTexture(m_glTextureName, width, height, internal, levelSize, data.p, nearest) != 0)
            return TEX_ERR_NO_TEXTURE;
    }
    if (alpha)
        SetFlag(FLAG_ALPHA);
    return 0;
}

int TTexture::CreateGLTexture(unsigned int& glTextureName, unsigned int width, unsigned int height,
                              unsigned char* data, unsigned int glInternalFormat, unsigned int glDataFormat,
                              unsigned int glDataPixelType, bool disableFilter)
{
    unsigned name = 0;
    // With no free name, nothing is bound or uploaded and the caller's name becomes 0.
    if (customGenTextures(1, &name) != 0) {
        glTextureName = 0;
        return -1;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)glInternalFormat, (GLsizei)width, (GLsizei)height, 0, glDataFormat,
                 glDataPixelType, data);
    if (s_uploadTrace)
        s_uploadTrace((int)width, (int)height, glInternalFormat, glDataFormat, glDataPixelType, 0);
    glTextureName = name;
    SetFilterAndWrap(disableFilter);
    // SetFilterAndWrap has to run while the new name is still bound, before this unbind.
    glBindTexture(GL_TEXTURE_2D, 0);
    return 0;
}

int TTexture::CreateCompressedGLTexture(unsigned int& glTextureName, int width, int height,
                                        unsigned int glInternalFormat, int dataSize, const u8* data,
                                        bool disableFilter)
{
    unsigned name = 0;
    if (customGenTextures(1, &name) != 0) {
        glTextureName = 0;
        return -1;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // dataSize must be exactly level 0's bytes for the format; LoadPvrtc passes levelSize, not the
    // whole data.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, glInternalFormat, width, height, 0, dataSize, data);
    if (s_uploadTrace)
        s_uploadTrace(width, height, glInternalFormat, 0, 0, dataSize);
    glTextureName = name;
    SetFilterAndWrap(disableFilter);
    // Unlike CreateGLTexture, this leaves the new name bound and disables GL_TEXTURE_2D instead.
    glDisable(GL_TEXTURE_2D);
    return 0;
}

int TTexture::ReadGLTexture(unsigned int& glTextureName, const TexRecordReader& in, int width, int height,
                            int bytesPerPixel, unsigned int glFormat, unsigned int glPixelType, bool disableFilter,
                            const TexRowSink* sink)
{
    // Cleared first so every failure return leaves the caller's name at 0.
    glTextureName = 0;
    const unsigned rowBytes = (unsigned)(width * bytesPerPixel);
    if (width <= 0 || height <= 0 || rowBytes == 0)
        return TEX_ERR_WIDTH;
    // The image goes to the driver whole, with its storage: storage made empty
    // first is cleared by the driver before the rows are copied over it. Every
    // texture record and most sheets fit the decode buffer; a larger sheet has a
    // buffer of its own. Without a free name the rows are still read, so that the
    // stream stays at the record's end.
    const unsigned bytes = rowBytes * (unsigned)height;
    // A 1024x1024 RGBA 8888 image is exactly DECODE_BUFFER_SIZE and still uses the shared buffer;
    // only larger images allocate their own.
    const bool own = bytes > DECODE_BUFFER_SIZE;
    Buffer ownImage(own ? bytes : 0);
    u8* image = own ? ownImage.p : s_decodeBuffer;
    if (!image)
        return TEX_ERR_NO_TEXTURE;
    if (in.read(in.ctx, image, bytes) != 0)
        return TEX_ERR_WIDTH;
    // The sink gets all rows in one call, starting at row 0.
    if (sink)
        sink->rows(sink->ctx, 0, height, image);
    // Rows are tightly packed, as with 3-byte RGB888 pixels, so unpacking uses byte alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    unsigned name = 0;
    // glFormat serves as both the internal and the data format.
    if (CreateGLTexture(name, (unsigned)width, (unsigned)height, image, glFormat, glFormat, glPixelType,
                        disableFilter) != 0)
        return TEX_ERR_NO_TEXTURE;
    glTextureName = name;
    return 0;
}

void TTexture::ReleaseGLTexture(unsigned int glTextureName)
{
    // Clean calls this even when the name is 0, as it does from the constructor.
    customdeleteTextures(1, &glTextureName);
    DBG_DELVideo(glTextureName);
}

bool TTexture::HasPvrtcSupport()
{
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    // A null extension string counts as no support; the substring search is repeated on every
    // PVRTC load.
    return ext && std::strstr(ext, "GL_IMG_texture_compression_pvrtc") != nullptr;
}
