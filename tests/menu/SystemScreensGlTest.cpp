// The save screens, the halt message and the touch-to-continue title drawn on a
// headless GLES context and read back: white fonts (every glyph a white box,
// 6x10) over a blue background show where each text lands.
#include "GlTestContext.h"
#include "Lib3D/TextureNames.h"
#include "MenuTestSupport.h"
#include "tests/support/TouchInput.h"

#include <GLES/gl.h>

#include <filesystem>
#include <functional>

#include "GameStates/GS_CheckCard.h"
#include "GameStates/GS_Halt.h"
#include "GameStates/GS_TouchToContinue.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_MainMenu.h"

using namespace menutest;

namespace {

enum { GLYPH = texttest::GLYPH_W, LINE = texttest::GLYPH_H };

const std::string kSaveFailed(20, 'A'), kReadFailed(16, 'A'), kCorruptText(24, 'A'), kCorruptTitle(10, 'A'),
    kPrompt(8, 'A');
// Two words of 60 glyphs: wider than 470 pixels together, so the halt text wraps
// into two lines of 360.
const std::string kHalt = std::string(60, 'A') + " " + std::string(60, 'A');

// A full screen of one opaque colour (frame 0).
datakit::SpriteSheet ColourScreen(uint8_t r, uint8_t g, uint8_t b)
{
    datakit::SpriteSheet screen = ScreenSheet(1);
    screen.exportFormat = datakit::SPRITE_RGBA8888;
    screen.image.width = screen.image.height = 512;
    screen.image.pixels.assign(512 * 512 * 4, 255);
    for (size_t i = 0; i < screen.image.pixels.size(); i += 4)
        screen.image.pixels[i] = r, screen.image.pixels[i + 1] = g, screen.image.pixels[i + 2] = b;
    return screen;
}

// The title's animation sheet: modules 12, 13 and 14 are 41x37 blocks of red,
// green and blue; the others are empty.
enum { ANIM_W = 41, ANIM_H = 37 };
datakit::SpriteSheet AnimationSheet()
{
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(std::vector<std::pair<int, int>>(15, {ANIM_W, ANIM_H}));
    sheet.exportFormat = datakit::SPRITE_RGBA8888;
    sheet.image.width = 1024;
    sheet.image.height = 64;
    sheet.image.pixels.assign(1024 * 64 * 4, 0);
    for (int m = 12; m < 15; ++m)
        for (int y = 0; y < ANIM_H; ++y)
            for (int x = m * ANIM_W; x < (m + 1) * ANIM_W; ++x) {
                uint8_t* p = &sheet.image.pixels[(y * 1024 + x) * 4];
                p[m - 12] = 255;
                p[3] = 255;
            }
    return sheet;
}

qvtest::Rgba PixelAt(int x, int y) { return qvtest::ReadPixel(qvtest::DisplayX(x), qvtest::DisplayY(y)); }

// Runs of white rows, top to bottom: {first row, last row}.
std::vector<std::pair<int, int>> WhiteLines()
{
    const std::vector<bool> rows = qvtest::WhiteRows();
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < (int)rows.size(); ++y) {
        if (!rows[y])
            continue;
        if (lines.empty() || lines.back().second != y - 1)
            lines.push_back({y, y});
        else
            lines.back().second = y;
    }
    return lines;
}

