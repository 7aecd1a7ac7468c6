// What the player sees of the sample level on the headless surface: the textures
// library and the opening movie load without an error, and each started mission,
// its placed blocks and actors drawn from behind the hero's start, fills the view
// with the ground below the horizon and lit, textured walls ahead. With QV_SAMPLE_VIEW_DIR set,
// each view is saved there as a PNG to look at.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <cstdlib>
#include <fstream>

#include "Actors/CActor.h"
#include "CGameResource.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "MissionScriptBuilder.h"
#include "PngWriter.h"
#include "SampleWorld.h"
#include "SceneObject.h"
#include "Video/VideoClip.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

const int EYE_BEHIND_CM = 350, EYE_HEIGHT_CM = 260, LOOK_AHEAD_CM = 900;

void SaveView(const std::string& name)
{
    const char* dir = std::getenv("QV_SAMPLE_VIEW_DIR");
    if (!dir)
        return;
    const std::vector<Rgba> pixels = qvtest::ReadRegion(0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT);
    datakit::PngImage png;
    png.width = GlTestContext::WIDTH;
    png.height = GlTestContext::HEIGHT;
    for (const Rgba& p : pixels)
        png.pixels.insert(png.pixels.end(), {p.r, p.g, p.b});
    const std::vector<uint8_t> bytes = datakit::BuildPng(png);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

bool IsSky(const Rgba& p)
{
    return p.r == 40 && p.g == 60 && p.b == 90;
}

class SampleView : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(GetParam()), 0);
        ASSERT_EQ(world->InitMission(), 0);
        lib = world->level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    // The blocks drawn from behind and above the hero's start, looking along the course.
    void DrawFromStart()
    {
        const CGameResource* res = world->level->GetGameResource();
        int sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < res->m_nWaypoints; ++i)
            if (res->m_waypoints[i].type == datakit::WPT_HERO_START) {
                sx = res->m_waypoints[i].x;
                sy = res->m_waypoints[i].y;
                sz = res->m_waypoints[i].z;
            }
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->getCamera()->setPos(sx - EYE_BEHIND_CM, sy, sz + EYE_HEIGHT_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(sx + LOOK_AHEAD_CM, sy, sz, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClearColor(40 / 255.0f, 60 / 255.0f, 90 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        Level* level = world->level;
        for (int i = 0; i < level->nInstances; ++i)
            level->pInstances[i]->Render(lib, SceneObject::RF_CULL);
        // The hero, the level objects and orbs, the pendulum and the supply box.
        for (int list : {ACTOR_TYPE_HERO, ACTOR_TYPE_LEVEL_OBJECT, ACTOR_TYPE_PENDUL, ACTOR_TYPE_SUPPLY_BOX})
            for (int i = 0; i < level->GetActorsCount(list); ++i)
                if (CActor* a = level->actors[list][i])
                    if (a->IsActive() == 1)
                        a->Render(lib);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    SampleWorld* world = nullptr;
    CLib3D* lib = nullptr;
};

TEST_P(SampleView, TheCourseFillsTheViewFromTheHeroStart)
{
    DrawFromStart();
    SaveView("mission" + std::to_string(GetParam()) + ".png");
    // Ground fills the bottom of the view; the sky shows at the top.
    const Rgba ground = qvtest::ReadPixel(400, 450);
    EXPECT_FALSE(IsSky(ground));
    EXPECT_TRUE(IsSky(qvtest::ReadPixel(60, 5)));
    // The ground is textured: its colour varies along a row.
    std::vector<Rgba> row = qvtest::ReadRegion(0, 440, 800, 1);
    int changes = 0;
    for (size_t i = 1; i < row.size(); ++i)
        changes += row[i].r != row[i - 1].r || row[i].g != row[i - 1].g;
    EXPECT_GT(changes, 20);
    // The scene stays well within the alpha list.
    EXPECT_LT(world->level->m_nAlphaMeshes, 64);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(BothMissions, SampleView, ::testing::Range(0, 2));

TEST(SampleMovie, TheOpeningMoviePlaysToItsEndWithoutAnError)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    VideoClip clip;
    char name[] = "/Res/game_intro_ds.mv";
    clip.Open(name, 0);
    int frames = 0;
    while (!clip.HasFinished() && frames < 100) {
        clip.Render(0, 0);
        ++frames;
    }
    EXPECT_TRUE(clip.HasFinished());
    EXPECT_GE(frames, 10);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace
