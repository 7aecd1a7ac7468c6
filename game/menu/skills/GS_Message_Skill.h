// A message over the frozen mission with a single back button: the orbs missing
// for an upgrade, or that nothing is left to buy.
#pragma once
#include "GameStates/gxGameState.h"

enum { SKILL_MESSAGE_SIZE = 256 };

class GS_Message_Skill : public gxGameState {
public:
    // msg is a format with one %d, given n; the text is cut to fit the buffer.
    GS_Message_Skill(const u16* msg, int n);

    // 0, -1 rectangles, -2 the back rectangle.
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int id) override;
    void ForceTerminate() override;

    u16 m_szMessage[SKILL_MESSAGE_SIZE];
};
