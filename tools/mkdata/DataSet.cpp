/*
 * Builds every file of the sample data set in memory and writes it into one folder, stopping at
 * the first failure with a message in error. WriteDataSet makes the folder, builds the sprite
 * streams, and collects named byte buffers for the fixed bar files, each language and each
 * tutorial movie. It writes those buffers and then hands the folder to the logo video,
 * cross-promotion and sound writers.
 */
#include "DataSet.h"

#include "BarWriter.h"
#include "KivTree.h"
#include "Libraries.h"
#include "LogoVideoWriter.h"
#include "SampleLevel.h"
#include "SampleMedia.h"
#include "SampleMinigames.h"
#include "Sheets.h"
#include "Sounds.h"
#include "SpriteWriter.h"
#include "Texts.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace mkdata {

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    out.close();
    // close flushes the data, so testing the stream after it also catches a failed flush.
    return static_cast<bool>(out);
}

// Two seconds of the maker's colours fading from dark blue to gold and back.
datakit::LogoVideo MakerLogo()
{
    datakit::LogoVideo video;
    const int frames = 20;
    for (int i = 0; i < frames; ++i) {
        // t climbs 0..9 and comes back 9..0, so frames 9 and 10 both sit at the peak; at t = 9 the
        // colour is (209, 174, 36), packed as 0xRRGGBB.
        int t = i < frames / 2 ? i : frames - 1 - i;
        uint32_t r = 20 + t * 21, g = 30 + t * 16, b = 90 - t * 6;
        video.frameColours.push_back(r << 16 | g << 8 | b);
    }
    return video;
}

} // namespace

bool WriteDataSet(const std::string& dir, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    std::vector<std::vector<uint8_t>> sprites;
    // A sprite failure returns before any file is written, with its message prefixed by "fonts: ".
    if (!BuildSpriteStreams(sprites, error)) {
        error = "fonts: " + error;
        return false;
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"sprites.bar", datakit::BuildSpritesBar(sprites)},
        {"data.bar", BuildDataBar()},
        {"textureslib.bar", BuildTexturesLibrary()},
        {"objectslib.bar", BuildObjectsLibrary()},
        {"level01.bar", BuildSampleLevel()},
        {"particles.bar", BuildSampleParticles()},
        {"game_intro_ds.mv", BuildIntroMovie()},
        {"interrogation_configs.bar", BuildInterrogationConfigsBar()},
    };
    for (int lang = 0; lang < NUM_LANGUAGES; ++lang)
        files.push_back({kLanguageFileNames[lang], BuildLanguage(lang)});
    // The combat-tutorial movies "t00.mv" to "t11.mv".
    for (int movie = 0; movie < SAMPLE_TUTORIAL_MOVIES; ++movie) {
        // Two digits from movie / 10 and movie % 10: movie 7 gives "t07.mv".
        const char name[] = {'t', (char)('0' + movie / 10), (char)('0' + movie % 10), '.', 'm', 'v', 0};
        files.push_back({name, BuildTutorialMovie(movie)});
    }
    for (const auto& f : files)
        if (f.second.empty() || !WriteFile(dir + "/" + f.first, f.second)) {
            error = "cannot write " + f.first;
            return false;
        }
    if (!datakit::WriteLogoVideo(dir + "/morlavex.mp4", MakerLogo())) {
        error = "cannot write the logo video";
        return false;
    }
    if (!WriteKivTree(dir, error)) {
        error = "cannot write the cross-promotion folder: " + error;
        return false;
    }
    // Voices are written only if the sounds succeed, and either error gets the same prefix.
    if (!WriteSounds(dir, error) || !WriteSampleVoices(dir, error)) {
        error = "cannot write the sound " + error;
        return false;
    }
    return true;
}

} // namespace mkdata
