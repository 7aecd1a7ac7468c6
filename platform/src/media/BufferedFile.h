// A file read through a buffer of its own, with read() and lseek() semantics:
// a decoder that reads a frame header, then the frame, and seeks about at the
// start costs one system call per buffer instead of two per frame.
#pragma once
#include <cstddef>

namespace Platform {
namespace Media {

class BufferedFile {
public:
    enum { BUFFER_BYTES = 16384 };

    BufferedFile() = default;
    ~BufferedFile();
    // False when the file cannot be opened for reading.
    bool Open(const char* hostPath);
    void Close();
    // Up to `bytes` from the position on; fewer only at the end of the file, 0
    // there, -1 on an error.
    long Read(void* out, size_t bytes);
    // Moves the position (SEEK_SET, SEEK_CUR or SEEK_END, with the size the file
    // had when opened): the new position, or -1 for a negative one.
    long long Seek(long long offset, int whence);

private:
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;
    // Refills the buffer from the position: false on a read error.
    bool Fill();

    int m_fd = -1;
    long long m_size = 0;
    long long m_position = 0;
    long long m_bufferStart = 0; // the file offset of m_buffer[0]
    size_t m_buffered = 0;        // valid bytes in m_buffer
    unsigned char m_buffer[BUFFER_BYTES];
};

} // namespace Media
} // namespace Platform
