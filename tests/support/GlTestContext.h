// A headless OpenGL ES 1.1 context on an 800x480 pbuffer (Mesa's surfaceless
// platform) for drawing tests, and pixel readback.
#pragma once
#include <cstdint>
#include <vector>

namespace qvtest {

class GlTestContext {
public:
    enum { WIDTH = 800, HEIGHT = 480 };
    GlTestContext() : GlTestContext(WIDTH, HEIGHT) {}
    // A pbuffer of another size (the cross-promotion screen is portrait).
    GlTestContext(int width, int height);
    ~GlTestContext();
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
};

// One context for the whole test binary, made on first use (the game too has one).
GlTestContext& SharedGlContext();

struct Rgba {
    uint8_t r, g, b, a;
};

// The pixel at (x, y) of the current framebuffer, y counted from the top of an
// image of `height` rows (OpenGL counts from the bottom).
Rgba ReadPixel(int x, int y, int height = GlTestContext::HEIGHT);
// A whole region, rows top first.
std::vector<Rgba> ReadRegion(int x, int y, int w, int h, int height = GlTestContext::HEIGHT);

// Display pixel of a point on the 480x320 logical screen (its centre).
inline int DisplayX(int logicalX) { return logicalX * 800 / 480 + 1; }
inline int DisplayY(int logicalY) { return logicalY * 480 / 320 + 1; }

// Where white (every channel above 200) was drawn on the 800x480 display, in
// pixels of the logical screen: the first and last column and row; none when
// nothing is white.
struct WhiteArea {
    bool none = true;
    int left = 0, top = 0, right = 0, bottom = 0;
    int CentreX() const { return (left + right + 1) / 2; }
    int CentreY() const { return (top + bottom + 1) / 2; }
};
WhiteArea FindWhite();
// The rows of the logical screen that hold white, one bit of the result per row.
std::vector<bool> WhiteRows();

} // namespace qvtest
