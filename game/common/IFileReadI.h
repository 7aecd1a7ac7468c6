// Read-only file reader with a 64 KB cache, opened at a byte offset inside a file.
// A seek to a position the cache still holds is served from it, so entries read
// one after another from one open file are not read from the file again; a read
// of at least the cache's size with the cache used up goes straight into place.
// Skips and seeks only move the reader's position: the file is moved there when
// bytes are next read from it, so skips one after another cost one move at most.
#pragma once
#include <cstdio>

#include "common/Types.h"

class IFileReadI {
public:
    enum { CACHE_SIZE = 65536 };

    // The cache argument is not used: the cache is always CACHE_SIZE bytes.
    static IFileReadI* Open(void* path, int cache, int offset);
    static void Close(IFileReadI*& reader);

    ~IFileReadI();

    // Up to size bytes from the current position; fewer only at the end of the file.
    unsigned Read(void* out, unsigned size);
    // Moves forward n bytes (n <= 0 does nothing); 0.
    int Skip(int n);
    // Logical position from the start of the file.
    int FTell();
    // Absolute position: the cache is kept when it holds it, else dropped; 0 (a
    // position past the end reads nothing).
    int FSeek(unsigned position);
    unsigned GetLength() { return static_cast<unsigned>(m_ResourceLength); }

    // Little-endian values; bytes a short read did not deliver are 0.
    int ReadU16();
    unsigned ReadU32();

    void Release();

private:
    IFileReadI() = default;
    unsigned Refill();
    // The cache holds nothing; the reader stands at `position`.
    void EmptyCacheAt(long position);
    // Up to `size` bytes of the file from `position`, moving the file there first
    // when it stands elsewhere.
    size_t ReadFileAt(long position, void* out, size_t size);

    s32 m_ResourceLength = 0;
    // The file position of the cache's first byte: the reader's next byte from
    // the file is at m_nCacheStart + m_nPos + m_nAvailable, the end of what the
    // cache holds.
    long m_nCacheStart = 0;
    s32 m_nPos = 0;
    s32 m_nCacheSize = 0;
    u8* m_pCache = nullptr;
    s32 m_nAvailable = 0;
    FILE* m_pFile = nullptr;
    // Where the file itself stands; -1 after a failed move.
    long m_nFilePos = -1;
};
