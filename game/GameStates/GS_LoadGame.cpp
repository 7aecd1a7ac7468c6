/*
 * Drives the start-up from Update, one doLoadGame call per frame. The step counter runs from -1 to
 * 8, and RunStep does one part of the start-up per step: strings, the level and storage objects,
 * the save data with the objects library, the scene objects, the textures library. At step 8 the
 * loader waits for the logo video; STEP_LOGO then loads the sprites, holds the logo for more than
 * LOGO_MIN_TIME ms and calls AdvanceToMM, which starts the sound and replaces this state by a
 * menu. A negative step result puts the game in exit error mode.
 */
#include "GameStates/GS_LoadGame.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "Game_Mem.h"
#include "GameSprites.h"
#include "Level/Level.h"
#include "LoadFailure.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "Storage/StorageMgr.h"
#include "Video/BVideoPlayer.h"
#include "common/FileNames.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_SelectLanguage.h"
#include "menu/LanguageChoice.h"

#include <GLES/gl.h>

// The logo slot is marked needed so refreshSprites loads it before the first Render.
GS_LoadGame::GS_LoadGame() : m_nLoadStep(STEP_INIT), m_nLoadStage(0), m_nTrevasqLogoStartTime(0)
{
    cGame* game = cGame::getGame();
    if (game) {
        game->nSpriteNeeded[SPRITE_SLOT_LOGO] = 1;
        game->refreshSprites();
    }
    m_nMorlavexLogoStartTime = (u32)cGame::GetTime();
}

void GS_LoadGame::Update()
{
    // The last step deletes this state: nothing of it is touched afterwards.
    cGame* game = pGame;
    // The game pointer is taken first because doLoadGame may delete this state.
    if (doLoadGame() < 0)
        game->SetExitErrorMode();
}

void GS_LoadGame::Render()
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Sprite* logo = pGame->pSprites ? pGame->pSprites[SPRITE_SLOT_LOGO] : nullptr;
    if (logo)
        logo->PaintFrame(0, 0, 0, 0);
    if (g_lib3DGL)
        g_lib3DGL->Flush2D();
}

void GS_LoadGame::Resume()
{
    m_nMorlavexLogoStartTime = (u32)cGame::GetTime();
    Render();
}

bool GS_LoadGame::VideoFinished()
{
    // A video that failed or ended without closing counts as over, as does none
    // at all: the start-up never waits for a video that cannot come.
    return !badaVideoPlayer || badaVideoPlayer->IsStoped() || !badaVideoPlayer->UpdateVideo();
}

int GS_LoadGame::doLoadGame()
{
    // The logo is loaded only on the very first call, while the step is still -1.
    if (m_nLoadStep == STEP_INIT)
        pGame->loadZEQLogo();
    // Trace: the first frame turns -1 into 0, and each later frame adds one up to 8; the video is
    // polled here only for steps 0 to 7, and from 8 on only RunStep moves the step.
    if (m_nLoadStep <= STEP_LAST_TIMED) {
        ++m_nLoadStep;
        if (m_nLoadStep <= STEP_LAST_TIMED && badaVideoPlayer)
            badaVideoPlayer->UpdateVideo();
    }
    return RunStep();
}

