// PVRTC (version 1) texture data, 2 and 4 bits per pixel: our decoder into
// RGBA 8888 for OpenGL drivers without the compressed formats.
//
// The format: the image is cut into blocks of 4x4 (4 bpp) or 8x4 (2 bpp) pixels,
// stored in Morton order, 8 bytes each: a u32 of modulation data, then a u32
// holding two colours A and B and a mode bit. Both colours are bilinearly
// upscaled between the centres of neighbouring blocks (wrapping at the edges),
// and each pixel blends the two by its modulation value.
#pragma once
#include "common/Types.h"

namespace pvrtc {

// Blocks across and down for an image (at least 2 each way).
int BlocksX(int width, bool twoBpp);
int BlocksY(int height);
// Bytes of texture data for one level of the image.
int DataSize(int width, int height, bool twoBpp);
// Position of block (bx, by) in the data.
int BlockIndex(int bx, int by, int blocksX, int blocksY);

// Colours A and B of the block at data offset, as 5-bit r, g, b and 4-bit alpha.
void UnpackColours(const u8* block, int a[4], int b[4]);
// The two upscaled colours at pixel (x, y), in 8-bit RGBA.
void EndpointsAt(const u8* data, int width, int height, bool twoBpp, int x, int y, u8 outA[4], u8 outB[4]);
// Blend of A and B by a weight 0..8 (8 = all B), 8-bit RGBA; punch-through
// pixels get alpha 0.
void Blend(const u8 a[4], const u8 b[4], int weight, bool punchThrough, u8 out[4]);

// Decodes the first level into width x height RGBA 8888 pixels (rows top
// first). Sizes must be powers of two from 4 to 1024 and dataSize at least
// DataSize(...); returns false otherwise.
bool Decode(const u8* data, int dataSize, int width, int height, bool twoBpp, u8* rgba);

} // namespace pvrtc
