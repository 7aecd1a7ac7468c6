/*
 * Byte readers behind one interface. KivIFileReadI reads a platform file whose path is
 * GLOBAL_FILE_PATH followed by a name. KivIBufferReadI walks a memory block in place. Each static
 * Open allocates a reader, returns null when it cannot be set up, and hands ownership to the
 * caller, whose delete closes it through the destructor.
 */
#include "crosspromo/KivFile.h"

#include <cstdio>
#include <cstring>

#include "crosspromo/Memory.h"
#include "osp/Io.h"

char GLOBAL_FILE_PATH[256];

KivIResourceReadI::KivIResourceReadI()
    : m_ResourceOffset(0), m_ResourceSize(0), m_ResourceLength(0), m_BufferStart(nullptr), m_BufferEnd(nullptr),
      m_BufferCrt(nullptr)
{
    // The qualified call resets the properties, offsets and buffer pointers; m_ResourceLength is
    // set only by the initializer list.
    KivIResourceReadI::Release();
}

KivIResourceReadI::~KivIResourceReadI() { KivIResourceReadI::Close(); }

// Base defaults: skipping and fetching do nothing and report 0.
int KivIResourceReadI::Skip(int n) { return 0; }

int KivIResourceReadI::FetchData() { return 0; }

void KivIResourceReadI::Release()
{
    memset(m_ResourceProps, 0, sizeof(m_ResourceProps));
    m_ResourceOffset = 0;
    m_ResourceSize = 0;
    m_BufferStart = m_BufferEnd = m_BufferCrt = nullptr;
}

void KivIResourceReadI::Close() { Release(); }

KivIFileReadI::KivIFileReadI() : _fileSys(nullptr) {}

KivIFileReadI::~KivIFileReadI() { KivIFileReadI::Close(); }

bool KivIFileReadI::MakePath(const char* name, char* out, size_t size)
{
    if (!name || !out || size == 0)
        return false;
    memset(out, 0, size);
    // The prefix is bounded by its array size even without a terminator. For example, prefix
    // "data/" and name "KivConfig" give "data/KivConfig". False when the result was cut.
    int n = snprintf(out, size, "%.*s%s", (int)sizeof(GLOBAL_FILE_PATH), GLOBAL_FILE_PATH, name);
    return n >= 0 && (size_t)n < size;
}

KivIResourceReadI* KivIFileReadI::Open(const char* name, int cache, int offset)
{
    char path[PATH_SIZE];
    if (!MakePath(name, path, sizeof(path)))
        return nullptr;
    KivIFileReadI* reader = NEW_KIV KivIFileReadI();
    if (!reader)
        return nullptr;
    reader->_fileSys = NEW_KIV Osp::Io::File();
    if (!reader->_fileSys || Osp::Base::IsFailed(reader->_fileSys->Construct(path, "rb", false))) {
        delete reader;
        return nullptr;
    }
    return reader;
}

int KivIFileReadI::Skip(int n)
{
    // The seek result is not checked, and the return is always 0.
    if (n > 0 && _fileSys)
        _fileSys->Seek(Osp::Io::FILESEEKPOSITION_CURRENT, n);
    return 0;
}

// A short read (end of file, error) reports what was actually read.
int KivIFileReadI::Read(void* data, unsigned size)
{
    // Sizes above INT32_MAX are refused because the platform read takes an int.
    if (!_fileSys || size > 0x7FFFFFFFu)
        return 0;
    return _fileSys->Read(data, (int)size);
}

void KivIFileReadI::Close()
{
    delete _fileSys;
    _fileSys = nullptr;
    KivIResourceReadI::Close();
}

KivIBufferReadI::KivIBufferReadI() {}

KivIBufferReadI::~KivIBufferReadI() {}

// The offset is ignored. The block is used in place, so it must outlive the reader.
KivIResourceReadI* KivIBufferReadI::Open(void* data, int size, int offset)
{
    KivIBufferReadI* reader = NEW_KIV KivIBufferReadI();
    if (!reader)
        return nullptr;
    if (!reader->OpenResource(data, size, offset)) {
        delete reader;
        return nullptr;
    }
    return reader;
}

bool KivIBufferReadI::OpenResource(void* data, int size, int offset)
{
    if (!data || size < 0)
        return false;
    memset(m_ResourceProps, 0, sizeof(m_ResourceProps));
    m_ResourceOffset = 0;
    m_ResourceSize = size;
    m_BufferStart = m_BufferCrt = static_cast<uint8_t*>(data);
    m_BufferEnd = m_BufferStart + size;
    return true;
}

int KivIBufferReadI::Read(void* out, unsigned size)
{
    if (!m_BufferCrt || !out)
        return 0;
    size_t left = (size_t)(m_BufferEnd - m_BufferCrt);
    size_t n = size < left ? size : left;
    memcpy(out, m_BufferCrt, n);
    m_BufferCrt += n;
    return (int)n;
}

int KivIBufferReadI::Skip(int n)
{
    if (n <= 0 || !m_BufferCrt)
        return 0;
    int left = (int)(m_BufferEnd - m_BufferCrt);
    // Example: 10 bytes left and a skip of 25 leave an excess of 15. With m_ResourceSize 100, the
    // offset grows by 15 and the size drops to 85. The cursor then sits at the buffer end.
    if (n <= left) {
        m_BufferCrt += n;
        return 0;
    }
    int excess = n - left;
    if (m_ResourceSize > excess) {
        m_ResourceOffset += (uint32_t)excess;
        m_ResourceSize -= excess;
    } else {
        m_ResourceSize = 0;
    }
    m_BufferCrt = m_BufferEnd;
    return 0;
}
