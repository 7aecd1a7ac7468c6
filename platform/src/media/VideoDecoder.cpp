/*
 * Reads a file's video stream with FFmpeg, keeping one decoded frame ahead in m_pending. Open
 * scans every packet once for the end time, then Rewind seeks back and decodes the first frame.
 * DrawFrameAt moves each pending frame whose time has come into m_current, decoding the next after
 * each one. It then scales the last of them to RGBA through a cached swscale context. All times
 * are milliseconds counted from m_startPts, the stream's start time.
 */
#include "media/VideoDecoder.h"

#include "media/AvStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace Platform {
namespace Media {

VideoDecoder::VideoDecoder()
    : m_format(nullptr), m_codec(nullptr), m_pending(nullptr), m_current(nullptr), m_packet(nullptr), m_scaler(nullptr),
      m_stream(-1), m_draining(false), m_hasPending(false), m_pendingMs(0), m_endMs(0), m_startPts(0), m_damaged(0)
{
}

VideoDecoder::~VideoDecoder()
{
    Close();
}

bool VideoDecoder::Open(const char* hostPath)
{
    Close();
    if (!OpenAvStream(hostPath, AVMEDIA_TYPE_VIDEO, &m_format, &m_stream, &m_codec)) {
        Close();
        return false;
    }
    AVStream* stream = m_format->streams[m_stream];
    // A stream without a start time counts from zero.
    m_startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    m_pending = av_frame_alloc();
    m_current = av_frame_alloc();
    m_packet = av_packet_alloc();
    // ScanEnd leaves the reader at the file's end, so Rewind must follow it; a file whose first
    // frame does not decode fails here.
    if (!m_pending || !m_current || !m_packet || !ScanEnd() || !Rewind()) {
        Close();
        return false;
    }
    return true;
}

void VideoDecoder::Close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_packet_free(&m_packet);
    av_frame_free(&m_pending);
    av_frame_free(&m_current);
    avcodec_free_context(&m_codec);
    if (m_format)
        avformat_close_input(&m_format);
    m_format = nullptr;
    m_stream = -1;
    m_draining = false;
    m_hasPending = false;
    m_pendingMs = 0;
    m_endMs = 0;
    m_startPts = 0;
    m_damaged = 0;
}

long long VideoDecoder::FrameMs(const AVFrame* frame) const
{
    // best_effort_timestamp is preferred over pts, and a frame with neither counts as 0 ms. With
    // time base 1/90000 and start 0, pts 45000 gives 500 ms; times before the start clamp to 0.
    int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (pts == AV_NOPTS_VALUE)
        return 0;
    AVRational tb = m_format->streams[m_stream]->time_base;
    return std::max<long long>(0, av_rescale_q(pts - m_startPts, tb, AVRational{ 1, 1000 }));
}

// The end of the last frame, from the packets' times (no decoding).
bool VideoDecoder::ScanEnd()
{
    AVStream* stream = m_format->streams[m_stream];
    int64_t end = AV_NOPTS_VALUE;
    // A packet without a duration is taken to last one frame at the average rate: at 25 fps with
    // time base 1/1000 that is 40.
    int64_t fallbackDuration = stream->avg_frame_rate.num > 0 ? av_rescale_q(1, av_inv_q(stream->avg_frame_rate), stream->time_base) : 0;
    while (av_read_frame(m_format, m_packet) >= 0) {
        if (m_packet->stream_index == m_stream && m_packet->pts != AV_NOPTS_VALUE) {
            // The end is the latest packet end, not the last packet read, since packets may come
            // out of presentation order.
            int64_t e = m_packet->pts + (m_packet->duration > 0 ? m_packet->duration : fallbackDuration);
            if (end == AV_NOPTS_VALUE || e > end)
                end = e;
        }
        av_packet_unref(m_packet);
    }
    if (end == AV_NOPTS_VALUE)
        return false;
    m_endMs = av_rescale_q(end - m_startPts, stream->time_base, AVRational{ 1, 1000 });
    // An end at or before the start counts as no frame at all.
    return m_endMs > 0;
}

int VideoDecoder::DecodeNext()
{
    for (;;) {
        int r = avcodec_receive_frame(m_codec, m_pending);
        if (r == 0) {
            m_pendingMs = FrameMs(m_pending);
            m_hasPending = true;
            return 1;
        }
        if (r == AVERROR_EOF)
            return 0;
        // EAGAIN means the codec wants another packet. A feed result of 0 or below is returned
        // unchanged, and 2 counts one damaged picture.
        if (r != AVERROR(EAGAIN))
            return -1;
        int fed = FeedAvPacket(m_format, m_codec, m_packet, m_stream, &m_draining);
        if (fed <= 0)
            return fed;
        if (fed == 2)
            ++m_damaged;
    }
}

int VideoDecoder::DrawFrameAt(long long ms, uint8_t* rgba, int width, int height, int pitch)
{
    if (!m_format)
        return -1;
    bool due = false;
    // With pending frames at 0, 40 and 80 ms and ms = 85, all three pass and the one at 80 is
    // drawn; at ms = 30 only the one at 0 passes.
    while (m_hasPending && m_pendingMs <= ms) {
        av_frame_unref(m_current);
        av_frame_move_ref(m_current, m_pending);
        m_hasPending = false;
        due = true;
        // At the end DecodeNext returns 0 without setting m_hasPending, which ends the loop and
        // makes NextFrameMs -1.
        if (DecodeNext() < 0)
            return -1;
    }
    // A null rgba still advances through the due frames, only without scaling.
    if (!due || !rgba)
        return 0;
    // The cached context is rebuilt only when the source size or format, or the target size,
    // changes between calls.
    m_scaler = sws_getCachedContext(m_scaler, m_current->width, m_current->height, (AVPixelFormat)m_current->format, width,
                                    height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return -1;
    uint8_t* dst[4] = { rgba, nullptr, nullptr, nullptr };
    int dstStride[4] = { pitch, 0, 0, 0 };
    // sws_scale returns the height of the written slice; any other count is treated as a failure.
    if (sws_scale(m_scaler, m_current->data, m_current->linesize, 0, m_current->height, dst, dstStride) != height)
        return -1;
    return 1;
}

bool VideoDecoder::Rewind()
{
    // A backward seek lands on the keyframe at or before the start, and the flush drops frames
    // queued from the old position.
    if (!m_format || av_seek_frame(m_format, m_stream, m_startPts, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(m_codec);
    m_draining = false;
    m_hasPending = false;
    av_frame_unref(m_pending);
    av_frame_unref(m_current);
    // Succeeds only when a first frame decodes, which also decides whether Open succeeds.
    return DecodeNext() > 0;
}

} // namespace Media
} // namespace Platform
