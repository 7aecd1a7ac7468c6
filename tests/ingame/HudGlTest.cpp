// The HUD over the running mission, drawn on the headless surface and read back:
// the health bar and its life slots, the weapon button with its count, the
// buttons' touch rectangles that open only while drawn, and the map's guards.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "HeroWorld.h"
#include "GameStates/GS_Run.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Level/CGameCamera.h"
#include "MissionScriptBuilder.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "StringPackWriter.h"
#include "TouchInput.h"
#include "common/LZMAFile.h"
#include "common/StringManager.h"
#include "menu/LanguageChoice.h"

namespace {

using qvtest::DisplayX;
using qvtest::DisplayY;

enum {
    SLOT_HUD_FONT = 4,
    SLOT_JAPANESE_FONT = 10,
    SLOT_BANNER = 18,
    SLOT_HUD = 26,
    SLOT_SKIP = 75,
    SLOT_ICONS = 77,
    DIFFICULTY_NORMAL = 1
};

// A white sprite whose frame k is one module of the given size, drawn at the
// given offset from the frame's point (none when `offsets` is shorter).
Sprite* WhiteSprite(qvtest::LevelWorld& world, const std::vector<std::pair<int, int>>& sizes,
                    const std::vector<std::pair<int, int>>& offsets = {})
{
    datakit::SpriteSheet sheet;
    for (size_t k = 0; k < sizes.size(); ++k) {
        sheet.modules.push_back({0, 0, sizes[k].first, sizes[k].second});
        const std::pair<int, int> at = k < offsets.size() ? offsets[k] : std::make_pair(0, 0);
        sheet.fmodules.push_back({(int)k, at.first, at.second, 0});
        sheet.frames.push_back({(int)k, 1});
    }
    sheet.image.width = sheet.image.height = 256;
    sheet.image.pixels.assign(256 * 256 * 4, 255);
    world.Put("/Res/hud.bin", datakit::BuildSpriteStream(sheet));
    LZMAFile* f = LZMAFile::Open("/Res/hud.bin", 0, 0, false);
    Sprite* sprite = new Sprite();
    const int rc = f ? sprite->loadSprite(f, 0, 0, 0) : -1;
    LZMAFile::Close(f);
    EXPECT_EQ(rc, 0);
    return sprite;
}

// Lit display pixels of the logical row y between logical x0 and x1.
int LitInRow(int y, int x0, int x1)
{
    int n = 0;
    for (int x = DisplayX(x0) - 1; x < DisplayX(x1) - 1; ++x)
        n += qvtest::ReadPixel(x, DisplayY(y)).r > 128 ? 1 : 0;
    return n;
}

// Logical pixels from display pixels, rounded.
int Logical(int displayPixels)
{
    return (displayPixels * 480 + 400) / 800;
}

class HudGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        // Script 0 of the mission plays a long cutscene.
        datakit::MissionResource resource = qvtest::LevelWorldMission::OneWaypoint();
        resource.scripts.push_back(datakit::MissionScript().Cutscene(0, 0).Build());
        resource.cutscenes.push_back(datakit::CutsceneBuilder().Pause(1, datakit::CS_FOLLOW, 800).Build());
        hw = new qvtest::HeroWorld(qvtest::LevelWorldMission::FloorWorld(), {}, &resource);
        ASSERT_TRUE(hw->ok());
        game = hw->game();
        level = hw->level();
        hero = hw->hero;
        ASSERT_NE(game->m_pPlayerProfile, nullptr);
        game->m_pPlayerProfile->m_nDifficulty = DIFFICULTY_NORMAL; // 40 health points a slot
        if (!game->pSprites)
            game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
        // HUD sheet: frame 15 the bar's frame (kept to 1 px), 16 a slot, 17 a lost
        // slot, 18 the bar, 19 to 30 the weapon buttons, 45/46 the other buttons.
        std::vector<std::pair<int, int>> hud(82, {4, 4});
        hud[15] = {1, 1};
        hud[16] = hud[17] = {20, 8};
        hud[18] = {200, 10};
        for (int f = 19; f <= 30; ++f)
            hud[f] = {56, 56};
        game->pSprites[SLOT_HUD] = WhiteSprite(*hw->world(), hud);
        // Icons: digit d (frame 25 + d) is d + 1 pixels wide.
        std::vector<std::pair<int, int>> icons(53, {2, 2});
        for (int d = 0; d <= 9; ++d)
            icons[25 + d] = {d + 1, 6};
        game->pSprites[SLOT_ICONS] = WhiteSprite(*hw->world(), icons);
        game->m_InterfaceSpriteID = SLOT_ICONS;
        game->nCurrentLevel = 1;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
    }
    void TearDown() override
    {
        game->ClearStateStack();
        delete hw;
    }
    void Flush() { g_lib3DGL->Flush2D(); }

    qvtest::HeroWorld* hw = nullptr;
    cGame* game = nullptr;
    Level* level = nullptr;
    CActorHero* hero = nullptr;
};

