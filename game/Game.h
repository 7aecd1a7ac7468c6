// The single game object: owns every engine for the whole run and runs one frame
// of the game in TimerCallback. Everything reaches it through g_pGame or getGame().
#pragma once
#include "common/FileHeader.h"
#include "common/Types.h"

class gxGameState;
class GS_Error;
class CUpdatableTexture;
class LevelDescriptor;
class Level;
class StorageMgr;
class Sprite;
class CLib3D;
class StringManager;
class SoundManager;
class CPlayerProfile;
class CInputJoystick;

// Missions per level, level 0 first.
extern const int NUMBER_MISSIONS[14];
// World-map travel animation shown before loading a level, -1 for none.
extern const int WORLD_MAP_ANIMS[14];

enum {
    NUM_LEVELS = 14,
    MAX_STATES = 10,
    NUM_SPRITE_SLOTS = 122,
    TEMP_ZONE_SIZE = 114740,
    FRAME_LIMIT_STARTUP = 65,
    FRAME_LIMIT_PLAY = 47,
    LEVEL_FILE_NAME_SIZE = 512,
};

class cGame {
public:
    cGame();
    ~cGame();

    static int NewLC();
    bool InitAppData();
    // The first load of m_pPlayerProfile, with the options' defaults around it.
    void LoadProfileAtStartUp();
    void FreeAppData();
    bool AllocBuffers();
    u8* getTempZone() { return m_temp_buffer; }
    void ApplyLanguage(int lang);
    // String packs of the profile's language (Game_Strings.cpp): 0, or -1 when they
    // cannot be loaded.
    int InitStrings();
    // Sound on (the stored master volume back) or off (master volume 0).
    void SetSoundStatus(bool status);

    static cGame* getGame();
    Level* getLevel() { return pLevel; }
    int GetCurrentLevel() const { return nCurrentLevel; }
    int GetCurrentMission() const { return nCurrentMission; }
    LevelDescriptor* GetLevelDescriptor();
    const char* GetLevelFileName();
    // 0 when the level's descriptor is loaded (now or before), else a negative code.
    int LoadLevelDescriptor(int level);
    // The same, but a failed load leaves the level's slot empty.
    int SafeLoadLevelDescriptor(int level);

    // The frame.
    void TimerCallback();

    // Shared helpers.
    static int GetTime();
    int getRand(int a, int b);
    void Sleep(int) {}
    void SetExitErrorMode();
    void exitGame(bool, bool) { m_bExitApp = 1; }
    bool IsSoftReset() { return false; }
    // Never asks for a reset; the calls are counted, so that the mission's frame
    // is seen to ask.
    bool UpdateSoftReset() { ++m_nSoftResetChecks; return false; }
    void CleanupBeforeSoftReset() {}

    // State stack.
    void PushState(gxGameState* pState);
    void ChangeState(gxGameState* pState);
    void PopState();
    void ClearStateStack();
    gxGameState* CurrentState();

    // Fades.
    void InitFadeScreen(int mode, int brightness, int framesPerStep, int modeWhenDone);
    void UpdateFadeScreen();
    void DrawFadeEffect();
    void StartFade(int fadelimit);
    void StopFade();
    bool IsFading() const { return m_fadeTimer > 0; }
    void DoFade();

    // Level loading (Game_LoadLevel.cpp). The StartLevelLoad functions clear the
    // old mission before the loading state runs doLoadLevel one step per frame:
    // 1 step done, 0 the load is complete, a negative code when the step failed.
    bool StartLevelLoad(int level, int mission);
    bool StartLevelLoad_RestartCurrent();
    bool StartLevelLoad_RestoreFromCheckpoint(BOOL bKeepCache);
    bool startLevelLoad(BOOL changingLevel, BOOL bKeepCache, bool bResetTextures);
    int doLoadLevel(bool bKeepCache, bool bResetTextures);
    // Leaves a mission for the menus: the mission, its sprites, strings, voices,
    // stick and action buttons are freed (Game_Mission.cpp).
    void quitGameToMenu();
    // Minimap sprite slot of a level (before its mission is added), -1 for none.
    static int GetMinimapSlot(int level);

