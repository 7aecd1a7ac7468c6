// Base of every yes-or-no question: a yes and a no button (and an ok button kept
// off screen for the dialogs that move it in), the question, the back key as no,
// an optional answer byte of the caller, and the OnYes/OnNo hooks whose base
// versions close the dialog.
#pragma once
#include "GameStates/gxMenu.h"

enum {
    CONFIRM_ITEM_YES = 1050,
    CONFIRM_ITEM_NO = 1051,
    CONFIRM_ITEM_OK = 1052,
};

class gxConfirmMsg : public gxMenu {
public:
    // None of the texts is owned; the explanation only moves the question up.
    gxConfirmMsg(u16* szMessage, u16* szExplanation, u8* bConfirm);

    // 0, -1 items, -101/-100/-99 the yes/no/ok rectangle could not be made.
    int Create() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void OnMenuUp() override;
    void OnMenuDown() override;
    void OnBack() override { OnNo(); }

    virtual void OnYes();
    virtual void OnNo();

protected:
    int m_nLoopMusic;
    u16* m_szMessage;
    u16* m_szExplanation;
    u8* m_bConfirmed;
    int m_nCurrentFrameSelected;
};
