/*
 * Serializes the cross-promotion catalogue's files into byte vectors through ByteWriter. Each
 * Build function returns a whole file and needs no call before it. Small local helpers write the
 * field shapes that recur: u8-counted text, zero-padded fixed-width text, inline image records and
 * byte-counted UTF-16 text.
 */
#include "KivCatalogWriter.h"

#include "ByteWriter.h"

namespace datakit {
namespace {

// Writes the size as one u8, then the raw bytes with no terminator.
void Counted8(ByteWriter& w, const std::string& text)
{
    w.u8((uint32_t)text.size());
    w.bytes(text.data(), text.size());
}

// Pads with zero bytes up to width and cuts longer text at width, so "AB" at width 4 gives 'A',
// 'B', 0, 0.
void Fixed(ByteWriter& w, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; i++)
        w.u8(i < text.size() ? (uint8_t)text[i] : 0);
}

// An inline image record is a 0 byte, the s32 byte length, then the PNG stream unchanged. An empty
// stream gives 0, then length 0, and nothing after it.
void InlineImage(ByteWriter& w, const std::vector<uint8_t>& png)
{
    w.u8(0);
    w.s32((int32_t)png.size());
    w.bytes(png);
}

// The s32 prefix counts bytes, not units: two per UTF-16 unit, so a text of 3 units writes 6, then
// 6 bytes.
void Utf16Text(ByteWriter& w, const std::string& text)
{
    std::vector<char16_t> units = Utf8ToUtf16(text);
    w.s32((int32_t)(units.size() * 2));
    for (char16_t u : units)
        w.u16(u);
}

} // namespace

// Each pair adds "key:value;", including after the last, so {{"EN","5"}} gives "EN:5;" and no
// pairs give an empty string.
std::string BuildLocaleTable(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string table;
    for (const auto& p : pairs)
        table += p.first + ":" + p.second + ";";
    return table;
}

std::vector<uint8_t> BuildKivConfig(const std::vector<KivConfigRecord>& records, const std::string& version,
                                    std::optional<int32_t> count)
{
    ByteWriter w;
    // The version is written as given, with no length and no padding.
    w.bytes(version.data(), version.size());
    // A given count replaces the number of records, so the header value need not match the records
    // that follow.
    w.s32(count ? *count : (int32_t)records.size());
    for (const KivConfigRecord& r : records) {
        Fixed(w, r.code, 4);
        Fixed(w, r.demoCode, 4);
        for (int32_t p : r.priorities)
            w.s32(p);
        // All six table lengths come first and then the six texts, in the same order.
        for (const std::string& t : r.tables)
            w.s32((int32_t)t.size());
        for (const std::string& t : r.tables)
            w.bytes(t.data(), t.size());
        Fixed(w, r.md5, 32);
        Counted8(w, r.url);
        Counted8(w, r.fileName);
    }
    return w.data();
}

std::vector<uint8_t> BuildKivPackage(const KivPackage& package)
{
    ByteWriter w;
    InlineImage(w, package.splash);
    InlineImage(w, package.icon);
    Utf16Text(w, package.name);
    Utf16Text(w, package.shortName);
    Utf16Text(w, package.description);
    for (const std::vector<uint8_t>& s : package.screenshots)
        InlineImage(w, s);
    return w.data();
}

std::vector<uint8_t> BuildKivTextures(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& packages)
{
    ByteWriter w;
    w.s32((int32_t)packages.size());
    // Offsets count from the start of the file: 4 bytes of count plus 19 per index entry (15 name,
    // 4 offset). Packages of 100 and 50 bytes get offsets 42 and 142.
    size_t offset = 4 + 19 * packages.size();
    for (const auto& p : packages) {
        Fixed(w, p.first, 15);
        w.s32((int32_t)offset);
        offset += p.second.size();
    }
    // Package bytes follow in index order, which is the order the offsets were summed in.
    for (const auto& p : packages)
        w.bytes(p.second);
    return w.data();
}

std::vector<uint8_t> BuildKivDemoData(const std::vector<KivDemoFiles>& demos)
{
    ByteWriter w;
    // Only the number of demos is written, not the number of files in each demo.
    w.s32((int32_t)demos.size());
    for (const KivDemoFiles& files : demos)
        for (const auto& f : files) {
            w.s32((int32_t)f.first.size());
            w.bytes(f.first.data(), f.first.size());
            w.s32((int32_t)f.second.size());
            w.bytes(f.second);
        }
    return w.data();
}

std::vector<uint8_t> BuildKivFirstRun() { return { 'p', 'e', 'a', 'c', 'e' }; }

std::string KivNewGameMarkerName(const std::string& code, const std::string& language)
{
    return code + "_" + language + ".save";
}

std::vector<uint8_t> BuildKivNewGameMarker(const std::string& code, const std::string& language)
{
    // The content is the marker's own name bytes, without a terminator.
    std::string name = KivNewGameMarkerName(code, language);
    return std::vector<uint8_t>(name.begin(), name.end());
}

std::vector<uint8_t> BuildKivPriceStates(const std::vector<std::pair<std::string, bool>>& codes)
{
    std::string text;
    // Codes are joined without separators, so {"QVAA",true},{"QVAB",false} gives "QVAA1QVAB0".
    for (const auto& c : codes)
        text += c.first + (c.second ? "1" : "0");
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace datakit
