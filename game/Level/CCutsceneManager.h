// The in-engine cutscene player: a cutscene of the mission resource drives the
// camera, dialogue messages, scene instances, sounds and up to 32 bound actors
// through parallel tracks of timed actions until every track is done or the
// player skips; then the final actions run, control returns and the suspended
// script resumes. Embedded in Level (m_cutsceneMgr).
#pragma once
#include "CGameResource.h"
#include "Lib3D/Vector.h"
#include "common/Types.h"

class CActor;
class Level;
class SceneObject;

class CCutsceneManager {
public:
    enum { MAX_CHARACTERS = 32, NUM_TRACKS = 10 };
    // Action classes (the track of an action).
    enum { CLS_CAMERA = 1, CLS_TEXT = 2, CLS_PAUSE = 3, CLS_EFFECT = 4, CLS_ACTOR = 5, CLS_EXTRA = 6 };
    // States of an action's inUse.
    enum { ACTION_IDLE = 0, ACTION_STARTED = 1, ACTION_RUNNING = 2 };
    // The skip button answers once this many frames have played.
    enum { SKIP_AFTER_FRAMES = 16 };
    // The bit of cGame::m_timePauseFlags held while a cutscene plays.
    enum { TIME_PAUSE_BIT = 2 };

    CCutsceneManager();

    // The level the player works on (set by the mission start).
    void SetLevel(Level* level) { m_pLevel = level; }
    // Starts cutscene `index` of the mission: 1 without starting for an index out
    // of range (or without a level or resource), else 0.
    int Init(int index, int mode);
    // One frame of the cutscene; returns 1.
    int Update();
    // The skip button (before Update each cutscene frame).
    void HandleKeys(int& current, int& pressed);
    int IsPlaying() const { return m_isPlaying; }
    // Final actions, control handed back and the script resumed; returns 0.
    int EndCutscene();
    // Idle, with nothing of a mission kept: no cutscene, no bound actor. The
    // mission clear and start call it, so that a cutscene cut short by leaving
    // its mission never plays on into the next one.
    void Reset();
    // Slot of the bound actor with that id, or -1.
    int GetActorIndex(int id) const;
    void Cutscene_SetHeroIdle();

    int m_mode;
    int m_isPlaying;
    CUTSCENE* m_pCutscene;
    int m_nCharacters;
    CActor* m_pCharacters[MAX_CHARACTERS];
    int m_pCharacterIds[MAX_CHARACTERS];
    Level* m_pLevel;
    int m_refAngle, m_newAngle, radius;
    // Frames since the start; -1 when a skip was requested.
    int bSkip;
    int isFinalState;
    Vector3d oldPos, newPos, targetPos, oldTargetPos;
    // Set when the message box is touched during an untimed message.
    int m_skippingMessage;
    int m_nCrtTextAction;

private:
    CUTSCENE_ACTION& Action(int n) const;
    int NumActions() const;
    void InitCurrentAction(int n);
    void StartDependentActions(int n);
    void UpdateAction(int n);
    void UpdateActors();
    // Binds the actor record `record` into the next slot.
    void SetActor(int slot, int record);
    CActor* FindActorOfClass(int cls, int startWp, bool onlyFree) const;
    bool IsBound(const CActor* a) const;
    int Param(const CUTSCENE_ACTION& a, int i) const { return i < a.nParams ? a.pParams[i] : 0; }
    const WAYPOINT* Waypoint(int wp) const;
    // Waypoint (or its child when valid) as a point: child x, y with the waypoint's
    // z; (0, 0, 0) for an invalid waypoint.
    Vector3d WaypointPoint(int wp, int child) const;
    CActor* ActorById(int id) const;
    void PlaceCamera(const Vector3d& eye, const Vector3d& target);
    void FinishTextAction();
    void DrawSkipLabel() const;
    template <typename Fn> void ForEachInstance(int instance, bool sameType, Fn fn);

    int StartCameraAction(int n);
    int StartTextAction(int n);
    int StartExplosionAction(int n);
    int StartEffectAction(int n);
    int StartActorAction(int n);
    int StartExtraAction(int n);
    int UpdateCameraAction(int n);
    int UpdateTextAction(int n);
    int UpdateExplosionAction(int n);
    int UpdateEffectAction(int n);
    int UpdateActorAction(int n);
    int m_endHeight = 0;
};
