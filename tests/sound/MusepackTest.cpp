// The Musepack streaming path: decoding generated streams, and a stream played
// through the software mixer.
#include "SoundRun.h"

#include "Game.h"
#include "Sound/SoundManager.h"
#include "ByteWriter.h"
#include "MusepackWriter.h"
#include "Sound/Musepack/CMpcStream.h"
#include "Sound/Musepack/Stream/CTrackStereo.h"
#include "Sound/Musepack/Stream/StreamingSound.h"
#include "Ulmar/Ulmar.h"
#include "Ulmar/UlmarOutput.h"
#include "osp/Base.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

using soundtest::ResFolder;

namespace {

const int RATE = 44100;
const int TONE_HZ = 1000;
const int PREFIX = 100; // bytes before the stream inside its file

// Rising zero crossings per second of the left channel, over the middle half.
double Frequency(const std::vector<short>& pcm, int channels, int frames)
{
    int crossings = 0;
    int from = frames / 4, to = frames * 3 / 4;
    for (int i = from + 1; i < to; ++i)
        if (pcm[(size_t)(i - 1) * channels] < 0 && pcm[(size_t)i * channels] >= 0)
            ++crossings;
    return crossings * (double)RATE / (to - from);
}

class Musepack : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string mpc = res.File("tone.mpc");
        ASSERT_TRUE(datakit::WriteMusepackTone(mpc, 1000, TONE_HZ, 2, RATE)) << "mpcenc (musepack-tools) is needed";
        std::vector<uint8_t> bytes(PREFIX, 0xEE);
        FILE* f = fopen(mpc.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((uint8_t)c);
        fclose(f);
        streamSize = (int)bytes.size() - PREFIX;
        ASSERT_TRUE(datakit::WriteFile(res.File("pack.bin"), bytes));
        file = fopen(res.File("pack.bin").c_str(), "rb");
        ASSERT_NE(file, nullptr);
    }
    void TearDown() override
    {
        if (file)
            fclose(file);
    }
    ResFolder res;
    FILE* file = nullptr;
    int streamSize = 0;
};

TEST_F(Musepack, AStreamInsideAFileDecodesToItsLengthAndTone)
{
    CMpcStream stream(file);
    ASSERT_EQ(stream.Load(PREFIX, streamSize, -1, 16), 1);
    EXPECT_EQ(stream.GetChannel(), 2);
    EXPECT_EQ(stream.GetSamplingRate(), RATE);
    EXPECT_NEAR(stream.GetLength(), 1000, 30);
    std::vector<short> pcm((size_t)RATE * 2 * 2);
    int frames = stream.Decode(pcm.data(), RATE * 2, false);
    EXPECT_NEAR(frames, RATE, 1152 * 2);
    EXPECT_EQ(stream.GetPos(), frames);
    EXPECT_NEAR(Frequency(pcm, 2, frames), TONE_HZ, TONE_HZ * 0.02);
    EXPECT_EQ(stream.Decode(pcm.data(), 100, false), 0); // the end stays the end
    // The reader answers the decoder from the stream's own bounds: its size, and
    // that it can seek inside them.
    EXPECT_EQ(stream.reader.get_size(&stream.reader), streamSize);
    EXPECT_EQ(stream.reader.canseek(&stream.reader), MPC_TRUE);
}

TEST_F(Musepack, PartOfADecodedFrameIsDroppedAndLoopingWraps)
{
    CMpcStream stream(file);
    ASSERT_EQ(stream.Load(PREFIX, streamSize, -1, 16), 1);
    std::vector<short> pcm((size_t)RATE * 3 * 2);
    EXPECT_EQ(stream.Decode(pcm.data(), 100, false), 100);
    EXPECT_EQ(stream.GetPos(), 100);
    // With looping the stream goes on past its end, as long as asked.
    EXPECT_EQ(stream.Decode(pcm.data(), RATE * 3, true), RATE * 3);
    stream.GoTo(0);
    EXPECT_EQ(stream.Decode(pcm.data(), 10, false), 10);
}

TEST_F(Musepack, DataThatIsNoStreamFailsToLoad)
{
    CMpcStream stream(file);
    EXPECT_EQ(stream.Load(0, PREFIX, -1, 16), 0);                 // the prefix bytes
    EXPECT_EQ(stream.Load(PREFIX, streamSize, -1, 99), 0);        // output bits out of range
    short out[8];
    EXPECT_EQ(stream.Decode(out, 4, true), 0);
    CMpcStream none(nullptr);
    EXPECT_EQ(none.Load(0, 100, -1, 16), 0);
    EXPECT_EQ(none.Decode(out, 4, false), 0);
}

TEST_F(Musepack, LoadingByNameOwnsTheFile)
{
    CMpcStream stream(nullptr);
    ASSERT_EQ(stream.Load("/Res/tone.mpc", -1, 16), 1);
    std::vector<short> pcm(2000);
    EXPECT_EQ(stream.Decode(pcm.data(), 1000, false), 1000);
    EXPECT_EQ(stream.Load("/Res/missing.mpc", -1, 16), 0);
    // The leak check of the sanitizer run sees a file left open.
}

