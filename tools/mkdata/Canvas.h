// A small RGBA picture and the few shapes the sample art is drawn with.
#pragma once
#include "TextureWriter.h"

#include <cstdint>

namespace mkdata {

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba Mix(Rgba a, Rgba b, int t256);

class Canvas {
public:
    Canvas(datakit::RgbaImage& image) : m_image(image) {}

    // Every shape is clipped to the picture; alpha blends over what is there.
    void Blend(int x, int y, Rgba c);
    void Fill(int x, int y, int w, int h, Rgba c);
    // Top colour to bottom colour.
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // A box with rounded corners, a border of the given width and a fill.
    void Box(int x, int y, int w, int h, int radius, int border, Rgba edge, Rgba fill);
    void Disc(int cx, int cy, int radius, Rgba c);
    void Ring(int cx, int cy, int radius, int width, Rgba c);
    // A filled triangle pointing right (dir 1) or left (dir -1).
    void Arrow(int x, int y, int w, int h, int dir, Rgba c);
    // A stroke of the given width from (x0, y0) to (x1, y1), with round ends.
    void Line(int x0, int y0, int x1, int y1, int width, Rgba c);
    // A stroke along the circle from angle `from` to `to` (degrees, clockwise from
    // the right, as y grows downward).
    void Arc(int cx, int cy, int radius, int width, int from, int to, Rgba c);

private:
    datakit::RgbaImage& m_image;
};

// A transparent picture of the given size.
datakit::RgbaImage NewImage(int w, int h);

} // namespace mkdata
