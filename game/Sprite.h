// The game's 2D picture format: a sheet of rectangular modules cut from one GL
// texture, composed into frames by frame-modules (a module or a nested frame at an
// offset, with flip bits) and animated by animation frames. Every menu, HUD and
// minigame picture and every bitmap font is a Sprite; all painting queues quads in
// the 2D batcher on the 480x320 logical screen.
//
// Sprite stream (little-endian): u16 export format, s32 reserved, s16 module count
// then the module positions (u16 x, u16 y) and sizes (u16 w, u16 h); s16
// frame-module count and 7-byte records; s16 frame count, per frame u16 count and
// u16 first frame-module, then 4 s8 rectangle bytes per frame; s16 animation-frame
// count and 5-byte records; s16 animation count, per animation u16 count and u16
// first animation frame; s16 reserved, s16 texture width, s16 texture height, s32
// reserved; then the pixels: format 0 an s32 size and a PVR block (52-byte header,
// PVRTC 4 bpp data), 1 RGBA8888, 2 RGBA4444 (alpha in the low nibble), 3 RGB565,
// anything else no texture. Pixel rows are stored bottom row first.
#pragma once
#include "common/Types.h"

class LZMAFile;

// First and last fully opaque column of one module row; -1/-1 when it has none.
struct LINEBOUNDS {
    int lineStart;
    int lineEnd;
};

// Paint flags.
enum {
    SPRITE_FLIP_X = 1,
    SPRITE_FLIP_Y = 2,
    SPRITE_CLIP = 0x20, // clip to the clip rectangle; PaintAFrame also applies the offsets
};

// Text anchors.
enum {
    ANCHOR_HCENTER = 1,
    ANCHOR_RIGHT = 2,
    ANCHOR_VCENTER = 0x10,
    ANCHOR_BOTTOM = 0x20,
};

// Results of loadSprite.
enum {
    SPRITE_ERR_MODULES = -1,      // module tables not allocated
    SPRITE_ERR_FMODULES = -2,     // frame-module table not allocated
    SPRITE_ERR_FRAMES_NFM = -3,   // frame arrays not allocated
    SPRITE_ERR_FRAMES_START = -4,
    SPRITE_ERR_AFRAMES = -6,      // animation-frame table not allocated
    SPRITE_ERR_ANIMS_NAF = -7,    // animation arrays not allocated
    SPRITE_ERR_ANIMS_START = -8,
    SPRITE_ERR_SHORT = -9,        // the stream ends inside a table or the pixels
    SPRITE_ERR_TEXTURE = -10,     // bad texture size or PVR block, or no memory for the pixels
    SPRITE_ERR_RANGE = -11,       // a frame or animation runs past its table
    SPRITE_ERR_CYCLE = -12,       // a frame contains itself through nested frames
    SPRITE_ERR_NO_MODULES = -13,  // no module table at the end
};

// Glyph index of a character missing from a sorted (type 1) character map.
enum { CHARMAP_MISSING = 9999999 };

class Sprite {
public:
    enum {
        EXPORT_PVRTC = 0,
        EXPORT_RGBA8888 = 1,
        EXPORT_RGBA4444 = 2,
        EXPORT_RGB565 = 3,
        FMODULE_SIZE = 7,
        AFRAME_SIZE = 5,
        NUM_SWITCHING_FONTS = 5,
        MAX_TEXTURE_SIDE = 4096,
        WRAP_TABLE_SIZE = 100, // line table of DrawWrappedPage: 49 lines
    };

    Sprite();
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void InitSprite();
    void FreeSprite();
    // 0 or a SPRITE_ERR_ code. Masks are built for maskModuleGenNb modules from
    // maskModuleGenStart (-1 in either: all modules; a count of 0: none).
    int loadSprite(LZMAFile* pFile, int sprite_id, int maskModuleGenStart, int maskModuleGenNb);

