/*
 * A missing game, a missing profile or a language at or above NUM_LANGUAGES all give language 0
 * and clear the flag.
 */
#include "menu/LanguageChoice.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "common/StringManager.h"

u8 g_bLanguageWasSelected = 0;

int GetOwnerLanguage()
{
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    if (!profile || profile->m_nLanguage >= StringManager::NUM_LANGUAGES) {
        g_bLanguageWasSelected = 0;
        return 0;
    }
    g_bLanguageWasSelected = 1;
    return profile->m_nLanguage;
}
