// Files of the cross-promotion library's folder: the game description "kivdata", the
// first-run date "dateI", UTF-16 text files (the Japanese font mapping, demo texts)
// and the interface texts "strings.bar".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// 5 bytes of game code and 6 of version (NUL-padded, cut to fit), u8 N, then the N
// two-letter language codes in the library's language order (EN, JP, DE, FR, IT, SP).
std::vector<uint8_t> BuildKivData(const std::string& game, const std::string& version,
                                  const std::vector<std::string>& languageCodes);

// "<year>-<MM>-<DD>_<hh>:<mm>:<ss>", no terminator.
std::vector<uint8_t> BuildKivDate(int year, int month, int day, int hour, int minute, int second);

// The FF FE mark, then the UTF-16 little-endian units of a UTF-8 text (no terminator).
std::vector<uint8_t> BuildUnicodeTextFile(const std::string& text);

// A language's strings back to back, each ended by a 0 unit, and its offsets entry:
// u16 count, then the byte offset of each string after the first.
std::vector<uint8_t> BuildKivTextEntry(const std::vector<std::string>& strings);
std::vector<uint8_t> BuildKivOffsetsEntry(const std::vector<std::string>& strings);
// An offsets entry with the given raw byte offsets.
std::vector<uint8_t> BuildKivOffsetsEntryRaw(const std::vector<uint16_t>& byteOffsets);

// "strings.bar": two entries per language (texts, offsets), six languages in order.
std::vector<uint8_t> BuildKivStrings(const std::vector<std::vector<std::string>>& languages);

} // namespace datakit
