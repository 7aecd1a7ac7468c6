/*
 * Tests for the preset particle emitter, built by type and started through init and reset before
 * updateParticles steps it. updateParticles returns 1 once the emitter has finished and 0 while it
 * runs, and draw fills a point-sprite set with one sprite per living particle and queues it on the
 * fake level's alpha list. Separate tests cover motion under acceleration, spawn spreads, texture
 * animation, the live count, failing allocations and the depth window for drawing.
 */
#include <gtest/gtest.h>

#include "../hero/FailingAlloc.h"
#include "Effects/CParticleEngine.h"
#include "FakeEffectsLevel.h"
#include "Lib3D/Lib3D.h"
#include "PointSprite.h"

namespace {

class PresetTest : public ::testing::Test {
protected:
    // init must return 1; the engine is deleted in TearDown.
    CParticleEngine* Started(int type)
    {
        engine = new CParticleEngine((u8)type);
        EXPECT_EQ(engine->init(), 1);
        CMatrix44 m;
        m.LoadIdentity();
        engine->reset(m);
        return engine;
    }
    void TearDown() override { delete engine; }
    FakeEffectsLevel level;
    CParticleEngine* engine = nullptr;
};

TEST_F(PresetTest, SingleParticleTypeFinishesOnItsFourthTick)
{
    // Type 3 has a single particle that has 2 ticks left after the first update and reports
    // finished on the fourth.
    CParticleEngine* e = Started(3);
    EXPECT_EQ(e->updateParticles(), 0);
    EXPECT_EQ(e->pLife[0], 2);
    EXPECT_EQ(e->updateParticles(), 0);
    EXPECT_EQ(e->updateParticles(), 0);
    EXPECT_EQ(e->updateParticles(), 1);
}

TEST_F(PresetTest, InactiveEmitterReportsFinished)
{
    CParticleEngine* e = Started(3);
    e->setActive(false);
    EXPECT_EQ(e->updateParticles(), 1);
}

TEST_F(PresetTest, UpwardForceAddsItsTwoHundredFiftySixthEachTick)
{
    CParticleEngine* e = Started(0);
    // Velocity grows by 54 each tick and is applied before the position moves, so the position
    // gains the new velocity.
    e->updateParticles();
    int v0 = e->pVel[2], z0 = e->pPos[2];
    e->updateParticles();
    EXPECT_EQ(e->pVel[2] - v0, 54);
    EXPECT_EQ(e->pPos[2] - z0, v0 + 54);
    e->updateParticles();
    EXPECT_EQ(e->pVel[2] - v0, 108);
}

TEST_F(PresetTest, NegativeAccelerationRoundsTowardZero)
{
    CParticleEngine* e = Started(3);
    // -300 / 256 is -1.17, which integer division truncates to -1.
    e->gz = -300;
    e->updateParticles();
    int v0 = e->pVel[2];
    e->updateParticles();
    EXPECT_EQ(e->pVel[2] - v0, -1);
}

TEST_F(PresetTest, SpawnDrawsWithinTheSpreads)
{
    // Every spawn of type 2 stays within an x spread of 40, a z velocity spread of 4 and a life of
    // 3, and restarts its delay at change_delay.
    CParticleEngine* e = Started(2);
    for (int n = 0; n < 200; ++n) {
        e->spawn(0);
        EXPECT_LE(std::abs(e->pPos[0]), 40);
        EXPECT_LE(std::abs(e->pVel[2]), 4);
        EXPECT_LE(e->pLife[0], 3);
        EXPECT_EQ(e->pDelay[0], e->change_delay);
    }
}

TEST_F(PresetTest, TextureWindowStepsWithShrinkingInterval)
{
    CParticleEngine* e = Started(5); // change_delay 4, change_speed 1
    // After the birth tick and four more, the delay runs out: the texture window steps to columns
    // 8 to 16, and the interval shrinks from 4 to 3 and restarts.
    e->updateParticles();
    for (int t = 0; t < 4; ++t)
        e->updateParticles();
    EXPECT_EQ(e->pTexXL[0], 8);
    EXPECT_EQ(e->pTexXR[0], 16);
    EXPECT_EQ(e->pSpeed[0], 3);
    EXPECT_EQ(e->pDelay[0], 3);
}

TEST_F(PresetTest, ContinuousLiveCountMatchesTheLivingParticles)
{
    for (int type : {1, 4}) {
        CParticleEngine* e = Started(type);
        for (int t = 0; t < 300; ++t) {
            EXPECT_EQ(e->updateParticles(), 0);
            int living = 0;
            for (int j = 0; j < e->nParts; ++j)
                living += e->pLife[j] ? 1 : 0;
            // For 300 ticks of continuous types 1 and 4, m_alive must match the slots with life
            // left.
            ASSERT_EQ(e->m_alive, living) << "type " << type << " tick " << t;
        }
        delete engine;
        // Cleared so TearDown does not delete the engine a second time.
        engine = nullptr;
    }
}

TEST_F(PresetTest, UnknownTypeKeepsNeutralValues)
{
    // Type 9 matches no preset, so the engine keeps one particle and no texture and still updates.
    CParticleEngine* e = Started(9);
    EXPECT_EQ(e->nTotalParts, 1);
    EXPECT_EQ(e->texture, nullptr);
    EXPECT_EQ(e->updateParticles(), 0);
}

// Each block init allocates has a result of its own when memory runs out: the
// per-particle arrays in their order (blocks of one size are told apart by how
// many of that size came before), then the sprite set and its own arrays.
TEST(PresetInit, EachFailedAllocationReportsItsOwnCode)
{
    typedef CParticleEngine E;
    FakeEffectsLevel level;
    enum { SLOTS = 37 }; // block sizes nothing else in init asks for
    // Positions and velocities take three ints per slot, the other per-particle arrays one int or
    // one byte per slot.
    const size_t triples = 3 * SLOTS * sizeof(int), ints = SLOTS * sizeof(int), bytes = SLOTS;
    const struct {
        const char* what;
        size_t size;
        // How many blocks of the same size are let through before the one that fails.
        int skip;
        int rc;
    } cases[] = {
        {"positions", triples, 0, E::ERR_POSITIONS},
        {"velocities", triples, 1, E::ERR_VELOCITIES},
        {"lives", bytes, 0, E::ERR_LIVES},
        {"widths", ints, 0, E::ERR_WIDTHS},
        {"heights", ints, 1, E::ERR_HEIGHTS},
        {"left columns", ints, 2, E::ERR_LEFT_COLUMNS},
        {"right columns", ints, 3, E::ERR_RIGHT_COLUMNS},
        {"delays", ints, 4, E::ERR_DELAYS},
        {"intervals", ints, 5, E::ERR_INTERVALS},
        {"type bytes", bytes, 1, E::ERR_TYPES},
        {"sprite set", sizeof(PointSprite), 0, E::ERR_NO_SPRITES},
        {"the sprites' widths", SLOTS * sizeof(u16), 0, E::ERR_SPRITES},
    };
    for (const auto& c : cases) {
        E e(E::NUM_TYPES);
        e.nTotalParts = e.nParts = SLOTS;
        qvtest::FailAllocationOf(c.size, c.skip);
        EXPECT_EQ(e.init(), c.rc) << c.what;
        // The armed failure is used up once it fires; still armed means init never made that
        // allocation.
        EXPECT_FALSE(qvtest::AllocationFailureArmed()) << c.what << ": the failure was not reached";
        qvtest::FailNextAllocationOf(0);
    }
    E e(E::NUM_TYPES);
    e.nTotalParts = e.nParts = SLOTS;
    // With nothing failing init succeeds and allocates the type bytes, the last of the
    // per-particle arrays.
    ASSERT_EQ(e.init(), 1);
    EXPECT_NE(e.pType, nullptr);
}

struct DepthCase {
    const char* name;
    int type;
    int depth;
    bool drawn;
};

class PresetDepthTest : public PresetTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PresetDepthTest, DrawsOnlyInsideTheDepthWindow)
{
    const DepthCase& c = GetParam();
    CLib3D lib;
    ASSERT_EQ(lib.initLib3D(), 0);
    lib.m_matrixStack.ResetStack()->LoadIdentity();
    CParticleEngine* e = Started(c.type);
    CMatrix44 at;
    // Places the emitter depth units in front along negative z.
    at.DefTranslate(0, 0, -c.depth);
    e->reset(at);
    e->updateParticles();
    if (e->lifeForever)
        e->updateParticles();
    e->draw(&lib);
    EXPECT_EQ(level.queued.size(), c.drawn ? 1u : 0u);
    // draw leaves the matrix stack as deep as it found it.
    EXPECT_EQ(lib.m_matrixStack.Depth(), 0);
}

