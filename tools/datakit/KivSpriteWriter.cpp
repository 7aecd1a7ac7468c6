/*
 * Builds and writes the library's sprites. BuildBSprite serializes a KivSprite's five tables in
 * the header's layout, and BuildKivSpriteImage encodes its pixels as an RGBA PNG. WriteKivSprite
 * puts both files in the sprite's folder. BuildKivFont turns a rendered font sheet into a
 * KivSprite whose glyph cells are repacked shelf by shelf into a new image. KivLatinGlyphChars
 * gives the glyph-to-character table for Latin-script fonts.
 */
#include "KivSpriteWriter.h"

#include "ByteWriter.h"
#include "FontSheet.h"
#include "PngWriter.h"
#include "crosspromo/KivCharMap.h"

#include <algorithm>
#include <filesystem>

namespace datakit {

std::vector<uint8_t> BuildBSprite(const KivSprite& s)
{
    ByteWriter out;
    out.u8(s.exportFormat);
    // Each table is a u16 count followed by its entries in vector order. Fields are written in the
    // header's order, so frames and animations put count before their first index, unlike the
    // struct member order.
    out.u16((uint32_t)s.modules.size());
    for (const auto& m : s.modules) {
        out.u16(m.type);
        out.u16(m.x);
        out.u16(m.y);
        out.u16(m.w);
        out.u16(m.h);
    }
    out.u16((uint32_t)s.fmodules.size());
    for (const auto& f : s.fmodules) {
        out.u16(f.index);
        out.s16(f.ox);
        out.s16(f.oy);
        out.u16(f.flags);
    }
    out.u16((uint32_t)s.frames.size());
    for (const auto& f : s.frames) {
        out.u16(f.count);
        out.u16(f.firstFModule);
        out.s16(f.x);
        out.s16(f.y);
        out.s16(f.w);
        out.s16(f.h);
    }
    out.u16((uint32_t)s.aframes.size());
    for (const auto& a : s.aframes) {
        out.u16(a.frame);
        out.u16(a.time);
        out.s16(a.ox);
        out.s16(a.oy);
        out.u16(a.flags);
    }
    out.u16((uint32_t)s.anims.size());
    for (const auto& a : s.anims) {
        out.u16(a.count);
        out.u16(a.firstAFrame);
    }
    return out.data();
}

std::vector<uint8_t> BuildKivSpriteImage(const KivSprite& s)
{
    PngImage png;
    png.width = s.image.width;
    png.height = s.image.height;
    png.kind = PngImage::RGBA;
    png.pixels = s.image.pixels;
    return BuildPng(png);
}

bool WriteKivSprite(const std::string& folder, const std::string& name, const KivSprite& sprite, std::string* error)
{
    const std::string dir = folder + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<uint8_t> png = BuildKivSpriteImage(sprite);
    // Any failure gives the same message and false: the folder, an empty PNG, or either file. The
    // .bsprite may already be on disk when the image write fails.
    if (ec || png.empty() || !WriteFile(dir + "/sprite.bsprite", BuildBSprite(sprite)) ||
        !WriteFile(dir + "/image.mp3", png)) {
        if (error)
            *error = "cannot write the sprite " + dir;
        return false;
    }
    return true;
}

std::vector<uint32_t> KivLatinGlyphChars()
{
    // Indexed by glyph number. A value of 0 means no character is known for that glyph yet.
    std::vector<uint32_t> chars(kivcharmap::LATIN_GLYPH_COUNT, 0);
    // Walking down from 255 to 33 makes the lowest character that maps to a glyph the last one
    // written, so it wins. A LatinGlyph result of 0 is skipped.
    for (int c = 255; c > 32; --c)
        if (int g = kivcharmap::LatinGlyph((unsigned)c))
            chars[g] = (uint32_t)c;
    // Glyphs that only characters above 255 reach.
    for (uint32_t c : {8216u, 8482u})
        if (chars[kivcharmap::LatinGlyph(c)] == 0)
            chars[kivcharmap::LatinGlyph(c)] = c;
    // Glyph 0 is the space cell and is set here because the loop stops above 32.
    chars[0] = ' ';
    return chars;
}

bool BuildKivFont(int pixelSize, const std::vector<uint32_t>& glyphChars, KivSprite& font, std::string* error,
                  const std::string& fontPath, int spacing)
{
    // The game's font sheet renders the glyphs; each is then set in a cell of its
    // advance less the spacing and of the line height, so that the pen moves by the
    // advance. Ink wider than that widens the cell rather than being cut.
    FontSheetOptions options;
    options.fontPath = fontPath;
    options.pixelSize = pixelSize;
    options.glyphChars = glyphChars;
    SpriteSheet sheet;
    std::vector<int> advances;
    if (!BuildFontSheet(options, sheet, error, &advances))
        return false;
    // Every cell takes module 0's height, with a minimum of 1. An empty sheet also gives 1.
    const int lineHeight = sheet.modules.empty() ? 1 : std::max(1, sheet.modules[0].h);

    font = KivSprite();
    const int sheetW = sheet.image.width;
    // Packing starts at (1, 1) and leaves one free pixel after each cell and below each shelf. The
    // shelf height is the tallest cell in the row, which is always lineHeight.
    int x = 1, y = 1, shelf = 0;
    std::vector<int> inkW(sheet.modules.size(), 0);
    for (size_t i = 0; i < sheet.modules.size(); ++i) {
        const SpriteModule& m = sheet.modules[i];
        // Ink width is the rightmost column with nonzero alpha, plus one. Only columns right of
        // the width found so far are scanned.
        for (int gy = 0; gy < m.h; ++gy)
            for (int gx = inkW[i]; gx < m.w; ++gx)
                if (sheet.image.pixels[((size_t)(m.y + gy) * sheet.image.width + m.x + gx) * 4 + 3])
                    inkW[i] = gx + 1;
        // Glyph 0 keeps its module width, and the others take their advance less spacing. No cell
        // is narrower than its ink or 1 pixel: advance 9, spacing 1 and ink 10 give a cell 10
        // wide.
        const int cellW = std::max({1, (i == 0 ? m.w : advances[i]) - spacing, inkW[i]});
        // Starts a new shelf when the cell and its gap would pass the sheet's width.
        if (x + cellW + 1 > sheetW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        font.modules.push_back({x, y, cellW, lineHeight});
        // Frame module i points at module i with zero offsets, so the glyph index, module index
        // and frame module index all match.
        font.fmodules.push_back({(int)i});
        x += cellW + 1;
        shelf = std::max(shelf, lineHeight);
    }
    // The one frame starts at frame module 0 and covers every glyph.
    font.frames.push_back({0, (int)font.modules.size()});
    // The height is the smallest power of two from 8 that holds the last shelf and its gap; for
    // example, 40 needed rows give 64.
    int height = 8;
    while (height < y + shelf + 1)
        height <<= 1;
    font.image.width = sheetW;
    font.image.height = height;
    font.image.pixels.assign((size_t)sheetW * height * 4, 0);
    // Starts at 1, so the space cell stays fully transparent.
    for (size_t i = 1; i < sheet.modules.size(); ++i) {
        const SpriteModule& from = sheet.modules[i];
        const KivSprite::Module& to = font.modules[i];
        // Ink reaching past either side of the cell moves into it.
        const int ox = std::max(0, std::min(sheet.fmodules[i].ox, to.w - inkW[i])), oy = sheet.fmodules[i].oy;
        for (int gy = 0; gy < from.h; ++gy)
            for (int gx = 0; gx < from.w; ++gx) {
                const int cx = gx + ox, cy = gy + oy;
                if (cx < 0 || cy < 0 || cx >= to.w || cy >= to.h)
                    continue;
                const uint8_t* src = &sheet.image.pixels[((size_t)(from.y + gy) * sheet.image.width + from.x + gx) * 4];
                uint8_t* dst = &font.image.pixels[((size_t)(to.y + cy) * sheetW + to.x + cx) * 4];
                std::copy(src, src + 4, dst);
            }
    }
    return true;
}

} // namespace datakit
