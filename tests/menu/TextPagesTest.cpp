// The text screen's paged and ticker modes: pages turned by the keys and the
// buttons, the buttons' looks on the first and last pages and while pressed, the
// ticker's slow rise, its keys and its wrapping, and the band the text keeps to.
#include "MenuTestSupport.h"

#include "CTouchPad.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "menu/GS_PageMenu.h"

#include <algorithm>

using namespace menutest;

namespace {

class PagesProbe : public Probe<GS_PageMenu> {
public:
    using Probe<GS_PageMenu>::Probe;
    using GS_PageMenu::m_nCurrentPosition;
    using GS_PageMenu::m_nPage;
};

// The buttons' frames of the menu sheet, each drawn upward from its point and told
// apart by its width.
const int BUTTON_FRAMES[] = {10, 33, 34, 35, 41, 42, 45, 46};
enum { BUTTON_H = 24, BUTTON_W0 = 40, LINE_H = texttest::GLYPH_H + 4, BAND_TOP = 110, BAND_BOTTOM = 254 };

int ButtonW(int frame)
{
    for (int i = 0; i < 8; ++i)
        if (BUTTON_FRAMES[i] == frame)
            return BUTTON_W0 + i;
    return -1;
}

datakit::SpriteSheet PageSheet()
{
    std::vector<std::pair<int, int>> sizes = MenuSheetSizes();
    for (int frame : BUTTON_FRAMES)
        sizes[frame] = {ButtonW(frame), BUTTON_H};
    datakit::SpriteSheet sheet = MenuSheet(sizes);
    for (int frame : BUTTON_FRAMES)
        sheet.fmodules[frame].oy = -BUTTON_H;
    return sheet;
}

class TextPages : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        game->FreeSprites();
        LoadArt(PageSheet());
        UseStrings({{500, "Notes"}, {501, "A"}, {502, "B\nC"}, {503, "D"}, {1053, "Back"}, {1150, "Done"}});
    }
    void TearDown() override
    {
        Finger(-1, -1);
        game->_keysCurrent = 0;
        MenuTest::TearDown();
    }
    PagesProbe* Open(int scrollable)
    {
        auto* s = new PagesProbe(500, 501, 503, (signed char)scrollable);
        game->PushState(s);
        return s;
    }
    // Pointer 0 down at (x, y), or lifted for x < 0.
    void Finger(int x, int y)
    {
        CTouchPad::s_keypad.tp_state_[0] = x < 0 ? TPData{} : TPData{(u16)x, (u16)y, 1, 0};
    }
    // What one render queues: the frame of the button drawn at x (-1: none), the
    // x of the label on the buttons' row (-1: none), and the rows of the glyphs.
    struct Look {
        int backFrame = -1, nextFrame = -1, backLabelX = -1, doneLabelX = -1;
        std::vector<int> glyphRows;
    };
    Look Draw(gxGameState* s)
    {
        g_lib3DGL->ClearQuads();
        s->Render();
        Look look;
        for (const spritetest::Quad& q : spritetest::Queued()) {
            for (int frame : BUTTON_FRAMES) {
                if (q.w != ButtonW(frame) || q.h != BUTTON_H || q.y != 320 - BUTTON_H)
                    continue;
                if (q.x == 5)
                    look.backFrame = frame;
                else if (q.x == 404)
                    look.nextFrame = frame;
            }
            if (q.w != texttest::GLYPH_W || q.y < 60)
                continue;
            if (q.y == 308 - texttest::GLYPH_H / 2) {
                int& label = q.x < 240 ? look.backLabelX : look.doneLabelX;
                if (label < 0 || q.x < label)
                    label = q.x;
            } else if (q.x >= 230 && q.x <= 244) {
                look.glyphRows.push_back(q.y);
            }
        }
        return look;
    }
};

