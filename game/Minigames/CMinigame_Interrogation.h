// The interrogation minigame: numbered circles appear one after another at fixed
// places and shrink; the player taps each, in order, while it is small enough,
// before the time bar runs out. Success runs the victim's script. A full-screen
// game state of the minigame kind, pushed by the hero's interrogation move with the
// profile's configuration number; it pops itself.
//
// Configurations come from "/Res/interrogation_configs.bar", one entry each
// (little-endian): s32 time (play time in tenths of a 20-frame second: frames =
// time x 200 / 10), u8 count N, then N records of u8 label number (255 ends the
// tutorial's guided sequence), u8 layout frame of the interrogation sheet (its
// frame-module 4 gives the circle's centre), u8 initial radius, s8 radius at which
// the next circle enters (-1 none).
#pragma once
#include "GameStates/gxGameState.h"
#include "common/Types.h"

class LZMAFile;
class Sprite;

struct CIRCLE {
    u8 number;
    u16 positionX, positionY;
    u8 initialRadius;
    s8 spawnNextCircleRadius;
    s8 currentRadius;
};

class CMinigameInterrogation : public gxGameState {
public:
    enum {
        MAX_CIRCLES = 70,
        RING_SLOTS = 6,
        CONFIG_LAYOUT_MODULE = 4,
        DEFAULT_TIME = 900,
        NO_BACKGROUND = 255,
        BACKGROUND_FRAME = 14,
        TUTORIAL_END_NUMBER = 255,
        PT_PENDING = 0, PT_HIT = 1, PT_MISSED = 2,
        STATUS_RUNNING = 0, STATUS_SUCCESS = 1, STATUS_FAILURE = 255,
    };
    // States of the machine.
    enum {
        ST_COUNTDOWN = 0, ST_PLAY = 1, ST_RESULT = 2, ST_INTRO = 3, ST_TUT_PAGE1 = 4, ST_TUT_PAGE2 = 5,
        ST_TUT_PRACTICE = 6, ST_TUT_EARLY = 7, ST_TUT_LATE = 8, ST_TUT_PRACTICE_OK = 9, ST_TUT_GUIDED = 10,
        ST_TUT_GUIDED_END = 11, ST_TUT_TEXT = 17, ST_TUT_TIMEBAR = 18, ST_TUT_LAST = 19, ST_HELP = 21,
    };
    // Results of ReadConfiguration and LoadConfiguration.
    enum {
        CFG_OK = 0, CFG_ERR_OPEN = -1, CFG_ERR_TABLE = -2, CFG_ERR_SHORT = -3, CFG_ERR_TIME = -4, CFG_ERR_SPRITE = -5,
    };

    explicit CMinigameInterrogation(int config);
    ~CMinigameInterrogation() override;

    bool isKindOf(int kind) override { return kind == STATE_KIND_MINIGAME; }
    int Create() override;
    void Update() override;
    void Render() override;

    // The configuration record into the state's tables: 0, or a negative code (the
    // state then has no circles).
    int LoadConfiguration(int config);
    // Reads configuration `config` (0 when beyond the entries) of the archive at
    // `path`, laid out on `layout`: the play time in frames, the circles (at most
    // MAX_CIRCLES: the rest of a longer record is left out) and their count. 0 or a
    // CFG_ERR_ code.
    static int ReadConfiguration(const char* path, int config, const Sprite* layout, u32& time, CIRCLE* circles,
                                 u8& count);
    void SetNextPoint();
    bool Minigame_WasPointPressed(int circle, int x, int y);
    bool CheckIGMButton();
    void Minigame_PaintTimeBar(int value, int max);
    void Minigame_PaintPointsOnScreen();
    void Minigame_PaintTutorialIcon();

    s8 m_nCrtConfig;
    u8 m_currentBackgroundFrame;
    u8 m_isMinigameActive;
    int m_minigameTimer;
    u8 m_minigameStatus;
    u8 m_minigameState;
    u32 m_minigameTime;
    u8 m_currentSettingsIndex;
    u8 m_numCircles;
    CIRCLE m_circleSettings[MAX_CIRCLES];
    u8 m_nbPointsOnScreen;
    u8 m_pointsOnScreenStartIndex;
    u8 m_pointsOnScreenIDX[RING_SLOTS];
    u8 m_pointsIcons[RING_SLOTS];
    u8 m_pointsStatus[RING_SLOTS];
    u8 m_isTutorial;
    u8 m_errorOnTutorial;
    // Create could not load a configuration: the state ends as a failure.
    bool m_bConfigFailed;

private:
    void Minigame_Update();
    // The circle phase of play and of the guided tutorial sequence.
    void UpdateCircles();
    void UpdatePractice();
    // A miss of the circle in ring slot `slot`: the time, the tutorial's error flag
    // and the release of the next circle.
    void MissSlot(int slot);
    void ReleaseNext(CIRCLE& c);
    void LeaveRing();
    void LoseTime(int frames);
    void EndPlay(u8 status);
    void Finish();
    // The tutorial's guided sequence after the practice: started, or started
    // again from the reloaded tutorial configuration; the practice circle leaves.
    void StartGuided();
    void RestartGuided();
    int RingSlot(int i) const { return (m_pointsOnScreenStartIndex + i) % RING_SLOTS; }
    void PaintBlinkingTouch(int y);
};
