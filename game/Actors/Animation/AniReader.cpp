/*
 * Implements the entry reader's bounded reads. Read takes what it can from the look-ahead, then
 * either reads a large remainder straight from the stream or refills the look-ahead. Fetch moves
 * the rest of the look-ahead to its front so a record can be handed out in one piece. Skip drops
 * look-ahead bytes before skipping in the stream. Every path checks Remaining first, and any short
 * or failing stream call sets m_bFailed, after which every call fails. The stream always stands
 * m_nAheadLen - m_nAheadPos bytes past m_nPos.
 */
#include "Actors/Animation/AniReader.h"

#include "common/LZMAFile.h"

#include <cstring>

bool CAniReader::Refill(int need)
{
    // The look-ahead is emptied first, so a failed refill leaves nothing stale in it.
    m_nAheadPos = m_nAheadLen = 0;
    // Called with the look-ahead used up: what the entry and the stream still hold.
    long want = Remaining();
    const long streamLeft = (long)m_pFile->GetLength() - m_pFile->ftell();
    if (want > streamLeft)
        want = streamLeft;
    if (want > AHEAD_SIZE)
        want = AHEAD_SIZE;
    // want < need covers an entry or stream too short for the request; a nonzero read result is
    // taken as failure.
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
    // Large blocks bypass the look-ahead, which could not hold them anyway.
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
        // The position goes back to where the call began before the reader fails.
        m_nPos -= fromAhead;
        m_bFailed = true;
        return false;
    }
    m_nPos += rest;
    return true;
}

const u8* CAniReader::Fetch(int size)
{
    if (m_bFailed || size < 0 || size > AHEAD_SIZE || size > Remaining()) {
        m_bFailed = true;
        return nullptr;
    }
    const int have = m_nAheadLen - m_nAheadPos;
    // memmove, as the kept bytes and the front of the buffer can overlap.
    std::memmove(m_ahead, m_ahead + m_nAheadPos, (size_t)have);
    m_nAheadPos = 0;
    m_nAheadLen = have;
    // The stream stands at the entry's bytes that follow the look-ahead's.
    long want = Remaining() - have;
    const long streamLeft = (long)m_pFile->GetLength() - m_pFile->ftell();
    if (want > streamLeft)
        want = streamLeft;
    if (want > AHEAD_SIZE - have)
        want = AHEAD_SIZE - have;
    // Example: with 3 bytes kept and a 4-byte record, at least 1 more byte must come from the
    // stream; a zero-length read is not issued.
    if (have + want < size || (want > 0 && m_pFile->read(m_ahead + have, (unsigned)want) != 0)) {
        m_bFailed = true;
        return nullptr;
    }
    m_nAheadLen = have + (int)want;
    m_nAheadPos = size;
    m_nPos += size;
    return m_ahead;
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
        // The stream already stands past the look-ahead, so only the bytes beyond it are skipped
        // there.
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
    // The product is taken in 64 bits so a huge count times record size cannot overflow into a
    // passing value.
    return (long long)count * recordSize <= (long long)Remaining();
}
