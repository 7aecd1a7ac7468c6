#include "media/AvStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace Platform {
namespace Media {
namespace {
std::once_flag s_quietOnce;
} // namespace

bool OpenAvStream(const char* hostPath, AVMediaType type, AVFormatContext** format, int* stream, AVCodecContext** codec)
{
    // Damaged files are reported through the player's own results and log.
    std::call_once(s_quietOnce, [] { av_log_set_level(AV_LOG_FATAL); });
    if (avformat_open_input(format, hostPath, nullptr, nullptr) < 0) {
        *format = nullptr;
        return false;
    }
    const AVCodec* decoder = nullptr;
    if (avformat_find_stream_info(*format, nullptr) < 0
        || (*stream = av_find_best_stream(*format, type, -1, -1, &decoder, 0)) < 0 || !decoder)
        return false;
    *codec = avcodec_alloc_context3(decoder);
    return *codec && avcodec_parameters_to_context(*codec, (*format)->streams[*stream]->codecpar) >= 0
        && avcodec_open2(*codec, decoder, nullptr) >= 0;
}

int FeedAvPacket(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, bool* draining)
{
    if (*draining)
        return 0;
    int read = av_read_frame(format, packet);
    if (read == AVERROR_EOF) {
        *draining = true;
        return avcodec_send_packet(codec, nullptr) < 0 ? 0 : 1;
    }
    if (read < 0)
        return -1;
    // Packets of the file's other streams are passed over; a damaged one of
    // ours is dropped and the decoding goes on.
    int sent = packet->stream_index == stream ? avcodec_send_packet(codec, packet) : 0;
    av_packet_unref(packet);
    return sent == AVERROR_INVALIDDATA ? 2 : sent < 0 ? -1 : 1;
}

} // namespace Media
} // namespace Platform
