// Fonts drawn from a real TrueType font by the data kit, loaded into the game's
// slots and read back: the error screen's text, a replacement font's texture and
// the frame-rate overlay.
#include "GlTestContext.h"
#include "FontSheet.h"
#include "GameStates/GS_Error.h"
#include "GameGlFixture.h"
#include "TextTestSupport.h"

#include <GLES/gl.h>

#include <algorithm>
#include <string>

using namespace texttest;

namespace {

int LitPixels(int x, int y, int w, int h)
{
    int lit = 0;
    for (const qvtest::Rgba& p : qvtest::ReadRegion(qvtest::DisplayX(x), qvtest::DisplayY(y), w * 800 / 480,
                                                     h * 480 / 320))
        lit += p.r > 128 && p.g > 128 && p.b > 128;
    return lit;
}

class FontGl : public TextTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        TextTest::SetUp();
        datakit::FontSheetOptions options;
        options.glyphChars = datakit::EUFontGlyphChars();
        std::string error;
        ASSERT_TRUE(datakit::BuildFontSheet(options, sheet, &error)) << error;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    datakit::SpriteSheet sheet;
};

} // namespace

TEST_F(FontGl, TheErrorScreenWritesItsMessage)
{
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[3] = datakit::BuildSpriteStream(sheet);
    dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
    game->nSpriteNeeded[3] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    GS_Error error;
    error.SetGame(game);
    error.Update();
    g_lib3DGL->Flush2D();
    int w = 0, h = 0;
    game->getFont(3)->GetStringSize(P(u"Error!!!"), &w, &h);
    EXPECT_GT(w, 40);
    // The text is centred on x 240 below y 130; nothing is drawn elsewhere.
    EXPECT_GT(LitPixels(240 - w / 2, 130, w, h), 40);
    EXPECT_GT(LitPixels(240 - w / 2, 130, w / 2, h), 10);
    EXPECT_GT(LitPixels(240, 130, w / 2, h), 10);
    EXPECT_EQ(LitPixels(0, 0, 480, 125), 0);
    EXPECT_EQ(LitPixels(0, 130 + h + 4, 480, 320 - 134 - h), 0);
}

TEST_F(FontGl, ASwitchToTheReplacementFontUsesItsTexture)
{
    // Slot 7 is slot 6's layout in red.
    datakit::SpriteSheet red = sheet;
    for (size_t i = 0; i < red.image.pixels.size(); i += 4)
        red.image.pixels[i + 1] = red.image.pixels[i + 2] = 0;
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[6] = datakit::BuildSpriteStream(sheet);
    streams[7] = datakit::BuildSpriteStream(red);
    dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
    game->nSpriteNeeded[6] = game->nSpriteNeeded[7] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    Sprite* font6 = game->getFont(6);
    font6->DrawString(P(u"HHHH\x01\x01" "HHHH\x01\xFF" "HHHH"), 20, 100, 0);
    g_lib3DGL->Flush2D();
    EXPECT_EQ(font6->GetTextureName(), font6->GetOwnTextureName());
    int w = 0, h = 0;
    font6->GetStringSize(P(u"HHHH"), &w, &h);
    auto count = [&](int x, bool wantRed) {
        int n = 0;
        // The groups overlap by the font's negative spacing: look short of the next one.
        for (const qvtest::Rgba& p : qvtest::ReadRegion(qvtest::DisplayX(x), qvtest::DisplayY(100),
                                                         (w - 8) * 800 / 480, h * 480 / 320))
            n += wantRed ? (p.r > 128 && p.g < 60) : (p.r > 128 && p.g > 128);
        return n;
    };
    EXPECT_GT(count(20, false), 20);
    EXPECT_EQ(count(20, true), 0);
    EXPECT_GT(count(20 + w - 5, true), 20);
    EXPECT_GT(count(20 + 2 * w - 10, false), 20);
}

// The frame-rate overlay writes the version and both rates in slot 2's font, each
// right-aligned at x 475 with its bottom on y 290, 300 and 315; off, it draws nothing.
TEST_F(FontGl, TheFrameRateOverlayWritesItsThreeLinesAtTheRightEdge)
{
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[2] = datakit::BuildSpriteStream(sheet);
    dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
    game->nSpriteNeeded[2] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    Sprite* font = game->pSprites[2];
    ASSERT_NE(font, nullptr);

    game->m_bDisplayFPS = 0;
    game->DrawDebugInfo();
    g_lib3DGL->Flush2D();
    EXPECT_EQ(LitPixels(0, 0, 480, 320), 0) << "overlay off";

    game->m_bDisplayFPS = 1;
    game->DrawDebugInfo();
    g_lib3DGL->Flush2D();
    struct Line { std::u16string text; int bottom; };
    const Line lines[] = {
        {u"1.0.2", 290},
        {U(std::to_string(game->m_fps).c_str()), 300},
        {U(std::to_string(game->m_int_fps).c_str()), 315},
    };
    int widest = 0, top = 320;
    for (const Line& l : lines) {
        int w = 0, h = 0;
        font->GetStringSize(P(l.text), &w, &h);
        ASSERT_GT(w, 0);
        widest = std::max(widest, w);
        top = std::min(top, l.bottom - h);
        EXPECT_GT(LitPixels(475 - w, l.bottom - h, w, h), 3) << l.bottom;
    }
    EXPECT_EQ(LitPixels(0, 0, 480 - 5 - widest - 4, 320), 0) << "nothing left of the column";
    EXPECT_EQ(LitPixels(0, 0, 480, top - 2), 0) << "nothing above the version";
}
