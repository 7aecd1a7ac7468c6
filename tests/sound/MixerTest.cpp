// The software mixer on its own tables: mixing, saturation, pitch, distance,
// queue rules and the checks on ids and sizes.
#include "Ulmar/Ulmar.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Mixer : public ::testing::Test {
protected:
    // Each test starts on newly allocated tables and frees them afterwards, so ids and sounds do
    // not carry over between tests.
    void SetUp() override { ASSERT_TRUE(ulmarAllocateTables()); }
    void TearDown() override { ulmarFreeTables(); }

    unsigned Buffer(const std::vector<short>& samples, int format = ULMAR_FORMAT_MONO16, int rate = ULMAR_OUTPUT_RATE)
    {
        unsigned id = 0;
        ulmarCreateBuffers(1, &id);
        // The size passed is in bytes, two per 16-bit sample. The rate defaults to the output
        // rate, so at pitch 1 each sample gives one output sample.
        ulmarSetBufferData(id, format, samples.data(), (int)(samples.size() * sizeof(short)), rate);
        return id;
    }
    unsigned Sound()
    {
        unsigned id = 0;
        ulmarCreateSounds(1, &id);
        return id;
    }
    // A playing sound of one queued buffer.
    unsigned Playing(const std::vector<short>& samples, int format = ULMAR_FORMAT_MONO16, int rate = ULMAR_OUTPUT_RATE)
    {
        unsigned b = Buffer(samples, format, rate);
        unsigned s = Sound();
        ulmarSoundQueue(s, 1, &b);
        ulmarSoundPlay(s);
        return s;
    }
    std::vector<short> Mix(int n)
    {
        // The output is prefilled with 12345 so that a sample the mixer leaves unwritten shows up
        // instead of passing as silence.
        std::vector<short> out((size_t)n, 12345);
        ulmarMixMono16(out.data(), n);
        return out;
    }
    int State(unsigned s)
    {
        int v = 0;
        ulmarGetSoundi(s, ULMAR_SOURCE_STATE, &v);
        return v;
    }
    int Get(unsigned s, int param)
    {
        // The -7 stays in the result when the getter refuses the id or the parameter.
        int v = -7;
        ulmarGetSoundi(s, param, &v);
        return v;
    }
};

TEST_F(Mixer, WithNothingPlayingTheOutputIsSilent)
{
    unsigned b = Buffer(std::vector<short>(100, 1000));
    unsigned s = Sound();
    ulmarSoundQueue(s, 1, &b); // queued but never played
    // Queuing alone does not start playback, so each output sample is written as 0.
    for (short v : Mix(64))
        EXPECT_EQ(v, 0);
}

TEST_F(Mixer, TwoFullScaleSoundsSaturateInsteadOfWrapping)
{
    Playing(std::vector<short>(64, 30000));
    Playing(std::vector<short>(64, 30000));
    // 30000 + 30000 = 60000 is clipped to 32767 instead of wrapping to a negative value.
    EXPECT_EQ(Mix(16)[0], 32767);
    // The tables are rebuilt so the two positive sounds are gone before the negative pair is
    // mixed; -60000 clips to -32768.
    ulmarFreeTables();
    ASSERT_TRUE(ulmarAllocateTables());
    Playing(std::vector<short>(64, -30000));
    Playing(std::vector<short>(64, -30000));
    EXPECT_EQ(Mix(16)[0], -32768);
}

TEST_F(Mixer, PitchNeverMakesASoundFasterThanItsOwnRate)
{
    std::vector<short> ramp;
    for (int i = 0; i < 64; ++i)
        ramp.push_back((short)(i * 100));
    unsigned s = Playing(ramp);
    // Pitch 2.0 is held to the sound's own rate, so the ramp comes out sample for sample: 0, 100,
    // 200 and so on.
    ulmarSetSoundf(s, ULMAR_PITCH, 2.0f);
    std::vector<short> out = Mix(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], i * 100) << i;
}

TEST_F(Mixer, HalfPitchPlaysEachFrameTwiceWithInterpolation)
{
    unsigned s = Playing({0, 1000, 2000, 3000});
    ulmarSetSoundf(s, ULMAR_PITCH, 0.5f);
    // At half pitch each output advances half a sample, and the in-between values are linear: 500
    // lies between 0 and 1000.
    std::vector<short> out = Mix(6);
    std::vector<short> expected = {0, 500, 1000, 1500, 2000, 2500};
    EXPECT_EQ(out, expected);
}

