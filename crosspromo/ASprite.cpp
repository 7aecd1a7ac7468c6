/*
 * Loads a sprite description of five little-endian tables (modules, frame modules, frames,
 * animation frames, animations) and its image, then paints them through the renderer in gXD.
 * SectionReader reads the tables in file order inside loadSprite; a failed section stops the load
 * and keeps the sections before it. Painting descends from an animation to its current animation
 * frame, to a frame, to each of its frame modules and finally to a module, whose texel rectangle
 * becomes normalised texture coordinates. Mirror flags combine by exclusive-or at each level, and
 * m_nesting bounds frames that nest frames. The alpha and tint are used up by the next module
 * painted.
 */
#include "crosspromo/ASprite.h"

#include "crosspromo/GraphicsXD.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"

#include "osp/Base.h"
#include "osp/Io.h"

#include <cstdio>

namespace {

// Byte length of one record of each table, matching the layout in ASprite.h; each must fit the
// 16-byte buffer ReadTable reads into. PATH_SIZE bounds both built paths.
enum { MODULE_BYTES = 10, FMODULE_BYTES = 8, FRAME_BYTES = 12, AFRAME_BYTES = 10, ANIM_BYTES = 4, PATH_SIZE = 512 };

// Little-endian: bytes 0x34, 0x12 give 0x1234. S16 reinterprets the same bits, so 0xFFFE reads as
// -2.
uint16_t U16(const uint8_t* p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

int16_t S16(const uint8_t* p)
{
    return (int16_t)U16(p);
}

// Reads the file's sections record by record; every read is checked.
class SectionReader {
public:
    explicit SectionReader(Osp::Io::File& file) : m_file(file) {}

    bool ReadU8(uint8_t& v) { return m_file.Read(&v, 1) == 1; }
    bool ReadU16(uint16_t& v)
    {
        uint8_t b[2];
        if (m_file.Read(b, 2) != 2)
            return false;
        v = U16(b);
        return true;
    }

    // A u16 count and that many records, parsed by `parse`. The table is null when
    // the count is 0. `error` on a short read or when the table cannot be allocated;
    // the table is then dropped.
    template <class T, class Parse>
    int ReadTable(T*& table, uint16_t& count, int recordBytes, int error, Parse parse)
    {
        if (!ReadU16(count))
            return error;
        // An empty table leaves `table` untouched; loadSprite calls release first, so it stays
        // null.
        if (count == 0)
            return 0;
        table = NEW_KIV T[count];
        if (!table) {
            count = 0;
            return error;
        }
        // Large enough for the longest record, 12 bytes.
        uint8_t record[16];
        for (int i = 0; i < count; ++i) {
            if (m_file.Read(record, recordBytes) != recordBytes) {
                delete[] table;
                table = nullptr;
                count = 0;
                return error;
            }
            parse(table[i], record);
        }
        return 0;
    }

private:
    Osp::Io::File& m_file;
};

} // namespace

ASpriteKiv::ASpriteKiv()
{
    InitSprite();
    animationEnded = false;
    m_textureDataBuffer = nullptr;
}

ASpriteKiv::~ASpriteKiv()
{
    release();
}

void ASpriteKiv::InitSprite()
{
    m_defaultScaleX = fixed(1);
    m_defaultScaleY = fixed(1);
    m_exportFormat = 0;
    nModules = 0;
    _modules = nullptr;
    nFrames = 0;
    _frames_nfm = nullptr;
    nFModules = 0;
    _fmodules = nullptr;
    nAnims = 0;
    _anims = nullptr;
    nAFrames = 0;
    _aframes = nullptr;
    m_glTextureWidth = 0;
    m_glTextureHeight = 0;
    currentAnim = 0;
    currentAFrame = 0;
    frameTimer = 0;
    gXD = nullptr;
    img = nullptr;
    m_alpha = 1.0f;
    m_color = {1, 1, 1};
    b_alpha = false;
    m_nesting = 0;
}

void ASpriteKiv::release()
{
    delete[] _modules;
    delete[] _frames_nfm;
    delete[] _fmodules;
    delete[] _anims;
    delete[] _aframes;
    delete[] m_textureDataBuffer;
    _modules = nullptr;
    _frames_nfm = nullptr;
    _fmodules = nullptr;
    _anims = nullptr;
    _aframes = nullptr;
    m_textureDataBuffer = nullptr;
    nModules = 0;
    nFrames = 0;
    nFModules = 0;
    nAnims = 0;
    nAFrames = 0;
    if (img)
        img->release();
    img = nullptr;
}

int ASpriteKiv::loadSprite(const char* name, const char* resPath, bool loadImage)
{
    // Frees any tables and image already loaded, so a reload never mixes two sprites.
    release();
    char descPath[PATH_SIZE];
    char imagePath[PATH_SIZE];
    int n1 = snprintf(descPath, sizeof(descPath), "%s/%s/sprite.bsprite", resPath, name);
    int n2 = snprintf(imagePath, sizeof(imagePath), "%s/%s/image.mp3", resPath, name);
    Osp::Io::File file;
    // snprintf returns the length it wanted to write, so a value at or above the buffer size means
    // the path was cut, and it is rejected rather than opened.
    if (n1 < 0 || n2 < 0 || (size_t)n1 >= sizeof(descPath) || (size_t)n2 >= sizeof(imagePath) ||
        file.Construct(descPath, "rb", false) != Osp::Base::E_SUCCESS) {
        trace(0, "Failed!\n");
        return ERR_OPEN;
    }
    file.Seek(Osp::Io::FILESEEKPOSITION_BEGIN, 0);
    SectionReader in(file);

    // A short read of the format byte is reported as ERR_MODULES.
    int result = in.ReadU8(m_exportFormat) ? 0 : ERR_MODULES;
    if (result == 0)
        result = in.ReadTable(_modules, nModules, MODULE_BYTES, ERR_MODULES, [](Module& m, const uint8_t* p) {
            m = {U16(p), U16(p + 2), U16(p + 4), U16(p + 6), U16(p + 8)};
        });
    if (result != 0) {
        KivLogDamaged(descPath, "its pictures are not drawn");
        return result;
    }

    // nFModules, nAFrames and nAnims are not uint16_t, so their counts go through the local
    // `count` and are copied back, even on failure, where ReadTable has set them to 0; nFrames is
    // read in place.
    uint16_t count = 0;
    result = in.ReadTable(_fmodules, count, FMODULE_BYTES, ERR_FMODULES, [](FModule& m, const uint8_t* p) {
        m = {U16(p), S16(p + 2), S16(p + 4), U16(p + 6)};
    });
    nFModules = count;
    if (result == 0)
        result = in.ReadTable(_frames_nfm, nFrames, FRAME_BYTES, ERR_FRAMES, [](Frame_Kiv& f, const uint8_t* p) {
            f = {U16(p), U16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8), S16(p + 10)};
        });
    if (result != 0) {
        KivLogDamaged(descPath, "its pictures are not drawn");
        return result;
    }

