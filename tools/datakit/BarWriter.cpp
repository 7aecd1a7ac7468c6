/*
 * Lays out a .bar archive as a table of entry-boundary offsets followed by the entries
 * concatenated.
 */
#include "BarWriter.h"

#include "ByteWriter.h"

namespace datakit {

// The count is written as a u16 and is not checked against the number of offsets given.
std::vector<uint8_t> BuildBarTable(uint32_t count, const std::vector<uint32_t>& offsets)
{
    ByteWriter w;
    w.u16(count);
    for (uint32_t o : offsets)
        w.u32(o);
    return w.data();
}

std::vector<uint8_t> BuildBar(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint32_t> offsets;
    uint32_t at = 0;
    // One offset per boundary, starting at 0. For entries of 3 and 5 bytes, the offsets are 0, 3
    // and 8, and the count is 3.
    offsets.push_back(at);
    for (const auto& e : entries)
        offsets.push_back(at += static_cast<uint32_t>(e.size()));
    ByteWriter w;
    w.bytes(BuildBarTable(static_cast<uint32_t>(offsets.size()), offsets));
    for (const auto& e : entries)
        w.bytes(e);
    return w.data();
}

} // namespace datakit
