// Clips opened one after another on the decoders and resamplers that earlier
// clips left behind: a clip stopped half-way, a file that failed to open or a
// clip of another rate changes nothing in the samples of the next one.
#include "SoundRun.h"

#include "ByteWriter.h"
#include "Game_Mem.h"
#include "Mp3Writer.h"
#include "media/SoundStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Platform::Media::SoundStream;

namespace {

// The next maxFrames output frames of the clip (up to its end).
std::vector<int32_t> Mix(SoundStream& s, int maxFrames = INT_MAX)
{
    std::vector<int32_t> out;
    int32_t acc[2 * 1024];
    const long long start = s.FramesPlayed();
    SoundStream::Outcome o = SoundStream::SOUNDING;
    for (int left = maxFrames; o == SoundStream::SOUNDING && left > 0;) {
        const int n = std::min(left, 1024);
        std::fill(acc, acc + 2 * n, 0);
        o = s.Mix(acc, n, 100, false);
        const int played = (int)(s.FramesPlayed() - start) - (maxFrames - left);
        out.insert(out.end(), acc, acc + 2 * played);
        left -= n;
    }
    return out;
}

class ReusedSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(datakit::WriteMp3Tone(voice, 300, 440, 22050));
        ASSERT_TRUE(datakit::WriteFile(music, datakit::EncodeMp3(datakit::SineTone(200, 660, 44100, 2), 2, 44100)));
        ASSERT_TRUE(datakit::WriteFile(noise, std::vector<uint8_t>(3000, 0x41)));
    }
    std::vector<int32_t> Played(const std::string& path)
    {
        SoundStream s;
        EXPECT_EQ(s.Open(path.c_str()), SoundStream::OPENED) << path;
        return Mix(s);
    }
    soundtest::ResFolder res;
    const std::string voice = res.File("voice.mp3"), music = res.File("music.mp3"), noise = res.File("noise.mp3");
};

TEST_F(ReusedSound, GivesTheSamplesOfAFreshOpen)
{
    const std::vector<int32_t> voiceSamples = Played(voice), musicSamples = Played(music);
    // 300 ms at the output rate, at the tone's level.
    EXPECT_NEAR(voiceSamples.size() / 2, 13230, 2);
    int peak = 0;
    for (int32_t v : voiceSamples)
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 12000, 600);
    EXPECT_NEAR(musicSamples.size() / 2, 8820, 2);

    struct Case {
        const char* before;
        std::function<void()> run;
    } cases[] = {
        {"a voice stopped half-way", [&] {
             SoundStream s;
             ASSERT_EQ(s.Open(voice.c_str()), SoundStream::OPENED);
             Mix(s, 5000);
         }},
        {"a stereo clip at another rate stopped half-way", [&] {
             SoundStream s;
             ASSERT_EQ(s.Open(music.c_str()), SoundStream::OPENED);
             Mix(s, 3000);
         }},
        {"a file of no sound", [&] {
             SoundStream s;
             EXPECT_EQ(s.Open(noise.c_str()), SoundStream::NO_SOUND);
         }},
        {"a missing file", [&] {
             SoundStream s;
             EXPECT_EQ(s.Open(res.File("missing.mp3").c_str()), SoundStream::NO_SOUND);
         }},
        {"more clips at once than are kept", [&] {
             std::vector<std::unique_ptr<SoundStream>> open;
             for (int i = 0; i < 12; ++i) {
                 open.emplace_back(new SoundStream());
                 ASSERT_EQ(open.back()->Open((i % 2 ? music : voice).c_str()), SoundStream::OPENED);
                 Mix(*open.back(), 100 * i);
             }
         }},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(Played(voice), voiceSamples) << "after " << c.before;
        c.run();
        EXPECT_EQ(Played(music), musicSamples) << "after " << c.before;
    }

    // Two clips mixed side by side.
    SoundStream a, b;
    ASSERT_EQ(a.Open(voice.c_str()), SoundStream::OPENED);
    ASSERT_EQ(b.Open(music.c_str()), SoundStream::OPENED);
    std::vector<int32_t> first = Mix(a, 4000), second = Mix(b, 4000), rest = Mix(a);
    first.insert(first.end(), rest.begin(), rest.end());
    rest = Mix(b);
    second.insert(second.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, voiceSamples);
    EXPECT_EQ(second, musicSamples);
}

// Closing more clips than are kept for reuse frees the decoders beyond the kept
// ones: rounds of twelve clips open at once hold no more memory after the first.
// Each clip has its resampler too, twelve for a shelf of eight: those beyond the
// kept ones live in the resampling library's memory, which the game's count does
// not see, and the sanitizer run's leak check fails the test when one is not freed.
TEST_F(ReusedSound, ClipsBeyondTheKeptOnesAreFreedWhenTheyClose)
{
    auto round = [&] {
        std::vector<std::unique_ptr<SoundStream>> open;
        for (int i = 0; i < 12; ++i) {
            open.emplace_back(new SoundStream());
            ASSERT_EQ(open.back()->Open((i % 2 ? music : voice).c_str()), SoundStream::OPENED);
        }
    };
    round();
    const long long held = GetGameHeapStats().inUse;
    for (int i = 0; i < 3; ++i) {
        round();
        EXPECT_EQ(GetGameHeapStats().inUse, held) << "after round " << i + 2;
    }
    EXPECT_NEAR(Played(voice).size() / 2, 13230, 2) << "a kept decoder still plays";
}

} // namespace
