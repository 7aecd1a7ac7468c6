// A tar pit as the level's frame draws it: the tar alone while it appears and
// once it is sticky, nothing while the hero is more than 20 m away in x; once
// set on fire, the fire on the tar and the larger fire above it too. Its
// waypoint's script, run as it catches fire, brings in a linear fog that the
// next frames are drawn through.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "CarriedObject.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "LevelWorld.h"
#include "Lib3D/Lib3D.h"
#include "MissionScriptBuilder.h"
#include "osp/Base.h"

namespace {

using namespace datakit;

// The hero starts south of the pit; the camera stands between them, looking
// north at the pit 15 m away (the hero behind it).
enum { START_X = 1000, START_Y = 100, PIT_Y = 1900, EYE_Y = 400, EYE_Z = 100, STEP_MS = 47, WAYPOINT_TAR = 19 };
enum { TAR_MESH = 300, FIRE_MESH = 301, ACT_FOG = 317, FOG_FAR_TENS_OF_METRES = 1 };
// Colours 0x00BBGGRR: the tar blue, the fire on it red, the fire above it yellow
// and the fog green.
const uint32_t TAR_BLUE = 0xFF0000, FIRE_RED = 0x0000FF, ABOVE_YELLOW = 0x00FFFF;
const int FOG_GREEN[3] = {0, 255, 0};

// The drawn pixels of each colour and the highest row of each (480: none).
struct Seen {
    int blue = 0, red = 0, yellow = 0, green = 0;
    int blueTop = 480, yellowTop = 480;
};

class TarPitGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        qvtest::LevelWorldData data;
        data.textures = true;
        data.extraObjects = {{TAR_MESH, qvtest::LevelWorld::QuadObjectEntry(3, 1, TAR_BLUE, 2)},
                             {FIRE_MESH, qvtest::LevelWorld::QuadObjectEntry(3, 1, FIRE_RED, 2)},
                             {Tar::FIRE_ABOVE_OBJECT, qvtest::LevelWorld::QuadObjectEntry(3, 1, ABOVE_YELLOW)}};
        qvtest::AddHeroAndWhatHeCarries(data.extraObjects);
        // Waypoint 0: the hero's start; 1: the pit, whose script brings the fog
        // in: green at once, from 0 to 10 m.
        MissionResource& r = data.missions[0].resource;
        ResWaypoint start, pit;
        start.type = WPT_HERO_START;
        start.x = pit.x = START_X;
        start.y = START_Y;
        pit.type = WAYPOINT_TAR;
        pit.y = PIT_Y;
        pit.props = {TAR_MESH, FIRE_MESH};
        pit.script = 0;
        pit.areaMode = AREA_CIRCLE;
        pit.radius1 = 100;
        r.waypoints = {start, pit};
        for (size_t i = 0; i < r.waypoints.size(); i++)
            r.waypoints[i].id = (int16_t)i;
        r.scripts = {MissionScript()
                         .Op(ACT_FOG, {(int16_t)FOG_GREEN[0], (int16_t)FOG_GREEN[1], (int16_t)FOG_GREEN[2], 256, 0, 256,
                                       FOG_FAR_TENS_OF_METRES, 256, 0})
                         .Build()};
        world = new qvtest::LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        for (int step : {0, 1, 2, 3, 4}) // the mission start
            ASSERT_EQ(level->InitMission(step), 0) << "step " << step;
        ASSERT_EQ(level->m_numTarpits, 1);
        pitTar = level->m_tars[0];
        ASSERT_NE(pitTar, nullptr);
        ASSERT_NE(level->pLib3D, nullptr);
    }
    void TearDown() override
    {
        glDisable(GL_FOG); // the fog stays on in GL, as between the game's frames
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        delete world;
    }

    // One level frame after the frame limiter's wait.
    void Step()
    {
        Osp::Base::Runtime::Thread::Sleep(STEP_MS);
        level->update();
    }
    // The level's whole frame, seen from the fixed camera, read back.
    Seen Draw()
    {
        qvtest::BeginLevelFrame(level->pLib3D, START_X, EYE_Y, EYE_Z, START_X, PIT_Y, 0);
        level->render();
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        const std::vector<qvtest::Rgba> px = qvtest::ReadRegion(0, 0, 800, 480);
        Seen s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const qvtest::Rgba& p = px[(size_t)y * 800 + x];
                const bool r = p.r >= 100, g = p.g >= 100, b = p.b >= 100;
                if (b && !r && !g) {
                    ++s.blue;
                    s.blueTop = y < s.blueTop ? y : s.blueTop;
                } else if (r && !g && !b) {
                    ++s.red;
                } else if (r && g && !b) {
                    ++s.yellow;
                    s.yellowTop = y < s.yellowTop ? y : s.yellowTop;
                } else if (g && !r && !b) {
                    ++s.green;
                }
            }
        return s;
    }

    qvtest::LevelWorld* world = nullptr;
    Level* level = nullptr;
    Tar* pitTar = nullptr;
};

