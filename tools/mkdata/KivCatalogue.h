// The sample catalogue of "/Res/kiv": a few promoted games with their configuration
// "KivConfig", their packages in the pack "textures", and one game's demo files in
// "demodata".
#pragma once
#include <string>

namespace mkdata {

// Writes the catalogue's files into kivDir; false (with error set) when one cannot
// be written.
bool WriteKivCatalogue(const std::string& kivDir, std::string& error);

} // namespace mkdata
