// The small resource files start-up reads besides sprites, texts and sounds:
// the textures and objects libraries and the character map.
#pragma once
#include <cstdint>
#include <vector>

#include "ObjectWriter.h"

namespace mkdata {

// The footprints' textures: a print in tar and a print in dust.
enum : uint16_t { TEXTURE_TAR_PRINT = 158, TEXTURE_DUST_PRINT = 159 };

// "/Res/textureslib.bar": the effects' textures (footprints among them), the
// sample level's block textures and the pickpocketing brush.
std::vector<uint8_t> BuildTexturesLibrary();
// "/Res/objectslib.bar": the hero (object 0), the level's overlay models and the
// sample level's blocks; `extra` objects are added, or take the place of the
// sample's object of the same id.
std::vector<uint8_t> BuildObjectsLibrary(const std::vector<datakit::LibraryObject>& extra = {});
// "/Res/data.bar": entry 0 the Japanese fonts' character map.
std::vector<uint8_t> BuildDataBar();

} // namespace mkdata