TEST_F(Musepack, MpcSamplesBecomeClampedPcm)
{
    CMpcStream stream(file);
    ASSERT_EQ(stream.Load(PREFIX, streamSize, -1, 16), 1);
    const MPC_SAMPLE_FORMAT in[5] = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f};
    short out[5];
    stream.MPCToPCM(in, out, 5);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 16384);
    EXPECT_EQ(out[2], -16384);
    EXPECT_EQ(out[3], 32767);
    EXPECT_EQ(out[4], -32768);
}

// A stream through the mixer, mixed by hand (no output device).
class StreamThroughMixer : public Musepack {
protected:
    void SetUp() override
    {
        Musepack::SetUp();
        ASSERT_TRUE(ulmarAllocateTables());
    }
    void TearDown() override
    {
        ulmarFreeTables();
        Musepack::TearDown();
    }
    // Mixes one output block and feeds the stream; the peak of the block.
    int Block(StreamingSound& s)
    {
        short out[1024];
        ulmarMixMono16(out, 1024);
        s.Update();
        int peak = 0;
        for (short v : out)
            peak = std::max(peak, v < 0 ? -v : (int)v);
        return peak;
    }
};

TEST_F(StreamThroughMixer, AStereoStreamIsHeardAndStopsAfterOnePlay)
{
    StreamingSound s(100, false);
    s.SetInputFile(file);
    s.InitializeTrack(PREFIX, streamSize);
    ASSERT_EQ(s.m_status, StreamingSound::STATUS_PREPARED);
    s.Play(1);
    EXPECT_TRUE(s.IsPlaying());
    int loudest = 0, blocks = 0;
    while (s.m_status != StreamingSound::STATUS_IDLE && blocks < 200) {
        loudest = std::max(loudest, Block(s));
        ++blocks;
    }
    EXPECT_GT(loudest, 5000); // stereo data mixed down, not dropped
    // One second of 44100 Hz stream at the mixer's 22050 Hz output (pitch 1.0
    // is clamped to the stream's own rate): about 43 blocks of 1024 samples.
    EXPECT_NEAR(blocks, 44100 / 1024, 6);
    EXPECT_EQ(s.m_status, StreamingSound::STATUS_IDLE);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(StreamThroughMixer, ALoopingStreamWrapsWithoutAGap)
{
    StreamingSound s(100, false);
    s.SetInputFile(file);
    s.InitializeTrack(PREFIX, streamSize);
    s.Play(3);
    int silentBlocks = 0;
    for (int i = 0; i < 100; ++i) // more than two plays' worth
        if (Block(s) < 1000)
            ++silentBlocks;
    EXPECT_EQ(silentBlocks, 0);
    EXPECT_NE(s.m_status, StreamingSound::STATUS_IDLE);
}

TEST_F(StreamThroughMixer, AFadeLowersTheVolumeAndStopsAtItsEnd)
{
    StreamingSound s(80, false);
    s.SetInputFile(file);
    s.InitializeTrack(PREFIX, streamSize);
    s.Play(1);
    s.StopFade(1000);
    Osp::Base::Runtime::Thread::Sleep(500); // the virtual clock, headless
    s.Update();
    EXPECT_EQ(s.m_nSoundVolume, 40);
    Osp::Base::Runtime::Thread::Sleep(501);
    s.Update();
    EXPECT_EQ(s.m_status, StreamingSound::STATUS_IDLE);
    EXPECT_EQ(s.m_nSoundVolume, 80);
}

TEST_F(StreamThroughMixer, AFadeOfNoTimeStopsAtTheNextUpdate)
{
    for (int time : {0, -5}) {
        StreamingSound s(80, false);
        s.SetInputFile(file);
        s.InitializeTrack(PREFIX, streamSize);
        s.Play(1);
        s.StopFade(time);
        s.Update(); // the same millisecond
        EXPECT_EQ(s.m_status, StreamingSound::STATUS_IDLE) << time;
        EXPECT_EQ(s.m_nSoundVolume, 80) << time;
    }
}

// The track's controls that the streaming path does not use, a row each in turn on
// a playing stream: the source's state and the count of buffers taken back.
TEST_F(StreamThroughMixer, TrackControlsActOnTheSource)
{
    StreamingSound s(100, false);
    s.SetInputFile(file);
    s.InitializeTrack(PREFIX, streamSize);
    s.Play(1);
    for (int i = 0; i < 10; ++i)
        Block(s);
    CTrackStereo* track = s.m_track;
    ASSERT_NE(track, nullptr);
    ASSERT_GT(track->iTotalBuffersProcessed, 0);
    struct Row {
        const char* control;
        std::function<void()> run;
        int state;
        bool buffersCounted;
    } rows[] = {
        {"Pause pauses the source", [&] { track->Pause(); }, ULMAR_PAUSED, true},
        {"Play goes on", [&] { track->Play(); }, ULMAR_PLAYING, true},
        {"the stream's debug and lock hooks do nothing",
         [&] {
             char status[64] = "unchanged";
             s.DebugStatus(status);
             s.lockProcessing();
             s.unlockProcessing();
             EXPECT_STREQ(status, "unchanged");
         },
         ULMAR_PLAYING, true},
        {"ClearSoundFile forgets the buffers taken back", [&] { track->ClearSoundFile(); }, ULMAR_PLAYING, false},
    };
    for (const Row& row : rows) {
        row.run();
        EXPECT_EQ(track->GetSourceState(), row.state) << row.control;
        EXPECT_EQ(track->iTotalBuffersProcessed > 0, row.buffersCounted) << row.control;
        EXPECT_EQ(s.m_status, StreamingSound::STATUS_PLAYING) << row.control;
    }
    CTrackStereo idle;
    EXPECT_EQ(idle.GetSourceState(), ULMAR_INITIAL) << "no source";
}

// A music stream that plays to its end tells the sound manager that no music
// plays any more; a voice stream tells it that the line ended, which starts the
// wait for the dialogue's tap.
TEST_F(StreamThroughMixer, AStreamPlayedToItsEndTellsTheSoundManager)
{
    cGame* game = new cGame(); // without InitAppData: no engines but the sound
    game->_nStateIndex = -1;
    g_pGame = game;
    SoundManager* sm = new SoundManager();
    game->pSoundManager = sm;
    for (bool voice : {false, true}) {
        SCOPED_TRACE(voice ? "voice" : "music");
        game->m_currentMusicIndex = 3;
        sm->m_nCurrentVoice = 7;
        sm->m_nVoiceCoolDownTime = -1;
        StreamingSound s(100, voice);
        s.SetInputFile(file);
        s.InitializeTrack(PREFIX, streamSize);
        s.Play(1);
        int blocks = 0;
        while (s.m_status != StreamingSound::STATUS_IDLE && blocks < 200) {
            Block(s);
            ++blocks;
            if (s.m_status != StreamingSound::STATUS_IDLE) {
                ASSERT_EQ(game->m_currentMusicIndex, 3) << "while it plays";
                ASSERT_EQ(sm->m_nCurrentVoice, 7) << "while it plays";
            }
        }
        ASSERT_EQ(s.m_status, StreamingSound::STATUS_IDLE);
        EXPECT_EQ(game->m_currentMusicIndex, voice ? 3 : -1);
        EXPECT_EQ(sm->m_nCurrentVoice, voice ? -1 : 7);
        EXPECT_EQ(sm->m_nVoiceCoolDownTime > 0, voice);
    }
    game->pSoundManager = nullptr;
    delete sm;
    delete game;
    g_pGame = nullptr;
}

TEST_F(StreamThroughMixer, AStreamThatCannotLoadLeavesNoTrack)
{
    StreamingSound s(100, true);
    s.SetInputFile(file);
    s.InitializeTrack(0, PREFIX);
    EXPECT_EQ(s.m_track, nullptr);
    s.Play(1);
    s.Update();
    EXPECT_FALSE(s.IsPlaying());
}

} // namespace

