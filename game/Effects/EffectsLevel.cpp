/*
 * Keeps the registered level and draws the effects' random numbers from it.
 */
#include "Effects/EffectsLevel.h"

IEffectsLevel* g_pEffectsLevel = nullptr;

int EffectsRand(int a, int b)
{
    if (g_pEffectsLevel)
        return g_pEffectsLevel->getRand(a, b);
    return a < b ? a : b;
}
