/*
 * Draws into an RGBA image with straight-alpha blending. Each shape works out which pixels it
 * covers and hands each one to Blend, which clips to the image and composites over what is there.
 * Fill underlies the gradient and the arrow, and Line underlies Arc, so they share the same
 * clipping and blending. NewImage starts from all-zero, fully transparent pixels.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace mkdata {

Rgba Mix(Rgba a, Rgba b, int t)
{
    // t is in 256ths: 0 gives a and 256 gives b, so red going from 0 to 200 at t = 128 gives 100.
    auto m = [t](int x, int y) { return (uint8_t)(x + (y - x) * t / 256); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

datakit::RgbaImage NewImage(int w, int h)
{
    datakit::RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign((size_t)w * h * 4, 0);
    return image;
}

void Canvas::Blend(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height || c.a == 0)
        return;
    uint8_t* p = &m_image.pixels[((size_t)y * m_image.width + x) * 4];
    // Source-over with unpremultiplied colours. Half-transparent red (255, 0, 0, 128) over opaque
    // white gives alpha 128 + 255 * 127 / 255 = 255, red 255 and green 32385 / 255 = 127.
    int a = c.a, inv = 255 - a;
    int outA = a + p[3] * inv / 255;
    if (outA == 0)
        return;
    p[0] = (uint8_t)((c.r * a + p[0] * p[3] * inv / 255) / outA);
    p[1] = (uint8_t)((c.g * a + p[1] * p[3] * inv / 255) / outA);
    p[2] = (uint8_t)((c.b * a + p[2] * p[3] * inv / 255) / outA);
    p[3] = (uint8_t)outA;
}

void Canvas::Fill(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Blend(i, j, c);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom)
{
    for (int j = 0; j < h; ++j)
        Fill(x, y + j, w, 1, Mix(top, bottom, h > 1 ? j * 256 / (h - 1) : 0));
}

void Canvas::Box(int x, int y, int w, int h, int radius, int border, Rgba edge, Rgba fill)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Distance outside the rounded rectangle shrunk by the radius.
            int dx = std::max({radius - i, i - (w - 1 - radius), 0});
            int dy = std::max({radius - j, j - (h - 1 - radius), 0});
            double d = std::sqrt((double)dx * dx + dy * dy);
            if (d > radius + 0.5)
                continue;
            // Pixels within border of the curved outline or of the straight sides take edge. With
            // radius 0 only the side tests apply.
            bool onEdge = d > radius - border || i < border || j < border || i >= w - border || j >= h - border;
            Blend(x + i, y + j, onEdge ? edge : fill);
        }
    }
}

void Canvas::Disc(int cx, int cy, int radius, Rgba c)
{
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= radius * radius)
                Blend(cx + i, cy + j, c);
}

void Canvas::Ring(int cx, int cy, int radius, int width, Rgba c)
{
    int inner = radius - width;
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i) {
            int d2 = i * i + j * j;
            // The outer circle is included and the inner one excluded, so a ring never overlaps a
            // Disc of radius - width at the same centre.
            if (d2 <= radius * radius && d2 > inner * inner)
                Blend(cx + i, cy + j, c);
        }
}

void Canvas::Arrow(int x, int y, int w, int h, int dir, Rgba c)
{
    for (int i = 0; i < w; ++i) {
        // dir > 0 makes the left column the tallest, so the tip points right; otherwise it points
        // left. With w = 4, h = 8 and dir > 0, the columns are 9, 7, 5 and 3 pixels tall.
        int reach = dir > 0 ? w - i : i + 1;
        int half = h * reach / (2 * w);
        Fill(x + i, y + h / 2 - half, 1, 2 * half + 1, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int width, Rgba c)
{
    const double r = width / 2.0, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const int pad = (width + 1) / 2 + 1;
    for (int y = std::min(y0, y1) - pad; y <= std::max(y0, y1) + pad; ++y)
        for (int x = std::min(x0, x1) - pad; x <= std::max(x0, x1) + pad; ++x) {
            // Distance from the pixel to the nearest point of the segment.
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            if (ex * ex + ey * ey <= r * r)
                Blend(x, y, c);
        }
}

void Canvas::Arc(int cx, int cy, int radius, int width, int from, int to, Rgba c)
{
    const double rad = 3.14159265358979 / 180;
    int px = cx + (int)std::lround(radius * std::cos(from * rad)), py = cy + (int)std::lround(radius * std::sin(from * rad));
    // Angles are in degrees and are joined by straight lines every 10 degrees, with the last step
    // clamped to `to`: 0 to 25 draws 0-10, 10-20 and 20-25. When `to` is not above from, nothing
    // is drawn. With rows top first, a growing angle turns clockwise on screen.
    for (int a = from + 10; a < to + 10; a += 10) {
        const int t = std::min(a, to);
        const int x = cx + (int)std::lround(radius * std::cos(t * rad)), y = cy + (int)std::lround(radius * std::sin(t * rad));
        Line(px, py, x, y, width, c);
        px = x;
        py = y;
    }
}

} // namespace mkdata
