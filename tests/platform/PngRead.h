// Reads a PNG back for the tests (libpng): RGB, rows top-down.
#pragma once
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width * height * 3
    const unsigned char* At(int x, int y) const { return &rgb[((size_t)y * width + x) * 3]; }
};

bool ReadPng(const std::string& path, PngImage& image);
