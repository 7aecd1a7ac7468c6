/*
 * Decodes one audio stream to interleaved signed 16-bit PCM at the stream's own rate. Open finds
 * the stream and codec through OpenAvStream and sets up swresample to change only the sample
 * format and layout, keeping mono and turning every other layout into stereo. Read copies from
 * m_pcm and calls DecodeMore when it is used up. DecodeMore takes one frame from the codec and
 * feeds it packets through FeedAvPacket when it asks for more. Close resets every field and serves
 * Open's failure paths, which may leave contexts half set up.
 */
#include "media/AvAudioDecoder.h"

#include "media/AvStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace Platform {
namespace Media {

AvAudioDecoder::AvAudioDecoder()
    : m_format(nullptr), m_codec(nullptr), m_frame(nullptr), m_packet(nullptr), m_resampler(nullptr), m_stream(-1), m_rate(0),
      m_channels(0), m_draining(false), m_pcmFrames(0), m_pcmIndex(0)
{
}

AvAudioDecoder::~AvAudioDecoder()
{
    Close();
}

bool AvAudioDecoder::Open(const char* hostPath)
{
    Close();
    if (!OpenAvStream(hostPath, AVMEDIA_TYPE_AUDIO, &m_format, &m_stream, &m_codec)) {
        Close();
        return false;
    }
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_frame || !m_packet || m_codec->sample_rate <= 0 || m_codec->ch_layout.nb_channels <= 0) {
        Close();
        return false;
    }
    // Mono stays mono; everything else is mixed down to stereo.
    m_rate = m_codec->sample_rate;
    m_channels = m_codec->ch_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_channels);
    // The input and output rates match, so for example 48000 Hz 5.1 planar float comes out as
    // 48000 Hz stereo S16.
    if (swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_S16, m_rate, &m_codec->ch_layout, m_codec->sample_fmt,
                            m_rate, 0, nullptr) < 0
        || swr_init(m_resampler) < 0) {
        av_channel_layout_uninit(&outLayout);
        Close();
        return false;
    }
    av_channel_layout_uninit(&outLayout);
    return true;
}

void AvAudioDecoder::Close()
{
    swr_free(&m_resampler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    if (m_format)
        avformat_close_input(&m_format);
    m_format = nullptr;
    m_stream = -1;
    m_rate = 0;
    m_channels = 0;
    m_draining = false;
    m_pcm.clear();
    m_pcmFrames = 0;
    m_pcmIndex = 0;
}

int AvAudioDecoder::DecodeMore()
{
    for (;;) {
        int r = avcodec_receive_frame(m_codec, m_frame);
        if (r == 0) {
            // An upper bound on the frames this input can give, so m_pcm is sized before
            // converting.
            int room = swr_get_out_samples(m_resampler, m_frame->nb_samples);
            if (room < 0)
                return -1;
            m_pcm.resize((size_t)room * (size_t)m_channels);
            uint8_t* out = (uint8_t*)m_pcm.data();
            int got = swr_convert(m_resampler, &out, room, (const uint8_t**)m_frame->extended_data, m_frame->nb_samples);
            av_frame_unref(m_frame);
            if (got < 0)
                return -1;
            m_pcmFrames = (size_t)got;
            m_pcmIndex = 0;
            if (got > 0)
                return 1;
            // A frame that converted to nothing is skipped rather than returned as empty.
            continue;
        }
        if (r == AVERROR_EOF)
            return 0;
        if (r != AVERROR(EAGAIN))
            return -1;
        int fed = FeedAvPacket(m_format, m_codec, m_packet, m_stream, &m_draining);
        // A dropped damaged packet (2) loops on like 1; 0 and -1 go back to the caller.
        if (fed <= 0)
            return fed;
    }
}

int AvAudioDecoder::Read(int16_t* out, int maxFrames)
{
    if (!m_format)
        return -1;
    int done = 0;
    while (done < maxFrames) {
        if (m_pcmIndex >= m_pcmFrames) {
            int r = DecodeMore();
            if (r < 0)
                return done > 0 ? done : -1;
            if (r == 0)
                break;
        }
        size_t n = std::min((size_t)(maxFrames - done), m_pcmFrames - m_pcmIndex);
        std::memcpy(out + (size_t)done * m_channels, m_pcm.data() + m_pcmIndex * m_channels, n * m_channels * sizeof(int16_t));
        m_pcmIndex += n;
        done += (int)n;
    }
    return done;
}

bool AvAudioDecoder::Rewind()
{
    if (!m_format || av_seek_frame(m_format, m_stream, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Frames decoded before the seek are flushed, and draining ends, since the end-of-file packet
    // was sent for the old position.
    avcodec_flush_buffers(m_codec);
    m_draining = false;
    m_pcmFrames = 0;
    m_pcmIndex = 0;
    return true;
}

} // namespace Media
} // namespace Platform
