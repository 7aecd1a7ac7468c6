// The skill pages and the upgrade tutorial drawn on a headless GLES context and
// read back: the selection under the page art, the locks, the blinking of a new
// skill, nothing selected after Resume, and the tutorial's dark band.
#include "GlTestContext.h"
#include "Lib3D/TextureNames.h"
#include "MenuTestSupport.h"
#include "CPlayerProfile.h"
#include "menu/skills/GS_Message_Skill.h"
#include "menu/skills/SkillIds.h"
#include "menu/skills/GS_SkillTree.h"
#include "menu/skills/GS_SkillTree_StepC.h"

#include <GLES/gl.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace menutest;

namespace {

enum { SHEET_W = 1024, SHEET_H = 64, ICON = 40 };

int SkillX(int bit) { return 20 + (bit % 6) * 60; }
int SkillY(int bit) { return 60 + (bit / 6) * 60; }

// Slot 76: the pages transparent, the selection red, the lock blue, the upgrade
// backdrop (frame 10) white; frame 2 places the skills.
datakit::SpriteSheet ColouredSkillSheet()
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_RGBA8888;
    sheet.image.width = SHEET_W;
    sheet.image.height = SHEET_H;
    sheet.image.pixels.assign(SHEET_W * SHEET_H * 4, 0);
    auto paint = [&](int x0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                uint8_t* p = &sheet.image.pixels[(y * SHEET_W + x) * 4];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
        sheet.modules.push_back({x0, 0, w, h});
    };
    sheet.modules.push_back({0, 0, 4, 4});   // module 0: transparent
    paint(100, ICON, ICON, 255, 0, 0);       // 1: selection
    paint(200, ICON, ICON, 0, 0, 255);       // 2: lock
    paint(300, 48, 32, 255, 255, 255);       // 3: a white tile
    auto frame = [&](std::vector<datakit::SpriteFModule> parts) {
        sheet.frames.push_back({(int)sheet.fmodules.size(), (int)parts.size()});
        for (const auto& p : parts)
            sheet.fmodules.push_back(p);
    };
    for (int f = 0; f <= 10; ++f) {
        if (f == 2) {
            std::vector<datakit::SpriteFModule> parts;
            for (int b = 0; b < 17; ++b)
                parts.push_back({0, SkillX(b), SkillY(b), 0});
            frame(parts);
        } else if (f == 8 || f == 9) {
            frame({{f == 8 ? 1 : 2, 0, 0, 0}});
        } else if (f == 10) {
            std::vector<datakit::SpriteFModule> tiles;
            for (int y = 0; y < 320; y += 32)
                for (int x = 0; x < 480; x += 48)
                    tiles.push_back({3, x, y, 0});
            frame(tiles);
        } else {
            frame({{0, 0, 0, 0}});
        }
    }
    return sheet;
}

// Slot 78: buttons green in the frames `plain`, red in the frames `pressed`,
// drawn from their anchor by `offset` (x, y); the message box's panel (21) a
// transparent 400 x 100.
enum { BUTTON_W = 60, BUTTON_H = 30, PANEL_W = 400 };
struct ButtonFrames {
    std::vector<int> plain, pressed;
    std::map<int, std::pair<int, int>> offset;
};
datakit::SpriteSheet ColouredButtonSheet(const ButtonFrames& frames)
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_RGBA8888;
    sheet.image.width = SHEET_W;
    sheet.image.height = 128;
    sheet.image.pixels.assign(SHEET_W * 128 * 4, 0);
    auto paint = [&](int x0, uint8_t r, uint8_t g) {
        for (int y = 0; y < BUTTON_H; ++y)
            for (int x = x0; x < x0 + BUTTON_W; ++x) {
                uint8_t* p = &sheet.image.pixels[(y * SHEET_W + x) * 4];
                p[0] = r, p[1] = g, p[2] = 0, p[3] = 255;
            }
        sheet.modules.push_back({x0, 0, BUTTON_W, BUTTON_H});
    };
    sheet.modules.push_back({0, 0, 4, 4}); // module 0: transparent
    paint(100, 0, 255);                    // 1: back
    paint(200, 255, 0);                    // 2: back pressed
    sheet.modules.push_back({300, 0, PANEL_W, 100}); // 3: transparent panel
    auto in = [](const std::vector<int>& list, int f) { return std::find(list.begin(), list.end(), f) != list.end(); };
    for (int f = 0; f < 30; ++f) {
        int module = in(frames.plain, f) ? 1 : in(frames.pressed, f) ? 2 : f == 21 ? 3 : 0;
        auto at = frames.offset.find(f);
        sheet.frames.push_back({(int)sheet.fmodules.size(), 1});
        if (at == frames.offset.end())
            sheet.fmodules.push_back({module, 0, 0, 0});
        else
            sheet.fmodules.push_back({module, at->second.first, at->second.second, 0});
    }
    return sheet;
}

