#include "KivSprites.h"

#include "Canvas.h"
#include "FontSheet.h"
#include "KivSpriteWriter.h"
#include "KivTree.h"
#include "Lettering.h"

#include <algorithm>
#include <cmath>

#include <functional>
#include <vector>

namespace mkdata {
namespace {

using datakit::KivSprite;

// The sheet of "kiv_hud": modules packed on shelves, frames in id order.
class HudSheet {
public:
    enum { WIDTH = 256, HEIGHT = 1024 };

    HudSheet() : m_canvas(m_sprite.image) { m_sprite.image = NewImage(WIDTH, HEIGHT); }

    // A module of w x h pixels drawn by draw(canvas, x, y); its index.
    int Module(int w, int h, const std::function<void(Canvas&, int, int)>& draw)
    {
        if (m_x + w + 1 > WIDTH) {
            m_x = 1;
            m_y += m_shelf + 1;
            m_shelf = 0;
        }
        draw(m_canvas, m_x, m_y);
        m_sprite.modules.push_back({m_x, m_y, w, h});
        m_x += w + 1;
        m_shelf = std::max(m_shelf, h);
        return (int)m_sprite.modules.size() - 1;
    }
    // A module that is painted side by side with copies of itself: its picture
    // reaches one pixel past every edge, so that filtering at its border samples
    // the picture and not its neighbours on the sheet.
    int Tile(int w, int h, const std::function<void(Canvas&, int, int, int, int)>& draw)
    {
        int module = Module(w + 2, h + 2, [&](Canvas& c, int x, int y) { draw(c, x, y, w + 2, h + 2); });
        KivSprite::Module& m = m_sprite.modules[module];
        m = {m.x + 1, m.y + 1, w, h};
        return module;
    }
    int Box(int w, int h, int radius, Rgba edge, Rgba fill)
    {
        return Module(w, h, [=](Canvas& c, int x, int y) { c.Box(x, y, w, h, radius, 2, edge, fill); });
    }
    // The next frame: modules at offsets.
    void Frame(std::vector<KivSprite::FModule> parts)
    {
        m_sprite.frames.push_back({(int)m_sprite.fmodules.size(), (int)parts.size()});
        m_sprite.fmodules.insert(m_sprite.fmodules.end(), parts.begin(), parts.end());
    }
    // One module at an offset.
    void Frame(int module, int ox = 0, int oy = 0) { Frame({{module, ox, oy}}); }
    // A w x h area covered with copies of a tile (cut at the right and bottom edges
    // by painting the last copies overlapping).
    void TiledFrame(int tile, int w, int h)
    {
        const KivSprite::Module& m = m_sprite.modules[tile];
        std::vector<KivSprite::FModule> parts;
        for (int y = 0; y < h; y += m.h)
            for (int x = 0; x < w; x += m.w)
                parts.push_back({tile, std::min(x, w - m.w), std::min(y, h - m.h)});
        Frame(parts);
    }
    // The outline of a w x h rectangle from a horizontal and a vertical bar, ox
    // to the right of the point it is drawn at.
    void OutlineFrame(int hBar, int vBar, int w, int h, int ox = 0)
    {
        const KivSprite::Module& hb = m_sprite.modules[hBar];
        const KivSprite::Module& vb = m_sprite.modules[vBar];
        std::vector<KivSprite::FModule> parts;
        for (int x = 0; x < w; x += hb.w) {
            parts.push_back({hBar, ox + std::min(x, w - hb.w), 0});
            parts.push_back({hBar, ox + std::min(x, w - hb.w), h - hb.h});
        }
        for (int y = 0; y < h; y += vb.h) {
            parts.push_back({vBar, ox, std::min(y, h - vb.h)});
            parts.push_back({vBar, ox + w - vb.w, std::min(y, h - vb.h)});
        }
        Frame(parts);
    }
    int FrameCount() const { return (int)m_sprite.frames.size(); }
    KivSprite& Sprite() { return m_sprite; }

private:
    KivSprite m_sprite;
    Canvas m_canvas;
    int m_x = 1, m_y = 1, m_shelf = 0;
};

const Rgba kEdge = {230, 230, 240, 255};
const Rgba kGold = {250, 200, 60, 255};

// A 24x24 tab icon: a rounded square with a mark of the tab's own.
int TabIcon(HudSheet& s, Rgba fill, int mark)
{
    return s.Module(24, 24, [=](Canvas& c, int x, int y) {
        c.Box(x, y, 24, 24, 5, 2, kEdge, fill);
        switch (mark) {
        case 0: // star: best sellers
            c.Disc(x + 12, y + 12, 6, kGold);
            break;
        case 1: // lines: catalogue
            for (int i = 0; i < 3; ++i)
                c.Fill(x + 6, y + 7 + 4 * i, 12, 2, kEdge);
            break;
        case 2: // ring: for you
            c.Ring(x + 12, y + 12, 7, 2, kEdge);
            break;
        case 3: // arrow: what's new
            c.Arrow(x + 7, y + 6, 10, 12, 1, kEdge);
            break;
        default: // dot: feedback
            c.Disc(x + 12, y + 12, 3, kEdge);
            break;
        }
    });
}

enum { SPINNER_STEPS = 8, SPINNER_FRAME_TIME = 3 };

// The best sellers' badge behind the rank's number: a gold five-pointed star of
// the badge's whole place (116 x 111).
int StarBadge(HudSheet& s)
{
    return s.Module(116, 111, [](Canvas& c, int x, int y) {
        const double cx = 58, cy = 60, outer = 57, inner = 24;
        double px[10], py[10];
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? inner : outer;
            px[k] = cx + r * std::cos(a);
            py[k] = cy + r * std::sin(a);
        }
        // Inside the outline by the even-odd rule, with a darker rim.
        const auto inside = [&](double qx, double qy) {
            bool in = false;
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((py[i] > qy) != (py[j] > qy) && qx < (px[j] - px[i]) * (qy - py[i]) / (py[j] - py[i]) + px[i])
                    in = !in;
            return in;
        };
        for (int j = 0; j < 111; ++j)
            for (int i = 0; i < 116; ++i)
                if (inside(i + 0.5, j + 0.5)) {
                    const bool rim = !inside(i - 2.5, j + 0.5) || !inside(i + 3.5, j + 0.5) || !inside(i + 0.5, j - 2.5) ||
                                     !inside(i + 0.5, j + 3.5);
                    c.Fill(x + i, y + j, 1, 1, rim ? Rgba{180, 120, 20, 255} : kGold);
                }
    });
}

KivSprite BuildHud()
{
    HudSheet s;
    const Rgba tabFill = {40, 60, 110, 255}, selectedFill = {70, 130, 220, 255};
    int tabIcons[5], tabSelected[5];
    for (int i = 0; i < 5; ++i) {
        tabIcons[i] = TabIcon(s, tabFill, i);
        tabSelected[i] = TabIcon(s, selectedFill, i);
    }
    auto fill = [](Rgba colour) {
        return [colour](Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, colour); };
    };
    auto gradient = [](Rgba top, Rgba bottom) {
        return [top, bottom](Canvas& c, int x, int y, int w, int h) { c.VerticalGradient(x, y, w, h, top, bottom); };
    };
    const int hBar = s.Tile(32, 3, fill(kEdge));
    const int vBar = s.Tile(3, 32, fill(kEdge));
    // A light slate: the white titles, the black names and descriptions and
    // the dark red prices all read on it.
    const int bgTile = s.Tile(32, 32, fill({165, 182, 208, 255}));
    const int headerTile = s.Tile(32, 44, gradient({60, 90, 150, 255}, {30, 45, 90, 255}));
    const int tabTile = s.Tile(32, 49, gradient({50, 50, 60, 255}, {15, 15, 20, 255}));
    const int cellTile = s.Tile(32, 60, fill({90, 140, 230, 110}));
    const int lineTile = s.Tile(32, 2, fill({120, 130, 160, 255}));
    const int fullStar = s.Module(12, 12, [](Canvas& c, int x, int y) { c.Disc(x + 6, y + 6, 5, kGold); });
    const int emptyStar = s.Module(12, 12, [](Canvas& c, int x, int y) { c.Ring(x + 6, y + 6, 5, 1, kGold); });
    const int halfStar = s.Module(12, 12, [](Canvas& c, int x, int y) {
        c.Ring(x + 6, y + 6, 5, 1, kGold);
        c.Fill(x + 1, y + 1, 5, 10, kGold);
    });

