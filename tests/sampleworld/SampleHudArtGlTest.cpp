// The sample data set's in-game pictures where the game's layouts put them, drawn
// on the headless surface and read back: the action buttons on their touch
// rectangles, the message box above the interaction button with its face at its
// own size, a three-line message in full inside its box and every message of the
// data set inside it in each language, the skip labels inside
// the movie's skip rectangle, every orb count inside the upgrades button, the
// combat training's exit buttons on their rectangles, the pause button inside the
// pause rectangle, the NPCs' health bar from full to empty and the weapon
// choice's title inside its panel.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "Texts.h"
#include "ByteWriter.h"
#include "common/StringManager.h"
#include "Sprite.h"
#include "GameStates/GS_WeaponSelect.h"
#include "menu/CombatTutorial.h"

#include <algorithm>
#include <string>
#include <vector>

using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

enum { SLOT_HUD = 26, SLOT_MARKS = 30, SLOT_NPC_BAR = 31, SLOT_MESSAGE = 75, FIRST_FACE_SLOT = 44, MESSAGE_FONT = 5 };
// A message's lines keep this far inside the right end of the room beside the face;
// the box's inner line stands this far in from its edge; letters keep this clear.
enum { TEXT_INSET = 4, BOX_INNER_LINE = 5, LETTER_AIR = 2 };
const int FACE_SLOT = FIRST_FACE_SLOT + (int)mkdata::SAMPLE_FACE;

// A rectangle of the 480x320 screen, right and bottom exclusive.
struct Rect {
    int x0, y0, x1, y1;
    bool Contains(const Rect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
};

class SampleHudArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        game = world->game;
        // The start-up's fonts and sheets, then the mission's HUD and speaker face.
        ASSERT_EQ(game->loadSprites(), 0);
        for (int slot : {(int)SLOT_HUD, FACE_SLOT})
            game->nSpriteNeeded[slot] = 1;
        ASSERT_EQ(game->refreshSprites(), 0);
        Clear();
    }
    void TearDown() override { delete world; }

    static void Clear()
    {
        g_lib3DGL->ClearQuads();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The logical rectangle around every pixel that a test of its colour accepts,
    // after drawing, in the screen's top `rows` (logical); empty (x1 <= x0) when
    // none does.
    template <class Test>
    static Rect Extent(Test test, int rows = 320)
    {
        g_lib3DGL->Flush2D();
        const int height = qvtest::DisplayY(rows);
        const std::vector<Rgba> pixels = qvtest::ReadRegion(0, 0, 800, height);
        Rect r{800, 480, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 800; ++x)
                if (test(pixels[(size_t)y * 800 + x])) {
                    r.x0 = std::min(r.x0, x);
                    r.y0 = std::min(r.y0, y);
                    r.x1 = std::max(r.x1, x + 1);
                    r.y1 = std::max(r.y1, y + 1);
                }
        if (r.x1 == 0)
            return {0, 0, 0, 0};
        return {r.x0 * 480 / 800, r.y0 * 320 / 480, (r.x1 * 480 + 799) / 800, (r.y1 * 320 + 479) / 480};
    }
    static bool Drawn(const Rgba& p) { return p.r > 8 || p.g > 8 || p.b > 8; }
    // Letter pixels of what is drawn (and flushed) inside r.
    static int LetterPixelsIn(const Rect& r)
    {
        const int x0 = qvtest::DisplayX(r.x0), y0 = qvtest::DisplayY(r.y0);
        const int w = qvtest::DisplayX(r.x1) - x0, h = qvtest::DisplayY(r.y1) - y0;
        int letters = 0;
        for (const Rgba& p : qvtest::ReadRegion(x0, y0, w, h))
            letters += Letter(p) ? 1 : 0;
        return letters;
    }
    // Letters are white to pale gold; the pictures' edges and arrows deeper gold.
    static bool Letter(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 180; }

    SampleWorld* world = nullptr;
    cGame* game = nullptr;
};

TEST_F(SampleHudArt, ActionButtonsAreCentredOnTheirTouchRectangles)
{
    game->initKeyZones();
    Sprite* hud = game->pSprites[SLOT_HUD];
    // The frames of each button: jump (0), action or weapon (1), sword (2), block
    // (3), interaction (4); each with its pressed twin.
    const std::vector<int> frames[KEYZONE_COUNT] = {
        {3},
        {7, 9, 54, 56, 60, 62},
        {5},
        {11},
        {48, 52, 66, 69, 71, 73, 75, 77, 79},
    };
    for (int id = 0; id < KEYZONE_COUNT; ++id) {
        ASSERT_NE(s_keyzones[id], nullptr);
        const KeyZone& k = *s_keyzones[id];
        const Rect touch{k.x1, k.y1, k.x2, k.y2};
        const int cx = k.x1 + (k.x2 - k.x1) / 2, cy = k.y1 + (k.y2 - k.y1) / 2;
        for (int frame : frames[id])
            for (int f : {frame, frame + 1}) {
                SCOPED_TRACE("button " + std::to_string(id) + ", frame " + std::to_string(f));
                Clear();
                hud->PaintFrame(f, cx, cy, 0);
                const Rect drawn = Extent(Drawn);
                EXPECT_TRUE(Rect({touch.x0 - 1, touch.y0 - 1, touch.x1 + 1, touch.y1 + 1}).Contains(drawn))
                    << drawn.x0 << "," << drawn.y0 << " - " << drawn.x1 << "," << drawn.y1;
                EXPECT_LE(drawn.x1, 480) << "on screen";
                EXPECT_NEAR((drawn.x0 + drawn.x1) / 2, cx, 2);
                EXPECT_NEAR((drawn.y0 + drawn.y1) / 2, cy, 2);
                EXPECT_GT(drawn.x1 - drawn.x0, 50) << "fills the button";
            }
        EXPECT_TRUE(k.isHit((short)cx, (short)cy)) << "a tap on the drawn centre presses the button";
    }
    game->destroyKeyZones();
}

