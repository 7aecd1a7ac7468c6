// Bitmap font sheets drawn from a TrueType font with FreeType: a sprite sheet whose
// frame 0 holds one frame-module per glyph, in the layout the game's text code
// expects. Module 0 is the space: its width is the space advance and its height the
// line height. Every other glyph's module reaches from the glyph's left bearing to
// its advance, so module width + x offset is the advance; the y offset puts the
// glyph on a common baseline. Glyphs are white; their alpha is the coverage.
#pragma once
#include "SpriteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct FontSheetOptions {
    std::string fontPath;
    int pixelSize = 16;
    // Glyph (frame-module) i draws character glyphChars[i]; 0 draws nothing.
    std::vector<uint32_t> glyphChars;
    int exportFormat = SPRITE_RGBA8888;
};

// The font of the Debian package fonts-dejavu-core.
const char* DefaultFontPath();
// A Japanese font: the gothic face of the Debian package fonts-ipafont-gothic.
const char* JapaneseFontPath();
// Its proportional face, whose Latin letters and points are as narrow as they draw.
const char* JapaneseProportionalFontPath();

// Glyphs of the game's Latin-script fonts: glyph g draws the lowest character code
// that the game's character map sends to g; glyph 0 is the space.
std::vector<uint32_t> EUFontGlyphChars();

// False, with a message in error, when FreeType cannot load the font or its size.
// With `advances`, also each glyph's advance: a glyph whose ink overhangs it has a
// module reaching past it.
bool BuildFontSheet(const FontSheetOptions& options, SpriteSheet& sheet, std::string* error = nullptr,
                    std::vector<int>* advances = nullptr);

} // namespace datakit
