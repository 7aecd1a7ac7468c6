// A game object with small menu art, fonts and texts for the front-end menus: the
// sheets have no texture (their quads are read from the batcher), each frame of
// the menu sheet is one module whose size tells the frames apart.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CTouchPad.h"
#include "Game.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "GameSprites.h"
#include "StringPackWriter.h"
#include "common/StringManager.h"
#include "menu/LanguageChoice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/text/TextTestSupport.h"

// The touch dispatch of any state on the stack.
class GameStateTestAccess {
public:
    static void Tap(gxGameState* s, int x, int y)
    {
        s->OnTouchDown(x, y);
        s->OnTouchUp();
    }
};

namespace menutest {

// Sizes of the menu sheet's frames that the tests look for.
enum {
    BOX_W = 226,
    BOX_H = 37,      // frame 0
    BOX_LIT_H = 38,  // frame 1
    BOX_BLINK_H = 39, // frame 2
    DIALOG_BUTTON_W = 100,
    DIALOG_BUTTON_H = 30,
    KNOB_W = 16,
    KNOB_H = 20,
    SEGMENT_W = 20,
    SEGMENT_H = 10,
    CAP_W = 6,
    SMOKE_W = 600,
    MENU_FRAMES = 100,
};

inline std::vector<std::pair<int, int>> MenuSheetSizes()
{
    std::vector<std::pair<int, int>> sizes(MENU_FRAMES, {10, 10});
    sizes[0] = {BOX_W, BOX_H};
    sizes[1] = {BOX_W, BOX_LIT_H};
    sizes[2] = {BOX_W, BOX_BLINK_H};
    sizes[39] = sizes[40] = {68, 25};
    sizes[64] = sizes[65] = {DIALOG_BUTTON_W, DIALOG_BUTTON_H};
    sizes[66] = {BOX_W, 41};
    sizes[67] = {BOX_W, 42};
    sizes[75] = sizes[76] = {SEGMENT_W, SEGMENT_H};
    sizes[77] = sizes[78] = {KNOB_W, KNOB_H};
    sizes[79] = sizes[80] = {CAP_W, SEGMENT_H};
    return sizes;
}

inline datakit::SpriteSheet MenuSheet(const std::vector<std::pair<int, int>>& sizes = MenuSheetSizes())
{
    // The modules sit in one row of a wide sheet.
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
    sheet.image.width = 4096;
    return sheet;
}

inline datakit::SpriteSheet ScreenSheet(int frames, int w0 = 480, int w = 480, int h = 320)
{
    std::vector<std::pair<int, int>> sizes(frames, {w, h});
    sizes[0].first = w0;
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
    sheet.image.width = 4096;
    return sheet;
}

// The fonts of the menus (faces 3, 4, 6, 7, 9 and 32) as counting fonts.
inline void AddMenuFonts(std::vector<std::vector<uint8_t>>& streams)
{
    for (int font : {3, 4, 6, 7, 9, 32})
        streams[font] = datakit::BuildSpriteStream(texttest::CountingFont(160));
}

// Writes the slots' streams as "/Res/sprites.bar" and loads exactly those slots.
template <class Dirs>
void LoadSprites(const Dirs& dirs, cGame* game, const std::vector<std::vector<uint8_t>>& streams)
{
    dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
    for (int slot = 0; slot < NUM_SPRITE_SLOTS; ++slot)
        game->nSpriteNeeded[slot] = !streams[slot].empty();
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
}

// Texts by string id, written as the English language file and loaded.
template <class Dirs> void LoadStrings(const Dirs& dirs, cGame* game, const std::map<int, std::string>& texts)
{
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    for (const auto& [id, text] : texts) {
        std::vector<std::string>& pack = packs[id >> 10];
        if ((int)pack.size() <= (id & 1023))
            pack.resize((id & 1023) + 1);
        pack[id & 1023] = text;
    }
    dirs.Put(g_languageFiles[0], datakit::BuildLanguageFile(packs));
    for (const auto& [id, text] : texts)
        game->m_pStringManager->UsePack(id >> 10);
    ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spritetest::ResetBatcher();
        Platform::Config config;
        std::string res = dirs.Host("/Res/"), home = dirs.Host("/Home/");
        config.resDir = res.c_str();
        config.homeDir = home.c_str();
        config.headless = true;
        Platform::Configure(config);
        game = new cGame();
        g_pGame = game;
        ASSERT_TRUE(game->InitAppData());
        game->ClearStateStack();
        game->m_pStringManager->SetLanguage(0);
        g_bLanguageWasSelected = 1;
        LoadArt();
    }
    void TearDown() override
    {
        delete m_touchManager;
        m_touchManager = nullptr;
        game->ClearStateStack();
        g_lib3DGL->ClearQuads();
        game->FreeSprites();
        delete game;
        g_pGame = nullptr;
        Platform::Configure(Platform::Config());
    }

