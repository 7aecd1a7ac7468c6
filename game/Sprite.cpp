// Sprite sheets: loading a sprite stream, the texture upload, geometry queries and
// painting through the 2D batcher. The font side is in Sprite_Text.cpp.
#include "Sprite.h"

#include "Game_Mem.h"
#include "common/LeBytes.h"
#include "Lib3D/Pvrtc.h"
#include "Lib3D/Texture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "common/LZMAFile.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

// UV rectangle shared by every sprite, in the order left, top, right, bottom. SetModuleUV fills it
// and the paint call right after reads it, so nothing may run between the two that sets it for
// another module.
float Sprite::s_uv[4];

namespace {

// Bytes left in the stream; every count read from it is checked against this
// before anything is allocated or read.
unsigned Remaining(LZMAFile* f)
{
    // A position that is negative or past the end counts as nothing left. Example: length 100 at
    // position 40 leaves 60.
    int pos = f->ftell();
    unsigned len = f->GetLength();
    return pos < 0 || (unsigned)pos > len ? 0 : len - (unsigned)pos;
}

// The limit is 64-bit so that products such as 8ull * 30000 are compared whole instead of wrapping
// in 32 bits.
bool HasBytes(LZMAFile* f, unsigned long long n)
{
    return n <= Remaining(f);
}

// Reads n little-endian u16 values.
bool ReadU16s(LZMAFile* f, u16* out, int n)
{
    // A non-zero return from read is taken as failure. Reading stops at the first short pair and
    // leaves the later entries unset. Bytes 0x34 0x12 give 0x1234.
    for (int i = 0; i < n; ++i) {
        u8 b[2];
        if (f->read(b, 2) != 0)
            return false;
        out[i] = (u16)(b[0] | (b[1] << 8));
    }
    return true;
}

// readShort is signed, so the mask turns -1 into 65535.
int ReadU16(LZMAFile* f)
{
    return f->readShort() & 0xFFFF;
}

// Bytes 0xFE 0xFF give -2.
s16 RecordS16(const u8* p)
{
    return (s16)(p[0] | (p[1] << 8));
}

// The same bytes give 65534.
u16 RecordU16(const u8* p)
{
    return (u16)(p[0] | (p[1] << 8));
}

// A section of `size`-byte records after their count. Nothing is kept for a
// count of zero or less.
int ReadRecordSection(LZMAFile* f, int size, u8*& table, int& count, int errNoMemory)
{
    // The count is read as a signed short, so a count above 32767 reads as negative and keeps
    // nothing. Whatever gets allocated is left in the members for FreeSprite to delete, even when
    // a later read fails.
    if (!HasBytes(f, 2))
        return SPRITE_ERR_SHORT;
    const int n = f->readShort();
    if (n <= 0)
        return 0;
    // Ten 5-byte records need 50 bytes left before anything is allocated.
    if (!HasBytes(f, (unsigned long long)size * n))
        return SPRITE_ERR_SHORT;
    table = new u8[size * n];
    if (!table)
        return errNoMemory;
    // The count is set before the read, so after a short read it still matches the allocated table
    // for FreeSprite and the lookups.
    count = n;
    return f->read(table, (unsigned)(size * n)) != 0 ? SPRITE_ERR_SHORT : 0;
}

// A section of (count, first) pairs after their count, then `unusedBytes` per
// entry that nothing reads. Nothing is kept for a count of zero or less.
int ReadSpanSection(LZMAFile* f, int unusedBytes, u16*& counts, u16*& starts, int& count, int errCounts,
                    int errStarts)
{
    // Each entry is a count and a first index, 2 bytes each, read in pairs. All the unused bytes
    // of every entry come after the last pair.
    if (!HasBytes(f, 2))
        return SPRITE_ERR_SHORT;
    const int n = f->readShort();
    if (n <= 0)
        return 0;
    // With 4 unused bytes and 3 entries, 24 bytes must remain.
    if (!HasBytes(f, (4ull + unusedBytes) * n))
        return SPRITE_ERR_SHORT;
    counts = new u16[n];
    if (!counts)
        return errCounts;
    starts = new u16[n];
    if (!starts)
        return errStarts;
    count = n;
    for (int i = 0; i < n; ++i) {
        counts[i] = (u16)ReadU16(f);
        starts[i] = (u16)ReadU16(f);
    }
    // A skip result of 0 is taken as success.
    return unusedBytes == 0 || f->skip(unusedBytes * n) == 0 ? 0 : SPRITE_ERR_SHORT;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

// Cuts the span pos .. pos + len to lo .. hi; gives how much was cut off its start.
int ClipSpan(int& pos, int& len, int lo, int hi)
{
    // Example: pos -5, len 20 clipped to 0..10 gives cut 5, then pos 0 and len 15, and the end
    // test trims len to 10. A span lying wholly outside can end with len 0 or less, which the
    // callers reject.
    int cut = 0;
    if (pos < lo) {
        cut = lo - pos;
        len -= cut;
        pos = lo;
    }
    if (pos + len > hi)
        len = hi - pos;
    return cut;
}

} // namespace

// InitSprite then sets the counts, texture fields, spacing and clip rectangle that the list leaves
// out.
Sprite::Sprite()
    : m_exportFormat(0), m_modulesMasks(nullptr), m_switchingFonts(),
      m_glOwnTextureName(0), m_totalMapItems(0), m_mapType(0), m_charMap(nullptr), _modulesXY(nullptr),
      _modules(nullptr), _frames_nfm(nullptr), _frames_fm_start(nullptr), _fmodules(nullptr), _anims_naf(nullptr),
      _anims_af_start(nullptr), _aframes(nullptr), m_defaultLineSpacing(0), m_defaultModuleSpacing(0),
      m_nBlendColor(0xFFFFFFFF)
{
    InitSprite();
}

Sprite::~Sprite()
{
    FreeSprite();
}

// Only drops pointers and never deletes them, so it must run before anything is allocated or after
// FreeSprite. The default clip rectangle is the same 480 x 320 area PaintModule tests against.
void Sprite::InitSprite()
{
    nModules = nFrames = nFModules = nAnims = nAFrames = 0;
    _modulesXY = _modules = nullptr;
    _frames_nfm = _frames_fm_start = nullptr;
    _fmodules = nullptr;
    _anims_naf = _anims_af_start = nullptr;
    _aframes = nullptr;
    m_modulesMasks = nullptr;
    m_glOwnTextureName = 0;
    p_glTextureNameSingle = 0;
    m_glTextureWidth = m_glTextureHeight = 0;
    m_moduleSpacing = 0;
    _line_spacing = 0;
    m_spacingWithIcon = 0;
    m_textPaintFlags = 0;
    SetClipRect(0, 0, 480, 320);
}

// Deletes the tables and the texture recorded as owned, then resets the object so it can load
// another sprite.
void Sprite::FreeSprite()
{
    delete[] _modulesXY;
    delete[] _modules;
    delete[] _frames_nfm;
    delete[] _frames_fm_start;
    delete[] _fmodules;
    delete[] _anims_naf;
    delete[] _anims_af_start;
    delete[] _aframes;
    if (m_glOwnTextureName)
        TTexture::ReleaseGLTexture((unsigned)m_glOwnTextureName);
    if (m_modulesMasks) {
        // This loop needs nModules as it was when the mask array was sized, so it must run before
        // InitSprite zeroes the count.
        for (int i = 0; i < nModules; ++i)
            delete[] m_modulesMasks[i];
        delete[] m_modulesMasks;
    }
    InitSprite();
}

// Runs the sections in stream order: modules, frame-modules and frames, aframes and animations,
// the table checks, then the texture. Each step runs only while rc is non-negative. The second
// argument is ignored. A sprite without modules fails before its texture is read. Tables already
// read on failure stay allocated until FreeSprite or the destructor.
int Sprite::loadSprite(LZMAFile* pFile, int, int maskModuleGenStart, int maskModuleGenNb)
{
    if (!pFile)
        return SPRITE_ERR_SHORT;
    int rc = loadSprite_0(pFile);
    if (rc >= 0)
        rc = loadSprite_1(pFile);
    if (rc >= 0)
        rc = loadSprite_2(pFile);
    if (rc >= 0)
        rc = CheckTables();
    if (rc >= 0 && !_modules)
        rc = SPRITE_ERR_NO_MODULES;
    if (rc >= 0)
        rc = loadSprite_3(pFile, maskModuleGenStart, maskModuleGenNb);
    return rc;
}

// Header of 8 bytes: the export format, 4 ignored bytes, and the module count. Then come all
// modules' x,y pairs followed by all their width,height pairs. Three modules take 24 bytes: 12 of
// positions, then 12 of sizes.
int Sprite::loadSprite_0(LZMAFile* f)
{
    if (!HasBytes(f, 8))
        return SPRITE_ERR_SHORT;
    m_exportFormat = (u16)ReadU16(f);
    f->readInt();
    int n = f->readShort();
    // No modules is not an error here. loadSprite reports it only after the following sections
    // have been read.
    if (n <= 0)
        return 0;
    if (!HasBytes(f, 8ull * n))
        return SPRITE_ERR_SHORT;
    _modulesXY = new u16[2 * n];
    _modules = new u16[2 * n];
    if (!_modulesXY || !_modules) {
        delete[] _modulesXY;
        delete[] _modules;
        _modulesXY = _modules = nullptr;
        return SPRITE_ERR_MODULES;
    }
    // Set before reading, so a short read still leaves FreeSprite and the lookups bounded by the
    // allocated size.
    nModules = n;
    if (!ReadU16s(f, _modulesXY, 2 * n) || !ReadU16s(f, _modules, 2 * n))
        return SPRITE_ERR_SHORT;
    return 0;
}

int Sprite::loadSprite_1(LZMAFile* f)
{
    const int rc = ReadRecordSection(f, FMODULE_SIZE, _fmodules, nFModules, SPRITE_ERR_FMODULES);
    if (rc != 0)
        return rc;
    // Per frame its count and first frame-module; then per frame the 4 rectangle
    // bytes nothing uses.
    return ReadSpanSection(f, 4, _frames_nfm, _frames_fm_start, nFrames, SPRITE_ERR_FRAMES_NFM,
                           SPRITE_ERR_FRAMES_START);
}

int Sprite::loadSprite_2(LZMAFile* f)
{
    // Animations carry no extra bytes per entry, unlike frames.
    const int rc = ReadRecordSection(f, AFRAME_SIZE, _aframes, nAFrames, SPRITE_ERR_AFRAMES);
    if (rc != 0)
        return rc;
    return ReadSpanSection(f, 0, _anims_naf, _anims_af_start, nAnims, SPRITE_ERR_ANIMS_NAF, SPRITE_ERR_ANIMS_START);
}

// Every frame and animation must lie inside its table, and no frame may contain
// itself through nested frames (painting it would never end).
int Sprite::CheckTables() const
{
    // The sum is formed in int, so two large u16 values cannot wrap. A frame starting at 10 with 5
    // frame-modules needs at least 15 in the table. Module and frame indices inside the records
    // are not checked here; the lookups and painters range-check those.
    for (int i = 0; i < nFrames; ++i)
        if (_frames_fm_start[i] + _frames_nfm[i] > nFModules)
            return SPRITE_ERR_RANGE;
    for (int i = 0; i < nAnims; ++i)
        if (_anims_af_start[i] + _anims_naf[i] > nAFrames)
            return SPRITE_ERR_RANGE;
    return CheckNesting();
}

// Iterative depth-first walk over nested frames. pathFrame and pathNext form the stack: the frame
// and the next frame-module to examine. A frame marked 1 cannot be pushed twice, so the depth
// never exceeds nFrames - 1. The child index is built as in PaintFModule: low bits 5 with flag
// byte 0x50 give 5 | 0x100 = 261.
int Sprite::CheckNesting() const
{
    if (nFrames == 0)
        return 0;
    // Depth-first walk over the nesting links: 0 unvisited, 1 on the path, 2 done.
    u8* state = new u8[nFrames]();
    int* pathFrame = new int[nFrames];
    int* pathNext = new int[nFrames];
    // Failing allocations are reported with the frames error code.
    int rc = state && pathFrame && pathNext ? 0 : SPRITE_ERR_FRAMES_NFM;
    for (int root = 0; rc == 0 && root < nFrames; ++root) {
        if (state[root])
            continue;
        int depth = 0;
        pathFrame[0] = root;
        pathNext[0] = 0;
        state[root] = 1;
        while (depth >= 0 && rc == 0) {
            int frame = pathFrame[depth];
            // All of this frame's frame-modules are examined: it is cycle-free, so pop it.
            if (pathNext[depth] >= _frames_nfm[frame]) {
                state[frame] = 2;
                --depth;
                continue;
            }
            // The post-increment lets the walk resume after this record once the child is popped.
            const u8* r = _fmodules + FMODULE_SIZE * (_frames_fm_start[frame] + pathNext[depth]++);
            // Only records with bit 0x10 nest a frame; plain modules cannot close a loop.
            if (!(r[6] & 0x10))
                continue;
            int child = RecordU16(r) | ((r[6] & 0xC0) << 2);
            // Out-of-range children are ignored, as PaintFrame ignores them too. Finished frames
            // were already shown to be cycle-free.
            if (child >= nFrames || state[child] == 2)
                continue;
            // The child is still on the path, as when frame 2 nests 3 and 3 nests 2.
            if (state[child] == 1) {
                rc = SPRITE_ERR_CYCLE;
                break;
            }
            state[child] = 1;
            ++depth;
            pathFrame[depth] = child;
            pathNext[depth] = 0;
        }
    }
    // Freed on both success and failure.
    delete[] state;
    delete[] pathFrame;
    delete[] pathNext;
    return rc;
}

// Texture header of 10 bytes: an ignored short, width, height, and an ignored int. The sizes are
// kept even when no texture is uploaded, and SetModuleUV uses them. Formats numbered above
// EXPORT_RGB565 succeed with no texture. Only after an upload succeeds is the name recorded as
// owned for FreeSprite to release.
int Sprite::loadSprite_3(LZMAFile* f, int maskStart, int maskCount)
{
    if (!HasBytes(f, 10))
        return SPRITE_ERR_SHORT;
    f->readShort();
    int w = f->readShort();
    int h = f->readShort();
    f->readInt();
    m_glTextureWidth = w > 0 ? (u32)w : 0;
    m_glTextureHeight = h > 0 ? (u32)h : 0;
    if (m_exportFormat > EXPORT_RGB565)
        return 0;
    if (w <= 0 || h <= 0 || w > MAX_TEXTURE_SIDE || h > MAX_TEXTURE_SIDE)
        return SPRITE_ERR_TEXTURE;
    int rc = m_exportFormat == EXPORT_PVRTC ? UploadPvrtc(f) : UploadRaw(f, maskStart, maskCount);
    if (rc != 0)
        return rc;
    m_glOwnTextureName = (int)p_glTextureNameSingle;
    return 0;
}

// Reads a 4-byte block size, then the block: a PVR header followed by compressed data. Its data
// size is read little-endian at header offset 20 and must fit after the header. With a block of
// header + 512 bytes, a stated size of 600 is rejected.
int Sprite::UploadPvrtc(LZMAFile* f)
{
    if (!HasBytes(f, 4))
        return SPRITE_ERR_SHORT;
    int size = f->readInt();
    if (size < TTexture::PVR_HEADER_SIZE)
        return SPRITE_ERR_TEXTURE;
    if (!HasBytes(f, (unsigned)size))
        return SPRITE_ERR_SHORT;
    u8* block = new u8[size];
    if (!block)
        return SPRITE_ERR_TEXTURE;
    if (f->read(block, (unsigned)size) != 0) {
        delete[] block;
        return SPRITE_ERR_SHORT;
    }
    const u8* p = block + 20;
    u32 dataSize = GetLE32(p);
    const u8* data = block + TTexture::PVR_HEADER_SIZE;
    int w = (int)m_glTextureWidth, h = (int)m_glTextureHeight;
    int rc = dataSize <= (u32)(size - TTexture::PVR_HEADER_SIZE) ? 0 : SPRITE_ERR_TEXTURE;
    if (rc == 0 && TTexture::HasPvrtcSupport()) {
        unsigned name = 0;
        if (TTexture::CreateCompressedGLTexture(name, w, h, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, (int)dataSize, data,
                                                true) != 0) {
            rc = SPRITE_ERR_TEXTURE;
        } else {
            p_glTextureNameSingle = name;
            DBG_ADDVideo(name, dataSize);
        }
    } else if (rc == 0) {
        // Drivers without PVRTC get the image decoded here, with the same filtering.
        u8* rgba = new u8[(unsigned)(w * h * 4)];
        if (!rgba || !pvrtc::Decode(data, (int)dataSize, w, h, false, rgba))
            rc = SPRITE_ERR_TEXTURE;
        else {
            // Upload rows are read tightly packed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            unsigned name = 0;
            if (TTexture::CreateGLTexture(name, (unsigned)w, (unsigned)h, rgba, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE,
                                          true) != 0)
                rc = SPRITE_ERR_TEXTURE;
            p_glTextureNameSingle = name;
        }
        delete[] rgba;
    }
    delete[] block;
    return rc;
}

// kRaw is indexed from EXPORT_RGBA8888, so it expects the format to be RGBA8888, RGBA4444 or
// RGB565 in that order, with PVRTC sent elsewhere by loadSprite_3. A 256 x 128 sheet in 4444 needs
// 65536 bytes.
int Sprite::UploadRaw(LZMAFile* f, int maskStart, int maskCount)
{
    static const struct {
        int bytesPerPixel;
        GLenum format, type;
    } kRaw[] = {
        {4, GL_RGBA, GL_UNSIGNED_BYTE},
        {2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    };
    const auto& fmt = kRaw[m_exportFormat - EXPORT_RGBA8888];
    unsigned size = m_glTextureWidth * m_glTextureHeight * (unsigned)fmt.bytesPerPixel;
    if (!HasBytes(f, size))
        return SPRITE_ERR_SHORT;
    // The opaque spans of the masked modules are taken from the rows as they go up.
    const bool masks = m_exportFormat != EXPORT_RGB565 && PrepareMasks(maskStart, maskCount);
    // ReadGLTexture hands rows to the sink in batches as it uploads them. The lambda forwards each
    // batch to MarkMaskRows on this sprite. The sink is passed only when masks were prepared.
    const TexRowSink sink{this, [](void* self, int firstRow, int count, const u8* rows) {
                              static_cast<Sprite*>(self)->MarkMaskRows(firstRow, count, rows);
                          }};
    unsigned name = 0;
    const int rc = TTexture::ReadGLTexture(name, TTexture::StreamReader(f), (int)m_glTextureWidth,
                                           (int)m_glTextureHeight, fmt.bytesPerPixel, fmt.format, fmt.type, false,
                                           masks ? &sink : nullptr);
    // A TEX_ERR_WIDTH failure is reported as a short stream; any other failure as a texture error.
    if (rc != 0)
        return rc == TEX_ERR_WIDTH ? SPRITE_ERR_SHORT : SPRITE_ERR_TEXTURE;
    p_glTextureNameSingle = name;
    return 0;
}

// A count of 0 or a sprite without modules builds nothing. A -1 in either argument means every
// module. Start 4 with count 3 gives row tables to modules 4, 5 and 6 only; the others stay null
// and MarkMaskRows skips them. A zero-height module also gets none.
bool Sprite::PrepareMasks(int maskStart, int maskCount)
{
    if (maskCount == 0 || nModules == 0)
        return false;
    if (maskStart == -1 || maskCount == -1) {
        maskStart = 0;
        maskCount = nModules;
    }
    if (maskStart < 0)
        return false;
    m_modulesMasks = new LINEBOUNDS*[nModules]();
    if (!m_modulesMasks)
        return false;
    for (int i = maskStart; i < nModules && i - maskStart < maskCount; ++i) {
        const int h = _modules[2 * i + 1];
        if (h == 0)
            continue;
        LINEBOUNDS* rows = new LINEBOUNDS[h];
        if (!rows)
            continue;
        m_modulesMasks[i] = rows;
        for (int r = 0; r < h; ++r)
            rows[r].lineStart = rows[r].lineEnd = -1;
    }
    return true;
}

// For each masked module, records per row the first and last fully opaque column, counted from the
// module's left edge. Pixel rows arrive bottom-up in batches starting at data row firstRow. In
// RGBA8888 the opaque test is an alpha byte of 255. Otherwise it is a low nibble of 15 in the
// pixel's first byte.
void Sprite::MarkMaskRows(int firstRow, int count, const u8* data)
{
    int texW = (int)m_glTextureWidth, texH = (int)m_glTextureHeight;
    bool rgba8888 = m_exportFormat == EXPORT_RGBA8888;
    for (int i = 0; i < nModules; ++i) {
        LINEBOUNDS* rows = m_modulesMasks[i];
        if (!rows)
            continue;
        int x = _modulesXY[2 * i], y = _modulesXY[2 * i + 1];
        int w = _modules[2 * i], h = _modules[2 * i + 1];
        for (int r = 0; r < h; ++r) {
            // Sheet row y + r is data row texH - 1 - (y + r); a module may not
            // reach outside the sheet, and what lies outside counts as clear.
            int dataRow = texH - 1 - (y + r) - firstRow;
            if (dataRow < 0 || dataRow >= count)
                continue;
            for (int c = 0; c < w && x + c < texW; ++c) {
                unsigned at = (unsigned)(dataRow * texW + x + c);
                bool opaque = rgba8888 ? data[at * 4 + 3] == 255 : (data[at * 2] & 0xF) == 0xF;
                if (!opaque)
                    continue;
                if (rows[r].lineStart < 0)
                    rows[r].lineStart = c;
                rows[r].lineEnd = c;
            }
        }
    }
}

const LINEBOUNDS* Sprite::GetModuleMask(int m) const
{
    // Null when masks were never built, the module is out of range, or the module was left
    // unmasked.
    return m_modulesMasks && m >= 0 && m < nModules ? m_modulesMasks[m] : nullptr;
}

// Record layout: bytes 0-1 module or frame index, 2-3 and 4-5 signed x and y offsets, byte 6
// flags. The record comes back only while it lies inside the frame-module table.
const u8* Sprite::FModuleRecord(int frame, int fm) const
{
    if (frame < 0 || frame >= nFrames || fm < 0)
        return nullptr;
    int at = _frames_fm_start[frame] + fm;
    return at < nFModules ? _fmodules + FMODULE_SIZE * at : nullptr;
}

// n is checked against the animation's own count. CheckTables has already kept start + count
// inside the aframe table.
const u8* Sprite::AFrameRecord(int anim, int n) const
{
    if (anim < 0 || anim >= nAnims || n < 0 || n >= _anims_naf[anim])
        return nullptr;
    return _aframes + AFRAME_SIZE * (_anims_af_start[anim] + n);
}

int Sprite::GetFModules(int frame) const
{
    return frame >= 0 && frame < nFrames ? _frames_nfm[frame] : 0;
}

int Sprite::GetNoAFrames(int anim) const
{
    return anim >= 0 && anim < nAnims ? _anims_naf[anim] : 0;
}

int Sprite::getModuleW(int m) const
{
    return m >= 0 && m < nModules ? _modules[2 * m] : 0;
}

int Sprite::getModuleH(int m) const
{
    return m >= 0 && m < nModules ? _modules[2 * m + 1] : 0;
}

int Sprite::GetFrameModuleX(int frame, int fm) const
{
    const u8* r = FModuleRecord(frame, fm);
    return r ? RecordS16(r + 2) : 0;
}

int Sprite::GetFrameModuleY(int frame, int fm) const
{
    const u8* r = FModuleRecord(frame, fm);
    return r ? RecordS16(r + 4) : 0;
}

// The index is only the low 16 bits, without the flag bits PaintFModule adds to it.
bool Sprite::GetFrameModuleRecord(int frame, int fm, int& index, int& flags) const
{
    const u8* r = FModuleRecord(frame, fm);
    if (!r)
        return false;
    index = RecordU16(r);
    flags = r[6];
    return true;
}

int Sprite::GetFrameModuleWidth(int frame, int fm) const
{
    const u8* r = FModuleRecord(frame, fm);
    return r ? getModuleW(RecordU16(r)) : 0;
}

int Sprite::GetFrameModuleHeight(int frame, int fm) const
{
    const u8* r = FModuleRecord(frame, fm);
    return r ? getModuleH(RecordU16(r)) : 0;
}

int Sprite::FModuleOX(int fm) const
{
    return fm >= 0 && fm < nFModules ? RecordS16(_fmodules + FMODULE_SIZE * fm + 2) : 0;
}

int Sprite::FModuleOY(int fm) const
{
    return fm >= 0 && fm < nFModules ? RecordS16(_fmodules + FMODULE_SIZE * fm + 4) : 0;
}

// Takes an aframe's place in the whole table; the overload below counts within one animation.
int Sprite::GetAFrameTime(int aframe) const
{
    return aframe >= 0 && aframe < nAFrames ? _aframes[AFRAME_SIZE * aframe + 1] : 0;
}

int Sprite::GetAFrameTime(int anim, int n) const
{
    const u8* a = AFrameRecord(anim, n);
    return a ? a[1] : 0;
}

int Sprite::GetAFrameModulePosX(int anim, int n, int fm) const
{
    const u8* a = AFrameRecord(anim, n);
    return a ? GetFrameModuleX(a[0], fm) : 0;
}

int Sprite::GetAFrameModulePosY(int anim, int n, int fm) const
{
    const u8* a = AFrameRecord(anim, n);
    return a ? GetFrameModuleY(a[0], fm) : 0;
}

// Offsets are signed bytes, so 0xFB gives -5. The frame is only byte 0, without the flag bits
// PaintAFrame adds.
bool Sprite::GetAFrame(int anim, int n, int& frame, int& ox, int& oy, int& flags) const
{
    const u8* a = AFrameRecord(anim, n);
    if (!a)
        return false;
    frame = a[0];
    ox = (s8)a[2];
    oy = (s8)a[3];
    flags = a[4];
    return true;
}

// Gives left, top, right and bottom in frame space. The position, flag and hotspot arguments are
// ignored.
void Sprite::GetFModuleRect(int* rc, int frame, int fm, int, int, int, int, int) const
{
    int ox = GetFrameModuleX(frame, fm), oy = GetFrameModuleY(frame, fm);
    rc[0] = ox;
    rc[1] = oy;
    rc[2] = ox + GetFrameModuleWidth(frame, fm);
    rc[3] = oy + GetFrameModuleHeight(frame, fm);
}

// Bounds all of the frame's modules, then places the box at the position minus the hotspot. A flip
// mirrors the box around the position. Example: one 10 x 10 module at (2,3), position (100,50), no
// hotspot gives (102,53,112,63). With SPRITE_FLIP_X, x = 100 - 2 - 10 = 88. A frame without
// modules keeps minimums of 255 and a zero size.
void Sprite::ComputeFrameRect(int* rc, int frame, int posX, int posY, int flags, int hx, int hy) const
{
    int minX = 255, minY = 255, w = 0, h = 0;
    int n = GetFModules(frame);
    for (int i = 0; i < n; ++i) {
        int r[4];
        GetFModuleRect(r, frame, i, posX, posY, flags, hx, hy);
        if (r[0] < minX)
            minX = r[0];
        if (r[1] < minY)
            minY = r[1];
        if (minX + w < r[2])
            w = r[2] - minX;
        if (minY + h < r[3])
            h = r[3] - minY;
    }
    int x = (flags & SPRITE_FLIP_X) ? posX - hx - minX - w : posX - hx + minX;
    int y = (flags & SPRITE_FLIP_Y) ? posY - hy - minY - h : posY - hy + minY;
    rc[0] = x;
    rc[1] = y;
    rc[2] = x + w;
    rc[3] = y + h;
}

void Sprite::ComputeAFrameRect(int* rc, int anim, int n, int posX, int posY, int flags, int hx, int hy) const
{
    const u8* a = AFrameRecord(anim, n);
    ComputeFrameRect(rc, a ? a[0] : -1, posX, posY, flags, hx, hy);
}

// The results are right and bottom edges with the frame at the origin, so the offset is included.
// The module above gives 12 and 13.
void Sprite::ComputeFrameWH(int frame, int& w, int& h) const
{
    int rc[4];
    ComputeFrameRect(rc, frame, 0, 0, 0, 0, 0);
    w = rc[2];
    h = rc[3];
}

void Sprite::GetModuleRect(int* rc, int m, int posX, int posY, int) const
{
    rc[0] = posX;
    rc[1] = posY;
    // Only the low byte of each size is used, times 256. A 40-pixel-wide module at x 0 gives a
    // right edge of 10240.
    rc[2] = posX + (getModuleW(m) & 0xFF) * 256;
    rc[3] = posY + (getModuleH(m) & 0xFF) * 256;
}

void Sprite::SetModuleUV(int x, int y, int w, int h, int flags) const
{
    float tw = (float)m_glTextureWidth, th = (float)m_glTextureHeight;
    // A sheet with no size gives a zero rectangle rather than dividing by zero.
    if (tw <= 0 || th <= 0) {
        s_uv[0] = s_uv[1] = s_uv[2] = s_uv[3] = 0;
        return;
    }
    // Pixel rows are stored bottom-up, so the top of the sheet is v = 1.
    float uL = x / tw, uR = (x + w) / tw;
    float vT = 1.0f - y / th, vB = 1.0f - (y + h) / th;
    if (flags & SPRITE_FLIP_X) {
        float t = uL;
        uL = uR;
        uR = t;
    }
    if (flags & SPRITE_FLIP_Y) {
        float t = vT;
        vT = vB;
        vB = t;
    }
    s_uv[0] = uL;
    s_uv[1] = vT;
    s_uv[2] = uR;
    s_uv[3] = vB;
}

// sizeX and sizeY cap the drawn part from the module's top-left, and 0x7FFF draws it whole. A
// scale of 0 counts as 1. A module lying wholly off the 480 x 320 screen is skipped. SPRITE_CLIP
// hands the work to the clip rectangle painter, which ignores scale.
void Sprite::PaintModule(int module, int posX, int posY, int sizeX, int sizeY, int flags, float scaleX, float scaleY)
{
    if (module < 0 || module >= nModules || !g_lib3DGL)
        return;
    if (flags & SPRITE_CLIP) {
        PaintModuleClip(module, posX, posY, 0, 0, sizeX, sizeY, flags);
        return;
    }
    int w = Min(sizeX, _modules[2 * module]), h = Min(sizeY, _modules[2 * module + 1]);
    if (w <= 0 || h <= 0)
        return;
    if (scaleX == 0)
        scaleX = 1;
    if (scaleY == 0)
        scaleY = 1;
    if (posX + w * scaleX < 0 || posY + h * scaleY < 0 || posX > 479 || posY > 319)
        return;
    g_lib3DGL->setColor(m_nBlendColor);
    SetModuleUV(_modulesXY[2 * module], _modulesXY[2 * module + 1], w, h, flags);
    g_lib3DGL->paint2DModule(posX, posY, (int)(w * scaleX), (int)(h * scaleY), p_glTextureNameSingle, s_uv, 0, true);
    g_lib3DGL->setColor(m_nBlendColor);
}

// Clips against the sprite's clip rectangle instead of the screen. What is cut off the left or top
// is added to the texture position, so the visible part samples the right texels. With a clip left
// edge of 0 and posX -5, 5 columns are cut, so the module is drawn from x 0, 5 pixels narrower.
void Sprite::PaintModuleClip(int module, int posX, int posY, int, int, int sizeX, int sizeY, int flags)
{
    if (module < 0 || module >= nModules || !g_lib3DGL)
        return;
    // Module sizes are taken whole (not modulo 256), so modules wider or taller
    // than 255 pixels clip like the others.
    int w = Min(sizeX, _modules[2 * module]), h = Min(sizeY, _modules[2 * module + 1]);
    if (w <= 0 || h <= 0)
        return;
    if (posX + w < m_ClipX1 || posY + h < m_ClipY1 || posX >= m_ClipX2 || posY >= m_ClipY2)
        return;
    const int offsetU = ClipSpan(posX, w, m_ClipX1, m_ClipX2);
    const int offsetV = ClipSpan(posY, h, m_ClipY1, m_ClipY2);
    if (w <= 0 || h <= 0)
        return;
    g_lib3DGL->setColor(m_nBlendColor);
    SetModuleUV(_modulesXY[2 * module] + offsetU, _modulesXY[2 * module + 1] + offsetV, w, h, flags);
    g_lib3DGL->paint2DModule(posX, posY, w, h, p_glTextureNameSingle, s_uv, 0, true);
}

// The index gains bits 6-7 of the flag byte as bits 8-9. Under a flip the offsets are negated. The
// child flags are the parent's XORed with the record's low 4 flag bits, so a flipped record under
// a flipped parent paints unflipped. Nesting recursion ends because CheckNesting rejects cycles at
// load.
void Sprite::PaintFModule(int frame, int fm, int posX, int posY, int flags, int, int)
{
    const u8* r = FModuleRecord(frame, fm);
    if (!r)
        return;
    int rflags = r[6];
    int index = RecordU16(r) | ((rflags & 0xC0) << 2);
    int ox = RecordS16(r + 2), oy = RecordS16(r + 4);
    posX += (flags & SPRITE_FLIP_X) ? -ox : ox;
    posY += (flags & SPRITE_FLIP_Y) ? -oy : oy;
    int childFlags = flags ^ (rflags & 0xF);
    if (rflags & 0x10) {
        PaintFrame(index, posX, posY, childFlags);
        return;
    }
    // Under a flip the module is moved back by its size, so it mirrors around the position. Offset
    // 10, width 20 and posX 100 place it at 70..90, the mirror of 110..130.
    if (flags & SPRITE_FLIP_X)
        posX -= getModuleW(index);
    if (flags & SPRITE_FLIP_Y)
        posY -= getModuleH(index);
    PaintModule(index, posX, posY, 0x7FFF, 0x7FFF, childFlags, 1.0f, 1.0f);
}

void Sprite::PaintFrame(int frame, int posX, int posY, int flags)
{
    if (frame < 0 || frame >= nFrames)
        return;
    // Frame-modules are painted in record order.
    for (int i = 0; i < _frames_nfm[frame]; ++i)
        PaintFModule(frame, i, posX, posY, flags, 0, 0);
}

void Sprite::PaintAFrame(int anim, int n, int posX, int posY, int flags, int hx, int hy)
{
    const u8* a = AFrameRecord(anim, n);
    if (!a)
        return;
    // The frame index gains bits 6-7 of the aframe flags as bits 8-9, as in PaintFModule.
    int frame = a[0] | ((a[4] & 0xC0) << 2);
    // The aframe offsets move the hotspot only when SPRITE_CLIP is set; otherwise they are not
    // applied.
    if (flags & SPRITE_CLIP) {
        hx += (flags & SPRITE_FLIP_X) ? a[2] : -a[2];
        hy += (flags & SPRITE_FLIP_Y) ? a[3] : -a[3];
    }
    PaintFrame(frame, posX - hx, posY - hy, flags ^ (a[4] & 0xF));
}

// Draws the whole sheet as one quad from (0,0) to one less than its width and height. v is 1 at
// the top, matching the bottom-up rows. The texturing and client arrays it enables are disabled
// again before End2DRendering.
void Sprite::DisplayOnce()
{
    if (!g_lib3DGL || !p_glTextureNameSingle)
        return;
    g_lib3DGL->Begin2DRendering();
    const short w = (short)(m_glTextureWidth - 1), h = (short)(m_glTextureHeight - 1);
    const short vertices[8] = {0, 0, w, 0, w, h, 0, h};
    const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, p_glTextureNameSingle);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    g_lib3DGL->End2DRendering();
}