class SystemScreensGl : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        MenuTest::SetUp();
        game->FreeSprites();
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        for (int face : {3, 6, 32})
            streams[face] = datakit::BuildSpriteStream(texttest::WhiteCountingFont(160));
        streams[18] = datakit::BuildSpriteStream(AnimationSheet());
        streams[19] = datakit::BuildSpriteStream(ColourScreen(0, 0, 160));
        ASSERT_NO_FATAL_FAILURE(LoadSprites(dirs, game, streams));
        for (int face : {3, 6, 32})
            game->getFont(face)->SetDefaultModuleSpacing(0);
        UseStrings({{76, kReadFailed}, {77, kSaveFailed}, {78, kCorruptText}, {79, kCorruptTitle}, {80, kHalt},
                    {1024, kPrompt}});
        game->pStoreManager = new StorageMgr(); // the game frees it
        ASSERT_EQ(game->pStoreManager->Init(), 0);
    }
    void TearDown() override
    {
        qvtest::NoTouch();
        MenuTest::TearDown();
    }
    template <class T> T* Top() { return dynamic_cast<T*>(game->CurrentState()); }
    // The top state drawn alone on a black screen.
    void Draw()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        game->CurrentState()->Render();
        g_lib3DGL->Flush2D();
    }
    // A single line of `glyphs` glyphs centred on x, its top at `top`, is the
    // white drawn there (within a pixel of the scaling).
    void ExpectCentredLine(const qvtest::WhiteArea& white, int x, int top, int glyphs)
    {
        ASSERT_FALSE(white.none);
        EXPECT_NEAR(white.left, x - glyphs * GLYPH / 2, 1);
        EXPECT_NEAR(white.right, x + glyphs * GLYPH / 2 - 1, 1);
        EXPECT_NEAR(white.top, top, 1);
        EXPECT_NEAR(white.bottom, top + LINE - 1, 1);
    }
};

