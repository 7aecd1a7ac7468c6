// Allocation failure on demand, for test binaries linked with
// -Wl,--wrap=malloc -Wl,--wrap=calloc: the next allocation of the armed size fails.
#pragma once
#include <cstddef>

namespace qvtest {

// Arms a failure of the next allocation of `size` bytes (0 disarms).
void FailNextAllocationOf(std::size_t size);
// Arms a failure of the allocation of `size` bytes that follows `skip` others of
// that size, for code that allocates blocks of one size several times over.
void FailAllocationOf(std::size_t size, int skip);
// True while the armed failure has not happened yet.
bool AllocationFailureArmed();

} // namespace qvtest
