#include "SampleMedia.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "Canvas.h"
#include "Mp3Writer.h"
#include "MvClipWriter.h"
#include "ParticlesWriter.h"
#include "SampleLevel.h"
#include "Sound/SoundTables.h"

namespace mkdata {

namespace {

enum { INTRO_FRAMES = 12, TUTORIAL_FRAMES = 8, VOICE_RATE = 22050 };
// A message closes a moment after its voice line ends: each line lasts about
// as long as reading its English text takes, from VOICE_MIN_MS up to
// VOICE_MAX_MS, which keeps a cutscene's line within its display time (2.8 s).
enum { VOICE_MIN_MS = 600, VOICE_MAX_MS = 2000, VOICE_MS_PER_CHAR = 60 };
// The tutorial movies' top rows under the viewer's title (written from 5 rows
// down, one line of its item font), and the blade's first row at the figure's
// shoulder, whose steepest sweep then keeps below the band.
enum { TUTORIAL_TITLE_BAND = 32, TUTORIAL_BLADE_TOP = 56 };

datakit::ParticleRecord Puff(int block, int system)
{
    datakit::ParticleRecord r;
    r.radius = 10 + system * 10;
    r.speedMin = 5 + block;
    r.speedMax = 15 + block * 2;
    r.lifeMin = 8 + block;
    r.lifeMax = 16 + block;
    r.pitch = 90;
    r.yawSpread = 360;
    r.pitchSpread = 30 + block * 5;
    r.alphaStart = 200;
    r.alphaEnd = 0;
    r.textureId = 160;
    r.type = block % 2;
    r.sizeMinStart = 8 + block;
    r.sizeMaxStart = 12 + block;
    r.sizeMinEnd = 20 + block * 2;
    r.sizeMaxEnd = 28 + block * 2;
    return r;
}

} // namespace

std::vector<uint8_t> BuildSampleParticles()
{
    std::vector<std::vector<uint8_t>> blocks;
    for (int b = 0; b < datakit::PARTICLE_BLOCKS; ++b) {
        std::vector<datakit::ParticleRecord> systems = {Puff(b, 0)};
        if (b % 3 == 0)
            systems.push_back(Puff(b, 1));
        blocks.push_back(datakit::BuildParticleBlock(systems, 1, 10, 20));
    }
    return datakit::BuildParticlesBar(blocks);
}

std::vector<uint8_t> BuildIntroMovie()
{
    std::vector<std::vector<uint8_t>> frames;
    const int size = datakit::MV_FRAME_SIZE;
    for (int f = 0; f < INTRO_FRAMES; ++f) {
        datakit::RgbaImage image = NewImage(size, size);
        Canvas c(image);
        const int t = f * 256 / (INTRO_FRAMES - 1);
        c.VerticalGradient(0, 0, size, 180, Mix({20, 24, 60, 255}, {250, 170, 90, 255}, t),
                           Mix({60, 40, 70, 255}, {255, 220, 150, 255}, t));
        c.Disc(size / 2, 190 - f * 8, 26, {255, 230, 140, 255});
        c.Fill(0, 180, size, size - 180, Mix({20, 20, 26, 255}, {90, 70, 50, 255}, t));
        // The town's walls and towers against the sky.
        const int towers[][3] = {{20, 40, 60}, {80, 30, 90}, {130, 50, 50}, {190, 36, 80}};
        for (const auto& w : towers)
            c.Fill(w[0], 180 - w[2], w[1], w[2], Mix({10, 10, 16, 255}, {70, 50, 40, 255}, t));
        frames.push_back(datakit::BuildMvFrame(image.pixels.data()));
    }
    return datakit::BuildMvClip(frames);
}

std::vector<uint8_t> BuildTutorialMovie(int movie)
{
    std::vector<std::vector<uint8_t>> frames;
    const int size = datakit::MV_FRAME_SIZE;
    // Each movie's blade sweeps at its own slope and in its own colour.
    const int slope = movie % 4 - 2;
    const Rgba blade = {(uint8_t)(180 + movie * 6), (uint8_t)(200 - movie * 8), (uint8_t)(235 - movie * 10), 255};
    for (int f = 0; f < TUTORIAL_FRAMES; ++f) {
        datakit::RgbaImage image = NewImage(size, size);
        Canvas c(image);
        // The viewer writes the movie's title over its top: a still band there.
        c.Fill(0, 0, size, TUTORIAL_TITLE_BAND, {30, 32, 40, 255});
        c.VerticalGradient(0, TUTORIAL_TITLE_BAND, size, 189 - TUTORIAL_TITLE_BAND, {40, 44, 52, 255},
                           {90, 80, 70, 255});
        // A figure whose blade sweeps from high to low across the loop, below the band.
        c.Disc(100, 70, 14, {230, 200, 170, 255});
        c.Fill(92, 84, 16, 60, {60, 70, 130, 255});
        for (int x = 0; x < 90; x += 6)
            c.Fill(112 + x, TUTORIAL_BLADE_TOP + f * 12 + slope * x / 8, 6, 6, blade);
        // The movie's number as pips along the bottom.
        for (int pip = 0; pip <= movie; ++pip)
            c.Disc(20 + pip * 16, 200, 5, {240, 210, 90, 255});
        frames.push_back(datakit::BuildMvFrame(image.pixels.data()));
    }
    return datakit::BuildMvClip(frames);
}

bool WriteSampleVoices(const std::string& resDir, std::string& error)
{
    for (int m = 0; m < SAMPLE_MISSIONS; ++m) {
        const int pack = (int)SAMPLE_LEVEL * (int)VOICE_MISSIONS + m;
        const std::vector<std::array<const char*, 5>> texts = SampleMissionData(m).texts;
        for (size_t i = 0; i < texts.size() && (int)i < voice_pack_length[pack]; ++i) {
            const char* name = voice_pack[pack] ? voice_pack[pack][i] : nullptr;
            if (!name)
                continue;
            // A rising tone per line, as long as its text takes to read.
            const int ms = std::clamp((int)std::strlen(texts[i][0]) * VOICE_MS_PER_CHAR, (int)VOICE_MIN_MS,
                                      (int)VOICE_MAX_MS);
            if (!datakit::WriteMp3Tone(resDir + "/" + name, ms, 300 + (int)i * 40 + m * 20, VOICE_RATE)) {
                error = name;
                return false;
            }
        }
    }
    return true;
}

} // namespace mkdata
