#include "media/Resampler.h"

#include "media/AudioEngine.h"
#include "media/SpareHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstddef>

namespace Platform {
namespace Media {
namespace {

// A closed conversion, kept with what it converts: the filter of a rate change
// takes long to build, and the next clip at the same rate and channels reuses it.
struct SpareContext {
    SwrContext* context;
    int format; // AVSampleFormat of the input
    int channels;
    int rate;
};
// As many as the game's players and PCM outputs hold at once.
SpareHandles<SpareContext, 8> s_spareContexts;

} // namespace

Resampler::~Resampler()
{
    Close();
}

bool Resampler::Open(Format format, int channels, int rate)
{
    Close();
    if ((channels != 1 && channels != 2) || rate <= 0)
        return false;
    const AVSampleFormat in = format == PCM_U8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    SpareContext spare;
    auto sameConversion = [&](const SpareContext& c) { return c.format == in && c.channels == channels && c.rate == rate; };
    if (s_spareContexts.Take(spare, sameConversion)) {
        m_context = spare.context;
        if (!Restart())
            swr_free(&m_context);
    }
    if (!m_context) {
        // The channels stay as they are here (a mono source is put on both sides
        // when taken), so that the conversion never mixes or scales them.
        AVChannelLayout layout;
        av_channel_layout_default(&layout, channels);
        bool ok = swr_alloc_set_opts2(&m_context, &layout, AV_SAMPLE_FMT_S16, OUTPUT_RATE, &layout, in, rate, 0, nullptr) >= 0
                  && swr_init(m_context) >= 0;
        av_channel_layout_uninit(&layout);
        if (!ok) {
            Close();
            return false;
        }
    }
    // Samples are read in host order: a big-endian host would take little-endian
    // input byte-swapped, which this platform's hosts never need.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "16-bit input is read in host order");
    m_format = in;
    m_channels = channels;
    m_rate = rate;
    m_inputFrameBytes = (format == PCM_U8 ? 1 : 2) * channels;
    return true;
}

void Resampler::Close()
{
    // An open conversion goes to the shelf; one that failed to open is freed.
    if (m_context && !(m_rate > 0 && s_spareContexts.Keep(SpareContext{m_context, m_format, m_channels, m_rate})))
        swr_free(&m_context);
    m_context = nullptr;
    m_format = 0;
    m_channels = 1;
    m_rate = 0;
    m_inputFrameBytes = 0;
    m_flushed = false;
    m_queue.clear();
    m_read = 0;
}

bool Resampler::Restart()
{
    swr_close(m_context);
    return swr_init(m_context) >= 0;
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
        if (!Restart())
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
    Restart();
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
