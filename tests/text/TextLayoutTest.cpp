// Measuring, drawing, paging and wrapping of texts with a font of known metrics.
#include "TextTestSupport.h"

using namespace texttest;
using spritetest::Queued;

// Each case sets both spacings on the font it names, so no case depends on another's settings.
// Widths count pixels with SPACE_W 4, GLYPH_W 6 and GLYPH_H 10.
TEST_F(TextTest, MeasuringFollowsTheControlCodes)
{
    // A second font of only 100 glyphs, with the same character map, shows how measuring treats
    // characters that map past its last glyph.
    Sprite small;
    ASSERT_EQ(spritetest::LoadSprite(dirs, small, datakit::BuildSpriteStream(CountingFont(100))), 0);
    small.useCharMap(0, _map_char, EU_CHARMAP_ITEMS);
    // Module spacing falls between glyphs only: "AB" with spacing 1 is 6 + 1 + 6 = 13, while a
    // lone space with spacing 3 stays 4.
    struct Case {
        const char* what;
        std::u16string text;
        // Line spacing goes between lines: "A\nBC" measures its widest line, 12, and 10 + 2 + 10 =
        // 22 high.
        int moduleSpacing, lineSpacing;
        Sprite* font;
        // Worked rows: the colour code and the icon code add no width with their arguments, and
        // "%d" measures nothing at all. "%%" measures one glyph. A bar adds nothing in the
        // 160-glyph font but SPACE_W in the 100-glyph one.
        int w, h;
    } cases[] = {
        {"one space", u" ", 0, 0, &font, SPACE_W, GLYPH_H},
        {"one space, spaced", u" ", 3, 0, &font, SPACE_W, GLYPH_H},
        {"two glyphs", u"AB", 0, 0, &font, 12, GLYPH_H},
        {"two glyphs, spaced", u"AB", 1, 0, &font, 13, GLYPH_H},
        {"new line", u"A\nBC", 0, 2, &font, 12, 22},
        {"colour switch", u"A\x01\x02" "B", 0, 0, &font, 12, GLYPH_H},
        {"icon without icon font", u"A\x03\x05" "B", 0, 0, &font, 12, GLYPH_H},
        {"percent and a character", u"%d", 0, 0, &font, 0, GLYPH_H},
        {"doubled percent", u"%%", 0, 0, &font, GLYPH_W, GLYPH_H},
        {"bar in a font with glyph 124", u"A|B", 0, 0, &font, 12, GLYPH_H},
        {"bar in a font without", u"A|B", 0, 0, &small, 12 + SPACE_W, GLYPH_H},
        {"backslash-n measured as glyphs", u"\\n", 0, 0, &font, 12, GLYPH_H},
        {"carriage return", u"A\rB", 0, 0, &font, 12, GLYPH_H},
        {"Latin-1 letter", u"\u00C8", 0, 0, &font, GLYPH_W, GLYPH_H},
        {"outside the map", u"\u3042", 0, 0, &font, SPACE_W, GLYPH_H},
    };
    for (const Case& c : cases) {
        c.font->SetDefaultModuleSpacing(c.moduleSpacing);
        c.font->SetDefaultLineSpacing(c.lineSpacing);
        int w = -1, h = -1;
        // w and h start at -1, so a call that writes nothing fails the checks.
        c.font->GetStringSize(P(c.text), &w, &h);
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
    // A range of characters: its ends are clamped to the text and taken in either order.
    font.SetDefaultModuleSpacing(0);
    font.SetDefaultLineSpacing(0);
    // Range ends are inclusive and clamped: 1..2 of "ABC" is B and C, 12 pixels. -3 clamps to 0
    // and gives A alone, 6. 9 clamps to 2, so 9..1 is again 12. 0..9 is all three, 18.
    struct Range { int pos1, pos2, w; } ranges[] = {
        {1, 2, 2 * GLYPH_W}, {2, 1, 2 * GLYPH_W}, {-3, 0, GLYPH_W}, {9, 1, 2 * GLYPH_W}, {0, 9, 3 * GLYPH_W},
    };
    for (const Range& r : ranges) {
        int w = -1, h = -1;
        font.GetStringSize(P(u"ABC"), &w, &h, r.pos1, r.pos2);
        EXPECT_EQ(w, r.w) << r.pos1 << ".." << r.pos2;
        EXPECT_EQ(h, GLYPH_H) << r.pos1 << ".." << r.pos2;
    }
    int w = -1;
    // A null text writes nothing, so w keeps its -1, and a null height pointer is accepted.
    font.GetStringSize(nullptr, &w, nullptr);
    EXPECT_EQ(w, -1);
}

// A text given by its string id is measured as the text itself, whole or a range
// of its characters; an id without a text leaves the sizes alone.
TEST_F(TextTest, MeasuringByStringIdMeasuresItsText)
{
    // One string list per pack; only pack 0 gets texts, so ids 0 and 1 exist and id 2 does not.
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[0] = {"AB", "A\nBC"};
    dirs.Put(g_languageFiles[0], datakit::BuildLanguageFile(packs));
    game->m_pStringManager->UsePack(0);
    // Reloading reads the language file just put in dirs; the test stops unless the reload returns
    // 0.
    ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    struct Case { int id; std::u16string text; int pos1, pos2; };
    // A pos1 below 0 marks a whole-text call; the last case measures only character 0 of the
    // two-line text.
    const Case cases[] = {{0, u"AB", -1, -1}, {1, u"A\nBC", -1, -1}, {1, u"A\nBC", 2, 3}, {1, u"A\nBC", 0, 0}};
    for (const Case& c : cases) {
        // The pairs start at different values, so equality below can only come from both calls
        // writing.
        int w = -1, h = -1, tw = -2, th = -2;
        if (c.pos1 < 0) {
            font.GetStringSize(c.id, &w, &h);
            font.GetStringSize(P(c.text), &tw, &th);
        } else {
            font.GetStringSize(c.id, &w, &h, c.pos1, c.pos2);
            font.GetStringSize(P(c.text), &tw, &th, c.pos1, c.pos2);
        }
        // A positive width shows that the id resolved to a text, not merely that both calls
        // agreed.
        EXPECT_GT(w, 0) << c.id;
        EXPECT_EQ(w, tw) << c.id << " " << c.pos1;
        EXPECT_EQ(h, th) << c.id << " " << c.pos1;
    }
    int w = -1, h = -1;
    // Both the whole-text form and the range form leave the sizes untouched for this id.
    font.GetStringSize(2, &w, &h);
    font.GetStringSize(2, &w, &h, 0, 1);
    EXPECT_EQ(w, -1) << "no such string";
    EXPECT_EQ(h, -1);
}

// "AB" is 12 wide and 10 high. Drawn at (100, 50), the first quad moves by the full or half size
// for each anchor: 94 and 88 across, 45 and 40 down.
TEST_F(TextTest, AnchorsPlaceTheText)
{
    struct Case {
        // When right and centre are combined, right wins; likewise bottom wins over vertical
        // centre, as the 88 and 40 rows show.
        int anchor, x, y;
    } cases[] = {
        {0, 100, 50},  {ANCHOR_HCENTER, 94, 50}, {ANCHOR_RIGHT, 88, 50}, {ANCHOR_RIGHT | ANCHOR_HCENTER, 88, 50},
        {ANCHOR_VCENTER, 100, 45}, {ANCHOR_BOTTOM, 100, 40}, {ANCHOR_BOTTOM | ANCHOR_VCENTER, 100, 40},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that Queued holds only that case's two quads.
        g_lib3DGL->ClearQuads();
        font.DrawString(P(u"AB"), 100, 50, c.anchor);
        auto q = Queued();
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ(q[0].x, c.x) << c.anchor;
        EXPECT_EQ(q[0].y, c.y) << c.anchor;
        // The second glyph follows one glyph width later whatever the anchor.
        EXPECT_EQ(q[1].x, c.x + GLYPH_W) << c.anchor;
    }
}

TEST_F(TextTest, DrawingSkipsWhatHasNoGlyph)
{
    // In a font of 100 glyphs: the space advances, the bar is invisible, a glyph
    // beyond the font neither draws nor advances, a new line returns to the x argument.
    Sprite small;
    ASSERT_EQ(spritetest::LoadSprite(dirs, small, datakit::BuildSpriteStream(CountingFont(100))), 0);
    small.useCharMap(0, _map_char, EU_CHARMAP_ITEMS);
    small.DrawString(P(u"A B|\u00C8C\nD"), 100, 50, ANCHOR_HCENTER);
    auto q = Queued();
    // Four quads, for A, B, C and D: the space, the bar and the glyph past the font draw none.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].x, 100 - 15);
    EXPECT_EQ(q[1].x - q[0].x, GLYPH_W + SPACE_W);
    EXPECT_EQ(q[2].x - q[1].x, GLYPH_W);
    // The second line starts at the x argument itself; had it been centred on its own 6-pixel
    // width, D would be at 97.
    EXPECT_EQ(q[3].x, 100);
    // This font's line spacing is never set, so the next line lies exactly one glyph height lower.
    EXPECT_EQ(q[3].y, q[0].y + GLYPH_H);
}

// Each line of the page is centred on its own width: "AB" (12) starts at 94 and "C" (6) at 97.
TEST_F(TextTest, PagesAnchoredAtTheBottomEndAtY)
{
    font.SetDefaultLineSpacing(2);
    font.DrawPage(P(u"AB\nC"), 100, 100, ANCHOR_BOTTOM | ANCHOR_HCENTER);
    auto q = Queued();
    ASSERT_EQ(q.size(), 3u);
    // The first line sits 12 above the last, glyph height 10 plus line spacing 2, and the last
    // line's quad starts at y itself.
    EXPECT_EQ(q[0].y, 100 - 12);
    EXPECT_EQ(q[0].x, 100 - 6);
    EXPECT_EQ(q[2].y, 100);
    EXPECT_EQ(q[2].x, 100 - 3);
    // The trailing new line counts as a third, empty line.
    EXPECT_EQ(font.GetNoLines(P(u"AB\nC\n")), 3);
}

TEST_F(TextTest, ColourSwitchesWithoutAReplacementFont)
{
    font.SetAlpha(0x80);
    font.DrawString(P(u"A\x01\x01" "B\x01\x02" "C\x01\xFF" "D"), 0, 0, 0);
    auto q = Queued();
    ASSERT_EQ(q.size(), 4u);
    // Alpha goes to the top byte of each quad's colour. The colour codes change the other bytes
    // for the glyphs after them. Code 0xFF gives opaque white and drops the 0x80 alpha as well.
    EXPECT_EQ(q[0].color, 0x80FFFFFFu);
    EXPECT_EQ(q[1].color, 0x8093E0FFu);
    EXPECT_EQ(q[2].color, 0x8073E3FFu);
    EXPECT_EQ(q[3].color, 0xFFFFFFFFu);
}

TEST_F(TextTest, InlineIconsComeFromTheIconFont)
{
    font.DrawString(P(u"A\x03\x01" "B"), 100, 50, 0);
    auto q = Queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].x, 106) << "no icon font: nothing drawn, nothing advanced";

    // The icon font goes into its slot of the game's sprite table. Its frame 0 is made of two 8x8
    // modules, the second shifted 1 pixel right, so the frame is 9 wide.
    game->pSprites = new Sprite*[NUM_SPRITE_SLOTS];
    Sprite* icons = new Sprite();
    game->pSprites[SPRITE_SLOT_ICON_FONT] = icons;
    datakit::SpriteSheet sheet = spritetest::GeometrySheet({{8, 8}, {8, 8}});
    sheet.frames = {{0, 2}};
    sheet.fmodules[1].ox = 1;
    ASSERT_EQ(spritetest::LoadSprite(dirs, *icons, datakit::BuildSpriteStream(sheet)), 0);
    // The icon spacing is added on both sides of an icon.
    font.SetIconSpacing(2);
    int w = 0;
    font.GetStringSize(P(u"A\x03\x01" "B"), &w, nullptr);
    // A is 6, the icon is 9 wide plus 2 spacing on each side, 13, and B is 6: 25 in all.
    EXPECT_EQ(w, 6 + (8 + 1 + 4) + 6);
    g_lib3DGL->ClearQuads();
    font.DrawString(P(u"A\x03\x01" "B"), 100, 50, 0);
    q = Queued();
    ASSERT_EQ(q.size(), 3u);
    // The icon is drawn after A (6) and the leading spacing (2), plus the module's own offset of
    // 1: 109.
    EXPECT_EQ(q[1].x, 100 + 6 + 2 + 1);
    // The icon sits half a glyph height, 5, below the text's y.
    EXPECT_EQ(q[1].y, 50 + GLYPH_H / 2);
    // B starts after A, spacing 2, the icon's 9 pixels and spacing 2: 119.
    EXPECT_EQ(q[2].x, 100 + 6 + 2 + 8 + 1 + 2);
}

