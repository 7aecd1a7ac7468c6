// The index shared by the textures library "/Res/textureslib.bar" and the objects
// library "/Res/objectslib.bar": s16 N = T + 1, N entries of s32 offset (counted
// from the end of the index) and u16 id, then the T records back to back. The
// last entry marks the end of the last record; its id is 0xFFFF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datakit {

struct LibraryRecord {
    uint16_t id = 0;
    std::vector<uint8_t> bytes;
};

// Records are written in the order given; the game looks ids up by binary search,
// so give them in ascending id order.
std::vector<uint8_t> BuildLibrary(const std::vector<LibraryRecord>& records);

// Byte offset of index entry i, for tests that damage an index.
inline size_t LibraryIndexEntry(size_t i) { return 2 + 6 * i; }

} // namespace datakit
