// ".mv" texture-sequence clips: one LZMA-alone stream whose decoded content is a
// ".bar" archive of frames. A frame is a 52-byte PVR header (13 u32: header
// size, height, width, mipmap count, flags, data size, bit count, four masks,
// the "PVR!" tag, surface count) and 256x256 PVRTC 4-bpp data of the picture
// stored bottom row first.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

enum { MV_FRAME_SIZE = 256, MV_HEADER_SIZE = 52, MV_DATA_SIZE = 32768 };

// rgba: 256x256 pixels of 4 bytes, rows top first as the picture is seen.
std::vector<uint8_t> BuildMvFrame(const uint8_t* rgba);
// A frame of one colour (0xRRGGBB) over the picture's top `topRows` rows and
// another below them, for tests that look at the picture's orientation.
std::vector<uint8_t> BuildMvFrameTwoColours(uint32_t top, uint32_t bottom, int topRows);
// A frame with any data size in its header and any amount of data, for tests
// of damaged clips.
std::vector<uint8_t> BuildMvFrameRaw(uint32_t declaredDataSize, const std::vector<uint8_t>& data);
// The whole clip, compressed; empty on an encoder failure.
std::vector<uint8_t> BuildMvClip(const std::vector<std::vector<uint8_t>>& frames);

} // namespace datakit
