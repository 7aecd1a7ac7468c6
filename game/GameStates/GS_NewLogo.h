// The first state on the stack: starts the maker's logo video and hands over to
// the loading state, which runs under the video.
#pragma once
#include "GameStates/gxGameState.h"

class GS_NewLogo : public gxGameState {
public:
    // Creates the logo video player on the application frame; without a frame (a
    // game object with no application around it) there is no video to wait for.
    GS_NewLogo();
    // Ends a video that the start-up did not get to end.
    ~GS_NewLogo() override;

    bool isKindOf(int kind) override { return kind == STATE_KIND_LOGO; }
    void Update() override {}
    // Polls the video and pushes a new loading state: this state renders only
    // while it is on top, which happens in the first frame.
    void Render() override;

    u32 m_startTime;
};
