/*
 * Encodes an RGBA image into PVRTC texture data in two passes over one zeroed buffer. The first
 * pass fills the colour word at offset 4 of each 8-byte block from the statistics of a window
 * around that block. The second pass asks the pvrtc library for the two colours it would decode at
 * each pixel. It then stores, in the modulation word at offset 0, the level whose blend lies
 * nearest to the pixel. The second pass reads the colour words back through the library, so every
 * one of them must be written before it starts.
 */
#include "PvrtcEncoder.h"
#include "Lib3D/Pvrtc.h"
#include <algorithm>

namespace datakit {
namespace {

// How much of each block's colour range its two colours keep, in percent.
const int SHRINK_4BPP = 50;
const int SHRINK_2BPP = 0;

// Rounds v from 0..255 to the nearest step of 0..maxValue: 200 with maxValue 31 gives (6200 + 127)
// / 255 = 24.
int Quantize(int v, int maxValue) { return (v * maxValue + 127) / 255; }

// Accepts powers of two from 4 to 1024. The test v & (v - 1) clears the lowest set bit, which
// leaves zero only for a power of two.
bool ValidSide(int v) { return v >= 4 && v <= 1024 && (v & (v - 1)) == 0; }

// Colour A in bits 1..15 of the colour word.
uint32_t PackColourA(const int c[4], bool opaque)
{
    // With bit 15 set, the colour is opaque with 5-5-4 bit RGB. With it clear, the colour holds
    // 3-bit alpha and 4-4-3 bit RGB. Bit 0 stays zero.
    if (opaque)
        return 0x8000u | (Quantize(c[0], 31) << 10) | (Quantize(c[1], 31) << 5) | (Quantize(c[2], 15) << 1);
    return (Quantize(c[3], 7) << 12) | (Quantize(c[0], 15) << 8) | (Quantize(c[1], 15) << 4) | (Quantize(c[2], 7) << 1);
}

// Colour B in bits 16..31.
uint32_t PackColourB(const int c[4], bool opaque)
{
    uint32_t v;
    // Colour B keeps one more blue bit than A: 5-5-5 when opaque, and 3-bit alpha with 4-4-4 RGB
    // otherwise.
    if (opaque)
        v = 0x8000u | (Quantize(c[0], 31) << 10) | (Quantize(c[1], 31) << 5) | Quantize(c[2], 31);
    else
        v = (Quantize(c[3], 7) << 12) | (Quantize(c[0], 15) << 8) | (Quantize(c[1], 15) << 4) | Quantize(c[2], 15);
    return v << 16;
}

// Little-endian: the lowest byte goes first, and GetU32 reads it back the same way.
void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

} // namespace

std::vector<uint8_t> EncodePvrtc(const uint8_t* rgba, int width, int height, bool twoBpp)
{
    if (!rgba || !ValidSide(width) || !ValidSide(height))
        return {};
    const int blockW = twoBpp ? 8 : 4;
    const int blocksX = pvrtc::BlocksX(width, twoBpp), blocksY = pvrtc::BlocksY(height);
    std::vector<uint8_t> data(pvrtc::DataSize(width, height, twoBpp), 0);

    // Colours: per block the range of each channel over the pixels its colours
    // reach (the block and half a block around it), drawn towards the mean so that
    // the upscaled colours stay close to smooth images; more so with fewer
    // modulation levels.
    const int pullPercent = twoBpp ? SHRINK_2BPP : SHRINK_4BPP;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            // The window is 8 rows by two block widths, so count ends at 64 (4 bpp) or 128 (2 bpp)
            // and is never zero.
            int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0}, sum[4] = {0, 0, 0, 0}, count = 0;
            for (int y = -2; y < 6; ++y) {
                for (int x = -blockW / 2; x < blockW + blockW / 2; ++x) {
                    // Adding the side before the modulo keeps the sum non-negative, because
                    // offsets reach back at most half a block and that never exceeds the smallest
                    // side. Windows at the image's edges therefore wrap to the opposite edge.
                    int px = (bx * blockW + x + width) % width, py = (by * 4 + y + height) % height;
                    const uint8_t* p = rgba + 4 * (py * width + px);
                    for (int c = 0; c < 4; ++c) {
                        lo[c] = std::min(lo[c], (int)p[c]);
                        hi[c] = std::max(hi[c], (int)p[c]);
                        sum[c] += p[c];
                    }
                    ++count;
                }
            }
            for (int c = 0; c < 4; ++c) {
                int mean = sum[c] / count;
                lo[c] = mean + (lo[c] - mean) * pullPercent / 100;
                hi[c] = mean + (hi[c] - mean) * pullPercent / 100;
            }
            // After the pull, lo's alpha is 255 only when the mean alpha is 255, which means every
            // pixel in the window is opaque. In that case both colours use the opaque layout.
            bool opaque = lo[3] == 255;
            uint32_t word = PackColourA(lo, opaque) | PackColourB(hi, opaque);
            PutU32(&data[8 * pvrtc::BlockIndex(bx, by, blocksX, blocksY) + 4], word);
        }
    }

    // Modulation: the value whose blend comes nearest to the pixel.
    static const int kWeights4[4] = {0, 3, 5, 8};
    static const int kWeights2[2] = {0, 8};
    const int* weights = twoBpp ? kWeights2 : kWeights4;
    const int choices = twoBpp ? 2 : 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t a[4], b[4];
            // Reads the colour words stored by the first pass, which is why the two passes cannot
            // be merged.
            pvrtc::EndpointsAt(data.data(), width, height, twoBpp, x, y, a, b);
            const uint8_t* p = rgba + 4 * (y * width + x);
            int best = 0, bestError = -1;
            for (int m = 0; m < choices; ++m) {
                uint8_t out[4];
                pvrtc::Blend(a, b, weights[m], false, out);
                int error = 0;
                for (int c = 0; c < 4; ++c)
                    error += (out[c] - p[c]) * (out[c] - p[c]);
                // The error is summed over all four channels. On a tie the lower level is kept,
                // because the comparison is strict.
                if (bestError < 0 || error < bestError) {
                    bestError = error;
                    best = m;
                }
            }
            // Example, 4 bpp: pixel (5, 6) lies in block (1, 1) at local (1, 2), so its 2-bit
            // level lands at shift 2 * (2 * 4 + 1) = 18.
            int bx = x / blockW, by = y / 4, lx = x % blockW, ly = y % 4;
            uint8_t* block = &data[8 * pvrtc::BlockIndex(bx, by, blocksX, blocksY)];
            uint32_t mod = GetU32(block);
            // ORing into the word works because the buffer starts zeroed and each pixel is visited
            // once. 2 bpp keeps one bit per pixel of an 8 by 4 block; 4 bpp keeps two bits per
            // pixel of a 4 by 4 block.
            if (twoBpp)
                mod |= (uint32_t)best << (ly * 8 + lx);
            else
                mod |= (uint32_t)best << (2 * (ly * 4 + lx));
            PutU32(block, mod);
        }
    }
    return data;
}

} // namespace datakit
