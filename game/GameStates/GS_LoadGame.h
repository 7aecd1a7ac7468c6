// The start-up loader: loads the game's resources one step per frame while the
// logo video plays, then shows the publisher's logo for at least LOGO_MIN_TIME ms
// and replaces itself by the main menu, or by the language menu while no language
// has been chosen.
#pragma once
#include "GameStates/gxGameState.h"

class GS_LoadGame : public gxGameState {
public:
    enum {
        STEP_INIT = -1,
        STEP_LAST_TIMED = 7, // steps 0..7 take one frame each
        STEP_WAIT_VIDEO = 8,
        STEP_LOGO = 999,
        LOGO_MIN_TIME = 3000,
    };

    // Loads the publisher logo (sprite slot 1) and starts its clock.
    GS_LoadGame();

    // A failed step shows the error state.
    void Update() override;
    // The publisher logo on white.
    void Render() override;
    // Back on top after an overlay: the logo time starts again.
    void Resume() override;
    // One step: 0 to go on, or the negative code of the step that failed. The
    // last step replaces this state, which is then deleted.
    int doLoadGame();

    int m_nLoadStep;
    int m_nLoadStage;
    u32 m_nMorlavexLogoStartTime;
    u32 m_nTrevasqLogoStartTime;

private:
    int RunStep();
    // True once the logo video is over: stopped, ended, failed, or none at all.
    static bool VideoFinished();
};

// Ends the start-up: sound, then the main menu or the language menu in place of
// the loading state.
void AdvanceToMM();
// Starts the sound manager with the volumes of the profile.
void InitializeSounds();
// Stops and frees the logo video player, when there is one.
void EndLogoVideo();
