#include "NpcCombatSupport.h"

#include "Game.h"

namespace qvtest {

void SeedNextDraw(cGame* game, int lo, int hi, int wanted)
{
    const u32 span = (u32)(hi - lo + 1);
    for (u32 s = 1; s < (1u << 24); ++s) {
        const u32 next = s * 1664525u + 1013904223u;
        if ((int)((next >> 16) % span) + lo == wanted) {
            game->g_RandomSeed = s;
            return;
        }
    }
}

ScriptedPerception::ScriptedPerception()
{
    g_pHumanPerception = this;
}

ScriptedPerception::~ScriptedPerception()
{
    g_pHumanPerception = nullptr;
}

} // namespace qvtest