TEST_F(TextPages, ThePagesTurnWithTheKeysWithinTheRangeCentredInTheBand)
{
    PagesProbe* pages = Open(0);
    const struct {
        int key, page;
        std::vector<int> rows;
    } steps[] = {
        {0, 0, {BAND_TOP + (144 - LINE_H) / 2}},
        {Key_LEFT, 0, {BAND_TOP + (144 - LINE_H) / 2}},
        {Key_RIGHT, 1, {BAND_TOP + (144 - 2 * LINE_H) / 2, BAND_TOP + (144 - 2 * LINE_H) / 2 + LINE_H}},
        {Key_RIGHT, 2, {BAND_TOP + (144 - LINE_H) / 2}},
        {Key_RIGHT, 2, {BAND_TOP + (144 - LINE_H) / 2}},
        {Key_LEFT, 1, {BAND_TOP + (144 - 2 * LINE_H) / 2, BAND_TOP + (144 - 2 * LINE_H) / 2 + LINE_H}},
    };
    for (const auto& step : steps) {
        Frame(step.key);
        ASSERT_EQ(game->CurrentState(), pages);
        EXPECT_EQ(pages->m_nPage, step.page) << step.key;
        EXPECT_EQ(Draw(pages).glyphRows, step.rows) << step.page;
    }
}

TEST_F(TextPages, TheButtonsShowTheFirstAndLastPagesAndTheirPressedLooks)
{
    PagesProbe* pages = Open(0);
    const struct {
        int page;
        int finger; // 0 none, 1 on back, 2 on next
        int back, backLabel, next, doneLabel;
    } cases[] = {
        {0, 0, 10, 23, 34, -1}, {0, 1, 33, 21, 34, -1}, {0, 2, 10, 23, 35, -1}, {1, 0, 45, -1, 34, -1},
        {1, 1, 46, -1, 34, -1}, {2, 0, 45, -1, 41, 413}, {2, 2, 45, -1, 42, 415},
    };
    for (const auto& c : cases) {
        pages->m_nPage = c.page;
        RectEntry* r = pages->FindRect(c.finger == 1 ? RECT_ID_BACK : RECT_ID_NEXT);
        ASSERT_NE(r, nullptr);
        if (c.finger)
            Finger((r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2);
        else
            Finger(-1, -1);
        const Look look = Draw(pages);
        EXPECT_EQ(look.backFrame, c.back) << c.page << " " << c.finger;
        EXPECT_EQ(look.backLabelX, c.backLabel) << c.page << " " << c.finger;
        EXPECT_EQ(look.nextFrame, c.next) << c.page << " " << c.finger;
        EXPECT_EQ(look.doneLabelX, c.doneLabel) << c.page << " " << c.finger;
    }
}

TEST_F(TextPages, NextAndSelectTurnForwardBackTurnsBackAndBothCloseAtTheEnds)
{
    PagesProbe* pages = Open(0);
    // The next button answers where it is drawn, over its frame at the bottom right.
    RectEntry* next = pages->FindRect(RECT_ID_NEXT);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x1, 404);
    EXPECT_EQ(next->y1, 320 - BUTTON_H);
    pages->Tap(214, 180); // the middle of the text
    EXPECT_EQ(pages->m_nPage, 0);
    pages->TapRect(RECT_ID_NEXT);
    EXPECT_EQ(pages->m_nPage, 1);
    Frame(Key_DS_A);
    EXPECT_EQ(pages->m_nPage, 2);
    pages->TapRect(RECT_ID_BACK);
    EXPECT_EQ(pages->m_nPage, 1) << "back goes back a page";
    pages->TapRect(RECT_ID_BACK);
    EXPECT_EQ(pages->m_nPage, 0);
    pages->TapRect(RECT_ID_BACK);
    EXPECT_EQ(game->CurrentState(), nullptr) << "back on the first page closes";

    for (int how = 0; how < 2; ++how) {
        pages = Open(0);
        pages->m_nPage = 2;
        if (how == 0)
            pages->TapRect(RECT_ID_NEXT);
        else
            Frame(Key_DS_A);
        EXPECT_EQ(game->CurrentState(), nullptr) << "past the last page: " << how;
    }
    pages = Open(0);
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), nullptr) << "the back key closes at once";
}

TEST_F(TextPages, TheTickerRisesTwoPixelsEverySecondUpdateAndEightWithTheKeys)
{
    PagesProbe* ticker = Open(1);
    EXPECT_EQ(ticker->FindRect(RECT_ID_NEXT), nullptr) << "no next button";
    EXPECT_EQ(ticker->m_nCurrentPosition, 142);
    std::vector<int> positions;
    for (int i = 0; i < 4; ++i) {
        Frame();
        positions.push_back(ticker->m_nCurrentPosition);
    }
    EXPECT_EQ(positions, std::vector<int>({142, 140, 140, 138}));
    Frame(Key_DOWN);
    EXPECT_EQ(ticker->m_nCurrentPosition, 130) << "pressed";
    game->_keysCurrent = Key_DOWN;
    Frame();
    EXPECT_EQ(ticker->m_nCurrentPosition, 122) << "held";
    game->_keysCurrent = Key_UP;
    Frame();
    Frame();
    EXPECT_EQ(ticker->m_nCurrentPosition, 138);
    game->_keysCurrent = 0;
    EXPECT_EQ(game->CurrentState(), ticker) << "the keys do not reach the list";
}