namespace {

// One wrap expectation: the text, the largest line width allowed in pixels, and each line's end
// position and width.
struct WrapCase {
    const char* what;
    std::u16string text;
    int width;
    std::vector<std::pair<int, int>> lines; // end position, width (-1: not checked)
};

} // namespace

// The table WrapText fills holds the line count at index 0, then for line i its end at 2i + 1 and
// its width at 2i + 2.
TEST_F(TextTest, WrappingBreaksAtSpacesHyphensBarsAndNewLines)
{
    // At width 30 "AAA BBB" would be 40, so the first line ends at 4, after the space, with a
    // width of 18 that leaves the space out. A 60-pixel word keeps a line of its own. "\n" ends a
    // line at its own position 2, while backslash-n takes two characters, so the next line ends at
    // 5.
    const WrapCase cases[] = {
        {"three words", u"AAA BBB CCC", 30, {{4, 18}, {8, 18}, {11, 18}}},
        {"everything fits", u"AAA BBB", 100, {{7, 40}}},
        {"an over-long word stays whole", u"AAAAAAAAAA BB", 30, {{11, 60}, {13, 12}}},
        {"new lines", u"AB\nC", 100, {{2, 12}, {4, 6}}},
        {"backslash-n", u"AB\\nC", 100, {{2, 12}, {5, 6}}},
        {"hyphen", u"AAA-BBB", 30, {{4, -1}, {7, 18}}},
        {"bar", u"AAA|BBB", 30, {{4, -1}, {7, 18}}},
        {"space before a colon", u"AAA :", 26, {{4, 18}, {5, 6}}},
        {"a hyphen opening a line stays on it", u"-A", 0, {{1, -1}, {2, 6}}},
    };
    // A hyphen or a bar stays at the end of the first line, which ends at 4. "AAA :" at width 26
    // would need 28, so the colon wraps alone.
    for (const WrapCase& c : cases) {
        s16 sizes[Sprite::WRAP_TABLE_SIZE];
        int n = font.WrapText(P(c.text), sizes, c.width, Sprite::WRAP_TABLE_SIZE);
        // ASSERT ends the test on a count mismatch, so the loop never reads entries that were not
        // filled.
        ASSERT_EQ(n, (int)c.lines.size()) << c.what;
        EXPECT_EQ(sizes[0], n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(sizes[2 * i + 1], c.lines[i].first) << c.what << " line " << i;
            if (c.lines[i].second >= 0) {
                EXPECT_EQ(sizes[2 * i + 2], c.lines[i].second) << c.what << " line " << i;
            }
        }
    }
}

