// PNG files made with libpng: RGB, RGBA, grey and palette pictures, with an
// optional transparency chunk.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

struct PngImage {
    enum Kind { RGB, RGBA, GREY, PALETTE };
    int width = 0;
    int height = 0;
    Kind kind = RGB;
    // Rows top first: 3 bytes a pixel for RGB, 4 for RGBA, 1 for GREY (a level) and
    // PALETTE (an index).
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette; // PALETTE: 3 bytes an entry
    std::vector<uint8_t> trns;    // PALETTE: an alpha per entry (tRNS); empty for none
    int bitDepth = 8;             // GREY and PALETTE may use 1, 2 or 4
    bool interlaced = false;
};

// Empty when libpng refuses the picture.
std::vector<uint8_t> BuildPng(const PngImage& image);

// A picture of one kind filled by colour(x, y) -> 0xAARRGGBB (grey takes the red
// byte; alpha counts for RGBA only).
PngImage MakePng(int width, int height, PngImage::Kind kind, uint32_t (*colour)(int x, int y));

} // namespace datakit
