// The character map of the library's Latin-script fonts: the glyph (frame module
// of the font's frame 0) that draws a UTF-16 character. Glyph 0 is the space and
// the glyph of every code point up to 255 that the fonts do not draw; glyph 31 is
// "?", the glyph of every other code point above 255. Header only: the data kit
// builds its fonts from the same map.
#pragma once
#include <array>
#include <cstdint>

namespace kivcharmap {

enum { GLYPH_QUESTION_MARK = 31, LATIN_GLYPH_COUNT = 149 };

constexpr std::array<uint8_t, 256> BuildLatinTable()
{
    std::array<uint8_t, 256> t{};
    // Code points first ... last draw glyphs from `glyph` on, counting up by `step`.
    struct Run {
        int first, last, glyph, step;
    };
    constexpr Run runs[] = {
        {25, 25, 7, 0},     {28, 29, 2, 0},     {33, 122, 1, 1},    {136, 136, 62, 0},  {146, 146, 7, 0},
        {161, 161, 118, 0}, {169, 169, 147, 0}, {191, 191, 117, 0}, {192, 196, 91, 1},  {198, 207, 97, 1},
        {209, 214, 107, 1}, {217, 220, 113, 1}, {222, 222, 124, 0}, {223, 223, 96, 0},  {224, 228, 119, 1},
        {229, 229, 145, 0}, {230, 239, 125, 1}, {241, 246, 135, 1}, {249, 252, 141, 1}, {254, 254, 124, 0},
    };
    for (const Run& r : runs)
        for (int c = r.first; c <= r.last; ++c)
            t[c] = (uint8_t)(r.glyph + r.step * (c - r.first));
    return t;
}

inline constexpr std::array<uint8_t, 256> kLatinTable = BuildLatinTable();

constexpr int LatinGlyph(unsigned code)
{
    if (code < 256)
        return kLatinTable[code];
    switch (code) {
    case 8211:
    case 8226:
    case 61607:
        return 13;
    case 8216:
        return 148;
    case 8217:
        return 7;
    case 8220:
    case 8221:
        return 2;
    case 8230:
        return 14;
    case 8482:
        return 146;
    default:
        return GLYPH_QUESTION_MARK;
    }
}

static_assert(LatinGlyph('A') == 33 && LatinGlyph(28) == 2 && LatinGlyph(29) == 2 && LatinGlyph(196) == 95 &&
                  LatinGlyph(252) == 144 && LatinGlyph(' ') == 0 && LatinGlyph(0x4E00) == 31,
              "Latin character map");

} // namespace kivcharmap
