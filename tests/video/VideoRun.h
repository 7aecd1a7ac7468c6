// A headless application for the video tests: it draws every frame like the
// start-up states do (clear to white, the frame's work, buffer swap), with the
// platform's overlay panels drawn at the swap, and reads pixels back after it.
#pragma once
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace videotest {

struct Pixel {
    uint8_t r, g, b;
    bool IsWhite() const { return r > 240 && g > 240 && b > 240; }
    bool IsRed() const { return r > 200 && g < 60 && b < 60; }
    bool IsBlue() const { return r < 60 && g < 60 && b > 200; }
};

// The pixel at display point (x, y), y counted from the top, of the picture
// just presented.
Pixel PresentedPixel(int x, int y);

// Runs frames every periodMs of virtual time until step returns false (or
// maxFrames ran); `after` runs once the frame has been presented.
void RunFrames(int periodMs, int maxFrames, const std::function<bool(int frame)>& step,
               const std::function<void(int frame)>& after = nullptr);

// A fresh "/Res/" folder, removed at the end.
class ResFolder {
public:
    ResFolder();
    ~ResFolder();
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Queues a key press (and release; keyAction as in Platform::InputEvent) or a
// touch report as the device would send them.
void PressKey(int keyCode, int keyAction = 0);
void Touch(Platform::InputType type, int x, int y);

} // namespace videotest
