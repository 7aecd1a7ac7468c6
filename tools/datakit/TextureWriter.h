// Texture records of the texture library: u16 width, u16 height, u16 format word
// (low byte the format code, high byte non-zero for nearest filtering), then the
// pixels in the format, or for PVRTC a 52-byte PVR header and the data.
#pragma once
#include "ByteWriter.h"
#include <cstdint>
#include <vector>

namespace datakit {

enum TextureFormat {
    TEX_PVRTC_2BPP = 0,
    TEX_PVRTC_4BPP = 1,
    TEX_RGBA8888 = 2,
    TEX_RGB565 = 3,
    TEX_RGBA4444 = 4,
    TEX_RGB888 = 5,
};

// An image as RGBA 8888, rows top first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Pixel bytes of one image in a raw format (RGBA8888, RGB565, RGBA4444, RGB888).
std::vector<uint8_t> ConvertPixels(const RgbaImage& image, TextureFormat format);
// The record of an image in any of the six formats (PVRTC data is encoded here;
// its alpha mask is set when some pixel is not opaque).
void WriteTextureRecord(ByteWriter& out, const RgbaImage& image, TextureFormat format, bool nearest);
// A record with data as given: for PVRTC, `data` is the texture data behind the
// header, whose sizes come from the arguments.
void WriteTextureRecordData(ByteWriter& out, int width, int height, int formatCode, bool nearest,
                            const std::vector<uint8_t>& data, bool pvrAlpha);

} // namespace datakit
