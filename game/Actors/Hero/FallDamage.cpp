/*
 * Turns a fall's height class and the profile's difficulty into a negative health change, read
 * from one table row per difficulty.
 */
#include "Actors/Hero/FallDamage.h"

#include "CPlayerProfile.h"
#include "Game.h"

namespace {
const int g_nFallDamages[3][FALL_CLASSES] = {
    {-20, -40, -80, -100, -150, -200, -250, -300},
    {-20, -50, -80, -110, -140, -170, -195, -200},
    {-10, -20, -30, -40, -50, -60, -80, -100},
};
} // namespace

int GetFallDamage(int limit)
{
    const int d = g_pGame && g_pGame->m_pPlayerProfile ? g_pGame->m_pPlayerProfile->m_nDifficulty : 0;
    // Out-of-range classes clamp to 0..7 and difficulties above 2 use row 2, so class 9 at
    // difficulty 1 gives -200.
    const int c = limit < 0 ? 0 : (limit >= FALL_CLASSES ? FALL_CLASSES - 1 : limit);
    return g_nFallDamages[d < 3 ? d : 2][c];
}