// Face 4 with blue glyphs.
datakit::SpriteSheet BlueFont()
{
    datakit::SpriteSheet font = texttest::CountingFont(160);
    font.exportFormat = datakit::SPRITE_RGBA8888;
    font.image.width = 1024;
    font.image.height = 16;
    font.image.pixels.assign(font.image.width * font.image.height * 4, 0);
    for (size_t i = 0; i < font.image.pixels.size(); i += 4)
        font.image.pixels[i + 2] = font.image.pixels[i + 3] = 255;
    return font;
}

qvtest::Rgba At(int x, int y)
{
    return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y));
}

class SkillGl : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        MenuTest::SetUp();
        game->FreeSprites();
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[76] = datakit::BuildSpriteStream(ColouredSkillSheet());
        LoadSprites(dirs, game, streams);
        glClearColor(0, 0, 0, 1);
        profile = game->m_pPlayerProfile;
        game->nCurrentLevel = 1;
        game->nCurrentMission = 0;
    }
    void Draw(gxGameState* s)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        s->Render();
        g_lib3DGL->Flush2D();
    }
    // Red where the selection (or a blink) shows, blue where a lock shows, else black.
    char SkillColour(int bit)
    {
        qvtest::Rgba p = At(SkillX(bit) + ICON / 2, SkillY(bit) + ICON / 2);
        if (p.r > 200 && p.b < 50)
            return 'r';
        if (p.b > 200 && p.r < 50)
            return 'b';
        return p.r < 50 && p.g < 50 && p.b < 50 ? '.' : '?';
    }

    CPlayerProfile* profile = nullptr;
};

TEST_F(SkillGl, TheSelectionShowsUnderThePageAndLocksOverIt)
{
    profile->m_nUnlockedSkills = 0x3;
    profile->m_nVisitedSkills = 0x3;
    auto* page = new Probe<GS_SkillTree_StepA>(0);
    game->PushState(page);
    ASSERT_EQ(page->m_nCrtSelection, 0);
    Draw(page);
    EXPECT_EQ(SkillColour(0), 'r');
    EXPECT_EQ(SkillColour(1), '.');
    for (int bit = 2; bit <= 10; ++bit)
        EXPECT_EQ(SkillColour(bit), 'b') << bit;
    // After Resume nothing is selected and nothing is drawn for a selection.
    page->Resume();
    Draw(page);
    EXPECT_EQ(SkillColour(0), '.');
}

TEST_F(SkillGl, ANewSkillBlinksUntilSeen)
{
    profile->m_nUnlockedSkills = 0x3;
    profile->m_nVisitedSkills = 0x1;
    auto* page = new Probe<GS_SkillTree_StepA>(0);
    game->PushState(page);
    game->_nFrameCounter = 3;
    Draw(page);
    EXPECT_EQ(SkillColour(1), 'r');
    game->_nFrameCounter = 4;
    Draw(page);
    EXPECT_EQ(SkillColour(1), '.');
}

TEST_F(SkillGl, TheUpgradeTutorialDarkensItsBand)
{
    auto* page = new GS_SkillTree_StepC(true);
    game->PushState(page);
    Draw(page);
    qvtest::Rgba above = At(240, 120), band = At(240, 230), below = At(240, 290);
    EXPECT_GT(above.g, 200);
    EXPECT_LT(band.g, 60);
    EXPECT_GT(band.g, 10) << "the band is translucent";
    EXPECT_GT(below.g, 200);
}

