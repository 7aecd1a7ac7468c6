/*
 * Picks one of two decoders for a clip by its file name: a name ending in ".mp3" goes to m_mp3,
 * any other to m_av. Open records the choice in m_mp3Open, later calls forward to the chosen
 * decoder, and Close resets both.
 */
#include "media/SoundDecoder.h"

#include <cstring>
#include <strings.h>

namespace Platform {
namespace Media {

bool IsMp3Name(const char* path)
{
    size_t n = std::strlen(path);
    // Only the last four characters are compared, so "a.MP3" matches while "mp3" (three
    // characters) and "x.mp3.bak" do not.
    return n >= 4 && strcasecmp(path + n - 4, ".mp3") == 0;
}

SoundDecoder::SoundDecoder() : m_mp3Open(false) {}

bool SoundDecoder::Open(const char* hostPath)
{
    Close();
    if (IsMp3Name(hostPath)) {
        m_mp3Open = m_mp3.Open(hostPath);
        return m_mp3Open;
    }
    return m_av.Open(hostPath);
}

void SoundDecoder::Close()
{
    m_mp3.Close();
    m_mp3Open = false;
    m_av.Close();
}

int SoundDecoder::Rate() const
{
    return m_mp3Open ? m_mp3.Rate() : m_av.Rate();
}

int SoundDecoder::Channels() const
{
    return m_mp3Open ? m_mp3.Channels() : m_av.Channels();
}

int SoundDecoder::Read(int16_t* out, int maxFrames)
{
    return m_mp3Open ? m_mp3.Read(out, maxFrames) : m_av.Read(out, maxFrames);
}

bool SoundDecoder::Rewind()
{
    return m_mp3Open ? m_mp3.Rewind() : m_av.Rewind();
}

} // namespace Media
} // namespace Platform