// Type 0 draws from depth 300 to 7000 inclusive; type 4 starts drawing only at 400.
INSTANTIATE_TEST_SUITE_P(Window, PresetDepthTest,
                         ::testing::Values(DepthCase{"tooNear", 0, 299, false}, DepthCase{"near", 0, 300, true},
                                           DepthCase{"far", 0, 7000, true}, DepthCase{"tooFar", 0, 7001, false},
                                           DepthCase{"type4TooNear", 4, 399, false},
                                           DepthCase{"type4Near", 4, 400, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& i) { return std::string(i.param.name); });

TEST_F(PresetTest, DrawFillsOneSpritePerLivingParticle)
{
    CLib3D lib;
    ASSERT_EQ(lib.initLib3D(), 0);
    lib.m_matrixStack.ResetStack()->LoadIdentity();
    CParticleEngine* e = Started(2);
    e->lifeDev = 0;
    CMatrix44 at;
    at.DefTranslate(0, 0, -1000);
    e->reset(at);
    e->updateParticles();
    // Kills slot 1 so draw must skip it.
    e->pLife[1] = 0;
    e->draw(&lib);
    EXPECT_EQ(e->pPointSprites->nActiveParticles, e->nParts - 1);
    EXPECT_EQ(e->pPointSprites->m_rasterId, PointSprite::RASTER_BLEND);
    // Sprite 1 is the third slot: the dead second slot is skipped.
    TFace* f = e->pPointSprites->Triangle(1);
    // Slot 2's x is pPos[6], because each slot holds three ints.
    EXPECT_EQ(TVertex::FromInitialPos(f->VxA)->InitialPos.x, e->pPos[6]);
    // The sprite's third corner carries the width 48 times 16 and the engine's alignment.
    EXPECT_EQ(f->uC, 48 * 16);
    EXPECT_EQ(f->lC, CParticleEngine::ALIGNMENT);
}

} // namespace