// The upgrade page's message box in the game loop: the text in the panel's middle
// over the upgrade screen, the back button, lit red while the finger is on it,
// and the finger's release on it closing the box.
TEST_F(SkillGl, TheMessageBoxShowsItsTextAndItsBackButtonPressedUnderTheFinger)
{
    game->FreeSprites();
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[76] = datakit::BuildSpriteStream(ColouredSkillSheet());
    // The back button frame 4, pressed 5, its sizing frame 26.
    streams[78] = datakit::BuildSpriteStream(ColouredButtonSheet({{4, 26}, {5}, {}}));
    streams[4] = datakit::BuildSpriteStream(BlueFont());
    LoadSprites(dirs, game, streams);
    game->getFont(4)->SetDefaultModuleSpacing(0);
    UseStrings({{STRING_MISSING_ORBS, "A%dA"}});
    auto* box = new GS_Message_Skill(GetString(STRING_MISSING_ORBS), 25);
    game->PushState(box);
    auto frame = [&](std::initializer_list<Finger> events) {
        g_lib3DGL->ClearQuads();
        LoopFrame(events);
        g_lib3DGL->Flush2D();
    };
    auto blueIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                qvtest::Rgba p = At(x, y);
                n += p.b > 200 && p.r < 50 && p.g < 50;
            }
        return n;
    };
    frame({});
    // "A25A": four glyphs of 6 pixels centred on (200, 76), the panel's middle.
    EXPECT_GT(blueIn(188, 212, 66, 86), 100);
    EXPECT_EQ(blueIn(0, 480, 100, 320), 0) << "nothing else in the font's colour";
    qvtest::Rgba screen = At(300, 200);
    EXPECT_GT(screen.r, 200);
    EXPECT_GT(screen.g, 200) << "the upgrade screen behind";
    // The back button centred on (96, 80).
    qvtest::Rgba back = At(96, 80);
    EXPECT_TRUE(back.g > 200 && back.r < 50);
    frame({{TOUCH_EVENT_DOWN, 96, 80}});
    back = At(96, 80);
    EXPECT_TRUE(back.r > 200 && back.g < 50) << "pressed under the finger";
    EXPECT_EQ(game->CurrentState(), box);
    frame({{TOUCH_EVENT_UP, 96, 80}});
    EXPECT_EQ(game->CurrentState(), nullptr) << "released on it, the box closes";
}

// A skill page's back and next buttons in the game loop (back frame 0, pressed 1,
// anchored at (2, 318); next frame 24, lit 25, anchored at (478, 318); both drawn
// up and to the left of their anchor here): each shows its pressed look while the
// finger is on its rectangle, and only that one.
TEST_F(SkillGl, TheBackAndNextButtonsShowPressedUnderTheFinger)
{
    profile->m_nUnlockedSkills = 0x3;
    profile->m_nVisitedSkills = 0x3;
    game->FreeSprites();
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[76] = datakit::BuildSpriteStream(ColouredSkillSheet());
    streams[78] = datakit::BuildSpriteStream(ColouredButtonSheet(
        {{0, 24}, {1, 25}, {{0, {0, -BUTTON_H}}, {1, {0, -BUTTON_H}}, {24, {-BUTTON_W, -BUTTON_H}}, {25, {-BUTTON_W, -BUTTON_H}}}}));
    LoadSprites(dirs, game, streams);
    auto* page = new Probe<GS_SkillTree_StepA>(0);
    game->PushState(page);
    // 'g' the plain look, 'r' the pressed one, at the back button and at the next button.
    auto looks = [&](std::initializer_list<Finger> events) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        LoopFrame(events);
        g_lib3DGL->Flush2D();
        std::string seen;
        for (qvtest::Rgba p : {At(2 + BUTTON_W / 2, 318 - BUTTON_H / 2), At(478 - BUTTON_W / 2, 318 - BUTTON_H / 2)})
            seen += p.g > 200 && p.r < 50 ? 'g' : p.r > 200 && p.g < 50 ? 'r' : '?';
        return seen;
    };
    const int y = SKILL_BUTTON_Y + SKILL_BUTTON_H / 2;
    EXPECT_EQ(looks({}), "gg");
    EXPECT_EQ(looks({{TOUCH_EVENT_DOWN, SKILL_BUTTON_W / 2, y}}), "rg") << "the finger on back";
    EXPECT_EQ(looks({{TOUCH_EVENT_MOVE, 240, 150}}), "gg") << "the finger away from both";
    EXPECT_EQ(looks({{TOUCH_EVENT_MOVE, SKILL_NEXT_X + SKILL_BUTTON_W / 2, y}}), "gr") << "the finger on next";
    EXPECT_EQ(game->CurrentState(), page) << "nothing released";
}

} // namespace
