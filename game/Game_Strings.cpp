// The game object's language: the string packs loaded at start-up, a language
// chosen later, and the sound switch of the options.
#include "Game.h"

#include "CPlayerProfile.h"
#include "GameSprites.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "common/StringManager.h"
#include "menu/LanguageChoice.h"

namespace {
// Packs every screen needs: the common texts, the menus and the front end.
const int STARTUP_PACKS[] = {0, 1, 44};
} // namespace

int cGame::InitStrings()
{
    if (!m_pStringManager)
        return -1;
    int lang = GetOwnerLanguage();
    m_pStringManager->SetLanguage(lang);
    if (m_pPlayerProfile)
        m_pPlayerProfile->m_nLanguage = (u8)lang;
    for (int pack : STARTUP_PACKS)
        m_pStringManager->UsePack(pack);
    return m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD) != 0 ? -1 : 0;
}

void cGame::ApplyLanguage(int lang)
{
    g_bLanguageWasSelected = 1;
    if (lang < 0 || lang >= StringManager::NUM_LANGUAGES)
        lang = 0;
    if (m_pPlayerProfile) {
        m_pPlayerProfile->m_nLanguage = (u8)lang;
        m_pPlayerProfile->SaveProfile();
    }
    if (m_pStringManager) {
        m_pStringManager->SetLanguage(lang);
        m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD);
    }
    // Text queued in the old fonts is drawn before they can be freed.
    if (g_lib3DGL)
        g_lib3DGL->Flush2D();
    MarkAllFonts();
    refreshSprites();
    ApplyCharMapsAndParams();
}

void cGame::SetSoundStatus(bool status)
{
    if (!pSoundManager)
        return;
    if (status) {
        if (sound_master == 0)
            sound_master = pSoundManager->m_nSoundVolume;
        pSoundManager->SetMasterVolume((u8)sound_master);
    } else {
        sound_master = 0;
        pSoundManager->SetMasterVolume(0);
    }
}
