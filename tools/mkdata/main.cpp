// mkdata <folder>: writes the sample data set, the game's "/Res" tree.
#include "BarWriter.h"
#include "KivTree.h"
#include "Libraries.h"
#include "LogoVideoWriter.h"
#include "Sheets.h"
#include "Sounds.h"
#include "SpriteWriter.h"
#include "Texts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Two seconds of the maker's colours fading from dark blue to gold and back.
datakit::LogoVideo MakerLogo()
{
    datakit::LogoVideo video;
    const int frames = 20;
    for (int i = 0; i < frames; ++i) {
        int t = i < frames / 2 ? i : frames - 1 - i;
        uint32_t r = 20 + t * 21, g = 30 + t * 16, b = 90 - t * 6;
        video.frameColours.push_back(r << 16 | g << 8 | b);
    }
    return video;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<std::vector<uint8_t>> sprites;
    std::string error;
    if (!mkdata::BuildSpriteStreams(sprites, error)) {
        std::fprintf(stderr, "mkdata: fonts: %s\n", error.c_str());
        return 1;
    }
    bool ok = WriteFile(dir + "/sprites.bar", datakit::BuildSpritesBar(sprites));
    for (int lang = 0; lang < mkdata::NUM_LANGUAGES; ++lang)
        ok = ok && WriteFile(dir + "/" + mkdata::kLanguageFileNames[lang], mkdata::BuildLanguage(lang));
    ok = ok && WriteFile(dir + "/data.bar", mkdata::BuildDataBar());
    ok = ok && WriteFile(dir + "/textureslib.bar", mkdata::BuildTexturesLibrary());
    ok = ok && WriteFile(dir + "/objectslib.bar", mkdata::BuildObjectsLibrary());
    if (!ok)
        return 1;
    if (!datakit::WriteLogoVideo(dir + "/morlavex.mp4", MakerLogo())) {
        std::fprintf(stderr, "mkdata: cannot write the logo video\n");
        return 1;
    }
    if (!mkdata::WriteKivTree(dir, error)) {
        std::fprintf(stderr, "mkdata: cannot write the cross-promotion folder: %s\n", error.c_str());
        return 1;
    }
    if (!mkdata::WriteSounds(dir, error)) {
        std::fprintf(stderr, "mkdata: cannot write the sound %s\n", error.c_str());
        return 1;
    }
    return 0;
}
