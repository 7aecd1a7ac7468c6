/*
 * Draws the one-colour marks of the sample buttons with Canvas shapes and wraps them into sheet
 * painters. PaintMark maps each Mark to a fixed recipe of lines, discs, boxes, fills, arcs and
 * arrows, every size a fraction of the half-side r, so one recipe serves any button size. Later
 * shapes blend over earlier ones, so dark details are drawn after the ink they cut into.
 * ButtonPainter returns a closure that draws a disc and a gold ring in the rectangle it is given,
 * then calls PaintMark at a radius derived from that rectangle.
 */
#include "HudMarks.h"

namespace mkdata {

void PaintMark(Canvas& c, int cx, int cy, int r, Mark mark, Rgba ink)
{
    // Strokes scale with the mark but never fall below 2 px: r = 14 gives 3, while r = 7 gives r /
    // 4 = 1 and so 2.
    const int w = r / 4 > 1 ? r / 4 : 2; // stroke width
    const Rgba dark{30, 28, 26, 255};
    // Every Mark value has a case and there is no default, so a new value without a case would
    // draw nothing.
    switch (mark) {
    case Mark::Jump: // an arrow up over a bar
        c.Line(cx, cy - r, cx, cy + r / 2, w, ink);
        c.Line(cx, cy - r, cx - r / 2, cy - r / 2, w, ink);
        c.Line(cx, cy - r, cx + r / 2, cy - r / 2, w, ink);
        c.Line(cx - r / 2, cy + r - w, cx + r / 2, cy + r - w, w, ink);
        break;
    case Mark::Sword: // a blade, its guard and grip
        c.Line(cx - r / 2, cy + r / 2, cx + r, cy - r, w, ink);
        c.Line(cx - r * 3 / 4, cy + r / 6, cx - r / 6, cy + r * 3 / 4, w, ink);
        c.Line(cx - r / 2, cy + r / 2, cx - r, cy + r, w, ink);
        break;
    case Mark::Fist: // a closed hand
        c.Box(cx - r * 2 / 3, cy - r / 2, r * 4 / 3, r, r / 4, 1, ink, ink);
        for (int i = 0; i < 3; ++i)
            c.Fill(cx - r / 3 + i * r / 3, cy - r / 2, 1, r / 2, dark);
        c.Fill(cx - r / 3, cy + r / 2, r * 2 / 3, r / 2, ink);
        break;
    case Mark::Kick: // a boot
        c.Fill(cx - r / 2, cy - r, r / 2 + 1, r * 3 / 2, ink);
        c.Box(cx - r / 2, cy + r / 3, r * 3 / 2, r * 2 / 3, r / 4, 1, ink, ink);
        break;
    case Mark::Shield: // a shield with a boss
        c.Box(cx - r * 2 / 3, cy - r, r * 4 / 3, r, r / 4, 1, ink, ink);
        // The lower half narrows row by row from r * 2 / 3 to a point: with r = 12, half is 8 at j
        // = 0, 4 at j = 6 and 0 at j = 11.
        for (int j = 0; j < r; ++j) {
            const int half = (r * 2 / 3) * (r - j) / r;
            c.Fill(cx - half, cy + j, 2 * half + 1, 1, ink);
        }
        c.Disc(cx, cy - r / 4, r / 5, dark);
        break;
    case Mark::Star: // a five-pointed star
        for (int i = 0; i < 5; ++i) {
            // Spoke ends are given in hundredths of r and scaled by r / 100, so with r = 14 the
            // first spoke ends at (cx, cy - 14); the disc drawn afterwards fills the centre.
            static const int dx[5] = {0, 95, 59, -59, -95}, dy[5] = {-100, -31, 81, 81, -31};
            c.Line(cx, cy, cx + dx[i] * r / 100, cy + dy[i] * r / 100, w, ink);
        }
        c.Disc(cx, cy, r / 3, ink);
        break;
    case Mark::Daggers: // two crossed blades
        c.Line(cx - r, cy + r, cx + r * 2 / 3, cy - r * 2 / 3, w, ink);
        c.Line(cx + r, cy + r, cx - r * 2 / 3, cy - r * 2 / 3, w, ink);
        break;
    case Mark::Crossbow: // a bow across a stock, with a bolt
        // Angles run clockwise from the right with y down, so 270 points straight up and 200 to
        // 340 traces the top of a circle centred below the mark's middle.
        c.Arc(cx, cy + r / 2, r, w, 200, 340, ink);
        c.Line(cx, cy - r, cx, cy + r, w, ink);
        c.Line(cx - r, cy + r / 2, cx + r, cy + r / 2, 1, ink);
        break;
    case Mark::Bomb: // a round bomb with a fuse and a spark
        c.Disc(cx - r / 5, cy + r / 5, r * 3 / 4, ink);
        c.Line(cx + r / 3, cy - r / 3, cx + r * 2 / 3, cy - r * 2 / 3, w / 2 + 1, ink);
        c.Disc(cx + r * 3 / 4, cy - r * 3 / 4, r / 5, {255, 200, 60, 255});
        break;
    case Mark::Smoke: // a cloud of three puffs
        c.Disc(cx - r / 2, cy + r / 4, r / 2, ink);
        c.Disc(cx + r / 2, cy + r / 4, r / 2, ink);
        c.Disc(cx, cy - r / 4, r * 3 / 5, ink);
        break;
    case Mark::Hand: // an open hand
        c.Box(cx - r / 2, cy - r / 6, r, r, r / 4, 1, ink, ink);
        // Fingers are spaced (r - w) / 3 apart, starting at cx - r / 2 + w / 2, so the outer two
        // sit half a stroke inside the palm's edges.
        for (int i = 0; i < 4; ++i)
            c.Line(cx - r / 2 + w / 2 + i * (r - w) / 3, cy - r / 6, cx - r / 2 + w / 2 + i * (r - w) / 3, cy - r, w * 3 / 4 + 1, ink);
        c.Line(cx - r / 2, cy + r / 4, cx - r, cy - r / 6, w, ink);
        break;
    case Mark::SupplyBox: // a chest with a cross
        c.Box(cx - r, cy - r * 2 / 3, 2 * r, r * 4 / 3, r / 5, 1, ink, ink);
        c.Fill(cx - w / 2, cy - r / 2, w, r, dark);
        c.Fill(cx - r / 2, cy - w / 2, r, w, dark);
        break;
    case Mark::Bag: // a purse tied at its neck
        c.Disc(cx, cy + r / 4, r * 3 / 4, ink);
        c.Line(cx - r / 3, cy - r, cx + r / 3, cy - r, w, ink);
        c.Fill(cx - r / 6, cy - r, r / 3 + 1, r / 2, ink);
        break;
    case Mark::Speech: // a speech bubble
        c.Box(cx - r, cy - r * 3 / 4, 2 * r, r * 5 / 4, r / 3, 1, ink, ink);
        c.Line(cx - r / 3, cy + r / 3, cx - r * 2 / 3, cy + r, w, ink);
        for (int i = -1; i <= 1; ++i)
            c.Disc(cx + i * r / 2, cy - r / 8, r / 8 + 1, dark);
        break;
    case Mark::Hook: // a hook on a rope
        c.Line(cx, cy - r, cx, cy + r / 3, w, ink);
        // 0 to 180 sweeps from the right down through the bottom to the left, giving the curve
        // below the rope's end.
        c.Arc(cx - r / 3, cy + r / 3, r / 3, w, 0, 180, ink);
        c.Line(cx - r * 2 / 3, cy + r / 3, cx - r * 2 / 3, cy, w, ink);
        break;
    case Mark::Dagger: // one short blade pointing down
        c.Line(cx, cy - r / 3, cx, cy + r, w, ink);
        c.Line(cx - r / 2, cy - r / 3, cx + r / 2, cy - r / 3, w, ink);
        c.Line(cx, cy - r / 3, cx, cy - r, w + 1, ink);
        break;
    case Mark::Crate: // a wooden crate
        // A transparent fill leaves only the border, w wide, and the diagonal is inset by w so
        // that it ends inside that border.
        c.Box(cx - r, cy - r, 2 * r, 2 * r, 2, w, ink, {0, 0, 0, 0});
        c.Line(cx - r + w, cy - r + w, cx + r - w, cy + r - w, w, ink);
        break;
    case Mark::Push: // two arrows pointing right
        c.Arrow(cx - r, cy - r * 2 / 3, r, r * 4 / 3, 1, ink);
        c.Arrow(cx, cy - r * 2 / 3, r, r * 4 / 3, 1, ink);
        break;
    case Mark::Orb: // a glowing orb
        c.Disc(cx, cy, r, ink);
        c.Disc(cx - r / 3, cy - r / 3, r / 3, {255, 255, 255, 200});
        break;
    case Mark::SkillTree: // three linked nodes
        c.Line(cx, cy - r * 2 / 3, cx - r * 2 / 3, cy + r * 2 / 3, w, ink);
        c.Line(cx, cy - r * 2 / 3, cx + r * 2 / 3, cy + r * 2 / 3, w, ink);
        c.Disc(cx, cy - r * 2 / 3, r / 3, ink);
        c.Disc(cx - r * 2 / 3, cy + r * 2 / 3, r / 3, ink);
        c.Disc(cx + r * 2 / 3, cy + r * 2 / 3, r / 3, ink);
        break;
    case Mark::Pause: // two upright bars
        c.Fill(cx - r * 2 / 3, cy - r, r / 2, 2 * r, ink);
        c.Fill(cx + r / 6, cy - r, r / 2, 2 * r, ink);
        break;
    case Mark::Next:
        c.Arrow(cx - r / 2, cy - r, r + 1, 2 * r + 1, 1, ink);
        break;
    case Mark::Previous:
        c.Arrow(cx - r / 2, cy - r, r + 1, 2 * r + 1, -1, ink);
        break;
    case Mark::Heart: // two lobes over a point
        c.Disc(cx - r / 2, cy - r / 3, r / 2 + 1, ink);
        c.Disc(cx + r / 2, cy - r / 3, r / 2 + 1, ink);
        for (int j = 0; j < r; ++j) {
            // half is r - j, so the point below the lobes narrows one pixel per row on each side.
            const int half = r * (r - j) / r;
            c.Fill(cx - half, cy - r / 4 + j, 2 * half + 1, 1, ink);
        }
        break;
    case Mark::Cross:
        c.Line(cx - r, cy - r, cx + r, cy + r, w, ink);
        c.Line(cx + r, cy - r, cx - r, cy + r, w, ink);
        break;
    }
}

SheetBuilder::Painter ButtonPainter(Mark mark, Rgba colour, bool pressed)
{
    // Captures by value, so the painter stays usable after this function returns.
    return [=](Canvas& c, int x, int y, int w, int h) {
        // A 70 x 70 picture gives r = 33 and a mark half-side of 33 * 9 / 20 = 14 with strokes of
        // 3; a 56 x 56 picture gives r = 26, a mark of 11 and strokes of 2.
        const int r = std::min(w, h) / 2 - 2;
        c.Disc(x + w / 2, y + h / 2, r, pressed ? Rgba{90, 80, 60, 220} : Rgba{30, 28, 26, 190});
        c.Ring(x + w / 2, y + h / 2, r, 3, pressed ? kGoldLight : kGold);
        PaintMark(c, x + w / 2, y + h / 2, r * 9 / 20, mark, colour);
    };
}

} // namespace mkdata