TEST_F(TextTest, FrenchKeepsPunctuationWithItsWord)
{
    // "AAA " plus a mark needs 18 + 4 + 6 = 28 pixels on one line, more than the 26 allowed, so it
    // wraps in language 0.
    for (char16_t mark : {u'!', u'?', u':'}) {
        std::u16string text = u"AAA ";
        text.push_back(mark);
        s16 sizes[Sprite::WRAP_TABLE_SIZE];
        EXPECT_EQ(font.WrapText(P(text), sizes, 26, Sprite::WRAP_TABLE_SIZE), 2);
        game->m_pStringManager->SetLanguage(LANGUAGE_FRENCH);
        EXPECT_EQ(font.WrapText(P(text), sizes, 26, Sprite::WRAP_TABLE_SIZE), 1);
        // In French the mark stays with its word even past the width: one line of 28.
        EXPECT_EQ(sizes[2], 18 + SPACE_W + GLYPH_W);
        // Back to language 0, so the next mark's first expectation again sees two lines.
        game->m_pStringManager->SetLanguage(0);
    }
}

TEST_F(TextTest, TheLineTableStopsAtItsCapacity)
{
    // A capacity of 5 holds the count plus two (end, width) pairs, so only two lines fit; sizes[5]
    // is a sentinel past the capacity.
    s16 sizes[6];
    sizes[5] = 0x5A5A;
    // Width 0 puts each of the eight "A " on its own line, but the return is capped at 2.
    EXPECT_EQ(font.WrapText(P(u"A A A A A A A A"), sizes, 0, 5), 2);
    EXPECT_EQ(sizes[0], 2);
    EXPECT_EQ(sizes[5], 0x5A5A);
    // A page of more lines than the wrapped page's table holds draws its first 49
    // (one pixel apart, so that all of them are on the screen).
    font.SetLineSpacing(1 - GLYPH_H);
    std::u16string many;
    for (int i = 0; i < 80; ++i)
        many += u"A ";
    // Width 1 breaks after every "A ", giving 80 lines of one quad each, so the quad count is the
    // number of lines drawn.
    font.DrawWrappedPage(P(many), 0, 0, 1, 0);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 49);
}