TEST_F(HudGl, HealthSlotsAndBarFollowTheHealthPoints)
{
    // 100 health points at 40 a slot: two full slots and a half one of 10 px.
    hero->SetMaxHealthPoints(200);
    hero->SetHealthPoints(100);
    game->Lifebar_Paint();
    Flush();
    const int slotRow = 14;
    EXPECT_NEAR(Logical(LitInRow(slotRow, 36, 56)), 20, 1) << "first slot full";
    EXPECT_NEAR(Logical(LitInRow(slotRow, 58, 78)), 20, 1) << "second slot full";
    EXPECT_NEAR(Logical(LitInRow(slotRow, 80, 100)), 10, 1) << "third slot clipped to half";
    EXPECT_EQ(LitInRow(slotRow, 102, 200), 0) << "no fourth slot";
    // The bar: 100 * 22 / 40 = 55, less 5 for the part slot.
    EXPECT_NEAR(Logical(LitInRow(5, 40, 240)), 50, 1);

    // One health point still shows a 3 px bar and no slot.
    glClear(GL_COLOR_BUFFER_BIT);
    hero->SetHealthPoints(1);
    game->Lifebar_Paint();
    Flush();
    EXPECT_NEAR(Logical(LitInRow(5, 40, 240)), 3, 1);
    EXPECT_EQ(LitInRow(slotRow, 36, 200), 0);
}

TEST_F(HudGl, LostHealthBlinksInItsSlotThenGoes)
{
    hero->SetMaxHealthPoints(200);
    hero->SetHealthPoints(80);
    hero->AddHealthPoints(-20); // 60 left: one full slot, half of the second, the rest blinking
    ASSERT_GT(hero->m_nBlinkTimer, 0);
    game->Lifebar_Paint();
    Flush();
    EXPECT_NEAR(Logical(LitInRow(14, 58, 78)), 20, 1) << "the lost half is still drawn";
    while (hero->m_nBlinkTimer > 0)
        game->Lifebar_Paint();
    glClear(GL_COLOR_BUFFER_BIT);
    g_lib3DGL->ClearQuads();
    game->Lifebar_Paint();
    Flush();
    EXPECT_NEAR(Logical(LitInRow(14, 58, 78)), 10, 1) << "only the health left";
}

TEST_F(HudGl, WeaponButtonShowsItsUsesAsOneDigit)
{
    game->PushState(new GS_Run(false));
    struct Case {
        int selected, uses, digitWidth;
        const char* what;
    } cases[] = {
        {0, 3, 4, "three daggers"},
        {0, 12, 10, "more than nine shows 9"},
        {2, -1, 0, "unlimited: no digit"},
        {5, 0, 0, "no weapon selected: no digit"},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        for (int w = 0; w < CActorHero::NUM_WEAPONS; ++w)
            hero->m_weaponNumUses[w] = 0;
        hero->m_weaponNumUses[2] = -1;
        if (c.selected < CActorHero::NUM_WEAPONS)
            hero->m_weaponNumUses[c.selected] = c.uses;
        hero->m_selectedWeapon = (u8)c.selected;
        game->Minimap_PaintButtons();
        Flush();
        EXPECT_NEAR(Logical(LitInRow(108, 40, 60)), c.digitWidth, 1) << c.what;
        EXPECT_GT(LitInRow(70, 40, 96), 0) << c.what << ": the button";
    }
}

