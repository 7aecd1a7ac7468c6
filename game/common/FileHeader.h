// Entry table of a ".bar" archive: u16 count N (1 to 2047), then N u32 offsets counted
// from the end of the table; entry i runs from offset i to offset i + 1.
#pragma once
#include "common/Types.h"

class LZMAFile;
class IFileReadI;

class FileHeader {
public:
    enum { MAX_OFFSETS = 2048 };

    // Reads a table at the stream's position; the stored positions are the offsets plus
    // 2 + 4N plus base. 0; -1 null stream; -2 count outside 1..2047 (2 bytes consumed);
    // -3 offsets short, decreasing or beyond the end of the file. On failure the
    // previous table stays.
    int LoadHeader(LZMAFile* stream, unsigned base);
    int LoadHeader(IFileReadI* reader, unsigned base);

    int GetNumber() { return static_cast<int>(m_filesNumber); }
    unsigned GetOffset(unsigned i) { return i < m_filesNumber ? m_offsetsArray[i] : 0; }
    unsigned GetSize(unsigned i) { return i < m_filesNumber ? m_offsetsArray[i + 1] - m_offsetsArray[i] : 0; }

private:
    template <class Source> int Load(Source& source, unsigned base);

    u32 m_offsetsArray[MAX_OFFSETS] = {};
    u32 m_filesNumber = 0;
};
