// The menus drawn on a headless GLES context and read back: the boxes of a list
// screen where its items are, the lit box under the finger, and the knob of a
// volume slider where its value puts it.
#include "GlTestContext.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Lib3D/TextureNames.h"
#include "MenuTestSupport.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_Confirm_Text.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/GS_OptionsSounds.h"
#include "menu/GS_PageMenu.h"

#include <GLES/gl.h>

using namespace menutest;

namespace {

enum { SHEET_W = 1024, SHEET_H = 64 };

// The menu sheet with a texture: the item box green, the lit box red, the slider
// knob blue; every other frame shows a transparent module.
datakit::SpriteSheet ColouredMenuSheet()
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_RGBA8888;
    sheet.image.width = SHEET_W;
    sheet.image.height = SHEET_H;
    sheet.image.pixels.assign(SHEET_W * SHEET_H * 4, 0);
    struct Block {
        int x, w, h;
        uint8_t r, g, b;
    } blocks[] = {{0, BOX_W, BOX_H, 0, 255, 0}, {240, BOX_W, BOX_LIT_H, 255, 0, 0}, {480, KNOB_W, KNOB_H, 0, 0, 255}};
    for (const Block& b : blocks) {
        for (int y = 0; y < b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                uint8_t* p = &sheet.image.pixels[(y * SHEET_W + x) * 4];
                p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = 255;
            }
        sheet.modules.push_back({b.x, 0, b.w, b.h});
    }
    sheet.modules.push_back({600, 0, 4, 4}); // transparent
    for (int f = 0; f < MENU_FRAMES; ++f) {
        int module = f == 0 ? 0 : (f == 1 ? 1 : (f == 77 || f == 78 ? 2 : 3));
        sheet.fmodules.push_back({module, 0, 0, 0});
        sheet.frames.push_back({f, 1});
    }
    return sheet;
}

qvtest::Rgba At(int x, int y)
{
    return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y));
}

class MenuGl : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        MenuTest::SetUp();
        game->FreeSprites();
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[18] = datakit::BuildSpriteStream(ColouredMenuSheet());
        dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
        for (int slot = 0; slot < NUM_SPRITE_SLOTS; ++slot)
            game->nSpriteNeeded[slot] = slot == 18;
        ASSERT_EQ(game->refreshSprites(), 0);
        glClearColor(0, 0, 0, 1);
    }
    void Draw(gxGameState* s)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        s->Render();
        g_lib3DGL->Flush2D();
    }
};

// The text screen's band with white fonts (faces 3, 6, 7 and 32) beside the menu sheet.
class TextBandGl : public MenuGl {
protected:
    void SetUp() override
    {
        MenuGl::SetUp();
        game->FreeSprites();
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[18] = datakit::BuildSpriteStream(ColouredMenuSheet());
        datakit::SpriteSheet font = texttest::CountingFont(160);
        font.exportFormat = datakit::SPRITE_RGBA8888;
        font.image.width = 1024;
        font.image.height = 16;
        font.image.pixels.assign(font.image.width * font.image.height * 4, 255);
        streams[3] = streams[6] = streams[7] = streams[32] = datakit::BuildSpriteStream(font);
        // The menus' backgrounds, slots 15 and 16: opaque grey screens.
        datakit::SpriteSheet screen = ScreenSheet(1);
        screen.exportFormat = datakit::SPRITE_RGBA8888;
        screen.image.width = screen.image.height = 512;
        screen.image.pixels.assign(512 * 512 * 4, 255);
        for (size_t i = 0; i < screen.image.pixels.size(); i += 4)
            screen.image.pixels[i] = screen.image.pixels[i + 1] = screen.image.pixels[i + 2] = 100;
        streams[15] = streams[16] = datakit::BuildSpriteStream(screen);
        LoadSprites(dirs, game, streams);
        // Glyphs side by side: a line's width is 6 pixels a glyph.
        for (int face : {3, 6, 7, 32})
            game->getFont(face)->SetDefaultModuleSpacing(0);
        UseStrings({{500, "Notes"}, {501, "AAAA\nAAAA"}, {502, std::string(80, 'A')}, {601, "A"}, {602, "B\nC"},
                    {603, "D"}});
    }
    bool Lit(int x, int y)
    {
        const qvtest::Rgba p = At(x, y);
        return p.r > 200 && p.g > 200 && p.b > 200;
    }
};

} // namespace

TEST_F(MenuGl, AListScreenDrawsItsBoxesWhereItsItemsAre)
{
    auto* menu = new Probe<GS_OptionsMenu>();
    game->PushState(menu);
    Frames(20);
    ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
    menu->OnTouchDown(200, 135 + 10);
    Draw(menu);
    for (int i = 0; i < 4; ++i) {
        qvtest::Rgba p = At(131 + 100, 90 + 45 * i + 18);
        if (i == 1)
            EXPECT_TRUE(p.r > 200 && p.g < 50) << "the box under the finger is lit";
        else
            EXPECT_TRUE(p.g > 200 && p.r < 50) << i;
    }
    qvtest::Rgba between = At(131 + 100, 90 + 40);
    EXPECT_LT(between.g, 50) << "the gap between boxes stays dark";
    qvtest::Rgba outside = At(60, 150);
    EXPECT_LT(outside.g, 50);
}

