// The disguise change on a real headless context: an undressable NPC's death
// puts the change on the game's stack, the screen darkens for 17 updates, the
// hero takes the victim's clothes at the darkest point and the victim fades out,
// then the screen brightens for 17 updates and the state pops; the overlay's
// darkness read back from the frame; and the render pass marking the NPCs near
// the hero as the ones that live.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <memory>

#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GameStates/GS_ChangeClothes.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "NpcWorld.h"

using namespace qvtest;
typedef HumanState H;

namespace {

int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

class NpcDisguise : public ::testing::Test {
protected:
    std::unique_ptr<NpcWorld> world;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareGl());
        ASSERT_NO_FATAL_FAILURE(PrepareBatcher());
        world = std::make_unique<NpcWorld>();
        ASSERT_TRUE(world->ok());
        world->Place(Fx(100), Fx(1000), 0, 0);
    }
    void TearDown() override
    {
        cGame* game = world ? world->game() : nullptr;
        while (game && game->CurrentState())
            game->PopState();
        // The level frames ran on a clock that stood still: full speed again.
        if (world && world->level())
            world->level()->SetSlowMotionTarget(100, 1);
    }
};

TEST_F(NpcDisguise, UndressedVictimsClothesGoToTheHeroAtTheDarkestPoint)
{
    cGame* game = world->game();
    Level* level = world->level();
    CActorHero* hero = world->hero;
    level->update(); // the level's first frame only counts itself
    CActorHuman* victim = world->AddNpc(CActorHuman::WP_GUARD, 1);
    ASSERT_NE(victim, nullptr);
    victim->position.Init(300, 1000, 0);
    victim->m_IsVisible = 1;
    victim->addActorFlag(ACTOR_FLAG_UNDRESSABLE);
    const int look = victim->m_appearence;
    ASSERT_NE(look, hero->m_appearence);
    hero->m_victim = victim;

    victim->ActionBeginDeathSeq(64, 0);
    for (int i = 0; i < 100 && !game->CurrentState(); ++i)
        victim->Update();
    GS_ChangeClothes* change = dynamic_cast<GS_ChangeClothes*>(game->CurrentState());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->m_pVictim, victim);
    EXPECT_FALSE(victim->getActorFlag(ACTOR_FLAG_UNDRESSABLE));
    EXPECT_EQ(victim->GetState(), H::DIE);

    // A message shown meanwhile cannot be skipped.
    level->m_isMessageActive = 1;
    level->m_bMsgSkippable = 1;
    level->m_skipMessageTimer = 30;
    for (int i = 0; i < 16; ++i)
        change->Update();
    EXPECT_EQ(level->m_bMsgSkippable, 0);
    EXPECT_EQ(level->m_skipMessageTimer, 0);
    level->m_isMessageActive = 0;
    EXPECT_EQ(change->m_nBrightness, GS_ChangeClothes::DARKEST);
    EXPECT_EQ(change->m_nState, GS_ChangeClothes::STATE_DARKENING);
    EXPECT_NE(hero->m_appearence, look);

    change->Update();
    EXPECT_EQ(change->m_nState, GS_ChangeClothes::STATE_BRIGHTENING);
    EXPECT_EQ(hero->m_appearence, look);
    EXPECT_EQ(hero->m_startMesh, g_clothes_table[look].mesh_start);
    EXPECT_EQ(hero->m_endMesh, g_clothes_table[look].mesh_start + g_clothes_table[look].mesh_num);
    EXPECT_EQ(hero->m_victim, nullptr);
    EXPECT_EQ(hero->m_state, ZabrinState::IDLE);
    EXPECT_EQ(victim->GetState(), H::FADE_DIE);
    EXPECT_LT(victim->m_transparencyValue, CActor::FADE_OPAQUE) << "the one level frame ran";

    for (int i = 0; i < 16; ++i)
        change->Update();
    EXPECT_EQ(change->m_nBrightness, 0);
    EXPECT_EQ(game->CurrentState(), change);
    change->Update();
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST_F(NpcDisguise, OverlayDarkensTheFrameFifteenLevelsPerStep)
{
    cGame* game = world->game();
    Level* level = game->pLevel;
    // The overlay alone, over a white frame.
    game->pLevel = nullptr;
    GS_ChangeClothes change(nullptr);
    struct Step {
        int brightness, expected;
    };
    for (Step s : {Step{-16, 15}, Step{-8, 135}, Step{0, 255}}) {
        SCOPED_TRACE(s.brightness);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        change.m_nBrightness = s.brightness;
        change.Render();
        g_lib3DGL->Flush2D();
        const Rgba p = ReadPixel(DisplayX(240), DisplayY(160));
        EXPECT_NEAR(p.r, s.expected, 2);
        EXPECT_NEAR(ReadPixel(DisplayX(2), DisplayY(318)).g, s.expected, 2) << "the whole screen";
        EXPECT_EQ(g_lib3DGL->m_nColor2D, 0xFFFFFFFFu);
    }
    game->pLevel = level;
}

TEST_F(NpcDisguise, RenderPassMarksTheNpcsWithin1600CmOfTheHeroInX)
{
    Level* level = world->level();
    CActorHuman* near = world->AddNpc(CActorHuman::WP_GUARD, 0);
    CActorHuman* far = world->AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_TRUE(near && far);
    near->position.Init(100 + 1600, 1000, 0);
    far->position.Init(100 + 1601, 1000, 0);
    far->m_IsVisible = 1;
    level->render();
    EXPECT_EQ(near->m_IsVisible, 1);
    EXPECT_EQ(far->m_IsVisible, 0);

    // The far one is frozen, the near one lives.
    near->ActionWait(1, 10);
    far->ActionWait(1, 10);
    near->Update();
    far->Update();
    EXPECT_EQ(near->crtTime, 1);
    EXPECT_EQ(far->crtTime, 0);
}

} // namespace
