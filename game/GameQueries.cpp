/*
 * Hides the on-screen stick and buttons by querying the registered level for its hero and the
 * running-game state; weapon 2's uses of -1 (unlimited) count as owning it.
 */
#include "GameQueries.h"

CLevelQueries* CLevelQueries::s_pCurrent = nullptr;
CRunStateQueries* CRunStateQueries::s_pCurrent = nullptr;
CProfileCheatQueries* CProfileCheatQueries::s_pCurrent = nullptr;

bool AreOnScreenControlsHidden()
{
    CLevelQueries* level = CLevelQueries::Current();
    CHeroQueries* hero = level ? level->GetHeroQueries() : nullptr;
    if (!hero || hero->IsDying())
        return true;
    CRunStateQueries* run = CRunStateQueries::Current();
    return hero->GetWeaponNumUses(2) != 0 && run && run->IsWeaponChoiceOpen();
}
