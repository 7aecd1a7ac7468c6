// The sprites of the cross-promotion folder: the interface sheet "kiv_hud", drawn
// in code, and the library's eight fonts drawn with FreeType.
#pragma once
#include <string>

namespace mkdata {

// The characters of the Japanese fonts in glyph order, the order of
// "FontMapping_JP.map": the space (the reference glyph), printable ASCII, then the
// characters of the Japanese texts.
std::u16string KivJapaneseFontMap();

// Writes "<kivDir>/<name>/sprite.bsprite" and "image.mp3" for every sprite; false
// (with error set) when one cannot be drawn or written.
bool WriteKivSprites(const std::string& kivDir, std::string& error);

} // namespace mkdata
