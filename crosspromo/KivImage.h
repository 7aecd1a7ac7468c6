// PNG images of the library, decoded with libpng into power-of-two canvases and
// uploaded as OpenGL ES textures.
#pragma once

namespace Osp {
namespace Io {
class File;
}
} // namespace Osp

struct UIImageSize {
    int height;
    int width;
};

// A decoded image: the picture sits in the top-left RealWidth x RealHeight corner of
// a size.width x size.height canvas (the rest is zero).
class UIImage {
public:
    // Deletes the texture, frees the pixels and the record itself.
    void release();

    int RealHeight;
    int RealWidth;
    unsigned char* data; // only between decoding and upload
    unsigned name;       // GL texture, 0 for none
    UIImageSize size;
    int pitch; // bytes per row of data: size.width x 4 with alpha, x 3 without
};

// The largest picture side accepted from a file.
enum { KIV_PNG_MAX_SIDE = 4096 };

// Decodes one PNG stream from the file's position; null for a missing file, a
// stream that is not PNG, a picture larger than KIV_PNG_MAX_SIDE or a decoding error.
UIImage* getPNG(Osp::Io::File* file);
// Decodes and uploads: a game path, "<demo code>_icon.png" of the save folder, or
// one image record at the file's position (u8 type; type 0: s32 length and the
// PNG; otherwise the s32 offset of another record whose PNG is used, and the file
// is left right after the offset field).
UIImage* loadImageFromFile(const char* fileName);
UIImage* loadDemoIcon(const char* democode);
UIImage* loadImage(Osp::Io::File* f);
// Pixels of a PNG in a zero-filled canvas of 4 bytes per texel of the power-of-two
// size, rows of 4 bytes per pixel with alpha and 3 without; null when it fails.
unsigned char* getPng2Raw(Osp::Io::File* file, int* width, int* height, int* RealW, int* RealH, bool* hasAlpha);
unsigned char* getPng2Raw(const char* file_name, int* width, int* height, int* RealW, int* RealH, bool* hasAlpha);
UIImage* imageFromBuffer(const char* buff, int len);
