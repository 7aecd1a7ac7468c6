// The platform's media player and PCM output on generated mp3 files, in a
// headless run: events arrive on the game thread between frames, positions
// follow the virtual clock.
#include "SoundRun.h"

#include "ByteWriter.h"
#include "Mp3Writer.h"
#include "osp/Media.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace player_test {

using namespace Osp::Base;
using namespace Osp::Media;
using soundtest::ResFolder;
using soundtest::RunFrames;

namespace {

// Each RunFrames step moves the virtual clock on by this many milliseconds, so the expected
// positions below are multiples of it.
const int FRAME_MS = 50;

// Keeps the name of each player event in arrival order; buffering, interruption and release are
// ignored, so the log holds only opened, end and error.
class Recorder : public IPlayerEventListener {
public:
    void OnPlayerOpened(result r) override { Note("opened"); }
    void OnPlayerEndOfClip() override { Note("end"); }
    void OnPlayerBuffering(int) override {}
    void OnPlayerErrorOccurred(PlayerErrorReason) override { Note("error"); }
    void OnPlayerInterrupted() override {}
    void OnPlayerReleased() override {}
    void Note(const char* what)
    {
        // The Recorder is a fixture member built on the test's own thread, so this check fails for
        // any event delivered from a worker thread instead of between frames.
        EXPECT_EQ(std::this_thread::get_id(), m_gameThread) << what << " came from another thread";
        log.push_back(what);
    }
    bool Saw(const std::string& what) const
    {
        for (const std::string& s : log)
            if (s == what)
                return true;
        return false;
    }
    std::vector<std::string> log;

private:
    std::thread::id m_gameThread = std::this_thread::get_id();
};

// SetUp writes a 300 ms tone, a 2000 ms tone and 3000 copies of one byte that form no mp3, then
// binds the player to the recorder before each test.
class PlatformPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(datakit::WriteMp3Tone(res.File("tone.mp3"), 300, 440));
        ASSERT_TRUE(datakit::WriteMp3Tone(res.File("long.mp3"), 2000, 440));
        ASSERT_TRUE(datakit::WriteFile(res.File("noise.mp3"), std::vector<uint8_t>(3000, 0x41)));
        ASSERT_EQ(player.Construct(recorder), E_SUCCESS);
    }
    ResFolder res;
    Recorder recorder;
    Player player;
};

TEST_F(PlatformPlayer, OpensAsynchronouslyPlaysAndReportsTheEnd)
{
    int playedAt = -1;
    std::vector<long> positions;
    // Frame 0 starts an asynchronous open, the first later frame plays once the open has been
    // reported, and every frame after that samples the position until the player leaves the
    // playing state.
    RunFrames(FRAME_MS, 40, [&](int frame) {
        if (frame == 0) {
            EXPECT_EQ(player.OpenFile(String("/Res/tone.mp3"), true), E_SUCCESS);
            EXPECT_EQ(player.GetState(), PLAYER_STATE_OPENING);
            EXPECT_EQ(player.Play(), E_INVALID_STATE); // not opened yet
            return true;
        }
        if (playedAt < 0) {
            EXPECT_TRUE(recorder.Saw("opened"));
            EXPECT_EQ(player.GetState(), PLAYER_STATE_OPENED);
            EXPECT_EQ(player.Play(), E_SUCCESS);
            playedAt = frame;
            return true;
        }
        positions.push_back(player.GetPosition());
        return player.GetState() == PLAYER_STATE_PLAYING;
    });
    // The opened event must arrive between frame 0 and frame 1.
    EXPECT_EQ(playedAt, 1);
    ASSERT_GE(positions.size(), 6u);
    // Play starts at frame 1 and frame 2 is the first sample, so sample i reads (i + 1) * 50 ms:
    // 50, 100, 150 and so on.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(positions[i], (long)(i + 1) * FRAME_MS) << i;
    EXPECT_EQ(player.GetState(), PLAYER_STATE_ENDOFCLIP);
    EXPECT_NEAR(player.GetPosition(), 300, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"opened", "end"}));
}

