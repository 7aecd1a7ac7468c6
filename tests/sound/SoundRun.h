// Runs code frame by frame inside a headless application, so that media events
// arrive through the real event loop and positions follow the virtual clock.
#pragma once
#include <functional>
#include <string>

namespace soundtest {

// One frame every periodMs of virtual time; step(frame) returns false to end
// the run. At most maxFrames frames run. The "/Res" and "/Home" folders
// configured before stay, unless a ResFolder gives "/Res".
void RunFrames(int periodMs, int maxFrames, const std::function<bool(int frame)>& step);

// A fresh folder for "/Res/" and the configuration that maps it (headless).
class ResFolder {
public:
    ResFolder();
    ~ResFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The largest absolute sample the headless output received since the last call.
int TakePeakLevel();

} // namespace soundtest
