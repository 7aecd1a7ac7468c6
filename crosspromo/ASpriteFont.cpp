/*
 * Measures, draws and wraps UTF-16 texts with a bitmap font whose glyphs are frame modules of
 * frame 0. Each character is mapped to a glyph for the current library language: a Latin map, or a
 * linear search of the Japanese map. A character with no glyph falls back to the "?" glyph.
 * GetStringSize and DrawStringSub walk the same rules for spaces, newlines and skipped carriage
 * returns, and drawing measures each line first so it can anchor it. The wrapping and truncating
 * helpers measure prefixes through WidthOf and rewrite the text in place; only Japanese wrapping
 * may return a new array.
 */
#include "crosspromo/ASpriteFont.h"

#include "crosspromo/KivCharMap.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"

namespace {

enum : uint16_t { CHAR_NEWLINE = 10, CHAR_RETURN = 13, CHAR_SPACE = 32, CHAR_QUESTION = 63, CHAR_DOT = '.' };
// Measuring reads the x offset of this frame module for a space.
enum { SPACE_FMODULE = 32 };

// A null text counts as empty, so every caller can test length <= 0 once instead of testing for
// null.
int TextLength(const uint16_t* str)
{
    return str ? (int)m_wcslen(str) : 0;
}

// Clamps both ends to the text and puts them in order.
void ClampRange(int length, int& pos1, int& pos2)
{
    // Positions are clamped to 0 ... length-1, e.g. length 5 with pos1 -2 and pos2 9 gives 0 and
    // 4; with pos1 3 and pos2 1 the swap below gives 1 and 3.
    auto clamp = [length](int p) { return p < 0 ? 0 : (p > length - 1 ? length - 1 : p); };
    pos1 = clamp(pos1);
    pos2 = clamp(pos2);
    if (pos1 > pos2) {
        int t = pos1;
        pos1 = pos2;
        pos2 = t;
    }
}

} // namespace

ASpriteFont::ASpriteFont()
{
    m_moduleSpacing = 0;
    _line_spacing = 0;
    _clip = nullptr;
}

ASpriteFont::~ASpriteFont()
{
    m_moduleSpacing = 0;
    _line_spacing = 0;
    _clip = nullptr;
    // Frees what the base sprite holds, after the font's own fields are reset.
    release();
}

bool ASpriteFont::IsJapanese() const
{
    // With no library instance the font behaves as Latin.
    return cKiv::s_kivInstance && cKiv::s_kivInstance->_currentLanguage == LANGUAGE_JAPANESE;
}

int ASpriteFont::GetCharacterFModule(unsigned code) const
{
    // Only the Japanese case is searched here; Latin codes go to the shared map directly.
    if (!IsJapanese())
        return kivcharmap::LatinGlyph(code);
    if (cKiv::_map_JP)
        for (int i = 0; i < cKiv::_map_size_JP; ++i)
            if (cKiv::_map_JP[i] == code)
                return (int16_t)i;
    // A code absent from the Japanese map gives glyph 0, which GlyphOf accepts whenever frame
    // module 0 is usable, so the "?" fallback is not reached in that case.
    return 0;
}

int ASpriteFont::ModuleWidth(int module) const
{
    const Module* m = ModuleAt(module);
    return m ? m->w : 0;
}

int ASpriteFont::ModuleHeight(int module) const
{
    const Module* m = ModuleAt(module);
    return m ? m->h : 0;
}

int ASpriteFont::GlyphOf(unsigned code) const
{
    // A glyph must name an existing frame module whose module exists; otherwise "?".
    auto usable = [this](int g) { return (unsigned)g < (unsigned)nFModules && ModuleAt(_fmodules[g].index); };
    // The unsigned comparison in usable also rejects negative glyphs, so one test covers both ends
    // of the range.
    int g = GetCharacterFModule(code);
    if (usable(g))
        return g;
    g = GetCharacterFModule(CHAR_QUESTION);
    return usable(g) ? g : -1;
}

