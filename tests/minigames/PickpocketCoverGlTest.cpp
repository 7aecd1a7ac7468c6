// The pickpocketing cover drawn for real on the headless context: the brush clears
// the cover's alpha in the render target where a finger scrubs, and the cover over
// the screen hides the field except there (and above the time bar's strip).
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "GlTestContext.h"
#include "Lib3D/Texture.h"
#include "Lib3D/UpdatableTexture.h"
#include "PickpocketTestSupport.h"

using namespace minigametest;
using qvtest::DisplayX;
using qvtest::DisplayY;
using qvtest::ReadPixel;

namespace {

enum { BRUSH = 64, BRUSH_RADIUS = 24, TARGET = 512 };

// A brush texture that clears a disc in the middle of its 64x64 square.
GLuint BrushTexture()
{
    std::vector<uint8_t> pixels(BRUSH * BRUSH * 4, 0);
    for (int y = 0; y < BRUSH; y++)
        for (int x = 0; x < BRUSH; x++) {
            const int dx = x - BRUSH / 2, dy = y - BRUSH / 2;
            pixels[(y * BRUSH + x) * 4 + 3] = dx * dx + dy * dy < BRUSH_RADIUS * BRUSH_RADIUS ? 0 : 255;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, BRUSH, BRUSH, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

TEST_F(PickpocketField, ScrubbingClearsTheCoverUnderTheFingerAndNowhereElse)
{
    LoadFields({{Bag(), Key(150, 150)}});
    CUpdatableTexture target(TARGET, TARGET);
    ASSERT_TRUE(target.IsComplete());
    TTexture brush(0);
    brush.m_glTextureName = BrushTexture();
    TTexture* brushSlot = &brush;
    // The minigame takes the game's shared target and clears the cover to black.
    game->m_renderToTex = &target;
    state = new CPickpocketMiniGame(0, 0, nullptr, nullptr, CPickpocketMiniGame::START_TIME, 0);
    ASSERT_EQ(state->init(), CPickpocketMiniGame::FIELD_OK);
    game->m_renderToTex = nullptr;
    EXPECT_EQ(state->m_overlayMask, &target);
    state->m_largeMask = &brushSlot;
    state->UpdateOverlayMask(240, 160, 240, 160);

    // In the target the point (x, y) of the screen is texel (x, 531 - y) from the top.
    ASSERT_TRUE(target.startRenderingToTexture());
    EXPECT_EQ(ReadPixel(240, 531 - 160, TARGET).a, 0) << "cleared under the finger";
    EXPECT_EQ(ReadPixel(240 + 30, 531 - 160, TARGET).a, 255) << "outside the brush's disc";
    EXPECT_EQ(ReadPixel(100, 531 - 100, TARGET).a, 255);
    target.endRenderingToTexture();

    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    state->RenderOverlayMask();
    EXPECT_EQ(ReadPixel(DisplayX(240), DisplayY(160)).r, 255) << "the field shows where it was scrubbed";
    EXPECT_EQ(ReadPixel(DisplayX(100), DisplayY(100)).r, 0) << "the cover hides the rest";
    EXPECT_EQ(ReadPixel(DisplayX(100), DisplayY(10)).r, 255) << "the strip of the time bar stays free";

    // Once everything is revealed the tutorial clears the whole cover.
    state->ClearOverlay(0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    state->RenderOverlayMask();
    EXPECT_EQ(ReadPixel(DisplayX(100), DisplayY(100)).r, 255);
    state->m_overlayMask = nullptr;
    state->m_largeMask = nullptr;
    glDeleteTextures(1, &brush.m_glTextureName);
    brush.m_glTextureName = 0;
}

} // namespace
