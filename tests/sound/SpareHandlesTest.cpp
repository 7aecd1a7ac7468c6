// The decoders and conversions keep released library handles for the next clip:
// more clips closed at once than the shelf holds free the rest, and every handle
// taken from it again works as a new one.
#include "Mp3Writer.h"
#include "media/Mp3Decoder.h"
#include "media/Resampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Platform::Media::Mp3Decoder;
using Platform::Media::Resampler;

namespace spare_handles_test {

// More than the shelf's eight, as a clip's worth of players closing together.
constexpr int CLIPS = 12;

std::vector<int16_t> DecodeAll(Mp3Decoder& d)
{
    std::vector<int16_t> pcm;
    int16_t block[2 * 512];
    int n;
    while ((n = d.Read(block, 512)) > 0)
        pcm.insert(pcm.end(), block, block + n * d.Channels());
    EXPECT_EQ(n, 0) << "the file decodes to its end";
    return pcm;
}

TEST(SpareHandles, Mp3DecodersOpenedAgainAfterAFullShelfDecodeAsNew)
{
    const std::string path = ::testing::TempDir() + "qv-spare-" + std::to_string(getpid()) + ".mp3";
    ASSERT_TRUE(datakit::WriteMp3Tone(path, 300, 440, 22050));
    Mp3Decoder first;
    ASSERT_TRUE(first.Open(path.c_str()));
    const std::vector<int16_t> expected = DecodeAll(first);
    first.Close();
    ASSERT_FALSE(expected.empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::array<std::unique_ptr<Mp3Decoder>, CLIPS> clips;
        for (auto& d : clips) {
            d = std::make_unique<Mp3Decoder>();
            ASSERT_TRUE(d->Open(path.c_str()));
        }
        for (auto& d : clips) {
            EXPECT_EQ(d->Rate(), 22050);
            EXPECT_EQ(DecodeAll(*d), expected);
        }
        // Closed together: eight go to the shelf, the others are freed by their
        // decoders (the leak checker of the sanitizer build sees any that is not).
    }
    std::remove(path.c_str());
}

TEST(SpareHandles, AConversionIsTakenBackOnlyForTheSameFormatAndConvertsAsNew)
{
    std::vector<int16_t> tone(2000);
    for (int i = 0; i < 2000; ++i)
        tone[i] = (int16_t)((i * 37) % 16000 - 8000);
    auto convert = [&](Resampler& r) {
        std::vector<int16_t> out;
        int16_t piece[2 * 300];
        EXPECT_TRUE(r.Put(tone.data(), (int)tone.size()));
        r.Flush();
        while (int n = r.Get(piece, 300))
            out.insert(out.end(), piece, piece + 2 * n);
        return out;
    };
    Resampler fresh;
    ASSERT_TRUE(fresh.Open(Resampler::PCM_S16_HOST, 1, 22050));
    const std::vector<int16_t> expected = convert(fresh);
    fresh.Close();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::array<Resampler, CLIPS> clips;
        for (Resampler& r : clips)
            ASSERT_TRUE(r.Open(Resampler::PCM_S16_HOST, 1, 22050));
        for (Resampler& r : clips)
            EXPECT_EQ(convert(r), expected);
        // A shelf full of 22050 Hz conversions: an 11025 Hz one is made anew,
        // and gives twice the frames.
        Resampler other;
        ASSERT_TRUE(other.Open(Resampler::PCM_S16_HOST, 1, 11025));
        EXPECT_NEAR((double)convert(other).size(), 2.0 * expected.size(), 8.0);
    }
}

} // namespace spare_handles_test
