// Decodes the audio stream of a media file (mp4 and the other containers FFmpeg
// reads) to signed 16-bit PCM at the stream's own rate, mono or stereo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace Platform {
namespace Media {

class AvAudioDecoder {
public:
    AvAudioDecoder();
    ~AvAudioDecoder();
    // False when the file cannot be read or has no audio stream it can decode.
    bool Open(const char* hostPath);
    void Close();
    bool IsOpen() const { return m_format != nullptr; }
    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    // Up to maxFrames interleaved frames; 0 at the end, -1 on a decoding error.
    int Read(int16_t* out, int maxFrames);
    bool Rewind();

private:
    AvAudioDecoder(const AvAudioDecoder&) = delete;
    AvAudioDecoder& operator=(const AvAudioDecoder&) = delete;
    // Refills m_pcm with the next decoded frame: 1, 0 at the end, -1 on an error.
    int DecodeMore();

    AVFormatContext* m_format;
    AVCodecContext* m_codec;
    AVFrame* m_frame;
    AVPacket* m_packet;
    SwrContext* m_resampler;
    int m_stream;
    int m_rate;
    int m_channels;
    bool m_draining;
    std::vector<int16_t> m_pcm;
    size_t m_pcmFrames;
    size_t m_pcmIndex;
};

} // namespace Media
} // namespace Platform
