// The level's frame draws the placed instances near the hero only: those whose
// box (a quad from -60 to 60 cm in x) meets the hero's x +- 2000 cm are drawn and
// marked visible, the others neither; one of a type a particle manager is bound
// to, faded see-through, is drawn as the manager's particle system.
#include <gtest/gtest.h>

#include "CarriedObject.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "LevelWorld.h"
#include "Lib3D/Lib3D.h"
#include "MissionScriptBuilder.h"
#include "SceneObject.h"
#include "osp/Base.h"

using namespace qvtest;

TEST(RenderInstances, OnlyInstancesWhoseBoxMeetsTheHerosWindowAreDrawn)
{
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    struct Case {
        int16_t x;
        bool visible;
    } cases[] = {
        { 0, true }, { 2060, true }, { 2061, false }, { -2060, true }, { -2061, false }, { 30000, false },
    };
    LevelWorldData data;
    data.textures = true;
    for (const Case& c : cases)
        data.missions[0].instances.push_back(datakit::PlacedInstance{ LW_BAKED, c.x, 0, 0 });
    LevelWorld w(data);
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.LoadMission(0), 0);
    Level* level = w.level;
    ASSERT_EQ(level->nInstances, 6);
    ASSERT_NE(level->pLib3D, nullptr);
    level->pLib3D->BeginRendering(480, 320, false);
    for (int i = 0; i < 6; ++i)
        static_cast<StaticSceneObject*>(level->pInstances[i])->m_IsVisible = !cases[i].visible;
    level->RenderInstances(false, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<StaticSceneObject*>(level->pInstances[i])->m_IsVisible, cases[i].visible)
            << cases[i].x;
}

// A placed instance of the type the first mission particle manager is bound to
// (57, a fire) that a script lets the hero see through: with the hero behind
// it, it fades and goes to the frame's transparent list, whose flush draws the
// manager's particle system in its place, red, where the instance stands.
TEST(RenderInstances, ASeeThroughInstanceOfAParticleTypeIsDrawnAsItsParticleSystem)
{
    enum { FIRE_TYPE = 57, ACT_INSTANCE_SEE_THROUGH = 405, X = 1000, Y = 1000, Z = 150, FRAME_MS = 47, W = 800, H = 480 };
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    ASSERT_NO_FATAL_FAILURE(PrepareBatcher());
    LevelWorldData data;
    data.textures = true;
    data.extraObjects = {{FIRE_TYPE, LevelWorld::QuadObjectEntry(1)}};
    AddHeroAndWhatHeCarries(data.extraObjects);
    // Red sparks of the fixture's one texture, slow and long-lived, round the
    // bound object's middle.
    datakit::ParticleRecord sparks;
    sparks.radius = 30;
    sparks.speedMin = 1;
    sparks.speedMax = 2;
    sparks.lifeMin = 200;
    sparks.lifeMax = 201;
    for (int32_t* c : {sparks.colorStart, sparks.colorEnd, sparks.colorMiddleMin, sparks.colorMiddleMax})
        c[0] = 255, c[1] = c[2] = 0;
    sparks.textureId = 22;
    sparks.sizeMinStart = sparks.sizeMinEnd = 20;
    sparks.sizeMaxStart = sparks.sizeMaxEnd = 21;
    sparks.maxParticlesPerFrame = 30;
    data.particleSystems = {{sparks}};
    // The hero starts just behind the fire (north of it, below its top).
    datakit::MissionResource& r = data.missions[0].resource;
    datakit::ResWaypoint start;
    start.type = datakit::WPT_HERO_START;
    start.x = X;
    start.y = Y + 200;
    r.waypoints = {start};
    r.scripts = {datakit::MissionScript().Op(ACT_INSTANCE_SEE_THROUGH, {0, 0, 1}).Build()};
    data.missions[0].instances = {datakit::PlacedInstance{FIRE_TYPE, X, Y, Z}};
    LevelWorld w(data);
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.LoadMission(0), 0);
    Level* level = w.level;
    for (int step : {0, 1, 2, 3, 4}) // the mission start
        ASSERT_EQ(level->InitMission(step), 0) << "step " << step;
    ASSERT_EQ(level->m_particleManagerIds[0], FIRE_TYPE);
    ASSERT_NE(level->mPM[0], nullptr);

    // The frame seen from 6 m south of the fire: red pixels and the others.
    struct Seen {
        int red = 0, other = 0;
    };
    auto frame = [&]() {
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        level->update();
        BeginLevelFrame(level->pLib3D, X, Y - 600, Z, X, Y, Z);
        level->render();
        const std::vector<Rgba> px = ReadRegion(0, 0, W, H);
        Seen s;
        for (const Rgba& p : px)
            if (p.r >= 60 && p.g < 30 && p.b < 30)
                ++s.red;
            else if (p.r || p.g || p.b)
                ++s.other;
        return s;
    };
    StaticSceneObject* fire = static_cast<StaticSceneObject*>(level->pInstances[0]);
    const Seen solid = frame();
    EXPECT_EQ(fire->m_transparencyValue, StaticSceneObject::OPAQUE);
    EXPECT_EQ(solid.red, 0) << "drawn as its quad";
    EXPECT_GT(solid.other, 0);

    level->RunScript(0, 0, 0);
    Seen sparkling;
    for (int f = 0; f < 10; ++f)
        sparkling = frame();
    EXPECT_EQ(fire->m_transparencyValue, StaticSceneObject::FADE_NEAR) << "the hero behind it";
    EXPECT_GT(sparkling.red, 100) << "its particle system";
    EXPECT_LT(sparkling.other, solid.other) << "and not its quad";
}
