// A few released library handles of one kind, kept for the next clip: setting
// one up (a decoder's formats and buffers, a resampling filter) costs far more
// than reusing it. Clips open and close on the game thread while the mixing side
// decodes others; the shelf has a lock of its own so that it never depends on
// which thread releases. A shelf lives as long as the program; the handles on it
// at the end are left to the system.
#pragma once
#include <mutex>

namespace Platform {
namespace Media {

template <class Handle, int N>
class SpareHandles {
public:
    // Takes out the handle kept last for which fits(handle) holds (its memory is
    // the likeliest still in the caches); false when none does.
    template <class Fits>
    bool Take(Handle& out, Fits fits)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int i = m_count - 1; i >= 0; --i) {
            if (!fits(m_handles[i]))
                continue;
            out = m_handles[i];
            for (--m_count; i < m_count; ++i)
                m_handles[i] = m_handles[i + 1];
            return true;
        }
        return false;
    }

    // Shelves the handle until Take asks for it; false when the shelf is full (the caller
    // then frees it).
    bool Keep(const Handle& handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_count == N)
            return false;
        m_handles[m_count++] = handle;
        return true;
    }

private:
    std::mutex m_lock;
    Handle m_handles[N];
    int m_count = 0;
};

} // namespace Media
} // namespace Platform
