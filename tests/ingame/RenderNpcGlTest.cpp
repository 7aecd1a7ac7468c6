// The level's frame draws NPCs only near the hero in x: one 1600 cm away is shown
// and marked visible, one 1601 cm away is neither; an inactive one never is.
// While a cutscene plays its bound characters are drawn wherever they stand; an
// NPC the hero's hook pulled down lies under the dizzy stars, drawn beside its
// head while its dizziness lasts; a guard the hero aims the crossbow at has the
// reticle drawn over him at the end of the aiming line.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "Lib3D/Lib3D.h"
#include "Lib3DGL/Lib3DGL.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"
#include "QueuedQuads.h"
#include "osp/Base.h"

namespace {

using namespace datakit;

enum { W = 800, H = 480, FRAME_MS = 47 };

// The level's whole frame seen from `eye` toward `at` (cm), read back.
std::vector<qvtest::Rgba> DrawnFrom(Level* level, const Vector3d& eye, const Vector3d& at)
{
    qvtest::BeginLevelFrame(level->pLib3D, eye.x, eye.y, eye.z, at.x, at.y, at.z);
    level->render();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    return qvtest::ReadRegion(0, 0, W, H);
}

int Lit(const std::vector<qvtest::Rgba>& px)
{
    return (int)std::count_if(px.begin(), px.end(), [](const qvtest::Rgba& p) { return p.r || p.g || p.b; });
}

// The pixels the level's dizzy stars add to a frame of the NPC seen from 4 m
// in front of it and 2.5 m up, looking at a point `lookAtHeight` cm above its
// feet: their count and where their middle lies (display pixels).
struct StarPixels {
    int count = 0;
    int x = 0;
    int y = 0;
};

StarPixels StarsDrawnOver(Level* level, const CActorHuman* npc, int lookAtHeight)
{
    StaticSceneObject* stars = level->m_dizzy_stars;
    const Vector3d eye(npc->position.x, npc->position.y - 400, 250),
        at(npc->position.x, npc->position.y, npc->position.z + lookAtHeight);
    const std::vector<qvtest::Rgba> with = DrawnFrom(level, eye, at);
    level->m_dizzy_stars = nullptr;
    const std::vector<qvtest::Rgba> without = DrawnFrom(level, eye, at);
    level->m_dizzy_stars = stars;
    StarPixels s;
    long long sumX = 0, sumY = 0;
    for (int i = 0; i < W * H; ++i)
        if (with[i].r != without[i].r || with[i].g != without[i].g || with[i].b != without[i].b) {
            ++s.count;
            sumX += i % W;
            sumY += i / W;
        }
    if (s.count) {
        s.x = (int)(sumX / s.count);
        s.y = (int)(sumY / s.count);
    }
    return s;
}

TEST(RenderNpc, OnlyNpcsWithin1600CmOfTheHeroInXAreDrawn)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::NpcWorld world;
    ASSERT_TRUE(world.ok());
    Level* level = world.level();
    ASSERT_NE(level->pLib3D, nullptr);
    world.hero->position.Init(1000, 500, 0);
    struct Case {
        const char* what;
        int dx;
        bool active;
        bool visible;
    } cases[] = {
        { "1600 cm ahead", 1600, true, true },
        { "1600 cm behind", -1600, true, true },
        { "1601 cm ahead", 1601, true, false },
        { "1601 cm behind", -1601, true, false },
        { "inactive beside the hero", 10, false, false },
    };
    CActorHuman* npcs[5] = {};
    for (int i = 0; i < 5; ++i) {
        npcs[i] = world.AddNpc(2, 0);
        ASSERT_NE(npcs[i], nullptr);
        npcs[i]->position.Init(1000 + cases[i].dx, 500, 0);
        if (!cases[i].active)
            npcs[i]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        npcs[i]->m_IsVisible = cases[i].visible ? 0 : 1; // the frame must set it
    }
    level->render();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(npcs[i]->m_IsVisible != 0, cases[i].visible) << cases[i].what;
}

