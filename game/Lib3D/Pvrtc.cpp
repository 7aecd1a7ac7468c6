/*
 * Decodes PVRTC version 1 block data, at 2 or 4 bits per pixel, into 8-bit RGBA. Decode walks the
 * pixels in raster order. For each pixel, Upscale sums the A and B colours of the four blocks
 * whose centres surround it, weighted bilinearly, and WeightAt gives its modulation weight out of
 * 8; To8 then divides the blended sum back to 0..255. Image holds the block grid and finds blocks
 * through BlockIndex's Morton order. It wraps block coordinates by masking, so both block counts
 * must be powers of two. EndpointsAt and Blend offer the same two steps separately.
 */
#include "Lib3D/Pvrtc.h"
#include "common/LeBytes.h"

namespace pvrtc {
namespace {

bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Smallest n with 1 << n at least v, so 0 for v <= 1; Log2(8) and Log2(6) are both 3.
int Log2(int v)
{
    int n = 0;
    while ((1 << n) < v)
        ++n;
    return n;
}

// Widens a 4-bit channel to 5 bits by repeating its top bit: 15 becomes 31, 8 becomes 17, 0 stays
// 0.
int Expand4To5(int v) { return (v << 1) | (v >> 3); }

struct Image {
    const u8* data;
    int blocksX, blocksY;
    int blockW; // 4 or 8; blocks are 4 rows high
    bool twoBpp;

