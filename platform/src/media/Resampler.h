// Converts a source's PCM to what the shared output mixes: signed 16-bit stereo
// at OUTPUT_RATE. libswresample's band-limited filter does the rate change, so a
// sound recorded at a lower rate (effects and voices at 22050 Hz) reaches the
// output without the images that repeating or skipping samples would add.
//
// A queue: input goes in with Put, converted frames come out with Get. The
// filter holds back a few frames of the latest input until more input follows or
// Flush says that none will.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SwrContext;

namespace Platform {
namespace Media {

class Resampler {
public:
    enum Format { PCM_U8, PCM_S16_LE, PCM_S16_HOST };

    Resampler() = default;
    ~Resampler();
    // Input of `channels` (1 or 2) interleaved samples at `rate`. False when the
    // conversion cannot be set up; the resampler is then closed.
    bool Open(Format format, int channels, int rate);
    void Close();
    bool IsOpen() const { return m_context != nullptr; }
    // Queues `frames` input frames. False when they cannot be taken in.
    bool Put(const void* data, int frames);
    // The end of the input: what the filter holds back becomes available. Input
    // put after it starts afresh.
    void Flush();
    // Drops everything queued, and the filter's memory of earlier input.
    void Clear();
    // Output frames ready to take.
    int Available() const { return (int)(m_queue.size() / (size_t)m_channels) - m_read; }
    // Takes up to maxFrames stereo frames into out; returns how many.
    int Get(int16_t* out, int maxFrames);

private:
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    // Runs the filter on `frames` input frames (null: the end of the input).
    bool Convert(const uint8_t* data, int frames);
    // The filter back to the state of a fresh one, without building it again.
    bool Restart();

    SwrContext* m_context = nullptr;
    int m_format = 0;       // AVSampleFormat of the input
    int m_channels = 1;     // of the input, kept until the output's stereo
    int m_rate = 0;         // of the input; 0 while not open
    int m_inputFrameBytes = 0;
    bool m_flushed = false;
    // Converted frames, signed 16-bit at the output rate with the input's channels;
    // the first m_read have been taken.
    std::vector<int16_t> m_queue;
    int m_read = 0;
};

} // namespace Media
} // namespace Platform
