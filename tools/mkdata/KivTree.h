// The cross-promotion library's folder "/Res/kiv": the game description "kivdata",
// the interface texts "strings.bar" in six languages, the Japanese font mapping,
// the sprites and fonts, and the sample catalogue (KivCatalogue.h).
#pragma once
#include <string>
#include <vector>

namespace mkdata {

// The interface texts of one library language (0 EN, 1 JP, 2 DE, 3 FR, 4 IT, 5 SP),
// one per string id.
std::vector<std::string> KivStrings(int language);
// The characters of the Japanese texts (the interface's and the sample games') outside ASCII, each once, in order of first
// use: the last glyphs of "FontMapping_JP.map" (KivSprites.h has the whole order).
std::u16string KivJapaneseCharacters();
// Writes <resDir>/kiv; false (with error set) when a file cannot be written.
bool WriteKivTree(const std::string& resDir, std::string& error);

} // namespace mkdata