// With no finger down, the weapon button blinks through the crossbow and
// weapon-choice prompts: lit on the frames whose counter AND 15 is at most 6.
TEST_F(HudGl, TheWeaponButtonBlinksThroughTheCrossbowAndWeaponChoicePrompts)
{
    // Weapon 0's button: frame 19 unlit (56 x 20), frame 20 lit (56 x 56).
    std::vector<std::pair<int, int>> hud(82, {4, 4});
    hud[19] = {56, 20};
    hud[20] = {56, 56};
    delete game->pSprites[SLOT_HUD];
    game->pSprites[SLOT_HUD] = WhiteSprite(*hw->world(), hud);
    game->PushState(new GS_Run(false));
    hero->m_weaponNumUses[0] = -1;
    hero->m_selectedWeapon = 0;
    struct Case {
        int tutorial, counter;
        bool finger, lit;
    } cases[] = {
        {32, 6, false, true},    {32, 7, false, false},    {32, 16, false, true}, {4096, 0, false, true},
        {4096, 15, false, false}, {4, 0, false, false},    {0, 0, false, false},  {32, 0, true, false},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->m_nTutorialActive = c.tutorial;
        game->_nFrameCounter = c.counter;
        if (c.finger)
            qvtest::Press(0, 300, 200);
        else
            qvtest::NoTouch();
        game->Minimap_PaintButtons();
        Flush();
        qvtest::NoTouch();
        EXPECT_GT(LitInRow(60, 40, 96), 0) << "the button";
        EXPECT_EQ(LitInRow(95, 40, 96) > 0, c.lit) << c.tutorial << " at " << c.counter << (c.finger ? ", touched" : "");
    }
    level->m_nTutorialActive = 0;
}

TEST_F(HudGl, ButtonsAnswerTouchesOnlyWhileDrawn)
{
    GS_Run* run = new GS_Run(false);
    game->PushState(run);
    hero->m_weaponNumUses[2] = -1;
    run->Update(); // collapses the HUD's buttons
    const RectEntry* weapon = run->FindRect(RECT_ID_WEAPON_BUTTON);
    const RectEntry* upgrades = run->FindRect(RECT_ID_UPGRADES);
    ASSERT_TRUE(weapon && upgrades);
    EXPECT_FALSE(run->IsInRect(RECT_ID_WEAPON_BUTTON, 60, 70));

    game->Minimap_PaintButtons();
    EXPECT_TRUE(run->IsInRect(RECT_ID_WEAPON_BUTTON, 60, 70));
    EXPECT_TRUE(run->IsInRect(RECT_ID_UPGRADES, 450, 20));
    EXPECT_TRUE(run->IsInRect(RECT_ID_SKILL_TREE, 390, 20));

    // Under a message the upgrades and skill-tree buttons stay shut.
    run->Update();
    level->m_isMessageActive = 1;
    game->Minimap_PaintButtons();
    EXPECT_TRUE(run->IsInRect(RECT_ID_WEAPON_BUTTON, 60, 70));
    EXPECT_FALSE(run->IsInRect(RECT_ID_UPGRADES, 450, 20));
    EXPECT_FALSE(run->IsInRect(RECT_ID_SKILL_TREE, 390, 20));
    level->m_isMessageActive = 0;

    // Without any weapon there is no weapon button.
    run->Update();
    hero->m_weaponNumUses[2] = 0;
    game->Minimap_PaintButtons();
    EXPECT_FALSE(run->IsInRect(RECT_ID_WEAPON_BUTTON, 60, 70));
}