    count = 0;
    result = in.ReadTable(_aframes, count, AFRAME_BYTES, ERR_AFRAMES, [](AFrame& f, const uint8_t* p) {
        f = {U16(p), U16(p + 2), S16(p + 4), S16(p + 6), U16(p + 8)};
    });
    nAFrames = count;
    if (result == 0) {
        count = 0;
        result = in.ReadTable(_anims, count, ANIM_BYTES, ERR_ANIMS,
                              [](Anim& a, const uint8_t* p) { a = {U16(p), U16(p + 2)}; });
        nAnims = count;
    }
    if (result != 0) {
        KivLogDamaged(descPath, "its pictures are not drawn");
        return result;
    }

    // Without the image, img stays null and the texture size stays 0, so the paint calls return at
    // once while the tables stay usable.
    if (loadImage) {
        img = loadImageFromFile(imagePath);
        if (img) {
            m_glTextureWidth = (uint32_t)img->size.width;
            m_glTextureHeight = (uint32_t)img->size.height;
        }
        Osp::Base::Runtime::Thread::Sleep(1);
    }
    return LOAD_OK;
}

const ASpriteKiv::Module* ASpriteKiv::ModuleAt(int module) const
{
    return module >= 0 && module < nModules ? &_modules[module] : nullptr;
}

