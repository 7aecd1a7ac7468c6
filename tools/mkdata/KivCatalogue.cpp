/*
 * Builds the sample game catalogue from constant tables and writes it as three files: a
 * configuration record per game, a pack of per-language packages, and the demo files. Each
 * SampleGame carries its codes, six language texts, four priorities, a price and a colour
 * function. WriteKivCatalogue turns each game into one record and six packages whose pictures are
 * painted by that function. KivCatalogueTexts hands out the same texts for one language.
 * kLanguageCodes fixes the language order that indexes every texts array and names each package
 * and demo text file.
 */
#include "KivCatalogue.h"

#include <utility>
#include <vector>

#include "ByteWriter.h"
#include "KivCatalogWriter.h"
#include "KivWriter.h"
#include "PngWriter.h"

namespace mkdata {
namespace {

// Index i here matches texts[i], kDemo[i] and the language argument. The code becomes part of file
// names, such as "QVSK_JP.KIV" and "QVFD_gametitle_JP.txt".
const char* const kLanguageCodes[] = { "EN", "JP", "DE", "FR", "IT", "SP" };

// A game's texts in one library language. The game page lays its description out
// by the text's own line breaks: each line fits the page's 300-pixel frame.
struct GameTexts {
    const char* name;
    // The demo entries in kDemo leave this empty.
    const char* shortName;
    const char* description;
};

struct SampleGame {
    const char* code;
    // Games without a demo carry "XXXX". Only the fourth game names "QVFD", the code under which
    // its demo files are written.
    const char* demoCode;
    GameTexts texts[6]; // in the library's language order (kLanguageCodes)
    int priorities[4]; // catalogue, what's new, best sellers, for you
    const char* price;
    // Maps a pixel to a packed colour. Each pattern below sets 0xFF in the top byte and keeps each
    // channel value within one byte.
    uint32_t (*colour)(int x, int y);
};

// Covers and pictures: simple patterns of one hue per game.
uint32_t Dawn(int x, int y) { return 0xFF000000 | (uint32_t)(200 + (x + y) % 56) << 16 | 0x6040; }
// The green byte is (2x + y) % 160, so it runs from 0 to 159 and never carries into red.
uint32_t Sea(int x, int y) { return 0xFF002060 | (uint32_t)((x * 2 + y) % 160) << 8; }
// The green byte is 96 + (x ^ y) % 96, between 96 and 191.
uint32_t Moss(int x, int y) { return 0xFF205000 | (uint32_t)(96 + (x ^ y) % 96) << 8; }
// An 8-pixel checkerboard. At (0, 0) it is 0xFF606060, and at (8, 0) it is 0xFF606060 + 0x303030 =
// 0xFF909090.
uint32_t Flint(int x, int y) { return 0xFF606060 + (uint32_t)((x / 8 + y / 8) % 2) * 0x303030; }
// The green byte is (3y) % 128 and the blue byte is x % 32, so neither overflows its byte.
uint32_t Ember(int x, int y) { return 0xFFC04000 | (uint32_t)((y * 3) % 128) << 8 | (uint32_t)(x % 32); }

// The fourth entry is the one with a demo. The demo files below use kDemo and Flint directly
// rather than reading this entry.
const SampleGame kGames[] = {
    { "QVSK", "XXXX",
      { { "Sky Keep", "Sky", "Hold the floating keep against\nthe storm riders." },
        { "スカイキープ", "スカイ", "嵐の騎手から空に浮かぶ砦を\n守り抜け。" },
        { "Himmelsfeste", "Himmel", "Halte die schwebende Feste\ngegen die Sturmreiter." },
        { "Donjon céleste", "Ciel", "Défendez le donjon flottant contre\nles cavaliers de l'orage." },
        { "Rocca del cielo", "Cielo", "Difendi la rocca sospesa dai\ncavalieri della tempesta." },
        { "Torre del cielo", "Cielo", "Defiende la torre flotante de los\njinetes de la tormenta." } },
      { 1, 2, 1, 3 }, "$2.99", Dawn },
    { "QVTD", "XXXX",
      { { "Tide Diver", "Tide", "Dive the sunken halls and bring\nback the tide stones." },
        { "タイドダイバー", "タイド", "沈んだ広間に潜り、\n潮の石を持ち帰れ。" },
        { "Gezeitentaucher", "Gezeiten", "Tauche in die versunkenen Hallen\nund hole die Gezeitensteine." },
        { "Plongeur de marée", "Marées", "Plongez dans les salles englouties\net rapportez les pierres des marées." },
        { "Sub delle maree", "Maree", "Immergiti nelle sale sommerse e\nriporta le pietre delle maree." },
        { "Buzo de mareas", "Mareas", "Bucea en las salas hundidas y trae\nlas piedras de la marea." } },
      { 2, 1, 2, 1 }, "$1.99", Sea },
    { "QVMB", "XXXX",
      { { "Moss Burrow", "Moss", "Dig a home under the old forest\nand keep it warm." },
        { "コケの巣穴", "コケ", "古い森の下に家を掘り、\n暖かく保とう。" },
        { "Moosbau", "Moos", "Grab dir ein Zuhause unter dem\nalten Wald und halte es warm." },
        { "Terrier de mousse", "Mousse", "Creusez un abri sous la vieille forêt\net gardez-le au chaud." },
        { "Tana di muschio", "Muschio", "Scava una casa sotto il vecchio\nbosco e tienila calda." },
        { "Guarida de musgo", "Musgo", "Cava un hogar bajo el viejo bosque\ny mantenlo caliente." } },
      { 3, 3, 3, 2 }, "$0.99", Moss },
    { "QVFL", "QVFD",
      { { "Flint Lantern", "Flint", "Light the way through the caves\nwith one lantern." },
        { "フリントランタン", "フリント", "ひとつのランタンで\n洞窟の道を照らせ。" },
        { "Feuersteinlaterne", "Laterne", "Erhelle den Weg durch die Höhlen\nmit einer Laterne." },
        { "Lanterne de silex", "Silex", "Éclairez le chemin des grottes\navec une seule lanterne." },
        { "Lanterna di selce", "Selce", "Illumina la via nelle grotte\ncon una sola lanterna." },
        { "Farol de pedernal", "Farol", "Ilumina el camino por las cuevas\ncon un solo farol." } },
      { 4, 0, 4, 0 }, "$3.99", Flint },
    { "QVCR", "XXXX",
      { { "Crater Run", "Crater", "Race the rim of the crater before\nthe dust settles." },
        { "クレーターラン", "クレーター", "砂ぼこりが収まる前に\n火口の縁を駆け抜けろ。" },
        { "Kraterlauf", "Krater", "Rase um den Kraterrand, bevor\nsich der Staub legt." },
        { "Course du cratère", "Cratère", "Foncez sur le bord du cratère avant\nque la poussière retombe." },
        { "Corsa del cratere", "Cratere", "Corri sul bordo del cratere prima\nche la polvere si posi." },
        { "Carrera del cráter", "Cráter", "Corre por el borde del cráter antes\nde que se asiente el polvo." } },
      { 5, 4, 0, 4 }, "$0.99", Ember },
};

// The fourth game's free demo: its title and description per language.
const GameTexts kDemo[6] = {
    { "Flint Lantern Lite", "", "The first cave of Flint Lantern,\nfree." },
    { "フリントランタン体験版", "", "フリントランタンの最初の\n洞窟を無料で。" },
    { "Feuersteinlaterne Lite", "", "Die erste Höhle der\nFeuersteinlaterne, gratis." },
    { "Lanterne de silex Lite", "", "La première grotte de Lanterne\nde silex, gratuite." },
    { "Lanterna di selce Lite", "", "La prima grotta di Lanterna\ndi selce, gratis." },
    { "Farol de pedernal Lite", "", "La primera cueva de Farol\nde pedernal, gratis." },
};

// Each call paints and encodes a new PNG. Every package, screenshot and icon therefore gets its
// own byte vector, even when the picture is identical.
std::vector<uint8_t> Picture(int w, int h, uint32_t (*colour)(int, int))
{
    return datakit::BuildPng(datakit::MakePng(w, h, datakit::PngImage::RGB, colour));
}

} // namespace

// The language must be 0 to 5, since it indexes kDemo and texts without a check. The result is the
// demo title and description, then name, short name and description per game: 2 + 5 × 3 = 17
// strings.
std::vector<std::string> KivCatalogueTexts(int language)
{
    std::vector<std::string> texts = { kDemo[language].name, kDemo[language].description };
    for (const SampleGame& g : kGames)
        texts.insert(texts.end(), { g.texts[language].name, g.texts[language].shortName, g.texts[language].description });
    return texts;
}

// Builds everything in memory first, then writes the files in the order of the files array. At the
// first failure it returns false, with error holding that file's path. Files already written stay
// on disk.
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
        // Only tables 0, 1 and 5 are filled. Table 5 carries the game's own price; the other two
        // are the same for every game.
        r.tables[0] = datakit::BuildLocaleTable({ { "GB", "12" }, { "US", "48" } });
        r.tables[1] = datakit::BuildLocaleTable({ { "US", "4" } });
        r.tables[5] = datakit::BuildLocaleTable({ { "US", g.price } });
        // No file name: the library takes the package of its language from the pack,
        // "<code>_<language>.KIV".
        records.push_back(r);