TEST_F(SampleHudArt, AThreeLineMessageShowsEveryLineInsideItsBox)
{
    const std::string words = "Keep to the shadows along the east wall. The guard at the gate turns every few "
                              "breaths: slip past him then.";
    std::vector<unsigned short> text(words.begin(), words.end());
    text.push_back(0);
    Sprite* font = game->getFont(MESSAGE_FONT);
    ASSERT_NE(font, nullptr);
    Level* level = world->level;
    int boxW = 0, boxH = 0;
    game->pSprites[SLOT_MESSAGE]->ComputeFrameWH(0, boxW, boxH);
    EXPECT_EQ(boxW, 480);

    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "under a movie" : "in play");
        level->Message_Set(text.data(), true, mkdata::SAMPLE_FACE, false);
        for (int frame = 0; frame < 10; ++frame) { // the face slides in
            Clear();
            level->Message_Paint(video);
        }
        g_lib3DGL->Flush2D();
        // The message's column: beside the face scaled to the box, less the arrow.
        Sprite* face = game->pSprites[FACE_SLOT];
        int arrowW = 0, arrowH = 0;
        game->pSprites[SLOT_MESSAGE]->ComputeFrameWH(1, arrowW, arrowH);
        const int faceW = (int)(face->getModuleW(0) * ((float)(boxH - 5) / face->getModuleH(0)));
        s16 sizes[Sprite::WRAP_TABLE_SIZE];
        EXPECT_EQ(font->WrapText(text.data(), sizes, 468 - faceW - (video ? 0 : arrowW) - TEXT_INSET, Sprite::WRAP_TABLE_SIZE),
                  3);
        // Rows of the text column holding letters, grouped into lines: a line
        // starts after at least three display rows without letters.
        const int top = video ? 320 - boxH : 0;
        const std::vector<Rgba> pixels = qvtest::ReadRegion(0, 0, 800, 480);
        std::vector<int> lineTops;
        int emptyRows = 3;
        for (int y = 0; y < 480; ++y) {
            int letters = 0;
            for (int x = qvtest::DisplayX(faceW + 2); x < 800; ++x)
                letters += Letter(pixels[(size_t)y * 800 + x]) ? 1 : 0;
            if (letters > 0 && emptyRows >= 3)
                lineTops.push_back(y * 320 / 480);
            emptyRows = letters > 0 ? 0 : emptyRows + 1;
        }
        ASSERT_EQ(lineTops.size(), 3u);
        for (int y : lineTops) {
            EXPECT_GE(y, top);
            EXPECT_LT(y, top + boxH - 10);
        }
        level->Message_Deactivate();
        level->Cutscene_Paint();
    }
}

// In play the box stands at the top of the screen, over the pause mark and the
// weapon button but clear of the interaction button below them, and a speaker's
// face, scaled to the box's height less 5, is drawn at its own size.
TEST_F(SampleHudArt, TheMessageBoxEndsAboveTheInteractionButtonAndItsFaceKeepsItsSize)
{
    enum { INTERACTION_BUTTON = 4, FACE_MARGIN = 5 };
    game->initKeyZones();
    ASSERT_NE(s_keyzones[INTERACTION_BUTTON], nullptr);
    const int buttonTop = s_keyzones[INTERACTION_BUTTON]->y1;
    game->destroyKeyZones();
    int boxW = 0, boxH = 0;
    game->pSprites[SLOT_MESSAGE]->ComputeFrameWH(0, boxW, boxH);
    Sprite* face = game->pSprites[FACE_SLOT];
    EXPECT_EQ(face->getModuleH(0), boxH - FACE_MARGIN) << "the face is not scaled";

    Level* level = world->level;
    static const unsigned short text[] = {'O', 'n', '.', 0};
    level->Message_Set(const_cast<unsigned short*>(text), true, mkdata::SAMPLE_FACE, false);
    level->m_messageTimer = 0;
    for (int frame = 0; frame < 10; ++frame) { // the face slides in
        Clear();
        level->Message_Paint(false);
    }
    const Rect box = Extent(Drawn);
    EXPECT_EQ(box.y0, 0);
    EXPECT_GT(box.y1, 50) << "over the weapon button's top";
    EXPECT_LE(box.y1, buttonTop) << "the box reaches over the interaction button";
    // The face's skin, in the box and drawn alone unscaled.
    auto skinTone = [](const Rgba& p) { return p.r > 200 && p.g > 160 && p.g < 200 && p.b > 120 && p.b < 160; };
    Clear();
    level->Message_Paint(false);
    const Rect skin = Extent(skinTone);
    EXPECT_GT(skin.x1 - skin.x0, 30);
    EXPECT_LT(skin.x1, face->getModuleW(0));
    EXPECT_LT(skin.y1, boxH);
    Clear();
    face->PaintModule(0, 0, 0, face->getModuleW(0), face->getModuleH(0), SPRITE_FLIP_X, 1.0f, 1.0f);
    const Rect alone = Extent(skinTone);
    EXPECT_NEAR(skin.x1 - skin.x0, alone.x1 - alone.x0, 1) << "the face is drawn at its own width in the box";
    EXPECT_NEAR(skin.y1 - skin.y0, alone.y1 - alone.y0, 1) << "and at its own height";
    level->Message_Deactivate();
    level->Cutscene_Paint();
}

