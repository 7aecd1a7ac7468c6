// The language files "/Res/UK.bar" ... "/Res/JP.bar": our own texts for the
// string ids of the start-up and the front-end menus.
#pragma once
#include <cstdint>
#include <vector>

namespace mkdata {

enum { NUM_LANGUAGES = 6 };
extern const char* const kLanguageFileNames[NUM_LANGUAGES];

// The language file of language 0..5 (Japanese reuses the English texts).
std::vector<uint8_t> BuildLanguage(int language);

} // namespace mkdata