TEST_F(HudGl, TheTutorialPanelHoldsItsLinesWithTheirSpacingAndItsCloseButtonEndsIt)
{
    // A font whose every glyph is 8 x 10 pixels, 6 pixels between lines; the
    // prompt of tutorial 4 (string 159) has three lines.
    Sprite* font = WhiteSprite(*hw->world(), {{8, 10}});
    font->SetDefaultLineSpacing(6);
    game->pSprites[SLOT_HUD_FONT] = font;
    Sprite* japanese = WhiteSprite(*hw->world(), {{8, 10}});
    japanese->SetDefaultLineSpacing(6);
    game->pSprites[SLOT_JAPANESE_FONT] = japanese;
    // The close buttons, frame 4 + language: 30 x 20 pixels hanging left of their point.
    std::vector<std::pair<int, int>> sizes(10, {2, 2}), offsets(10, {0, 0});
    for (int f = 4; f < 10; ++f) {
        sizes[f] = {30, 20};
        offsets[f] = {-30, 0};
    }
    game->pSprites[SLOT_SKIP] = WhiteSprite(*hw->world(), sizes, offsets);
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[0].resize(164);
    packs[0][159] = packs[0][163] = "a\nb\nc";
    for (int language : {0, 5})
        hw->world()->Put(g_languageFiles[language], datakit::BuildLanguageFile(packs));
    if (!level->m_pGameCamera)
        level->m_pGameCamera = new CGameCamera(level);

    // Three lines of 10 + 6 and two spacings of 6, with 5 above and below: 70
    // pixels, centred 20 higher, with 20 more on each side.
    const int top = (320 - 70) / 2 - 20, bottom = top + 70 + 40;
    for (int language : {0, 5}) {
        SCOPED_TRACE(language);
        game->m_pStringManager->SetLanguage(language);
        game->m_pStringManager->UsePack(0);
        ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->m_nTutorialActive = 4;
        level->m_pGameCamera->SetState(3);
        qvtest::NoTouch();
        game->Minimap_Paint();
        Flush();
        auto dark = [](int x, int y) { return qvtest::ReadPixel(DisplayX(x), DisplayY(y)).r < 128; };
        EXPECT_FALSE(dark(20, top - 1));
        EXPECT_TRUE(dark(20, top + 1));
        EXPECT_TRUE(dark(20, bottom - 2));
        EXPECT_FALSE(dark(20, bottom + 1));
        EXPECT_FALSE(dark(465, top + 14)) << "the close button";
        EXPECT_TRUE(dark(440, top + 14)) << "the panel beside it";
        // The page's three white lines, centred on (240, 160): 6 pixels apart, or
        // 4 in Japanese; drawn, both fonts have their own spacing back.
        const int gap = language == 5 ? 4 : 6;
        const int first = 160 - (3 * (10 + gap) - gap) / 2;
        for (int line = 0; line < 3; ++line) {
            const int y = first + line * (10 + gap);
            EXPECT_TRUE(dark(240, y - 2)) << "above line " << line;
            EXPECT_FALSE(dark(240, y + 1)) << "line " << line;
            EXPECT_FALSE(dark(240, y + 8)) << "line " << line;
            EXPECT_TRUE(dark(240, y + 11)) << "below line " << line;
        }
        EXPECT_EQ(font->GetLineSpacing(), 6);
        EXPECT_EQ(japanese->GetLineSpacing(), 6);

        // A finger beside the button leaves the prompt; one on it ends it.
        qvtest::Press(0, 440, top + 14);
        game->Minimap_Paint();
        EXPECT_EQ(level->m_nTutorialActive, 4);
        qvtest::Press(0, 479, top + 24);
        game->Minimap_Paint();
        EXPECT_EQ(level->m_nTutorialActive, 0);
        EXPECT_EQ(level->m_pGameCamera->GetState(), 0);
        qvtest::NoTouch();
    }

    // The prompt that cannot be closed has no button.
    game->m_pStringManager->SetLanguage(0);
    ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    g_lib3DGL->ClearQuads();
    level->m_nTutorialActive = 1024;
    qvtest::Press(0, 465, top + 14);
    game->Minimap_Paint();
    Flush();
    qvtest::NoTouch();
    EXPECT_EQ(level->m_nTutorialActive, 1024);
    EXPECT_TRUE(qvtest::ReadPixel(DisplayX(465), DisplayY(top + 14)).r < 128);
}

