// One cover picture of the catalogue's cover flow: a GL texture drawn as a quad
// under its own modelview transform (turning about the vertical axis, with a
// fading mirror image below), drawn directly rather than through the 2D batch.
// After every paint the picture's touch box is projected to screen coordinates so
// that taps can be matched against the turned cover.
#pragma once
#include <cstdint>

class UIImage;

namespace Osp {
namespace Io {
class File;
}
} // namespace Osp

class KivTexture {
public:
    // Touch box of a portrait picture (width x height); a landscape one is turned.
    enum { BOX_SHORT = 169, BOX_LONG = 255, SCREEN_W = 320, SCREEN_H = 480 };

    // Loads one image record at the file's position. desiredFormat is not used.
    KivTexture(Osp::Io::File* file, bool landscape, int desiredFormat);
    ~KivTexture();

    // t blends the drawn size from the picture's own (0) to the target size (1).
    void paint(float x, float y, float z, float scale, float angle, float alpha, float light, bool useShadow,
               float t);
    void paint(float x, float y, float z, float scale, float angle, float alpha, float light, bool useShadow)
    {
        paint(x, y, z, scale, angle, alpha, light, useShadow, 0);
    }
    // Projects the touch box with the current matrices into p1 ... p4.
    void calcCollisionBox();
    static int gluProject(float objx, float objy, float objz, const float* model, const float* proj,
                          const int* viewport, float* winx, float* winy, float* winz);
    // out = m x in, m a column-major 4x4 matrix.
    static void transform_point(float* out, const float* m, const float* in);
    bool pointInRect(float x, float y) const;
    bool isLandScape() const { return _landscape; }

    // Converts a canvasSize x canvasSize RGBA8888 buffer in place: 0 keeps it, 2 RGB888,
    // 3 RGBA5551; the byte size, or 0 (nothing set) for another format or a canvas
    // larger than the largest picture.
    static int ConvertToFormat(uint8_t* buff, int canvasSize, int desiredFormat, int* internalFormat, int* format,
                               int* type);
    static void RGBA8888toRGBA4444(uint8_t* buff, int pixels);
    static void RGBA8888toRGBA5551(uint8_t* buff, int pixels);
    static void RGBA8888toRGB888(uint8_t* buff, int pixels);

    UIImage* text = nullptr;
    float width = 0, height = 0;
    bool _landscape = false;
    unsigned spriteTexture = 0;
    uint8_t* spriteData = nullptr;
    // Screen positions of the touch box's corners after the last paint: [0] x, [1] y
    // (top-down units of the 320x480 screen).
    float* p1 = nullptr;
    float* p2 = nullptr;
    float* p3 = nullptr;
    float* p4 = nullptr;
    int usedMemory = 0;
    static int totalUsedMemory;
};

// A new cover from the image record at the file's position; landscape when
// `landscape` is 1. buff and desiredFormat are not used. Null without memory.
KivTexture* loadTexture(Osp::Io::File* f, char* buff, int landscape, int desiredFormat);
