// The sample catalogue of "/Res/kiv": a few promoted games with their configuration
// "KivConfig", their packages in the pack "textures", and one game's demo files in
// "demodata".
#pragma once
#include <string>
#include <vector>

namespace mkdata {

// The sample games' names, short names and descriptions and the demo's title and
// description in one library language (0 EN, 1 JP, 2 DE, 3 FR, 4 IT, 5 SP).
std::vector<std::string> KivCatalogueTexts(int language);
// Writes the catalogue's files into kivDir; false (with error set) when one cannot
// be written.
bool WriteKivCatalogue(const std::string& kivDir, std::string& error);

} // namespace mkdata