    // Frames in id order (see the frame constants of the controller).
    s.Frame(s.Box(28, 14, 4, {255, 255, 255, 255}, {210, 40, 40, 255}));    // 0 new-game mark
    s.OutlineFrame(hBar, vBar, 250, 170);                                   // 1 landscape screenshot frame
    s.Frame(tabIcons[0], -12, -16);                                         // 2 best-sellers tab
    s.Frame(s.Box(64, 64, 6, kEdge, {30, 40, 70, 255}));                     // 3 big box
    s.Frame(s.Box(16, 16, 3, kEdge, {0, 0, 0, 0}));                          // 4 unselected check
    s.Frame(tabIcons[4], -12, -16);                                         // 5 feedback tab
    s.Frame(tabIcons[2], -12, -16);                                         // 6 for-you tab
    s.Frame(s.Module(52, 34, [](Canvas& c, int x, int y) {                  // 7 back button: an arrow back
        c.Box(x, y, 52, 34, 8, 2, kEdge, {90, 90, 110, 255});
        c.Arrow(x + 10, y + 7, 14, 20, -1, kEdge);
        c.Fill(x + 22, y + 14, 20, 6, kEdge);
    }));
    s.Frame(s.Module(103, 51, [](Canvas& c, int x, int y) {                 // 8 buy button: a basket, then the price
        c.Box(x, y, 103, 51, 10, 2, kEdge, {40, 150, 60, 255});
        // The price's label is written from y 29 to 43: the box holds it with air.
        c.Box(x + 42, y + 18, 55, 30, 6, 1, {30, 90, 40, 255}, {240, 240, 225, 255});
        c.Fill(x + 9, y + 20, 26, 3, kEdge);
        c.Box(x + 11, y + 23, 22, 12, 3, 2, kEdge, {0, 0, 0, 0});
        c.Disc(x + 15, y + 38, 3, kEdge);
        c.Disc(x + 29, y + 38, 3, kEdge);
    }));
    s.Frame(s.Box(48, 48, 6, kEdge, {0, 0, 0, 0}));                          // 9 icon holder
    s.Frame(s.Box(16, 16, 3, kEdge, {70, 200, 90, 255}));                    // 10 selected check
    s.Frame(s.Module(10, 16, [](Canvas& c, int x, int y) { c.Arrow(x, y, 10, 16, 1, kEdge); })); // 11 row arrow
    s.Frame(tabIcons[3], -12, -16);                                         // 12 what's-new tab
    s.Frame(tabIcons[1], -12, -16);                                         // 13 catalogue tab
    s.Frame(s.Box(56, 28, 8, kEdge, {60, 110, 200, 255}));                   // 14 OK button
    s.Frame(fullStar);                                                      // 15 full star
    s.Frame(emptyStar);                                                     // 16 empty star
    s.Frame(halfStar);                                                      // 17 half star
    s.Frame(s.Box(56, 28, 8, kEdge, {60, 110, 200, 255}));                   // 18 send button
    s.Frame(StarBadge(s));                                                  // 19 best-sellers star