namespace {

// The mixer on its real output: blocks are mixed as the output asks for them.
TEST(MixerOutput, MixesIntoThePlatformOutputAsBlocksEnd)
{
    ResFolder res; // a headless configuration
    ASSERT_TRUE(ulmarInitialize());
    unsigned b = 0, s = 0;
    ulmarCreateBuffers(1, &b);
    ulmarCreateSounds(1, &s);
    std::vector<short> level(512, 3000);
    ulmarSetBufferData(b, ULMAR_FORMAT_MONO16, level.data(), (int)(level.size() * 2), ULMAR_OUTPUT_RATE);
    ulmarSoundQueue(s, 1, &b);
    ulmarSetSoundi(s, ULMAR_LOOPING, 1);
    ulmarSoundPlay(s);
    std::vector<int> peaks;
    soundtest::TakePeakLevel(); // nothing earlier counts
    soundtest::RunFrames(50, 10, [&](int frame) {
        peaks.push_back(soundtest::TakePeakLevel());
        // The output's other events change nothing: the mixing goes on.
        if (frame == 7) {
            EXPECT_TRUE(__pAudioOutInstance && __pMyAudioOutListener);
            if (!__pAudioOutInstance || !__pMyAudioOutListener)
                return false;
            __pMyAudioOutListener->OnAudioOutErrorOccurred(*__pAudioOutInstance, Osp::Base::E_SYSTEM);
            __pMyAudioOutListener->OnAudioOutInterrupted(*__pAudioOutInstance);
            __pMyAudioOutListener->OnAudioOutReleased(*__pAudioOutInstance);
        }
        return true;
    });
    ulmarDestroy();
    // The three primed blocks are silent (139 ms); the mixed ones follow.
    EXPECT_EQ(peaks[0], 0);
    EXPECT_EQ(peaks[1], 0);
    EXPECT_EQ(peaks[7], 3000);
    EXPECT_EQ(peaks[9], 3000);
}

} // namespace
