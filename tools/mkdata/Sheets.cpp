#include "Sheets.h"

#include "Canvas.h"
#include "FontSheet.h"
#include "SampleLevel.h"
#include "SampleMinigames.h"
#include "SampleMissionKit.h"
#include "SheetBuilder.h"
#include "SpriteWriter.h"
#include "HudMarks.h"
#include "HudSheets.h"
#include "Lettering.h"
#include "Texts.h"
#include "ByteWriter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace mkdata {
namespace {

using datakit::SpriteSheet;

// The back buttons' width: "Zurück" and "Retour" fit beside the arrow with air.
const int kBackButtonW = 84;

// A night sky over hills in the given hues: rows [row, row + h) of the 480x320
// picture, painted into a module of that height.
SheetBuilder::Painter SkyPainter(Rgba top, Rgba bottom, Rgba hills, int seed, int row)
{
    return [=](Canvas& c, int x, int y, int w, int h) {
        const int fullH = 320;
        for (int j = 0; j < h; ++j)
            c.Fill(x, y + j, w, 1, Mix(top, bottom, (row + j) * 256 / (fullH - 1)));
        for (int i = 0; i < 40; ++i) {
            int sy = (i * 53 + seed * 17) % (fullH / 2) - row;
            if (sy >= 1 && sy < h - 1)
                c.Disc(x + (i * 97 + seed * 31) % w, y + sy, 1, {255, 255, 230, 200});
        }
        for (int i = 0; i < w; ++i) {
            int hill = fullH - 60 - (int)(30 * (1 + ((i * 7 + seed * 13) % 100) / 100.0) * (1 + ((i / 60 + seed) % 3)) / 3);
            int from = std::max(hill - row, 0);
            if (from < h)
                c.Fill(x + i, y + from, 1, h - from, hills);
        }
    };
}

// A full-screen picture (480x320) of a night sky over hills; frame 1 repeats its
// top and bottom bands, a frame that masks text scrolling in and out.
std::vector<uint8_t> Background(Rgba top, Rgba bottom, Rgba hills, int seed)
{
    const int maskTop = 52, maskBottom = 284;
    SheetBuilder b;
    b.AddPicture(480, 320, SkyPainter(top, bottom, hills, seed, 0));
    int upper = b.AddModule(480, maskTop, SkyPainter(top, bottom, hills, seed, 0));
    int lower = b.AddModule(480, 320 - maskBottom, SkyPainter(top, bottom, hills, seed, maskBottom));
    b.AddFrame({{upper, 0, 0, 0}, {lower, 0, maskBottom, 0}});
    return b.Build(datakit::SPRITE_RGB565);
}

// Translucent clouds that the main menu scrolls over its background.
std::vector<uint8_t> Smoke()
{
    SheetBuilder b;
    b.AddPicture(480, 120, [](Canvas& c, int x, int y, int w, int h) {
        // Every cloud lies inside the layer: copies side by side join without a seam.
        for (int i = 0; i < 12; ++i) {
            int r = 22 + (i * 11) % 14;
            int cx = 40 + i * 36;
            c.Disc(x + std::clamp(cx, r, w - 1 - r), y + h / 2 + ((i * 37) % 30) - 15, r, {220, 230, 240, 40});
        }
    }, 0, 20);
    return b.Build();
}

// The publisher logo on white: a ring with a diamond, centred on the screen.
std::vector<uint8_t> PublisherLogo()
{
    SheetBuilder b;
    b.AddPicture(200, 200, [](Canvas& c, int x, int y, int w, int h) {
        int cx = x + w / 2, cy = y + h / 2;
        c.Ring(cx, cy, 96, 10, {28, 64, 120, 255});
        c.Ring(cx, cy, 78, 4, {232, 170, 40, 255});
        for (int j = -60; j <= 60; ++j) {
            int half = 40 - std::abs(j) * 40 / 60;
            c.Fill(cx - half, cy + j, 2 * half + 1, 1, {28, 64, 120, 255});
        }
        c.Disc(cx, cy, 14, {232, 170, 40, 255});
    }, 140, 60);
    return b.Build();
}

// The game's title on a banner, the letters rasterised from the system font.
SheetBuilder::Painter TitlePainter()
{
    return [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 16, 3, kGold, {28, 64, 120, 235});
        c.Box(x + 6, y + 6, w - 12, h - 12, 12, 1, kGoldLight, {0, 0, 0, 0});
        PaintLettering(c, x, y, w, h, "QUORVANS", 40, kGoldLight, kGold);
    };
}

