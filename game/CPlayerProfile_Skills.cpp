// The skills the campaign progress unlocks, and the prices of the health and
// sword upgrades.
#include "CPlayerProfile.h"

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "Level/Level.h"

namespace {

// A (level, mission) point is passed once the current point lies after it.
bool Passed(int curLevel, int curMission, int level, int mission)
{
    return curLevel > level || (curLevel == level && curMission > mission);
}

// The combo skill the progress gives (5 down to 1), or `current` before the first point.
int ComboSkillFromProgress(int L, int M, int current)
{
    static const int POINTS[][3] = {{5, 10, 0}, {4, 9, 3}, {3, 8, 3}, {2, 4, 1}, {1, 1, 1}};
    for (const auto& p : POINTS)
        if (Passed(L, M, p[1], p[2]))
            return p[0];
    return current;
}

CActorHero* CurrentHero()
{
    return g_pGame && g_pGame->pLevel ? g_pGame->pLevel->HeroActor() : nullptr;
}

} // namespace

void CPlayerProfile::UpdateSkillsStatus()
{
    if (!g_pGame)
        return;
    const int L = g_pGame->nCurrentLevel, M = g_pGame->nCurrentMission;
    CActorHero* hero = CurrentHero();
    const int combo = ComboSkillFromProgress(L, M, hero ? hero->m_swordComboSkill : -1);
    if (hero)
        hero->m_swordComboSkill = combo;
    if (L > 11)
        m_nSwordUpgrade = 3;
    const bool set[SKILL_COUNT] = {
        L > 1,           combo >= 1,         combo >= 2,         combo >= 3,           combo >= 4,  combo >= 5,
        L > 4,           L > 5,              L > 8,              Passed(L, M, 8, 1),   Passed(L, M, 2, 0),
        L > 1,           L > 2,              Passed(L, M, 7, 0), L > 8,                Passed(L, M, 9, 1),
        Passed(L, M, 9, 1),
    };
    for (int bit = 0; bit < SKILL_COUNT; ++bit)
        if (set[bit])
            m_nUnlockedSkills |= 1u << bit;
}

int GetNextLifeUpgradeCost()
{
    CActorHero* hero = CurrentHero();
    if (!hero)
        return -1;
    switch (hero->GetMaxHealthPoints() / GetLifeSlotHP()) {
    case 5:
        return 75;
    case 6:
        return 150;
    case 7:
        return 250;
    default:
        return -1;
    }
}
