#include "Actors/Animation/AniReader.h"

#include "common/LZMAFile.h"

#include <cstring>

bool CAniReader::Refill(int need)
{
    m_nAheadPos = m_nAheadLen = 0;
    // Called with the look-ahead used up: what the entry and the stream still hold.
    long want = Remaining();
    const long streamLeft = (long)m_pFile->GetLength() - m_pFile->ftell();
    if (want > streamLeft)
        want = streamLeft;
    if (want > AHEAD_SIZE)
        want = AHEAD_SIZE;
    if (want < need || m_pFile->read(m_ahead, (unsigned)want) != 0)
        return false;
    m_nAheadLen = (int)want;
    return true;
}

bool CAniReader::Read(void* out, int size)
{
    if (m_bFailed || size < 0 || size > Remaining()) {
        m_bFailed = true;
        return false;
    }
    if (size == 0)
        return true;
    u8* dest = static_cast<u8*>(out);
    const int have = m_nAheadLen - m_nAheadPos;
    const int fromAhead = size < have ? size : have;
    std::memcpy(dest, m_ahead + m_nAheadPos, (size_t)fromAhead);
    m_nAheadPos += fromAhead;
    const int rest = size - fromAhead;
    if (rest == 0) {
        m_nPos += size;
        return true;
    }
    // The look-ahead is used up: the stream stands at the entry's position.
    m_nPos += fromAhead;
    bool ok;
    if (rest >= AHEAD_SIZE) {
        // A large block goes straight from the stream.
        ok = m_pFile->read(dest + fromAhead, (unsigned)rest) == 0;
    } else {
        ok = Refill(rest);
        if (ok) {
            std::memcpy(dest + fromAhead, m_ahead, (size_t)rest);
            m_nAheadPos = rest;
        }
    }
    if (!ok) {
        m_nPos -= fromAhead;
        m_bFailed = true;
        return false;
    }
    m_nPos += rest;
    return true;
}

bool CAniReader::S16s(s16* out, int n)
{
    enum { CHUNK = 32 };
    u8 b[2 * CHUNK];
    for (int done = 0; done < n; done += CHUNK) {
        const int c = n - done < CHUNK ? n - done : CHUNK;
        if (!Read(b, 2 * c)) {
            for (int i = 0; i < n; ++i)
                out[i] = 0;
            return false;
        }
        for (int i = 0; i < c; ++i)
            out[done + i] = (s16)(b[2 * i] | (b[2 * i + 1] << 8));
    }
    return true;
}

bool CAniReader::Skip(int size)
{
    if (m_bFailed || size < 0 || size > Remaining()) {
        m_bFailed = true;
        return false;
    }
    const int have = m_nAheadLen - m_nAheadPos;
    if (size <= have) {
        m_nAheadPos += size;
    } else {
        m_nAheadPos = m_nAheadLen = 0;
        if (m_pFile->skip(size - have) != 0) {
            m_bFailed = true;
            return false;
        }
    }
    m_nPos += size;
    return true;
}

bool CAniReader::SkipName()
{
    while (!m_bFailed) {
        u8 c = 0;
        if (!Read(&c, 1))
            return false;
        if (c == 0)
            return true;
    }
    return false;
}

bool CAniReader::Fits(int count, int recordSize) const
{
    if (m_bFailed || count < 0 || recordSize < 0)
        return false;
    return (long long)count * recordSize <= (long long)Remaining();
}
