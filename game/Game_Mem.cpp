#include "Game_Mem.h"

#include <GLES/gl.h>
#include <cstdlib>
#include <cstring>
#include <new>

PFMALLOC g_fAllocator = M_Alloc_Heap;
PFFREE g_fDeallocator = M_Free_Heap;

void* M_Alloc_Heap(unsigned blocksize)
{
    return malloc(blocksize);
}

void M_Free_Heap(void* p)
{
    free(p);
}

// The game tests every result of new for null (built with -fcheck-new), and
// relies on fresh objects and arrays starting all zero.
void* operator new(std::size_t size)
{
    void* p = malloc(size);
    if (p)
        memset(p, 0, size);
    return p;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

// The nothrow forms (used by the platform layer) come from the same heap, so
// that every delete matches its new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    g_fDeallocator(p);
}

void operator delete[](void* p) noexcept
{
    g_fDeallocator(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    g_fDeallocator(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    g_fDeallocator(p);
}

int GetFreeMem()
{
    return 0;
}

int DbgFreeMem(const char*, ...)
{
    return 0;
}

void dbg_gx_error(const char*)
{
    glGetError();
}

void DBG_ADDVideo(unsigned, unsigned) {}

void DBG_DELVideo(unsigned) {}
