// The travel across the world map before a level that has one: the horse icon
// moves along the animation's frames, then a prompt waits for a tap to load.
#pragma once
#include "GameStates/gxGameState.h"

class GS_WorldMap : public gxGameState {
public:
    enum { STATE_TRAVELLING = 0, STATE_PROMPT = 1 };

    GS_WorldMap();
    // 0, or -1 when the map sprite cannot be loaded (the state still runs).
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int id) override;
    // Places the icon between modules 2 and 3 of the current frame: -1 past the
    // last frame. A frame without time places it at module 2.
    int SetHorsePos();

    u8 m_worldMapFrame;
    u8 m_worldMapAnim;
    int m_worldMapAnimNoFrames;
    int m_counter;
    int m_nFrameBlinkCounter;
    int m_nState;
    int m_animFrameStartTime;
    int m_iconPosX, m_iconPosY;
};
