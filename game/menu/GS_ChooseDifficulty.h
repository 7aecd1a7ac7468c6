// The difficulty list. In new-game mode a choice clears the campaign progress and
// starts the campaign; in settings mode it only stores the difficulty and the list
// stays, the current difficulty lit. The hard difficulty stays locked until it has
// been earned.
#pragma once
#include "menu/gxMainMenu.h"

enum {
    DIFFICULTY_EASY_LABEL = 83,
    DIFFICULTY_NORMAL_LABEL = 84,
    DIFFICULTY_HARD_LABEL = 85,
    DIFFICULTY_COUNT = 3,
};

class GS_ChooseDifficulty : public gxMainMenu {
public:
    // The title is not owned.
    GS_ChooseDifficulty(u16* szTitle, bool bFromOptions);

    int Create() override;
    void Render() override;
    void Resume() override;
    void DoAction(int id, int flags) override;
    void OnMenuUp() override;
    void OnMenuDown() override;
    void OnMouseAction(int rectId) override;
    void OnMouseEnter(int rectId, bool pressed) override;

protected:
    bool m_bFromOptionsMenu;
};