int ASpriteKiv::FrameModuleCount(int frame) const
{
    return frame >= 0 && frame < nFrames ? _frames_nfm[frame].nFModules : 0;
}

const ASpriteKiv::FModule* ASpriteKiv::FrameModule(int frame, int fmodule) const
{
    if (frame < 0 || frame >= nFrames || fmodule < 0 || fmodule >= _frames_nfm[frame].nFModules)
        return nullptr;
    // FMstart comes from the file, so the entry is also checked against the whole table: FMstart 5
    // with three entries in a table of 6 makes fmodule 1 reach entry 6, which gives null.
    int entry = _frames_nfm[frame].FMstart + fmodule;
    return entry < nFModules ? &_fmodules[entry] : nullptr;
}

int ASpriteKiv::FModuleOX(int i) const
{
    return i >= 0 && i < nFModules ? _fmodules[i].oX : 0;
}

int ASpriteKiv::FModuleOY(int i) const
{
    return i >= 0 && i < nFModules ? _fmodules[i].oY : 0;
}

unsigned ASpriteKiv::getTextureName() const
{
    return img ? img->name : 0;
}

void ASpriteKiv::PaintFrame(int frame, int x, int y, int z, unsigned flags, float alpha)
{
    // Each nested frame re-enters here through PaintFModule; the depth stops at MAX_FRAME_NESTING,
    // so a frame that names itself paints eight levels and ends.
    if (!img || m_nesting >= MAX_FRAME_NESTING)
        return;
    // The alpha argument counts only when b_alpha was set beforehand; PaintModule clears b_alpha
    // after the first module, so the rest of the frame paints without it.
    m_alpha = b_alpha ? alpha : 1.0f;
    ++m_nesting;
    const int count = FrameModuleCount(frame);
    for (int i = 0; i < count; ++i)
        PaintFModule(frame, i, x, y, z, flags, 0, 0);
    --m_nesting;
}

void ASpriteKiv::PaintFModule(int frame, int fmodule, int x, int y, int z, unsigned flags, int, int)
{
    const FModule* e = FrameModule(frame, fmodule);
    if (!e)
        return;
    // The entry's own mirror bits toggle the caller's: an entry mirrored in X, painted with
    // FLAG_FLIP_X, comes out unmirrored. The offset follows only the caller's flags.
    const unsigned t = flags ^ (e->flags & FMODULE_TRANSFORM_MASK);
    x += (flags & FLAG_FLIP_X) ? -e->oX : e->oX;
    y += (flags & FLAG_FLIP_Y) ? -e->oY : e->oY;
    if (e->flags & FMODULE_NESTED_FRAME) {
        PaintFrame(e->index, x, y, z, t, 1.0f);
        return;
    }
    const Module* m = ModuleAt(e->index);
    if (!m)
        return;
    // When the caller mirrors, the module moves left by its width so it lies on the mirrored side
    // of the origin: oX 10, width 20 and FLAG_FLIP_X put x at x0 - 30, covering x0 - 30 to x0 - 10
    // instead of x0 + 10 to x0 + 30.
    if (flags & FLAG_FLIP_X)
        x -= m->w;
    if (flags & FLAG_FLIP_Y)
        y -= m->h;
    PaintModule(e->index, x, y, z, m->w, m->h, t);
}

void ASpriteKiv::PaintModule(int module, int x, int y, int z, int w, int h, unsigned flags)
{
    const Module* m = ModuleAt(module);
    if (!img || !m)
        return;
    // The requested size can only shrink the module's rectangle, never read past it; a size
    // clipped to zero paints nothing.
    if (w > m->w)
        w = m->w;
    if (h > m->h)
        h = m->h;
    if (w <= 0 || h <= 0)
        return;
    fixed uv[4]; // left u, top v, right u, bottom v
    uv[0] = uv[2] = fixed((int)m->x);
    uv[1] = uv[3] = fixed((int)m->y);
    // Mirroring decides which edge gets the width: the left u lands on the module's right texel
    // edge, and x moves by w.
    if (flags & FLAG_FLIP_X) {
        uv[0] += w;
        x += w;
    } else {
        uv[2] += w;
    }
    if (flags & FLAG_FLIP_Y)
        uv[1] += h;
    else
        uv[3] += h;
    // Texel coordinates become normalised by the texture size: module x 64, width 32, texture
    // width 256 gives u from 0.25 to 0.375.
    uv[0] /= m_glTextureWidth;
    uv[2] /= m_glTextureWidth;
    uv[1] /= m_glTextureHeight;
    uv[3] /= m_glTextureHeight;

    // Packs the tint as 0xRRGGBB: {1, 0.5, 0} gives 0xFF7F00.
    const int color = (int)(m_color.x * 255) << 16 | (int)(m_color.y * 255) << 8 | (int)(m_color.z * 255);
    if (gXD)
        gXD->paintModule((short)x, (short)y, (short)z, (short)w, (short)h, img->name, uv, 0, b_alpha, m_alpha, color,
                         false, nullptr);
    // A tint and an alpha apply to one module only.
    b_alpha = false;
    m_color = {1, 1, 1};
}