// Every text the box shows in the sample data set (the missions' messages, the
// fall, the kill messages, the supply box's refusal, the orb and last prompts, the
// opening movie's lines), in each language with its own font, drawn in the box as
// a player sees it, in play and under a movie: every letter lies inside the box,
// beside the face, clear of the skip arrow in play and of the line inside the
// box's edge under a movie.
TEST_F(SampleHudArt, EveryMessageOfTheDataSetLiesInsideItsBoxInEveryLanguage)
{
    enum { BORDER = 4, OPENING_MOVIE_FIRST = 3084, OPENING_MOVIE_LAST = 3085 };
    // The health bar's tray beside the pause mark, and the bar's band above it.
    const Rect HEALTH_TRAY{33, 0, 180, 25};
    std::vector<int> ids = {55, 154, 156, 157, 158};
    for (int id = 63; id <= 72; ++id)
        ids.push_back(id);
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m)
        for (size_t i = 0; i < mkdata::SampleMissionData(m).texts.size(); ++i)
            ids.push_back(mkdata::SampleStringId(m, (int)i));
    for (int id = OPENING_MOVIE_FIRST; id <= OPENING_MOVIE_LAST; ++id)
        ids.push_back(id);
    Sprite* box = game->pSprites[SLOT_MESSAGE];
    int boxW = 0, boxH = 0, arrowW = 0, arrowH = 0;
    box->ComputeFrameWH(0, boxW, boxH);
    box->ComputeFrameWH(1, arrowW, arrowH);
    const int faceW = game->pSprites[FACE_SLOT]->getModuleW(0);
    // The skip arrow stands at the right end of the room beside the face (6 px in
    // from the screen's edge); a movie's box has no arrow.
    const Rect column{faceW + BORDER, BORDER, 480 - 6 - arrowW - LETTER_AIR, boxH - BORDER};
    const Rect movieColumn{faceW + BORDER, 320 - boxH + BORDER, 480 - BOX_INNER_LINE - LETTER_AIR, 320 - BORDER};
    // Every mission's pack, as each mission's load brings in its own.
    for (int id : ids)
        game->m_pStringManager->UsePack(id >> 10);
    Level* level = world->level;
    for (int language = 0; language < mkdata::NUM_LANGUAGES; ++language) {
        game->ApplyLanguage(language);
        for (int id : ids) {
            SCOPED_TRACE("language " + std::to_string(language) + ", string " + std::to_string(id));
            const u16* text = getString(id);
            ASSERT_NE(text, nullptr);
            ASSERT_NE(text[0], 0);
            for (bool movie : {false, true}) {
                level->Message_Set(const_cast<u16*>(text), true, mkdata::SAMPLE_FACE, false);
                level->m_messageTimer = 0;
                Clear();
                level->Message_Paint(movie);
                // Lines spilling out of the box would show above it and, centred
                // on it, as far below: a band twice its height holds them.
                const Rect letters = Extent(Letter, movie ? 320 : 2 * boxH);
                EXPECT_GT(letters.x1, letters.x0) << "written";
                EXPECT_TRUE((movie ? movieColumn : column).Contains(letters))
                    << (movie ? "under a movie: " : "in play: ") << letters.x0 << "," << letters.y0 << " - "
                    << letters.x1 << "," << letters.y1;
                // In play the health bar's tray shows through the box: no line is
                // written over it.
                if (!movie) {
                    EXPECT_EQ(LetterPixelsIn(HEALTH_TRAY), 0)
                        << "a line over the health bar's tray: letters " << letters.y0 << " to " << letters.y1;
                }
                level->Message_Deactivate();
                level->Cutscene_Paint();
            }
        }
    }
    game->ApplyLanguage(0);
}