TEST_F(PlatformPlayer, FilesThatCannotPlayFailAtOnce)
{
    struct Case {
        const char* path;
    } cases[] = {{"/Res/missing.mp3"}, {"/Res/noise.mp3"}, {"/Res/../tone.mp3"}, {"/etc/passwd"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(IsFailed(player.OpenFile(String(c.path), true))) << c.path;
        // A failed open leaves the player initialized, and the frames that follow must bring no
        // event either.
        EXPECT_EQ(player.GetState(), PLAYER_STATE_INITIALIZED) << c.path;
    }
    RunFrames(FRAME_MS, 3, [](int) { return true; });
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(PlatformPlayer, PauseStopCloseAndLooping)
{
    ASSERT_EQ(player.OpenFile(String("/Res/long.mp3")), E_SUCCESS); // synchronous
    ASSERT_EQ(player.GetState(), PLAYER_STATE_OPENED);
    ASSERT_EQ(player.Play(), E_SUCCESS);
    long pausedAt = -1;
    RunFrames(FRAME_MS, 12, [&](int frame) {
        if (frame == 3) {
            EXPECT_EQ(player.Pause(), E_SUCCESS);
            pausedAt = player.GetPosition();
        }
        if (frame == 6) {
            EXPECT_EQ(player.GetPosition(), pausedAt); // a paused player holds its place
            EXPECT_EQ(player.Play(), E_SUCCESS);
        }
        if (frame == 9) {
            // Playback resumes at frame 6, so three frames later the position is 150 ms past the
            // paused place.
            EXPECT_EQ(player.GetPosition(), pausedAt + 3 * FRAME_MS);
        }
        return true;
    });
    EXPECT_EQ(pausedAt, 4 * FRAME_MS); // frame 3 runs at 200 ms
    EXPECT_EQ(player.Stop(), E_SUCCESS);
    // Stop rewinds to 0, and a second Stop on a stopped player is refused.
    EXPECT_EQ(player.GetPosition(), 0);
    EXPECT_EQ(player.Stop(), E_INVALID_STATE);
    EXPECT_EQ(player.Close(), E_SUCCESS);
    EXPECT_EQ(player.GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(player.Close(), E_INVALID_STATE);

    // A looping clip never ends.
    ASSERT_EQ(player.OpenFile(String("/Res/tone.mp3")), E_SUCCESS);
    player.SetLooping(true);
    ASSERT_EQ(player.Play(), E_SUCCESS);
    // Twenty frames are 1000 ms, well past the 300 ms clip, so the position staying under 300
    // shows that it wrapped.
    RunFrames(FRAME_MS, 20, [](int) { return true; });
    EXPECT_EQ(player.GetState(), PLAYER_STATE_PLAYING);
    EXPECT_FALSE(recorder.Saw("end"));
    EXPECT_LT(player.GetPosition(), 300);
}

TEST_F(PlatformPlayer, AClosedPlayerHearsNothingOfItsOldOpen)
{
    RunFrames(FRAME_MS, 3, [&](int frame) {
        if (frame == 0) {
            EXPECT_EQ(player.OpenFile(String("/Res/tone.mp3"), true), E_SUCCESS);
            // The close comes before the pending open is delivered, and that open's event must
            // then be dropped.
            EXPECT_EQ(player.Close(), E_SUCCESS);
        }
        return true;
    });
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(player.GetState(), PLAYER_STATE_CLOSED);
}

TEST_F(PlatformPlayer, VolumeAndMuteActOnTheOutput)
{
    ASSERT_EQ(player.OpenFile(String("/Res/long.mp3")), E_SUCCESS);
    ASSERT_EQ(player.Play(), E_SUCCESS);
    std::vector<int> peaks;
    RunFrames(FRAME_MS, 8, [&](int frame) {
        // TakePeakLevel gives the loudest output sample since its last call, so each entry covers
        // one frame.
        peaks.push_back(soundtest::TakePeakLevel());
        if (frame == 2)
            player.SetVolume(50);
        if (frame == 4)
            player.SetMute(true);
        return true;
    });
    // Frames 1-2 at full volume, 3-4 at half, 5- muted (the tone peaks near 12000).
    EXPECT_NEAR(peaks[2], 12000, 600);
    EXPECT_NEAR(peaks[4], 6000, 300);
    EXPECT_EQ(peaks[6], 0);
    // A volume above 100 is rejected and keeps the earlier 50.
    EXPECT_EQ(player.SetVolume(101), E_OUT_OF_RANGE);
    EXPECT_EQ(player.GetVolume(), 50);
}

// Counts only buffer-end events from the PCM output.
class BlockCounter : public IAudioOutEventListener {
public:
    void OnAudioOutBufferEndReached(AudioOut& src) override { ++ended; }
    void OnAudioOutErrorOccurred(AudioOut&, result) override {}
    void OnAudioOutInterrupted(AudioOut&) override {}
    void OnAudioOutReleased(AudioOut&) override {}
    int ended = 0;
};

TEST_F(PlatformPlayer, PcmOutputPlaysBlocksInOrderAndReportsEachEnd)
{
    BlockCounter counter;
    AudioOut out;
    ASSERT_EQ(out.Construct(counter), E_SUCCESS);
    ByteBuffer block;
    ASSERT_EQ(block.Construct(2048), E_SUCCESS);
    // Writes each 16-bit little-endian sample as 1000, low byte first, so the measured peak should
    // equal 1000.
    for (int i = 0; i < 2048; i += 2) {
        block.GetPointer()[i] = 1000 & 0xFF;
        block.GetPointer()[i + 1] = 1000 >> 8;
    }
    block.SetLimit(2048);
    // Writing before Prepare fails, and a rate of 7000 Hz is rejected while 22050 Hz is accepted.
    EXPECT_EQ(out.WriteBuffer(block), E_INVALID_STATE); // not prepared
    EXPECT_EQ(out.Prepare(AUDIO_TYPE_PCM_S16_LE, AUDIO_CHANNEL_TYPE_MONO, 7000), E_INVALID_ARG);
    ASSERT_EQ(out.Prepare(AUDIO_TYPE_PCM_S16_LE, AUDIO_CHANNEL_TYPE_MONO, 22050), E_SUCCESS);
    // The queue takes exactly MAX_QUEUED_BUFFERS blocks, and one more returns out of range.
    for (int i = 0; i < AudioOut::MAX_QUEUED_BUFFERS; ++i)
        ASSERT_EQ(out.WriteBuffer(block), E_SUCCESS);
    EXPECT_EQ(out.WriteBuffer(block), E_OUT_OF_RANGE);
    ASSERT_EQ(out.Start(), E_SUCCESS);
    int peak = 0;
    // 1024 samples at 22050 Hz last 46.4 ms: 4 blocks have played by 200 ms, and
    // their ends have been delivered before the frame at 250 ms.
    RunFrames(FRAME_MS, 5, [&](int) {
        peak = std::max(peak, soundtest::TakePeakLevel());
        return true;
    });
    EXPECT_EQ(counter.ended, 4);
    EXPECT_EQ(peak, 1000);
    EXPECT_EQ(out.Stop(), E_SUCCESS);
    EXPECT_EQ(out.Unprepare(), E_SUCCESS);
}

} // namespace

}  // namespace player_test