TEST_F(Mixer, DistanceAttenuation)
{
    struct Case {
        float x;
        short expected;
    } cases[] = {
        {0.0f, 8000}, {4.0f, 8000}, {8.0f, 4000}, {16.0f, 2000},
    };
    // Each distance gets new tables and one sound of 8000. Up to 4 the level is full, and beyond
    // that it falls as 4 / distance: 8 gives 4000 and 16 gives 2000, within one percent.
    for (const Case& c : cases) {
        ulmarFreeTables();
        ASSERT_TRUE(ulmarAllocateTables());
        unsigned s = Playing(std::vector<short>(64, 8000));
        ulmarSetSound3f(s, ULMAR_POSITION, c.x, 0.0f, 0.0f);
        // The bit-level inverse square root is close, not exact.
        EXPECT_NEAR(Mix(4)[0], c.expected, c.expected / 100) << "distance " << c.x;
    }
}

TEST_F(Mixer, ARelativeSoundIgnoresTheEarPosition)
{
    unsigned s = Playing(std::vector<short>(64, 8000));
    ulmarSetSoundi(s, ULMAR_SOURCE_RELATIVE, 1);
    // With the relative flag on, moving the ear 100 units away leaves the sound at its full 8000.
    ulmarSetEar3f(ULMAR_POSITION, 100.0f, 0.0f, 0.0f);
    EXPECT_EQ(Mix(4)[0], 8000);
}

TEST_F(Mixer, StereoBuffersAreMixedDownToMono)
{
    Playing({1000, 3000, 1000, 3000, 1000, 3000, 1000, 3000}, ULMAR_FORMAT_STEREO16);
    // Each stereo frame of (1000, 3000) is averaged to 2000.
    EXPECT_EQ(Mix(2)[0], 2000);
}

TEST_F(Mixer, EightBitDataBecomesSixteenBit)
{
    // Eight-bit data is unsigned around 128, so 138 becomes (138 - 128) * 256 = 2560.
    unsigned char bytes[4] = {128 + 10, 128 + 10, 128 + 10, 128 + 10};
    unsigned b = 0;
    ulmarCreateBuffers(1, &b);
    ulmarSetBufferData(b, ULMAR_FORMAT_MONO8, bytes, 4, ULMAR_OUTPUT_RATE);
    unsigned s = Sound();
    ulmarSoundQueue(s, 1, &b);
    ulmarSoundPlay(s);
    EXPECT_EQ(Mix(1)[0], 10 * 256);
}

TEST_F(Mixer, QueuedBuffersPlayInOrderAndTheSoundStopsAtTheEnd)
{
    unsigned b[2] = {Buffer({100, 100, 100, 100}), Buffer({200, 200, 200, 200})};
    unsigned s = Sound();
    ulmarSoundQueue(s, 2, b);
    ulmarSoundPlay(s);
    // The two four-sample buffers play back to back. After that the stopped sound adds nothing, so
    // the last two samples are 0.
    std::vector<short> out = Mix(10);
    std::vector<short> expected = {100, 100, 100, 100, 200, 200, 200, 200, 0, 0};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(State(s), ULMAR_STOPPED);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_PROCESSED), 2);

    unsigned back[2] = {0, 0};
    // Unqueue hands back the processed buffers in queue order.
    ulmarSoundUnqueue(s, 2, back);
    EXPECT_EQ(back[0], b[0]);
    EXPECT_EQ(back[1], b[1]);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 0);
}

TEST_F(Mixer, ALoopingSoundStartsItsBufferAgain)
{
    unsigned s = Playing({1, 2, 3});
    ulmarSetSoundi(s, ULMAR_LOOPING, 1);
    std::vector<short> expected = {1, 2, 3, 1, 2, 3, 1};
    // The three samples wrap to the start, and after seven samples the sound is still playing.
    EXPECT_EQ(Mix(7), expected);
    EXPECT_EQ(State(s), ULMAR_PLAYING);
}