    // `streams` may bring sheets for further slots.
    void LoadArt(const datakit::SpriteSheet& menuSheet = MenuSheet(), std::vector<std::vector<uint8_t>> streams = {})
    {
        streams.resize(NUM_SPRITE_SLOTS);
        streams[18] = datakit::BuildSpriteStream(menuSheet);
        streams[15] = datakit::BuildSpriteStream(ScreenSheet(2));
        streams[16] = datakit::BuildSpriteStream(ScreenSheet(1));
        streams[19] = datakit::BuildSpriteStream(ScreenSheet(3));
        streams[20] = datakit::BuildSpriteStream(ScreenSheet(1, SMOKE_W));
        streams[21] = datakit::BuildSpriteStream(ScreenSheet(1));
        streams[78] = datakit::BuildSpriteStream(ScreenSheet(30, 75, 75, 31));
        AddMenuFonts(streams);
        LoadSprites(dirs, game, streams);
    }

    // Texts by string id, written as the English language file and loaded.
    void UseStrings(const std::map<int, std::string>& texts) { LoadStrings(dirs, game, texts); }

    // One frame of the top state as the frame loop runs it, with these keys newly pressed.
    void Frame(int keys = 0)
    {
        game->_keysPressed = keys;
        gxGameState* s = game->CurrentState();
        ASSERT_NE(s, nullptr);
        s->Update();
        game->_keysPressed = 0;
        if (game->CurrentState() == s)
            s->Render();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // One frame of the game loop with finger 0's events queued as the application
    // queues them (logical pixels): the touch manager, the touch pad, the top
    // state's touch dispatch, its Update and Render.
    struct Finger {
        int type, x, y;
    };
    void LoopFrame(std::initializer_list<Finger> events = {})
    {
        if (!m_touchManager) {
            m_touchManager = new CTouchManager();
            CTouchPad::Init();
        }
        for (const Finger& e : events)
            m_touchManager->AddRawTouch(1, e.type, e.x, e.y);
        game->m_frameLimit = 0;
        game->TimerCallback();
    }
    // A finger pressed at (x, y) in one frame and lifted in the next.
    void LoopTap(int x, int y)
    {
        LoopFrame({{TOUCH_EVENT_DOWN, x, y}});
        LoopFrame({{TOUCH_EVENT_UP, x, y}});
    }
    void LoopTapRect(int id)
    {
        gxGameState* s = game->CurrentState();
        ASSERT_NE(s, nullptr);
        RectEntry* r = s->FindRect(id);
        ASSERT_NE(r, nullptr) << id;
        LoopTap((r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2);
    }

    GameDirs dirs;
    cGame* game = nullptr;
};

// Opens the touch dispatch of a state to the tests.
template <class T> class Probe : public T {
public:
    using T::T;
    using T::OnTouchDown;
    using T::OnTouchDrag;
    using T::OnTouchUp;
    using T::m_nCrtSelection;
    using T::m_nCrtHover;
    using T::m_pItems;
    using T::m_nItems;
    using T::m_Rects;
    void Tap(int x, int y)
    {
        OnTouchDown(x, y);
        OnTouchUp();
    }
    // Taps the middle of the rectangle with this id.
    void TapRect(int id)
    {
        RectEntry* r = this->FindRect(id);
        ASSERT_NE(r, nullptr) << id;
        Tap((r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2);
    }
};

// Quads of the given size among those queued since the batcher was cleared.
inline std::vector<spritetest::Quad> QuadsOfSize(int w, int h)
{
    std::vector<spritetest::Quad> out;
    for (const spritetest::Quad& q : spritetest::Queued())
        if (q.w == w && q.h == h)
            out.push_back(q);
    return out;
}

} // namespace menutest
