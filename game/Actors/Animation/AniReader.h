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
    enum { RECORD_MAX = 4096 };

    CAniReader(LZMAFile* file, int entrySize)
        : m_pFile(file), m_nSize(entrySize), m_nPos(0), m_bFailed(file == nullptr), m_nAheadPos(0), m_nAheadLen(0)
    {
    }

    // The next `size` bytes (at most RECORD_MAX) in one piece, for a record to be
    // decoded in place: straight from the look-ahead when it holds them; null once
    // the reader has failed.
    const u8* Record(int size)
    {
        if (!m_bFailed && (unsigned)size <= (unsigned)(m_nAheadLen - m_nAheadPos)) {
            const u8* p = m_ahead + m_nAheadPos;
            m_nAheadPos += size;
            m_nPos += size;
            return p;
        }
        return Fetch(size);
    }
    // Little-endian values of a record.
    static int S16At(const u8* p) { return (s16)(p[0] | (p[1] << 8)); }
    static u32 U32At(const u8* p) { return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24); }

    int U8()
    {
        const u8* p = Record(1);
        return p ? p[0] : 0;
    }
    int S8() { return (s8)U8(); }
    int S16() { return (s16)U16(); }
    int U16()
    {
        const u8* p = Record(2);
        return p ? p[0] | (p[1] << 8) : 0;
    }
    s32 S32() { return (s32)U32(); }
    u32 U32()
    {
        const u8* p = Record(4);
        return p ? U32At(p) : 0;
    }
    bool Read(void* out, int size);
    bool Skip(int size);
    // Bytes up to and including a 0 byte.
    bool SkipName();

    // True when `count` records of `recordSize` bytes can still be in the entry.
    bool Fits(int count, int recordSize) const;
    int Remaining() const { return m_nSize - m_nPos; }
    bool Failed() const { return m_bFailed; }

private:
    enum { AHEAD_SIZE = RECORD_MAX };
    // Record's slow path: what is left of the look-ahead moves to its front and
    // the stream's next bytes of the entry follow it.
    const u8* Fetch(int size);
    // Fills the look-ahead with what the entry and the stream still hold, up to
    // its size: false when that is less than `need` bytes or the stream fails.
    bool Refill(int need);

    LZMAFile* m_pFile;
    int m_nSize;
    int m_nPos;
    bool m_bFailed;
    int m_nAheadPos, m_nAheadLen;
    u8 m_ahead[AHEAD_SIZE];
};
