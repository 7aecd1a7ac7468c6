// The loading screen of a mission: an optional fade, the silence before the load and
// the checkpoint save the profile asks for (a failed one shows the save-failure
// screen over the loader), then one load step per frame (cGame::doLoadLevel) until
// the running game replaces it.
#pragma once
#include "GameStates/gxGameState.h"

class GS_LoadLevel : public gxGameState {
public:
    // A step that fails this many frames running ends the load on the error screen.
    enum { MAX_STEP_FAILURES = 30 };
    enum { STATE_FADE_OUT = 0, STATE_FADE_IN = 1, STATE_SILENCE = 2, STATE_LOADING = 3 };

    GS_LoadLevel(bool bFade, int brightness, bool bKeepCache, bool bResetTextures);
    int Create() override;
    void Update() override;
    void Render() override;

    // String id of a mission's title: 1101 + the missions of the earlier levels + mission.
    static int MissionStringId(int level, int mission);
    // Whether the loader has finished: its steps run on the frame thread, one per
    // update, so it has always finished by the time anyone asks (1).
    static int LOADER_THREAD_FINISHED();

    u8 m_bStartLoading;
    int m_nMissionString;
    int m_nCounter;
    int m_nDotsCounter;
    bool m_bFade;
    int m_nFadeCounter;
    int m_nState;
    int m_nRenderCnt;
    u32 m_nThreadData;
    bool m_bKeepCache;
    bool m_bResetTextures;
    // Consecutive failures of the current step.
    int m_nFailures;

private:
    int LOADER_THREAD_START(u32& threadData, bool bKeepCache, bool bResetTextures);
    int THREAD_FUNC_gs_load_level(u32* pData, bool bResetTextures);
    void FailLoad(int code);
};

// What a failed mission load shows: the step, its code and the level file, until a
// tap takes the player back to the main menu.
class GS_LoadLevelError : public gxGameState {
public:
    GS_LoadLevelError(int step, int code, const char* fileName);
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int id) override;
    const u16* GetText() const { return m_szText; }

private:
    enum { TEXT_SIZE = 600 };
    u16 m_szText[TEXT_SIZE];
};
