// Reads one objects-library entry through a resource stream without ever going
// past the entry: every read is checked against the bytes left, and the first
// short read makes the reader fail for good (values then read as 0).
#pragma once
#include "common/Types.h"

class LZMAFile;

class CAniReader {
public:
    CAniReader(LZMAFile* file, int entrySize) : m_pFile(file), m_nSize(entrySize), m_nPos(0), m_bFailed(file == nullptr) {}

    int U8();
    int S8() { return (s8)U8(); }
    int S16() { return (s16)U16(); }
    int U16();
    s32 S32() { return (s32)U32(); }
    u32 U32();
    bool Read(void* out, int size);
    // n little-endian s16 values with one read per 32 (the load reads thousands
    // of small records); all 0 when the entry ends first.
    bool S16s(s16* out, int n);
    bool Skip(int size);
    // Bytes up to and including a 0 byte.
    bool SkipName();

    // True when `count` records of `recordSize` bytes can still be in the entry.
    bool Fits(int count, int recordSize) const;
    int Consumed() const { return m_nPos; }
    int Remaining() const { return m_nSize - m_nPos; }
    bool Failed() const { return m_bFailed; }

private:
    LZMAFile* m_pFile;
    int m_nSize;
    int m_nPos;
    bool m_bFailed;
};
