// The cross-promotion catalogue's files: the configuration "KivConfig" with its
// locale tables, game packages ".KIV", the pack "textures" with its index, the
// shipped demo files "demodata", the first-run marker "first_run", the new-game
// marker and the price-state file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// "key:value;" pairs back to back.
std::string BuildLocaleTable(const std::vector<std::pair<std::string, std::string>>& pairs);

struct KivConfigRecord {
    std::string code = "QVAA";     // 4 characters
    std::string demoCode = "XXXX"; // 4 characters; "XXXX" for no demo
    int32_t priorities[4] = { 1, 1, 1, 1 }; // catalogue, what's new, best sellers, for you
    // Locale tables: reviews, rating, demo reviews, demo rating, demo price, price.
    std::string tables[6];
    std::string md5;      // written as 32 bytes, zero-padded
    std::string url;      // u8 length, then the text
    std::string fileName; // u8 length, then the text
};

// "v1.4.0" (or another version text of 6 bytes), s32 count (the records' number
// unless given), then the records.
std::vector<uint8_t> BuildKivConfig(const std::vector<KivConfigRecord>& records, const std::string& version = "v1.4.0",
                                    std::optional<int32_t> count = std::nullopt);

struct KivPackage {
    std::vector<uint8_t> splash; // PNG streams, each written as an inline image record
    std::vector<uint8_t> icon;
    std::string name, shortName, description; // UTF-8, written as UTF-16 little-endian
    std::vector<uint8_t> screenshots[3];
};
// The bytes of a package: splash, icon, three counted texts, three screenshots.
std::vector<uint8_t> BuildKivPackage(const KivPackage& package);

// "textures": s32 count, per package 15 bytes of zero-padded name and the s32 offset
// of its package, then the packages back to back.
std::vector<uint8_t> BuildKivTextures(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& packages);

// "demodata": s32 number of demos, then per demo its files (name and content, each
// with an s32 length): the icon, then title and description per language.
using KivDemoFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
std::vector<uint8_t> BuildKivDemoData(const std::vector<KivDemoFiles>& demos);

// "first_run": the five bytes "peace".
std::vector<uint8_t> BuildKivFirstRun();
// The new-game marker "<code>_<language>.save": its name and, as content, its name.
std::string KivNewGameMarkerName(const std::string& code, const std::string& language);
std::vector<uint8_t> BuildKivNewGameMarker(const std::string& code, const std::string& language);
// "priceUpdate_<language>_<locale>": each code followed by 1 (price changed) or 0.
std::vector<uint8_t> BuildKivPriceStates(const std::vector<std::pair<std::string, bool>>& codes);

} // namespace datakit
