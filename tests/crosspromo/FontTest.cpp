// The library's sprite fonts: the character maps, measuring, drawing with anchors,
// clips and tints, line breaking and truncation, and characters the font lacks.
#include "KivDrawFixture.h"

#include "crosspromo/ASpriteFont.h"
#include "crosspromo/KivCharMap.h"

#include <string>
#include <vector>

namespace font_test {

namespace {

using datakit::KivSprite;

enum { LINE_H = 10, SPACE_W = 5, GLYPH_W = 6, WIDE_W = 9, QUESTION_W = 4 };
constexpr int GLYPH_W_CODE = 'W';

// Glyph k is frame module k of frame 0 and draws module k: all 10 high with offsets
// 0; the space cell 5 wide, "W" 9, "?" 4 and every other glyph 6. `glyphs` limits
// the number of glyphs.
KivSprite TestFont(int glyphs = kivcharmap::LATIN_GLYPH_COUNT)
{
    KivSprite s;
    int x = 0, y = 0;
    for (int k = 0; k < glyphs; ++k) {
        int w = k == 0 ? SPACE_W
                       : (k == kivcharmap::LatinGlyph(GLYPH_W_CODE) ? WIDE_W
                                                                    : (k == kivcharmap::GLYPH_QUESTION_MARK ? QUESTION_W
                                                                                                             : GLYPH_W));
        if (x + w > 512) {
            x = 0;
            y += LINE_H;
        }
        s.modules.push_back({x, y, w, LINE_H});
        s.fmodules.push_back({k});
        x += w;
    }
    s.frames.push_back({0, glyphs});
    s.image = kivtest::Picture(512, 32, [](int, int) -> uint32_t { return 0xFFFFFF; });
    return s;
}

std::vector<uint16_t> Text(const std::string& s)
{
    std::vector<uint16_t> t(s.begin(), s.end());
    t.push_back(0);
    return t;
}

// A text the font may replace (the caller owns it as the library's texts are owned).
uint16_t* NewText(const std::string& s)
{
    uint16_t* t = NEW_KIV uint16_t[s.size() + 1];
    for (size_t i = 0; i < s.size(); ++i)
        t[i] = (uint8_t)s[i];
    return t;
}

std::string Narrow(const uint16_t* t)
{
    std::string s;
    for (; t && *t; ++t)
        s += (char)*t;
    return s;
}

class FontTest : public kivtest::KivDrawTest {
protected:
    void SetUp() override
    {
        KivDrawTest::SetUp();
        ASSERT_EQ(Load(m_font, "font", TestFont()), 0);
    }
    int Width(const std::string& s, int pos1 = 0, int pos2 = 1000)
    {
        fixed w, h;
        m_font.GetStringSize(Text(s).data(), &w, &h, pos1, pos2, fixed(1), fixed(1), false);
        return (int)w;
    }
    int Height(const std::string& s)
    {
        fixed h;
        m_font.GetStringSize(Text(s).data(), nullptr, &h, fixed(1), fixed(1), false);
        return (int)h;
    }
    void Draw(const std::string& s, int x, int y, int anchor = 0)
    {
        m_font.DrawString(Text(s).data(), fixed(x), fixed(y), fixed(0), anchor, 0, 0, 1, fixed(1), fixed(1));
    }
    int Quads() const { return (int)m_g2d.m_nNumQuads; }
    int QuadX(int i) const { return m_g2d.m_pVtxBuffer[i].UL.x; }
    int QuadY(int i) const { return m_g2d.m_pVtxBuffer[i].UL.y; }
    int QuadW(int i) const { return m_g2d.m_pVtxBuffer[i].UR.x - m_g2d.m_pVtxBuffer[i].UL.x; }
    // Switches the library to Japanese with a map of these characters in glyph order.
    void Japanese(const std::string& mapChars)
    {
        Controller(ASpriteFont::LANGUAGE_JAPANESE);
        delete[] cKiv::_map_JP;
        cKiv::_map_JP = NEW_KIV uint16_t[mapChars.size()];
        for (size_t i = 0; i < mapChars.size(); ++i)
            cKiv::_map_JP[i] = (uint8_t)mapChars[i];
        cKiv::_map_size_JP = (int)mapChars.size();
    }

