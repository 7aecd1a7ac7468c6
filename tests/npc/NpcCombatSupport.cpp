/*
 * Steers the game's random draws for tests by brute-force search over seeds, using the same linear
 * congruential step the game uses; each state is mapped to a draw as (state >> 16) % span + lo.
 */
#include "NpcCombatSupport.h"

#include "Game.h"

namespace qvtest {

namespace {
// The game's generator's step.
u32 NextSeed(u32 s)
{
    return s * 1664525u + 1013904223u;
}
} // namespace

void SeedNextDraw(cGame* game, int lo, int hi, int wanted)
{
    const u32 span = (u32)(hi - lo + 1);
    for (u32 s = 1; s < (1u << 24); ++s) {
        const u32 next = NextSeed(s);
        // If no seed below 2^24 yields `wanted`, g_RandomSeed keeps its old value.
        if ((int)((next >> 16) % span) + lo == wanted) {
            game->g_RandomSeed = s;
            return;
        }
    }
}

unsigned SeedForDraws(int lo, int hi, int least, int most, int count)
{
    const u32 span = (u32)(hi - lo + 1);
    for (u32 seed = 1; seed < 0xFFFFFFFFu; ++seed) {
        u32 s = seed;
        int n = 0;
        for (; n < count; ++n) {
            s = NextSeed(s);
            const int v = (int)((s >> 16) % span) + lo;
            if (v < least || v > most)
                break;
        }
        if (n == count)
            return seed;
    }
    return 0;
}

} // namespace qvtest