int ASpriteFont::GlyphAdvance(int glyph) const
{
    // Width of the glyph's module, less its own x offset, plus the reference glyph's offset and
    // the spacing; e.g. width 10, offset 2, reference offset 0 and spacing 1 give an advance of 9.
    return ModuleWidth(_fmodules[glyph].index) - FModuleOX(glyph) + FModuleOX(0) + m_moduleSpacing;
}

void ASpriteFont::GetStringSize(const uint16_t* str, fixed* pW, fixed* pH, fixed scaleX, fixed scaleY,
                                bool bOnlyFirstLine)
{
    GetStringSize(str, pW, pH, 0, TextLength(str) - 1, scaleX, scaleY, bOnlyFirstLine);
}

void ASpriteFont::GetStringSize(const uint16_t* str, fixed* pW, fixed* pH, int pos1, int pos2, fixed scaleX,
                                fixed scaleY, bool bOnlyFirstLine)
{
    const int length = TextLength(str);
    // An empty text reports 0 by 0 and never reaches ClampRange, which would clamp to -1 for
    // length 0.
    if (length <= 0) {
        if (pW)
            *pW = fixed(0);
        if (pH)
            *pH = fixed(0);
        return;
    }
    ClampRange(length, pos1, pos2);
    const fixed sx = scaleX * m_defaultScaleX;
    const fixed sy = scaleY * m_defaultScaleY;
    fixed maxW, lineW;
    // The height starts at one unit, scaled, so a range with no visible glyph still has a nonzero
    // height.
    fixed h = fixed(1) * sy;
    for (int i = pos1; i <= pos2; ++i) {
        const uint16_t c = str[i];
        if (c == CHAR_SPACE) {
            // The space advance is the reference module's width corrected by the offsets of frame
            // module 32 and frame module 0.
            lineW += (ModuleWidth(0) - FModuleOX(SPACE_FMODULE) + FModuleOX(0) + m_moduleSpacing) * sx;
        } else if (c == CHAR_NEWLINE) {
            if (maxW < lineW)
                maxW = lineW;
            lineW = fixed(0);
            // Each newline adds one reference line height plus the line spacing; with
            // bOnlyFirstLine the walk stops here, after this line's width is kept.
            h += (ModuleHeight(0) + _line_spacing) * sy;
            if (bOnlyFirstLine)
                break;
        } else if (c != CHAR_RETURN) {
            // Characters with no glyph at all add neither width nor height.
            const int g = GlyphOf(c);
            if (g < 0)
                continue;
            lineW += GlyphAdvance(g) * sx;
            // The glyph's height is corrected by how far its y offset differs from the reference
            // glyph's; the tallest glyph seen sets h if it exceeds h.
            const fixed glyphH = (ModuleHeight(_fmodules[g].index) - FModuleOY(g) + FModuleOY(0)) * sy;
            if (h < glyphH)
                h = glyphH;
        }
    }
    // The last line has no newline after it, so its width is compared here.
    if (maxW < lineW)
        maxW = lineW;
    if (pW)
        *pW = maxW;
    if (pH)
        *pH = h;
}

void ASpriteFont::MeasureLine(const uint16_t* str, int start, int last, fixed scaleX, fixed scaleY, fixed& w,
                              fixed& h, int& end)
{
    // end stops at the first newline or at last + 1; a line that starts on a newline measures 0 by
    // 0.
    end = start;
    while (end <= last && str[end] != CHAR_NEWLINE)
        ++end;
    w = fixed(0);
    h = fixed(0);
    if (end > start)
        GetStringSize(str, &w, &h, start, end - 1, scaleX, scaleY, true);
}

fixed ASpriteFont::AnchorX(fixed x, fixed width, int anchor) const
{
    // Right anchoring wins when both horizontal bits are set.
    if (anchor & ANCHOR_RIGHT)
        return x - width;
    // Centring truncates to whole units, e.g. x 100 and width 45 give 100 - 22 = 78.
    if (anchor & ANCHOR_HCENTER)
        return fixed((int)x - (int)width / 2);
    return x;
}

