// A touch rectangle on the 480x320 logical screen; corners are inclusive.
#pragma once

struct RectEntry {
    RectEntry() : x1(0), y1(0), x2(0), y2(0), id(0), m_crtStep(0), m_nStartFrame(0) {}
    RectEntry(int id_, int x1_, int y1_, int x2_, int y2_)
        : x1(x1_), y1(y1_), x2(x2_), y2(y2_), id(id_), m_crtStep(0), m_nStartFrame(0)
    {
    }
    int Width() const { return x2 - x1 + 1; }
    int Height() const { return y2 - y1 + 1; }
    void Zero() { x1 = y1 = x2 = y2 = 0; }

    int x1, y1, x2, y2;
    int id;
    // Free for the owning state's animations.
    int m_crtStep;
    int m_nStartFrame;
};
