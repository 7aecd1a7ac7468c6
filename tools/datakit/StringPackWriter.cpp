/*
 * Builds string packs and the language archive that always holds kStringPacks of them.
 */
#include "StringPackWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"

namespace datakit {

std::vector<uint8_t> BuildStringPack(const std::vector<std::string>& strings)
{
    ByteWriter offsets, text;
    for (const std::string& s : strings) {
        // Offsets are byte positions within the text. With "Hi" then "Go" at two UTF-16 units
        // each, they are 0 and 6, the terminator included.
        offsets.u16(static_cast<uint32_t>(text.size()));
        text.utf16(s);
        text.u16(0);
    }
    ByteWriter w;
    w.s16(static_cast<int32_t>(strings.size()));
    w.bytes(offsets.data());
    w.bytes(text.data());
    return w.data();
}

std::vector<uint8_t> BuildLanguageFile(const std::vector<std::vector<std::string>>& packs)
{
    std::vector<std::vector<uint8_t>> entries(kStringPacks);
    // Packs past the 45th are dropped, and missing ones become packs with n = 0.
    for (int p = 0; p < kStringPacks; p++)
        entries[p] = BuildStringPack(p < static_cast<int>(packs.size()) ? packs[p] : std::vector<std::string>{});
    return BuildBar(entries);
}

} // namespace datakit
