/*
 * Opens the skill tree or the upgrade page from the running game, refusing when the level cannot
 * show them. Before pushing, it sets g_bDrawInTexture, which the pages' destructors clear.
 */
#include "menu/skills/SkillScreens.h"

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "menu/skills/GS_SkillTree.h"
#include "menu/skills/GS_SkillTree_StepC.h"

namespace {
enum { TUTORIAL_UPGRADES = 0x4000 };
} // namespace

bool OpenSkillTree(cGame* game)
{
    Level* level = game ? game->pLevel : nullptr;
    // Any active tutorial bit or message blocks the skill tree.
    if (!level || level->m_nTutorialActive != 0 || level->m_isMessageActive)
        return false;
    g_bDrawInTexture = true;
    game->PushState(new GS_SkillTree_StepA(0));
    return true;
}

bool OpenUpgrades(cGame* game)
{
    Level* level = game ? game->pLevel : nullptr;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero || game->m_fadeScreen != 0 || hero->GetHealthPoints() <= 0)
        return false;
    g_bDrawInTexture = true;
    // The upgrade tutorial clears all tutorial bits and resets the camera to state 0 before its
    // page opens.
    if (level->m_nTutorialActive & TUTORIAL_UPGRADES) {
        level->m_nTutorialActive = 0;
        if (level->m_pGameCamera)
            level->m_pGameCamera->SetState(0);
        game->PushState(new GS_SkillTree_StepC(true));
        return true;
    }
    // Outside that tutorial, as for the skill tree, any other tutorial bit or message blocks the
    // page.
    if (level->m_nTutorialActive != 0 || level->m_isMessageActive)
        return false;
    game->PushState(new GS_SkillTree_StepC(false));
    return true;
}