// Each prompt shows its own text: here the text of string n of the table has
// its own number of lines, which sets the panel's height and so its top.
TEST_F(HudGl, EachTutorialPromptShowsItsOwnText)
{
    Sprite* font = WhiteSprite(*hw->world(), {{8, 10}});
    font->SetDefaultLineSpacing(6);
    delete game->pSprites[SLOT_HUD_FONT];
    game->pSprites[SLOT_HUD_FONT] = font;
    const struct {
        int tutorial, string;
    } prompts[] = {{4, 159},    {32, 161},   {64, 162},   {128, 5128}, {512, 160},
                   {1024, 163}, {2048, 164}, {4096, 172}, {8192, 173}, {0x4000, 174}};
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[0].resize(180);
    packs[5].resize(10);
    int lines = 0;
    for (const auto& p : prompts) {
        std::string text = "a";
        for (int l = 0; l < lines; ++l)
            text += "\na";
        packs[p.string >> 10][p.string & 1023] = text;
        ++lines;
    }
    hw->world()->Put(g_languageFiles[0], datakit::BuildLanguageFile(packs));
    game->m_pStringManager->SetLanguage(0);
    game->m_pStringManager->UsePack(0);
    game->m_pStringManager->UsePack(5);
    ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    auto dark = [](int x, int y) { return qvtest::ReadPixel(DisplayX(x), DisplayY(y)).r < 128; };
    glClearColor(1, 1, 1, 1);
    lines = 1;
    for (const auto& p : prompts) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->m_nTutorialActive = p.tutorial;
        game->Minimap_Paint();
        Flush();
        // Lines of 10 + 6, 6 between them, 5 above and below.
        const int h = lines * 16 + (lines - 1) * 6 + 10;
        const int top = ((320 - h) >> 1) - 20;
        EXPECT_FALSE(dark(20, top - 2)) << p.tutorial;
        EXPECT_TRUE(dark(20, top + 2)) << p.tutorial;
        ++lines;
    }
    for (int other : {8, 16, 256, 0x8000}) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->m_nTutorialActive = other;
        game->Minimap_Paint();
        Flush();
        EXPECT_FALSE(dark(20, 160)) << other << ": no panel";
    }
    level->m_nTutorialActive = 0;
    glClearColor(0, 0, 0, 1);
}