    // Geometry. Out-of-range indices read as 0.
    int GetFModules(int frame) const;
    int GetNoAFrames(int anim) const;
    int getModuleW(int m) const;
    int getModuleH(int m) const;
    int GetFrameModuleX(int frame, int fm) const;
    int GetFrameModuleY(int frame, int fm) const;
    // The raw u16 index and flag byte of frame-module fm of a frame, for sheets
    // whose frames are data records (the pickpocketing fields): false when out of range.
    bool GetFrameModuleRecord(int frame, int fm, int& index, int& flags) const;
    int GetFrameModuleWidth(int frame, int fm) const;
    int GetFrameModuleHeight(int frame, int fm) const;
    int FModuleOX(int fm) const;
    int FModuleOY(int fm) const;
    int GetAFrameTime(int aframe) const;
    int GetAFrameTime(int anim, int n) const;
    int GetAFrameModulePosX(int anim, int n, int fm) const;
    int GetAFrameModulePosY(int anim, int n, int fm) const;
    // Animation frame n of an animation: frame byte (without the high bits), the
    // offsets as signed bytes and the whole flag byte; false when out of range.
    bool GetAFrame(int anim, int n, int& frame, int& ox, int& oy, int& flags) const;
    void GetFModuleRect(int* rc, int frame, int fm, int posX, int posY, int flags, int hx, int hy) const;
    void ComputeFrameRect(int* rc, int frame, int posX, int posY, int flags, int hx, int hy) const;
    void ComputeAFrameRect(int* rc, int anim, int n, int posX, int posY, int flags, int hx, int hy) const;
    void ComputeFrameWH(int frame, int& w, int& h) const;
    void GetModuleRect(int* rc, int m, int posX, int posY, int flags) const;
    // The opaque spans of a module (one per pixel row), or null when none were built.
    const LINEBOUNDS* GetModuleMask(int m) const;

    // Painting: quads queued in the 2D batcher.
    void PaintFrame(int frame, int posX, int posY, int flags);
    void PaintFModule(int frame, int fm, int posX, int posY, int flags, int = 0, int = 0);
    void PaintAFrame(int anim, int n, int posX, int posY, int flags, int hx, int hy);
    void PaintModule(int module, int posX, int posY, int sizeX, int sizeY, int flags, float scaleX, float scaleY);
    void PaintModuleClip(int module, int posX, int posY, int, int, int sizeX, int sizeY, int flags);
    // Draws the whole texture at once, outside the batch.
    void DisplayOnce();

    void SetClipRect(int X1, int Y1, int X2, int Y2)
    {
        m_ClipX1 = X1;
        m_ClipY1 = Y1;
        m_ClipX2 = X2;
        m_ClipY2 = Y2;
    }
    void SetBlendColor(u32 color) { m_nBlendColor = color; }
    void SetAlpha(u8 alpha) { m_nBlendColor = (m_nBlendColor & 0x00FFFFFF) | ((u32)alpha << 24); }
    void SetColor(u32 color) { m_nBlendColor = (m_nBlendColor & 0xFF000000) | (color & 0x00FFFFFF); }
    void ResetBlendColor() { m_nBlendColor = 0xFFFFFFFF; }
    u32 GetBlendColor() const { return m_nBlendColor; }

    // Font side (Sprite_Text.cpp).
    void useCharMap(int type, const u16* map, int totalItems)
    {
        m_mapType = type;
        m_charMap = map;
        m_totalMapItems = totalItems;
    }
    // Paint flags given to every glyph of the texts drawn: SPRITE_CLIP clips them to
    // the clip rectangle. 0 by default.
    void SetTextPaintFlags(int flags) { m_textPaintFlags = flags; }
    void SetLineSpacing(int s) { _line_spacing = s; }
    void RevertLineSpacing() { _line_spacing = m_defaultLineSpacing; }
    void SetDefaultLineSpacing(int s) { _line_spacing = m_defaultLineSpacing = s; }
    void SetDefaultModuleSpacing(int s) { m_moduleSpacing = m_defaultModuleSpacing = s; }
    int GetLineSpacing() const { return _line_spacing; }
    int GetModuleSpacing() const { return m_moduleSpacing; }
    int GetLineHeight() const { return getModuleH(0) + _line_spacing; }
    void SetIconSpacing(int s) { m_spacingWithIcon = s; }
    void SetReplacementSprite(int spriteIdx, Sprite* replacement)
    {
        if (spriteIdx >= 0 && spriteIdx < NUM_SWITCHING_FONTS)
            m_switchingFonts[spriteIdx] = replacement;
    }