TEST_F(SampleHudArt, ASupplyBoxsMessageNamesWhatIsTakenInEveryLanguage)
{
    // "%S %d %S": string 155, the count, and the name, the plural's string less
    // one for a single piece.
    for (int language = 0; language < mkdata::NUM_LANGUAGES; ++language) {
        const std::vector<std::vector<std::string>> packs = mkdata::LanguageStrings(language);
        auto text = [&](int id) { return packs[0].size() > (size_t)id ? packs[0][id] : std::string(); };
        EXPECT_FALSE(text(155).empty()) << language;
        for (int plural : {147, 149, 151, 153}) {
            EXPECT_FALSE(text(plural).empty()) << language << " " << plural;
            EXPECT_FALSE(text(plural - 1).empty()) << language << " " << plural - 1;
        }
    }
}

// The skip arrow of a message that may be skipped, in play and in a cutscene's
// box alike: all of it stands inside the line drawn inside the box's edge. Its
// two arrows used to reach over that line at the box's bottom right.
TEST_F(SampleHudArt, TheSkipArrowStandsInsideTheMessageBoxsInnerLine)
{
    enum { SKIPPABLE_TIMER = 40, RIGHT_HALF = 240 };
    int boxW = 0, boxH = 0;
    game->pSprites[SLOT_MESSAGE]->ComputeFrameWH(0, boxW, boxH);
    Level* level = world->level;
    const u16* text = getString(mkdata::SampleStringId(0, 0));
    ASSERT_NE(text, nullptr);
    // The box's right half read back without the arrow and with it.
    std::vector<Rgba> seen[2];
    for (int skippable = 0; skippable < 2; ++skippable) {
        level->Message_Set(const_cast<u16*>(text), true, mkdata::SAMPLE_FACE, false);
        level->m_skipMessageTimer = skippable ? SKIPPABLE_TIMER : 0;
        Clear();
        level->Message_Paint(false);
        g_lib3DGL->Flush2D();
        seen[skippable] = qvtest::ReadRegion(0, 0, 800, 480);
        level->Message_Deactivate();
        level->Cutscene_Paint();
    }
    Rect arrow{800, 480, 0, 0};
    for (int y = 0; y < 480; ++y)
        for (int x = qvtest::DisplayX(RIGHT_HALF); x < 800; ++x) {
            const Rgba &a = seen[0][(size_t)y * 800 + x], &b = seen[1][(size_t)y * 800 + x];
            if (a.r != b.r || a.g != b.g || a.b != b.b)
                arrow = {std::min(arrow.x0, x), std::min(arrow.y0, y), std::max(arrow.x1, x + 1),
                         std::max(arrow.y1, y + 1)};
        }
    ASSERT_GT(arrow.x1, arrow.x0) << "no arrow drawn";
    // The inner line's right and bottom rows, in display pixels.
    const int lineRight = qvtest::DisplayX(480 - BOX_INNER_LINE - 1) - 1;
    const int lineBottom = qvtest::DisplayY(boxH - BOX_INNER_LINE - 1) - 1;
    EXPECT_LE(arrow.x1, lineRight) << "the arrow reaches display x " << arrow.x1;
    EXPECT_LE(arrow.y1, lineBottom) << "the arrow reaches display y " << arrow.y1;
}

TEST_F(SampleHudArt, SkipLabelsOfEveryLanguageLieInTheMovieSkipButton)
{
    // The movie's skip rectangle (400, 30, 80 x 50), its label drawn at (480, 30).
    const Rect skip{400, 30, 480, 80};
    Sprite* labels = game->pSprites[SLOT_MESSAGE];
    for (int language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        Clear();
        labels->PaintFrame(4 + language, 480, 30, 0);
        EXPECT_TRUE(skip.Contains(Extent(Drawn)));
        Clear();
        labels->PaintFrame(4 + language, 480, 30, 0);
        const Rect words = Extent(Letter);
        EXPECT_GT(words.x1 - words.x0, 12) << "the word is written";
    }
}