TEST_F(Mixer, UnqueueingMoreThanHasPlayedDoesNothing)
{
    unsigned b[2] = {Buffer(std::vector<short>(4, 1)), Buffer(std::vector<short>(400, 1))};
    unsigned s = Sound();
    ulmarSoundQueue(s, 2, b);
    ulmarSoundPlay(s);
    // Six samples take all 4 of the first buffer and 2 of the second buffer's 400, so exactly one
    // buffer is processed.
    Mix(6); // the first buffer has played, the second has not
    unsigned back[2] = {99, 99};
    // Asking for two when only one has played is refused as a whole: back keeps its 99 and both
    // buffers stay queued.
    ulmarSoundUnqueue(s, 2, back);
    EXPECT_EQ(back[0], 99u);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 2);
    ulmarSoundUnqueue(s, 1, back);
    EXPECT_EQ(back[0], b[0]);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 1);
}

TEST_F(Mixer, QueueingABufferOfAnotherFormatDoesNothing)
{
    unsigned a = Buffer({1, 2, 3, 4}, ULMAR_FORMAT_MONO16, 22050);
    unsigned rates = Buffer({1, 2, 3, 4}, ULMAR_FORMAT_MONO16, 44100);
    unsigned channels = Buffer({1, 2, 3, 4}, ULMAR_FORMAT_STEREO16, 22050);
    unsigned s = Sound();
    // The first buffer sets the queue's format. A buffer at another rate (44100) or with another
    // channel count is then refused.
    ulmarSoundQueue(s, 1, &a);
    ulmarSoundQueue(s, 1, &rates);
    ulmarSoundQueue(s, 1, &channels);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 1);
    unsigned both[2] = {a, rates};
    ulmarSoundQueue(s, 2, both); // one bad id keeps the whole request out
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 1);
}

TEST_F(Mixer, AStaticSoundTakesNoQueue)
{
    unsigned b = Buffer({1, 2, 3, 4});
    unsigned s = Sound();
    // Setting a buffer directly makes the sound static. After the queue call the queued count
    // reads 1.
    ulmarSetSoundi(s, ULMAR_BUFFER, (int)b);
    EXPECT_EQ(Get(s, ULMAR_SOURCE_TYPE), ULMAR_STATIC);
    EXPECT_EQ(Get(s, ULMAR_BUFFER), (int)b);
    ulmarSoundQueue(s, 1, &b);
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 1);
}

TEST_F(Mixer, PauseKeepsThePositionAndPlayGoesOn)
{
    unsigned s = Playing({1, 2, 3, 4, 5, 6});
    // Pausing mixes silence without moving the position, so play resumes at 3. Rewind returns the
    // sound to the initial state and to its first sample.
    EXPECT_EQ(Mix(2), (std::vector<short>{1, 2}));
    ulmarSoundPause(s);
    EXPECT_EQ(Mix(2), (std::vector<short>{0, 0}));
    ulmarSoundPlay(s);
    EXPECT_EQ(Mix(2), (std::vector<short>{3, 4}));
    ulmarSoundRewind(s);
    EXPECT_EQ(State(s), ULMAR_INITIAL);
    ulmarSoundPlay(s);
    EXPECT_EQ(Mix(1)[0], 1);
}

TEST_F(Mixer, InvalidIdsAndSizesAreRefused)
{
    unsigned s = Sound();
    // Setters and getters of ids that were never made change and read nothing.
    for (unsigned bad : {0u, 17u, 5000u}) {
        ulmarSetSoundf(bad, ULMAR_GAIN, 0.5f);
        ulmarSetSoundi(bad, ULMAR_LOOPING, 1);
        int v = -7;
        ulmarGetSoundi(bad, ULMAR_SOURCE_STATE, &v);
        // v keeps its -7 because the getter writes nothing for an id that was never created.
        EXPECT_EQ(v, -7);
        ulmarSoundPlay(bad);
        unsigned ids[1] = {bad};
        ulmarSoundQueue(s, 1, ids);
    }
    // None of the bad buffer ids got queued on the valid sound.
    EXPECT_EQ(Get(s, ULMAR_BUFFERS_QUEUED), 0);

    unsigned b = 0;
    ulmarCreateBuffers(1, &b);
    short data[4] = {1, 2, 3, 4};
    // A negative byte count, null data and an unknown format are each refused, so the size stays
    // 0.
    ulmarSetBufferData(b, ULMAR_FORMAT_MONO16, data, -8, 22050);
    ulmarSetBufferData(b, ULMAR_FORMAT_MONO16, nullptr, 8, 22050);
    ulmarSetBufferData(b, 0x9999, data, 8, 22050);
    EXPECT_EQ(ulmarBufferArray[b].size, 0);
    ulmarSetBufferData(0, ULMAR_FORMAT_MONO16, data, 8, 22050); // the reserved buffer
    EXPECT_EQ(ulmarBufferArray[0].size, 0);
}

