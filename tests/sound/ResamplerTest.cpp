// The conversion of a source's PCM to the output's rate and channels: a tone at
// 22050 Hz comes out at 44100 Hz without its images, at its own level and length.
#include "media/AudioEngine.h"
#include "media/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Platform::Media::OUTPUT_RATE;
using Platform::Media::Resampler;

namespace {

// Amplitude of the frequency hz in the left channel of interleaved stereo
// frames at the output rate (Goertzel over the whole span).
double Amplitude(const std::vector<int16_t>& stereo, size_t from, size_t frames, double hz)
{
    double w = 2 * M_PI * hz / OUTPUT_RATE, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < frames; ++i) {
        double s0 = stereo[2 * (from + i)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / frames;
}

std::vector<int16_t> Tone(int rate, double hz, int frames, int amplitude)
{
    std::vector<int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i)
        pcm[i] = (int16_t)std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return pcm;
}

// Puts the input in blocks of `block` frames, as the players do, and takes all
// that comes out.
std::vector<int16_t> Convert(Resampler& r, const void* data, int frames, int frameBytes, int block)
{
    std::vector<int16_t> out;
    int16_t piece[2 * 300];
    auto take = [&] {
        while (int n = r.Get(piece, 300))
            out.insert(out.end(), piece, piece + 2 * n);
    };
    for (int at = 0; at < frames; at += block) {
        EXPECT_TRUE(r.Put((const uint8_t*)data + (size_t)at * frameBytes, std::min(block, frames - at)));
        take();
    }
    r.Flush();
    take();
    return out;
}

TEST(Resampler, A22050HzToneComesOutWithoutItsImage)
{
    const int inRate = 22050, frames = 22050; // one second
    const double hz = 5000, image = inRate - hz;
    auto tone = Tone(inRate, hz, frames, 10000);
    Resampler r;
    ASSERT_TRUE(r.Open(Resampler::PCM_S16_HOST, 1, inRate));
    auto out = Convert(r, tone.data(), frames, 2, 1024);
    size_t outFrames = out.size() / 2;
    EXPECT_NEAR((double)outFrames, 2.0 * frames, 64);
    // Measured away from both ends, where the filter starts and stops.
    size_t from = 2000, span = 40000;
    ASSERT_GT(outFrames, from + span);
    double wanted = Amplitude(out, from, span, hz);
    double mirrored = Amplitude(out, from, span, image);
    EXPECT_NEAR(wanted, 10000, 300);
    // Repeating each sample would leave the image at about a third of the tone.
    EXPECT_LT(mirrored, wanted / 300) << "image at " << image << " Hz";
    for (size_t i = from; i < from + span; ++i)
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "mono plays on both sides";
}

TEST(Resampler, TheOutputRateAndFormatsPassUnchanged)
{
    // Stereo at the output's rate comes through sample for sample.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 4000; ++i) {
        stereo.push_back((int16_t)(i * 7));
        stereo.push_back((int16_t)(-i * 5));
    }
    Resampler r;
    ASSERT_TRUE(r.Open(Resampler::PCM_S16_LE, 2, OUTPUT_RATE));
    EXPECT_EQ(Convert(r, stereo.data(), 4000, 4, 1000), stereo);

    // Unsigned 8-bit samples are centred on 128.
    std::vector<uint8_t> bytes = {128, 129, 127, 255, 0};
    ASSERT_TRUE(r.Open(Resampler::PCM_U8, 1, OUTPUT_RATE));
    auto out = Convert(r, bytes.data(), 5, 1, 5);
    ASSERT_EQ(out.size(), 10u);
    const int expected[] = {0, 256, -256, 127 * 256, -128 * 256};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST(Resampler, ClearForgetsTheEarlierInput)
{
    auto tone = Tone(22050, 1000, 2000, 8000);
    Resampler r;
    ASSERT_TRUE(r.Open(Resampler::PCM_S16_HOST, 1, 22050));
    ASSERT_TRUE(r.Put(tone.data(), 2000));
    EXPECT_GT(r.Available(), 0);
    r.Clear();
    EXPECT_EQ(r.Available(), 0);
    std::vector<int16_t> silence(2000, 0);
    auto out = Convert(r, silence.data(), 2000, 2, 2000);
    for (int16_t v : out)
        ASSERT_EQ(v, 0);
    EXPECT_FALSE(r.Open(Resampler::PCM_S16_HOST, 3, 22050));
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.Put(silence.data(), 10));
}

} // namespace
