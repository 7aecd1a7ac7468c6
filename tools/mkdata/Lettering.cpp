/*
 * Paints one line of text by building a throwaway font sheet that holds a space cell plus one
 * glyph per UTF-16 unit of the text, in that order. Frame 0's fmodules index those glyphs. Their
 * advances give the line's width, which is centred in the box, then each glyph's alpha is blended
 * into the canvas with shaded ink.
 */
#include "Lettering.h"

#include "ByteWriter.h"
#include "FontSheet.h"

#include <algorithm>

namespace mkdata {

bool PaintLettering(Canvas& canvas, int x, int y, int w, int h, const std::string& text, int pixelSize, Rgba top,
                    Rgba bottom, const std::string& fontPath)
{
    datakit::FontSheetOptions options;
    options.fontPath = fontPath;
    options.pixelSize = pixelSize;
    // Glyph 0 is this space. Its module gives both the width of every space in the text and the
    // line height, and the text's own glyphs start at index 1.
    options.glyphChars.push_back(' ');
    for (char16_t ch : datakit::Utf8ToUtf16(text))
        options.glyphChars.push_back(ch);
    datakit::SpriteSheet font;
    // Nothing is painted if the sheet fails to build or has no frame.
    if (!datakit::BuildFontSheet(options, font, nullptr) || font.frames.empty())
        return false;
    const int glyphs = (int)options.glyphChars.size() - 1;
    const auto glyph = [&](int i) { return font.fmodules[font.frames[0].firstFModule + i]; };
    // A space is drawn as the space cell's advance (glyph 0's module).
    const auto advance = [&](int i) {
        const auto& fm = glyph(i);
        return options.glyphChars[i] == ' ' ? font.modules[glyph(0).index].w : font.modules[fm.index].w + fm.ox;
    };
    int width = 0;
    for (int i = 1; i <= glyphs; ++i)
        width += advance(i);
    const int lineH = font.modules[glyph(0).index].h;
    // Integer centring: w 100 and width 60 start the pen at x + 20. A wider text gives a negative
    // offset and overhangs both sides equally.
    int pen = x + (w - width) / 2;
    const int baseTop = y + (h - lineH) / 2;
    for (int i = 1; i <= glyphs; ++i) {
        const auto& fm = glyph(i);
        const auto& m = font.modules[fm.index];
        if (options.glyphChars[i] != ' ')
            for (int j = 0; j < m.h; ++j)
                for (int k = 0; k < m.w; ++k) {
                    const uint8_t a = font.image.pixels[((size_t)(m.y + j) * font.image.width + m.x + k) * 4 + 3];
                    if (!a)
                        continue;
                    // The shade weight is the glyph row's place in the line, out of 256: row 8 of
                    // a 16-pixel line gives 128. std::max avoids dividing by zero for an empty
                    // space cell.
                    Rgba ink = Mix(top, bottom, (fm.oy + j) * 256 / std::max(lineH, 1));
                    // Glyph coverage scales the ink's own alpha; coverage 128 on ink alpha 255
                    // gives 128.
                    ink.a = (uint8_t)(ink.a * a / 255);
                    canvas.Blend(pen + fm.ox + k, baseTop + fm.oy + j, ink);
                }
        pen += advance(i);
    }
    return true;
}

} // namespace mkdata