void ASpriteKiv::SetCurrAnimation(int anim, int aframe)
{
    if (!img || anim < 0 || anim >= nAnims)
        return;
    currentAnim = anim;
    const Anim& a = _anims[anim];
    // aframe is relative to the animation's first animation frame; an out-of-range one rewinds to
    // the first and marks the animation ended. The absolute index is checked only later, by
    // CurrentAFrame.
    if (aframe >= 0 && aframe < a.nAFrames) {
        currentAFrame = a.firtsAFrame + aframe;
        animationEnded = false;
    } else {
        currentAFrame = a.firtsAFrame;
        animationEnded = true;
    }
}

const ASpriteKiv::AFrame* ASpriteKiv::CurrentAFrame() const
{
    return currentAFrame >= 0 && (uint32_t)currentAFrame < nAFrames ? &_aframes[currentAFrame] : nullptr;
}

void ASpriteKiv::PaintAnimation(int x, int y, int z, unsigned flags)
{
    // Paints only the current frame: the animation frame's offset and flags are not applied and
    // the timer does not advance.
    const AFrame* f = CurrentAFrame();
    if (f)
        PaintFrame(f->frame, x, y, z, flags, 1.0f);
}

void ASpriteKiv::PaintAnimation(int anim, int x, int y, int z, unsigned flags)
{
    if (!img || anim < 0 || anim >= nAnims)
        return;
    const Anim& a = _anims[anim];
    // A new animation starts at its first animation frame with that frame's time; the same one is
    // re-set from its relative position, which rewinds it when currentAFrame was moved outside it,
    // as SetCurrAFrame can do.
    if (anim != currentAnim) {
        SetCurrAnimation(anim, 0);
        const AFrame* f = CurrentAFrame();
        frameTimer = f ? f->time : 0;
    } else {
        SetCurrAnimation(anim, currentAFrame - a.firtsAFrame);
    }
    const AFrame* painted = CurrentAFrame();
    if (!painted)
        return;
    PaintFrame(painted->frame, x, y, z, flags, 1.0f);
    // The timer counts calls: a time of 3 paints the animation frame on three calls and advances
    // on the third; a time of 0 or 1 advances on every call.
    if (frameTimer > 1) {
        --frameTimer;
        return;
    }
    frameTimer = painted->time;
    ++currentAFrame;
    // animationEnded is true from the call that wraps to the first animation frame until the next
    // call, where SetCurrAnimation clears it.
    if (currentAFrame - a.firtsAFrame >= a.nAFrames) {
        currentAFrame = a.firtsAFrame;
        animationEnded = true;
    } else {
        animationEnded = false;
    }
}

void ASpriteKiv::PaintAnimationFrame(int anim, int aframe, int x, int y, int z, unsigned flags)
{
    if (!img || anim < 0 || anim >= nAnims || aframe < 0 || aframe >= _anims[anim].nAFrames)
        return;
    // Paints a chosen animation frame without touching currentAFrame or the timer; the sum is
    // formed unsigned and checked against the table, since firtsAFrame comes from the file.
    const uint32_t index = (uint32_t)_anims[anim].firtsAFrame + (uint32_t)aframe;
    if (index >= nAFrames)
        return;
    const AFrame& f = _aframes[index];
    PaintFrame(f.frame, x + f.oX, y + f.oY, z, flags ^ f.flags, 1.0f);
}