TEST_F(TarPitGl, TheTarThenItsFiresAreDrawnAndItsScriptBringsInTheFog)
{
    // Appearing: the tar alone, and no fog (its two distances are the same).
    ASSERT_EQ(pitTar->m_state, Tar::STATE_APPEARING);
    const Seen appearing = Draw();
    EXPECT_GT(appearing.blue, 100);
    EXPECT_EQ(appearing.red + appearing.yellow, 0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    // Sticky once its first animation has played: still the tar alone.
    for (int f = 0; f < 10 && pitTar->m_state == Tar::STATE_APPEARING; f++)
        Step();
    ASSERT_EQ(pitTar->m_state, Tar::STATE_STICKY);
    const Seen sticky = Draw();
    EXPECT_EQ(sticky.blue, appearing.blue);
    EXPECT_EQ(sticky.red + sticky.yellow, 0);

    // With the hero more than 20 m away in x from its box's edges the pit is not
    // drawn (the box of a model whose frames are animated is the point itself).
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    const Vector3d home = hero->position;
    const int westEdge = START_X + pitTar->m_tarAnimation->m_boundingBox.minX;
    const int eastEdge = START_X + pitTar->m_tarAnimation->m_boundingBox.maxX;
    ASSERT_LE(westEdge, eastEdge);
    const struct {
        int heroX;
        bool drawn;
    } reach[] = {{eastEdge + Tar::DRAW_WINDOW, true},
                 {eastEdge + Tar::DRAW_WINDOW + 1, false},
                 {westEdge - Tar::DRAW_WINDOW, true},
                 {westEdge - Tar::DRAW_WINDOW - 1, false}};
    for (const auto& r : reach) {
        hero->position.x = r.heroX;
        EXPECT_EQ(Draw().blue, r.drawn ? sticky.blue : 0) << "hero at x " << r.heroX;
    }
    hero->position = home;

    // Set on fire (as a torch or burning arrow does): the fire on the tar covers
    // it, the fire above, 20 cm higher and larger, reaches above it.
    ASSERT_EQ(pitTar->StartBurning(), 0);
    ASSERT_TRUE(pitTar->IsBurning());
    const Seen burning = Draw();
    EXPECT_GT(burning.red, 0);
    EXPECT_GT(burning.yellow, sticky.blue / 2);
    EXPECT_LT(burning.yellowTop, sticky.blueTop) << "the fire above stands higher than the tar";
    EXPECT_LT(burning.blue, sticky.blue) << "the fires are drawn over the tar";

    // The pit's script has set the fog: linear, from 0 to 10 m, green; the
    // frame turns it on for what it draws from then on.
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat start = -1, end = -1, mode = 0, colour[4] = {};
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_MODE, &mode);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, (float)(FOG_FAR_TENS_OF_METRES * 1000));
    EXPECT_EQ((GLenum)mode, (GLenum)GL_LINEAR);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(colour[c], FOG_GREEN[c] / 256.0f, 0.01f) << "channel " << c;

    // The pit, 15 m from the eye, lies beyond the fog's end: the next frame
    // shows it in the fog's colour alone.
    Step();
    const Seen fogged = Draw();
    EXPECT_EQ(fogged.blue + fogged.red + fogged.yellow, 0);
    EXPECT_GE(fogged.green, burning.red + burning.yellow);
}

} // namespace
