// The numbered sounds as short mp3 tones: every file of the game's sound table.
#pragma once
#include <string>

namespace mkdata {

// False, with the file in error, when one cannot be written.
bool WriteSounds(const std::string& resDir, std::string& error);

} // namespace mkdata
