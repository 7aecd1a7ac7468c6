/*
 * Reads a file through one window of up to BUFFER_BYTES bytes starting at m_bufferStart. Read
 * copies from the window while the position lies in it. Otherwise, a request at least a buffer
 * long goes straight to pread, and a shorter one refills the window at the position. Seek only
 * moves m_position, and pread's explicit offsets leave the descriptor's own offset unused.
 */
#include "media/BufferedFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace Media {
namespace {

// pread through interruptions: the bytes read, 0 at the end, -1 on an error.
long ReadAt(int fd, void* out, size_t bytes, long long offset)
{
    for (;;) {
        ssize_t n = pread(fd, out, bytes, (off_t)offset);
        // Retries only an interrupted call.
        if (n >= 0 || errno != EINTR)
            return (long)n;
    }
}

} // namespace

BufferedFile::~BufferedFile()
{
    Close();
}

bool BufferedFile::Open(const char* hostPath)
{
    Close();
    m_fd = open(hostPath, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat st;
    if (fstat(m_fd, &st) != 0) {
        Close();
        return false;
    }
    m_size = (long long)st.st_size;
    return true;
}

void BufferedFile::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_position = 0;
    m_bufferStart = 0;
    m_buffered = 0;
}

bool BufferedFile::Fill()
{
    long n = ReadAt(m_fd, m_buffer, sizeof(m_buffer), m_position);
    if (n < 0)
        return false;
    m_bufferStart = m_position;
    m_buffered = (size_t)n;
    return true;
}

long BufferedFile::Read(void* out, size_t bytes)
{
    if (m_fd < 0)
        return -1;
    unsigned char* to = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < bytes) {
        const long long at = m_position - m_bufferStart;
        // at is negative or past the window after a Seek elsewhere, or once the window is used up.
        if (at >= 0 && at < (long long)m_buffered) {
            const size_t n = std::min(bytes - done, m_buffered - (size_t)at);
            std::memcpy(to + done, m_buffer + at, n);
            done += n;
            m_position += (long long)n;
            continue;
        }
        long n;
        if (bytes - done >= sizeof(m_buffer)) {
            // As large as the buffer: straight to the caller.
            n = ReadAt(m_fd, to + done, bytes - done, m_position);
            if (n > 0) {
                done += (size_t)n;
                m_position += n;
            }
        } else {
            n = Fill() ? (long)m_buffered : -1;
        }
        if (n < 0)
            return done > 0 ? (long)done : -1;
        if (n == 0)
            break;
    }
    return (long)done;
}

long long BufferedFile::Seek(long long offset, int whence)
{
    long long base;
    if (whence == SEEK_SET)
        base = 0;
    else if (whence == SEEK_CUR)
        base = m_position;
    else if (whence == SEEK_END)
        base = m_size;
    else
        return -1;
    // The new position must fit in 0..LLONG_MAX. A position past the end is allowed, and Read
    // there gives 0. SEEK_END with -10 on a 100-byte file gives 90.
    if (m_fd < 0 || offset < -base || offset > LLONG_MAX - base)
        return -1;
    m_position = base + offset;
    return m_position;
}

} // namespace Media
} // namespace Platform