TEST_F(Mixer, TablesStopAtTheirLimits)
{
    std::vector<unsigned> sounds(40, 0);
    // Creation stops when the table is full. ulmarSoundArrayNum reaches ULMAR_MAX_SOUNDS, but ids
    // start at 1, so only the first ULMAR_MAX_SOUNDS - 1 entries are written and the last of them
    // is ULMAR_MAX_SOUNDS - 1.
    ulmarCreateSounds(40, sounds.data());
    EXPECT_EQ(ulmarSoundArrayNum, ULMAR_MAX_SOUNDS);
    EXPECT_EQ(sounds[ULMAR_MAX_SOUNDS - 2], (unsigned)ULMAR_MAX_SOUNDS - 1);
    EXPECT_EQ(sounds[ULMAR_MAX_SOUNDS - 1], 0u); // not written
    // The next creation hands the killed id out again.
    ulmarKillSounds(1, &sounds[3]);
    unsigned again = 0;
    ulmarCreateSounds(1, &again);
    EXPECT_EQ(again, sounds[3]);
}

TEST_F(Mixer, LongMixesRunInParts)
{
    unsigned s = Playing(std::vector<short>(50000, 300));
    (void)s;
    // 50000 samples are mixed in one call. The first, a middle and the last sample all read 300,
    // so no part of the long mix was left at 12345.
    std::vector<short> out = Mix(50000);
    EXPECT_EQ(out.front(), 300);
    EXPECT_EQ(out[44100], 300);
    EXPECT_EQ(out.back(), 300);
}

