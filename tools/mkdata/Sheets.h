// The 122 sprite streams of "/Res/sprites.bar": fonts drawn with FreeType, the
// publisher logo, menu sheets and backgrounds drawn in code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

// Character codes of the Japanese fonts, in glyph order ("/Res/data.bar" entry 0).
std::vector<uint16_t> JapaneseFontCodes();

// Entry i is the sprite stream of slot i. False, with a message, when a font
// cannot be drawn.
bool BuildSpriteStreams(std::vector<std::vector<uint8_t>>& streams, std::string& error);

} // namespace mkdata
