/*
 * Serializes small files of the library folder into byte vectors. kivdata is built from
 * fixed-width fields, the date as formatted text, and text files as UTF-16 after a byte-order
 * mark. strings.bar is a BAR archive that pairs a text entry with an offsets entry for each
 * language.
 */
#include "KivWriter.h"

#include <cstdio>

#include "BarWriter.h"
#include "ByteWriter.h"

namespace datakit {
namespace {
// Zero-pads to width and cuts longer text at width.
void Field(ByteWriter& w, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; i++)
        w.u8(i < text.size() ? (uint8_t)text[i] : 0);
}
} // namespace

std::vector<uint8_t> BuildKivData(const std::string& game, const std::string& version,
                                  const std::vector<std::string>& languageCodes)
{
    ByteWriter w;
    Field(w, game, 5);
    Field(w, version, 6);
    // The code count takes a single byte, and each code is exactly 2 bytes.
    w.u8((uint32_t)languageCodes.size());
    for (const std::string& code : languageCodes)
        Field(w, code, 2);
    return w.data();
}

std::vector<uint8_t> BuildKivDate(int year, int month, int day, int hour, int minute, int second)
{
    char text[64];
    int n = snprintf(text, sizeof(text), "%d-%02d-%02d_%02d:%02d:%02d", year, month, day, hour, minute, second);
    // Only the n formatted characters are kept, without the terminating NUL.
    return std::vector<uint8_t>(text, text + n);
}

std::vector<uint8_t> BuildUnicodeTextFile(const std::string& text)
{
    ByteWriter w;
    w.u8(0xFF);
    w.u8(0xFE);
    w.utf16(text);
    return w.data();
}

std::vector<uint8_t> BuildKivTextEntry(const std::vector<std::string>& strings)
{
    ByteWriter w;
    for (const std::string& s : strings) {
        w.utf16(s);
        // The 0 unit after each string is counted in the byte offsets below.
        w.u16(0);
    }
    return w.data();
}

std::vector<uint8_t> BuildKivOffsetsEntry(const std::vector<std::string>& strings)
{
    std::vector<uint16_t> offsets;
    uint32_t at = 0;
    // Each offset is the running byte total of the strings before it, counting their units plus
    // the 0 unit, two bytes each. "Hi", "Go", "X" give offsets 6 and 12. Zero strings or one
    // string give a count of 0.
    for (size_t i = 0; i + 1 < strings.size(); i++) {
        at += (uint32_t)(Utf8ToUtf16(strings[i]).size() + 1) * 2;
        offsets.push_back((uint16_t)at);
    }
    return BuildKivOffsetsEntryRaw(offsets);
}

std::vector<uint8_t> BuildKivOffsetsEntryRaw(const std::vector<uint16_t>& byteOffsets)
{
    ByteWriter w;
    w.u16((uint32_t)byteOffsets.size());
    for (uint16_t o : byteOffsets)
        w.u16(o);
    return w.data();
}

std::vector<uint8_t> BuildKivStrings(const std::vector<std::vector<std::string>>& languages)
{
    std::vector<std::vector<uint8_t>> entries;
    // Entries alternate per language in the given order: entry 2k holds language k's texts and
    // entry 2k+1 its offsets.
    for (const auto& strings : languages) {
        entries.push_back(BuildKivTextEntry(strings));
        entries.push_back(BuildKivOffsetsEntry(strings));
    }
    return BuildBar(entries);
}

} // namespace datakit
