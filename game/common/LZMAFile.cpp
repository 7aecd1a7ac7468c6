/*
 * Serves a resource file either raw, passing reads, skips and seeks straight to the IFileReadI
 * reader, or as LZMA-alone data decoded into the shared scratch zone one chunk at a time. For
 * compressed data, Open reads the header, starts the LzmaDecoder and decodes the first chunk.
 * After that, read and skip consume the bytes between index and validIndex and decode the next
 * chunk when those run out. Only one compressed stream may hold the scratch zone: s_pZoneOwner
 * records it and the destructor releases it. A backward seek in compressed data decodes again from
 * the file's start.
 */
#include "common/LZMAFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/IFileReadI.h"

u8* LZMAFile::s_pTempZone = nullptr;
LZMAFile* LZMAFile::s_pZoneOwner = nullptr;
int LZMAFile::s_nOpenError = LZMAFile::OPEN_OK;
LZMAFile::StreamTrace LZMAFile::s_trace = nullptr;
int LZMAFile::s_nOpens = 0;

void LZMAFile::SetTempZone(u8* zone) { s_pTempZone = zone; }

LZMAFile* LZMAFile::Open(const char* name, int cache, int offset, bool isCompressed)
{
    // Raw opens need no scratch zone, so only compressed opens are refused here.
    if (isCompressed && (!s_pTempZone || s_pZoneOwner)) {
        s_nOpenError = OPEN_ZONE_BUSY;
        return nullptr;
    }
    LZMAFile* f = new LZMAFile(isCompressed);
    if (!f) {
        s_nOpenError = OPEN_NO_MEMORY;
        return nullptr;
    }
    f->pFile = IFileReadI::Open(const_cast<char*>(name), cache, offset);
    if (!f->pFile) {
        Close(f);
        s_nOpenError = OPEN_NO_FILE;
        return nullptr;
    }
    if (isCompressed) {
        // Ownership is taken before the header is checked, so the Close on any later failure
        // releases it through the destructor.
        s_pZoneOwner = f;
        int header = f->ReadHeader();
        // A nonzero header code (-1 to -5) is kept as it is; otherwise the first step that fails
        // picks OPEN_DECODER or OPEN_FIRST_CHUNK.
        int error = header != 0 ? header : f->PrepareDecoder() != 0 ? OPEN_DECODER
                                         : f->DecodeChunk() != 0    ? OPEN_FIRST_CHUNK
                                                                    : OPEN_OK;
        if (error != OPEN_OK) {
            Close(f);
            s_nOpenError = error;
            return nullptr;
        }
    }
    s_nOpenError = OPEN_OK;
    // Trace fields are filled only while a trace is set, so a stream opened before SetStreamTrace
    // reports nothing when it closes.
    if (s_trace) {
        f->m_traced = true;
        f->m_offset = offset;
        f->m_open = ++s_nOpens;
        snprintf(f->m_name, sizeof f->m_name, "%s", name);
    }
    return f;
}

void LZMAFile::Close(LZMAFile*& f)
{
    delete f;
    f = nullptr;
}

LZMAFile::~LZMAFile()
{
    TraceSpan();
    m_decoder.End();
    IFileReadI::Close(pFile);
    // Only the owner clears the claim, so closing a raw stream leaves a compressed stream's hold
    // on the zone in place.
    if (s_pZoneOwner == this)
        s_pZoneOwner = nullptr;
}

void LZMAFile::TraceSpan()
{
    if (m_traced && s_trace)
        s_trace({ m_name, m_open, m_offset, m_isCompressed, m_isCompressed ? filePos : m_rawDelivered });
}

// Layout: one properties byte, a 4-byte little-endian dictionary size, then an 8-byte decoded size
// whose high 4 bytes must be 0. Codes: -1 short read of the first 9 bytes, -2 size all ones, -3
// short high bytes, -4 nonzero high bytes, -5 properties byte above 224.
int LZMAFile::ReadHeader()
{
    u8 head[5];
    if (pFile->Read(head, 5) != 5)
        return -1;
    currSize = 0;
    for (int i = 0; i < 4; i++) {
        u8 b;
        if (pFile->Read(&b, 1) != 1)
            return -1;
        currSize |= u32(b) << (8 * i);
    }
    if (currSize == 0xFFFFFFFFu)
        return -2;
    for (int i = 0; i < 4; i++) {
        u8 b;
        if (pFile->Read(&b, 1) != 1)
            return -3;
        if (b != 0)
            return -4;
    }
    int p = head[0];
    if (p > 224)
        return -5;
    // Example: p = 93 gives pb = 2, lp = (93 % 45) / 9 = 0, lc = 93 % 9 = 3, and then
    // lzmaInternalSize = ((768 << 3) + 1846) * 2 + 100 = 16080, within STATE_MAX.
    pb = p / 45;
    lp = (p % 45) / 9;
    lc = p % 9;
    // Used only by the STATE_MAX check in PrepareDecoder.
    lzmaInternalSize = ((768u << (lc + lp)) + 1846) * 2 + 100;
    dictionarySize = head[1] | (head[2] << 8) | (head[3] << 16) | (u32(head[4]) << 24);
    return 0;
}

