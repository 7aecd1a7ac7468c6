// The allocation hooks: operator delete hands every block to g_fDeallocator. They
// are linked whole into each executable with the heap (game/CMakeLists.txt), which
// needs them whatever the order of the libraries.
#include "Game_Mem.h"

#include <cstdlib>

PFMALLOC g_fAllocator = M_Alloc_Heap;
PFFREE g_fDeallocator = M_Free_Heap;
u8* g_pAllocator = nullptr;

void* M_Alloc_Heap(unsigned blocksize)
{
    return malloc(blocksize);
}

void M_Free_Heap(void* p)
{
    free(p);
}

void* M_Alloc_Buffer(unsigned blocksize)
{
    // Without a buffer there is nothing to hand out.
    if (!g_pAllocator)
        return nullptr;
    u8* block = g_pAllocator;
    g_pAllocator += blocksize;
    return block;
}

void M_Free_Buffer(void*) {}

void SetAllocator(u8* pAllocator)
{
    g_pAllocator = pAllocator;
    g_fAllocator = pAllocator ? M_Alloc_Buffer : M_Alloc_Heap;
    g_fDeallocator = pAllocator ? M_Free_Buffer : M_Free_Heap;
}
