/*
 * A slider that turns a touch into a percentage of its length and draws itself from menu-sheet
 * frames. Start tests a touch against the track, widened by half a knob on each side and a knob
 * height above and below. Once active, Update moves the value until Stop. m_min, m_max and m_cur
 * only seed m_percent in the constructor; afterwards only m_percent changes.
 */
#include "menu/GS_Slider.h"

#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    FRAME_SEGMENT_EMPTY = 75,
    FRAME_SEGMENT_FULL = 76,
    FRAME_KNOB = 77,
    FRAME_KNOB_ACTIVE = 78,
    FRAME_CAP_LEFT = 79,
    FRAME_CAP_RIGHT = 80,
};

// Width and height of a frame: the bottom-right of its rectangle at the origin.
void FrameSize(int frame, int& w, int& h)
{
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, frame, rc);
    w = rc[2];
    h = rc[3];
}
} // namespace

GS_Slider::GS_Slider() : GS_Slider(0, 0, 200) {}

GS_Slider::GS_Slider(int x, int y, int len)
    : m_x(x), m_y(y), m_len(len), m_min(0), m_max(100), m_cur(0), m_percent(0), m_active(false)
{
}

// With min 0, max 10 and cur 5, m_percent is 50. Equal bounds give 0 instead of dividing by zero.
GS_Slider::GS_Slider(int x, int y, int min, int max, int cur, int len)
    : m_x(x), m_y(y), m_len(len), m_min(min), m_max(max), m_cur(cur),
      m_percent(max != min ? (cur - min) * 100 / (max - min) : 0), m_active(false)
{
}

void GS_Slider::SetFromX(int x)
{
    // With m_x 100 and m_len 200, x 150 gives 25 and x 50 gives -25, clamped to 0. A length of
    // zero or less gives 0.
    int p = m_len > 0 ? (x - m_x) * 100 / m_len : 0;
    m_percent = p < 0 ? 0 : (p > 100 ? 100 : p);
}

bool GS_Slider::Start(int x, int y)
{
    m_active = false;
    int kw, kh;
    FrameSize(FRAME_KNOB, kw, kh);
    if (m_x - kw / 2 < x && x < m_x + m_len + kw / 2 && m_y - kh < y && y < m_y + kh) {
        SetFromX(x);
        m_active = true;
    }
    return m_active;
}

bool GS_Slider::Update(int x, int y)
{
    if (!m_active)
        return false;
    SetFromX(x);
    return true;
}

void GS_Slider::Render()
{
    int w, h;
    FrameSize(FRAME_CAP_LEFT, w, h);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_CAP_LEFT, m_x - w, m_y - h / 2);
    int sw, sh;
    FrameSize(FRAME_SEGMENT_EMPTY, sw, sh);
    int end = 0;
    if (sw > 0) {
        // The segment at index filled is painted neither full nor empty. With m_len 200, sw 20 and
        // 50%: count is 11 and filled is 5. Segments 0..4 are full, 6..10 are empty, and end
        // becomes 11.
        int count = m_len / sw + 1;
        int filled = m_percent * count / 100;
        int i = 0;
        for (; i < count || i <= filled; ++i) {
            if (i < filled)
                MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SEGMENT_FULL, m_x + sw * i - sw / 2, m_y - sh / 2);
            else if (i > filled && i < count)
                MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SEGMENT_EMPTY, m_x + sw * i - sw / 2, m_y - sh / 2);
        }
        end = i;
    }
    // When the segment frame has no width, end stays 0 and the right cap sits at m_x.
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_CAP_RIGHT, m_x + sw * end - sw / 2, m_y - sh / 2);
    int kw, kh;
    FrameSize(FRAME_KNOB, kw, kh);
    // The knob is centred at m_x + m_percent*m_len/100; it is 200 pixels along at 100% with m_len
    // 200.
    MenuPaintFrame(SLOT_MENU_SHEET, m_active ? FRAME_KNOB_ACTIVE : FRAME_KNOB, m_x + m_percent * m_len / 100 - kw / 2,
                   m_y - kh / 2);
}
