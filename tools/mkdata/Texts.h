// The language files "/Res/UK.bar" ... "/Res/JP.bar": our own texts for the
// string ids of the start-up and the front-end menus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

enum { NUM_LANGUAGES = 6, LANGUAGE_JAPANESE_TEXTS = 5 };
extern const char* const kLanguageFileNames[NUM_LANGUAGES];

// The strings of language 0..5 (English, German, French, Italian, Spanish,
// Japanese) by string pack, UTF-8; a text without a translation is English.
std::vector<std::vector<std::string>> LanguageStrings(int language);
// The language file of language 0..5.
std::vector<uint8_t> BuildLanguage(int language);

} // namespace mkdata