// The next frame: four gold bars along the edges of the screen.
void AddScreenEdge(SheetBuilder& b)
{
    const int top = b.AddModule(480, 4, [](Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, kGold); });
    const int side = b.AddModule(4, 312, [](Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, kGold); });
    b.AddFrame({{top, 0, 0, 0}, {top, 0, 316, 0}, {side, 0, 4, 0}, {side, 476, 4, 0}});
}

// The menu sheet: item boxes, icons, buttons, dialog frames and the slider.
std::vector<uint8_t> MenuSheet()
{
    SheetBuilder b;
    const Rgba dim{120, 110, 90, 255};
    const Rgba buttonFill{60, 40, 24, 235};
    const Rgba buttonLit{140, 90, 40, 245};
    auto icon = IconPainter({90, 140, 200, 255});
    // Frames in index order; a frame not listed is a small icon.
    for (int f = 0; f <= 95; ++f) {
        switch (f) {
        case 0:
        case 3:
            b.AddPicture(226, 37, BoxPainter(kGold, kNight));
            break;
        // A mission button (pressed: 59), four of which fit across the screen.
        case 58:
        case 59:
            b.AddPicture(96, 40, BoxPainter(f == 59 ? kGoldLight : kGold, f == 59 ? kNightLit : kNight, 8, 2));
            break;
        case 1:
        case 4:
            b.AddPicture(226, 37, BoxPainter(kGoldLight, kNightLit));
            break;
        case 2:
        case 5:
            b.AddPicture(226, 37, BoxPainter(kWhite, {200, 170, 90, 255}));
            break;
        // Soft buttons are placed by their bottom left corner at the screen's edge.
        // Wider than their 68 px touch rectangle, they hold the longest "back".
        case 10:
        case 39:
            b.AddPicture(kBackButtonW, 25, BackButtonPainter(kGold, buttonFill), 0, -25);
            break;
        case 33:
        case 40:
        case 54:
            b.AddPicture(kBackButtonW, 25, BackButtonPainter(kGoldLight, buttonLit), 0, -25);
            break;
        case 49:
        case 50:
            b.AddPicture(70, 70, [f](Canvas& c, int x, int y, int w, int h) {
                c.Disc(x + w / 2, y + h / 2, 30, f == 50 ? Rgba{140, 90, 40, 255} : Rgba{60, 40, 24, 255});
                c.Ring(x + w / 2, y + h / 2, 30, 4, kGold);
                c.Ring(x + w / 2, y + h / 2, 14, 6, kGoldLight);
            });
            break;
        // The more-games button in the bottom right corner: smaller than its
        // touch rectangle (410, 265, 70, 55), which reaches over the Missions box
        // (right edge 425, foot 279); the picture keeps clear of that box.
        case 51:
        case 52:
            b.AddPicture(50, 44, [f, buttonLit, buttonFill](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 8, 3, kGold, f == 52 ? buttonLit : buttonFill);
                // Four little game covers.
                const Rgba covers[] = {{200, 70, 60, 255}, {70, 150, 210, 255}, {90, 180, 90, 255}, {230, 190, 70, 255}};
                for (int k = 0; k < 4; ++k)
                    c.Box(x + 7 + (k % 2) * 19, y + 6 + (k / 2) * 17, 16, 14, 3, 1, kGoldLight, covers[k]);
            }, -50, -44);
            break;
        case 60:
            AddScreenEdge(b);
            break;
        // The arrows to the previous (19) and next (21) page, 40 x 40 from
        // their top left corner: inside the mission menu's 42 x 42 and the
        // combat training's 50 x 66 touch rectangles.
        case 19:
        case 21:
            b.AddPicture(40, 40, [f](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 8, 2, kGold, {60, 40, 24, 235});
                c.Arrow(x + 12, y + 8, 16, 24, f == 21 ? 1 : -1, kGoldLight);
            });
            break;
        // The combat training's continue button (pressed: 44), placed by its
        // bottom right corner at the right end of its touch rectangle, which the
        // game sizes from it; wide enough for "Next" in every language, whose
        // label sits 6 px left of the middle.
        case 43:
        case 44:
            b.AddPicture(100, 25, BoxPainter(f == 44 ? kGoldLight : kGold, f == 44 ? buttonLit : buttonFill), -100, -25);
            break;
        // The edges of the combat training's movie, left of its left side (61)
        // and right of its right side (62).
        case 61:
        case 62:
            b.AddPicture(4, 192, [](Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, kGold); },
                         f == 61 ? -4 : 0, 0);
            break;
        // The dialog frame: below the screen's title (y 40), around a question
        // and the answers below it, the confirmation's No reaching down to y 285;
        // it ends there, above the end of the campaign's prompt under it (centred
        // on y 298).
        case 63:
            b.AddPicture(400, 232, BoxPainter(kGold, {12, 22, 36, 235}, 12, 3), 40, 56);
            break;
        case 64:
        case 65:
            b.AddPicture(100, 37, BoxPainter(f == 65 ? kGoldLight : kGold, f == 65 ? buttonLit : buttonFill));
            break;
        case 66:
            b.AddPicture(226, 41, BoxPainter(kGold, kNight, 8, 3));
            break;
        case 67:
            b.AddPicture(226, 41, BoxPainter(kGoldLight, kNightLit, 8, 3));
            break;
        // The panel of the leaving notice drawn at (240, 140): its text starts at
        // y 140 + h / 2, so the panel reaches from 157 to 237 around it.
        case 74:
            b.AddPicture(460, 80, BoxPainter(kGold, {12, 22, 36, 235}, 10, 3), -230, 17);
            break;
        case 75:
        case 76:
            b.AddPicture(12, 14, BoxPainter(f == 76 ? kGoldLight : dim, f == 76 ? Rgba{232, 170, 40, 255} : kNight, 2, 1));
            break;
        case 77:
        case 78:
            b.AddPicture(18, 26, BoxPainter(kWhite, f == 78 ? Rgba{255, 200, 80, 255} : Rgba{200, 160, 80, 255}, 4, 2));
            break;
        case 79:
        case 80:
            b.AddPicture(6, 14, [](Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, kGold); });
            break;
        case 90:
            // The help picture: a phone with the stick and the action buttons.
            b.AddPicture(180, 96, [](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 14, 3, kGold, {12, 22, 36, 235});
                c.Ring(x + 36, y + h - 34, 20, 3, kGoldLight);
                c.Disc(x + 36, y + h - 34, 9, {90, 140, 200, 255});
                for (int k = 0; k < 3; ++k)
                    c.Disc(x + w - 30 - k * 24, y + h - 28 - (k % 2) * 20, 10, {200, 120, 60, 255});
            }, -90, 24);
            break;
        case 91:
        case 92:
            b.AddPicture(40, 40, [f](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 8, 2, kGold, f == 91 ? Rgba{160, 40, 30, 255} : Rgba{90, 20, 16, 240});
                for (int i = 10; i < 30; ++i) {
                    c.Fill(x + i, y + i, 3, 1, kWhite);
                    c.Fill(x + w - i - 3, y + i, 3, 1, kWhite);
                }
            });
            break;
        default:
            if (f >= 68 && f <= 73)
                b.AddPicture(250, 78, TitlePainter(), 187, 40);
            else
                b.AddPicture(24, 24, icon, -12, -12);
            break;
        }
    }
    return b.Build();
}