TEST(HudWeaponNames, EachWeaponHasItsStringAndOtherIdsTheGenericOne)
{
    const struct {
        int weapon, string;
    } cases[] = {{0, 21}, {1, 24}, {2, 16}, {3, 22}, {4, 23}, {5, 15}, {-1, 15}, {1000, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(cGame::getWeaponName(c.weapon), c.string) << c.weapon;
}

TEST_F(HudGl, MapPositionsOfAnEmptyAreaStayAtTheOrigin)
{
    game->m_minimapWidth = 400;
    game->m_minimapHeight = 100;
    game->m_minimapAreaX = 1000;
    game->m_minimapAreaY = 0;
    game->m_minimapAreaW = 4000;
    game->m_minimapAreaH = 1000;
    EXPECT_EQ(game->Minimap_GetObjectX(3000), 200);
    EXPECT_EQ(game->Minimap_GetObjectY(500), 50);
    game->m_minimapAreaW = 0;
    game->m_minimapAreaH = 0;
    EXPECT_EQ(game->Minimap_GetObjectX(3000), 0);
    EXPECT_EQ(game->Minimap_GetObjectY(500), 0);
}

} // namespace

TEST_F(HudGl, TheSavedBannerStandsFurtherRightWhileTheHeroFights)
{
    // Frame 84 + language 1 of the banner sheet: 20 x 10 pixels just above its point.
    ASSERT_NE(game->m_pStringManager, nullptr);
    game->m_pStringManager->SetLanguage(1);
    std::vector<std::pair<int, int>> sizes(86, {2, 2}), offsets(86, {0, 0});
    sizes[85] = {20, 10};
    offsets[85] = {0, -10};
    game->pSprites[SLOT_BANNER] = WhiteSprite(*hw->world(), sizes, offsets);
    struct Case {
        const char* what;
        int state;
        int x;
    } cases[] = {{"idle", ZabrinState::IDLE, 240}, {"in sword combat", ZabrinState::COMBAT_IDLE, 270}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        hero->m_state = static_cast<ZabrinState::_enum>(c.state);
        level->m_savedMissionTimer = 50;
        level->DrawCityName();
        Flush();
        EXPECT_EQ(level->m_savedMissionTimer, 49);
        EXPECT_NEAR(Logical(LitInRow(315, c.x, c.x + 20)), 20, 1) << c.what;
        EXPECT_EQ(LitInRow(315, c.x - 30, c.x - 1), 0) << c.what;
    }
}

TEST_F(HudGl, ACutsceneShowsItsSkipLabelAndItsLastPaintIsStillTheCutscenes)
{
    // Frame 4 + language 1 of slot 75: 20 x 10 pixels left of its point.
    ASSERT_NE(game->m_pStringManager, nullptr);
    game->m_pStringManager->SetLanguage(1);
    std::vector<std::pair<int, int>> sizes(6, {2, 2}), offsets(6, {0, 0});
    sizes[5] = {20, 10};
    offsets[5] = {-20, 0};
    game->pSprites[SLOT_SKIP] = WhiteSprite(*hw->world(), sizes, offsets);
    hero->m_weaponNumUses[2] = -1; // the weapon button shows whenever the HUD does
    level->m_cutsceneMgr.SetLevel(level);
    level->RunScript(0, -1, 0);
    ASSERT_TRUE(level->IsCutscenePlaying());
    level->m_nLevelFrameCnt = 5;

    // A cutscene frame: the label at the skip area's top right.
    level->update();
    Flush();
    EXPECT_NEAR(Logical(LitInRow(8, 455, 480)), 20, 1) << "the skip label";
    EXPECT_EQ(LitInRow(8, 400, 459), 0);
    // The HUD's own paint adds nothing to a cutscene: no weapon button.
    glClear(GL_COLOR_BUFFER_BIT);
    g_lib3DGL->ClearQuads();
    game->m_NeedsMinimapUpdate = 1;
    game->Minimap_Paint();
    Flush();
    EXPECT_EQ(game->m_NeedsMinimapUpdate, 0);
    EXPECT_EQ(LitInRow(70, 0, 480), 0) << "nothing drawn over the cutscene";

    // The frame the skip ends it: the HUD paints the cutscene's way once more,
    // then the play frame's overlay returns.
    level->m_cutsceneMgr.bSkip = -1;
    level->update();
    ASSERT_FALSE(level->IsCutscenePlaying());
    glClear(GL_COLOR_BUFFER_BIT);
    g_lib3DGL->ClearQuads();
    game->PaintBottomScreen();
    Flush();
    EXPECT_EQ(level->m_bDrawCutscene, 0);
    EXPECT_EQ(LitInRow(70, 40, 96), 0) << "no weapon button on the closing frame";
    EXPECT_EQ(LitInRow(8, 455, 480), 0) << "and no label";
    game->PaintBottomScreen();
    Flush();
    EXPECT_GT(LitInRow(70, 40, 96), 0) << "the weapon button is back";
}
