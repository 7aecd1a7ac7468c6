// Allocation failure on demand, for test binaries linked with
// -Wl,--wrap=malloc -Wl,--wrap=calloc: the next allocation of the armed size fails.
#pragma once
#include <cstddef>

namespace qvtest {

// Arms a failure of the next allocation of `size` bytes (0 disarms).
void FailNextAllocationOf(std::size_t size);
// True while the armed failure has not happened yet.
bool AllocationFailureArmed();

} // namespace qvtest
