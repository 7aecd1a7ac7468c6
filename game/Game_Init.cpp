// Creating and freeing the game object and the engines it owns.
#include "Game.h"

#include "CPlayerProfile.h"
#include "CProperty.h"
#include "CTouchPad.h"
#include "Game_Mem.h"
#include "GameStates/GS_Error.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "GameStates/GS_NewLogo.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "LevelDescriptor.h"
#include "Sound/SoundManager.h"
#include "Storage/StorageMgr.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/UpdatableTexture.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"
#include "common/StringManager.h"
#include "osp/Log.h"
#include "src/Quorvans_Delmar.h"

#include <cstdio>

// The constructor only sets the state index, the in-game menu flag and the orientation;
// InitAppData does the rest of the set-up.
cGame::cGame()
{
    // The stack is empty from the start, so a game whose set-up failed half-way
    // still frees cleanly.
    _nStateIndex = -1;
    m_bPushIngameMenu = false;
    int orientation = GetPhoneOrientation();
    // When GetPhoneOrientation reports -1 the orientation falls back to 2; any other value is kept
    // as it is.
    m_currentDeviceOrientation = orientation == -1 ? 2 : orientation;
}

cGame::~cGame()
{
    // Destruction runs the same release as FreeAppData, so deleting the game also saves the
    // profile.
    FreeAppData();
}

int cGame::NewLC()
{
    cGame* game = new cGame();
    if (!game)
        return -1;
    // g_pGame is assigned before InitAppData runs, so the global points at the game during its own
    // set-up and stays set when set-up fails and -1 is returned.
    g_pGame = game;
    return game->InitAppData() ? 0 : -1;
}

bool cGame::InitAppData()
{
    m_frameLimit = FRAME_LIMIT_STARTUP;
    m_nLifeBarGlowF = 0;
    m_nLifeBarGlowRed = m_nLifeBarGlowGreen = 0;
    m_nCurrentBarHP = m_nPrevHP = 0;
    CTouchPad::Init();
    CTouchPad::Start();
    m_bHideDebugInfo = 1;
    m_bDisplayFPS = m_bIgnoreDisplayFPS = 0;
    m_frameTime = m_frameCnt = m_fps = m_int_fps = m_int_fps_cunter = m_int_fps_time = 0;
    m_bDisplayFaces = m_bIgnoreDisplayFaces = 0;
    m_fadeScreen = m_brightness = m_transitionState = m_step = 0;
    m_framesPerStep = 1;
    m_fadeTimer = m_fadeDir = m_fadeLimit = 0;
    m_tempKeyPressed = m_tempKeyReleased = m_keyFilter = 0;
    m_bExitApp = 0;
    g_RandomSeed = 5000;
    nCurrentMission = 0;
    _nFrameCounter = 0;
    // pLevel, pSprites, m_lib3D, pSoundManager and the level descriptors are nulled here, before
    // the first allocation that can fail, so a set-up that stops early leaves FreeAppData only
    // nulls to delete for them.
    pLevel = nullptr;
    pSprites = nullptr;
    // A failed character map only logs a warning; set-up goes on without it.
    if (LoadCharMap(0, 0) != 0)
        AppLog("Warning: the character map of \"%s\" does not load; letters that only it maps (the Japanese ones) "
               "are not drawn",
               KFile_Data);
    m_lib3D = nullptr;
    pSoundManager = nullptr;
    // Zero frames means no presses are dropped; the call also clears the current, down and pressed
    // masks.
    DisableKeys(0, true);
    // -1 means no level is loaded, so the first StartLevelLoad always counts as a change of level.
    nCurrentLevel = -1;
    for (int i = 0; i < NUM_LEVELS; ++i)
        levelsDescriptor[i] = nullptr;

    // Each failed allocation from here on returns false at once; what was already made stays in
    // its member for FreeAppData to release.
    m_pStringManager = new StringManager();
    if (!m_pStringManager)
        return false;
    m_lib3D = new CLib3D();
    // A negative initLib3D result counts as failure, just as a null object does.
    if (!m_lib3D || m_lib3D->initLib3D() < 0)
        return false;
    m_lib3D->SetFOV(CGameCamera::m_game_fov);
    // The projection centres on the middle of the 480x320 frame.
    m_lib3D->SetRenderTarget(nullptr, 0, 0, 480, 320);
    pSoundManager = new SoundManager();
    if (!pSoundManager)
        return false;
    m_pPlayerProfile = new CPlayerProfile();
    if (!m_pPlayerProfile)
        return false;
    // LoadProfileAtStartUp writes through m_pPlayerProfile, so it must run after the profile's
    // null check.
    LoadProfileAtStartUp();

    // Level 3, for example, gets "/Res/level03.bar"; snprintf cuts any longer name to
    // LEVEL_FILE_NAME_SIZE.
    for (int i = 0; i < NUM_LEVELS; ++i)
        snprintf(levelsFileName[i], LEVEL_FILE_NAME_SIZE, "%slevel%02d.bar", "/Res/", i);
    for (int i = 0; i < 3; ++i)
        m_MsgFaceSpriteID[i] = -1;

    _pErrorState = new GS_Error();
    if (!_pErrorState)
        return false;
    _pErrorState->SetGame(this);
    // The index is reset again just before the push, so the logo lands on an empty stack as its
    // only state.
    _nStateIndex = -1;
    gxGameState* logo = new GS_NewLogo();
    if (logo)
        logo->SetGame(this);
    PushState(logo);
    g_cheatsEnabled = 0;
    m_orientationLocked = false;
    DbgFreeMem("game set up\n");
    return true;
}