// The mission's script 0 plays cutscene 0, which places the NPC of initial
// waypoint 7 at waypoint 1, 17.5 m from the hero in x, and holds there.
TEST(RenderNpc, ACutscenesCharactersAreDrawnWhereverTheyStand)
{
    enum { HERO_X = 100, FAR_X = 1850, ROW_Y = 1000, NPC_WAYPOINT = 7 };
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    MissionResource resource;
    resource.waypoints = {TriggerWaypoint(HERO_X, ROW_Y, 0, AREA_CIRCLE, 10, 0, TRIG_DISABLED, -1),
                          TriggerWaypoint(FAR_X, ROW_Y, 0, AREA_CIRCLE, 10, 0, TRIG_DISABLED, -1)};
    resource.waypoints[1].children = {{0, 0, 0, 0}};
    for (size_t i = 0; i < resource.waypoints.size(); i++)
        resource.waypoints[i].id = (int16_t)i;
    resource.cutscenes = {CutsceneBuilder()
                              .Actor(10, 1, NPC_WAYPOINT)
                              .Action(CS_ACTOR, CS_ACTOR_PLACE, 1, CS_FOLLOW, 0, {0, 1, 0})
                              .Pause(3, CS_FOLLOW, 800)
                              .Build()};
    resource.scripts = {MissionScript().Cutscene(0, 0).Build()};
    qvtest::NpcWorld world(&resource);
    ASSERT_TRUE(world.ok());
    Level* level = world.level();
    ASSERT_NE(level->pLib3D, nullptr);
    world.Place(HERO_X * 65536 / 100, ROW_Y * 65536 / 100, 0, 0);
    CActorHuman* npc = world.AddNpc(2, 0);
    ASSERT_NE(npc, nullptr);
    npc->m_initialWaypointID = NPC_WAYPOINT;
    npc->position.Init(FAR_X, ROW_Y, 0);
    const Vector3d eye(FAR_X, ROW_Y - 500, 150), at(FAR_X, ROW_Y, 100);

    // Out of the hero's reach in x, he is neither drawn nor marked visible.
    EXPECT_EQ(Lit(DrawnFrom(level, eye, at)), 0);
    EXPECT_EQ(npc->m_IsVisible, 0);

    level->m_cutsceneMgr.SetLevel(level);
    level->RunScript(0, 0, 0);
    ASSERT_TRUE(level->IsCutscenePlaying());
    ASSERT_EQ(level->m_cutsceneMgr.m_pCharacters[0], npc);
    EXPECT_EQ(npc->position.x, FAR_X);
    npc->m_IsVisible = 0; // the frame must set it
    const int shown = Lit(DrawnFrom(level, eye, at));
    EXPECT_GT(shown, W * H / 50) << "a figure 5 m away";
    EXPECT_EQ(npc->m_IsVisible, 1);

    // An inactive character is left out.
    npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(Lit(DrawnFrom(level, eye, at)), 0);
}

// Where the star tests stand the hero and their NPC (cm): the NPC 5 m north.
enum { STARS_HERO_X = 1000, STARS_HERO_Y = 400, STARS_NPC_Y = 900 };

void PlaceHeroSouthOfTheStars(qvtest::NpcWorld& world)
{
    ASSERT_TRUE(world.ok());
    ASSERT_NE(world.level()->pLib3D, nullptr);
    ASSERT_NE(world.level()->m_dizzy_stars, nullptr);
    world.Place(STARS_HERO_X * 65536 / 100, STARS_HERO_Y * 65536 / 100, 0, 0);
}

