/*
 * Builds and writes the cross-promotion folder: dense per-language string tables made from sparse
 * id-to-text maps, the list of non-ASCII Japanese characters, and the Japanese font map as
 * UTF-16LE bytes. WriteKivTree creates the folder, writes "kivdata", "strings.bar" and the map in
 * that order, then the sprites and the catalogue. It stops at the first failure and leaves a
 * message in error.
 */
#include "KivTree.h"

#include <filesystem>
#include <map>

#include "ByteWriter.h"
#include "KivCatalogue.h"
#include "KivSprites.h"
#include "KivWriter.h"

namespace mkdata {
namespace {

// Strings per language: as many as the library's offsets entries hold (51 offsets).
const int kStringCount = 52;

// The ids the screens show: tab captions and titles, the network message band,
// the buy button, the game page's title, review counts and the paid/free selector.
const std::map<int, const char*> kTexts[6] = {
    { { 0, "Top" }, { 1, "For you" }, { 2, "Catalog" }, { 3, "What's new" }, { 9, "Best sellers" },
      { 10, "Best sellers" }, { 12, "No connection to the store" }, { 14, "Free" }, { 16, "Game info" },
      { 19, "OK" }, { 47, "reviews" }, { 48, "review" }, { 49, "Paid" }, { 50, "Free" } },
    { { 0, "\xE4\xBA\xBA\xE6\xB0\x97" }, { 1, "\xE3\x81\x8A\xE3\x81\x99\xE3\x81\x99\xE3\x82\x81" },
      { 2, "\xE3\x82\xAB\xE3\x82\xBF\xE3\x83\xAD\xE3\x82\xB0" }, { 3, "\xE6\x96\xB0\xE7\x9D\x80" },
      { 9, "\xE4\xBA\xBA\xE6\xB0\x97" }, { 10, "\xE4\xBA\xBA\xE6\xB0\x97" },
      { 12, "\xE6\x8E\xA5\xE7\xB6\x9A\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93" },
      { 14, "\xE7\x84\xA1\xE6\x96\x99" }, { 16, "\xE6\x83\x85\xE5\xA0\xB1" }, { 19, "OK" },
      { 47, "\xE4\xBB\xB6" }, { 48, "\xE4\xBB\xB6" }, { 49, "\xE6\x9C\x89\xE6\x96\x99" },
      { 50, "\xE7\x84\xA1\xE6\x96\x99" } },
    { { 0, "Top" }, { 1, "F\xC3\xBCr dich" }, { 2, "Katalog" }, { 3, "Neu" }, { 9, "Bestseller" },
      { 10, "Bestseller" }, { 12, "Keine Verbindung zum Store" }, { 14, "Gratis" }, { 16, "Spielinfo" },
      { 19, "OK" }, { 47, "Bewertungen" }, { 48, "Bewertung" }, { 49, "Bezahlt" }, { 50, "Gratis" } },
    { { 0, "Top" }, { 1, "Pour vous" }, { 2, "Catalogue" }, { 3, "Nouveaut\xC3\xA9s" }, { 9, "Top ventes" },
      { 10, "Meilleures ventes" }, { 12, "Pas de connexion" }, { 14, "Gratuit" }, { 16, "Infos" },
      { 19, "OK" }, { 47, "avis" }, { 48, "avis" }, { 49, "Payant" }, { 50, "Gratuit" } },
    { { 0, "Top" }, { 1, "Per te" }, { 2, "Catalogo" }, { 3, "Novit\xC3\xA0" }, { 9, "Pi\xC3\xB9 venduti" },
      { 10, "Pi\xC3\xB9 venduti" }, { 12, "Nessuna connessione" }, { 14, "Gratis" }, { 16, "Info" },
      { 19, "OK" }, { 47, "recensioni" }, { 48, "recensione" }, { 49, "Pagati" }, { 50, "Gratis" } },
    { { 0, "Top" }, { 1, "Para ti" }, { 2, "Cat\xC3\xA1logo" }, { 3, "Novedades" }, { 9, "M\xC3\xA1s vendidos" },
      { 10, "M\xC3\xA1s vendidos" }, { 12, "Sin conexi\xC3\xB3n" }, { 14, "Gratis" }, { 16, "Info" },
      { 19, "OK" }, { 47, "rese\xC3\xB1" "as" }, { 48, "rese\xC3\xB1" "a" }, { 49, "De pago" }, { 50, "Gratis" } },
};

// The six codes go to BuildKivData in the same order as the language indexes of kTexts.
const std::vector<std::string> kLanguageCodes = { "EN", "JP", "DE", "FR", "IT", "SP" };

} // namespace

// language must be 0 to 5, since kTexts has exactly six maps and the index is not checked.
std::vector<std::string> KivStrings(int language)
{
    std::vector<std::string> strings;
    for (int id = 0; id < kStringCount; id++) {
        auto it = kTexts[language].find(id);
        // An id with no text in this language gets "-", so every language yields exactly
        // kStringCount entries and each entry's position is its id.
        strings.push_back(it != kTexts[language].end() ? it->second : "-");
    }
    return strings;
}

std::u16string KivJapaneseCharacters()
{
    std::u16string chars;
    // The interface texts come before the sample games' texts, so the interface's characters take
    // the earliest places; the "-" fillers are ASCII and add nothing.
    std::vector<std::string> texts = KivStrings(1);
    const std::vector<std::string> games = KivCatalogueTexts(1);
    texts.insert(texts.end(), games.begin(), games.end());
    // Each UTF-16 unit at or above 0x80 is kept on its first sighting only, using a linear search
    // of what has been collected. ASCII is skipped because the font map already lists printable
    // ASCII ahead of these characters.
    for (const std::string& s : texts)
        for (char16_t c : datakit::Utf8ToUtf16(s))
            if (c >= 0x80 && chars.find(c) == std::u16string::npos)
                chars.push_back(c);
    return chars;
}

bool WriteKivTree(const std::string& resDir, std::string& error)
{
    const std::string dir = resDir + "/kiv";
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    std::vector<std::vector<std::string>> languages;
    for (int lang = 0; lang < 6; lang++)
        languages.push_back(KivStrings(lang));
    // 0xFF 0xFE is the UTF-16 little-endian byte order mark. Each unit is then written low byte
    // first, so 0x1234 becomes 0x34, 0x12.
    std::vector<uint8_t> map = { 0xFF, 0xFE };
    for (char16_t c : KivJapaneseFontMap()) {
        map.push_back((uint8_t)c);
        map.push_back((uint8_t)(c >> 8));
    }
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        { "kivdata", datakit::BuildKivData("QVRN", "1.0.2", kLanguageCodes) },
        { "strings.bar", datakit::BuildKivStrings(languages) },
        { "FontMapping_JP.map", map },
    };
    for (const auto& f : files)
        if (!datakit::WriteFile(dir + "/" + f.first, f.second)) {
            // Unlike the folder case, only the path is reported, without a reason.
            error = dir + "/" + f.first;
            return false;
        }
    // The && means the catalogue is written only if every sprite was written; either call sets
    // error itself.
    return WriteKivSprites(dir, error) && WriteKivCatalogue(dir, error);
}

} // namespace mkdata