void cGame::LoadProfileAtStartUp()
{
    // -1 marks a volume that LoadProfile did not read, which the check below detects.
    sound_fx = sound_music = sound_master = -1;
    sound_voiceActive = 1;
    // These values are defaults; LoadProfile may overwrite them from the saved file.
    m_pPlayerProfile->m_LastNextLevel = -1;
    m_pPlayerProfile->m_LastNextMission = 0;
    m_pPlayerProfile->m_lastUnlockedCombatMovie = 0;
    m_joyBehaviour = 0;
    m_pPlayerProfile->LoadProfile(true);
    // The three volumes are one setting: a file without all of them gets all defaults.
    if (sound_fx < 0 || sound_music < 0 || sound_master < 0) {
        sound_fx = 75;
        sound_music = 25;
        sound_master = 75;
    }
}

bool cGame::AllocBuffers()
{
    // The buffer is allocated only once; later calls reuse it.
    if (!m_temp_buffer)
        m_temp_buffer = new u8[TEMP_ZONE_SIZE];
    // Compressed streams decode into the scratch zone.
    LZMAFile::SetTempZone(m_temp_buffer);
    return m_temp_buffer != nullptr;
}

void cGame::FreeAppData()
{
    // The closing flag is set first, before any object is released.
    isApplicationClosing = true;
    if (m_pPlayerProfile)
        m_pPlayerProfile->SaveProfile();
    // The stacked states are cleared before the error state and the engines they use are deleted.
    ClearStateStack();
    delete _pErrorState;
    _pErrorState = nullptr;
    CProperty::ReleaseMemory();
    if (pSoundManager)
        pSoundManager->stopAllSoundsNoFades();
    delete m_pPlayerProfile;
    m_pPlayerProfile = nullptr;
    // Each delete is followed by a null, so a second call, such as the destructor after an
    // explicit FreeAppData, only deletes nulls.
    for (int i = 0; i < NUM_LEVELS; ++i) {
        delete levelsDescriptor[i];
        levelsDescriptor[i] = nullptr;
    }
    delete pLevel;
    pLevel = nullptr;
    delete pStoreManager;
    pStoreManager = nullptr;
    FreeSprites();
    delete m_lib3D;
    m_lib3D = nullptr;
    delete pSoundManager;
    pSoundManager = nullptr;
    delete m_pStringManager;
    m_pStringManager = nullptr;
    FreeCharMaps();
    delete m_renderToTex;
    m_renderToTex = nullptr;
    delete m_pInputJoystick;
    m_pInputJoystick = nullptr;
    destroyKeyZones();
    // LZMAFile lets go of the scratch zone before the zone is freed, so it never keeps a pointer
    // to freed memory.
    LZMAFile::SetTempZone(nullptr);
    delete[] m_temp_buffer;
    m_temp_buffer = nullptr;
}
