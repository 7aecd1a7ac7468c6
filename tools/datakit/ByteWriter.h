// Little-endian byte output shared by every writer of the data kit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

class ByteWriter {
public:
    void u8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    void s16(int32_t v) { u16(static_cast<uint32_t>(v)); }
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void bytes(const void* data, size_t size);
    void bytes(const std::vector<uint8_t>& data) { bytes(data.data(), data.size()); }
    // UTF-16 code units of an ASCII or UTF-8 text, without a terminator.
    void utf16(const std::string& text);

    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& data() const { return m_bytes; }
    std::vector<uint8_t>& data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Writes bytes to a host file; false when it cannot.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<char16_t> Utf8ToUtf16(const std::string& text);

} // namespace datakit