    const u8* Block(int bx, int by) const
    {
        // Masking wraps neighbours past either edge to the other side, e.g. bx -1 becomes blocksX
        // - 1; this needs both counts to be powers of two.
        bx &= blocksX - 1;
        by &= blocksY - 1;
        return data + 8 * BlockIndex(bx, by, blocksX, blocksY);
    }
    u32 Modulation(const u8* block) const { return GetLE16(block) | ((u32)GetLE16(block + 2) << 16); }
    // Bit 0 of the colour word, which UnpackColours does not read: punch-through in 4 bpp,
    // interpolated checkerboard in 2 bpp.
    bool ModeBit(const u8* block) const { return (block[4] & 1) != 0; }
};

// Modulation weight (0..8) of pixel (x, y) that is stored in its block.
int StoredWeight(const Image& img, int x, int y, bool& punch)
{
    static const int kStandard[4] = {0, 3, 5, 8};
    punch = false;
    int bx = x / img.blockW, by = y >> 2;
    const u8* block = img.Block(bx, by);
    u32 mod = img.Modulation(block);
    int lx = x & (img.blockW - 1), ly = y & 3;
    if (!img.twoBpp) {
        // Two bits per pixel in raster order within the 4x4 block: pixel (1, 2) sits at bits 18
        // and 19.
        int v = (mod >> (2 * (ly * 4 + lx))) & 3;
        if (img.ModeBit(block)) {
            punch = v == 2;
            // Punch-through mode: 0 and 3 give the endpoints, 1 and 2 both give half, and 2 also
            // makes the pixel transparent.
            return v == 0 ? 0 : (v == 3 ? 8 : 4);
        }
        return kStandard[v];
    }
    // Without the mode bit, one bit per pixel of the 8x4 block picks A or B outright.
    if (!img.ModeBit(block))
        return ((mod >> (ly * 8 + lx)) & 1) ? 8 : 0;
    // Checkerboard: the pixels with even (x + y) carry 2 bits each, in raster order.
    int index = (ly * 8 + lx) >> 1;
    // index runs 0..15 over the 16 stored pixels; pixel (3, 1) gives (8 + 3) >> 1 = 5.
    int v = (mod >> (2 * index)) & 3;
    // With the interpolation flags in use (bit 0), stored pixels 0 and 10 lend
    // their low bit to the flags and repeat their high bit instead.
    if ((mod & 1) && (index == 0 || index == 10))
        v = (v & 2) | (v >> 1);
    // After that substitution 2 and 3 both read as 3, and 0 and 1 as 0, so those two pixels are
    // only ever A or B.
    return kStandard[v];
}

int WeightAt(const Image& img, int width, int height, int x, int y, bool& punch)
{
    x &= width - 1;
    y &= height - 1;
    if (!img.twoBpp)
        return StoredWeight(img, x, y, punch);
    const u8* block = img.Block(x / img.blockW, y >> 2);
    // Only odd (x + y) pixels of a 2 bpp block with the mode bit are interpolated. All others, and
    // every 4 bpp pixel, read their stored weight; with blocks 8 wide and 4 high, global and
    // in-block parity agree.
    if (!img.ModeBit(block) || ((x ^ y) & 1) == 0)
        return StoredWeight(img, x, y, punch);
    punch = false;
    bool unused;
    auto w = [&](int px, int py) { return StoredWeight(img, px & (width - 1), py & (height - 1), unused); };
    u32 mod = img.Modulation(block);
    // Flag bit clear gives the rounded mean of four neighbours, e.g. 8, 8, 0, 0 gives (16 + 2) >>
    // 2 = 4. Otherwise bit 20 picks the vertical pair, and its absence the horizontal pair.
    if (!(mod & 1))
        return (w(x - 1, y) + w(x + 1, y) + w(x, y - 1) + w(x, y + 1) + 2) >> 2;
    if (mod & (1u << 20))
        return (w(x, y - 1) + w(x, y + 1) + 1) >> 1;
    return (w(x - 1, y) + w(x + 1, y) + 1) >> 1;
}

// Sums of weight x channel over the four blocks around the pixel; the weights add
// up to blockW * 4.
void Upscale(const Image& img, int x, int y, int sumA[4], int sumB[4])
{
    // Shifting by half a block puts the origin at the first block's centre, so bx0, by0 name the
    // block up and left of the pixel and fx, fy the distance past its centre.
    int half = img.blockW >> 1;
    int px = x - half, py = y - 2;
    int shiftW = img.blockW == 8 ? 3 : 2;
    int bx0 = px >> shiftW, by0 = py >> 2;
    // In 4 bpp, x = 0 gives px = -2, bx0 = -1 (wrapped by Block to the last column) and fx = 2, so
    // wx is {2, 2}.
    int fx = px & (img.blockW - 1), fy = py & 3;
    int wx[2] = {img.blockW - fx, fx}, wy[2] = {4 - fy, fy};
    for (int c = 0; c < 4; ++c)
        sumA[c] = sumB[c] = 0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int a[4], b[4];
            UnpackColours(img.Block(bx0 + i, by0 + j), a, b);
            // The four products add up to blockW * 4; for pixel (0, 0) in 4 bpp each block gets 2
            // * 2 = 4 of 16.
            int w = wx[i] * wy[j];
            for (int c = 0; c < 4; ++c) {
                sumA[c] += w * a[c];
                sumB[c] += w * b[c];
            }
        }
    }
}

u8 To8(int sum, int scale, int maxValue)
{
    int den = scale * maxValue;
    // Rounded rescale to 0..255: a full-weight 31 at scale 16 gives 496 * 255 / 496 = 255.
    return (u8)((sum * 255 + den / 2) / den);
}

} // namespace

int BlocksX(int width, bool twoBpp)
{
    int n = width / (twoBpp ? 8 : 4);
    // Never fewer than 2 blocks a side, so an 8-pixel-wide 2 bpp image still takes 2 blocks
    // across.
    return n < 2 ? 2 : n;
}

int BlocksY(int height)
{
    int n = height / 4;
    return n < 2 ? 2 : n;
}

int DataSize(int width, int height, bool twoBpp)
{
    // 8 bytes per block; 64x64 at 4 bpp is 16 * 16 * 8 = 2048.
    return BlocksX(width, twoBpp) * BlocksY(height) * 8;
}