// The ear's and the sounds' parameters that the stream track leaves alone, a row
// each: what is read back after a setting (floats, ints as floats).
TEST_F(Mixer, LesserParametersReadBackAsSet)
{
    // Each row runs its setters on a new sound and returns what the getters read back, with ints
    // cast to float, to be compared with result.
    struct Row {
        const char* parameter;
        std::function<std::vector<float>(unsigned)> run;
        std::vector<float> result;
    } rows[] = {
        {"ear gain through ulmarSetEarf and ulmarGetEarf",
         [](unsigned) {
             ulmarSetEarf(ULMAR_GAIN, 0.5f);
             // PITCH is not an ear parameter, so this call must change nothing.
             ulmarSetEarf(ULMAR_PITCH, 2.0f); // not an ear parameter
             float g = -1;
             ulmarGetEarf(ULMAR_GAIN, &g);
             // The gain reads back as 0.5 and is held internally as 8192.
             return std::vector<float>{g, (float)ulmarEarGain};
         },
         {0.5f, 8192}},
        {"ear orientation and position through ulmarSetEarfv and ulmarGetEarfv",
         [](unsigned) {
             const float orientation[6] = {0, 1, 0, 0, 0, 1}, position[3] = {5, 6, 7};
             ulmarSetEarfv(ULMAR_ORIENTATION, orientation);
             ulmarSetEarfv(ULMAR_POSITION, position);
             std::vector<float> out(9, -1);
             ulmarGetEarfv(ULMAR_ORIENTATION, out.data());
             ulmarGetEarfv(ULMAR_POSITION, out.data() + 6);
             return out;
         },
         {0, 1, 0, 0, 0, 1, 5, 6, 7}},
        {"ear velocity through ulmarSetEarfv, read with ulmarGetEar3f",
         [](unsigned) {
             const float velocity[3] = {-1, 2, -3};
             ulmarSetEarfv(ULMAR_VELOCITY, velocity);
             float x = 0, y = 0, z = 0;
             ulmarGetEar3f(ULMAR_VELOCITY, &x, &y, &z);
             return std::vector<float>{x, y, z};
         },
         {-1, 2, -3}},
        {"pitch and gain through ulmarSetSoundfv and ulmarGetSoundf",
         [](unsigned s) {
             const float pitch = 0.5f, gain = 0.25f;
             ulmarSetSoundfv(s, ULMAR_PITCH, &pitch);
             ulmarSetSoundfv(s, ULMAR_GAIN, &gain);
             std::vector<float> out(4, -1);
             ulmarGetSoundf(s, ULMAR_PITCH, &out[0]);
             ulmarGetSoundf(s, ULMAR_GAIN, &out[1]);
             // An untouched sound reads a reference distance of 1.0 and a seconds offset of 0.
             ulmarGetSoundf(s, ULMAR_REFERENCE_DISTANCE, &out[2]);
             ulmarGetSoundf(s, ULMAR_SEC_OFFSET, &out[3]);
             return out;
         },
         {0.5f, 0.25f, 1.0f, 0.0f}},
        {"distances through ulmarSetSoundf: below 1.0 raised to 1.0, 0 and below ignored",
         [](unsigned s) {
             std::vector<float> out(4, -1);
             ulmarSetSoundf(s, ULMAR_REFERENCE_DISTANCE, 3.0f);
             ulmarGetSoundf(s, ULMAR_REFERENCE_DISTANCE, &out[0]);
             // 0.5 is raised to 1.0, and 0 is ignored, which leaves that 1.0. For the maximum
             // distance, -2 is ignored and 6 stays.
             ulmarSetSoundf(s, ULMAR_REFERENCE_DISTANCE, 0.5f);
             ulmarGetSoundf(s, ULMAR_REFERENCE_DISTANCE, &out[1]);
             ulmarSetSoundf(s, ULMAR_REFERENCE_DISTANCE, 0.0f);
             ulmarGetSoundf(s, ULMAR_REFERENCE_DISTANCE, &out[2]);
             ulmarSetSoundf(s, ULMAR_MAX_DISTANCE, 6.0f);
             ulmarSetSoundf(s, ULMAR_MAX_DISTANCE, -2.0f);
             ulmarGetSoundf(s, ULMAR_MAX_DISTANCE, &out[3]);
             return out;
         },
         {3.0f, 1.0f, 1.0f, 6.0f}},
        {"relative flag and an offset through ulmarSetSoundi, read with ulmarGetSoundi",
         [](unsigned s) {
             ulmarSetSoundi(s, ULMAR_SOURCE_RELATIVE, 1);
             // 2 is refused and the flag stays 1. The sample offset is stored as 7 together with
             // its unit, while ulmarGetSoundi reads 0 for it.
             ulmarSetSoundi(s, ULMAR_SOURCE_RELATIVE, 2); // neither 0 nor 1
             ulmarSetSoundi(s, ULMAR_SAMPLE_OFFSET, 7);
             int relative = -1, offset = -1;
             ulmarGetSoundi(s, ULMAR_SOURCE_RELATIVE, &relative);
             ulmarGetSoundi(s, ULMAR_SAMPLE_OFFSET, &offset);
             const UlmarSound& u = ulmarSoundArray[s];
             return std::vector<float>{(float)relative, (float)offset, (float)u.offset,
                                       (float)(u.offsetType == ULMAR_SAMPLE_OFFSET)};
         },
         {1, 0, 7, 1}},
        {"position through ulmarSetSoundfv, read with ulmarGetSoundfv and ulmarGetSound3i",
         [](unsigned s) {
             const float position[3] = {1.5f, -2.5f, 3};
             ulmarSetSoundfv(s, ULMAR_POSITION, position);
             std::vector<float> out(3, -1);
             ulmarGetSoundfv(s, ULMAR_POSITION, out.data());
             int x = 0, y = 0, z = 0;
             // The integer reading drops fractions toward zero: 1.5 gives 1 and -2.5 gives -2.
             ulmarGetSound3i(s, ULMAR_POSITION, &x, &y, &z);
             out.insert(out.end(), {(float)x, (float)y, (float)z});
             return out;
         },
         {1.5f, -2.5f, 3, 1, -2, 3}},
        {"looping and position through ulmarSetSoundiv and ulmarGetSoundiv",
         [](unsigned s) {
             const int looping = 1, position[3] = {4, 5, 6};
             ulmarSetSoundiv(s, ULMAR_LOOPING, &looping);
             ulmarSetSoundiv(s, ULMAR_POSITION, position);
             int out[4] = {-1, -1, -1, -1};
             ulmarGetSoundiv(s, ULMAR_LOOPING, &out[0]);
             ulmarGetSoundiv(s, ULMAR_POSITION, &out[1]);
             return std::vector<float>{(float)out[0], (float)out[1], (float)out[2], (float)out[3]};
         },
         {1, 4, 5, 6}},
        {"ulmarGetSoundOffset answers 0 and success",
         [](unsigned s) {
             float offset = -1;
             // The call returns 1, the row's success, and writes an offset of 0.
             const int ok = ulmarGetSoundOffset(s, ULMAR_SAMPLE_OFFSET, &offset);
             return std::vector<float>{(float)ok, offset};
         },
         {1, 0}},
        {"ulmarGetError answers 0", [](unsigned) { return std::vector<float>{(float)ulmarGetError()}; }, {0}},
    };
    // Each row gets its own new sound from the fixture's tables.
    for (const Row& row : rows)
        EXPECT_EQ(row.run(Sound()), row.result) << row.parameter;
}