// A small sheet of a few icons, for the slots the start-up loads but the menus
// built so far do not draw from, and for the mission slots.
std::vector<uint8_t> IconSheet(Rgba colour)
{
    SheetBuilder b(128);
    for (int f = 0; f < 10; ++f)
        b.AddPicture(24, 24, IconPainter(colour), -12, -12);
    return b.Build();
}

// A digit in seven segments, 6x10.
SheetBuilder::Painter DigitPainter(int digit)
{
    // Segments a to g (bit 0 the top, clockwise, bit 6 the middle) as rectangles.
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    static const int kRects[7][4] = {{1, 0, 4, 1}, {5, 1, 1, 4}, {5, 5, 1, 4}, {1, 9, 4, 1},
                                     {0, 5, 1, 4}, {0, 1, 1, 4}, {1, 4, 4, 1}};
    return [digit](Canvas& c, int x, int y, int, int) {
        for (int k = 0; k < 7; ++k)
            if (kSegments[digit] & (1 << k))
                c.Fill(x + kRects[k][0], y + kRects[k][1], kRects[k][2], kRects[k][3], {255, 240, 200, 255});
    };
}

// The HUD icons: actor icons for the map (0 the hero, 1 to 5 and 52 dots by kind), digits
// 0 to 9 from frame 25, markers 45 and 47.
std::vector<uint8_t> HudIcons()
{
    SheetBuilder b(256);
    const Rgba actors[6] = {{80, 220, 255, 255}, {230, 60, 50, 255}, {240, 200, 60, 255},
                            {120, 230, 120, 255}, {200, 120, 240, 255}, {240, 240, 240, 255}};
    for (int f = 0; f <= 52; ++f) {
        if (f == 0)
            // The hero on the map: a ringed disc that stands out from the others.
            b.AddPicture(16, 16, [](Canvas& c, int x, int y, int, int) {
                c.Disc(x + 8, y + 8, 7, {80, 220, 255, 255});
                c.Ring(x + 8, y + 8, 7, 2, kWhite);
                c.Disc(x + 8, y + 8, 2, {20, 40, 80, 255});
            }, -8, -8);
        else if (f <= 5 || f == 52)
            b.AddPicture(8, 8, IconPainter(actors[f <= 5 ? f : 1]), -4, -4);
        else if (f >= 25 && f <= 34)
            b.AddPicture(6, 10, DigitPainter(f - 25));
        else if (f == 45 || f == 47)
            // The marker drawn over each NPC's icon: a ring round it that leaves
            // the icon seen, gold while calm, red once the alarm is up.
            b.AddPicture(16, 16, [f](Canvas& c, int x, int y, int, int) {
                c.Ring(x + 8, y + 8, 7, 2, f == 45 ? Rgba{255, 220, 90, 255} : Rgba{255, 70, 50, 255});
            }, -8, -8);
        else
            b.AddPicture(12, 12, IconPainter({150, 150, 170, 255}), -6, -6);
    }
    return b.Build();
}

