// The library's byte sources: an abstract reader, one over a platform file and one
// over a memory block that the caller owns. The packs (KivResLib) read through them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Osp {
namespace Io {
class File;
}
} // namespace Osp

class KivIResourceReadI {
public:
    KivIResourceReadI();
    virtual ~KivIResourceReadI();
    virtual int Skip(int n);
    virtual int FetchData();
    // Bytes actually read, at most size.
    virtual int Read(void* data, unsigned size) = 0;
    virtual void Release();
    virtual void Close();

protected:
    uint8_t m_ResourceProps[32];
    uint32_t m_ResourceOffset; // bytes skipped past the end of the buffered data
    int32_t m_ResourceSize;    // bytes still available beyond the buffer
    int32_t m_ResourceLength;
    uint8_t* m_BufferStart;
    uint8_t* m_BufferEnd;
    uint8_t* m_BufferCrt;
};

class KivIFileReadI : public KivIResourceReadI {
public:
    enum { PATH_SIZE = 1024 };
    // A reader on GLOBAL_FILE_PATH followed by name; null when it does not open.
    // The cache and offset are accepted and ignored.
    static KivIResourceReadI* Open(const char* name, int cache = -1, int offset = 0);
    // GLOBAL_FILE_PATH followed by name into out; false when it does not fit.
    static bool MakePath(const char* name, char* out, size_t size);

    KivIFileReadI();
    ~KivIFileReadI() override;
    int Skip(int n) override;
    int Read(void* data, unsigned size) override;
    void Close() override;

private:
    Osp::Io::File* _fileSys;
};

class KivIBufferReadI : public KivIResourceReadI {
public:
    static KivIResourceReadI* Open(void* data, int size, int offset = 0);

    KivIBufferReadI();
    ~KivIBufferReadI() override;
    bool OpenResource(void* data, int size, int offset);
    int Skip(int n) override;
    int Read(void* out, unsigned size) override;
};

// A folder prefix put in front of every name opened through KivIFileReadI; empty
// unless a host sets it.
extern char GLOBAL_FILE_PATH[256];
