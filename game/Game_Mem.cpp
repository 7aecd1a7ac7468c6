/*
 * Provides the allocation wrappers, the texture registry and the runtime memory query declared in
 * Game_Mem.h. MAlloc_MEM2 and Free_MEM2 pair as new[] and delete[] of bytes. Most debug hooks are
 * empty; GetFreeMem and DbgFreeMem only count their calls and return 0.
 */
#include "Game_Mem.h"

#include "osp/Log.h"
#include "osp/System.h"

#include <GLES/gl.h>

TextureSizeMap* g_textures = nullptr;
bool g_memoryInitialized = false;
long long available_Mem = 0;

void* MAlloc_MEM2(unsigned size)
{
    return new u8[size];
}

void* MAlloc_MEM2(unsigned size, int)
{
    return MAlloc_MEM2(size);
}

int Free_MEM2(void* addr)
{
    if (addr)
        delete[] static_cast<u8*>(addr);
    return 1;
}

void InitMemory()
{
    delete g_textures;
    g_textures = new TextureSizeMap();
    // A repeated call deletes the old map and starts an empty one; the flag records whether the
    // new map exists.
    g_memoryInitialized = g_textures != nullptr;
}

void RegisterTexture(int, int, int, int, int) {}

void UnregisterTexture(int) {}

Osp::Base::result GetRuntimeInformation(Osp::Base::String argKey)
{
    long long value = 0;
    const Osp::Base::result r = Osp::System::RuntimeInfo::GetValue(argKey, value);
    if (Osp::Base::IsFailed(r)) {
        AppLogException("MyRuntimeInfo: To get a value is failed");
        return r;
    }
    // available_Mem changes only on success.
    available_Mem = value;
    return Osp::Base::E_SUCCESS;
}

int g_nFreeMemQueries = 0;
int g_nDbgFreeMemCalls = 0;

int GetFreeMem()
{
    ++g_nFreeMemQueries;
    return 0;
}

int DbgFreeMem(const char*, ...)
{
    ++g_nDbgFreeMemCalls;
    return 0;
}

void debug_out(const char*, ...) {}

void CheckHeap() {}

void CheckTestBytes() {}

void PrintMemoryStats() {}

void dbg_gx_error(const char*)
{
    // The GL error flag is read and thrown away, which only clears it.
    glGetError();
}

void DBG_ADDVideo(unsigned, unsigned) {}

void DBG_DELVideo(unsigned) {}
