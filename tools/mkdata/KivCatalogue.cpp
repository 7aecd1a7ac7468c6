#include "KivCatalogue.h"

#include <utility>
#include <vector>

#include "ByteWriter.h"
#include "KivCatalogWriter.h"
#include "KivWriter.h"
#include "PngWriter.h"

namespace mkdata {
namespace {

const char* const kLanguageCodes[] = { "EN", "JP", "DE", "FR", "IT", "SP" };

struct SampleGame {
    const char* code;
    const char* demoCode;
    const char* name;
    const char* shortName;
    const char* description;
    int priorities[4]; // catalogue, what's new, best sellers, for you
    const char* price;
    uint32_t (*colour)(int x, int y);
};

// Covers and pictures: simple patterns of one hue per game.
uint32_t Dawn(int x, int y) { return 0xFF000000 | (uint32_t)(200 + (x + y) % 56) << 16 | 0x6040; }
uint32_t Sea(int x, int y) { return 0xFF002060 | (uint32_t)((x * 2 + y) % 160) << 8; }
uint32_t Moss(int x, int y) { return 0xFF205000 | (uint32_t)(96 + (x ^ y) % 96) << 8; }
uint32_t Flint(int x, int y) { return 0xFF606060 + (uint32_t)((x / 8 + y / 8) % 2) * 0x303030; }
uint32_t Ember(int x, int y) { return 0xFFC04000 | (uint32_t)((y * 3) % 128) << 8 | (uint32_t)(x % 32); }

const SampleGame kGames[] = {
    { "QVSK", "XXXX", "Sky Keep", "Sky", "Hold the floating keep against the storm riders.", { 1, 2, 1, 3 }, "$2.99",
      Dawn },
    { "QVTD", "XXXX", "Tide Diver", "Tide", "Dive the sunken halls and bring back the tide stones.", { 2, 1, 2, 1 },
      "$1.99", Sea },
    { "QVMB", "XXXX", "Moss Burrow", "Moss", "Dig a home under the old forest and keep it warm.", { 3, 3, 3, 2 },
      "$0.99", Moss },
    { "QVFL", "QVFD", "Flint Lantern", "Flint", "Light the way through the caves with one lantern.", { 4, 0, 4, 0 },
      "$3.99", Flint },
    { "QVCR", "XXXX", "Crater Run", "Crater", "Race the rim of the crater before the dust settles.", { 5, 4, 0, 4 },
      "$0.99", Ember },
};

std::vector<uint8_t> Picture(int w, int h, uint32_t (*colour)(int, int))
{
    return datakit::BuildPng(datakit::MakePng(w, h, datakit::PngImage::RGB, colour));
}

} // namespace

bool WriteKivCatalogue(const std::string& kivDir, std::string& error)
{
    std::vector<datakit::KivConfigRecord> records;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> packages;
    for (const SampleGame& g : kGames) {
        datakit::KivConfigRecord r;
        r.code = g.code;
        r.demoCode = g.demoCode;
        for (int i = 0; i < 4; i++)
            r.priorities[i] = g.priorities[i];
        r.tables[0] = datakit::BuildLocaleTable({ { "GB", "12" }, { "US", "48" } });
        r.tables[1] = datakit::BuildLocaleTable({ { "US", "4" } });
        r.tables[5] = datakit::BuildLocaleTable({ { "US", g.price } });
        r.fileName = std::string(g.code) + ".KIV";
        records.push_back(r);

        datakit::KivPackage p;
        // The cover fills the part of its 256 x 256 texture that the cover flow's
        // texture coordinates take (169 x 255), the icon the 63 x 63 it is shown at.
        p.splash = Picture(169, 255, g.colour);
        p.icon = Picture(63, 63, g.colour);
        p.name = g.name;
        p.shortName = g.shortName;
        p.description = g.description;
        // Portrait screenshots: the slideshow above the cover flow paints only
        // those, at (32, 58) inside its 174-pixel band, above the game's title.
        for (auto& shot : p.screenshots)
            shot = Picture(120, 160, g.colour);
        packages.push_back({ r.fileName, datakit::BuildKivPackage(p) });
    }
    // The demo of the fourth game: its icon, then a title and a description in each
    // language of "kivdata".
    datakit::KivDemoFiles demo = { { "QVFD_icon.png", Picture(63, 63, Flint) } };
    for (const char* lang : kLanguageCodes) {
        demo.push_back({ std::string("QVFD_gametitle_") + lang + ".txt",
                         datakit::BuildUnicodeTextFile("Flint Lantern Lite") });
        demo.push_back({ std::string("QVFD_gamedescription_") + lang + ".txt",
                         datakit::BuildUnicodeTextFile("The first cave of Flint Lantern, free.") });
    }
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        { "KivConfig", datakit::BuildKivConfig(records) },
        { "textures", datakit::BuildKivTextures(packages) },
        { "demodata", datakit::BuildKivDemoData({ demo }) },
    };
    for (const auto& f : files)
        if (!datakit::WriteFile(kivDir + "/" + f.first, f.second)) {
            error = kivDir + "/" + f.first;
            return false;
        }
    return true;
}

} // namespace mkdata
