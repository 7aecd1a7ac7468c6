#include "Game_Mem.h"

#include <GLES/gl.h>
#include <cstdlib>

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
