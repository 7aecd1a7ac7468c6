/*
 * Holds one pack's string offsets and UTF-16 text, read little-endian from the language stream. On
 * most paths, Load consumes the pack's whole extent, so the stream ends up at the next pack. A
 * problem found while loading is kept as text in m_szDamage for Damage(). CheckLayout checks the
 * loaded offsets against the text, and GetString serves strings from them.
 */
#include "common/StringPack.h"

#include "common/LZMAFile.h"

#include <cstdio>

void StringPack::Unload()
{
    delete[] m_pOffsets;
    delete[] m_pData;
    m_pOffsets = nullptr;
    m_pData = nullptr;
    m_nStrings = 0;
    m_nTextUnits = 0;
}

void StringPack::NoteDamage(const char* format, int a, int b)
{
    // snprintf ignores any argument the format does not use.
    snprintf(m_szDamage, sizeof(m_szDamage), format, a, b);
}

void StringPack::CheckLayout()
{
    // String i runs from its offset to the next one's (the last to the text's end),
    // its 0 unit last: offsets rise by whole units and stay inside the text.
    const int textBytes = 2 * m_nTextUnits;
    // The loop starts at 1 because string 0 always begins at unit 0; GetString never reads its
    // stored offset.
    for (int i = 1; i < m_nStrings; i++) {
        const int at = m_pOffsets[i];
        if (at >= textBytes) {
            NoteDamage("has the offset of string %d past the end of its text", i);
            return;
        }
        // An odd offset would split a unit. Each offset must exceed the previous one, so every
        // string holds at least its 0 unit.
        if ((at & 1) || at <= (i == 1 ? 0 : m_pOffsets[i - 1])) {
            NoteDamage("has the offset of string %d out of order", i);
            return;
        }
    }
    for (int i = 0; i < m_nStrings; i++) {
        // last is the string's final unit, the only one allowed to be 0. Example: offsets 0 and 6
        // with 5 units of text check units 0 to 1 for string 0 and unit 3 for string 1.
        const int last = (i + 1 < m_nStrings ? m_pOffsets[i + 1] : textBytes) / 2 - 1;
        for (int unit = i == 0 ? 0 : m_pOffsets[i] / 2; unit < last; unit++) {
            if (m_pData[unit] == 0) {
                NoteDamage("has string %d ending %d units before its length", i, last - unit);
                return;
            }
        }
    }
}

int StringPack::Load(LZMAFile* stream, int size, int mode)
{
    // Cleared so that Damage reports only this load.
    m_szDamage[0] = 0;
    if (size < 2) {
        stream->skip(size);
        NoteDamage("is shorter than its string count");
        return -3;
    }
    int n = stream->readShort();
    int rest = size - 2;
    // The count is read even when the pack is skipped, keeping the stream's position consistent.
    if (mode == MODE_SKIP || HasText()) {
        stream->skip(rest);
        return 0;
    }
    // The offsets alone must fit in the bytes after the count.
    if (n < 0 || 2 * n > rest) {
        stream->skip(rest);
        NoteDamage("counts %d strings, more than its %d bytes hold", n, size);
        return -3;
    }
    if (n == 0) {
        stream->skip(rest);
        if (rest > 0)
            NoteDamage("counts no string in its %d bytes", size);
        return 0;
    }
    int textBytes = rest - 2 * n;
    // A pack without text (none stored, or none allocated) may still hold its offsets.
    Unload();
    m_pOffsets = new u16[n]();
    if (!m_pOffsets) {
        stream->skip(rest);
        return -1;
    }
    // Bytes are read into the array and then converted in place. Entry i is built from bytes 2i
    // and 2i+1, which it occupies itself, so this works on any host byte order.
    u8* raw = reinterpret_cast<u8*>(m_pOffsets);
    if (stream->read(raw, 2u * n) != 0) {
        Unload();
        NoteDamage("is cut short in its %d string offsets", n);
        return -3;
    }
    for (int i = 0; i < n; i++)
        m_pOffsets[i] = static_cast<u16>(raw[2 * i] | (raw[2 * i + 1] << 8));
    m_nStrings = n;
    // Without text, m_pData stays null and GetString returns null for every index.
    if (textBytes == 0)
        return 0;
    // One unit more than stored, always 0: the last string ends even if the file's does not.
    int units = textBytes / 2;
    m_pData = new u16[units + 1]();
    if (!m_pData) {
        stream->skip(textBytes);
        return -2;
    }
    raw = reinterpret_cast<u8*>(m_pData);
    if (stream->read(raw, 2u * units) != 0) {
        Unload();
        NoteDamage("is cut short in its %d bytes of text", textBytes);
        return -3;
    }
    // An odd text length leaves one byte, which is skipped.
    stream->skip(textBytes - 2 * units);
    for (int i = 0; i < units; i++)
        m_pData[i] = static_cast<u16>(raw[2 * i] | (raw[2 * i + 1] << 8));
    m_pData[units] = 0;
    m_nTextUnits = units;
    // Damage is only noted; the text stays loaded and is still served.
    CheckLayout();
    return 0;
}

u16* StringPack::GetString(int index)
{
    if (!m_pData || index < 0 || index >= m_nStrings)
        return nullptr;
    if (index == 0)
        return m_pData;
    int unit = m_pOffsets[index] / 2;
    // An offset past the text gives null.
    return unit < m_nTextUnits ? m_pData + unit : nullptr;
}
