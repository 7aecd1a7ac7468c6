// Every label of the front end's screens, and of the screens opened over a
// running mission (the skill tree, the upgrade page and its questions, the weapon
// choice), inside its box, in each of the six languages, with the sample data
// set's own fonts and pictures: each screen is opened as the game opens it and
// drawn once; every run of glyphs it queues is drawn alone on black and read
// back, and the letters must lie inside what the last picture drawn under them
// shows (a list box, a button, the dialog frame, the title band), read back too,
// clear of its border, on its middle where the screen centres its labels, or on
// the screen where no picture is under them and clear of the pictures beside them.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SampleWorld.h"
#include "Sprite.h"
#include "Actors/Hero/CActorHero.h"
#include "GameStates/GS_WeaponSelect.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_ConfirmPause.h"
#include "menu/GS_ConfirmResetProfile.h"
#include "menu/GS_EndGame.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_InGameMenu.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/GS_OptionsSounds.h"
#include "menu/GS_PageMenu.h"
#include "menu/GS_SelectLanguage.h"
#include "menu/MenuIds.h"
#include "menu/skills/GS_Confirm_Skill.h"
#include "menu/skills/GS_SkillTree.h"
#include "menu/skills/GS_SkillTree_StepC.h"
#include "tests/sprites/SpriteTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using qvtest::Rgba;
using qvtest::SampleWorld;
using spritetest::Quad;

