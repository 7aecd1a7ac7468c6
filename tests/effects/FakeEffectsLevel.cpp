#include "FakeEffectsLevel.h"

FakeEffectsLevel::FakeEffectsLevel()
{
    g_pEffectsLevel = this;
    g_pMeshLevel = this;
}

FakeEffectsLevel::~FakeEffectsLevel()
{
    g_pEffectsLevel = nullptr;
    g_pMeshLevel = nullptr;
}

int FakeEffectsLevel::getRand(int a, int b)
{
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    if (fixedRand >= 0)
        return fixedRand < lo ? lo : fixedRand > hi ? hi : fixedRand;
    // Advances a 32-bit linear congruential state; the upper 16 bits modulo the span give lo..hi
    // inclusive, so getRand(2, 5) takes a value modulo 4 and adds 2.
    seed = seed * 1664525u + 1013904223u;
    return lo + (int)((seed >> 16) % (unsigned)(hi - lo + 1));
}

TTexture** FakeEffectsLevel::GetTexture(int)
{
    return holdsTextures ? &texture : nullptr;
}