TEST_F(TextTest, WrappedLinesAreDrawnAnchoredOneByOne)
{
    font.SetDefaultLineSpacing(2);
    s16 sizes[Sprite::WRAP_TABLE_SIZE];
    ASSERT_EQ(font.WrapText(P(u"AAA B\nCC"), sizes, 100, Sprite::WRAP_TABLE_SIZE), 2);
    // Lines start at 0, and -1 takes all of them; each line is right-aligned on its own width at x
    // 200.
    font.DrawWrap(P(u"AAA B\nCC"), sizes, 200, 100, 0, -1, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    auto q = Queued();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].x, 200 - 28);
    // The first line's top is 24 above y and the second's 12: lines are 12 apart, and the last
    // line's top is 12 above the bottom y.
    EXPECT_EQ(q[0].y, 100 - 24);
    EXPECT_EQ(q[4].x, 200 - 12);
    EXPECT_EQ(q[4].y, 100 - 12);
    g_lib3DGL->ClearQuads();
    font.DrawWrap(P(u"AAA B\nCC"), sizes, 200, 100, 1, 5, 0);
    EXPECT_EQ(Queued().size(), 2u);
    g_lib3DGL->ClearQuads();
    // A start past the last line draws nothing.
    font.DrawWrap(P(u"AAA B\nCC"), sizes, 200, 100, 2, 1, 0);
    EXPECT_EQ(g_lib3DGL->m_nNum2DQuads, 0);
}
