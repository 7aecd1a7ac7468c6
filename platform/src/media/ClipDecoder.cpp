/*
 * Chooses the decoder by file name. A name ending in .mp3, in any case, goes to m_mp3 alone; any
 * other opens m_av for the audio and m_video for the video of the same file, and succeeds if
 * either opens. Rate, Channels and Read follow whichever audio decoder is open. When only
 * HasVideo() holds, the audio reports OUTPUT_RATE stereo and Read gives 0, like an audio side
 * already at its end.
 */
#include "media/ClipDecoder.h"

#include "media/AudioEngine.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstring>
#include <mutex>
#include <strings.h>

namespace Platform {
namespace Media {
namespace {
std::once_flag s_quietOnce;

bool IsMp3Name(const char* path)
{
    size_t n = std::strlen(path);
    // The length check keeps path + n - 4 inside the string: "a.mp3" matches, "mp3" does not.
    return n >= 4 && strcasecmp(path + n - 4, ".mp3") == 0;
}
} // namespace

ClipDecoder::ClipDecoder() : m_mp3Open(false) {}

bool ClipDecoder::Open(const char* hostPath)
{
    Close();
    if (IsMp3Name(hostPath)) {
        m_mp3Open = m_mp3.Open(hostPath);
        return m_mp3Open;
    }
    // Damaged files are reported through the player's own results and log.
    std::call_once(s_quietOnce, [] { av_log_set_level(AV_LOG_FATAL); });
    bool audio = m_av.Open(hostPath);
    bool video = m_video.Open(hostPath);
    return audio || video;
}

void ClipDecoder::Close()
{
    m_mp3.Close();
    m_mp3Open = false;
    m_av.Close();
    m_video.Close();
}

int ClipDecoder::Rate() const
{
    if (m_mp3Open)
        return m_mp3.Rate();
    return m_av.IsOpen() ? m_av.Rate() : (HasVideo() ? OUTPUT_RATE : 0);
}

int ClipDecoder::Channels() const
{
    if (m_mp3Open)
        return m_mp3.Channels();
    return m_av.IsOpen() ? m_av.Channels() : 2;
}

int ClipDecoder::Read(int16_t* out, int maxFrames)
{
    if (m_mp3Open)
        return m_mp3.Read(out, maxFrames);
    if (m_av.IsOpen())
        return m_av.Read(out, maxFrames);
    return HasVideo() ? 0 : -1;
}

bool ClipDecoder::RewindAudio()
{
    if (m_mp3Open)
        return m_mp3.Rewind();
    return !m_av.IsOpen() || m_av.Rewind();
}

bool ClipDecoder::Rewind()
{
    // Both rewinds run even when the first fails.
    bool audio = RewindAudio();
    bool video = !HasVideo() || m_video.Rewind();
    return audio && video;
}

} // namespace Media
} // namespace Platform
