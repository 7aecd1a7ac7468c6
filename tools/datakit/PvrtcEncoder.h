// A PVRTC (version 1) encoder, 2 and 4 bits per pixel, good enough for test
// images: each block takes the darkest and brightest colours of its pixels as its
// two colours, then every pixel picks the modulation value that the decoder
// turns into the colour nearest to it.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

// rgba: width x height pixels of 4 bytes, rows top first; sizes are powers of
// two from 4 to 1024. Returns the texture data (empty for bad sizes).
std::vector<uint8_t> EncodePvrtc(const uint8_t* rgba, int width, int height, bool twoBpp);

} // namespace datakit
