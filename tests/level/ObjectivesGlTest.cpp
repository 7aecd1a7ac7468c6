// The objective arrow on the headless surface: it stands ahead of the camera and
// points from the hero toward the marked point, so a mark to the right, left,
// ahead or behind turns it that way on screen. Also: when it is drawn at all.
#include <gtest/gtest.h>
#include <cstring>
#include <GLES/gl.h>

#include "CPlayerProfile.h"
#include "FakeLevelHero.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "ObjectWriter.h"
#include "SceneObject.h"

using leveltest::FakeLevelHero;

namespace {

enum { ARROW_MODEL = 1300 };

// A flat arrow shaft in its x-z plane: 40 wide, from its origin 200 along +z
// (the direction it points to), both sides drawn.
std::vector<uint8_t> ArrowModel()
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 4;
    m.flags = 3;
    datakit::MorphFace f[4];
    f[0].v1 = 0; f[0].v2 = 1; f[0].v3 = 2;
    f[1].v1 = 0; f[1].v2 = 2; f[1].v3 = 3;
    f[2].v1 = 2; f[2].v2 = 1; f[2].v3 = 0;
    f[3].v1 = 3; f[3].v2 = 2; f[3].v3 = 0;
    m.faces = {f[0], f[1], f[2], f[3]};
    o.meshes.push_back(m);
    datakit::MorphAnimation an;
    an.frames.push_back({0, 0, 0, -20, 0, 0, 20, 0, 0, 20, 0, 200, -20, 0, 200});
    o.animations.push_back(an);
    return datakit::WriteMorphObject(o);
}

struct Centroid {
    int count = 0;
    int x = 0, y = 0;
};

class ObjectivesGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        qvtest::LevelWorldData data;
        data.textures = true;
        data.extraObjects.push_back({ARROW_MODEL, ArrowModel()});
        world = new qvtest::LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
        // The shaft in place of the mission's arrow model.
        delete level->m_objective_arrow;
        level->m_objective_arrow = new StaticSceneObject(ARROW_MODEL, 0);
        ASSERT_EQ(level->m_objective_arrow->Load(ARROW_MODEL, true), 0);
        world->game->m_pPlayerProfile->m_hintsOn = 1;
        hero.position = Vector3d(0, 0, 0);
        level->SetHero(&hero);
        // The camera south of the hero, above it, looking down to the north.
        CCamera* cam = lib->getCamera();
        cam->setPos(0, -600, 500, IPARAM::IMMEDIATE, 0);
        cam->lookAt(0, 400, 0, IPARAM::IMMEDIATE, 0);
        cam->updateMatrix();
    }
    void TearDown() override
    {
        level->SetHero(nullptr);
        delete world;
    }
    // One clamped icon marking `target`, shown at the screen centre for 30 frames.
    void Mark(const Vector3d& target, int timer = 30)
    {
        level->m_activeObjectives = 1;
        level->objectiveX[0] = target.x;
        level->objectiveY[0] = target.y;
        level->objectiveZ[0] = target.z;
        level->objectiveIconFrame[0] = 0; // no icon model: the arrow alone
        level->objectiveDrawFrame[0] = Level::ICON_CLAMPED;
        level->objectivePX[0] = 240;
        level->objectivePY[0] = 160;
        level->objectiveTimer[0] = timer;
        level->m_objective_timer = 0;
    }
    // Draws the objectives and returns the centre of the lit pixels, relative to
    // the screen centre (display pixels, y down).
    Centroid Draw()
    {
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->BeginRendering(480, 320, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        level->DrawObjectives3D();
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        std::vector<qvtest::Rgba> px = qvtest::ReadRegion(0, 0, 800, 480);
        Centroid c;
        long long sx = 0, sy = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const qvtest::Rgba& p = px[y * 800 + x];
                if (p.r || p.g || p.b) {
                    ++c.count;
                    sx += x;
                    sy += y;
                }
            }
        if (c.count) {
            c.x = (int)(sx / c.count) - 400;
            c.y = (int)(sy / c.count) - 240;
        }
        return c;
    }

    qvtest::LevelWorld* world = nullptr;
    Level* level = nullptr;
    CLib3D* lib = nullptr;
    FakeLevelHero hero;
};