    // The running mission on screen (Game_Scene.cpp): the level's update (when
    // bUpdate) and render, the action buttons and the HUD; the frozen scene
    // through the render texture; the HUD choice under the world.
    int drawScene3D(bool bUpdate);
    void PaintBottomScreen();
    void PaintLevelBackgroundEffect(bool doUpdate);

    // The HUD over the running mission and the mission's map (Game_Hud.cpp,
    // Game_Minimap.cpp). Map positions are level cm through the descriptor's area.
    void Lifebar_Paint();
    void Minimap_PaintHealthBar();
    // The bar's record of the hero's health, and a glow when it rose or fell.
    void Minimap_ResetCurrentHP();
    void Minimap_Paint();
    void Minimap_PaintButtons();
    void Minimap_PaintCutsceneInterface();
    void Minimap_PaintReal();
    void Minimap_PaintActorIcons(int heroMinimapX, int heroMinimapY, int mapDrawX);
    int Minimap_GetObjectX(int levelX);
    int Minimap_GetObjectY(int levelY);
    // String id of the name of weapon idWeapon (0..4); any other id gives 15.
    static int getWeaponName(int idWeapon);
    // The sprite of a slot, null when the slot is out of range or not loaded.
    Sprite* HudSprite(int slot);

    // Pause menu request and the mission clock.
    bool CheckIGM_Interrupt();
    int checkTimeMissionPaused();

    // Key masks, folded once per frame from the presses and releases collected since
    // the last frame (Game_Keys.cpp).
    void KeyPressed(int mask) { m_tempKeyPressed |= mask; }
    void KeyReleased(int mask) { m_tempKeyReleased |= mask; }
    void RemoveEffect(int mask);
    void UpdateKeys();
    void DisableKeys(int frames, bool disableInGameMenuKey);
    void updateGameKeys();

    // On-screen action buttons (Game_Keys.cpp).
    void initKeyZones();
    void destroyKeyZones();
    void drawKeyZones(bool isTutorialActive);
    void togleKeyZone(int id, bool active, bool blink);
    bool isActive(int id);

    // Sprite slots, fonts and their character maps (Game_Sprites.cpp).
    // refreshSprites: 0; -1 archive missing or not 122 entries; -2 no memory for
    // the table; -3 no memory for a sprite; -100 a sprite stream failed to load.
    int refreshSprites();
    int loadZEQLogo();
    int loadSprites();
    void UnmarkAllFonts();
    void MarkEUFonts();
    void MarkJapFonts();
    void MarkAllFonts();
    void ApplyCharMapsAndParams();
    Sprite* getFont(int fontFace);
    int LoadCharMap(int fileIdx, int mapIdx);
    void FreeCharMaps();
    // Deletes every loaded sprite and the slot table.
    void FreeSprites();
    void DrawSTutorialStringWithColoredbackground(int i_str, int x, int y, int anchor, unsigned backgroundColor);
    static int GetMissionStringPackIndex(int level, int mission);

    // Debug cheats and overlay (Game_Debug.cpp).
    void UpdateCheatKeys();
    void UpdateDebugInfo();
    void DrawDebugInfo();
    void CheatMissionComplete() {}
    void CheatMissionFailed() {}