namespace {

// A rectangle of the 480x320 screen, right and bottom exclusive.
struct Rect {
    int x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Area() const { return (x1 - x0) * (y1 - y0); }
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Rect Inset(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 - dx, y1 - dy}; }
    bool Contains(const Rect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    bool Overlaps(const Rect& r) const { return r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1; }
    std::string Text() const
    {
        return std::to_string(x0) + "," + std::to_string(y0) + " - " + std::to_string(x1) + "," + std::to_string(y1);
    }
};

// Letters keep this far from the edges of what their box shows: clear of its
// border, with air. A centred label's middle lies this close to its box's middle.
enum { AIR_X = 6, AIR_Y = 2, SCREEN_AIR = 2, CENTRE_SLACK = 2 };
// Glyph quads further apart than this on one line belong to separate labels.
enum { LABEL_GAP = 24, ACCENT_RISE = 12, LINE_JUMP = 44 };
// The updates that open any screen and let its list slide in.
enum { OPENING_FRAMES = 16, END_PROMPT_SHOWN = 15 };
// Pictures this large are backgrounds, not boxes.
const int BACKGROUND_AREA = 480 * 320 * 3 / 4;

Rect QuadRect(const Quad& q)
{
    return {q.x, q.y, q.x + q.w, q.y + q.h};
}

// A screen of the front end, made as the game makes it, and how to bring it to
// the look checked (after the opening).
struct Screen {
    const char* name;
    std::function<gxGameState*()> make;
    std::function<void(gxGameState*)> then = nullptr;
    // Its text rolls in and out at the screen's foot: only its sides are checked.
    bool rolls = false;
    // The updates that bring it to that look.
    int frames = OPENING_FRAMES;
    // Its labels on boxes at least this wide are centred on them (0: none is).
    int centredFrom = 0;
};

template <class T> class Opened : public T {
public:
    using T::T;
    using T::DoAction;
    using T::OnTouchDown;
    using T::OnTouchUp;
    using T::FindRect;
};

class SampleMenuLabels : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        game = world->game;
        ASSERT_EQ(game->loadSprites(), 0);
    }
    void TearDown() override
    {
        game->ClearStateStack();
        g_lib3DGL->ClearQuads();
        delete world;
    }

    // The texture names of every font face of the language shown.
    std::set<unsigned> FontTextures()
    {
        std::set<unsigned> names;
        for (int face : {2, 3, 4, 5, 6, 7, 8, 9, 32})
            if (Sprite* font = game->getFont(face))
                names.insert(font->GetTextureName());
        return names;
    }

    // The labels of the queued quads: runs of glyphs, split where the pen jumps.
    static std::vector<std::pair<int, int>> LabelRuns(const std::vector<Quad>& quads, const std::set<unsigned>& fonts)
    {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < (int)quads.size(); ++i) {
            if (!fonts.count(quads[i].tex))
                continue;
            if (!runs.empty() && runs.back().second == i) {
                const Quad& prev = quads[i - 1];
                // Accents sit above their letters; a new line starts further down.
                const int dy = quads[i].y - prev.y;
                const bool sameLine = std::abs(dy) <= ACCENT_RISE;
                // A pen that jumps ahead, or goes back along the line, starts another.
                const bool split = sameLine ? quads[i].x - (prev.x + prev.w) > LABEL_GAP || quads[i].x < prev.x
                                            : (dy < 0 || dy > LINE_JUMP);
                if (!split) {
                    runs.back().second = i + 1;
                    continue;
                }
            }
            runs.push_back({i, i + 1});
        }
        return runs;
    }

    // Where quad i lies under `ink`, a backdrop drawn after it and before quad
    // `before` covers it.
    static bool CoveredLater(const std::vector<Quad>& quads, int i, int before, const Rect& ink)
    {
        const Rect r = QuadRect(quads[i]);
        const Rect under{std::max(r.x0, ink.x0), std::max(r.y0, ink.y0), std::min(r.x1, ink.x1), std::min(r.y1, ink.y1)};
        for (int j = i + 1; j < before; ++j)
            if (quads[j].tex != 0 && QuadRect(quads[j]).Area() >= BACKGROUND_AREA && QuadRect(quads[j]).Contains(under))
                return true;
        return false;
    }

    static bool IsGlyph(const std::vector<std::pair<int, int>>& runs, int quad)
    {
        for (const auto& [f, t] : runs)
            if (quad >= f && quad < t)
                return true;
        return false;
    }

    // Quads [from, to) alone on black, or on white, read back: the logical
    // rectangle around the pixels they change.
    static Rect Drawn(const std::vector<Quad>& quads, int from, int to, bool onWhite)
    {
        g_lib3DGL->ClearQuads();
        g_lib3DGL->m_nPrimitives = 0;
        Rect around{480, 320, 0, 0};
        for (int i = from; i < to; ++i) {
            const Quad& q = quads[i];
            float uv[4] = {q.uL, q.vT, q.uR, q.vB};
            g_lib3DGL->setColor(q.color);
            g_lib3DGL->paint2DModule(q.x, q.y, q.w, q.h, q.tex, uv, 0, true);
            around = {std::min(around.x0, q.x), std::min(around.y0, q.y), std::max(around.x1, q.x + q.w),
                      std::max(around.y1, q.y + q.h)};
        }
        g_lib3DGL->setColor(0xFFFFFFFF);
        const float clear = onWhite ? 1.0f : 0.0f;
        glClearColor(clear, clear, clear, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g_lib3DGL->Flush2D();
        // The display pixels under the quads, one more on every side.
        const int dx0 = std::clamp(around.x0 * 800 / 480 - 1, 0, 800), dx1 = std::clamp(around.x1 * 800 / 480 + 2, 0, 800);
        const int dy0 = std::clamp(around.y0 * 480 / 320 - 1, 0, 480), dy1 = std::clamp(around.y1 * 480 / 320 + 2, 0, 480);
        if (dx1 <= dx0 || dy1 <= dy0)
            return {0, 0, 0, 0};
        const std::vector<Rgba> pixels = qvtest::ReadRegion(dx0, dy0, dx1 - dx0, dy1 - dy0);
        const auto changed = [onWhite](int v) { return onWhite ? v < 255 - 24 : v > 24; };
        Rect r{800, 480, 0, 0};
        for (int y = dy0; y < dy1; ++y)
            for (int x = dx0; x < dx1; ++x) {
                const Rgba& p = pixels[(size_t)(y - dy0) * (dx1 - dx0) + (x - dx0)];
                if (changed(p.r) || changed(p.g) || changed(p.b)) {
                    r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
                }
            }
        if (r.x1 == 0)
            return {0, 0, 0, 0};
        return {r.x0 * 480 / 800, r.y0 * 320 / 480, (r.x1 * 480 + 799) / 800, (r.y1 * 320 + 479) / 480};
    }

    // The letters of glyph quads [from, to): drawn in their colours on black.
    static Rect Ink(const std::vector<Quad>& quads, int from, int to) { return Drawn(quads, from, to, false); }

    // What a picture's quad shows: its pixels that are not see-through, on black
    // (its light pixels) and on white (its dark ones).
    static Rect Visible(const std::vector<Quad>& quads, int quad)
    {
        const Rect light = Drawn(quads, quad, quad + 1, false), dark = Drawn(quads, quad, quad + 1, true);
        if (light.Empty())
            return dark;
        if (dark.Empty())
            return light;
        return {std::min(light.x0, dark.x0), std::min(light.y0, dark.y0), std::max(light.x1, dark.x1),
                std::max(light.y1, dark.y1)};
    }

    // Opens the screen on an empty stack, draws it once and checks every label.
    void Check(const Screen& screen, int language)
    {
        SCOPED_TRACE(std::string(screen.name) + ", language " + std::to_string(language));
        game->ClearStateStack();
        gxGameState* state = screen.make();
        game->PushState(state);
        for (int i = 0; i < screen.frames; ++i)
            Frame();
        if (screen.then) {
            screen.then(game->CurrentState());
            for (int i = 0; i < screen.frames; ++i)
                Frame();
        }
        g_lib3DGL->ClearQuads();
        g_lib3DGL->m_nPrimitives = 0;
        game->CurrentState()->Render();
        const std::vector<Quad> quads = spritetest::Queued();
        const std::vector<std::pair<int, int>> runs = LabelRuns(quads, FontTextures());
        EXPECT_FALSE(runs.empty()) << "the screen writes something";
        for (const auto& [from, to] : runs) {
            const Rect ink = Ink(quads, from, to);
            if (ink.Empty())
                continue;
            const int cx = (ink.x0 + ink.x1) / 2, cy = (ink.y0 + ink.y1) / 2;
            // The last picture drawn before the letters under their middle, unless a
            // backdrop covers it; the letters keep clear of the border of what it shows.
            Rect box{0, 0, 480, 320};
            int boxQuad = -1;
            for (int i = 0; i < from; ++i) {
                const Rect r = QuadRect(quads[i]);
                if (quads[i].tex == 0 || IsGlyph(runs, i) || !r.Holds(cx, cy))
                    continue;
                if (r.Area() >= BACKGROUND_AREA) {
                    box = {0, 0, 480, 320};
                    boxQuad = -1;
                } else {
                    box = r;
                    boxQuad = i;
                }
            }
            const bool boxed = boxQuad >= 0;
            if (boxed)
                box = Visible(quads, boxQuad);
            Rect room = boxed ? box.Inset(AIR_X, AIR_Y) : box.Inset(SCREEN_AIR, SCREEN_AIR);
            if (!boxed && screen.rolls)
                room = {room.x0, ink.y0, room.x1, ink.y1};
            EXPECT_TRUE(room.Contains(ink)) << "letters " << ink.Text() << (boxed ? " in the box " : " on the screen ")
                                            << box.Text() << " (glyphs " << from << " to " << to << ")";
            // A label the screen centres lies on its box's middle.
            if (boxed && screen.centredFrom > 0 && box.x1 - box.x0 >= screen.centredFrom) {
                EXPECT_LE(std::abs((ink.x0 + ink.x1) - (box.x0 + box.x1)), 2 * CENTRE_SLACK)
                    << "letters " << ink.Text() << " off the middle of the box " << box.Text() << " (glyphs " << from
                    << " to " << to << ")";
            }
            // Letters on the screen keep clear of the pictures beside them that no
            // backdrop covers.
            for (int i = 0; i < from && !boxed && !screen.rolls; ++i) {
                const Rect r = QuadRect(quads[i]);
                if (quads[i].tex != 0 && r.Area() < BACKGROUND_AREA && !IsGlyph(runs, i) && r.Overlaps(ink) &&
                    !CoveredLater(quads, i, from, ink))
                    ADD_FAILURE() << "letters " << ink.Text() << " run into the picture " << r.Text() << " (glyphs "
                                  << from << " to " << to << ")";
            }
        }
        game->ClearStateStack();
    }

    void Frame()
    {
        gxGameState* s = game->CurrentState();
        ASSERT_NE(s, nullptr);
        g_lib3DGL->ClearQuads();
        s->Update();
        if (game->CurrentState() == s)
            s->Render();
    }

    SampleWorld* world = nullptr;
    cGame* game = nullptr;
};

