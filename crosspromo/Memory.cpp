#include "crosspromo/Memory.h"

#include <cstring>
#include <new>

// The tag only labels the call site; it is not kept.
void* operator new(std::size_t size, const char* tag) noexcept
{
    void* p = ::operator new(size, std::nothrow);
    if (p)
        memset(p, 0, size);
    return p;
}

void* operator new[](std::size_t size, const char* tag) noexcept
{
    void* p = ::operator new[](size, std::nothrow);
    if (p)
        memset(p, 0, size);
    return p;
}
