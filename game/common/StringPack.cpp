#include "common/StringPack.h"

#include "common/LZMAFile.h"

void StringPack::Unload()
{
    delete[] m_pOffsets;
    delete[] m_pData;
    m_pOffsets = nullptr;
    m_pData = nullptr;
    m_nStrings = 0;
    m_nTextUnits = 0;
}

int StringPack::Load(LZMAFile* stream, int size, int mode)
{
    if (size < 2) {
        stream->skip(size);
        return -3;
    }
    int n = stream->readShort();
    int rest = size - 2;
    if (mode == MODE_SKIP || HasText()) {
        stream->skip(rest);
        return 0;
    }
    if (n < 0 || 2 * n > rest) {
        stream->skip(rest);
        return -3;
    }
    if (n == 0) {
        stream->skip(rest);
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
    u8* raw = reinterpret_cast<u8*>(m_pOffsets);
    if (stream->read(raw, 2u * n) != 0) {
        Unload();
        return -3;
    }
    for (int i = 0; i < n; i++)
        m_pOffsets[i] = static_cast<u16>(raw[2 * i] | (raw[2 * i + 1] << 8));
    m_nStrings = n;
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
        return -3;
    }
    stream->skip(textBytes - 2 * units);
    for (int i = 0; i < units; i++)
        m_pData[i] = static_cast<u16>(raw[2 * i] | (raw[2 * i + 1] << 8));
    m_pData[units] = 0;
    m_nTextUnits = units;
    return 0;
}

u16* StringPack::GetString(int index)
{
    if (!m_pData || index < 0 || index >= m_nStrings)
        return nullptr;
    if (index == 0)
        return m_pData;
    int unit = m_pOffsets[index] / 2;
    return unit < m_nTextUnits ? m_pData + unit : nullptr;
}