// Every front-end screen with labels of its own (the mission menu and the weapon
// menu are checked with their own data).
std::vector<Screen> Screens()
{
    static u16 title[] = {'?', 0};
    std::vector<Screen> screens = {
        {"main menu", [] { return new GS_MainMenu(); }},
        {"main menu's exit question",
         [] { return new Opened<GS_MainMenu>(); },
         [](gxGameState* s) { static_cast<Opened<GS_MainMenu>*>(s)->DoAction(99, 0); }},
        {"language", [] { return new GS_SelectLanguage(); }},
        {"new game's difficulty", [] { return new GS_ChooseDifficulty(title, false); }},
        {"difficulty setting", [] { return new GS_ChooseDifficulty(title, true); }},
        {"options", [] { return new GS_OptionsMenu(); }},
        {"game options", [] { return new GS_OptionsGameOptions(); }},
        {"information", [] { return new GS_OptionsInfo(); }},
        {"pause options", [] { return new GS_InGameOptions(); }},
        {"sound", [] { return new GS_OptionsSounds(false); }},
        {"pause sound", [] { return new GS_OptionsSounds(true); }},
        {"pause menu", [] { return new GS_InGameMenu(); }, nullptr, false, OPENING_FRAMES, LIST_W},
        {"reset question", [] { return new GS_ConfirmResetProfile(); }},
        {"new game question", [] { return new GS_Confirm_NewGame(); }},
        {"leaving question", [] { return new GS_Confirm_BackToMain(); }},
        {"restart question", [] { return new GS_Confirm_RestartMission(); }},
        {"checkpoint question", [] { return new GS_Confirm_ReloadCheckpoint(); }},
        // The viewer has no opening: its first frame shows its buttons.
        {"combat training", [] { return new CombatTutorial(0, 255); }, nullptr, false, 1},
        {"combat training between missions", [] { return new CombatTutorial(1, 255); }, nullptr, false, 1},
        {"credits", [] { return new GS_PageMenu(0xB000, 0xB001, 0xB0AE, 1); }, nullptr, true},
        // Its prompt blinks: shown in the second ten updates.
        {"end of the campaign", [] { return new GS_EndGame(); }, nullptr, false, END_PROMPT_SHOWN},
    };
    for (int page = 0; page < 5; ++page)
        screens.push_back({"help", [] { return new Opened<GS_HelpMenu>(false); }, [page](gxGameState* s) {
                               auto* help = static_cast<Opened<GS_HelpMenu>*>(s);
                               RectEntry* next = help->FindRect(RECT_ID_NEXT);
                               ASSERT_NE(next, nullptr);
                               for (int i = 0; i < page; ++i) {
                                   help->OnTouchDown((next->x1 + next->x2) / 2, (next->y1 + next->y2) / 2);
                                   help->OnTouchUp();
                               }
                           }});
    return screens;
}