int LZMAFile::PrepareDecoder()
{
    if (lzmaInternalSize > STATE_MAX || dictionarySize > DICTIONARY_MAX)
        return -1;
    // Every chunk is decoded to the start of the zone, over the previous one.
    outStream = s_pTempZone;
    return m_decoder.Init(lc, lp, pb, dictionarySize, pFile) ? 0 : -1;
}

int LZMAFile::DecodeChunk()
{
    // currSize counts declared bytes not yet decoded. Once it reaches 0, want is 0 and validIndex
    // becomes 0, which read and skip take as the data's end.
    u32 want = currSize < CHUNK_SIZE ? currSize : u32(CHUNK_SIZE);
    int got = want ? m_decoder.Decode(outStream, want) : 0;
    if (got < 0)
        return -1;
    validIndex = static_cast<u32>(got);
    currSize -= validIndex;
    return 0;
}

int LZMAFile::read(void* buffer, unsigned size)
{
    if (!m_isCompressed) {
        if (size == 0)
            return 0;
        // A read that delivers fewer bytes than asked for has failed: the data is cut short.
        if (pFile->Read(buffer, size) != size)
            return -1;
        // Counts only completed reads, for the trace span.
        m_rawDelivered += size;
        return 0;
    }
    u8* dest = static_cast<u8*>(buffer);
    while (size > 0) {
        u32 take = validIndex - index;
        if (take > size)
            take = size;
        memcpy(dest, outStream + index, take);
        dest += take;
        size -= take;
        index += take;
        // filePos is the position in the decoded data, used by ftell, fseek and GetLength.
        filePos += take;
        if (index == validIndex) {
            index = 0;
            if (DecodeChunk() != 0)
                return -1;
            // Nothing left to decode: the read cannot be completed.
            if (validIndex == 0 && size > 0)
                return -1;
        }
    }
    return 0;
}

int LZMAFile::readChar()
{
    s8 v = 0;
    // When the read fails, v keeps its 0.
    read(&v, 1);
    return v;
}

int LZMAFile::readShort()
{
    u8 b[2] = {0, 0};
    read(b, 2);
    // The cast to s16 sign-extends: bytes FF FF give -1.
    return static_cast<s16>(b[0] | (b[1] << 8));
}

int LZMAFile::readInt()
{
    u8 b[4] = {0, 0, 0, 0};
    read(b, 4);
    return static_cast<int>(b[0] | (b[1] << 8) | (b[2] << 16) | (u32(b[3]) << 24));
}

int LZMAFile::skip(int n)
{
    if (n <= 0)
        return 0;
    if (!m_isCompressed)
        return pFile->Skip(n);
    u32 left = static_cast<u32>(n);
    while (left > 0) {
        // The test is strict, so a skip that ends exactly at the chunk's end decodes the next
        // chunk. The 64-bit sum keeps a large left from wrapping.
        if (uint64_t(index) + left < validIndex) {
            index += left;
            filePos += left;
            return 0;
        }
        u32 rest = validIndex - index;
        filePos += rest;
        left -= rest;
        index = 0;
        if (DecodeChunk() != 0)
            return -1;
        if (validIndex == 0 && left > 0)
            return -1;
    }
    return 0;
}

int LZMAFile::ftell() { return m_isCompressed ? static_cast<int>(filePos) : pFile->FTell(); }

// Resets the position counters and runs the Open sequence again. ReadHeader reloads currSize, and
// Init ends the old decoder first.
int LZMAFile::Restart()
{
    if (pFile->FSeek(0) != 0)
        return -1;
    dictionarySize = 0;
    index = 0;
    validIndex = 0;
    filePos = 0;
    if (ReadHeader() != 0 || PrepareDecoder() != 0 || DecodeChunk() != 0)
        return -1;
    return 0;
}

int LZMAFile::fseek(unsigned position)
{
    if (!m_isCompressed) {
        // What was read from the previous position is a span of its own.
        if (m_rawDelivered > 0) {
            TraceSpan();
            m_rawDelivered = 0;
        }
        // The next span reports the position it started from.
        m_offset = static_cast<int>(position);
        return pFile->FSeek(position);
    }
    // The decoder only moves forward, so a target behind filePos means decoding again from the
    // start.
    if (position < filePos && Restart() != 0)
        return -1;
    while (position > filePos) {
        u32 step = position - filePos;
        // Each step is capped at 0x40000000 so that it fits skip's int argument.
        if (skip(step > 0x40000000u ? 0x40000000 : static_cast<int>(step)) != 0)
            return -1;
    }
    return 0;
}

unsigned LZMAFile::GetLength()
{
    if (!m_isCompressed)
        return pFile->GetLength();
    // This is the consumed bytes, plus those left in the chunk, plus those not yet decoded.
    // Example: 100 bytes read from the first 32820-byte chunk of a 50000-byte file gives 100 +
    // 32720 + 17180 = 50000.
    return filePos + (validIndex - index) + currSize;
}
