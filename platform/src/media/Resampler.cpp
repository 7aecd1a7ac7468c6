#include "media/Resampler.h"

#include "media/AudioEngine.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstddef>

namespace Platform {
namespace Media {

Resampler::~Resampler()
{
    Close();
}

bool Resampler::Open(Format format, int channels, int rate)
{
    Close();
    if ((channels != 1 && channels != 2) || rate <= 0)
        return false;
    // The channels stay as they are here (a mono source is put on both sides
    // when taken), so that the conversion never mixes or scales them.
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    AVSampleFormat in = format == PCM_U8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    bool ok = swr_alloc_set_opts2(&m_context, &layout, AV_SAMPLE_FMT_S16, OUTPUT_RATE, &layout, in, rate, 0, nullptr) >= 0
              && swr_init(m_context) >= 0;
    av_channel_layout_uninit(&layout);
    if (!ok) {
        Close();
        return false;
    }
    // Samples are read in host order: a big-endian host would take little-endian
    // input byte-swapped, which this platform's hosts never need.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "16-bit input is read in host order");
    m_channels = channels;
    m_inputFrameBytes = (format == PCM_U8 ? 1 : 2) * channels;
    return true;
}

void Resampler::Close()
{
    swr_free(&m_context);
    m_channels = 1;
    m_inputFrameBytes = 0;
    m_flushed = false;
    m_queue.clear();
    m_read = 0;
}

bool Resampler::Convert(const uint8_t* data, int frames)
{
    int room = swr_get_out_samples(m_context, frames);
    if (room < 0)
        return false;
    // Taken frames leave the queue before it grows.
    if (m_read > 0) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + (ptrdiff_t)m_read * m_channels);
        m_read = 0;
    }
    size_t used = m_queue.size();
    m_queue.resize(used + (size_t)room * m_channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_queue.data() + used);
    const uint8_t* in = data;
    int got = swr_convert(m_context, &out, room, data ? &in : nullptr, frames);
    m_queue.resize(used + (size_t)std::max(got, 0) * m_channels);
    return got >= 0;
}

bool Resampler::Put(const void* data, int frames)
{
    if (!m_context || frames < 0 || (frames > 0 && !data))
        return false;
    if (frames == 0)
        return true;
    if (m_flushed) {
        // The filter was drained: it starts again from silence.
        swr_close(m_context);
        if (swr_init(m_context) < 0)
            return false;
        m_flushed = false;
    }
    return Convert(static_cast<const uint8_t*>(data), frames);
}

void Resampler::Flush()
{
    if (!m_context || m_flushed)
        return;
    Convert(nullptr, 0);
    m_flushed = true;
}

void Resampler::Clear()
{
    if (!m_context)
        return;
    swr_close(m_context);
    swr_init(m_context);
    m_flushed = false;
    m_queue.clear();
    m_read = 0;
}

int Resampler::Get(int16_t* out, int maxFrames)
{
    int n = std::min(Available(), maxFrames);
    if (n <= 0)
        return 0;
    const int16_t* from = m_queue.data() + (size_t)m_read * m_channels;
    if (m_channels == 2) {
        std::copy(from, from + 2 * n, out);
    } else {
        for (int i = 0; i < n; ++i)
            out[2 * i] = out[2 * i + 1] = from[i];
    }
    m_read += n;
    return n;
}

} // namespace Media
} // namespace Platform
