/*
 * Encodes an mp4 of solid-colour frames with libavcodec and libavformat. WriteLogoVideo checks the
 * sizes, opens an MPEG-4 picture stream and, when toneHz is positive, an AAC stream, then opens
 * the file and writes the header. WritePictures fills an RGBA buffer with each frame's colour,
 * converts it to YUV 4:2:0 and encodes it. WriteTone then encodes sine samples covering the same
 * duration. Both pass frames to Encode, which sends a frame and writes every packet that comes
 * back, and both flush their encoder before the trailer is written.
 */
#include "LogoVideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace datakit {
namespace {

// This is the tone's sample rate and also the audio time base, so sample counts serve directly as
// timestamps.
const int AUDIO_RATE = 44100;

// Holds one stream's encoder; the stream belongs to the output context, so only the codec context
// is freed here.
struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&ctx); }
};

// Sends one frame (null: the end) and writes every packet that comes out.
bool Encode(AVFormatContext* out, Encoder& e, AVFrame* frame)
{
    if (avcodec_send_frame(e.ctx, frame) < 0)
        return false;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt)
        return false;
    bool ok = true;
    for (;;) {
        int r = avcodec_receive_packet(e.ctx, pkt);
        // EAGAIN means the encoder wants more input and EOF means a flush has drained it; both end
        // this call without error.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            ok = false;
            break;
        }
        // Packets carry codec time-base timestamps, while the muxer may change the stream's time
        // base when it writes the header, so they are rescaled.
        av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
        pkt->stream_index = e.stream->index;
        if (av_interleaved_write_frame(out, pkt) < 0) {
            ok = false;
            break;
        }
    }
    av_packet_free(&pkt);
    return ok;
}

bool OpenVideo(AVFormatContext* out, Encoder& e, const LogoVideo& v)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec || !(e.stream = avformat_new_stream(out, nullptr)) || !(e.ctx = avcodec_alloc_context3(codec)))
        return false;
    e.ctx->width = v.width;
    e.ctx->height = v.height;
    e.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    e.ctx->time_base = AVRational{ 1, v.fps };
    e.ctx->framerate = AVRational{ v.fps, 1 };
    // A GOP size of 1 makes every picture a key frame.
    e.ctx->gop_size = 1;
    e.ctx->bit_rate = 2000000;
    // Formats such as mp4 want the codec headers in the stream's extradata rather than repeated in
    // the packets.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    e.stream->time_base = e.ctx->time_base;
    return avcodec_open2(e.ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(e.stream->codecpar, e.ctx) >= 0;
}

bool OpenAudio(AVFormatContext* out, Encoder& e)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec || !(e.stream = avformat_new_stream(out, nullptr)) || !(e.ctx = avcodec_alloc_context3(codec)))
        return false;
    e.ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e.ctx->sample_rate = AUDIO_RATE;
    av_channel_layout_default(&e.ctx->ch_layout, 1);
    e.ctx->bit_rate = 64000;
    e.ctx->time_base = AVRational{ 1, AUDIO_RATE };
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    e.stream->time_base = e.ctx->time_base;
    return avcodec_open2(e.ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(e.stream->codecpar, e.ctx) >= 0;
}