    ASpriteFont m_font;
};

TEST_F(FontTest, LatinCharactersMapToTheirGlyphs)
{
    const struct {
        unsigned code;
        int glyph;
    } cases[] = {{'A', 33}, {'!', 1}, {'z', 90}, {' ', 0}, {'{', 0}, {25, 7}, {28, 2}, {136, 62}, {192, 91},
                 {197, 0}, {223, 96}, {229, 145}, {255, 0}, {8211, 13}, {8216, 148}, {8217, 7}, {8220, 2}, {8221, 2}, {8226, 13}, {8230, 14}, {8482, 146},
                 {61607, 13}, {0x4E00, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(m_font.GetCharacterFModule(c.code), c.glyph) << c.code;
}

TEST_F(FontTest, MeasuresLinesByTheirWidestAndCountsLineHeights)
{
    EXPECT_EQ(Width("A\nW"), WIDE_W);
    EXPECT_EQ(Height("A\nW"), 2 * LINE_H);
    EXPECT_EQ(Height("A"), LINE_H);
    EXPECT_EQ(Width("AW A"), GLYPH_W + WIDE_W + SPACE_W + GLYPH_W);
    // The range is clamped and put in order; a return is ignored.
    EXPECT_EQ(Width("AWA", 2, 1), WIDE_W + GLYPH_W);
    EXPECT_EQ(Width("AWA", -5, 0), GLYPH_W);
    EXPECT_EQ(Width("A\rA"), 2 * GLYPH_W);
    fixed w = fixed(7), h = fixed(7);
    m_font.GetStringSize(Text("").data(), &w, &h, fixed(1), fixed(1), false);
    EXPECT_EQ((int)w, 0);
    EXPECT_EQ((int)h, 0);
    // Only the first line.
    m_font.GetStringSize(Text("A\nWW").data(), &w, nullptr, fixed(1), fixed(1), true);
    EXPECT_EQ((int)w, GLYPH_W);
}

TEST_F(FontTest, ModuleSpacingWidensEveryAdvance)
{
    m_font.SetModuleSpacing(2);
    EXPECT_EQ(Width("A A"), 3 * 2 + 2 * GLYPH_W + SPACE_W);
    Draw("A A", 10, 20);
    ASSERT_EQ(Quads(), 2);
    EXPECT_EQ(QuadX(0), 10);
    EXPECT_EQ(QuadX(1), 10 + GLYPH_W + 2 + SPACE_W + 2);
    EXPECT_EQ(QuadY(1), 20);
}

TEST_F(FontTest, AnchorsPlaceEachLine)
{
    // Seven 6-wide glyphs and a 9-wide one: 51 pixels centred on 160 start at 135.
    Draw("AAAAAAAW", 160, 100, ASpriteFont::ANCHOR_HCENTER);
    ASSERT_EQ(Quads(), 8);
    EXPECT_EQ(QuadX(0), 135);
    m_g2d.m_nNumQuads = 0;
    // Right-aligned, two lines each against the right edge; bottom-aligned first line.
    Draw("AW\nA", 100, 100, ASpriteFont::ANCHOR_RIGHT | ASpriteFont::ANCHOR_BOTTOM);
    ASSERT_EQ(Quads(), 3);
    EXPECT_EQ(QuadX(0), 100 - GLYPH_W - WIDE_W);
    EXPECT_EQ(QuadY(0), 100 - LINE_H);
    EXPECT_EQ(QuadX(2), 100 - GLYPH_W);
    EXPECT_EQ(QuadY(2), 100);
    m_g2d.m_nNumQuads = 0;
    // Vertical centring of the first line.
    Draw("A", 50, 50, ASpriteFont::ANCHOR_VCENTER);
    EXPECT_EQ(QuadY(0), 45);
    m_g2d.m_nNumQuads = 0;
    Draw("", 50, 50);
    m_font.DrawString(nullptr, fixed(0), fixed(0), fixed(0), 0, 0, 0, 1, fixed(1), fixed(1));
    EXPECT_EQ(Quads(), 0);
}

TEST_F(FontTest, TheTintColoursEveryGlyphOfOneString)
{
    m_font.setColor({1, 0, 0});
    Draw("AW", 0, 0);
    ASSERT_EQ(Quads(), 2);
    EXPECT_EQ(m_g2d.m_pColor[0], 0xFF0000);
    EXPECT_EQ(m_g2d.m_pColor[1], 0xFF0000);
    EXPECT_FLOAT_EQ(m_font.getColor().y, 1.0f);
    m_g2d.Flush();
    qvtest::Rgba p = kivtest::ScreenPixel(3, 5);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
}

TEST_F(FontTest, AClipBandKeepsLinesStrictlyInside)
{
    CGRect band(0, 100, 320, 20);
    m_font.setClip(&band);
    Draw("A\nA\nA\nA", 0, 90);
    m_font.setClip(nullptr);
    // Lines at 90, 100, 110 and 120: only 110 lies strictly inside.
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(QuadY(0), 110);
}

TEST_F(FontTest, CharactersWithoutAGlyphDrawTheQuestionMarkOrNothing)
{
    // A glyph whose frame module is missing draws "?".
    ASpriteFont small;
    ASSERT_EQ(Load(small, "small", TestFont(32)), 0);
    small.DrawString(Text("A").data(), fixed(0), fixed(0), fixed(0), 0, 0, 0, 1, fixed(1), fixed(1));
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(QuadW(0), QUESTION_W);
    m_g2d.m_nNumQuads = 0;

    // Without "?" either, the character is skipped; a space reads no frame module
    // past the table.
    ASpriteFont tiny;
    ASSERT_EQ(Load(tiny, "tiny", TestFont(20)), 0);
    fixed w;
    tiny.GetStringSize(Text("A A?").data(), &w, nullptr, fixed(1), fixed(1), false);
    EXPECT_EQ((int)w, SPACE_W);
    tiny.DrawString(Text("A A?").data(), fixed(0), fixed(0), fixed(0), 0, 0, 0, 1, fixed(1), fixed(1));
    EXPECT_EQ(Quads(), 0);
}

TEST_F(FontTest, TruncationEndsInThreeFullStops)
{
    // Six pixels a letter: 0 ... 6 first reaches 42.
    uint16_t* text = NewText("ABCDEFGH");
    m_font.TrunkText(text, CGRect(0, 0, 42, 20));
    EXPECT_EQ(Narrow(text), "ABC...");
    delete[] text;
    // Reached at 3: too short to cut.
    text = NewText("ABCDEFGH");
    m_font.TrunkText(text, CGRect(0, 0, 24, 20));
    EXPECT_EQ(Narrow(text), "ABCDEFGH");
    delete[] text;
    text = NewText("ABC");
    m_font.TrunkText(text, CGRect(0, 0, 100, 20));
    EXPECT_EQ(Narrow(text), "ABC");
    delete[] text;
}

TEST_F(FontTest, LatinLineBreakingKeepsEveryCharacter)
{
    const struct {
        const char* text;
        float width;
        const char* broken;
    } cases[] = {
        {"AAAA BBBB CC ", 40, "AAAA\nBBBB\nCC "},
        // The text after the last space is not measured.
        {"AAAA BBBB CC", 40, "AAAA\nBBBB CC"},
        {"AAAA BBBB\nC", 40, "AAAA\nBBBB\nC"},
        {"AA BB\nCC", 100, "AA BB\nCC"},
        // A word wider than the line breaks after itself.
        {"BBBBBBBBBB CC DD", 40, "BBBBBBBBBB\nCC DD"},
        {"AAAA BBBBBBBBBB CC", 40, "AAAA\nBBBBBBBBBB\nCC"},
        {"\n\nAA", 10, "\n\nAA"},
    };
    for (const auto& c : cases) {
        uint16_t* text = NewText(c.text);
        uint16_t* out = m_font.AlignText(text, CGRect(0, 0, c.width, 100));
        EXPECT_EQ(out, text);
        EXPECT_EQ(Narrow(out), c.broken) << c.text;
        delete[] out;
    }
    EXPECT_EQ(m_font.AlignText(nullptr, CGRect(0, 0, 10, 10)), nullptr);
}

TEST_F(FontTest, LineHeightsOfTexts)
{
    EXPECT_EQ(m_font.getHeight(nullptr), 0);
    EXPECT_EQ(m_font.getHeight(Text("").data()), 0);
    EXPECT_EQ(m_font.getHeight(Text("AB").data()), 0);
    EXPECT_EQ(m_font.getHeight(Text("A\nB\nC").data()), 28);
    Japanese("A");
    EXPECT_EQ(m_font.getHeight(Text("A\nB\nC").data()), 34);
}

TEST_F(FontTest, JapaneseUsesItsMapAndBreaksBeforeAnyCharacter)
{
    Japanese(" AW?");
    EXPECT_EQ(m_font.GetCharacterFModule('A'), 1);
    EXPECT_EQ(m_font.GetCharacterFModule('?'), 3);
    EXPECT_EQ(m_font.GetCharacterFModule('B'), 0);

    // Japanese text sits 5 pixels higher.
    Draw("A", 10, 20);
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(QuadY(0), 15);

    uint16_t* text = NewText("AAAAAAAA");
    uint16_t* out = m_font.AlignText(text, CGRect(0, 0, 20, 100));
    EXPECT_NE(out, text); // the given text was freed
    EXPECT_EQ(Narrow(out), "AAA\nAAAA\nA");
    // A text that fits comes back as it was.
    uint16_t* same = m_font.AlignText(out, CGRect(0, 0, 200, 100));
    EXPECT_EQ(same, out);
    delete[] same;
}

} // namespace

}  // namespace font_test