TEST_P(SampleMenuLabels, EveryLabelOfEveryScreenLiesInsideItsBox)
{
    const int language = GetParam();
    game->ApplyLanguage(language);
    for (const Screen& screen : Screens())
        Check(screen, language);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SampleMenuLabels, ::testing::Range(0, 6));

// The screens opened over a running mission: the skill tree's two pages, the
// upgrade page (and its tutorial), the upgrade questions and their answers, and
// the weapon choice with every weapon in hand.
class SampleMissionLabels : public SampleMenuLabels {
protected:
    enum { HUD_SHEET = 26 };
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleMenuLabels::SetUp());
        // The language is chosen before the mission loads, as a player does: the
        // mission's running message points into the language's strings.
        game->ApplyLanguage(GetParam());
        hero = world->StartMission(0);
        ASSERT_NE(hero, nullptr);
        // The mission's HUD sheet, which the weapon choice draws with.
        game->nSpriteNeeded[HUD_SHEET] = 1;
        ASSERT_EQ(game->refreshSprites(), 0);
        for (int& uses : hero->m_weaponNumUses)
            uses = 3;
    }
    CActorHero* hero = nullptr;
};

std::vector<Screen> MissionScreens()
{
    enum { COST = 120 };
    return {
        {"skill tree", [] { return new GS_SkillTree_StepA(0); }},
        {"skill tree's second page", [] { return new GS_SkillTree_StepB(); }},
        {"upgrade page", [] { return new GS_SkillTree_StepC(false); }},
        {"upgrade page's tutorial", [] { return new GS_SkillTree_StepC(true); }},
        {"health upgrade question", [] { return new GS_Confirm_UpgradeLife(COST); }},
        {"sword upgrade question", [] { return new GS_Confirm_UpgradeSword(COST); }},
        {"health upgrade bought", [] { return new GS_Congrats_UpgradeLife(0); }},
        {"sword upgrade bought", [] { return new GS_Congrats_UpgradeSword(COST); }},
        {"weapon choice", [] { return new GS_WeaponSelect(); }, nullptr, false, 1, GS_WeaponSelect::ENTRY_SIZE},
    };
}

TEST_P(SampleMissionLabels, EveryLabelOfEveryScreenOverTheMissionLiesInsideItsBox)
{
    const int language = GetParam();
    for (const Screen& screen : MissionScreens())
        Check(screen, language);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SampleMissionLabels, ::testing::Range(0, 6));

} // namespace