// The story movie's frame (slot 28, drawn at (0, 24)) around the picture the
// clip draws at (112, 29), 256 x 192; and the screen's edge over it (slot 29).
std::vector<uint8_t> MovieFrame()
{
    SheetBuilder b;
    b.AddPicture(264, 200, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 6, 4, kGold, {0, 0, 0, 0});
    }, 108, 1);
    return b.Build();
}

// The combat training's page numbers: frame k shows k on a small badge, drawn
// from its top left corner.
std::vector<uint8_t> PageNumbers()
{
    SheetBuilder b(256);
    for (int k = 0; k <= 12; ++k)
        b.AddPicture(34, 26, [k](Canvas& c, int x, int y, int w, int h) {
            c.Box(x, y, w, h, 6, 2, kGold, {30, 28, 26, 225});
            PaintLettering(c, x, y, w, h, std::to_string(k), 16, kWhite, {255, 240, 200, 255});
        });
    return b.Build();
}

std::vector<uint8_t> ScreenEdge()
{
    SheetBuilder b;
    AddScreenEdge(b);
    return b.Build();
}

// The map of a sample mission seen from above, as the map screens show it under
// their panel from y 144: a band 120 px high and at least the screen's width over
// the area the level descriptor gives the map (the course's length by its
// width), ground in earth tones on a dark field, walls, roofs and the lift in
// grey, lighter the higher they stand but never white, each edged darker so that
// a roof reads as a house.
std::vector<uint8_t> CourseMap(int mission)
{
    const SampleMission m = SampleMissionData(mission);
    const int areaW = std::max(1, SampleCourseLength(m)), areaH = COURSE_WIDTH;
    const int height = 120, width = std::max(480, areaW * height / areaH);
    int texWidth = 512;
    while (texWidth < width + 1)
        texWidth *= 2;
    SheetBuilder b(texWidth);
    b.AddPicture(width, height, [m, areaW, areaH](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 6, 2, kGold, {28, 24, 20, 235});
        for (const SampleBlock& block : m.blocks) {
            enum { HIGHEST = 400, EDGE = 2 };
            const uint8_t shade = (uint8_t)(80 + std::clamp(block.z1, 0, (int)HIGHEST) / 4);
            const uint8_t edge = (uint8_t)(shade - 40);
            // The map's y grows downward; the level's northward. Inside the frame.
            const int x0 = std::max(2, block.x0 * w / areaW), x1 = std::min(w - 2, block.x1 * w / areaW);
            const int y0 = std::max(2, h - block.y1 * h / areaH), y1 = std::min(h - 2, h - block.y0 * h / areaH);
            if (x1 <= x0 || y1 <= y0)
                continue;
            const int bw = x1 - x0, bh = std::max(1, y1 - y0);
            if (block.ground) {
                c.Fill(x + x0, y + y0, bw, bh, {150, 120, 80, 255});
            } else {
                c.Fill(x + x0, y + y0, bw, bh, {edge, edge, edge, 255});
                if (bw > 2 * EDGE && bh > 2 * EDGE)
                    c.Fill(x + x0 + EDGE, y + y0 + EDGE, bw - 2 * EDGE, bh - 2 * EDGE, {shade, shade, shade, 255});
            }
        }
        // The way through, from the start (a green disc, left) along the middle to
        // the exit (a red flag at the far end): arrows every 80 px point along it.
        const int mid = y + h / 2;
        const Rgba way{255, 240, 200, 230};
        for (int i = 24; i < w - 36; i += 12)
            c.Fill(x + i, mid - 1, 7, 3, way);
        for (int i = 80; i < w - 60; i += 80)
            c.Arrow(x + i, mid - 7, 10, 14, 1, way);
        c.Disc(x + 14, mid, 7, {60, 200, 90, 255});
        c.Ring(x + 14, mid, 7, 2, kWhite);
        const int pole = x + w - 22;
        c.Fill(pole, mid - 22, 3, 30, kWhite);
        for (int j = 0; j < 12; ++j)
            c.Fill(pole + 3, mid - 22 + j, 14 - std::abs(j - 6) * 2, 1, {220, 50, 40, 255});
    });
    return b.Build();
}

