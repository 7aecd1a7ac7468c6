// The whole sample data set, the game's "/Res" tree, written into a folder.
#pragma once
#include <string>

namespace mkdata {

// False, with a message in error, when a file cannot be made or written.
bool WriteDataSet(const std::string& dir, std::string& error);

} // namespace mkdata
