/*
 * Renders each requested character with FreeType into a coverage bitmap, packs the bitmaps onto
 * shelves of a white RGBA sheet, and records one module and one frame-module per glyph in a single
 * frame. BuildFontSheet loads the face, renders every glyph through RenderGlyph, releases
 * FreeType, and only then packs the glyphs and copies their coverage into alpha. Glyph 0 is always
 * built as the space cell, whatever glyphChars[0] holds. EUFontGlyphChars supplies a glyphChars
 * table indexed by glyph.
 */
#include "FontSheet.h"

#include "EUCharMap.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace datakit {

namespace {

struct Glyph {
    int w = 0, h = 0, ox = 0, oy = 0, advance = 0;
    std::vector<uint8_t> coverage; // w x h
};

// The rendered glyph of one character, widened to its advance.
Glyph RenderGlyph(FT_Face face, uint32_t c, int ascent)
{
    Glyph g;
    // A zero code or a failed load gives an empty coverage, which the packer turns into a
    // zero-sized module.
    if (c == 0 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is 26.6 fixed point, so shifting by 6 gives whole pixels.
    g.advance = (int)(slot->advance.x >> 6);
    g.ox = slot->bitmap_left;
    g.oy = ascent - slot->bitmap_top;
    // The width reaches the advance from the bearing: a bitmap 7 wide with advance 9 and ox 1
    // gives max(7, 8, 1) = 8.
    g.w = std::max<int>({(int)bm.width, g.advance - g.ox, 1});
    g.h = std::max<int>((int)bm.rows, 1);
    g.coverage.assign((size_t)g.w * g.h, 0);
    // Only the bitmap's own columns are copied; the widened columns stay transparent.
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            g.coverage[y * g.w + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

int NextPowerOfTwo(int v)
{
    // Never below 8: 100 gives 128.
    int p = 8;
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

const char* DefaultFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const char* JapaneseFontPath()
{
    return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
}

const char* JapaneseProportionalFontPath()
{
    return "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
}

std::vector<uint32_t> EUFontGlyphChars()
{
    std::vector<uint32_t> chars;
    // Codes run downward, so the last write to each glyph is from the lowest code.
    for (int c = 255; c >= 33; --c) {
        uint16_t g = kEUCharMap.glyph[c];
        if (g == 0)
            continue;
        if (chars.size() <= g)
            chars.resize(g + 1, 0);
        chars[g] = (uint32_t)c;
    }
    chars[0] = ' ';
    return chars;
}

bool BuildFontSheet(const FontSheetOptions& options, SpriteSheet& sheet, std::string* error,
                    std::vector<int>* advances)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        if (error)
            *error = "FreeType did not start";
        return false;
    }
    std::string path = options.fontPath.empty() ? DefaultFontPath() : options.fontPath;
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, options.pixelSize) != 0) {
        if (error)
            *error = "cannot load font " + path;
        FT_Done_FreeType(library);
        return false;
    }
    int ascent = (int)(face->size->metrics.ascender >> 6);
    // The descender is negative, so this adds its depth to the ascent.
    int lineHeight = ascent - (int)(face->size->metrics.descender >> 6);

    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < options.glyphChars.size(); ++i) {
        if (i == 0) {
            // The space cell: its width and height are the font's metrics.
            Glyph space = RenderGlyph(face, ' ', ascent);
            // The space keeps its advance as width but gets a full line of zero coverage,
            // non-empty, so it still takes a module.
            space.ox = space.oy = 0;
            space.h = lineHeight;
            space.coverage.assign((size_t)space.w * space.h, 0);
            glyphs.push_back(space);
        } else {
            glyphs.push_back(RenderGlyph(face, options.glyphChars[i], ascent));
        }
    }
    // The glyphs own their coverage, so FreeType can go before packing.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (advances) {
        advances->clear();
        for (const Glyph& g : glyphs)
            advances->push_back(g.advance);
    }

    // Shelf packing with a one-pixel gap.
    const int sheetW = options.pixelSize > 24 ? 512 : 256;
    int x = 1, y = 1, shelf = 0;
    sheet = SpriteSheet();
    sheet.exportFormat = options.exportFormat;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.coverage.empty()) {
            sheet.modules.push_back({0, 0, 0, 0});
        } else {
            // The glyph and its one-pixel gap must fit; otherwise a new shelf starts below the
            // tallest glyph so far.
            if (x + g.w + 1 > sheetW) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            sheet.modules.push_back({x, y, g.w, g.h});
            x += g.w + 1;
            shelf = std::max(shelf, g.h);
        }
        // Frame-module i points at module i with the glyph's bearing offsets.
        sheet.fmodules.push_back({(int)i, g.ox, g.oy, 0});
    }
    sheet.frames.push_back({0, (int)glyphs.size()});
    RgbaImage& image = sheet.image;
    image.width = sheetW;
    // The height covers the last shelf and its gap, rounded up to a power of two.
    image.height = NextPowerOfTwo(y + shelf + 1);
    image.pixels.assign((size_t)image.width * image.height * 4, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const SpriteModule& m = sheet.modules[i];
        for (int gy = 0; gy < m.h; ++gy)
            for (int gx = 0; gx < m.w; ++gx) {
                uint8_t* p = &image.pixels[((size_t)(m.y + gy) * image.width + m.x + gx) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = glyphs[i].coverage[(size_t)gy * m.w + gx];
            }
    }
    return true;
}

} // namespace datakit