// The NPC is pulled toward the hero with each heading in turn; the stars are
// the pixels the frame loses when the level has none.
TEST(RenderNpc, AnNpcPulledDownByTheHookLiesUnderStarsBesideItsHeadWhileDizzy)
{
    enum { MOST_FRAMES = 200, DIZZY_FRAMES = 40, MIN_STARS = 50 };
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::NpcWorld world;
    ASSERT_NO_FATAL_FAILURE(PlaceHeroSouthOfTheStars(world));
    Level* level = world.level();

    for (int pull : {1024, 3072}) {
        SCOPED_TRACE(pull);
        CActorHuman* npc = world.AddNpc(2, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(STARS_HERO_X, STARS_NPC_Y, 0);
        npc->ActionGPHookPool(pull);
        ASSERT_EQ(npc->m_state, HumanState::PUSHED_FALL);
        int dizzy = 0, starsAfter = 0;
        bool besideTheHead = true;
        for (int f = 0; f < MOST_FRAMES && npc->m_state == HumanState::PUSHED_FALL; ++f) {
            Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
            level->update();
            const StarPixels drawn = StarsDrawnOver(level, npc, 0);
            if (npc->m_timer == 0) {
                starsAfter += drawn.count;
                continue;
            }
            ++dizzy;
            // Drawn round the point 70 cm ahead of the body's heading and 50 cm
            // up, turned as it lies: nearer that point than its mirror behind.
            ASSERT_GE(drawn.count, MIN_STARS) << "frame " << f;
            Vector3d ahead(0, 70, 50), behind(0, -70, 50);
            ahead.RotateZ(npc->dir);
            behind.RotateZ(npc->dir);
            ahead += npc->position;
            behind += npc->position;
            int ax = 0, ay = 0, bx = 0, by = 0;
            level->pLib3D->GetScreenPosition(ahead.x, ahead.y, ahead.z, &ax, &ay);
            level->pLib3D->GetScreenPosition(behind.x, behind.y, behind.z, &bx, &by);
            if (std::abs(drawn.x - qvtest::DisplayX(ax)) >= std::abs(drawn.x - qvtest::DisplayX(bx)))
                besideTheHead = false;
        }
        EXPECT_GE(dizzy, DIZZY_FRAMES - 1) << "the 40 frames of dizziness";
        EXPECT_LE(dizzy, DIZZY_FRAMES + 1);
        EXPECT_TRUE(besideTheHead);
        EXPECT_EQ(starsAfter, 0) << "no stars once the dizziness is over";
        npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    }
}

TEST(RenderNpc, AnUnbalancedNpcReelsUnderStarsAboveItsHeadUntilItRecovers)
{
    enum { REEL_FRAMES = 61, AFTER_FRAMES = 10, MIN_STARS = 50 };
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::NpcWorld world;
    ASSERT_NO_FATAL_FAILURE(PlaceHeroSouthOfTheStars(world));
    Level* level = world.level();
    CActorHuman* npc = world.AddNpc(2, 0);
    ASSERT_NE(npc, nullptr);
    npc->position.Init(STARS_HERO_X, STARS_NPC_Y, 0);
    // What a guard knocked off balance by a blow does once its hit has played.
    npc->ActionUnbalanced();
    ASSERT_EQ(npc->m_state, HumanState::COMBAT_UNBALANCED);
    int reeling = 0, after = 0, starsAfter = 0;
    bool overTheHead = true;
    while (after < AFTER_FRAMES && reeling <= REEL_FRAMES) {
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        level->update();
        const StarPixels drawn = StarsDrawnOver(level, npc, 120);
        if (npc->m_state != HumanState::COMBAT_UNBALANCED) {
            starsAfter += drawn.count;
            ++after;
            continue;
        }
        ++reeling;
        ASSERT_GE(drawn.count, MIN_STARS) << "frame " << reeling;
        // Round the top of its head, not at its feet, whichever way it faces.
        int hx = 0, hy = 0, fx = 0, fy = 0;
        level->pLib3D->GetScreenPosition(npc->position.x, npc->position.y, npc->position.z + 170, &hx, &hy);
        level->pLib3D->GetScreenPosition(npc->position.x, npc->position.y, npc->position.z, &fx, &fy);
        if (std::abs(drawn.y - qvtest::DisplayY(hy)) >= std::abs(drawn.y - qvtest::DisplayY(fy)))
            overTheHead = false;
    }
    EXPECT_GE(reeling, REEL_FRAMES - 1) << "its 60 frames off balance";
    EXPECT_LE(reeling, REEL_FRAMES);
    EXPECT_TRUE(overTheHead);
    EXPECT_EQ(starsAfter, 0) << "no stars once it has recovered";
}

TEST(RenderNpc, AimingTheCrossbowDrawsTheReticleOverTheGuard)
{
    enum { HERO_X = 1000, HERO_Y = 1500, GUARD_AHEAD = 1000, RETICLE_PX = 16, DOT_PX = 4, FRAMES = 100 };
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::NpcWorld world;
    ASSERT_TRUE(world.ok());
    Level* level = world.level();
    cGame* game = world.game();
    ASSERT_NE(level->pLib3D, nullptr);
    game->nCurrentLevel = 9; // a level that hands out the crossbow
    world.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
    CActorHero& hero = *world.hero;
    CActorHuman* guard = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(guard, nullptr);
    guard->position.Init(HERO_X, HERO_Y - GUARD_AHEAD, 0); // ahead of heading 0
    // The marks' sprite: reticles of five sizes (frames 0 to 4, and 6 to 10 on a
    // target in the line of fire), the aiming line's dot (5 and 11).
    std::vector<std::pair<int, int>> sizes;
    for (int k = 0; k < 12; ++k)
        sizes.push_back(k % 6 == 5 ? std::make_pair((int)DOT_PX, (int)DOT_PX)
                                   : std::make_pair((int)RETICLE_PX, (int)RETICLE_PX));
    if (!game->pSprites)
        game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
    game->pSprites[Level::SPRITE_SLOT_TARGET] = leveltest::SizedSprite(*world.world(), sizes);

    // The frame as the game draws it (which marks the guard seen), its 2D marks
    // flushed, seen from behind and above the hero (the aiming line starts at his
    // chest on screen, inside the margins its dots keep to).
    auto drawn = [&]() {
        g_lib3DGL->ClearQuads();
        qvtest::BeginLevelFrame(level->pLib3D, HERO_X, HERO_Y + 700, 400, HERO_X, HERO_Y - GUARD_AHEAD / 2, 100);
        level->render();
        g_lib3DGL->Flush2D();
        return qvtest::ReadRegion(0, 0, W, H);
    };
    hero.m_weaponNumUses[CActorHero::WEAPON_CROSSBOW] = 2;
    qvtest::HeroInput take;
    take.keysPressed = take.keysCurrent = KEY_TOGGLE_CROSSBOW;
    drawn();
    world.SetInput(take);
    world.Play(1);
    world.SetInput(qvtest::HeroInput());
    for (int f = 0; f < FRAMES && hero.m_state != ZabrinState::CROSSBOW_IDLE; ++f)
        world.Play(1);
    ASSERT_EQ(hero.m_state, ZabrinState::CROSSBOW_IDLE);
    ASSERT_EQ(level->m_pickedActor, guard);

    // With and without the marks' sprite: the marks are the pixels that differ.
    const std::vector<qvtest::Rgba> with = drawn();
    Sprite* marks = game->pSprites[Level::SPRITE_SLOT_TARGET];
    game->pSprites[Level::SPRITE_SLOT_TARGET] = nullptr;
    const std::vector<qvtest::Rgba> without = drawn();
    game->pSprites[Level::SPRITE_SLOT_TARGET] = marks;
    int changed = 0;
    for (int i = 0; i < W * H; ++i)
        changed += with[i].r != without[i].r || with[i].g != without[i].g || with[i].b != without[i].b;
    ASSERT_EQ(level->m_targetActor, guard) << "the guard in the line of fire";
    // The reticle covers its square from the guard's screen point down and right.
    const int x0 = qvtest::DisplayX(level->m_targetDX), y0 = qvtest::DisplayY(level->m_targetDY);
    const int side = RETICLE_PX * 480 / 320;
    int reticle = 0;
    for (int y = y0 + 1; y < y0 + side - 1 && y < H; ++y)
        for (int x = x0 + 1; x < x0 + side - 1 && x < W; ++x) {
            const qvtest::Rgba &a = with[(size_t)y * W + x], &b = without[(size_t)y * W + x];
            reticle += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(reticle, (side - 2) * (side - 2) * 9 / 10) << "the reticle at " << level->m_targetDX << ","
                                                        << level->m_targetDY;
    EXPECT_GT(changed, reticle) << "and the aiming line's dots";
}

} // namespace