void ASpriteFont::DrawString(const uint16_t* str, fixed x, fixed y, fixed z, int anchor, char screenFlags,
                             uint8_t flags, int alpha, fixed scaleX, fixed scaleY)
{
    const int length = TextLength(str);
    if (length <= 0)
        return;
    // Japanese text is drawn JAPANESE_RAISE units higher than the anchor asks.
    if (IsJapanese())
        y -= JAPANESE_RAISE;
    DrawStringSub(str, x, y, z, anchor, 0, length - 1, (uint8_t)screenFlags, flags, alpha, scaleX, scaleY);
}

void ASpriteFont::DrawStringSub(const uint16_t* str, fixed x, fixed y, fixed z, int anchor, int pos1, int pos2,
                                uint8_t, uint8_t flags, int, fixed scaleX, fixed scaleY)
{
    const int length = TextLength(str);
    if (length <= 0)
        return;
    ClampRange(length, pos1, pos2);
    // The rotation centre is the unanchored start point, truncated to 16 bits.
    _rotCenterX = (int16_t)(int)x;
    _rotCenterY = (int16_t)(int)y;
    const fixed sx = scaleX * m_defaultScaleX;

    fixed lineW, lineH;
    int lineEnd;
    // Only the first line is measured here, to anchor the start; each later line is measured when
    // its newline is reached.
    MeasureLine(str, pos1, pos2, scaleX, scaleY, lineW, lineH, lineEnd);
    fixed penX = x, penY = y;
    if (anchor & (ANCHOR_HCENTER | ANCHOR_RIGHT | ANCHOR_VCENTER | ANCHOR_BOTTOM)) {
        penX = AnchorX(x, lineW, anchor);
        // Vertical anchoring places the first line; later lines follow it downwards.
        if (anchor & ANCHOR_BOTTOM)
            penY = y - lineH;
        else if (anchor & ANCHOR_VCENTER)
            penY = fixed((int)y - (int)lineH / 2);
    }

    // The colour at entry is reapplied before every character, and the colour is reset to white at
    // the end.
    const Point3DFloat tint = getColor();
    for (int i = pos1; i <= pos2; ++i) {
        setColor(tint);
        const uint16_t c = str[i];
        if (c == CHAR_SPACE) {
            penX += (ModuleWidth(0) + FModuleOX(0) + m_moduleSpacing) * sx;
        } else if (c == CHAR_NEWLINE) {
            penY += ModuleHeight(0);
            // Each new line is anchored horizontally by its own width, while vertical anchoring
            // applied only to the first line.
            MeasureLine(str, i + 1, pos2, scaleX, scaleY, lineW, lineH, lineEnd);
            penX = (anchor & (ANCHOR_HCENTER | ANCHOR_RIGHT)) ? AnchorX(x, lineW, anchor) : x;
        } else if (c != CHAR_RETURN) {
            const int g = GlyphOf(c);
            if (g < 0)
                continue;
            const int py = (int)penY;
            // With a clip set, a glyph is painted only when its pen row lies strictly between the
            // clip's top and top + height; x is not tested.
            if (!_clip || ((float)py > _clip->x2 && (float)py < _clip->x2 + _clip->y2))
                PaintFModule(0, g, (int)penX, py, (int)z, flags, 0, 0);
            // A clipped glyph still advances the pen, so the following glyphs keep their places.
            penX += GlyphAdvance(g) * sx;
        }
    }
    setColor({1, 1, 1});
}

int ASpriteFont::getHeight(const uint16_t* str) const
{
    const int length = TextLength(str);
    int lines = 0;
    for (int i = 0; i < length; ++i)
        if (str[i] == CHAR_NEWLINE)
            ++lines;
    // Only newlines count, so one line without a newline gives 0; e.g. "a\nb" in Latin gives 14.
    return lines * (IsJapanese() ? LINE_HEIGHT_JAPANESE : LINE_HEIGHT_LATIN);
}

int ASpriteFont::WidthOf(const uint16_t* str, int s, int p)
{
    fixed w;
    GetStringSize(str, &w, nullptr, s, p, fixed(1), fixed(1), true);
    // The fixed width is truncated to whole pixels.
    return (int)w;
}

