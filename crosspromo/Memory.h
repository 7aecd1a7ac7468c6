// The library's tagged allocation: every object of the library comes from it and
// starts zero-filled (members a constructor does not set are 0, false or null).
// Memory goes back with the ordinary delete / delete[]; the library is built
// without exceptions, so no constructor leaves its object half made.
#pragma once
#include <cstddef>

#define NEW_KIV new ("NEW_KIV")

// Null when no memory is left (the library checks what it allocates).
void* operator new(std::size_t size, const char* tag) noexcept;
void* operator new[](std::size_t size, const char* tag) noexcept;
