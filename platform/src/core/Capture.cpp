// Saving frames as PNG files: the display area as shown (800x480, or 480x800 in
// portrait), read back at swap time.
#include "core/Internal.h"
#include "osp/Log.h"

#include <GLES/gl.h>
#include <csetjmp>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace Platform {
namespace Internal {

// No folder configured means nothing to do. Otherwise each prefix ending before a '/' and then the
// whole path is created, so "out/caps" makes "out" and then "out/caps"; starting at 1 skips the
// empty prefix of an absolute path.
bool PrepareCaptureFolder(std::string& error)
{
    const char* dir = GetConfig().captureDir;
    if (!dir)
        return true;
    std::string path(dir);
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create the capture folder \"" + part + "\": " + strerror(errno);
            return false;
        }
    }
    struct stat st;
    // A path that exists but is a file passes mkdir with EEXIST, so it is caught here.
    if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = std::string("the capture folder \"") + dir + "\" is not a folder";
        return false;
    }
    return true;
}

bool WritePng(const char* path, const unsigned char* rgba, int width, int height)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    // Writes 8-bit RGB, dropping alpha, with fast, light compression.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(f);
        return false;
    }
    std::vector<unsigned char> row((size_t)width * 3);
    // libpng jumps back here on any error; the partly written file is removed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        remove(path);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // glReadPixels gives the bottom row first; the PNG starts at the top.
        const unsigned char* src = rgba + (size_t)(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

// Acts only inside a frame and every N frames, with N of zero or less taken as 1: every 10 saves
// frames 0, 10, 20, frame 42 naming frame_00042.png.
void CaptureIfDue()
{
    const Config& config = GetConfig();
    if (!config.captureDir || !InFrame())
        return;
    int every = config.captureEvery > 0 ? config.captureEvery : 1;
    int frame = FrameNumber();
    if (frame % every != 0)
        return;
    int width, height;
    ShownDisplaySize(width, height);
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    // Reads the current framebuffer at the size shown, bottom row first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    char path[4096];
    snprintf(path, sizeof(path), "%s/frame_%05d.png", config.captureDir, frame);
    if (!WritePng(path, pixels.data(), width, height))
        AppLogException("platform: cannot write the frame capture \"%s\"", path);
}

} // namespace Internal
} // namespace Platform
