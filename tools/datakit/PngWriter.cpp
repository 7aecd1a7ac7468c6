/*
 * Encodes a PngImage into PNG bytes in memory with libpng. BuildPng checks the size, copies the
 * pixels, builds row pointers and creates the libpng structs. Encode makes every libpng call that
 * can fail, under setjmp. The structs are destroyed on both the success and the failure path, and
 * any partial output is cleared on failure. MakePng fills the pixels from a per-pixel colour
 * callback.
 */
#include "PngWriter.h"

#include <csetjmp>
#include <png.h>

namespace datakit {
namespace {

// Everything Encode needs is bundled here, so Encode takes just one pointer.
struct PngOut {
    std::vector<uint8_t>* bytes;
    const PngImage* image;
    png_structp png;
    png_infop info;
    std::vector<png_bytep>* rows;
};

// libpng calls this for each output chunk. The I/O pointer is the byte vector that Encode
// registers, and the chunk is appended to it.
void Write(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output lives in memory, so flushing has nothing to do.
void Flush(png_structp) {}

// Holds the setjmp: nothing with a destructor lives in this frame.
bool Encode(PngOut* o)
{
    // A libpng error jumps back here, and Encode reports failure.
    if (setjmp(png_jmpbuf(o->png)))
        return false;
    const PngImage& im = *o->image;
    // This table is indexed by im.kind, in the same order as kBytes in BuildPng.
    static const int kTypes[] = { PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY,
                                  PNG_COLOR_TYPE_PALETTE };
    png_set_write_fn(o->png, o->bytes, Write, Flush);
    png_set_IHDR(o->png, o->info, (png_uint_32)im.width, (png_uint_32)im.height, im.bitDepth, kTypes[im.kind],
                 im.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (im.kind == PngImage::PALETTE) {
        // The palette is flat RGB triples, and a trailing partial triple is ignored.
        std::vector<png_color> colours(im.palette.size() / 3);
        for (size_t i = 0; i < colours.size(); i++)
            colours[i] = png_color{ im.palette[3 * i], im.palette[3 * i + 1], im.palette[3 * i + 2] };
        png_set_PLTE(o->png, o->info, colours.data(), (int)colours.size());
        if (!im.trns.empty())
            png_set_tRNS(o->png, o->info, im.trns.data(), (int)im.trns.size(), nullptr);
    }
    png_write_info(o->png, o->info);
    // With packing on, rows for depths under 8 hold one sample per byte, which matches the one
    // byte per pixel that BuildPng assumes for these kinds.
    if (im.bitDepth < 8)
        png_set_packing(o->png);
    png_write_image(o->png, o->rows->data());
    png_write_end(o->png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> BuildPng(const PngImage& image)
{
    static const int kBytes[] = { 3, 4, 1, 1 };
    std::vector<uint8_t> bytes;
    // For example, a 10-pixel-wide RGBA image has 40-byte rows.
    size_t rowBytes = (size_t)image.width * kBytes[image.kind];
    // A non-positive size, or too few pixels for height rows, gives empty output without touching
    // libpng.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < rowBytes * (size_t)image.height)
        return bytes;
    // The pixels are copied because libpng takes non-const row pointers.
    std::vector<uint8_t> pixels = image.pixels;
    std::vector<png_bytep> rows((size_t)image.height);
    for (int y = 0; y < image.height; y++)
        rows[(size_t)y] = pixels.data() + (size_t)y * rowBytes;
    PngOut out{ &bytes, &image, nullptr, nullptr, &rows };
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.png)
        out.info = png_create_info_struct(out.png);
    bool ok = out.png && out.info && Encode(&out);
    // Null is passed for any struct that was never created.
    png_destroy_write_struct(out.png ? &out.png : nullptr, out.info ? &out.info : nullptr);
    if (!ok)
        bytes.clear();
    return bytes;
}

PngImage MakePng(int width, int height, PngImage::Kind kind, uint32_t (*colour)(int x, int y))
{
    PngImage im;
    im.width = width;
    im.height = height;
    im.kind = kind;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint32_t c = colour(x, y);
            // The callback returns 0xAARRGGBB. Gray and palette images keep only the red byte, as
            // the sample or the palette index.
            uint8_t a = (uint8_t)(c >> 24), r = (uint8_t)(c >> 16), g = (uint8_t)(c >> 8), b = (uint8_t)c;
            switch (kind) {
            case PngImage::RGBA:
                im.pixels.insert(im.pixels.end(), { r, g, b, a });
                break;
            case PngImage::RGB:
                im.pixels.insert(im.pixels.end(), { r, g, b });
                break;
            default:
                im.pixels.push_back(r);
                break;
            }
        }
    return im;
}

} // namespace datakit
