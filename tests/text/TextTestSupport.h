// A font without texture whose metrics are easy to count: the space (module 0) is
// 4 pixels wide, every other glyph 6, all 10 high; and a game object to hold the
// language and the icon font.
#pragma once
#include <gtest/gtest.h>

#include "Game.h"
#include "GameSprites.h"
#include "common/StringManager.h"
#include "StringPackWriter.h"
#include "tests/sprites/SpriteTestSupport.h"

namespace texttest {

enum { SPACE_W = 4, GLYPH_W = 6, GLYPH_H = 10 };

inline datakit::SpriteSheet CountingFont(int glyphs)
{
    std::vector<std::pair<int, int>> sizes(glyphs, {GLYPH_W, GLYPH_H});
    sizes[0].first = SPACE_W;
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
    sheet.frames = {{0, glyphs}};
    return sheet;
}

// The counting font with a white texture: every glyph draws a white box, for
// tests that read back where text landed.
inline datakit::SpriteSheet WhiteCountingFont(int glyphs)
{
    datakit::SpriteSheet font = CountingFont(glyphs);
    font.exportFormat = datakit::SPRITE_RGBA8888;
    font.image.width = 1024;
    font.image.height = 16;
    font.image.pixels.assign(font.image.width * font.image.height * 4, 255);
    return font;
}

inline std::u16string U(const char* s)
{
    std::u16string out;
    for (; *s; ++s)
        out.push_back((char16_t)(unsigned char)*s);
    return out;
}

inline const u16* P(const std::u16string& s)
{
    return reinterpret_cast<const u16*>(s.c_str());
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spritetest::ResetBatcher();
        game = new cGame();
        g_pGame = game;
        ASSERT_TRUE(game->InitAppData());
        game->m_pStringManager->SetLanguage(0);
        ASSERT_EQ(spritetest::LoadSprite(dirs, font, datakit::BuildSpriteStream(CountingFont(160))), 0);
        font.useCharMap(0, _map_char, EU_CHARMAP_ITEMS);
    }
    void TearDown() override
    {
        g_lib3DGL->ClearQuads();
        game->FreeSprites();
        delete game;
        g_pGame = nullptr;
    }
    GameDirs dirs;
    cGame* game = nullptr;
    Sprite font;
};

} // namespace texttest
