/*
 * Byte output helpers: raw appends, UTF-8 to UTF-16 conversion for text fields, and whole-file
 * writes to the host.
 */
#include "ByteWriter.h"

#include <cstdio>

namespace datakit {

void ByteWriter::bytes(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void ByteWriter::utf16(const std::string& text)
{
    for (char16_t c : Utf8ToUtf16(text))
        u16(c);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector skips fwrite, since data() may be null for it.
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, because buffered bytes are only flushed there and a failed flush
    // would otherwise go unreported.
    return fclose(f) == 0 && ok;
}

std::vector<char16_t> Utf8ToUtf16(const std::string& text)
{
    std::vector<char16_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        int extra;
        // The lead byte fixes how many continuation bytes follow: 0, 1, 2 or 3.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        // A sequence cut off at the end of the text stops early and keeps the bits read so far.
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        // Code points above the 16-bit range become surrogate pairs. For example, U+1F600 gives
        // 0xF600 after subtracting 0x10000, which yields 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace datakit