TEST_F(MenuGl, TheSliderKnobSitsAtItsValue)
{
    game->sound_fx = 50;
    auto* menu = new Probe<GS_OptionsSounds>(false);
    game->PushState(menu);
    Frames(20);
    ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
    Draw(menu);
    qvtest::Rgba knob = At(230 + 90, 146);
    EXPECT_GT(knob.b, 200);
    qvtest::Rgba left = At(230 + 10, 146);
    EXPECT_LT(left.b, 50);
}

TEST_F(TextBandGl, APageIsCentredInTheBandAndCutAtItsSides)
{
    auto* pages = new GS_PageMenu(500, 501, 502, 0);
    game->PushState(pages);
    Draw(pages);
    // Two lines of 14 pixels centred in the band from y 110, 144 high: from y 168.
    EXPECT_TRUE(Lit(240, 168 + 5));
    EXPECT_TRUE(Lit(240, 182 + 5));
    EXPECT_FALSE(Lit(240, 165));
    EXPECT_FALSE(Lit(240, 196));
    EXPECT_FALSE(Lit(222, 173)) << "four glyphs of 6 pixels around x 240";
    EXPECT_TRUE(Lit(230, 173));
    // A line as wide as the screen keeps to the band's sides, x 36 to 444.
    game->_keysPressed = Key_RIGHT;
    pages->Update();
    game->_keysPressed = 0;
    Draw(pages);
    EXPECT_FALSE(Lit(30, 179));
    EXPECT_TRUE(Lit(40, 179));
    EXPECT_TRUE(Lit(440, 179));
    EXPECT_FALSE(Lit(450, 179));
}

TEST_F(TextBandGl, TheTickerIsCutAtTheBandsTopAndBottom)
{
    auto* ticker = new GS_PageMenu(500, 601, 603, 1);
    game->PushState(ticker);
    // Straight after opening, the first page's top rows peep in at the bottom.
    Draw(ticker);
    EXPECT_TRUE(Lit(240, 253)) << "y 252 and 253 of the glyph show";
    EXPECT_FALSE(Lit(240, 257)) << "the rest is below the band";
    // Keys held down move the column up until a page straddles the band's top.
    game->_keysCurrent = Key_DOWN;
    for (int i = 0; i < 18; ++i)
        ticker->Update();
    game->_keysCurrent = 0;
    Draw(ticker);
    // 142 - 18 x 8 = -2 into the first page (14 high): its glyph rows 108..117.
    EXPECT_FALSE(Lit(240, 108)) << "above the band";
    EXPECT_TRUE(Lit(240, 112));
    EXPECT_TRUE(Lit(240, 122 + 4)) << "the next page follows 14 pixels lower";
}

TEST_F(TextBandGl, TheStartOverQuestionShowsItsTitleOverTheMenuBackground)
{
    UseStrings({{81, "A"}, {82, "B"}, {1025, "AAAA"}});
    auto* dialog = new GS_Confirm_NewGame();
    game->PushState(dialog);
    Draw(dialog);
    EXPECT_FALSE(Lit(150, 40)) << "the background";
    int lit = 0;
    for (int x = 226; x < 254; ++x)
        lit += Lit(x, 40) ? 1 : 0;
    EXPECT_GE(lit, 20) << "the title's four glyphs, centred on (240, 40)";
}

// The message box: its text centred on (240, 160) over the menu background, and
// the title, when it has one, on (240, 40). A touch closes it.
TEST_F(TextBandGl, TheMessageBoxShowsItsTextInTheMiddleAndItsTitleAbove)
{
    UseStrings({{1025, "AAAA"}, {501, "AAAA\nAAAA"}});
    for (bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "with a title" : "without a title");
        auto* box = new GS_Confirm_Text(titled ? GetString(1025) : nullptr, GetString(501));
        game->PushState(box);
        Draw(box);
        // Two lines centred on y 160 (glyph rows 149..158 and 162..171); four
        // glyphs of 6 pixels centred on x 240.
        EXPECT_TRUE(Lit(240, 146 + 5));
        EXPECT_TRUE(Lit(240, 160 + 5));
        EXPECT_TRUE(Lit(230, 151));
        EXPECT_FALSE(Lit(222, 151));
        EXPECT_FALSE(Lit(240, 140));
        EXPECT_FALSE(Lit(240, 180));
        int lit = 0;
        for (int x = 226; x < 254; ++x)
            lit += Lit(x, 40) ? 1 : 0;
        if (titled)
            EXPECT_GE(lit, 20) << "the title's four glyphs";
        else
            EXPECT_EQ(lit, 0);
        LoopFrame({{TOUCH_EVENT_DOWN, 400, 300}});
        EXPECT_EQ(game->CurrentState(), nullptr) << "a touch closes it";
        LoopFrame({{TOUCH_EVENT_UP, 400, 300}});
    }
}
