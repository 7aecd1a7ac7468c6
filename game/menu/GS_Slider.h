// A horizontal slider: maps a touch position to a percentage 0..100 and draws its
// track, caps and knob from the menu sheet.
#pragma once

class GS_Slider {
public:
    GS_Slider();
    GS_Slider(int x, int y, int len);
    GS_Slider(int x, int y, int min, int max, int cur, int len);

    // Starts a drag when the touch lies on the track grown by the knob; the knob
    // then jumps to the touch. Returns whether the slider is now active.
    bool Start(int x, int y);
    // Follows the finger while active; false, with nothing changed, otherwise.
    bool Update(int x, int y);
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }
    void Render();

    int m_x;
    int m_y;
    int m_len;
    int m_min;
    int m_max;
    int m_cur;
    int m_percent;
    bool m_active;

private:
    void SetFromX(int x);
};
