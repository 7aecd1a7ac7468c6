// LZMA-alone streams: a 13-byte header (properties byte, u32 dictionary size, u64
// uncompressed size) followed by raw LZMA data, made with liblzma's encoder.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

struct LzmaOptions {
    uint32_t lc = 3, lp = 0, pb = 2;
    uint32_t dictionarySize = 65536;
    // The end-of-payload marker after the data; without it the header's size alone
    // ends the stream.
    bool endMarker = true;
};

// Empty on an encoder failure.
std::vector<uint8_t> BuildLzmaAlone(const std::vector<uint8_t>& data, const LzmaOptions& options = {});

} // namespace datakit
