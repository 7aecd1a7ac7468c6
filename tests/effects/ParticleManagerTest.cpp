/*
 * Tests for the particle manager. Each test builds a binary parameter block in memory, loads it
 * through loadParametersFromBuffer, starts the systems and then steps them with update_systems,
 * checking counts, positions and ramped values one tick at a time. A FakeEffectsLevel fixture
 * member stands in for the level, and its seeded random source makes each draw repeat from run to
 * run. Block loading, emission budgets, particle lifetimes, movement, colour and size ramps,
 * bending and extreme record values each get their own test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Effects/ParticleManager.h"
#include "FakeEffectsLevel.h"
#include "ParticlesWriter.h"
#include "common/LZMAFile.h"
#include "tests/common/GameDirs.h"

using datakit::ParticleRecord;

namespace {

// A record whose particles neither move nor die during a test.
ParticleRecord Steady(int rate, int delay)
{
    ParticleRecord r;
    // A life of 1000 to 1001 ticks outlasts every test here; only the rate and the delay decide
    // when particles appear.
    r.lifeMin = 1000;
    r.lifeMax = 1001;
    r.maxParticlesPerFrame = rate;
    r.systemDelay = delay;
    return r;
}

int Alive(const ParticleSystem& s)
{
    // m_particles holds dead slots as well, so only the living ones are counted.
    int n = 0;
    for (const Particle& p : s.m_particles)
        n += p.isAlive() ? 1 : 0;
    return n;
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeds the C library generator so any draw from rand repeats from one test to the next.
        srand(1);
        // Particle headings are offset by the global heading, so tests start from zero;
        // HeadingOffsetFollowsTheGlobalAngle sets it on purpose.
        g_zAngle = 0.0f;
    }
    void TearDown() override
    {
        // Empties the manager while the fake level is still registered, before the members are
        // destroyed.
        manager.reset();
        // Leaves the global heading at 270 after every test.
        g_zAngle = 270.0f;
    }
    // Loads one system with the record and starts it.
    ParticleSystem& Start(const ParticleRecord& r)
    {
        // The block is kept as a member so the buffer outlives the load.
        block = datakit::BuildParticleBlock({r});
        EXPECT_EQ(manager.loadParametersFromBuffer((const char*)block.data(), (int)block.size()), 0);
        EXPECT_EQ(manager.m_pSystem, 1);
        // Systems only emit once started; update_systems before this step would change nothing.
        manager.start_systems();
        return *manager.pSystem[0];
    }
    // Declared before the manager, so the level is built first and registered before the manager
    // exists, and it is destroyed last.
    FakeEffectsLevel level;
    ParticleManager manager;
    std::vector<uint8_t> block;
};

struct BlockCase {
    const char* name;
    // The word written where the record count belongs, which may disagree with the records
    // actually written.
    uint32_t countWord;
    int records;
    int trim; // bytes cut from the end
    int rc;
    int systems;
};

class ParticleBlockTest : public ParticleTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ParticleBlockTest, CountDecidesTheSystems)
{
    const BlockCase& c = GetParam();
    // Every record is the same steady one, so only the count word and the trim decide the outcome.
    std::vector<ParticleRecord> records(c.records, Steady(10, 0));
    block = datakit::BuildParticleBlockWithCount(c.countWord, records);
    block.resize(block.size() - c.trim);
    EXPECT_EQ(manager.loadParametersFromBuffer((const char*)block.data(), (int)block.size()), c.rc);
    EXPECT_EQ(manager.m_pSystem, c.systems);
    EXPECT_EQ(manager.m_nrParams, c.systems);
    // Starting and updating must also run cleanly when nothing was loaded.
    manager.start_systems();
    manager.update_systems(nullptr);
}

// 256 loads nothing because only its low byte, zero, counts; 0xFF reads as a negative count and
// loads nothing with rc 0; a count above the records written, or a last record one byte short,
// fails with ERR_SIZE; a header one byte short fails with ERR_SHORT. Every failure leaves zero
// systems and zero parameter sets.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ParticleBlockTest,
    ::testing::Values(BlockCase{"zero", 0, 0, 0, 0, 0}, BlockCase{"lowByteOf256", 256, 1, 0, 0, 0},
                      BlockCase{"negative", 0xFF, 1, 0, 0, 0}, BlockCase{"two", 2, 2, 0, 0, 2},
                      BlockCase{"countAboveRecords", 3, 2, 0, ParticleManager::ERR_SIZE, 0},
                      BlockCase{"lastRecordCut", 2, 2, 1, ParticleManager::ERR_SIZE, 0},
                      BlockCase{"headerCut", 0, 0, 1, ParticleManager::ERR_SHORT, 0}),
    [](const ::testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

TEST_F(ParticleTest, AStreamIsNeverRead)
{
    // Blocks reach a manager only as buffers: a stream holding one changes
    // neither the systems loaded nor the stream.
    ParticleSystem& running = Start(Steady(10, 0));
    GameDirs dirs;
    // The stream holds a two-record block, so loading it would leave two systems with a rate of 5.
    dirs.Put("/Res/particles.bin", datakit::BuildParticleBlock({Steady(5, 0), Steady(5, 0)}));
    LZMAFile* f = LZMAFile::Open("/Res/particles.bin", 0, 0, false);
    ASSERT_NE(f, nullptr);
    manager.loadParametersFromFile(f);
    // The stream position is still 0: not a byte was read.
    EXPECT_EQ(f->ftell(), 0);
    LZMAFile::Close(f);
    // A null stream is ignored the same way.
    manager.loadParametersFromFile(nullptr);
    ASSERT_EQ(manager.m_pSystem, 1);
    // The system from the buffer is still the same object, and it is still running.
    EXPECT_EQ(manager.pSystem[0], &running);
    EXPECT_TRUE(running.isSystemActive());
    ASSERT_EQ(manager.m_nrParams, 1);
    EXPECT_EQ(manager.pParams[0]->m_maxParticlesPerFrame, 10);
}

TEST_F(ParticleTest, RecordsReadFieldByFieldAndTexturesAreMarked)
{
    ParticleRecord a = Steady(10, 0), b = Steady(5, 3);
    b.yaw = 45.5f;
    b.offset[2] = -12.75f;
    b.textureId = 77;
    b.gravitationAngle = 180;
    // The manager keeps only the low byte of these header words: 3 from 0x1203 and 127 from 0x17F,
    // while -2 comes through unchanged.
    block = datakit::BuildParticleBlock({a, b}, 0x1203, -2, 0x17F);
    ASSERT_EQ(manager.loadParametersFromBuffer((const char*)block.data(), (int)block.size()), 0);
    EXPECT_EQ(manager.m_version, 3);
    EXPECT_EQ(manager.m_restartMin, -2);
    EXPECT_EQ(manager.m_restartMax, 127);
    const ParticleParameters& p = *manager.pParams[1];
    EXPECT_FLOAT_EQ(p.m_yaw, 45.5f);
    EXPECT_FLOAT_EQ(p.m_offsetZ, -12.75f);
    EXPECT_EQ(p.m_textureId, 77);
    EXPECT_EQ(p.m_maxParticlesPerFrame, 5);
    EXPECT_EQ(p.m_gravitationAngle, 180);
    EXPECT_EQ(p.m_systemDelay, 3);
    // Each record's texture id is marked with flag 1, in record order, and the level is refreshed
    // once after all are loaded.
    ASSERT_EQ(level.marked.size(), 2u);
    EXPECT_EQ(level.marked[1], std::make_pair(77, 1));
    EXPECT_EQ(level.refreshes, 1);
}

struct EmissionCase {
    const char* name;
    int rate, delay;
    // The living count expected after each tick, in order.
    std::vector<int> aliveAfterTick;
};

class ParticleEmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmissionTest, BudgetGrowsWithTheTicks)
{
    const EmissionCase& c = GetParam();
    ParticleSystem& s = Start(Steady(c.rate, c.delay));
    for (size_t t = 0; t < c.aliveAfterTick.size(); ++t) {
        manager.update_systems(nullptr);
        EXPECT_EQ(Alive(s), c.aliveAfterTick[t]) << "tick " << t + 1;
        EXPECT_TRUE(s.isSystemActive());
    }
}

// A rate of 10 gives one particle per tick once the delay is over, or two on the first tick when
// there is no delay; a rate of 5 gives one every second tick; a delay of 3 gives two empty ticks;
// a rate of 300 gives 31 on the first tick and then stops at 50.
INSTANTIATE_TEST_SUITE_P(
    Rates, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"onePerTickAfterDelay", 10, 1, {1, 2, 3, 4}},
                      EmissionCase{"twoOnFirstTickWithoutDelay", 10, 0, {2, 3, 4}},
                      EmissionCase{"halfRateEverySecondTick", 5, 1, {1, 1, 2, 2, 3}},
                      EmissionCase{"waitsForItsDelay", 10, 3, {0, 0, 1, 2}},
                      EmissionCase{"neverMoreThanFifty", 300, 0, {31, 50, 50}}),
    [](const ::testing::TestParamInfo<EmissionCase>& i) { return std::string(i.param.name); });

TEST_F(ParticleTest, FiniteSystemEndsTheTickAfterItsLastParticleDied)
{
    ParticleRecord r = Steady(10, 0);
    r.lifeMin = 3;
    r.lifeMax = 4;
    r.systemLife = 3;
    ParticleSystem& s = Start(r);
    int tick = 0;
    // The tick limit ends the loop even when the system never stops.
    while (s.isSystemActive() && tick < 100) {
        manager.update_systems(nullptr);
        ++tick;
    }
    // Two born on tick 1 and one on tick 2; each lives 3 steps and dies on its
    // 4th update; the system ends on the next tick.
    EXPECT_EQ(tick, 7);
    // Three particles were born over the system's whole life.
    EXPECT_EQ(s.m_particleCount, 3);
    // One more tick shows the ended system stays inactive and no particle is born again.
    manager.update_systems(nullptr);
    EXPECT_FALSE(s.isSystemActive());
    EXPECT_EQ(Alive(s), 0);
}

struct MoveCase {
    const char* name;
    float yaw, pitch;
    // The expected displacement after one step of movement.
    int dx, dy, dz;
};

class ParticleMoveTest : public ParticleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ParticleMoveTest, MovesAlongHeadingAndElevation)
{
    const MoveCase& c = GetParam();
    ParticleRecord r = Steady(10, 1);
    // Speed 5 to 6 draws 5 here, so one step moves five units.
    r.speedMin = 5;
    r.speedMax = 6;
    r.yaw = c.yaw;
    r.pitch = c.pitch;
    ParticleSystem& s = Start(r);
    Vector3d origin(100, 200, 300);
    manager.update_systems(&origin); // born, not moved
    const Particle& p = s.m_particles[0];
    ASSERT_TRUE(p.isAlive());
    EXPECT_EQ(p.m_cPos.x, 100);
    // The second tick moves the particle: an elevation of 90 sends the five units along z, while
    // heading 0 with elevation 0 sends them along x.
    manager.update_systems(&origin);
    EXPECT_EQ(p.m_cPos.x - 100, c.dx);
    EXPECT_EQ(p.m_cPos.y - 200, c.dy);
    EXPECT_EQ(p.m_cPos.z - 300, c.dz);
}

INSTANTIATE_TEST_SUITE_P(Directions, ParticleMoveTest,
                         ::testing::Values(MoveCase{"straightUp", 0, 90, 0, 0, 5},
                                           MoveCase{"alongX", 0, 0, 5, 0, 0}),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// Both forms of the update move the system's origin to the position given, and
// a particle born in that tick starts there; a later update without a position
// keeps the origin.
TEST_F(ParticleTest, UpdateAtAPositionMovesTheOriginThere)
{
    // Each form is a capture-free lambda converted to a plain function pointer.
    struct {
        const char* form;
        void (*update)(ParticleManager&, int, int, int);
    } cases[] = {
        {"pointer",
         [](ParticleManager& m, int x, int y, int z) {
             Vector3d at(x, y, z);
             m.update_systems(&at);
         }},
        {"integers", [](ParticleManager& m, int x, int y, int z) { m.update_systems(x, y, z); }},
    };
    for (const auto& c : cases) {
        // Start expects exactly one system, so each form reloads after the reset at the end of the
        // loop.
        ParticleSystem& s = Start(Steady(10, 1));
        c.update(manager, -40, 250, 7);
        EXPECT_EQ(s.m_pos.x, -40) << c.form;
        EXPECT_EQ(s.m_pos.y, 250) << c.form;
        EXPECT_EQ(s.m_pos.z, 7) << c.form;
        const Particle& p = s.m_particles[0];
        ASSERT_TRUE(p.isAlive()) << c.form;
        EXPECT_EQ(p.m_startPos.x, -40) << c.form;
        EXPECT_EQ(p.m_startPos.y, 250) << c.form;
        EXPECT_EQ(p.m_startPos.z, 7) << c.form;
        manager.update_systems(nullptr);
        EXPECT_EQ(s.m_pos.x, -40) << c.form;
        // Particle 1, born on the tick without a position, also starts at the kept origin.
        EXPECT_EQ(s.m_particles[1].m_startPos.y, 250) << c.form;
        manager.reset();
    }
}

TEST_F(ParticleTest, HeadingOffsetFollowsTheGlobalAngle)
{
    g_zAngle = 270.0f;
    ParticleSystem& s = Start(Steady(10, 1));
    manager.update_systems(nullptr);
    // The record's heading is 0, so the whole 270 comes from the global heading.
    EXPECT_EQ(s.m_particles[0].m_yaw, 270);
}

TEST_F(ParticleTest, MiddleStepEqualToLifeKeepsTheMiddleAlpha)
{
    ParticleRecord r = Steady(10, 1);
    r.lifeMin = 4;
    r.lifeMax = 5;
    r.alphaStart = 0;
    r.alphaMiddleMin = 200;
    r.alphaMiddleMax = 201;
    r.alphaEnd = 100;
    // The middle step equals the particle's life of 4, so nothing is left of the second half of
    // the ramp.
    r.alphaMiddleStep = 4;
    r.colorMiddleStep = 4;
    r.colorMiddleMin[0] = 50;
    r.colorMiddleMax[0] = 51;
    ParticleSystem& s = Start(r);
    const Particle& p = s.m_particles[0];
    // The first tick births the particle; the four that follow take it through steps 1 to 4.
    manager.update_systems(nullptr);
    for (int step = 1; step <= 4; ++step)
        manager.update_systems(nullptr);
    ASSERT_TRUE(p.isAlive());
    EXPECT_EQ(p.m_step, 4);
    EXPECT_EQ(p.m_alphaValue, 200);
    EXPECT_EQ(p.m_redValue, 50);
}

TEST_F(ParticleTest, RampsRunFromStartToEnd)
{
    ParticleRecord r = Steady(10, 1);
    r.lifeMin = 10;
    r.lifeMax = 11;
    r.alphaStart = 0;
    r.alphaEnd = 200;
    r.colorStart[1] = 100;
    r.colorEnd[1] = 0;
    r.sizeMinStart = 10;
    r.sizeMaxStart = 11;
    r.sizeMinEnd = 30;
    r.sizeMaxEnd = 31;
    ParticleSystem& s = Start(r);
    const Particle& p = s.m_particles[0];
    // The first tick births the particle and the next five take it to step 5, halfway through a
    // life of 10: alpha 0 to 200 reads 100, green 100 to 0 reads 50 and size 10 to 30 reads 20.
    for (int t = 0; t < 6; ++t)
        manager.update_systems(nullptr);
    EXPECT_EQ(p.m_step, 5);
    EXPECT_EQ(p.m_alphaValue, 100);
    EXPECT_EQ(p.m_greenValue, 50);
    EXPECT_EQ(p.m_particleSize, 20);
    EXPECT_EQ(p.m_redValue, 255);
}

TEST_F(ParticleTest, BendTurnsTheElevationDownTheShorterWay)
{
    ParticleRecord r = Steady(10, 1);
    r.gravitationAngle = 180;
    r.gravitationStart = 2;
    r.gravitationSteps = 4;
    ParticleSystem& s = Start(r);
    const Particle& p = s.m_particles[0];
    manager.update_systems(nullptr);
    ASSERT_GE(p.m_pitchOffsetSteps, 2);
    // The bend of -90 degrees is split into m_pitchOffsetSteps equal integer steps; with 4 steps
    // each is -22.
    EXPECT_EQ(p.m_pitchOffset, -90 / p.m_pitchOffsetSteps);
    for (int t = 0; t < 8; ++t)
        manager.update_systems(nullptr);
    // After nine ticks the elevation holds all the steps but one, for example 3 times -22 when
    // there are 4 steps.
    EXPECT_EQ(p.m_pitch, (p.m_pitchOffsetSteps - 1) * p.m_pitchOffset);
}

TEST_F(ParticleTest, ExtremeRecordValuesStayDefined)
{
    ParticleRecord r = Steady(10, 1);
    r.yaw = 3.0e38f;
    r.lifeMin = 2;
    r.lifeMax = 3;
    // The step past the life, the lowest int for the middle alpha, a speed near the int limit and
    // a huge heading must all run through five ticks without failing.
    r.alphaMiddleStep = 3; // life - middle step = -1
    r.alphaStart = 0;
    r.alphaMiddleMin = -2147483647 - 1;
    r.alphaMiddleMax = -2147483647 - 1;
    r.speedMin = 2000000000;
    r.speedMax = 2000000001;
    ParticleSystem& s = Start(r);
    for (int t = 0; t < 5; ++t)
        manager.update_systems(nullptr);
    // With rate 10 and delay 1 one particle is born per tick, as in the emission cases, so five
    // ticks give five.
    EXPECT_EQ(s.m_particleCount, 5);
}

} // namespace