bool WritePictures(AVFormatContext* out, Encoder& e, const LogoVideo& v)
{
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = sws_getContext(v.width, v.height, AV_PIX_FMT_RGBA, v.width, v.height, AV_PIX_FMT_YUV420P, SWS_POINT,
                                     nullptr, nullptr, nullptr);
    // One RGBA frame buffer, refilled for each colour.
    std::vector<uint8_t> rgba((size_t)v.width * v.height * 4);
    bool ok = frame && sws;
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = v.width;
        frame->height = v.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (size_t i = 0; ok && i < v.frameColours.size(); ++i) {
        uint32_t c = v.frameColours[i];
        for (size_t p = 0; p < rgba.size(); p += 4) {
            // Splits 0xRRGGBB into bytes, so 0x336699 gives 0x33, 0x66 and 0x99, with full alpha.
            rgba[p] = (uint8_t)(c >> 16);
            rgba[p + 1] = (uint8_t)(c >> 8);
            rgba[p + 2] = (uint8_t)c;
            rgba[p + 3] = 0xFF;
        }
        const uint8_t* src[1] = { rgba.data() };
        int srcStride[1] = { v.width * 4 };
        // The encoder may still reference the previous frame's buffers, so the frame is made
        // writable before sws_scale fills it; success needs all v.height rows converted.
        ok = av_frame_make_writable(frame) >= 0
             && sws_scale(sws, src, srcStride, 0, v.height, frame->data, frame->linesize) == v.height;
        // Timestamps count frames, which matches the 1/fps time base.
        frame->pts = (int64_t)i;
        ok = ok && Encode(out, e, frame);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    // A null frame flushes the encoder so that its delayed packets are written too.
    return ok && Encode(out, e, nullptr);
}

bool WriteTone(AVFormatContext* out, Encoder& e, const LogoVideo& v)
{
    AVFrame* frame = av_frame_alloc();
    bool ok = frame != nullptr;
    if (ok) {
        frame->format = e.ctx->sample_fmt;
        // AAC takes frames of exactly frame_size samples, a value set by avcodec_open2.
        frame->nb_samples = e.ctx->frame_size;
        frame->sample_rate = AUDIO_RATE;
        ok = av_channel_layout_copy(&frame->ch_layout, &e.ctx->ch_layout) >= 0 && av_frame_get_buffer(frame, 0) >= 0;
    }
    // The sound lasts as long as the pictures: 20 frames at 10 fps give 20 * 44100 / 10 = 88200
    // samples.
    int64_t total = (int64_t)v.frameColours.size() * AUDIO_RATE / v.fps;
    for (int64_t at = 0; ok && at < total; at += e.ctx->frame_size) {
        ok = av_frame_make_writable(frame) >= 0;
        float* s = (float*)frame->data[0];
        for (int i = 0; i < e.ctx->frame_size; ++i) {
            int64_t n = at + i;
            // Writes a half-amplitude sine; samples past total in the last frame are silent
            // padding.
            s[i] = n < total ? 0.5f * (float)std::sin(2.0 * M_PI * v.toneHz * (double)n / AUDIO_RATE) : 0.0f;
        }
        // pts is counted in samples because the time base is 1/44100.
        frame->pts = at;
        ok = ok && Encode(out, e, frame);
    }
    av_frame_free(&frame);
    return ok && Encode(out, e, nullptr);
}

} // namespace

bool WriteLogoVideo(const std::string& path, const LogoVideo& video)
{
    // YUV 4:2:0 halves both dimensions for chroma, so width and height must be even; a width of
    // 321 is rejected.
    if (video.width <= 0 || video.height <= 0 || (video.width | video.height) & 1 || video.fps <= 0
        || video.frameColours.empty())
        return false;
    AVFormatContext* out = nullptr;
    // The mp4 muxer is chosen by name rather than from the path's extension.
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0 || !out)
        return false;
    bool ok;
    {
        // The scope frees both codec contexts before the output context is freed.
        Encoder picture, sound;
        ok = OpenVideo(out, picture, video) && (video.toneHz <= 0 || OpenAudio(out, sound))
             && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
        ok = ok && avformat_write_header(out, nullptr) >= 0;
        // All pictures are encoded before any sound; av_interleaved_write_frame buffers packets
        // and orders them by timestamp.
        ok = ok && WritePictures(out, picture, video) && (video.toneHz <= 0 || WriteTone(out, sound, video));
        ok = ok && av_write_trailer(out) >= 0;
    }
    // pb is null when avio_open failed or was never reached.
    if (out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

} // namespace datakit
