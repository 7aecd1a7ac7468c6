// Pausing and resuming the game: the platform's interruptions nest, and only
// the resume that ends the last of them lets the game run again.
#include "src/Quorvans_Delmar.h"

#include "Game.h"
#include "GameStates/StateCall.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Sound/SoundManager.h"
#include "Video/BVideoPlayer.h"

bool isSilentMode = false;
bool isUSBconnected = false;
bool m_bIsAppPaused = false;
// Counts pauses since the game last ran: GamePause adds one even when already paused, and only the
// GameResume that brings it to zero resumes. Example: screen off, then background, gives 2; the
// first resume leaves 1 and does nothing.
int noInterrupts = 0;
int g_nAppExit = 0;

namespace {
bool TopIsMissionOrMinigame()
{
    gxGameState* top = g_pGame ? g_pGame->CurrentState() : nullptr;
    return top && (top->isKindOf(STATE_KIND_RUN) || top->isKindOf(STATE_KIND_MINIGAME));
}
} // namespace

extern "C" void Pause_Sounds()
{
    if (!g_pGame || g_nAppExit)
        return;
    // Music is marked for restart only when sound is on and PauseMusic reports that it paused
    // something.
    g_pGame->m_bShouldRestartMusicAfterInterrupted = 0;
    SoundManager* sound = g_pGame->pSoundManager;
    if (!sound)
        return;
    g_pGame->m_lastMusicIndex = g_pGame->m_currentMusicIndex;
    if (g_pGame->sound_master != 0 && sound->PauseMusic())
        g_pGame->m_bShouldRestartMusicAfterInterrupted = 1;
    sound->destroy(false);
}

extern "C" void GamePause()
{
    ++noInterrupts;
    if (!g_pGame || m_bIsAppPaused)
        return;
    m_bIsAppPaused = true;
    Pause_Sounds();
    ClearAllTouches();
}

extern "C" void USB_PAUSE_RESUME()
{
    if (g_nAppExit)
        return;
    if (TopIsMissionOrMinigame())
        g_pGame->m_bPushIngameMenu = true;
}

extern "C" void GameResume()
{
    if (!g_pGame || !m_bIsAppPaused)
        return;
    if (--noInterrupts > 0)
        return;
    if (!g_nAppExit) {
        if (TopIsMissionOrMinigame())
            g_pGame->m_bPushIngameMenu = true;
        if (gxGameState* top = g_pGame->CurrentState())
            ResumeState(top);
    }
    m_bIsAppPaused = false;
    // Reset so the next interruption counts from zero.
    noInterrupts = 0;
}

void MorlavexVideoPause()
{
    if (badaVideoPlayer)
        badaVideoPlayer->VideoPause();
}

void MorlavexVideoResume()
{
    if (badaVideoPlayer)
        badaVideoPlayer->VideoResume();
}
