/*
 * Writes the library index, with one offset-and-id entry per record plus an end entry, then every
 * record's bytes in the given order.
 */
#include "LibraryIndexWriter.h"

#include "ByteWriter.h"

namespace datakit {

std::vector<uint8_t> BuildLibrary(const std::vector<LibraryRecord>& records)
{
    ByteWriter w;
    w.s16(static_cast<int32_t>(records.size() + 1));
    uint32_t at = 0;
    for (const LibraryRecord& r : records) {
        w.s32(static_cast<int32_t>(at));
        w.u16(r.id);
        // The offsets are a running sum: records of 10 and 6 bytes get offsets 0 and 10, and the
        // end entry gets 16.
        at += static_cast<uint32_t>(r.bytes.size());
    }
    w.s32(static_cast<int32_t>(at));
    w.u16(0xFFFF);
    for (const LibraryRecord& r : records)
        w.bytes(r.bytes);
    return w.data();
}

} // namespace datakit