// The save-failure screens as the player meets them: a checkpoint that cannot be
// written (its file is a folder) from the new-game question, a save cut short and
// a damaged one found by the save check. A failure's message is a page centred
// on x 240 from y 160 (a page of one line is centred by its lines above the
// first); the damaged save's screen centres its title on (240, 40) and its text
// on (240, 160) over its background.
TEST_F(SystemScreensGl, TheSaveFailureScreensDrawTheirMessagesWhereThePlayerReadsThem)
{
    const struct {
        const char* what;
        std::function<void()> reach;
        int glyphs;     // of the message at (240, 160)
        bool corrupt;   // the damaged save's screen, with title and background
    } cases[] = {
        {"a save that cannot be written",
         [&] {
             std::filesystem::create_directories(dirs.Host(KFile_Save));
             auto* question = new GS_Confirm_NewGame();
             game->PushState(question);
             question->OnYes();
         },
         (int)kSaveFailed.size(), false},
        {"a save cut short",
         [&] {
             dirs.Put(KFile_Save, {0x4E, 0x3D, 0x5A, 0x20, 0, 0, 0, 0, StorageMgr::VERSION});
             game->PushState(new GS_CheckCard());
         },
         (int)kReadFailed.size(), false},
        {"a damaged save",
         [&] {
             dirs.Put(KFile_Save, {0x4E, 0x3D, 0x5A, 0x20, 0, 0, 0, 0, StorageMgr::VERSION, 0, 6, 0, 0, 0});
             game->PushState(new GS_CheckCard());
         },
         (int)kCorruptText.size(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->ClearStateStack();
        std::filesystem::remove_all(dirs.Host(KFile_Save));
        c.reach();
        for (int i = 0; i < 60 && !Top<GS_BackupMemoryError>() && !Top<GS_BackupMemoryCorrupt>(); ++i)
            Frame();
        ASSERT_TRUE(c.corrupt ? (bool)Top<GS_BackupMemoryCorrupt>() : (bool)Top<GS_BackupMemoryError>());
        Draw();
        const std::vector<std::pair<int, int>> lines = WhiteLines();
        ASSERT_EQ(lines.size(), c.corrupt ? 2u : 1u);
        if (c.corrupt) {
            EXPECT_EQ(lines[0], std::make_pair(40 - LINE / 2, 40 + LINE / 2 - 1)) << "the title";
            const qvtest::Rgba background = PixelAt(10, 300);
            EXPECT_EQ(background.b, 160);
            EXPECT_EQ(background.r, 0);
        } else {
            const qvtest::Rgba corner = PixelAt(10, 300);
            EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "nothing but the message";
        }
        if (c.corrupt) {
            EXPECT_EQ(lines.back(), std::make_pair(160 - LINE / 2, 160 + LINE / 2 - 1));
        } else {
            ExpectCentredLine(qvtest::FindWhite(), 240, 160, c.glyphs);
        }
    }
}

// The save check itself draws nothing: what was on the screen stays.
TEST_F(SystemScreensGl, TheSaveCheckDrawsNothing)
{
    game->PushState(new GS_CheckCard());
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    g_lib3DGL->ClearQuads();
    game->CurrentState()->Render();
    g_lib3DGL->Flush2D();
    for (int y = 10; y < 320; y += 50)
        for (int x = 10; x < 480; x += 50) {
            const qvtest::Rgba p = PixelAt(x, y);
            EXPECT_NEAR(p.r, 51, 1) << x << "," << y;
            EXPECT_NEAR(p.g, 102, 1) << x << "," << y;
            EXPECT_NEAR(p.b, 153, 1) << x << "," << y;
        }
}

// The halt message, drawn once as it is made and on every render since: two
// lines wrapped at 470 pixels, centred at (240, 160), five pixels apart; the
// font's line spacing is its own again afterwards.
TEST_F(SystemScreensGl, TheHaltMessageWrapsItsTextCentredWithItsLineSpacing)
{
    Sprite* font = game->getFont(6);
    const int spacing = font->GetLineSpacing();
    auto* halt = new GS_Halt();
    EXPECT_EQ(halt->m_nCount, 1);
    EXPECT_TRUE(halt->isKindOf(STATE_KIND_HALT));
    EXPECT_FALSE(halt->isKindOf(STATE_KIND_SAVE));
    game->PushState(halt);
    Draw();
    EXPECT_EQ(halt->m_nCount, 2);
    EXPECT_EQ(font->GetLineSpacing(), spacing);
    // Two lines of 10 rows with 5 between them: 25 rows, from 160 - 12.
    const std::vector<std::pair<int, int>> lines = WhiteLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(148, 157));
    EXPECT_EQ(lines[1], std::make_pair(163, 172));
    const qvtest::WhiteArea white = qvtest::FindWhite();
    EXPECT_NEAR(white.left, 240 - 180, 1);
    EXPECT_NEAR(white.right, 240 + 180 - 1, 1);
}

// The title that waits for a tap: its animation steps through modules 12, 13
// and 14 of the menu sheet at (220, 150) over 15 updates, the prompt blinks
// below it (shown for 1500 ms of every 2000), and a tap of the first finger
// opens the main menu.
TEST_F(SystemScreensGl, TheTouchToContinueTitleAnimatesBlinksAndATapOpensTheMainMenu)
{
    auto* title = new GS_TouchToContinue();
    game->PushState(title);
    qvtest::NoTouch();
    const struct {
        int updates; // since the last row
        int channel; // 0 red (module 12), 1 green (13), 2 blue (14)
    } steps[] = {{0, 0}, {4, 0}, {1, 1}, {5, 2}, {4, 2}, {1, 0}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.updates; ++i)
            title->Update();
        SCOPED_TRACE(title->m_module);
        Draw();
        const qvtest::Rgba block = PixelAt(220 + ANIM_W / 2, 150 + ANIM_H / 2);
        const uint8_t channels[3] = {block.r, block.g, block.b};
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(channels[ch], ch == s.channel ? 255 : 0) << ch;
        EXPECT_EQ(PixelAt(220 - 2, 150 + ANIM_H / 2).r + PixelAt(220 + ANIM_W + 1, 150 + ANIM_H / 2).g, 0)
            << "the block is 41 pixels wide from x 220";
    }

    // The prompt: shown up to 1500 ms into the blink, centred at x 240 from y 196.
    const struct {
        int sinceBlink;
        bool shown;
    } blinks[] = {{0, true}, {1500, true}, {1501, false}, {1999, false}};
    for (const auto& b : blinks) {
        SCOPED_TRACE(b.sinceBlink);
        title->touchFlashCurrentTime = title->touchFlashInitTime + b.sinceBlink;
        Draw();
        const qvtest::WhiteArea white = qvtest::FindWhite();
        ASSERT_EQ(!white.none, b.shown);
        if (b.shown) {
            EXPECT_NEAR(white.left, 240 - (int)kPrompt.size() * GLYPH / 2, 1);
            EXPECT_NEAR(white.right, 240 + (int)kPrompt.size() * GLYPH / 2 - 1, 1);
            EXPECT_NEAR(white.top, 196, 1);
            EXPECT_NEAR(white.bottom, 196 + LINE - 1, 1);
        }
    }
    // A blink older than 1999 ms starts again on the next update.
    title->touchFlashInitTime = cGame::GetTime() - 2500;
    title->Update();
    EXPECT_EQ(title->touchFlashInitTime, title->touchFlashCurrentTime);

    qvtest::Press(0, 240, 160);
    title->Update();
    EXPECT_NE(Top<GS_MainMenu>(), nullptr);
    EXPECT_EQ(game->_nStateIndex, 0);
}

