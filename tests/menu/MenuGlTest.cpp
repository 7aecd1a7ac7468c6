// The menus drawn on a headless GLES context and read back: the boxes of a list
// screen where its items are, the lit box under the finger, and the knob of a
// volume slider where its value puts it.
#include "GlTestContext.h"
#include "Lib3D/TextureNames.h"
#include "MenuTestSupport.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/GS_OptionsSounds.h"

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