        // Six packages per game, so the "textures" pack holds 5 × 6 = 30 packages.
        for (int language = 0; language < 6; ++language) {
            const GameTexts& t = g.texts[language];
            datakit::KivPackage p;
            // The cover fills the part of its 256 x 256 texture that the cover flow's
            // texture coordinates take (169 x 255), the icon the 63 x 63 it is shown at.
            p.splash = Picture(169, 255, g.colour);
            p.icon = Picture(63, 63, g.colour);
            p.name = t.name;
            p.shortName = t.shortName;
            p.description = t.description;
            // Portrait screenshots: the slideshow above the cover flow paints only
            // those, at (32, 58) inside its 174-pixel band, above the game's title.
            for (auto& shot : p.screenshots)
                shot = Picture(120, 160, g.colour);
            // For example, game "QVTD" in language 3 is stored as "QVTD_FR.KIV".
            packages.push_back({ std::string(g.code) + "_" + kLanguageCodes[language] + ".KIV",
                                 datakit::BuildKivPackage(p) });
        }
    }
    // The demo of the fourth game: its icon, then a title and a description in each
    // language of "kivdata".
    datakit::KivDemoFiles demo = { { "QVFD_icon.png", Picture(63, 63, Flint) } };
    for (int language = 0; language < 6; ++language) {
        const std::string lang = kLanguageCodes[language];
        demo.push_back({ "QVFD_gametitle_" + lang + ".txt", datakit::BuildUnicodeTextFile(kDemo[language].name) });
        demo.push_back({ "QVFD_gamedescription_" + lang + ".txt",
                         datakit::BuildUnicodeTextFile(kDemo[language].description) });
    }
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        { "KivConfig", datakit::BuildKivConfig(records) },
        { "textures", datakit::BuildKivTextures(packages) },
        { "demodata", datakit::BuildKivDemoData({ demo }) },
    };
    // Each file goes to kivDir + "/" + its name. The same string is what is reported on failure.
    for (const auto& f : files)
        if (!datakit::WriteFile(kivDir + "/" + f.first, f.second)) {
            error = kivDir + "/" + f.first;
            return false;
        }
    return true;
}

} // namespace mkdata
