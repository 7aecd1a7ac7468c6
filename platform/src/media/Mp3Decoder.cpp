#include "media/Mp3Decoder.h"

#include "media/BufferedFile.h"
#include "media/SpareHandles.h"

#include <mpg123.h>

#include <mutex>
#include <new>

namespace Platform {
namespace Media {

// A decoder handle set up once for the output's samples, reading through a
// buffered file of its own. Closing a clip keeps it for the next one: a fresh
// handle would set up its formats and allocate its buffers again.
struct Mp3Handle {
    ~Mp3Handle()
    {
        if (decoder)
            mpg123_delete(decoder);
    }
    mpg123_handle* decoder = nullptr;
    BufferedFile file;
};

namespace {
std::once_flag s_initOnce;
bool s_initOk = false;
// As many as the game's players (music, five effects, voice) hold at once.
SpareHandles<Mp3Handle*, 8> s_spareHandles;

mpg123_ssize_t ReadFile(void* file, void* out, size_t bytes)
{
    return static_cast<BufferedFile*>(file)->Read(out, bytes);
}

off_t SeekFile(void* file, off_t offset, int whence)
{
    return (off_t) static_cast<BufferedFile*>(file)->Seek(offset, whence);
}

Mp3Handle* NewHandle()
{
    Mp3Handle* h = new (std::nothrow) Mp3Handle();
    if (!h)
        return nullptr;
    int err = MPG123_OK;
    h->decoder = mpg123_new(nullptr, &err);
    if (!h->decoder || mpg123_replace_reader_handle(h->decoder, ReadFile, SeekFile, nullptr) != MPG123_OK) {
        delete h;
        return nullptr;
    }
    mpg123_param(h->decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Always 16-bit samples, at whatever rate and channel count the file has.
    mpg123_format_none(h->decoder);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h->decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return h;
}
} // namespace

Mp3Decoder::Mp3Decoder() : m_handle(nullptr), m_rate(0), m_channels(0) {}

Mp3Decoder::~Mp3Decoder()
{
    Close();
}

bool Mp3Decoder::Open(const char* hostPath)
{
    Close();
    std::call_once(s_initOnce, [] { s_initOk = mpg123_init() == MPG123_OK; });
    if (!s_initOk)
        return false;
    if (!s_spareHandles.Take(m_handle, [](Mp3Handle*) { return true; }) && !(m_handle = NewHandle()))
        return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!m_handle->file.Open(hostPath) || mpg123_open_handle(m_handle->decoder, &m_handle->file) != MPG123_OK
        || mpg123_getformat(m_handle->decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16) {
        Close();
        return false;
    }
    m_rate = (int)rate;
    m_channels = channels;
    return true;
}

void Mp3Decoder::Close()
{
    if (m_handle) {
        mpg123_close(m_handle->decoder);
        m_handle->file.Close();
        if (!s_spareHandles.Keep(m_handle))
            delete m_handle;
    }
    m_handle = nullptr;
    m_rate = 0;
    m_channels = 0;
}

int Mp3Decoder::Read(int16_t* out, int maxFrames)
{
    if (!m_handle)
        return -1;
    mpg123_handle* decoder = m_handle->decoder;
    size_t frameBytes = sizeof(int16_t) * (size_t)m_channels;
    size_t done = 0;
    for (;;) {
        int r = mpg123_read(decoder, (unsigned char*)out, frameBytes * (size_t)maxFrames, &done);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(decoder, &rate, &channels, &encoding);
            if (rate != m_rate || channels != m_channels)
                return -1; // a format change inside a clip is not supported
            if (done == 0)
                continue;
        } else if (r == MPG123_DONE) {
            return (int)(done / frameBytes);
        } else if (r != MPG123_OK) {
            return -1;
        }
        return (int)(done / frameBytes);
    }
}

bool Mp3Decoder::Rewind()
{
    return m_handle && mpg123_seek(m_handle->decoder, 0, SEEK_SET) >= 0;
}

} // namespace Media
} // namespace Platform