TEST_F(ObjectivesGl, ArrowPointsTowardTheMark)
{
    struct Case {
        const char* what;
        Vector3d target;
        int minX, maxX, minY, maxY; // bounds of the lit centre
    } const cases[] = {
        {"right", Vector3d(3000, 500, 0), 10, 400, -400, 400},
        {"left", Vector3d(-3000, 500, 0), -400, -10, -400, 400},
        {"ahead", Vector3d(300, 3000, 0), -400, 400, -400, -5},
        {"behind", Vector3d(300, -3000, 0), -400, 400, 5, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark(c.target);
        Centroid got = Draw();
        ASSERT_GT(got.count, 20);
        EXPECT_GE(got.x, c.minX);
        EXPECT_LE(got.x, c.maxX);
        EXPECT_GE(got.y, c.minY);
        EXPECT_LE(got.y, c.maxY);
    }
}

TEST_F(ObjectivesGl, ArrowStandsTowardTheClampedIcon)
{
    // The same mark ahead, its icon held at each screen edge: the arrow moves
    // toward that edge, turned by the view's angles.
    struct Case {
        const char* what;
        int px, py;
        int minX, maxX, minY, maxY;
    } const cases[] = {
        {"right edge", 440, 160, 150, 400, -60, 60},
        {"left edge", 40, 160, -400, -150, -60, 60},
        {"top edge", 240, 30, -60, 60, -240, -100},
        {"bottom edge", 240, 290, -60, 60, 100, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark(Vector3d(0, 3000, 0));
        level->objectivePX[0] = c.px;
        level->objectivePY[0] = c.py;
        Centroid got = Draw();
        ASSERT_GT(got.count, 20);
        EXPECT_GE(got.x, c.minX);
        EXPECT_LE(got.x, c.maxX);
        EXPECT_GE(got.y, c.minY);
        EXPECT_LE(got.y, c.maxY);
    }
}

TEST_F(ObjectivesGl, ArrowOnlyForAMarkOffScreenForThirtyFramesWithHints)
{
    Mark(Vector3d(3000, 500, 0), 29);
    EXPECT_EQ(Draw().count, 0);
    Mark(Vector3d(3000, 500, 0));
    level->objectiveDrawFrame[0] = 0; // on screen
    EXPECT_EQ(Draw().count, 0);
    Mark(Vector3d(3000, 500, 0));
    world->game->m_pPlayerProfile->m_hintsOn = 0;
    EXPECT_EQ(Draw().count, 0);
    world->game->m_pPlayerProfile->m_hintsOn = 1;
    EXPECT_GT(Draw().count, 0);
    // Shared objects never ask to be saved.
    EXPECT_FALSE(level->m_objective_arrow->getObjectFlag(SceneObject::FLAG_NEEDS_SAVE));
}

TEST_F(ObjectivesGl, IconsAreClampedToTheScreenAndMarked)
{
    lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
    lib->BeginRendering(480, 320, false); // the view the frame draws with
    // A mark far to the left and below the camera's view.
    level->AddObjectiveIconOnScreen(-5000, -500, 0, 6, 1);
    // One straight ahead.
    level->AddObjectiveIconOnScreen(0, 400, 0, 6, 1);
    level->ComputeObjectivesScreenPositions();
    EXPECT_EQ(level->objectivePX[0], 40);
    EXPECT_EQ(level->objectiveDrawFrame[0], 6 | Level::ICON_CLAMPED);
    EXPECT_EQ(level->objectiveDrawFrame[1], 6);
    EXPECT_NEAR(level->objectivePX[1], 240, 2);
    EXPECT_NEAR(level->objectivePY[1], 160, 2);
}

TEST_F(ObjectivesGl, TheOrthoSetUpAndThePromptsPopInFillDrawNothing)
{
    Mark(Vector3d(3000, 500, 0));
    const Centroid before = Draw();
    ASSERT_GT(before.count, 20);
    const std::vector<qvtest::Rgba> picture = qvtest::ReadRegion(0, 0, 800, 480);
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    level->InitialiseOrthoMode();
    level->Fill2DTexture(nullptr, 0, 0, 480, 320, 0, 0, 64, 64, 0xFF, 0xFF, 0xFF, 31);
    glFinish();
    const std::vector<qvtest::Rgba> after = qvtest::ReadRegion(0, 0, 800, 480);
    ASSERT_EQ(after.size(), picture.size());
    EXPECT_EQ(memcmp(after.data(), picture.data(), after.size() * sizeof(qvtest::Rgba)), 0) << "not a pixel changed";
    GLfloat projectionAfter[16], modelviewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projectionAfter[i], projection[i]) << i;
        EXPECT_EQ(modelviewAfter[i], modelview[i]) << i;
    }
}

} // namespace
