/*
 * Records, while tracing is on, each stream span the compressed-file reader delivered and each
 * texture upload, through static hooks that append to one trace, and then replays that work bare.
 * StartTracing must come before the load and StopTracing after it, because the hooks write through
 * a shared pointer. ReadAndInflate reopens each recorded open and reads the same byte counts
 * again. ReplayUploads sends each recorded image from a filler buffer that the caller sizes with
 * LargestUpload.
 */
#include "LoadTrace.h"

#include <GLES/gl.h>
#include <map>

#include "Lib3D/Texture.h"
#include "common/LZMAFile.h"

namespace bench {

namespace {

// Set only between StartTracing and StopTracing; the hooks dereference it unchecked.
LoadTrace* s_trace = nullptr;

void RecordStream(const LZMAFile::StreamSpan& span)
{
    s_trace->streams.push_back({ span.name, span.open, span.offset, span.isCompressed, span.delivered });
}

void RecordUpload(int width, int height, unsigned internalFormat, unsigned format, unsigned type, int compressedSize)
{
    s_trace->uploads.push_back({ width, height, internalFormat, format, type, compressedSize });
}

// Bytes of an uncompressed image, 0 for a format the game does not upload.
size_t ImageBytes(const Upload& u)
{
    // A compressed image takes its recorded size as it stands.
    if (u.compressedSize > 0)
        return (size_t)u.compressedSize;
    int perPixel = 0;
    if (u.type == GL_UNSIGNED_BYTE)
        perPixel = u.format == GL_RGBA ? 4 : u.format == GL_RGB ? 3 : 0;
    else if (u.type == GL_UNSIGNED_SHORT_5_6_5 || u.type == GL_UNSIGNED_SHORT_4_4_4_4)
        perPixel = 2;
    // A 256x128 RGB unsigned-byte image gives 256*128*3 = 98304 bytes.
    return (size_t)u.width * (size_t)u.height * (size_t)perPixel;
}

} // namespace

void StartTracing(LoadTrace& trace)
{
    trace.streams.clear();
    trace.uploads.clear();
    s_trace = &trace;
    LZMAFile::SetStreamTrace(RecordStream);
    TTexture::SetUploadTrace(RecordUpload);
}

void StopTracing()
{
    LZMAFile::SetStreamTrace(nullptr);
    TTexture::SetUploadTrace(nullptr);
    // The hooks are cleared before the pointer, so no hook call can see it null.
    s_trace = nullptr;
}

bool ReadAndInflate(const std::vector<StreamRead>& streams)
{
    // Reads go in chunks of at most 64 KB: 150000 delivered bytes are read as 65536, 65536 and
    // 18928.
    static unsigned char buffer[64 * 1024];
    // The last span of each open, where the replay closes it.
    std::map<int, size_t> last;
    // Later indices overwrite earlier ones, so each open maps to its highest span index.
    for (size_t i = 0; i < streams.size(); ++i)
        last[streams[i].open] = i;
    std::map<int, LZMAFile*> open;
    bool ok = true;
    for (size_t i = 0; i < streams.size() && ok; ++i) {
        const StreamRead& s = streams[i];
        // operator[] inserts a null entry for a new open id, so the first span of an open opens
        // the file.
        LZMAFile*& f = open[s.open];
        if (!f)
            f = LZMAFile::Open(s.name.c_str(), 0, s.offset, s.compressed);
        else if (f->fseek((unsigned)s.offset) != 0)
            ok = false;
        // A failed Open leaves f null, which stops the loop.
        ok = ok && f;
        for (unsigned left = s.delivered; ok && left > 0;) {
            unsigned n = left < sizeof buffer ? left : (unsigned)sizeof buffer;
            ok = f->read(buffer, n) == 0;
            left -= n;
        }
        if (last[s.open] == i)
            LZMAFile::Close(f);
    }
    for (auto& f : open)
        LZMAFile::Close(f.second);
    return ok;
}

size_t LargestUpload(const std::vector<Upload>& uploads)
{
    size_t largest = 0;
    for (const Upload& u : uploads)
        largest = ImageBytes(u) > largest ? ImageBytes(u) : largest;
    return largest;
}

bool ReplayUploads(const std::vector<Upload>& uploads, const std::vector<unsigned char>& source,
                   std::vector<unsigned>& names)
{
    // Alignment 1 makes rows tightly packed, matching ImageBytes, which counts no row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Upload& u : uploads) {
        const size_t bytes = ImageBytes(u);
        // An unknown format (0 bytes) or an image larger than the filler fails the replay.
        if (bytes == 0 || bytes > source.size())
            return false;
        GLuint name = 0;
        glGenTextures(1, &name);
        // Stored before the upload, so the caller can delete every name made, even after a
        // failure.
        names.push_back(name);
        glBindTexture(GL_TEXTURE_2D, name);
        if (u.compressedSize > 0)
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, u.internalFormat, u.width, u.height, 0, u.compressedSize,
                                   source.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, (GLint)u.internalFormat, u.width, u.height, 0, u.format, u.type,
                         source.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

} // namespace bench
