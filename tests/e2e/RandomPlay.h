// A careless player as an input script: from a seed, taps and drags mostly where
// the screens draw their buttons, two-finger touches, the side keys, trips to the
// background and back (sometimes with a finger held) and the screen switched off
// and on. The same seed always gives the same script, so a run can be replayed.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace e2e {

class RandomPlayer {
public:
    RandomPlayer(uint32_t seed, int firstFrame, int lastFrame) : m_rng(seed), m_frame(firstFrame), m_last(lastFrame) {}

    // The events from the first frame up to the last, one per line.
    std::string Script()
    {
        while (m_frame < m_last) {
            // In a mission a return from away opens the pause menu: rare enough to play on.
            const int roll = Between(0, 99);
            if (roll < 40)
                Tap();
            else if (roll < 65)
                Drag();
            else if (roll < 73)
                TwoFingers();
            else if (roll < 80)
                Line("key " + std::string(Between(0, 1) ? "side_up" : "side_down"));
            else if (roll < 83)
                Away("background", "foreground");
            else if (roll < 85)
                Away("screen_off", "screen_on");
            m_frame += Between(1, roll < 85 ? 20 : 90); // a pause to watch the game play
        }
        return m_script;
    }

private:
    // Where the screens draw their buttons (logical 480x320): the menus' lists,
    // back and next, the main menu's corners and Play, the prompts, the mission
    // menu, the world map, and in a mission the pause button, the message skip,
    // the action buttons, the joystick and the upgrade buttons.
    struct Area {
        short x, y, w, h;
    };
    static constexpr Area kButtons[] = {
        {131, 49, 226, 260}, {20, 289, 75, 31},  {385, 289, 75, 31},  {0, 250, 70, 70},  {410, 265, 70, 55},
        {440, 0, 40, 40},    {250, 140, 120, 50}, {150, 150, 180, 80}, {20, 160, 40, 40},  {418, 160, 40, 40},
        {18, 230, 444, 52},  {380, 260, 100, 60}, {0, 0, 50, 40},      {208, 218, 72, 42}, {410, 160, 60, 60},
        {395, 235, 60, 60},  {320, 250, 60, 60},  {145, 250, 60, 60},  {410, 90, 60, 60},  {400, 0, 80, 50},
    };
    static constexpr Area kJoystick = {10, 190, 140, 130};

    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }
    void Line(const std::string& event) { m_script += std::to_string(m_frame) + " " + event + "\n"; }
    // A point inside an area, as display pixels (800x480).
    std::string In(const Area& a, int& x, int& y)
    {
        x = Between(a.x, a.x + a.w - 1);
        y = Between(a.y, a.y + a.h - 1);
        return Display(x, y);
    }
    static std::string Display(int x, int y)
    {
        x = x < 0 ? 0 : x > 479 ? 479 : x;
        y = y < 0 ? 0 : y > 319 ? 319 : y;
        return std::to_string(x * 800 / 480) + " " + std::to_string(y * 480 / 320);
    }
    const Area& Somewhere()
    {
        static constexpr Area kScreen = {0, 0, 480, 320};
        return Between(0, 3) ? kButtons[Between(0, (int)(sizeof kButtons / sizeof kButtons[0]) - 1)] : kScreen;
    }
    // A finger that is down moves `steps` times, up to `reach` pixels each way.
    void Wander(int pointer, int& x, int& y, int steps, int reach)
    {
        for (; steps > 0; steps--) {
            m_frame += Between(1, 3);
            x += Between(-reach, reach);
            y += Between(-reach, reach);
            Line("move " + std::to_string(pointer) + " " + Display(x, y));
        }
    }
    void Tap()
    {
        int x, y;
        const std::string at = In(Somewhere(), x, y);
        Line("down 0 " + at);
        m_frame += Between(1, 12);
        Line("up 0 " + at);
    }
    void Drag()
    {
        int x, y;
        Line("down 0 " + In(Between(0, 1) ? kJoystick : Somewhere(), x, y));
        Wander(0, x, y, Between(2, 12), 30);
        m_frame += Between(0, 3);
        Line("up 0 " + Display(x, y));
    }
    void TwoFingers()
    {
        int x0, y0, x1, y1;
        Line("down 0 " + In(Somewhere(), x0, y0));
        m_frame += Between(0, 3);
        Line("down 1 " + In(Somewhere(), x1, y1));
        Wander(1, x1, y1, Between(0, 6), 25);
        m_frame += Between(1, 8);
        const bool firstUpFirst = Between(0, 1);
        Line(firstUpFirst ? "up 0 " + Display(x0, y0) : "up 1 " + Display(x1, y1));
        m_frame += Between(0, 4);
        Line(firstUpFirst ? "up 1 " + Display(x1, y1) : "up 0 " + Display(x0, y0));
    }
    // Away and back; half the time a finger stays down on a button through it.
    void Away(const char* leave, const char* back)
    {
        int x = 0, y = 0;
        const bool held = Between(0, 1);
        std::string at;
        if (held) {
            at = In(kButtons[Between(0, (int)(sizeof kButtons / sizeof kButtons[0]) - 1)], x, y);
            Line("down 0 " + at);
            m_frame += Between(1, 6);
        }
        Line(leave);
        m_frame += Between(1, 40);
        Line(back);
        if (held) {
            m_frame += Between(1, 20);
            Line("up 0 " + at);
        }
    }

    std::mt19937 m_rng;
    int m_frame, m_last;
    std::string m_script;
};

} // namespace e2e
