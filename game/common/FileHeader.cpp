/*
 * Reads an archive's offset table from either an LZMA stream or a cached file reader through one
 * template, so both get the same checks. Each source adapter supplies the count, the little-endian
 * offsets, the position and the length. Load checks every entry into a local array and copies it
 * to the object only at the end, so a failure keeps the previous table.
 */
#include "common/FileHeader.h"

#include <cstdint>
#include <cstring>

#include "common/IFileReadI.h"
#include "common/LZMAFile.h"

namespace {

// The two kinds of source read the count and offsets with their own typed reads.
struct StreamSource {
    LZMAFile* f;
    int Count() { return f->readShort(); }
    bool Offset(u32& v)
    {
        u8 b[4];
        // LZMAFile::read reports success as 0, whereas IFileReadI::Read returns the number of
        // bytes delivered.
        if (f->read(b, 4) != 0)
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (u32(b[3]) << 24);
        return true;
    }
    int64_t Position() { return f->ftell(); }
    int64_t Length() { return f->GetLength(); }
};

struct ReaderSource {
    IFileReadI* r;
    int Count() { return r->ReadU16(); }
    bool Offset(u32& v)
    {
        u8 b[4];
        if (r->Read(b, 4) != 4)
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (u32(b[3]) << 24);
        return true;
    }
    int64_t Position() { return r->FTell(); }
    int64_t Length() { return r->GetLength(); }
};

} // namespace

template <class Source> int FileHeader::Load(Source& source, unsigned base)
{
    int64_t tableStart = source.Position();
    int n = source.Count();
    // A count of 1 is accepted and gives an empty table.
    if (n <= 0 || n >= MAX_OFFSETS)
        return -2;
    u32 positions[MAX_OFFSETS];
    int64_t tableSize = 2 + 4 * n;
    // Whatever the base, every entry must end inside the data that follows the table.
    int64_t room = source.Length() - tableStart - tableSize;
    for (int i = 0; i < n; i++) {
        u32 offset;
        if (!source.Offset(offset) || offset > room)
            return -3;
        int64_t position = int64_t(base) + tableSize + offset;
        // Positions must fit in 32 bits and never decrease, so GetSize's subtraction cannot wrap;
        // equal positions give a size of 0.
        if (position > 0xFFFFFFFFll || (i > 0 && position < positions[i - 1]))
            return -3;
        positions[i] = static_cast<u32>(position);
    }
    memcpy(m_offsetsArray, positions, sizeof(u32) * n);
    m_filesNumber = static_cast<u32>(n - 1);
    return 0;
}

int FileHeader::LoadHeader(LZMAFile* stream, unsigned base)
{
    if (!stream)
        return -1;
    StreamSource source{stream};
    return Load(source, base);
}

int FileHeader::LoadHeader(IFileReadI* reader, unsigned base)
{
    if (!reader)
        return -1;
    ReaderSource source{reader};
    return Load(source, base);
}
