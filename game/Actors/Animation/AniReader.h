// Reads one objects-library entry through a resource stream without ever going
// past the entry: every read is checked against the bytes left, and the first
// short read makes the reader fail for good (values then read as 0). The entry's
// many small values are served from a look-ahead of the stream that never
// reaches past the entry or the stream's end; the stream is not used beside it.
#pragma once
#include "common/Types.h"

class LZMAFile;

class CAniReader {
public:
    CAniReader(LZMAFile* file, int entrySize)
        : m_pFile(file), m_nSize(entrySize), m_nPos(0), m_bFailed(file == nullptr), m_nAheadPos(0), m_nAheadLen(0)
    {
    }

    int U8()
    {
        const u8* p = Take(1);
        return p ? p[0] : 0;
    }
    int S8() { return (s8)U8(); }
    int S16() { return (s16)U16(); }
    int U16()
    {
        const u8* p = Take(2);
        return p ? p[0] | (p[1] << 8) : 0;
    }
    s32 S32() { return (s32)U32(); }
    u32 U32()
    {
        const u8* p = Take(4);
        return p ? (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24) : 0;
    }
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
    enum { AHEAD_SIZE = 4096 };
    // The next n (at most 4) bytes: straight from the look-ahead when it holds
    // them, else read into a small scratch; null once the reader has failed.
    const u8* Take(int n)
    {
        if (!m_bFailed && m_nAheadLen - m_nAheadPos >= n) {
            const u8* p = m_ahead + m_nAheadPos;
            m_nAheadPos += n;
            m_nPos += n;
            return p;
        }
        return Read(m_scratch, n) ? m_scratch : nullptr;
    }
    // Fills the look-ahead with what the entry and the stream still hold, up to
    // its size: false when that is less than `need` bytes or the stream fails.
    bool Refill(int need);

    LZMAFile* m_pFile;
    int m_nSize;
    int m_nPos;
    bool m_bFailed;
    int m_nAheadPos, m_nAheadLen;
    u8 m_ahead[AHEAD_SIZE];
    u8 m_scratch[4];
};
