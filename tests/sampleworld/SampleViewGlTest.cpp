// What the player sees of the sample level on the headless surface: the textures
// library and the opening movie load without an error, and each started mission,
// its placed blocks and actors drawn from behind the hero's start, fills the view
// with the ground below the horizon, lit, textured walls ahead and the sky above.
// With QV_SAMPLE_VIEW_DIR set,
// each view is saved there as a PNG to look at.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "Actors/CActor.h"
#include "Actors/Hero/CActorHero.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "CGameResource.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "Lib3DGL/Lib3DGL.h"
#include "MissionScriptBuilder.h"
#include "PngWriter.h"
#include "SampleWorld.h"
#include "SceneObject.h"
#include "Sprite.h"
#include "Video/VideoClip.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

const int EYE_BEHIND_CM = 350, EYE_HEIGHT_CM = 260, LOOK_AHEAD_CM = 900;
// Sprite slots: the HUD sheet and its icons, the first speaker face, level 1's first map.
enum { HUD_SLOT = 26, HUD_ICONS_SLOT = 77, FACE_SLOT = 44, MAP_SLOT = 79 };
// Where the game's on-screen stick sits.
enum { STICK_X = 120, STICK_Y = 360 };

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

// The colour the view is cleared to: where it still shows, nothing was drawn.
bool IsClear(const Rgba& p)
{
    return p.r == 40 && p.g == 60 && p.b == 90;
}

// The sample's sky: a pale blue-grey, bluer than it is red.
bool IsSky(const Rgba& p)
{
    return !IsClear(p) && p.b > p.r + 10 && p.b > 120;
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
        // One play frame: the hero takes its pose.
        cGame* game = world->game;
        if (!game->m_pInputJoystick)
            game->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
        CActorHero* hero = world->level->HeroActor();
        ASSERT_NE(hero, nullptr);
        hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
        hero->Update();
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
    // Ground fills the bottom of the view; the sky shows at the top, and no view
    // ends in the void.
    const Rgba ground = qvtest::ReadPixel(400, 450);
    EXPECT_FALSE(IsSky(ground));
    EXPECT_TRUE(IsSky(qvtest::ReadPixel(60, 5)));
    const std::vector<Rgba> top = qvtest::ReadRegion(0, 0, GlTestContext::WIDTH, 20);
    EXPECT_EQ(std::count_if(top.begin(), top.end(), IsClear), 0);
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

// Display pixel of the centre of a logical rectangle.
Rgba LogicalPixel(int x, int y)
{
    return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y));
}

bool Same(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_P(SampleView, TheHudTheMapAndTheSpeakerFaceDrawOverTheCourse)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    cGame* game = world->game;
    for (int slot : {(int)HUD_SLOT, (int)HUD_ICONS_SLOT, (int)FACE_SLOT, MAP_SLOT + GetParam()})
        game->nSpriteNeeded[slot] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    DrawFromStart();
    // The points each picture covers, as the scene has them.
    const int points[][2] = {{80, 250}, {445, 195}, {30, 90}, {20, 14}, {330, 16}};
    std::vector<Rgba> scene;
    for (const auto& p : points)
        scene.push_back(LogicalPixel(p[0], p[1]));

    Sprite* hud = game->pSprites[HUD_SLOT];
    hud->PaintFrame(0, 80, 250, 0);  // the stick's base and knob
    hud->PaintFrame(1, 80, 250, 0);
    hud->PaintFrame(3, 445, 195, 0); // jump, action and sword buttons at their centres
    hud->PaintFrame(9, 430, 270, 0);
    hud->PaintFrame(5, 355, 285, 0);
    hud->PaintFrame(15, 0, 0, 0);    // the health bar with three lives
    hud->PaintFrame(18, 40, 0, 0);
    for (int i = 0; i < 3; ++i)
        hud->PaintFrame(16, 36 + 22 * i, 11, 0);
    game->pSprites[FACE_SLOT]->PaintFrame(0, 0, 60, 0);
    game->pSprites[MAP_SLOT + GetParam()]->PaintFrame(0, 300, 10, 0);
    game->pSprites[HUD_ICONS_SLOT]->PaintFrame(0, 310, 20, 0); // the hero on the map
    g_lib3DGL->Flush2D();
    SaveView("hud" + std::to_string(GetParam()) + ".png");
    for (size_t i = 0; i < scene.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Same(LogicalPixel(points[i][0], points[i][1]), scene[i]));
    }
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