TEST_F(SampleHudArt, DialogPanelsHoldTheirButtons)
{
    enum { SLOT_MENU = 18 };
    // A panel drawn where its screen draws it, and the buttons that screen lays
    // over it: the confirmation (frame 63 at the origin, answers 100 x 37 centred
    // on x 240 from y 202), the upgrade dialogs (the HUD's frame 32 at (0, 20),
    // answers 100 x 34 centred on (110, 252) and (370, 252)).
    struct Case {
        const char* name;
        int slot, frame, x, y;
        std::vector<Rect> buttons;
    } cases[] = {
        {"confirmation", SLOT_MENU, 63, 0, 0, {{190, 202, 290, 238}, {190, 248, 290, 284}}},
        {"upgrade dialog", SLOT_HUD, 32, 0, 20, {{60, 235, 160, 269}, {320, 235, 420, 269}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        game->pSprites[c.slot]->PaintFrame(c.frame, c.x, c.y, 0);
        const Rect panel = Extent(Drawn);
        EXPECT_NEAR((panel.x0 + panel.x1) / 2, 240, 2) << "centred";
        for (const Rect& b : c.buttons)
            EXPECT_TRUE(Rect({panel.x0 + 4, panel.y0 + 4, panel.x1 - 4, panel.y1 - 4}).Contains(b))
                << b.x0 << "," << b.y0 << " in " << panel.x0 << "," << panel.y0 << " - " << panel.x1 << "," << panel.y1;
    }
    // The mission menu lays the buttons of a level's missions side by side, 15 px
    // apart, each as wide as frame 58: four fit on the screen, and the pressed
    // frame 59 has the same size.
    Sprite* menu = game->pSprites[SLOT_MENU];
    int w = 0, h = 0, pressedW = 0, pressedH = 0;
    menu->ComputeFrameWH(58, w, h);
    menu->ComputeFrameWH(59, pressedW, pressedH);
    EXPECT_LE(4 * w + 3 * 15, 470);
    EXPECT_EQ(pressedW, w);
    EXPECT_EQ(pressedH, h);
}

TEST_F(SampleHudArt, EveryCharacterOfTheJapaneseTextsHasAGlyphInTheJapaneseFonts)
{
    enum { FONT_JAP_SMALL = 10, FONT_JAP_LARGE = 11 };
    ASSERT_EQ(game->LoadCharMap(0, 0), 0);
    game->nSpriteNeeded[FONT_JAP_SMALL] = game->nSpriteNeeded[FONT_JAP_LARGE] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    const auto packs = mkdata::LanguageStrings(mkdata::LANGUAGE_JAPANESE_TEXTS);
    int japanese = 0;
    for (int slot : {(int)FONT_JAP_SMALL, (int)FONT_JAP_LARGE}) {
        Sprite* font = game->pSprites[slot];
        ASSERT_NE(font, nullptr);
        for (const auto& pack : packs)
            for (const std::string& text : pack)
                for (char16_t unit : datakit::Utf8ToUtf16(text))
                    if (unit >= 0x3000) {
                        ++japanese;
                        ASSERT_GT(font->GetModuleIndexFromMap((u16)unit), 0) << text;
                    }
    }
    EXPECT_GT(japanese, 1000) << "the menus, prompts and missions are in Japanese";
    // The sample missions' messages, written in the small font (the messages' face
    // in Japanese), wrap at the marks between characters to lines that fit the box.
    Sprite* small = game->pSprites[FONT_JAP_SMALL];
    Sprite* box = game->pSprites[SLOT_MESSAGE];
    Sprite* face = game->pSprites[FACE_SLOT];
    int boxW = 0, boxH = 0, arrowW = 0, arrowH = 0;
    box->ComputeFrameWH(0, boxW, boxH);
    box->ComputeFrameWH(1, arrowW, arrowH);
    const int faceW = (int)(face->getModuleW(0) * ((float)(boxH - 5) / face->getModuleH(0)));
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m) {
        const mkdata::SampleMission mission = mkdata::SampleMissionData(m);
        for (size_t i = 0; i < mission.texts.size(); ++i) {
            const int id = mkdata::SampleStringId(m, (int)i);
            std::vector<unsigned short> units;
            for (char16_t u : datakit::Utf8ToUtf16(packs[id >> 10][id & 1023]))
                units.push_back(u);
            units.push_back(0);
            s16 sizes[Sprite::WRAP_TABLE_SIZE];
            const int lines =
                small->WrapText(units.data(), sizes, 468 - faceW - arrowW - TEXT_INSET, Sprite::WRAP_TABLE_SIZE);
            EXPECT_LE(lines * small->GetLineHeight() - small->GetLineSpacing(), boxH - 8) << packs[id >> 10][id & 1023];
            for (int line = 0; line < lines; ++line)
                EXPECT_LE(sizes[2 * line + 2], 468 - faceW - arrowW - TEXT_INSET) << packs[id >> 10][id & 1023];
        }
    }
    // The main menu's first item, written in the small font.
    const std::string play = packs[1026 >> 10][1026 & 1023];
    std::vector<unsigned short> units;
    for (char16_t u : datakit::Utf8ToUtf16(play))
        units.push_back(u);
    units.push_back(0);
    EXPECT_NE(play, "Play");
    game->pSprites[FONT_JAP_SMALL]->DrawString(units.data(), 240, 160, ANCHOR_HCENTER | ANCHOR_VCENTER);
    const Rect drawn = Extent(Letter);
    EXPECT_GT(drawn.x1 - drawn.x0, 20);
}

TEST_F(SampleHudArt, CombatTrainingArrowsAndPageNumbersLieInTheirPlaces)
{
    enum { SLOT_MENU = 18, SLOT_PAGE_NUMBERS = 23 };
    // The arrows drawn at the top left of their 50 x 66 touch rectangles.
    const struct {
        int frame, x, y;
    } arrows[] = {{19, 70, 90}, {21, 375, 90}};
    for (const auto& a : arrows) {
        SCOPED_TRACE(a.frame);
        Clear();
        game->pSprites[SLOT_MENU]->PaintFrame(a.frame, a.x, a.y, 0);
        const Rect drawn = Extent(Drawn);
        EXPECT_TRUE(Rect({a.x, a.y, a.x + 50, a.y + 66}).Contains(drawn));
        EXPECT_GT(drawn.x1 - drawn.x0, 30) << "an arrow, not a dot";
    }
    // Page k's number written on its badge at (223, 174), under the movie.
    for (int page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        Clear();
        game->pSprites[SLOT_PAGE_NUMBERS]->PaintFrame(page, 223, 174, 0);
        const Rect digits = Extent(Letter);
        EXPECT_GT(digits.y1 - digits.y0, 8);
        EXPECT_TRUE(Rect({206, 174, 274, 210}).Contains(digits));
    }
}

// The orb count written over the upgrades button by the HUD's own pass, in the
// button's plain and lit pictures: from none to the most the profile holds, every
// letter lies on the button's face, clear of its rim, and the button stays clear
// of the skill-tree button beside it.
TEST_F(SampleHudArt, EveryOrbCountLiesInsideTheUpgradesButton)
{
    enum { FRAME_UPGRADES = 45, FRAME_UPGRADES_LIT = 81, FRAME_SKILL_TREE = 46, BUTTON_X = 430, BUTTON_Y = 11 };
    ASSERT_EQ(world->InitMission(), 0);
    Level* level = world->level;
    ASSERT_NE(level->HeroActor(), nullptr);
    // The mission's opening words closed, as their last frame closes them.
    level->Message_Deactivate();
    level->Cutscene_Paint();
    game->ApplyCharMapsAndParams();
    Sprite* hud = game->pSprites[SLOT_HUD];
    Clear();
    hud->PaintFrame(FRAME_SKILL_TREE, 373, 10, 0);
    const Rect skillTree = Extent(Drawn);
    const int orbs[] = {0, 7, 42, 100, 999, 1499, 65535};
    for (int lit = 0; lit < 2; ++lit) {
        // The button's face: what the picture alone draws, darker than its rim.
        Clear();
        hud->PaintFrame(lit ? FRAME_UPGRADES_LIT : FRAME_UPGRADES, BUTTON_X, BUTTON_Y, 0);
        const Rect picture = Extent(Drawn);
        EXPECT_TRUE(Rect({skillTree.x1, 0, 480, 60}).Contains(picture))
            << picture.x0 << "," << picture.y0 << " - " << picture.x1 << "," << picture.y1;
        const std::vector<Rgba> button = qvtest::ReadRegion(0, 0, 800, 480);
        auto face = [](const Rgba& p) { return Drawn(p) && std::max({p.r, p.g, p.b}) < 100; };
        for (int count : orbs) {
            SCOPED_TRACE(std::string(lit ? "lit, " : "plain, ") + std::to_string(count) + " orbs");
            game->m_pPlayerProfile->m_nTotalOrbs = (u16)count;
            // The upgrade prompt makes the button glow: lit on the first half of every eight frames.
            game->_nFrameCounter = lit ? 0 : 4;
            level->m_nTutorialActive = lit ? 0x4000 : 0;
            Clear();
            game->Minimap_PaintButtons();
            g_lib3DGL->Flush2D();
            const std::vector<Rgba> drawn = qvtest::ReadRegion(0, 0, 800, 480);
            int letters = 0, offFace = 0, x0 = 800, x1 = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = qvtest::DisplayX(skillTree.x1); x < 800; ++x) {
                    const size_t at = (size_t)y * 800 + x;
                    if (!Letter(drawn[at]) || Letter(button[at])) // the lit rim is as pale as letters
                        continue;
                    ++letters;
                    offFace += face(button[at]) ? 0 : 1;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                }
            EXPECT_GT(letters, 10) << "the count is written";
            EXPECT_EQ(offFace, 0) << "letters off the button's face, written from display x " << x0 << " to " << x1;
            EXPECT_NEAR((x0 + x1) / 2, qvtest::DisplayX(447), 4) << "centred on the button";
        }
    }
}