// The help screen's buttons: back (frames 0 and 1) placed by its bottom left
// corner, next (24 and 25, an arrow) by its bottom right corner.
// The help and skill screens' buttons: back (0, 1) and next (24, 25) anchored at
// their bottom corners, the message back button (4, 5), health slots (11 full, 12
// new, 13 empty), the price box (14), the upgrade icons (15 to 18: health; 28 to 33
// the sword levels, each with its lit twin), the upgrade panel (21) and the dialog
// buttons (26, 27).
std::vector<uint8_t> HelpButtons()
{
    SheetBuilder b;
    const Rgba fill{60, 40, 24, 235}, lit{140, 90, 40, 245};
    const Rgba sword[3] = {{170, 170, 180, 255}, {120, 190, 255, 255}, {255, 210, 90, 255}};
    for (int f = 0; f <= 33; ++f) {
        bool pressed = f == 1 || f == 25 || f == 5 || f == 27;
        if (f == 0 || f == 1) {
            b.AddPicture(kBackButtonW + 1, 31, BackButtonPainter(pressed ? kGoldLight : kGold, pressed ? lit : fill),
                         0, -31);
        } else if (f == 24 || f == 25) {
            b.AddPicture(75, 31, [pressed, fill, lit](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 6, 2, pressed ? kGoldLight : kGold, pressed ? lit : fill);
                c.Arrow(x + w / 2 - 8, y + 7, 16, h - 14, 1, kGoldLight);
            }, -75, -31);
        } else if (f == 4 || f == 5) {
            b.AddPicture(75, 31, [pressed, fill, lit](Canvas& c, int x, int y, int w, int h) {
                c.Box(x, y, w, h, 6, 2, pressed ? kGoldLight : kGold, pressed ? lit : fill);
                c.Arrow(x + w / 2 - 8, y + 7, 16, h - 14, -1, kGoldLight);
            });
        } else if (f == 26 || f == 27) {
            b.AddPicture(100, 34, BoxPainter(pressed ? kGoldLight : kGold, pressed ? lit : fill));
        } else if (f >= 11 && f <= 13) {
            const Rgba slot[3] = {{80, 200, 90, 255}, {255, 255, 255, 255}, {50, 40, 36, 200}};
            b.AddPicture(20, 20, BoxPainter(kGoldLight, slot[f - 11], 4, 2));
        } else if (f == 14) {
            b.AddPicture(90, 36, BoxPainter(kGold, {24, 18, 14, 235}, 8, 2));
        } else if (f >= 15 && f <= 18) {
            b.AddPicture(80, 80, ButtonPainter(Mark::Heart, {230, 80, 80, 255}, f % 2 == 0));
        } else if (f == 21) {
            b.AddPicture(480, 140, BoxPainter(kGold, {20, 16, 12, 220}, 12, 3));
        } else if (f >= 28) {
            b.AddPicture(80, 80, ButtonPainter(Mark::Sword, sword[(f - 28) / 2], f % 2 == 1));
        } else {
            b.AddPicture(24, 24, IconPainter({90, 140, 200, 255}), -12, -12);
        }
    }
    return b.Build();
}