    int GetModuleIndexFromMap(u16 character) const;
    int GetModuleIndexFromMap(u16 character, int startIdx, int endIdx) const;
    void GetStringSize(const u16* str, int* pW, int* pH, int pos1, int pos2);
    void GetStringSize(const u16* str, int* pW, int* pH);
    void GetStringSize(int str_id, int* pW, int* pH, int pos1, int pos2);
    void GetStringSize(int str_id, int* pW, int* pH);
    int DrawSubString(const u16* str, int x, int y, int pos1, int pos2, int anchor);
    void DrawString(const u16* str, int x, int y, int anchor);
    void DrawString(int i_str, int x, int y, int anchor);
    int GetNoLines(const u16* str) const;
    int GetNoLines(int str_id) const;
    void DrawPage(const u16* str, int x, int y, int anchor);
    void DrawPage(int i_str, int x, int y, int anchor);
    // Fills a line table of sizesLen entries (entry 0 the line count, then per line
    // the end position and the width) and returns the line count; wrapping stops
    // when the table is full.
    int WrapText(const u16* str, s16* sizes, int width, int sizesLen);
    void DrawWrap(const u16* s, const s16* sizes, int x, int y, int startLine, int maxLines, int anchor);
    void DrawWrappedPage(const u16* str, int x, int y, int maxWidth, int anchor);
    void DrawWrappedPage(int i_str, int x, int y, int maxWidth, int anchor);

    int GetModuleCount() const { return nModules; }
    int GetFrameCount() const { return nFrames; }
    int GetAnimCount() const { return nAnims; }
    u32 GetTextureName() const { return p_glTextureNameSingle; }
    u32 GetOwnTextureName() const { return (u32)m_glOwnTextureName; }

private:
    int loadSprite_0(LZMAFile* f);
    int loadSprite_1(LZMAFile* f);
    int loadSprite_2(LZMAFile* f);
    int loadSprite_3(LZMAFile* f, int maskStart, int maskCount);
    int CheckTables() const;
    int UploadPvrtc(LZMAFile* f);
    int UploadRaw(LZMAFile* f, int maskStart, int maskCount);
    // Makes the empty row spans of the masked modules: false when none are wanted.
    bool PrepareMasks(int maskStart, int maskCount);
    // Marks the opaque spans of data rows firstRow .. firstRow + count - 1.
    void MarkMaskRows(int firstRow, int count, const u8* data);
    int CheckNesting() const;
    // Texture coordinates of a sheet rectangle into s_uv, with the flips.
    void SetModuleUV(int x, int y, int w, int h, int flags) const;
    // The 7-byte record of frame-module fm of a frame, or null.
    const u8* FModuleRecord(int frame, int fm) const;
    const u8* AFrameRecord(int anim, int n) const;

    // Font helpers (Sprite_Text.cpp).
    // Module of glyph fm (frame-module fm from frame 0's first), or -1 when missing.
    int GlyphModule(int fm) const;
    // Measured width of a glyph: a missing glyph counts as glyph 0, glyph 124 as nothing.
    int MeasureGlyph(int fm) const;
    int GlyphAdvance(int fm) const;
    int SpaceAdvance() const;
    int IconAdvance(int n) const;
    void SwitchFont(int n);
    void PaintIcon(int n, int& penX, int penY);

    u16 m_exportFormat;
    LINEBOUNDS** m_modulesMasks;
    Sprite* m_switchingFonts[NUM_SWITCHING_FONTS];
    int m_glOwnTextureName;
    int m_totalMapItems;
    int m_mapType;
    const u16* m_charMap;
    int m_ClipX1, m_ClipY1, m_ClipX2, m_ClipY2;
    int nModules;
    u16* _modulesXY;
    u16* _modules;
    int nFrames;
    u16* _frames_nfm;
    u16* _frames_fm_start;
    int nFModules;
    u8* _fmodules;
    int nAnims;
    u16* _anims_naf;
    u16* _anims_af_start;
    int nAFrames;
    u8* _aframes;
    int _line_spacing, m_moduleSpacing, m_defaultLineSpacing, m_defaultModuleSpacing, m_spacingWithIcon;
    int m_textPaintFlags;
    u32 p_glTextureNameSingle;
    u32 m_glTextureWidth, m_glTextureHeight;
    u32 m_nBlendColor;

    static float s_uv[4];
};
