/*
 * Reads a file through one 64 KB cache. The logical position is m_nCacheStart + m_nPos, and
 * m_nAvailable bytes after it are already cached. Read copies from the cache and refills it for
 * short remainders, but sends a large remainder straight to the caller. Skip and FSeek only
 * rearrange these fields. ReadFileAt alone moves and reads the file, and it uses m_nFilePos to
 * avoid needless seeks.
 */
#include "common/IFileReadI.h"

#include <cstring>

#include "Game_Mem.h"
#include "osp/Io.h"

// A negative offset becomes 0, and an offset at or past the length fails.
IFileReadI* IFileReadI::Open(void* path, int cache, int offset)
{
    if (!path)
        return nullptr;
    IFileReadI* reader = new IFileReadI();
    if (!reader)
        return nullptr;
    reader->m_pFile = Osp::Io::OpenGameFile(static_cast<const char*>(path), "rb");
    // The reader's own cache is the only buffer: stdio's would copy every byte
    // once more and read a block of its own after each seek.
    if (!reader->m_pFile || setvbuf(reader->m_pFile, nullptr, _IONBF, 0) != 0 ||
        fseek(reader->m_pFile, 0, SEEK_END) != 0) {
        delete reader;
        return nullptr;
    }
    long length = ftell(reader->m_pFile);
    if (offset < 0)
        offset = 0;
    // Lengths beyond 2 GB cannot be addressed by the 32-bit positions of the archives.
    if (length < 0 || length > 0x7FFFFFFFL || offset >= length || fseek(reader->m_pFile, offset, SEEK_SET) != 0) {
        delete reader;
        return nullptr;
    }
    reader->m_ResourceLength = static_cast<s32>(length);
    // This records the seek just made, so the first refill reads without seeking again.
    reader->m_nFilePos = offset;
    // Filled by each refill before it is read.
    reader->m_pCache = new (kUnfilled) u8[CACHE_SIZE];
    if (!reader->m_pCache) {
        delete reader;
        return nullptr;
    }
    reader->m_nCacheSize = CACHE_SIZE;
    reader->EmptyCacheAt(offset);
    return reader;
}

void IFileReadI::Close(IFileReadI*& reader)
{
    // The caller's pointer is nulled; deleting null does nothing.
    delete reader;
    reader = nullptr;
}

IFileReadI::~IFileReadI() { Release(); }

void IFileReadI::Release()
{
    if (m_pFile) {
        fclose(m_pFile);
        m_pFile = nullptr;
    }
    delete[] m_pCache;
    m_pCache = nullptr;
    m_nCacheSize = 0;
    m_nPos = 0;
    m_nAvailable = 0;
}

void IFileReadI::EmptyCacheAt(long position)
{
    m_nCacheStart = position;
    m_nPos = 0;
    m_nAvailable = 0;
}

size_t IFileReadI::ReadFileAt(long position, void* out, size_t size)
{
    // -1 never matches a position, so a failed move forces a seek on the next read.
    if (m_nFilePos != position) {
        if (fseek(m_pFile, position, SEEK_SET) != 0) {
            m_nFilePos = -1;
            return 0;
        }
        m_nFilePos = position;
    }
    const size_t got = fread(out, 1, size, m_pFile);
    m_nFilePos += static_cast<long>(got);
    return got;
}

unsigned IFileReadI::Refill()
{
    // Read calls this only once m_nAvailable is 0, so the new start is the current position.
    EmptyCacheAt(m_nCacheStart + m_nPos + m_nAvailable);
    // After a skip past the end the position lies beyond the length: nothing is left.
    long left = static_cast<long>(m_ResourceLength) - m_nCacheStart;
    if (left <= 0)
        return 0;
    // With 100000 bytes left, 65536 are read; with 300 left, 300 are read.
    size_t want = left < m_nCacheSize ? static_cast<size_t>(left) : static_cast<size_t>(m_nCacheSize);
    m_nAvailable = static_cast<s32>(ReadFileAt(m_nCacheStart, m_pCache, want));
    return static_cast<unsigned>(m_nAvailable);
}

unsigned IFileReadI::Read(void* out, unsigned size)
{
    if (!m_pFile || (!out && size))
        return 0;
    u8* dest = static_cast<u8*>(out);
    unsigned done = 0;
    while (done < size) {
        unsigned take = size - done;
        if (take > static_cast<unsigned>(m_nAvailable))
            take = static_cast<unsigned>(m_nAvailable);
        memcpy(dest + done, m_pCache + m_nPos, take);
        m_nPos += static_cast<s32>(take);
        m_nAvailable -= static_cast<s32>(take);
        done += take;
        if (done == size)
            break;
        // With the 65536-byte cache, a 1000-byte remainder refills the cache, while a 70000-byte
        // one is read directly.
        if (size - done < static_cast<unsigned>(m_nCacheSize)) {
            if (Refill() == 0)
                break;
            continue;
        }
        // The cache is used up and the rest fills it at least once: it goes
        // straight into place rather than through the cache.
        const long at = m_nCacheStart + m_nPos;
        const long left = static_cast<long>(m_ResourceLength) - at;
        size_t want = size - done;
        if (left < static_cast<long>(want))
            want = left > 0 ? static_cast<size_t>(left) : 0;
        const size_t got = want ? ReadFileAt(at, dest + done, want) : 0;
        done += static_cast<unsigned>(got);
        // After a direct read the cache holds nothing and stands just past the bytes delivered.
        EmptyCacheAt(at + static_cast<long>(got));
        break;
    }
    return done;
}

int IFileReadI::Skip(int n)
{
    if (n <= 0 || !m_pFile)
        return 0;
    // The skip first uses cached bytes; anything beyond them only moves the position.
    int take = n < m_nAvailable ? n : m_nAvailable;
    m_nPos += take;
    m_nAvailable -= take;
    if (n > take)
        EmptyCacheAt(m_nCacheStart + m_nPos + (n - take));
    return 0;
}

int IFileReadI::FTell()
{
    if (!m_pFile)
        return 0;
    long position = m_nCacheStart + m_nPos;
    return position > 0x7FFFFFFFL ? 0x7FFFFFFF : static_cast<int>(position);
}

int IFileReadI::FSeek(unsigned position)
{
    if (!m_pFile)
        return -1;
    const long to = static_cast<long>(position);
    const long end = m_nCacheStart + m_nPos + m_nAvailable;
    // A cache starting at 1000 with 500 bytes keeps them on a seek to 1200: m_nPos becomes 200
    // with 300 available. A seek to 1500 is also kept.
    if (to >= m_nCacheStart && to <= end) {
        m_nPos = static_cast<s32>(to - m_nCacheStart);
        m_nAvailable = static_cast<s32>(end - to);
        return 0;
    }
    // A target past the end makes the next Refill return 0, so reads return nothing.
    EmptyCacheAt(to);
    return 0;
}

int IFileReadI::ReadU16()
{
    u8 b[2] = {0, 0};
    Read(b, 2);
    // Bytes a short read did not fill stay 0.
    return b[0] | (b[1] << 8);
}

unsigned IFileReadI::ReadU32()
{
    u8 b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (unsigned(b[3]) << 24);
}