// Where the skill of a bit sits on its page: page A holds bits 0 to 10 on a grid of
// four columns, page B bits 11 to 16 on three.
void SkillPosition(int bit, int& x, int& y)
{
    const int i = bit < 11 ? bit : bit - 11, columns = bit < 11 ? 4 : 3;
    x = 16 + (i % columns) * 58;
    y = 72 + (i / columns) * 60;
}

// The skill screens: the two pages (0, 1: rings around their skills, transparent
// inside so that the selection drawn under them shows), the skill positions (2),
// the selection (8), the lock (9) and the upgrade screen's backdrop (10).
std::vector<uint8_t> SkillPages()
{
    SheetBuilder b(1024);
    for (int page = 0; page < 2; ++page) {
        b.AddPicture(480, 320, [page](Canvas& c, int x, int y, int w, int h) {
            // The detail panel around the skill's name and text (centred on x 346),
            // clear of the fourth column's rings (which end at x 232).
            c.Box(x + 262, y + 20, 168, 250, 10, 3, kGold, {20, 16, 12, 200});
            for (int bit = page ? 11 : 0; bit < (page ? 17 : 11); ++bit) {
                int sx, sy;
                SkillPosition(bit, sx, sy);
                c.Ring(x + sx + 20, y + sy + 20, 21, 3, kGold);
                c.Disc(x + sx + 20, y + sy + 20, 6, {(uint8_t)(120 + bit * 8), (uint8_t)(200 - bit * 6), 160, 255});
            }
        });
    }
    const int dot = b.AddModule(1, 1, [](Canvas&, int, int, int, int) {});
    std::vector<datakit::SpriteFModule> positions;
    for (int bit = 0; bit < 17; ++bit) {
        int sx, sy;
        SkillPosition(bit, sx, sy);
        positions.push_back({dot, sx, sy, 0});
    }
    b.AddFrame(positions);
    for (int f = 3; f <= 7; ++f)
        b.AddPicture(24, 24, IconPainter({90, 140, 200, 255}), -12, -12);
    b.AddPicture(40, 40, [](Canvas& c, int x, int y, int w, int h) { c.Disc(x + 20, y + 20, 19, {255, 226, 150, 200}); });
    b.AddPicture(40, 40, [](Canvas& c, int x, int y, int w, int h) {
        c.Disc(x + 20, y + 20, 19, {10, 10, 10, 190});
        c.Box(x + 12, y + 18, 16, 12, 2, 2, kGoldLight, {60, 50, 40, 255});
        c.Ring(x + 20, y + 18, 6, 2, kGoldLight);
    });
    b.AddPicture(480, 320, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x + 4, y + 4, w - 8, h - 8, 14, 3, kGold, {16, 14, 20, 150});
    });
    return b.Build();
}

