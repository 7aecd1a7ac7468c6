/*
 * Decodes PNG streams with libpng into power-of-two canvases and turns them into OpenGL ES
 * textures. Decode prepares a PngJob, DecodeSteps runs the libpng calls under setjmp and fills the
 * job, and Decode then frees the decoder and row table whatever happened. getPNG wraps the pixels
 * in a UIImage record, and the loaders pass it to MakeTexture, which uploads it and drops the
 * pixels, so a GL context must be current when they run. getPng2Raw hands back the pixels
 * themselves, on a canvas of 4 bytes per texel.
 */
#include "crosspromo/KivImage.h"

#include <GLES/gl.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "osp/Io.h"

namespace {

// Everything the decoder makes, kept outside the function that holds the setjmp so
// that a libpng error (a longjmp) skips no destructor and loses no pointer.
struct PngJob {
    // Read from its current position; Decode consumes the 8 signature bytes itself.
    Osp::Io::File* file;
    bool canvas4; // 4 bytes per texel whatever the colour type (raw decoding)
    png_structp png;
    png_infop info;
    png_bytep* rows;
    unsigned char* data;
    int realW, realH, texW, texH, pitch;
    bool alpha;
};

// libpng needs an error handler that does not return; the jump lands in the setjmp of DecodeSteps,
// which then reports failure.
void PngError(png_structp png, png_const_charp message) { png_longjmp(png, 1); }

// Warnings are dropped so that decoding goes on.
void PngWarning(png_structp png, png_const_charp message) {}

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    Osp::Io::File* file = static_cast<Osp::Io::File*>(png_get_io_ptr(png));
    // File::Read takes an int, so a length over 2^31 - 1 is refused instead of truncated; a short
    // read becomes a libpng error and so a longjmp.
    if (length > 0x7FFFFFFF || file->Read(out, (int)length) != (int)length)
        png_error(png, "Read Error");
}

// Only plain data lives in this frame; everything it makes is held by job.
bool DecodeSteps(PngJob* job)
{
    // A libpng error comes back here with a nonzero value; whatever was allocated is still held in
    // job for Decode to free.
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_structp png = job->png;
    png_infop info = job->info;
    // A picture wider or taller than KIV_PNG_MAX_SIDE makes png_read_info fail through PngError.
    png_set_user_limits(png, KIV_PNG_MAX_SIDE, KIV_PNG_MAX_SIDE);
    png_set_read_fn(png, job->file, PngRead);
    // Decode has already read and checked the signature.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w, h;
    int depth, colour;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    // The transforms below bring every colour type to 8-bit RGB or RGBA: palette and low-depth
    // gray are expanded, a tRNS chunk becomes alpha, 16-bit samples are cut to 8 and gray is
    // widened to RGB.
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (depth < 8) {
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Lets png_read_image fill the rows correctly for interlaced files.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rereads the header to get the format after the transforms.
    png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    // Any other result would not fit the 3- or 4-byte row arithmetic below.
    if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA))
        return false;
    job->alpha = colour == PNG_COLOR_TYPE_RGB_ALPHA;
    job->realW = (int)w;
    job->realH = (int)h;
    job->texW = (int)nexthigher(w);
    job->texH = (int)nexthigher(h);
    // Canvas rows take 4 bytes per texel for raw decoding or alpha, while picture rows are packed
    // at rowPitch. Example: a 100 x 60 RGB picture gives a 128 x 64 canvas, pitch 384 (512 with
    // canvas4), and row y starts at y * 384.
    job->pitch = job->texW * (job->canvas4 || job->alpha ? 4 : 3);
    int rowPitch = job->texW * (job->alpha ? 4 : 3);
    job->data = NEW_KIV unsigned char[(size_t)job->pitch * (size_t)job->texH];
    // Only h row pointers are needed, since the picture fills the top of the canvas.
    job->rows = NEW_KIV png_bytep[h];
    if (!job->data || !job->rows)
        return false;
    for (png_uint_32 y = 0; y < h; y++)
        job->rows[y] = job->data + (size_t)y * (size_t)rowPitch;
    png_read_image(png, job->rows);
    png_read_end(png, nullptr);
    return true;
}