// The combat training's exit button, between missions (continue, bottom right)
// and from the menus (back, bottom left), through the game's frames: a finger
// held on its touch rectangle lights the button, and what lights lies on that
// rectangle, on the screen, with the button's label on it.
TEST_F(SampleHudArt, TheCombatTrainingsExitButtonLightsOnItsRectangle)
{
    enum { BELOW_THE_MOVIE = 220, FINGER = 1 };
    m_touchManager = new CTouchManager();
    for (unsigned char betweenMissions : {1, 0}) {
        SCOPED_TRACE(betweenMissions ? "between missions" : "from the menus");
        CombatTutorial* viewer = new CombatTutorial(betweenMissions, 0);
        game->PushState(viewer);
        ASSERT_EQ(game->CurrentState(), viewer);
        const RectEntry* exit = viewer->FindRect(COMBAT_RECT_EXIT);
        ASSERT_NE(exit, nullptr);
        const Rect touch{exit->x1, exit->y1, exit->x2 + 1, exit->y2 + 1};
        auto frame = [this] {
            g_lib3DGL->ClearQuads();
            game->TimerCallback();
            g_lib3DGL->Flush2D();
            return qvtest::ReadRegion(0, 0, 800, 480);
        };
        const std::vector<Rgba> idle = frame();
        m_touchManager->AddRawTouch(FINGER, TOUCH_EVENT_DOWN, (touch.x0 + touch.x1) / 2, (touch.y0 + touch.y1) / 2);
        const std::vector<Rgba> held = frame();
        ASSERT_EQ(game->CurrentState(), viewer);
        // Below the movie (whose picture moves on) only the button changes.
        Rect lit{800, 480, 0, 0}, label{800, 480, 0, 0};
        for (int y = qvtest::DisplayY(BELOW_THE_MOVIE); y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const size_t at = (size_t)y * 800 + x;
                const Rgba a = idle[at], b = held[at];
                const bool changed = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24;
                // The letters in the button's rows (the movie's description above
                // reaches over the wide continue button's columns).
                const bool letter = Letter(b) && x >= qvtest::DisplayX(touch.x0) && x < qvtest::DisplayX(touch.x1) &&
                                    y >= qvtest::DisplayY(touch.y0) - 1;
                Rect* grown = changed ? &lit : letter ? &label : nullptr;
                if (grown)
                    *grown = {std::min(grown->x0, x), std::min(grown->y0, y), std::max(grown->x1, x + 1),
                              std::max(grown->y1, y + 1)};
            }
        auto logical = [](const Rect& r) {
            return Rect{r.x0 * 480 / 800, r.y0 * 320 / 480, (r.x1 * 480 + 799) / 800, (r.y1 * 320 + 479) / 480};
        };
        const Rect button = logical(lit), words = logical(label);
        EXPECT_TRUE(Rect({touch.x0 - 1, touch.y0 - 1, touch.x1 + 1, touch.y1 + 1}).Contains(button))
            << button.x0 << "," << button.y0 << " - " << button.x1 << "," << button.y1;
        EXPECT_GE(button.x1 - button.x0, touch.x1 - touch.x0 - 4) << "the whole button lights";
        EXPECT_GT(words.x1 - words.x0, 12) << "its label is written on it";
        EXPECT_TRUE(button.Contains(words)) << words.x0 << "," << words.y0 << " - " << words.x1 << "," << words.y1;
        // Lifting the finger there leaves the viewer.
        m_touchManager->AddRawTouch(FINGER, TOUCH_EVENT_UP, (touch.x0 + touch.x1) / 2, (touch.y0 + touch.y1) / 2);
        frame();
        EXPECT_NE(game->CurrentState(), viewer);
        game->ClearStateStack();
    }
    delete m_touchManager;
    m_touchManager = nullptr;
}

