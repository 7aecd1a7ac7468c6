// Five help pages shown one at a time with a picture; the next button cycles
// through them.
#pragma once
#include "menu/gxMainMenu.h"

enum {
    HELP_PAGE_FIRST = 1144,
    HELP_PAGE_LAST = 1148,
};

class GS_HelpMenu : public gxMainMenu {
public:
    explicit GS_HelpMenu(bool bFromIngame);

    int Create() override;
    void Resume() override;
    void Render() override;
    void DoAction(int id, int flags) override {}
    void OnMouseAction(int rectId) override;
    void OnBack() override;

    int GetHelpPage() const { return m_nHelpPage; }

protected:
    void PaintButtons(bool animateButtonNext);

    int m_nHelpPage;
    bool m_bFromIngame;
};
