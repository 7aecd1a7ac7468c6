#include "media/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace Platform {
namespace Media {
namespace {
std::once_flag s_initOnce;
bool s_initOk = false;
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
    int err = MPG123_OK;
    m_handle = mpg123_new(nullptr, &err);
    if (!m_handle)
        return false;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Always 16-bit samples, at whatever rate and channel count the file has.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(m_handle, hostPath) != MPG123_OK || mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK
        || rate <= 0 || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16) {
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
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
    m_handle = nullptr;
    m_rate = 0;
    m_channels = 0;
}

int Mp3Decoder::Read(int16_t* out, int maxFrames)
{
    if (!m_handle)
        return -1;
    size_t frameBytes = sizeof(int16_t) * (size_t)m_channels;
    size_t done = 0;
    for (;;) {
        int r = mpg123_read(m_handle, (unsigned char*)out, frameBytes * (size_t)maxFrames, &done);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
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
    return m_handle && mpg123_seek(m_handle, 0, SEEK_SET) >= 0;
}

} // namespace Media
} // namespace Platform
