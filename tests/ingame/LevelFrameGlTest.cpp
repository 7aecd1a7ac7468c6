// The level's frame on the headless surface: the fog moves step by step to its
// new colour and intensities, and while the hero dies a black veil thickens over
// 30 frames; once the hero lives again the veil is gone.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Actors/Hero/CActorHero.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "HeroWorld.h"
#include "Level/Level.h"
#include "Lib3D/Lib3D.h"
#include "Lib3DGL/Lib3DGL.h"

namespace {

class LevelFrameGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        hw = new qvtest::HeroWorld();
        ASSERT_TRUE(hw->ok());
        level = hw->level();
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete hw; }
    // One frame of the level drawn over a white screen.
    void FrameOverWhite()
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->render();
        g_lib3DGL->Flush2D();
    }
    int FogChannel(int shift) const { return (int)((lib->opengl_fog >> shift) & 0xFF); }

    qvtest::HeroWorld* hw = nullptr;
    Level* level = nullptr;
    CLib3D* lib = nullptr;
};

TEST_F(LevelFrameGl, TheFogMovesToItsNewColourOneStepAFrame)
{
    // Over 3 frames: red up from 0 to 0x90, blue down from 0xFF to 0, the first
    // intensity from 0 to 400; each step rounds toward zero.
    lib->m_total_steps = 3;
    lib->m_current_step = 0;
    lib->m_initial_color = (int)0xFF0000FF;
    lib->m_desired_color = (int)0xFF900000;
    lib->m_first_intensity = 0;
    lib->m_desired_first_intensity = 400;
    const struct {
        int red, blue, intensity;
    } steps[] = {{0x30, 0xAA, 133}, {0x60, 0x55, 266}, {0x90, 0x00, 400}};
    for (int f = 0; f < 3; f++) {
        FrameOverWhite();
        EXPECT_EQ(FogChannel(16), steps[f].red) << "frame " << f + 1;
        EXPECT_EQ(FogChannel(0), steps[f].blue) << "frame " << f + 1;
        EXPECT_EQ(lib->m_current_first_intensity, steps[f].intensity) << "frame " << f + 1;
    }
    EXPECT_EQ(lib->m_initial_color, lib->m_desired_color) << "the last step makes the goal the start";
    EXPECT_EQ(lib->m_first_intensity, 400);
    FrameOverWhite();
    EXPECT_EQ(lib->m_current_step, 3);
    EXPECT_EQ(FogChannel(16), 0x90);
}

TEST_F(LevelFrameGl, ADyingHeroDarkensTheScreenOver30Frames)
{
    const int cornerX = qvtest::DisplayX(4), cornerY = qvtest::DisplayY(316);
    hw->hero->m_state = ZabrinState::DEAD;
    level->deathCounter = 16;
    FrameOverWhite();
    EXPECT_EQ(level->deathCounter, 15);
    // Alpha 15 x 255 / 30 = 127 of black over white.
    EXPECT_NEAR(qvtest::ReadPixel(cornerX, cornerY).r, 128, 2);
    level->deathCounter = 1;
    FrameOverWhite();
    EXPECT_EQ(level->deathCounter, 0);
    EXPECT_LE(qvtest::ReadPixel(cornerX, cornerY).r, 1) << "black at the end";

    hw->hero->m_state = ZabrinState::IDLE;
    FrameOverWhite();
    EXPECT_EQ(level->deathCounter, 30);
    EXPECT_EQ(qvtest::ReadPixel(cornerX, cornerY).r, 255);
}

} // namespace
