// ".bar" archives: u16 count N, N u32 offsets counted from the end of the table, then
// the N - 1 entries back to back (the last offset marks the end of the last entry).
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

std::vector<uint8_t> BuildBar(const std::vector<std::vector<uint8_t>>& entries);

// A table with the given raw count and offsets, for tests of malformed archives.
std::vector<uint8_t> BuildBarTable(uint32_t count, const std::vector<uint32_t>& offsets);

} // namespace datakit