// What these screens do nothing in: each call leaves the stack, the state and
// the screen as they were.
TEST_F(SystemScreensGl, TheirEmptyHandlersChangeNothing)
{
    const struct {
        const char* what;
        std::function<gxGameState*()> make;
        std::function<void(gxGameState*)> call;
        std::function<std::vector<long>(gxGameState*)> fields;
    } cases[] = {
        {"halt: update", [] { return new GS_Halt(); }, [](gxGameState* s) { s->Update(); },
         [](gxGameState* s) { return std::vector<long>{static_cast<GS_Halt*>(s)->m_nCount}; }},
        {"halt: create", [] { return new GS_Halt(); }, [](gxGameState* s) { EXPECT_EQ(s->Create(), 0); },
         [](gxGameState* s) { return std::vector<long>{static_cast<GS_Halt*>(s)->m_nCount}; }},
        {"save failure: update", [] { return new GS_BackupMemoryError(getString(77)); },
         [](gxGameState* s) { s->Update(); },
         [](gxGameState* s) { return std::vector<long>{(long)static_cast<GS_BackupMemoryError*>(s)->m_szText}; }},
        {"saving: a touch", [] { return new GS_WriteCardFromMenu(-3); }, [](gxGameState* s) { s->OnMouseAction(0); },
         [](gxGameState* s) {
             auto* w = static_cast<GS_WriteCardFromMenu*>(s);
             return std::vector<long>{w->m_nCounter, w->m_nBrightness, (long)w->m_nTime};
         }},
        {"saving: an action", [] { return new GS_WriteCardFromMenu(-3); },
         [](gxGameState* s) { static_cast<GS_WriteCardFromMenu*>(s)->DoAction(0, 0); },
         [](gxGameState* s) {
             auto* w = static_cast<GS_WriteCardFromMenu*>(s);
             return std::vector<long>{w->m_nCounter, w->m_nBrightness, (long)w->m_nTime};
         }},
        {"title: a touch", [] { return new GS_TouchToContinue(); }, [](gxGameState* s) { s->OnMouseAction(0); },
         [](gxGameState* s) {
             auto* t = static_cast<GS_TouchToContinue*>(s);
             return std::vector<long>{t->m_module, t->touchFlashInitTime, t->touchFlashCurrentTime};
         }},
        {"title: back", [] { return new GS_TouchToContinue(); },
         [](gxGameState* s) { static_cast<GS_TouchToContinue*>(s)->OnBack(); },
         [](gxGameState* s) {
             auto* t = static_cast<GS_TouchToContinue*>(s);
             return std::vector<long>{t->m_module, t->touchFlashInitTime, t->touchFlashCurrentTime};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->ClearStateStack();
        game->PushState(new GS_MainMenu());
        gxGameState* s = c.make();
        game->PushState(s);
        const std::vector<long> before = c.fields(s);
        const std::vector<uint8_t> save = dirs.Get(KFile_Save);
        g_lib3DGL->ClearQuads();
        c.call(s);
        EXPECT_EQ(spritetest::Queued().size(), 0u) << "nothing drawn";
        EXPECT_EQ(game->CurrentState(), s);
        EXPECT_EQ(game->_nStateIndex, 1);
        EXPECT_EQ(c.fields(s), before);
        EXPECT_EQ(dirs.Get(KFile_Save), save) << "nothing saved";
    }
}

} // namespace
