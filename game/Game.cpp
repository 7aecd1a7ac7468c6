// The game object's frame and its shared helpers.
#include "Game.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "CTouchPad.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Level/Level.h"
#include "menu/GS_InGameMenu.h"
#include "Sound/SoundManager.h"
#include "osp/Base.h"
#include "osp/System.h"
#include "src/Quorvans_Delmar.h"

#include <GLES/gl.h>

cGame* g_pGame = nullptr;
bool isApplicationClosing = false;
int g_frameIncrement = 787;
int g_frameIncrementTarget = 787;
bool g_bUpdate = false;
bool g_bDrawInTexture = false;

const int NUMBER_MISSIONS[14] = { 0, 4, 3, 4, 3, 3, 3, 3, 4, 4, 3, 3, 3, 1 };

cGame* cGame::getGame()
{
    return g_pGame;
}

LevelDescriptor* cGame::GetLevelDescriptor()
{
    // Any level outside 0..NUM_LEVELS-1 gives null rather than reading past the table.
    return nCurrentLevel >= 0 && nCurrentLevel < NUM_LEVELS ? levelsDescriptor[nCurrentLevel] : nullptr;
}

const char* cGame::GetLevelFileName()
{
    return nCurrentLevel >= 0 && nCurrentLevel < NUM_LEVELS ? levelsFileName[nCurrentLevel] : nullptr;
}

int cGame::GetTime()
{
    long long ticks = 0;
    Osp::System::SystemTime::GetTicks(ticks);
    // Only the low 32 bits of the tick count are kept; callers that subtract times as u32, as
    // WaitForFrameLimit does, still get the right gap across a wrap.
    return (int)(u32)ticks;
}

int cGame::getRand(int a, int b)
{
    // A 32-bit linear congruential step whose top 16 bits give r in 0..65535. The bounds may come
    // in either order: getRand(5, 2) gives 2 + r % 4, that is 2..5.
    g_RandomSeed = g_RandomSeed * 1664525u + 1013904223u;
    u32 r = g_RandomSeed >> 16;
    const int low = b > a ? a : b;
    const int high = b > a ? b : a;
    // The count of values in [low, high], in 32 bits: 0 for the whole int range.
    const u32 span = (u32)high - (u32)low + 1u;
    return (int)((u32)low + (span ? r % span : r));
}

bool cGame::CheckIGM_Interrupt()
{
    if (!m_bPushIngameMenu)
        return false;
    m_bPushIngameMenu = false;
    // The request is dropped while the screen fades or the hero is out.
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    if (m_fadeScreen == 0 && hero && hero->GetHealthPoints() != 0 && hero->getState() != ZabrinState::FAILURE)
        PushState(new GS_InGameMenu());
    // True means the request was consumed, even when no menu was pushed.
    return true;
}

int cGame::checkTimeMissionPaused()
{
    if (m_timePauseFlags) {
        if (m_timePaused == 0)
            m_timePaused = GetTime();
    } else if (m_timePaused) {
        int now = GetTime();
        // The pause length is added to the mission start so mission time leaves it out, and both
        // frame times restart so the next frame's delta does not span the pause.
        m_timeStartMission += (u32)(now - m_timePaused);
        m_timeCurrentFrame = GetTime();
        m_timeLastFrame = m_timeCurrentFrame;
        m_timePaused = 0;
    }
    return m_timePaused;
}

void cGame::PollOrientation(gxGameState* pTop)
{
    // A locked device is treated as orientation 4; -1 or no change is ignored, and changes are
    // held back while a run or cross-promo state is on top, to be taken on a later poll.
    int orientation = m_orientationLocked ? 4 : GetPhoneOrientation();
    if (orientation == -1 || orientation == m_currentDeviceOrientation)
        return;
    if (pTop && (pTop->isKindOf(STATE_KIND_RUN) || pTop->isKindOf(STATE_KIND_CROSS_PROMO)))
        return;
    m_currentDeviceOrientation = orientation;
    m_refreshAfterOrientationChange = true;
}

void cGame::RunTopState()
{
    gxGameState* p = CurrentState();
    if (!p)
        return;
    switch (CTouchPad::GetState(0)) {
    case 1:
        p->ProcessOnMouseButtonDown();
        break;
    case 2:
        if (CTouchPad::GetDX(0) || CTouchPad::GetDY(0))
            p->ProcessOnMouseDrag();
        break;
    case 3:
        p->ProcessOnMouseButtonUp();
        break;
    }
    // Update runs only if input did not replace the state, and Render only if Update did not;
    // DoFade still runs after a replacing Update.
    if (CurrentState() == p) {
        p->Update();
        if (CurrentState() == p) {
            p->Render();
            UpdateFadeScreen();
        }
        DoFade();
    }
    if (pSoundManager)
        pSoundManager->update();
}

void cGame::WaitForFrameLimit()
{
    u32 now;
    for (;;) {
        now = (u32)GetTime();
        u32 elapsed = now - lastFrameTime;
        // Unsigned subtraction keeps elapsed right across a clock wrap; the loop re-checks after
        // each sleep until the limit is reached.
        if (elapsed >= (u32)m_frameLimit)
            break;
        // Waits through the platform instead of spinning: a real sleep in a
        // window, an exact advance of the virtual clock when headless.
        Osp::Base::Runtime::Thread::Sleep((long)((u32)m_frameLimit - elapsed));
    }
    lastFrameTime = now;
    // The orientation refresh flag thus lasts one frame.
    m_refreshAfterOrientationChange = false;
}

void cGame::TimerCallback()
{
    gxGameState* pTop = CurrentState();
    if (m_bIsAppPaused)
        return;
    // Music paused by an interruption comes back once nothing keeps it silent.
    if (m_bShouldRestartMusicAfterInterrupted && !isSilentMode && !IsInGameMenu && pSoundManager)
        pSoundManager->ResumeMusic();
    PollOrientation(pTop);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_touchManager)
        m_touchManager->ProcessRawData();
    UpdateKeys();
    UpdateCheatKeys();
    UpdateDebugInfo();
    m_drawnFaces = 0;
    checkTimeMissionPaused();
    m_timeLastFrame = m_timeCurrentFrame;
    m_timeCurrentFrame = GetTime();
    // Read again after the input and clock steps, so a pause set during them skips this frame's
    // state and frame wait.
    if (m_bIsAppPaused)
        return;
    RunTopState();
    g_bDrawInTexture = false;
    DrawDebugInfo();
    ++_nFrameCounter;
    WaitForFrameLimit();
}