TEST_F(SampleHudArt, ThePauseButtonIsDrawnInsideThePauseRectangle)
{
    Sprite* hud = game->pSprites[SLOT_HUD];
    hud->PaintFrame(15, 0, 0, 0);
    // The pause mark's light bars.
    const Rect mark = Extent([](const Rgba& p) { return p.r > 240 && p.g > 210 && p.b > 130; });
    EXPECT_TRUE(Rect({0, 0, 50, 40}).Contains(mark)) << mark.x0 << "," << mark.y0 << " - " << mark.x1 << "," << mark.y1;
    EXPECT_GT(mark.y1 - mark.y0, 10);
    // The pickpocketing's own pause button, frame 82 at (0, 18).
    Clear();
    hud->PaintFrame(82, 0, 18, 0);
    const Rect button = Extent(Drawn);
    EXPECT_GT(button.x1 - button.x0, 30);
    EXPECT_GE(button.y0, 18);
}

// The boss prompts over a special enemy's head, the frames the level draws (14
// the kick button's picture, 16 the sword's) and their bobbing twins: each a
// button-sized picture centred on its point.
TEST_F(SampleHudArt, TheBossPromptsAreButtonPicturesCentredOverTheEnemy)
{
    game->nSpriteNeeded[SLOT_MARKS] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    Sprite* marks = game->pSprites[SLOT_MARKS];
    ASSERT_NE(marks, nullptr);
    for (int frame = 14; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        Clear();
        marks->PaintFrame(frame, 240, 100, 0);
        const Rect prompt = Extent(Drawn);
        EXPECT_GE(prompt.x1 - prompt.x0, 30);
        EXPECT_GE(prompt.y1 - prompt.y0, 30);
        EXPECT_NEAR((prompt.x0 + prompt.x1) / 2, 240, 2);
        EXPECT_NEAR((prompt.y0 + prompt.y1) / 2, 100, 2);
    }
}

