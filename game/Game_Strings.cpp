// The game object's language: the string packs loaded at start-up, a language
// chosen later, and the sound switch of the options.
#include "Game.h"

#include "CPlayerProfile.h"
#include "GameSprites.h"
#include "Lib3DGL/Lib3DGL.h"
#include "LoadFailure.h"
#include "Sound/SoundManager.h"
#include "common/StringManager.h"
#include "menu/LanguageChoice.h"
#include "osp/Log.h"

namespace {
// Packs every screen needs: the common texts, the menus and the front end.
const int STARTUP_PACKS[] = {0, 1, 44};
} // namespace

int cGame::InitStrings()
{
    if (!m_pStringManager)
        return -1;
    int lang = GetOwnerLanguage();
    for (int pack : STARTUP_PACKS)
        m_pStringManager->UsePack(pack);
    m_pStringManager->SetLanguage(lang);
    int rc = m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD);
    // A stored language whose file no longer loads must not lock the player
    // out: the first language takes its place.
    if (rc != 0 && lang != 0) {
        AppLog("Warning: the language file \"%s\" does not load; the game falls back to the first language",
               g_languageFiles[lang]);
        lang = 0;
        m_pStringManager->SetLanguage(lang);
        rc = m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD);
    }
    if (rc != 0) {
        NoteLoadFailure(g_languageFiles[lang]);
        return -1;
    }
    if (m_pPlayerProfile)
        m_pPlayerProfile->m_nLanguage = (u8)lang;
    return 0;
}

void cGame::ApplyLanguage(int lang)
{
    g_bLanguageWasSelected = 1;
    if (lang < 0 || lang >= StringManager::NUM_LANGUAGES)
        lang = 0;
    if (m_pStringManager) {
        // A language whose file does not load is neither shown nor stored.
        int previous = m_pStringManager->GetLanguage();
        m_pStringManager->SetLanguage(lang);
        if (m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD) != 0) {
            AppLog("Warning: the language file \"%s\" does not load; the language stays as it was",
                   g_languageFiles[lang]);
            m_pStringManager->SetLanguage(previous);
            m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD);
            return;
        }
    }
    if (m_pPlayerProfile) {
        m_pPlayerProfile->m_nLanguage = (u8)lang;
        m_pPlayerProfile->SaveProfile();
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
