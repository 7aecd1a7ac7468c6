/*
 * Turns RGBA images into texture records. ConvertPixels repacks the raw formats, EncodePvrtc
 * produces PVRTC data, and WriteTextureRecordData writes the shared head, a PVR header for the
 * PVRTC codes, and the data. WriteTextureRecord picks the path by format. For PVRTC it scans alpha
 * first to set the header's alpha fields.
 */
#include "TextureWriter.h"
#include "PvrtcEncoder.h"

namespace datakit {

std::vector<uint8_t> ConvertPixels(const RgbaImage& image, TextureFormat format)
{
    std::vector<uint8_t> out;
    size_t count = (size_t)image.width * image.height;
    // Stops at width * height pixels or at the end of the buffer, whichever comes first.
    for (size_t i = 0; i < count && i * 4 + 3 < image.pixels.size(); ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        switch (format) {
        case TEX_RGBA8888:
            out.insert(out.end(), p, p + 4);
            break;
        case TEX_RGB888:
            out.insert(out.end(), p, p + 3);
            break;
        case TEX_RGB565: {
            // Example: (255, 128, 0) packs to 0xFC00, stored low byte first as 00 FC.
            uint16_t v = (uint16_t)(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            out.push_back((uint8_t)v);
            out.push_back((uint8_t)(v >> 8));
            break;
        }
        case TEX_RGBA4444: {
            // Red sits in the top nibble and alpha in the low one, so (255, 128, 0, 255) gives
            // 0xF80F.
            uint16_t v = (uint16_t)(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (p[3] >> 4));
            out.push_back((uint8_t)v);
            out.push_back((uint8_t)(v >> 8));
            break;
        }
        default:
            // PVRTC codes have no raw layout here, so they give an empty result.
            return {};
        }
    }
    return out;
}

void WriteTextureRecordData(ByteWriter& out, int width, int height, int formatCode, bool nearest,
                            const std::vector<uint8_t>& data, bool pvrAlpha)
{
    out.u16(width);
    out.u16(height);
    // Bit 8 marks nearest filtering, and only the low byte of the code is kept.
    out.u16((nearest ? 0x100 : 0) | (formatCode & 0xFF));
    // The PVR header is thirteen u32 values, 52 bytes; sprite streams rely on this size when they
    // cut off the 6-byte head.
    if (formatCode == TEX_PVRTC_2BPP || formatCode == TEX_PVRTC_4BPP) {
        bool twoBpp = formatCode == TEX_PVRTC_2BPP;
        out.u32(52);               // dwHeaderSize
        out.u32(height);           // dwHeight
        out.u32(width);            // dwWidth
        out.u32(0);                // dwMipMapCount
        out.u32((twoBpp ? 0x18 : 0x19) | (pvrAlpha ? 0x8000 : 0)); // dwpfFlags: PVRTC type, alpha
        out.u32((uint32_t)data.size()); // dwDataSize
        out.u32(twoBpp ? 2 : 4);   // dwBitCount
        out.u32(0);                // dwRBitMask
        out.u32(0);                // dwGBitMask
        out.u32(0);                // dwBBitMask
        out.u32(pvrAlpha ? 1 : 0); // dwAlphaBitMask
        out.u32(0x21525650);       // dwPVR: "PVR!"
        out.u32(1);                // dwNumSurfs
    }
    out.bytes(data);
}

void WriteTextureRecord(ByteWriter& out, const RgbaImage& image, TextureFormat format, bool nearest)
{
    if (format == TEX_PVRTC_2BPP || format == TEX_PVRTC_4BPP) {
        bool alpha = false;
        // Any alpha other than 255 sets the alpha flag. The scan starts at the first alpha byte
        // and steps one pixel at a time.
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            alpha |= image.pixels[i] != 255;
        // For sizes that EncodePvrtc rejects, data comes back empty and the header records a data
        // size of 0.
        std::vector<uint8_t> data = EncodePvrtc(image.pixels.data(), image.width, image.height,
                                                format == TEX_PVRTC_2BPP);
        WriteTextureRecordData(out, image.width, image.height, format, nearest, data, alpha);
        return;
    }
    WriteTextureRecordData(out, image.width, image.height, format, nearest, ConvertPixels(image, format), false);
}

} // namespace datakit
