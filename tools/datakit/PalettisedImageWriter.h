// Palettised image records: u16 width, u16 height, u8 format byte (bit 7 alpha,
// bits 0-5 the format: 3 = 4-bit, 4 = 8-bit indices), u8 colours per palette (0
// stands for 256), u8 palette count, the palettes' u16 colours (15-bit, red in the
// low bits), then the indices, two to a byte low nibble first for 4-bit ones.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

enum { PALETTE_4BIT = 3, PALETTE_8BIT = 4 };

struct PalettisedImage {
    int width = 8, height = 8;
    int format = PALETTE_8BIT;
    bool alpha = false;
    int coloursPerPalette = 16; // 256 is written as 0
    std::vector<uint16_t> colours; // every palette, one after the other
    std::vector<uint8_t> indices;  // one per pixel, rows top first
};

std::vector<uint8_t> WritePalettisedImage(const PalettisedImage& image);

} // namespace datakit