    s.TiledFrame(headerTile, 320, 44);                                      // 20 header band
    s.Frame(s.Box(36, 28, 8, kEdge, {200, 60, 60, 255}));                    // 21 video button
    s.OutlineFrame(hBar, vBar, 124, 164, 30);                               // 22 portrait screenshot frame, around (32, 58, 120, 160)
    s.Frame(s.Module(204, 33, [](Canvas& c, int x, int y) {                 // 23 paid/free selector: the
        c.Box(x, y, 204, 33, 10, 2, kEdge, {225, 230, 240, 255});            // paid half chosen (white caption),
        c.Box(x, y, 102, 33, 10, 2, kEdge, {40, 70, 140, 255});              // the free half light (dark red);
    }));                                                                    // mirrored for the free table
    s.TiledFrame(lineTile, 300, 2);                                         // 24 separator line
    s.TiledFrame(bgTile, 320, 480);                                         // 25 background
    s.TiledFrame(tabTile, 320, 49);                                         // 26 tab bar
    s.Frame(s.Box(76, 46, 8, {120, 170, 240, 255}, {60, 90, 150, 200}), -43, -23); // 27 selected tab
    s.Frame(tabSelected[0], -12, -16);                                      // 28 best sellers, selected
    s.Frame(tabSelected[4], -12, -16);                                      // 29 feedback, selected
    s.Frame(tabSelected[2], -12, -16);                                      // 30 for you, selected
    s.Frame(tabSelected[3], -12, -16);                                      // 31 what's new, selected
    s.Frame(tabSelected[1], -12, -16);                                      // 32 catalogue, selected
    s.TiledFrame(cellTile, 320, 60);                                        // 33 pressed row
    s.Frame(std::vector<KivSprite::FModule>{});                             // 34 (no picture)
    // 35-43 rank badges: the rank's number, drawn at (67, 357) and centred on the
    // star's middle (69, 358).
    for (int place = 0; place < 9; ++place)
        s.Frame(s.Module(40, 40, [place](Canvas& c, int x, int y) {
            PaintLettering(c, x, y, 40, 40, std::to_string(place + 1), 32, {120, 40, 10, 255}, {70, 20, 0, 255});
        }), -18, -19);
    // 44-51 and animation 0: the loading spinner, eight dots round a ring, the lit
    // one going round, centred on the point it is drawn at.
    const int firstSpinner = s.FrameCount();
    for (int step = 0; step < SPINNER_STEPS; ++step)
        s.Frame(s.Module(40, 40, [step](Canvas& c, int x, int y) {
            for (int dot = 0; dot < SPINNER_STEPS; ++dot) {
                const double a = dot * 2 * M_PI / (int)SPINNER_STEPS;
                const int lag = (step - dot + SPINNER_STEPS) % SPINNER_STEPS;
                const uint8_t alpha = (uint8_t)(255 - lag * 28);
                c.Disc(x + 20 + (int)std::lround(14 * std::sin(a)), y + 20 - (int)std::lround(14 * std::cos(a)), 4,
                       {255, 255, 255, alpha});
            }
        }), -20, -20);
    KivSprite& sprite = s.Sprite();
    sprite.anims.push_back({(int)sprite.aframes.size(), SPINNER_STEPS});
    for (int step = 0; step < SPINNER_STEPS; ++step)
        sprite.aframes.push_back({firstSpinner + step, SPINNER_FRAME_TIME});
    return sprite;
}

