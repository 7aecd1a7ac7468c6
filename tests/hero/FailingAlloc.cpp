#include "FailingAlloc.h"

namespace {
std::size_t s_failSize = 0;
int s_skip = 0; // allocations of the armed size still let through

// True once for the armed size, after the ones to let through.
bool FailNow(std::size_t size)
{
    if (s_failSize == 0 || size != s_failSize)
        return false;
    if (s_skip > 0) {
        --s_skip;
        return false;
    }
    s_failSize = 0;
    return true;
}
} // namespace

namespace qvtest {

void FailNextAllocationOf(std::size_t size)
{
    FailAllocationOf(size, 0);
}

void FailAllocationOf(std::size_t size, int skip)
{
    s_failSize = size;
    s_skip = skip;
}

bool AllocationFailureArmed()
{
    return s_failSize != 0;
}

} // namespace qvtest

// The game's operator new allocates zero-filled blocks with malloc, which an
// optimising build turns into calloc: both are wrapped.
extern "C" void* __real_malloc(std::size_t size);
extern "C" void* __real_calloc(std::size_t n, std::size_t size);
extern "C" void* __wrap_malloc(std::size_t size)
{
    return FailNow(size) ? nullptr : __real_malloc(size);
}
extern "C" void* __wrap_calloc(std::size_t n, std::size_t size)
{
    return FailNow(n * size) ? nullptr : __real_calloc(n, size);
}
