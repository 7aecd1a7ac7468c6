// The small resource files start-up reads besides sprites, texts and sounds:
// the textures and objects libraries and the character map.
#pragma once
#include <cstdint>
#include <vector>

namespace mkdata {

// "/Res/textureslib.bar": one small texture (id 160, the particles' texture).
std::vector<uint8_t> BuildTexturesLibrary();
// "/Res/objectslib.bar": one single-frame object, a triangle (id 22).
std::vector<uint8_t> BuildObjectsLibrary();
// "/Res/data.bar": entry 0 the Japanese fonts' character map.
std::vector<uint8_t> BuildDataBar();

} // namespace mkdata