// Pixels the library lifts Japanese text by when it draws it.
const int JAPANESE_LIFT = 5;
// Pixels the library puts after every Japanese glyph.
const int JAPANESE_SPACING = 1;

// The row under the ink of the glyphs of `chars` in `font` (glyph i draws
// glyphChars[i]), in the cell, on the mean of those glyphs.
int InkFoot(const KivSprite& font, const std::u16string& chars, const std::vector<uint32_t>& glyphChars)
{
    int feet = 0, inked = 0;
    for (size_t g = 1; g < glyphChars.size() && g < font.modules.size(); ++g) {
        if (chars.find((char16_t)glyphChars[g]) == std::u16string::npos)
            continue;
        const KivSprite::Module& m = font.modules[g];
        int foot = 0;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                if (font.image.pixels[((size_t)(m.y + y) * font.image.width + m.x + x) * 4 + 3] > 0)
                    foot = y + 1;
        if (foot > 0) {
            feet += foot;
            ++inked;
        }
    }
    return inked ? (feet + inked / 2) / inked : 0;
}

} // namespace

std::u16string KivJapaneseFontMap()
{
    std::u16string map = u" ";
    for (char16_t c = 33; c < 127; ++c)
        map.push_back(c);
    return map + KivJapaneseCharacters();
}

bool WriteKivSprites(const std::string& kivDir, std::string& error)
{
    if (!datakit::WriteKivSprite(kivDir, "kiv_hud", BuildHud(), &error))
        return false;
    const std::u16string map = KivJapaneseFontMap();
    const std::vector<uint32_t> japanese(map.begin(), map.end());
    // The kana and ideographs whose ink sets the Japanese faces' level (not the
    // punctuation, which sits low or in the middle of its cell).
    std::u16string letters;
    for (char16_t c : KivJapaneseCharacters())
        if (c >= u'\u3041' && c != u'\u30FB' && c != u'\u30FC')
            letters.push_back(c);
    // The four faces in both scripts, by pixel size. A centred label writes its
    // first line from its frame's middle down: "sub_title"'s glyphs stand `rise`
    // pixels above their cells so that its capitals sit on that middle's level in
    // the buy button's window, the paid/free selector and between the game name's
    // lines; "font_title"'s stand below theirs, on the header band's middle. The tab captions of "font_hud" are written from y 470, ten pixels above
    // the screen's foot: its glyphs stand above their cells so that their feet end
    // above it. It is also the caption of a game without a price outside English:
    // its capitals are as tall as a short caption still reads.
    const struct {
        const char* name;
        int size, japaneseSize, rise;
    } faces[] = {{"font_hud", 10, 10, 4}, {"font_title", 18, 18, -4}, {"font_info", 12, 12, 0}, {"sub_title", 14, 14, 4}};
    for (const auto& f : faces) {
        KivSprite latin, jp;
        if (!datakit::BuildKivFont(f.size, datakit::KivLatinGlyphChars(), latin, &error) ||
            !datakit::BuildKivFont(f.japaneseSize, japanese, jp, &error, datakit::JapaneseProportionalFontPath(),
                                   JAPANESE_SPACING))
            return false;
        // The library lifts Japanese text by five pixels; its glyphs are set lower
        // in their cells so that they stand on the Latin letters' baseline.
        const int drop = InkFoot(latin, {u'H'}, datakit::KivLatinGlyphChars()) - InkFoot(jp, letters, japanese) +
                         JAPANESE_LIFT;
        for (KivSprite::FModule& glyph : jp.fmodules)
            glyph.oy += drop;
        for (KivSprite* font : {&latin, &jp})
            for (KivSprite::FModule& glyph : font->fmodules)
                glyph.oy -= f.rise;
        if (!datakit::WriteKivSprite(kivDir, f.name, latin, &error) ||
            !datakit::WriteKivSprite(kivDir, std::string(f.name) + "_jp", jp, &error))
            return false;
    }
    return true;
}

} // namespace mkdata
