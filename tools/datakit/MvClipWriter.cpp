/*
 * Builds ".mv" clips. Each RGBA picture is flipped to bottom row first, PVRTC-encoded and given a
 * PVR header. The frames are then packed into a ".bar" archive, and that archive is
 * LZMA-compressed as a whole.
 */
#include "MvClipWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"
#include "LzmaWriter.h"
#include "PvrtcEncoder.h"

#include <cstring>

namespace datakit {

std::vector<uint8_t> BuildMvFrameRaw(uint32_t declaredDataSize, const std::vector<uint8_t>& data)
{
    ByteWriter w;
    // The thirteen u32 words here make the 52 bytes of MV_HEADER_SIZE.
    w.u32(MV_HEADER_SIZE);
    w.u32(MV_FRAME_SIZE); // height
    w.u32(MV_FRAME_SIZE); // width
    w.u32(0);             // mipmaps
    w.u32(0x8019);        // PVRTC 4 bpp, with alpha
    w.u32(declaredDataSize);
    w.u32(4);             // bits per pixel
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(1); // alpha mask
    w.u32(0x21525650); // "PVR!"
    w.u32(1);
    w.bytes(data);
    return w.data();
}

std::vector<uint8_t> BuildMvFrame(const uint8_t* rgba)
{
    const size_t row = MV_FRAME_SIZE * 4;
    std::vector<uint8_t> flipped(row * MV_FRAME_SIZE);
    for (int y = 0; y < MV_FRAME_SIZE; ++y)
        std::memcpy(&flipped[(MV_FRAME_SIZE - 1 - y) * row], rgba + y * row, row);
    std::vector<uint8_t> data = EncodePvrtc(flipped.data(), MV_FRAME_SIZE, MV_FRAME_SIZE, false);
    // The header declares the size of the data actually encoded. At 4 bpp a 256x256 picture comes
    // to 65536 * 4 / 8 = 32768 bytes, the MV_DATA_SIZE value.
    return BuildMvFrameRaw((uint32_t)data.size(), data);
}

std::vector<uint8_t> BuildMvFrameTwoColours(uint32_t top, uint32_t bottom, int topRows)
{
    std::vector<uint8_t> rgba((size_t)MV_FRAME_SIZE * MV_FRAME_SIZE * 4);
    for (int y = 0; y < MV_FRAME_SIZE; ++y) {
        // Rows 0 to topRows - 1 take the top colour. A topRows of 0 or less makes the whole frame
        // the bottom colour.
        uint32_t c = y < topRows ? top : bottom;
        for (int x = 0; x < MV_FRAME_SIZE; ++x) {
            uint8_t* p = &rgba[((size_t)y * MV_FRAME_SIZE + x) * 4];
            // c is 0xRRGGBB, so red is bits 16 to 23, and the pixel is stored as R, G, B, then
            // opaque alpha.
            p[0] = (uint8_t)(c >> 16);
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)c;
            p[3] = 0xFF;
        }
    }
    return BuildMvFrame(rgba.data());
}

std::vector<uint8_t> BuildMvClip(const std::vector<std::vector<uint8_t>>& frames)
{
    return BuildLzmaAlone(BuildBar(frames));
}

} // namespace datakit
