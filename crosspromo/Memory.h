// The library's tagged allocation: every object of the library comes from it and
// starts zero-filled (members a constructor does not set are 0, false or null).
// Memory goes back with the ordinary delete / delete[].
#pragma once
#include <cstddef>

#define NEW_KIV new ("NEW_KIV")

// Null when no memory is left (the library checks what it allocates).
void* operator new(std::size_t size, const char* tag) noexcept;
void* operator new[](std::size_t size, const char* tag) noexcept;
// Only called when a constructor of an object made above does not finish.
void operator delete(void* p, const char* tag) noexcept;
void operator delete[](void* p, const char* tag) noexcept;