// The mixer's two frame hooks are empty: a playing sound stays where it was and the
// target keeps its samples.
TEST_F(Mixer, FrameHooksChangeNothing)
{
    unsigned s = Playing(std::vector<short>(100, 1000));
    Mix(10);
    // The sound is copied after ten mixed samples so that its position, state and processed count
    // can be compared once the hooks have run.
    const UlmarSound before = ulmarSoundArray[s];
    std::vector<short> target(16, 77);
    ulmarMixUpdate();
    ulmarCopyFrame(target.data(), (int)target.size());
    // ulmarCopyFrame leaves each of the target's 77s in place.
    EXPECT_EQ(target, std::vector<short>(16, 77));
    EXPECT_EQ(ulmarSoundArray[s].position, before.position);
    EXPECT_EQ(ulmarSoundArray[s].state, before.state);
    EXPECT_EQ(ulmarSoundArray[s].numBuffersPlayed, before.numBuffersPlayed);
}

// An offset asked of a playing or paused sound is stored, but the mixer does not
// seek: the sound plays on from where it was, in every offset unit.
TEST_F(Mixer, AnOffsetIsStoredButPlaybackGoesOnWhereItWas)
{
    struct Row { int param; float value; int stored; bool paused; };
    // Seconds are stored times 1000, so 0.5 gives 500; samples and bytes are stored as given.
    const Row rows[] = {{ULMAR_SEC_OFFSET, 0.5f, 500, false},
                        {ULMAR_SAMPLE_OFFSET, 3.0f, 3, false},
                        {ULMAR_BYTE_OFFSET, 8.0f, 8, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.param);
        unsigned s = Playing({1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_EQ(Mix(2), (std::vector<short>{1, 2}));
        if (row.paused)
            ulmarSoundPause(s);
        ulmarSetSoundf(s, row.param, row.value);
        EXPECT_EQ(ulmarSoundArray[s].offsetType, row.param);
        EXPECT_EQ(ulmarSoundArray[s].offset, row.stored);
        // The position stays at 2, the two samples already mixed, whatever offset was set.
        EXPECT_EQ(ulmarSoundArray[s].position, 2u);
        EXPECT_EQ(State(s), row.paused ? ULMAR_PAUSED : ULMAR_PLAYING);
        if (row.paused)
            ulmarSoundPlay(s);
        EXPECT_EQ(Mix(2), (std::vector<short>{3, 4}));
        // Stopping ends this row's sound so that it adds nothing to the next row's mix.
        ulmarSoundStop(s);
    }
}

// The log sink is given a lambda without captures, so the test reaches its vector through this
// pointer.
std::vector<std::string>* s_mixerLog = nullptr;

// The mixer's log line goes to the application log as it is, unformatted.
TEST_F(Mixer, LogLinesGoToTheApplicationLog)
{
    std::vector<std::string> lines;
    s_mixerLog = &lines;
    Platform::SetLogSink([](const char* line) { s_mixerLog->push_back(line); });
    UlmarLog("mixer %d ready", 5);
    // The sink and the pointer are reset before the checks so that nothing later writes into the
    // local vector.
    Platform::SetLogSink(nullptr);
    s_mixerLog = nullptr;
    ASSERT_EQ(lines.size(), 1u);
    // The line keeps the literal %d: the 5 is not put in.
    EXPECT_NE(lines[0].find("mixer %d ready"), std::string::npos) << lines[0];
}

} // namespace
