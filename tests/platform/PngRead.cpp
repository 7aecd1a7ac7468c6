/*
 * Decodes a PNG file into packed 8-bit RGB with libpng's simplified API, filling in the width and
 * height; returns false if the file cannot be opened or decoded.
 */
#include "PngRead.h"

#include <cstdio>
#include <png.h>

bool ReadPng(const std::string& path, PngImage& image)
{
    png_image png;
    png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    image.width = (int)png.width;
    image.height = (int)png.height;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}