int BlockIndex(int bx, int by, int blocksX, int blocksY)
{
    // Interleaves the low n bits of by (even positions) and bx (odd positions) up to the smaller
    // side, then puts the longer axis's remaining bits above. For 4x2 blocks n = 1, and block (3,
    // 1) gives 3 plus (3 >> 1) << 2 = 4, so 7, the last of 8.
    int minDim = blocksX < blocksY ? blocksX : blocksY;
    int n = Log2(minDim);
    int index = 0;
    for (int i = 0; i < n; ++i) {
        index |= ((by >> i) & 1) << (2 * i);
        index |= ((bx >> i) & 1) << (2 * i + 1);
    }
    int rest = blocksX > blocksY ? (bx >> n) : (by >> n);
    return index | (rest << (2 * n));
}

void UnpackColours(const u8* block, int a[4], int b[4])
{
    u32 cw = GetLE16(block + 4) | ((u32)GetLE16(block + 6) << 16);
    // Bit 31 set: B is opaque 5-5-5 with alpha 15; clear: 4-4-4 widened to 5 bits, with its 3-bit
    // alpha doubled to 0..14.
    if (cw & 0x80000000u) {
        b[0] = (cw >> 26) & 31;
        b[1] = (cw >> 21) & 31;
        b[2] = (cw >> 16) & 31;
        b[3] = 15;
    } else {
        b[0] = Expand4To5((cw >> 24) & 15);
        b[1] = Expand4To5((cw >> 20) & 15);
        b[2] = Expand4To5((cw >> 16) & 15);
        b[3] = ((cw >> 28) & 7) << 1;
    }
    // Bit 15 does the same for A, whose blue has one bit fewer; the 3-bit blue widens by repeating
    // bits, so 7 becomes 31.
    if (cw & 0x8000u) {
        a[0] = (cw >> 10) & 31;
        a[1] = (cw >> 5) & 31;
        a[2] = Expand4To5((cw >> 1) & 15);
        a[3] = 15;
    } else {
        int b3 = (cw >> 1) & 7;
        a[0] = Expand4To5((cw >> 8) & 15);
        a[1] = Expand4To5((cw >> 4) & 15);
        a[2] = (b3 << 2) | (b3 >> 1);
        a[3] = ((cw >> 12) & 7) << 1;
    }
}

void EndpointsAt(const u8* data, int width, int height, bool twoBpp, int x, int y, u8 outA[4], u8 outB[4])
{
    Image img{data, BlocksX(width, twoBpp), BlocksY(height), twoBpp ? 8 : 4, twoBpp};
    int sumA[4], sumB[4];
    Upscale(img, x, y, sumA, sumB);
    int scale = img.blockW * 4;
    for (int c = 0; c < 4; ++c) {
        int maxValue = c == 3 ? 15 : 31;
        outA[c] = To8(sumA[c], scale, maxValue);
        outB[c] = To8(sumB[c], scale, maxValue);
    }
}

void Blend(const u8 a[4], const u8 b[4], int weight, bool punchThrough, u8 out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = (u8)((a[c] * (8 - weight) + b[c] * weight + 4) >> 3);
    if (punchThrough)
        out[3] = 0;
}

bool Decode(const u8* data, int dataSize, int width, int height, bool twoBpp, u8* rgba)
{
    if (!data || !rgba || !IsPow2(width) || !IsPow2(height) || width < 4 || height < 4 || width > 1024 ||
        height > 1024 || dataSize < DataSize(width, height, twoBpp))
        return false;
    Image img{data, BlocksX(width, twoBpp), BlocksY(height), twoBpp ? 8 : 4, twoBpp};
    int scale = img.blockW * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sumA[4], sumB[4];
            Upscale(img, x, y, sumA, sumB);
            bool punch;
            int w = WeightAt(img, width, height, x, y, punch);
            u8* out = rgba + 4 * (y * width + x);
            for (int c = 0; c < 4; ++c) {
                int maxValue = c == 3 ? 15 : 31;
                // Blending the unnormalised sums keeps a single rounding; the weight's factor 8
                // goes into the divisor.
                int mixed = sumA[c] * (8 - w) + sumB[c] * w;
                out[c] = To8(mixed, scale * 8, maxValue);
            }
            if (punch)
                out[3] = 0;
        }
    }
    return true;
}

} // namespace pvrtc