int GS_LoadGame::RunStep()
{
    cGame* game = pGame;
    DbgFreeMem("start-up step %d\n", m_nLoadStep);
    switch (m_nLoadStep) {
    case 1:
        return game->InitStrings() < 0 ? -1 : 0;
    case 4:
        if (!game->pLevel)
            game->pLevel = new Level();
        if (!game->pStoreManager)
            game->pStoreManager = new StorageMgr();
        // -100 when either object is still null; steps 0, 2 and 3 fall to the default case and do
        // nothing.
        return game->pLevel && game->pStoreManager ? 0 : -100;
    case 5: {
        // The results of LoadFromFile and CanContinue are not checked here; only Init and the
        // objects library decide this step's code.
        if (game->pStoreManager->Init() != 0)
            return -100;
        game->pStoreManager->ClearAllPacks();
        game->pStoreManager->LoadFromFile();
        game->m_pPlayerProfile->CanContinue();
        int rc = game->pLevel->m_objectsLibrary.Init();
        // The noted file lets the error report name it; a non-negative rc is returned as 0.
        if (rc < 0)
            NoteLoadFailure(KFile_ObjectsLib);
        return rc < 0 ? rc : 0;
    }
    case 6: {
        int rc = game->pLevel->initSceneObjects();
        return rc < 0 ? rc : 0;
    }
    case 7: {
        int rc = game->pLevel->m_texturesLibrary.Init();
        if (rc < 0)
            NoteLoadFailure(KFile_TexturesLib);
        return rc < 0 ? rc : 0;
    }
    case STEP_WAIT_VIDEO:
        // When the video is over, the logo clock restarts, so the minimum logo time counts from
        // the end of the video.
        if (VideoFinished()) {
            m_nLoadStep = STEP_LOGO;
            m_nMorlavexLogoStartTime = (u32)cGame::GetTime();
        }
        return 0;
    case STEP_LOGO: {
        // loadSprites runs on every frame of this step, the waiting ones included.
        if (game->loadSprites() < 0) {
            NoteLoadFailure(KFile_Sprites);
            return -2;
        }
        // Unsigned: a wrap of the tick counter does not end or stretch the wait.
        if ((u32)cGame::GetTime() - m_nMorlavexLogoStartTime <= (u32)LOGO_MIN_TIME)
            return 0;
        // The logo slot is released, and refreshSprites applies the new needs.
        game->nSpriteNeeded[SPRITE_SLOT_LOGO] = 0;
        int rc = game->refreshSprites();
        if (rc < 0) {
            NoteLoadFailure(KFile_Sprites);
            return rc;
        }
        game->m_frameLimit = FRAME_LIMIT_PLAY;
        // AdvanceToMM replaces this state, so nothing of it is touched after; the video is ended
        // last.
        AdvanceToMM();
        EndLogoVideo();
        return 0;
    }
    default:
        return 0;
    }
}

void EndLogoVideo()
{
    if (!badaVideoPlayer)
        return;
    // The pointer is cleared after deletion, so a later call (such as the logo state's destructor)
    // does nothing.
    badaVideoPlayer->ExitVideo(true);
    delete badaVideoPlayer;
    badaVideoPlayer = nullptr;
}

void InitializeSounds()
{
    cGame* game = cGame::getGame();
    // Both music indices are reset to -1 before the sound manager starts.
    game->m_currentMusicIndex = -1;
    game->m_lastMusicIndex = -1;
    SoundManager* sound = game->pSoundManager;
    if (!sound)
        return;
    sound->initialize(true);
    sound->loadNeededSounds(false);
    sound->LoadAmbianceMusic(true, false);
    sound->SetSfxVolume((u8)game->sound_fx);
    sound->SetMusicVolume((u8)game->sound_music);
    sound->SetMasterVolume((u8)game->sound_master);
    // The profile volumes are truncated to u8 when handed to the manager.
    sound->SetSoundStatus(false);
}

void AdvanceToMM()
{
    cGame* game = cGame::getGame();
    InitializeSounds();
    // 255 without a profile, which fails the test below and leads to the language menu.
    int lang = game->m_pPlayerProfile ? game->m_pPlayerProfile->m_nLanguage : 255;
    gxGameState* menu;
    // A stored language is applied only when it is at most 5 and a language was chosen; otherwise
    // the player picks one first.
    if (lang <= 5 && g_bLanguageWasSelected) {
        game->ApplyLanguage(lang);
        menu = new GS_MainMenu();
    } else {
        menu = new GS_SelectLanguage();
    }
    if (menu)
        menu->SetGame(game);
    game->ChangeState(menu);
    // Orientation is unlocked only after the menu has replaced the loader.
    game->m_orientationLocked = false;
}
