// The logo video: a short mp4 made with libavcodec's own encoders (MPEG-4 part 2
// pictures, AAC sound), each frame one solid colour, with a sine tone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct LogoVideo {
    int width = 320;
    int height = 192;
    int fps = 10;
    std::vector<uint32_t> frameColours; // 0xRRGGBB, one per frame
    int toneHz = 440;                   // 0: no sound stream
};

// False when a step of the encoding or the writing fails.
bool WriteLogoVideo(const std::string& path, const LogoVideo& video);

} // namespace datakit