uint16_t* ASpriteFont::AlignText(uint16_t* str, CGRect r)
{
    const int length = TextLength(str);
    if (length <= 0)
        return nullptr;
    // y1 is the rectangle's width.
    if (IsJapanese())
        return AlignJapanese(str, length, r.y1);
    AlignLatin(str, length, r.y1);
    return str;
}

void ASpriteFont::AlignLatin(uint16_t* str, int length, float width)
{
    // A range fits when its measured width, including the space that ends it, is strictly less
    // than the line width.
    auto fits = [&](int s, int p) { return (float)WidthOf(str, s, p) < width; };
    int s = 0;  // start of the current line
    int b = -1; // last space of the line where it may break, -1 for none
    for (int p = 0; p < length; ++p) {
        // Only spaces and existing newlines are break points; a long run of other characters is
        // never split.
        if (str[p] == CHAR_SPACE) {
            if (fits(s, p)) {
                b = p;
                continue;
            }
            // The last space that fitted becomes the break. The current space is then measured
            // again from the new line start, e.g. with 10-pixel glyphs, 5-pixel spaces and width
            // 50, "aaaa bbbb " turns its first space into the newline.
            if (b >= 0) {
                str[b] = CHAR_NEWLINE;
                s = b + 1;
                b = -1;
                if (fits(s, p)) {
                    b = p;
                    continue;
                }
            }
            // A word wider than the whole line: the break goes after it.
            str[p] = CHAR_NEWLINE;
            s = p + 1;
            b = -1;
        } else if (str[p] == CHAR_NEWLINE) {
            // At an existing newline, a line that is too wide is broken once more at its last
            // fitting space, if the part after that space fits on its own.
            if (p > s && !fits(s, p) && b >= 0 && fits(b, p))
                str[b] = CHAR_NEWLINE;
            s = p + 1;
            b = -1;
        }
    }
}

uint16_t* ASpriteFont::AlignJapanese(uint16_t* str, int length, float width)
{
    // Lines break before any character; the first pass counts the breaks.
    auto breaksBefore = [&](int s, int p) { return (float)WidthOf(str, s, p) > width - 1; };
    // Both passes make the same decisions on the unchanged input text, so the count from this pass
    // is exactly the number of newlines the second pass inserts.
    int breaks = 0;
    for (int p = 0, s = 0; p < length; ++p) {
        if (str[p] == CHAR_NEWLINE) {
            s = p + 1;
        } else if (breaksBefore(s, p)) {
            ++breaks;
            s = p + 1;
        }
    }
    // When no break is needed, the caller keeps its own array.
    if (breaks == 0)
        return str;
    uint16_t* out = NEW_KIV uint16_t[length + breaks + 1];
    // When allocation fails, the unbroken text is returned and the caller's array is not freed.
    if (!out)
        return str;
    int o = 0;
    // Decisions are measured on str, not on out, so the inserted newlines do not change later
    // measurements.
    for (int p = 0, s = 0; p < length; ++p) {
        if (str[p] == CHAR_NEWLINE) {
            s = p + 1;
        } else if (breaksBefore(s, p)) {
            out[o++] = CHAR_NEWLINE;
            s = p + 1;
        }
        // Every character is copied; a break only puts a newline before it.
        out[o++] = str[p];
    }
    // The caller's array is freed with delete[], so it must have come from new[].
    delete[] str;
    return out;
}

void ASpriteFont::TrunkText(uint16_t* str, CGRect r)
{
    const int length = TextLength(str);
    // The first prefix 0 ... i that reaches the width decides the cut; a text that fits whole is
    // left unchanged.
    for (int i = 0; i < length; ++i) {
        if ((float)WidthOf(str, 0, i) < r.y1)
            continue;
        // With i of 5 or more, the three characters before i become dots and the text ends at i;
        // e.g. i 8 keeps characters 0 ... 4 and then "...".
        if (i >= 5) {
            str[i - 3] = str[i - 2] = str[i - 1] = CHAR_DOT;
            str[i] = 0;
        }
        // A text that reaches the width before index 5 is left unchanged.
        return;
    }
}