// The mission menu's level pictures (0 to 12, centred on the point they are drawn
// at) and the frame laid over them (13).
std::vector<uint8_t> LevelPictures()
{
    SheetBuilder b(1024);
    const int w = 220, h = 120;
    for (int level = 0; level < 13; ++level) {
        const Rgba top{(uint8_t)(60 + level * 12), (uint8_t)(90 + level * 9 % 100), 160, 255};
        const Rgba bottom{220, (uint8_t)(140 + level * 6), (uint8_t)(80 + level * 4), 255};
        b.AddPicture(w, h, SkyPainter(top, bottom, {(uint8_t)(30 + level * 8), 40, 30, 255}, 7 + level, 110), -w / 2,
                     -h / 2);
    }
    b.AddPicture(w + 8, h + 8, [](Canvas& c, int x, int y, int fw, int fh) {
        c.Fill(x, y, fw, 4, kGold);
        c.Fill(x, y + fh - 4, fw, 4, kGold);
        c.Fill(x, y, 4, fh, kGold);
        c.Fill(x + fw - 4, y, 4, fh, kGold);
    }, -(w + 8) / 2, -(h + 8) / 2);
    return b.Build();
}

// Every module widened by `padding` transparent columns: the game draws some
// fonts with a negative spacing between glyphs, which the padding makes up for.
void PadModules(SpriteSheet& sheet, int padding)
{
    if (padding <= 0)
        return;
    int width = 512, x = 0, y = 0, rowH = 0;
    std::vector<datakit::SpriteModule> placed;
    for (const auto& m : sheet.modules) {
        if (x + m.w + padding + 1 > width) {
            x = 0;
            y += rowH + 1;
            rowH = 0;
        }
        placed.push_back({x, y, m.w + padding, m.h});
        x += m.w + padding + 1;
        rowH = std::max(rowH, m.h);
    }
    int height = 1;
    while (height < y + rowH)
        height *= 2;
    datakit::RgbaImage image = NewImage(width, height);
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& from = sheet.modules[i];
        for (int j = 0; j < from.h; ++j)
            for (int k = 0; k < from.w; ++k)
                for (int c = 0; c < 4; ++c)
                    image.pixels[((size_t)(placed[i].y + j) * width + placed[i].x + k) * 4 + c] =
                        sheet.image.pixels[((size_t)(from.y + j) * sheet.image.width + from.x + k) * 4 + c];
    }
    sheet.modules = placed;
    sheet.image = image;
}

bool Font(int pixelSize, int padding, const std::vector<uint32_t>& glyphs, std::vector<uint8_t>& stream,
          std::string& error, const char* fontPath = datakit::DefaultFontPath())
{
    datakit::FontSheetOptions options;
    options.fontPath = fontPath;
    options.pixelSize = pixelSize;
    options.glyphChars = glyphs;
    SpriteSheet sheet;
    if (!datakit::BuildFontSheet(options, sheet, &error))
        return false;
    PadModules(sheet, padding);
    stream = datakit::BuildSpriteStream(sheet);
    return true;
}

} // namespace

std::vector<uint16_t> JapaneseFontCodes()
{
    // The Latin characters, then every other character of the Japanese texts in
    // code order; the game searches the list between its first and last entries,
    // so a last entry no text uses closes it.
    std::vector<uint16_t> codes;
    for (uint16_t c = 32; c < 127; ++c)
        codes.push_back(c);
    for (uint16_t c = 160; c < 256; ++c)
        codes.push_back(c);
    std::set<uint16_t> others;
    for (const auto& pack : LanguageStrings(LANGUAGE_JAPANESE_TEXTS))
        for (const std::string& text : pack)
            for (char16_t unit : datakit::Utf8ToUtf16(text))
                if (unit >= 256)
                    others.insert(unit);
    codes.insert(codes.end(), others.begin(), others.end());
    codes.push_back(0xFFFF);
    return codes;
}