TEST_F(SampleHudArt, TheNpcHealthBarEmptiesOverItsTwentyTwoFrames)
{
    Sprite* bar = game->pSprites[SLOT_NPC_BAR];
    ASSERT_EQ(bar->GetFrameCount(), 22);
    auto red = [](const Rgba& p) { return p.r > 150 && p.g < 140; };
    int last = 1000;
    for (int frame : {0, 10, 20, 21}) {
        SCOPED_TRACE(frame);
        Clear();
        bar->PaintFrame(frame, 240, 160, 0);
        const Rect drawn = Extent(Drawn);
        EXPECT_LE(drawn.y1, 160) << "above the point it is drawn at";
        EXPECT_NEAR((drawn.x0 + drawn.x1) / 2, 240, 1);
        Clear();
        bar->PaintFrame(frame, 240, 160, 0);
        const Rect filled = Extent(red);
        const int width = filled.x1 - filled.x0;
        EXPECT_LT(width, last);
        last = width;
        if (frame == 0) {
            EXPECT_GT(width, 35);
        } else if (frame == 21) {
            EXPECT_EQ(width, 0);
        }
    }
}

} // namespace

TEST_F(SampleHudArt, TheWeaponChoicesTitleStandsInsideItsPanel)
{
    ASSERT_EQ(world->InitMission(), 0);
    CActorHero* hero = game->pLevel->HeroActor();
    ASSERT_NE(hero, nullptr);
    for (int w = 0; w < CActorHero::NUM_WEAPONS; ++w)
        hero->m_weaponNumUses[w] = 1;
    // The mission's welcome, whose text the language switches below unload, is over.
    game->pLevel->m_isMessageActive = 0;
    // The Japanese fonts, which the choice of that language loads.
    ASSERT_EQ(game->LoadCharMap(0, 0), 0);
    game->nSpriteNeeded[10] = game->nSpriteNeeded[11] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    for (int language : {0, 5}) {
        SCOPED_TRACE(language);
        game->m_pStringManager->SetLanguage(language);
        game->m_pStringManager->UsePack(1151 >> 10);
        ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
        auto* choice = new GS_WeaponSelect();
        game->PushState(choice);
        Clear();
        choice->DrawWeaponSelection();
        g_lib3DGL->Flush2D();
        // Above the first row of entries (y 54): the panel's top edge and the title.
        const std::vector<Rgba> pixels = qvtest::ReadRegion(0, 0, 800, 90);
        int panelTop = -1, titleTop = -1, titleBottom = -1;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 800; ++x) {
                const Rgba& p = pixels[(size_t)y * 800 + x];
                if (panelTop < 0 && Drawn(p))
                    panelTop = y;
                if (x > 200 && x < 600 && Letter(p)) {
                    titleTop = titleTop < 0 ? y : titleTop;
                    titleBottom = y;
                }
            }
        ASSERT_GE(titleTop, 0) << "the title is drawn";
        EXPECT_LT(panelTop + 4, titleTop) << "the panel's border lies above the title";
        EXPECT_LT(titleBottom, 54 * 480 / 320) << "and the title above the entries";
        game->ClearStateStack();
    }
}

TEST_F(SampleHudArt, TheMapShowsTheWayFromItsStartToItsExitAndTheHeroStandsOut)
{
    // The map screens draw a mission's map at (0, 144) with the actor icons over it.
    enum { SLOT_ICONS = 77, FIRST_MAP_SLOT = 79, MAP_Y = 144 };
    for (int mission = 0; mission < mkdata::SAMPLE_MISSIONS; ++mission)
        game->nSpriteNeeded[FIRST_MAP_SLOT + mission] = 1;
    game->nSpriteNeeded[SLOT_ICONS] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    for (int mission = 0; mission < mkdata::SAMPLE_MISSIONS; ++mission) {
        SCOPED_TRACE(mission);
        Sprite* map = game->pSprites[FIRST_MAP_SLOT + mission];
        ASSERT_NE(map, nullptr);
        int w = 0, h = 0;
        map->ComputeFrameWH(0, w, h);
        ASSERT_GE(w, 480);
        const int mid = MAP_Y + h / 2;
        // The start at the map's left end.
        Clear();
        map->PaintFrame(0, 0, MAP_Y, 0);
        const Rect start = Extent([](const Rgba& p) { return p.g > 150 && p.r < 120 && p.b < 140; });
        EXPECT_TRUE(Rect({0, mid - 12, 40, mid + 12}).Contains(start)) << start.x0 << "," << start.y0;
        EXPECT_GT(start.x1 - start.x0, 8);
        // The exit's flag at its right end, seen once the map is scrolled to it.
        Clear();
        map->PaintFrame(0, 480 - w, MAP_Y, 0);
        const Rect exit = Extent([](const Rgba& p) { return p.r > 180 && p.g < 90 && p.b < 90; });
        EXPECT_TRUE(Rect({430, mid - 30, 480, mid}).Contains(exit)) << exit.x0 << "," << exit.y0;
        EXPECT_GT(exit.x1 - exit.x0, 6);
    }
    // The hero's icon is larger than any other actor's.
    Sprite* icons = game->pSprites[SLOT_ICONS];
    int heroW = 0, heroH = 0;
    icons->ComputeFrameWH(0, heroW, heroH);
    for (int frame : {1, 2, 3, 4, 5, 52}) {
        int w = 0, h = 0;
        icons->ComputeFrameWH(frame, w, h);
        EXPECT_GE(heroW, 2 * w) << frame;
    }
}