// The decoded pixels (owned by the caller) or null; the decoder is always freed.
bool Decode(PngJob& job)
{
    png_byte signature[8];
    // A null file, a stream shorter than 8 bytes or bytes that are not a PNG signature are refused
    // before libpng is set up.
    if (!job.file || job.file->Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (job.png)
        job.info = png_create_info_struct(job.png);
    bool ok = job.png && job.info && DecodeSteps(&job);
    // Null is passed for a part that was never created; the row table is always freed, the pixels
    // only on failure.
    png_destroy_read_struct(job.png ? &job.png : nullptr, job.info ? &job.info : nullptr, nullptr);
    delete[] job.rows;
    job.rows = nullptr;
    if (!ok) {
        delete[] job.data;
        job.data = nullptr;
    }
    return ok;
}

// Uploads and frees the pixels; null (the record freed) when nothing was decoded.
UIImage* MakeTexture(UIImage* img)
{
    if (!img) {
        trace(0, "Error, Texture can't be loaded\n");
        return nullptr;
    }
    // getPNG's pitch is exactly width x 4 when the picture has alpha.
    GLenum format = img->pitch / img->size.width == 4 ? GL_RGBA : GL_RGB;
    GLint alignment = 4;
    // The caller's unpack alignment is saved here and restored after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // RGB rows of a 1- or 2-texel canvas are not 4-byte multiples
    glGenTextures(1, &img->name);
    glBindTexture(GL_TEXTURE_2D, img->name);
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, img->size.width, img->size.height, 0, format, GL_UNSIGNED_BYTE,
                 img->data);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    delete[] img->data;
    img->data = nullptr;
    return img;
}

} // namespace

void UIImage::release()
{
    // A zero name means no texture was made.
    if (name)
        glDeleteTextures(1, &name);
    name = 0;
    delete[] data;
    data = nullptr;
    // The record frees itself, so the caller's pointer is dangling afterwards.
    delete this;
}

UIImage* getPNG(Osp::Io::File* file)
{
    // Zero-initialised so that Decode can tell which parts exist.
    PngJob job = {};
    job.file = file;
    if (!Decode(job))
        return nullptr;
    UIImage* img = NEW_KIV UIImage;
    // No record owns the pixels yet, so they are freed here.
    if (!img) {
        delete[] job.data;
        return nullptr;
    }
    img->RealWidth = job.realW;
    img->RealHeight = job.realH;
    img->size.width = job.texW;
    img->size.height = job.texH;
    img->pitch = job.pitch;
    img->data = job.data;
    return img;
}

UIImage* loadImageFromFile(const char* fileName)
{
    Osp::Io::File file;
    UIImage* img = nullptr;
    // A file that opens but does not decode is logged as damaged; a missing one is only traced by
    // MakeTexture.
    if (fileName && !Osp::Base::IsFailed(file.Construct(fileName, "rb", false))) {
        img = getPNG(&file);
        if (!img)
            KivLogDamaged(fileName, "the picture is not drawn");
    }
    return MakeTexture(img);
}

UIImage* loadDemoIcon(const char* democode)
{
    char name[KIV_PATH_SIZE];
    char path[KIV_PATH_SIZE];
    // A name that snprintf would truncate is refused instead of looked up.
    if (!democode || snprintf(name, sizeof(name), "%s_icon.png", democode) >= (int)sizeof(name) ||
        !GetFileName(name, true, path, sizeof(path)))
        return MakeTexture(nullptr);
    return loadImageFromFile(path);
}

UIImage* loadImage(Osp::Io::File* f)
{
    uint8_t type = 0;
    int32_t value = 0;
    if (!KivReadU8(f, type) || !KivReadS32(f, value) || value < 0)
        return MakeTexture(nullptr);
    UIImage* img = nullptr;
    if (type == 0) {
        // The record's length says where the next record starts, whatever the
        // decoder consumed.
        int start = f->Tell();
        img = getPNG(f);
        f->Seek(Osp::Io::FILESEEKPOSITION_BEGIN, (long)start + value);
    } else {
        int back = f->Tell();
        int32_t length = 0;
        // value + 1 skips the type byte of the other record; the s32 there is its length, read but
        // unused, and its PNG follows. Example: value 200 reads the length from 201 to 204 and the
        // PNG from 205.
        if (!Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_BEGIN, (long)value + 1)) && KivReadS32(f, length))
            img = getPNG(f);
        // Goes back to just after this record's offset field.
        f->Seek(Osp::Io::FILESEEKPOSITION_BEGIN, back);
    }
    return MakeTexture(img);
}

unsigned char* getPng2Raw(Osp::Io::File* file, int* width, int* height, int* RealW, int* RealH, bool* hasAlpha)
{
    PngJob job = {};
    job.file = file;
    // Forces 4 bytes per canvas texel even without alpha.
    job.canvas4 = true;
    if (!width || !height || !RealW || !RealH || !hasAlpha || !Decode(job))
        return nullptr;
    *width = job.texW;
    *height = job.texH;
    *RealW = job.realW;
    *RealH = job.realH;
    *hasAlpha = job.alpha;
    return job.data;
}

unsigned char* getPng2Raw(const char* file_name, int* width, int* height, int* RealW, int* RealH, bool* hasAlpha)
{
    Osp::Io::File file;
    if (!file_name || Osp::Base::IsFailed(file.Construct(file_name, "rb", false)))
        return nullptr;
    return getPng2Raw(&file, width, height, RealW, RealH, hasAlpha);
}

UIImage* imageFromBuffer(const char* buff, int len) { return nullptr; }