bool BuildSpriteStreams(std::vector<std::vector<uint8_t>>& streams, std::string& error)
{
    streams.assign(datakit::kSpriteSlots, {});
    // Latin-script fonts by slot: pixel size, and the padding that makes up for
    // the glyph spacing the game gives that slot. Slot 5, the messages' font, holds
    // three lines of a message in its box beside the speaker's face.
    const struct {
        int slot, size, padding;
    } euFonts[] = {{2, 13, 0}, {3, 16, 0}, {4, 14, 2}, {5, 15, 0}, {6, 17, 5},
                   {7, 14, 6}, {8, 20, 0}, {9, 24, 0}, {32, 20, 0}};
    std::vector<uint32_t> euGlyphs = datakit::EUFontGlyphChars();
    for (const auto& f : euFonts)
        if (!Font(f.size, f.padding, euGlyphs, streams[f.slot], error))
            return false;
    std::vector<uint32_t> jpGlyphs;
    for (uint16_t c : JapaneseFontCodes())
        jpGlyphs.push_back(c);
    if (!Font(15, 1, jpGlyphs, streams[10], error, datakit::JapaneseFontPath()) ||
        !Font(19, 1, jpGlyphs, streams[11], error, datakit::JapaneseFontPath()))
        return false;

    streams[1] = PublisherLogo();
    streams[15] = Background({10, 20, 48, 255}, {52, 70, 110, 255}, {14, 24, 30, 255}, 1);
    streams[16] = Background({24, 16, 40, 255}, {90, 60, 100, 255}, {20, 14, 26, 255}, 2);
    streams[17] = Background({8, 30, 30, 255}, {40, 100, 90, 255}, {10, 26, 22, 255}, 3);
    streams[18] = MenuSheet();
    streams[19] = Background({6, 12, 36, 255}, {120, 80, 60, 255}, {18, 14, 20, 255}, 4);
    streams[20] = Smoke();
    streams[21] = Background({30, 30, 30, 255}, {70, 70, 70, 255}, {20, 20, 20, 255}, 5);
    streams[22] = LevelPictures();
    streams[76] = SkillPages();
    streams[78] = HelpButtons();
    // The sample level's speaker face and its missions' maps (level 1's maps start at 79).
    streams[44 + SAMPLE_FACE] = SpeakerFace({70, 45, 30, 255}, {60, 90, 140, 255});
    // Face 10: the narrator of the story movies and of the tutorial prompts.
    streams[44 + 10] = SpeakerFace({200, 200, 210, 255}, {120, 60, 60, 255});
    streams[23] = PageNumbers();
    streams[28] = MovieFrame();
    streams[29] = ScreenEdge();
    streams[26] = HudSheet();
    streams[30] = InterfaceMarks();
    streams[31] = NpcHealthBar();
    streams[75] = MessageBoxSheet();
    streams[77] = HudIcons();
    for (int mission = 0; mission < SAMPLE_MISSIONS; ++mission)
        streams[79 + mission] = CourseMap(mission);
    // The minigames' layouts and fields.
    streams[SLOT_INTERROGATION_SCENE] = BuildInterrogationSheet();
    streams[SLOT_INTERROGATION_UI] = BuildInterrogationUiSheet();
    streams[SLOT_PICKPOCKET] = BuildPickpocketSheet();
    for (int language = 0; language < COUNTDOWN_SLOTS; ++language)
        streams[FIRST_COUNTDOWN_SLOT + language] = BuildCountdownSheet(language);
    for (int slot = 0; slot < datakit::kSpriteSlots; ++slot)
        if (streams[slot].empty())
            streams[slot] = IconSheet({(uint8_t)(60 + slot * 37 % 180), (uint8_t)(80 + slot * 53 % 160), 200, 255});
    return true;
}

} // namespace mkdata