// The select key reaches the ticker's list, whose action does nothing: the text
// rises as without a key, the page and the selection stay and the screen stays open.
TEST_F(TextPages, SelectOnTheTickerChangesNothing)
{
    PagesProbe* ticker = Open(1);
    const int page = ticker->m_nPage, selection = ticker->m_nCrtSelection;
    std::vector<int> positions;
    for (int i = 0; i < 4; ++i) {
        Frame(Key_DS_A);
        positions.push_back(ticker->m_nCurrentPosition);
    }
    EXPECT_EQ(positions, std::vector<int>({142, 140, 140, 138}));
    EXPECT_EQ(ticker->m_nPage, page);
    EXPECT_EQ(ticker->m_nCrtSelection, selection);
    EXPECT_EQ(game->CurrentState(), ticker);
}

TEST_F(TextPages, TheTickerHandsOverToTheNextPageAndBackWrappingAtTheEnds)
{
    PagesProbe* ticker = Open(1);
    // Page heights: one line, two lines, one line.
    const struct {
        int page, position, key;
        int pageAfter, positionAfter;
    } cases[] = {
        {0, -6, Key_DOWN, 1, 0},            // page 0 has risen past the top
        {0, -5, Key_DOWN, 0, -13},          // one pixel of it still shows
        {1, -20, Key_DOWN, 2, 0},           // the two-line page
        {2, -6, Key_DOWN, 0, 0},            // after the last, the first
        {0, 140, Key_UP, 2, 148 - LINE_H},  // risen below the bottom: the last page before the first
        {1, 140, Key_UP, 0, 148 - LINE_H},
        {2, 140, Key_UP, 1, 148 - 2 * LINE_H},
        {0, 136, Key_UP, 0, 144},           // at 144 the page stays
    };
    for (const auto& c : cases) {
        ticker->m_nPage = c.page;
        ticker->m_nCurrentPosition = c.position;
        Frame(c.key);
        EXPECT_EQ(ticker->m_nPage, c.pageAfter) << c.page << " " << c.position;
        EXPECT_EQ(ticker->m_nCurrentPosition, c.positionAfter) << c.page << " " << c.position;
    }
}

TEST_F(TextPages, TheTickerFillsTheBandAndCutsThePagesAtItsEdges)
{
    PagesProbe* ticker = Open(1);
    ticker->m_nPage = 0;
    ticker->m_nCurrentPosition = 9;
    g_lib3DGL->ClearQuads();
    ticker->Render();
    // The column from y 119: A, B, C, D, A, ... one glyph row every 14 pixels; above
    // it the page before (D), and the rows cut at the band's edges.
    std::vector<std::pair<int, int>> rows; // y, height
    for (const spritetest::Quad& q : spritetest::Queued())
        if (q.w == texttest::GLYPH_W && q.x >= 230 && q.x <= 244 && q.y >= 60 && q.y < 290)
            rows.push_back({q.y, q.h});
    std::vector<std::pair<int, int>> expected = {{119 - LINE_H + 5, 5}}; // D cut to its lowest 5 rows
    for (int y = 119; y < (int)BAND_BOTTOM - (int)texttest::GLYPH_H; y += LINE_H)
        expected.push_back({y, texttest::GLYPH_H});
    expected.push_back({245, BAND_BOTTOM - 245}); // cut to its top 9 rows
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);
    // The ticker's back button closes it, and looks like a first page's.
    const Look look = Draw(ticker);
    EXPECT_EQ(look.backFrame, 10);
    EXPECT_EQ(look.backLabelX, 23);
    EXPECT_EQ(look.nextFrame, -1);
    ticker->TapRect(RECT_ID_BACK);
    EXPECT_EQ(game->CurrentState(), nullptr);
}

} // namespace
