/*
 * Reads the offset table of a .bar pack and then hands out its entries in order. KivResLibHeader
 * turns the relative table into absolute offsets whose last one marks the end; KivResLib opens the
 * file through KivLZMAFile, checks that end against the file size and keeps m_nFileOffset, the
 * next entry the stream stands at, so ReadFile only ever skips forward.
 */
#include "crosspromo/KivResLib.h"

#include "crosspromo/KivLZMAFile.h"
#include "crosspromo/Memory.h"

KivResLibHeader::KivResLibHeader() : m_offsetsArray(nullptr), m_filesNumber(0) {}

KivResLibHeader::~KivResLibHeader() { Free(); }

void KivResLibHeader::Free()
{
    delete[] m_offsetsArray;
    m_offsetsArray = nullptr;
    m_filesNumber = 0;
}

int KivResLibHeader::LoadHeader(KivLZMAFile* stream, unsigned baseOffset)
{
    if (!stream)
        return ERR_NO_STREAM;
    Free();
    uint8_t countBytes[2];
    if (stream->read(countBytes, 2) != 0)
        return ERR_BAD_TABLE;
    // The count is a signed 16-bit value, so there are at most 32767 offsets.
    int count = (int16_t)(uint16_t)(countBytes[0] | countBytes[1] << 8);
    if (count <= 0)
        return ERR_NO_ENTRIES;
    // Example: N = 3 with offsets 0, 10, 25 and base 0 gives tableEnd 14, absolute offsets 14, 24,
    // 39, entries of 10 and 15 bytes and an end of 39.
    uint32_t tableEnd = baseOffset + 2 + 4 * (uint32_t)count;
    uint32_t* offsets = NEW_KIV uint32_t[count];
    if (!offsets)
        return ERR_BAD_TABLE;
    uint32_t previous = 0;
    for (int i = 0; i < count; i++) {
        uint8_t b[4];
        uint32_t raw = 0;
        if (stream->read(b, 4) == 0)
            raw = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        else
            raw = 0xFFFFFFFFu;
        // Entries lie back to back from offset 0; sizes are differences, so the
        // offsets may not go backwards nor run past what 32 bits can hold.
        if (raw == 0xFFFFFFFFu || (i == 0 && raw != 0) || raw < previous || raw > 0xFFFFFFFFu - tableEnd) {
            delete[] offsets;
            return ERR_BAD_TABLE;
        }
        previous = raw;
        offsets[i] = raw + tableEnd;
    }
    // Stored only once every offset passed, so a failed load leaves the header empty.
    m_offsetsArray = offsets;
    m_filesNumber = (uint32_t)count;
    return (int)tableEnd;
}

uint32_t KivResLibHeader::GetSize(unsigned id) const
{
    // The last table entry is only the end marker and has no size or offset of its own.
    if (!m_offsetsArray || m_filesNumber == 0 || id >= m_filesNumber - 1)
        return 0;
    return m_offsetsArray[id + 1] - m_offsetsArray[id];
}

uint32_t KivResLibHeader::GetOffset(unsigned id) const
{
    if (!m_offsetsArray || m_filesNumber == 0 || id >= m_filesNumber - 1)
        return 0;
    return m_offsetsArray[id];
}

uint32_t KivResLibHeader::GetEnd() const { return m_filesNumber ? m_offsetsArray[m_filesNumber - 1] : 0; }

KivResLib::KivResLib() : m_pFile(nullptr), m_nFileOffset(0) {}

KivResLib::~KivResLib() { KivLZMAFile::Close(m_pFile); }

KivResLib* KivResLib::Open(const char* name, int cache, int offset, bool lzma)
{
    KivResLib* lib = NEW_KIV KivResLib();
    if (!lib)
        return nullptr;
    lib->m_pFile = KivLZMAFile::Open(name, cache, offset, lzma);
    // LoadHeader leaves the stream at entry 0, which is what m_nFileOffset 0 stands for.
    if (!lib->m_pFile || lib->m_LibHeader.LoadHeader(lib->m_pFile, 0) < 0 ||
        lib->m_LibHeader.GetEnd() > (uint32_t)KivLZMAFile::GetSize(name, cache, offset, lzma)) {
        delete lib;
        return nullptr;
    }
    lib->m_nFileOffset = 0;
    return lib;
}

void KivResLib::Close(KivResLib*& lib)
{
    delete lib;
    lib = nullptr;
}

int KivResLib::GetEntryCount() const
{
    uint32_t n = m_LibHeader.GetFilesNumber();
    // N offsets bound N - 1 entries.
    return n ? (int)n - 1 : 0;
}

int KivResLib::GetFileSize(int id) const { return id < 0 ? 0 : (int)m_LibHeader.GetSize((unsigned)id); }

int KivResLib::GetFileOffset(int id) const { return id < 0 ? 0 : (int)m_LibHeader.GetOffset((unsigned)id); }

int KivResLib::ReadFile(char*& buffer, int id)
{
    if (id < 0 || id >= GetEntryCount() || id < m_nFileOffset)
        return 0;
    int size = GetFileSize(id);
    bool made = false;
    if (!buffer) {
        // A zero-size entry still gets a one-byte block, so the buffer handed back is not null.
        buffer = NEW_KIV char[size > 0 ? size : 1];
        if (!buffer)
            return 0;
        made = true;
    }
    if (m_nFileOffset < id)
        m_pFile->skip(GetFileOffset(id) - GetFileOffset(m_nFileOffset));
    // Advanced before the read, so even a failed read counts the entry as passed.
    m_nFileOffset = id + 1;
    if (size > 0 && m_pFile->read(buffer, (unsigned)size) != 0) {
        if (made) {
            delete[] buffer;
            buffer = nullptr;
        }
        return 0;
    }
    return 1;
}