    // Allocation statistics of vertex and face records.
    void IncrementVertex() { ++m_nbAllocatedVertex; }
    void DecrementVertex() { m_nbAllocatedVertex = m_nbAllocatedVertex > 0 ? m_nbAllocatedVertex - 1 : 0; }
    void IncrementFace() { ++m_nbAllocatedFace; }
    void DecrementFace() { m_nbAllocatedFace = m_nbAllocatedFace > 0 ? m_nbAllocatedFace - 1 : 0; }

private:
    void RunTopState();
    void WaitForFrameLimit();
    void PollOrientation(gxGameState* pTop);
    // Fills the logical screen with white of the given alpha.
    void FillScreenWhite(int alpha);
    gxGameState* PopTopState();
    void PaintTutorialPanel();

public:
    bool IsInGameMenu;
    CUpdatableTexture* m_renderToTex;
    s16 m_mousePosX[4];
    s16 m_mousePosY[4];
    s32 m_mouseStatus[4];
    bool no_VoiceSound_inCombat;
    u8 m_bHideDebugInfo;
    u8 m_bDisplayFPS, m_bIgnoreDisplayFPS;
    int m_frameTime, m_frameCnt, m_fps, m_int_fps, m_int_fps_cunter, m_int_fps_time;
    u8 m_bDisplayFaces, m_bIgnoreDisplayFaces;
    s32 m_drawnFaces;
    u8* m_temp_buffer;
    u8 m_bExitApp;
    bool isLevelLoadDone;
    int m_nLevelLoadStep;
    int m_nLevelLoadTexturesStep;
    u32 g_RandomSeed;
    int _keysDisabled, _keysPressed, _keysReleased, _keysDown, _keysCurrent, _keysCurrentPadWin;
    int m_tempKeyPressed, m_tempKeyReleased, m_keyFilter;
    u32 lastFrameTime;
    int _nFrameCounter;
    int nCurrentLevel;
    int nCurrentMission;
    int m_currentDeviceOrientation;
    bool m_refreshAfterOrientationChange;
    bool m_orientationLocked;
    LevelDescriptor* levelsDescriptor[NUM_LEVELS];
    char levelsFileName[NUM_LEVELS][LEVEL_FILE_NAME_SIZE];
    FileHeader m_fileHeader;
    Level* pLevel;
    StorageMgr* pStoreManager;
    Sprite** pSprites;
    u8 nSpriteNeeded[NUM_SPRITE_SLOTS];
    CLib3D* m_lib3D;
    StringManager* m_pStringManager;
    u32 m_timeStartMission;
    int m_timePauseFlags;
    int m_timePaused;
    int m_timeCurrentFrame, m_timeLastFrame;
    int m_nbAllocatedVertex, m_nbAllocatedFace;
    u8 m_bMustSwitchPalettes;
    int m_minimapWidth, m_minimapHeight, m_minimapAreaX, m_minimapAreaY, m_minimapAreaW, m_minimapAreaH;
    s16 m_minimapSpriteID, m_skillTreeSpriteID, m_InterfaceSpriteID;
    u16 m_321goSpriteID;
    s16 m_MsgFaceSpriteID[3];
    u8 m_refreshInterface;
    int m_nCurrentBarHP, m_nPrevHP;
    int m_firstMinimapModule, m_lastMinimapModule, m_numMinimapModules;
    u16 m_nLifeBarGlowF;
    s8 m_nLifeBarGlowRed, m_nLifeBarGlowGreen;
    int m_fadeScreen;
    int m_brightness;
    int m_framesPerStep;
    int m_transitionState;
    int m_step;
    CPlayerProfile* m_pPlayerProfile;
    int m_frameLimit;
    int m_nSoftResetChecks = 0;
    u8 m_NeedsMinimapUpdate;
    GS_Error* _pErrorState;
    gxGameState* _pStateStack[MAX_STATES];
    int _nStateIndex;
    u8 g_cheatsEnabled;
    CInputJoystick* m_pInputJoystick;
    u16* m_charMaps[2];
    int m_totalMapItems[2];
    int m_currentMusicIndex, m_lastMusicIndex;
    int m_bShouldRestartMusicAfterInterrupted;
    SoundManager* pSoundManager;
    short sound_master, sound_fx, sound_music;
    u8 sound_voiceActive;
    u8 m_joyBehaviour;
    bool m_bPushIngameMenu;
    int m_fadeTimer, m_fadeDir, m_fadeLimit;
    int Kiv_pointX, Kiv_pointY;
    bool Kiv_Touch_Pressed, Kiv_Touch_Released, Kiv_Touch_Moved;
    bool IsinKiv;
};

extern cGame* g_pGame;
// Set while the game object is being freed; the streaming music path checks it.
extern bool isApplicationClosing;
// World time step of one frame (787 is normal speed) and the value it moves toward.
extern int g_frameIncrement;
extern int g_frameIncrementTarget;
// The running game advances the world in its render while set; the frozen-scene
// texture is redrawn once while g_bDrawInTexture is set.
extern bool g_bUpdate;
extern bool g_bDrawInTexture;

// The text of a string id, or null without a string manager.
const u16* getString(int str_id);
int GetLeftHandedStringId(int str_id);
