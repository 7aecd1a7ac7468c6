// The pause menu's three questions. After yes each stays on top as a short
// loading screen and, a fixed number of updates later, unwinds the stack to the
// main menu and starts what was confirmed: the save on the way back to the main
// menu, or the mission's load from its start or from the checkpoint.
#pragma once
#include "menu/gxConfirmMsg.h"

class GS_Confirm_Pause : public gxConfirmMsg {
public:
    void Update() override;
    void Render() override;
    void OnYes() override;
    void OnNo() override;

    // 1 while the question shows; 0 after yes, then one less per update.
    int m_nFadeCnt;

protected:
    GS_Confirm_Pause(int question, int updatesToAction);
    // Carried out once m_nFadeCnt reaches -updatesToAction.
    virtual void Act() = 0;
    // The loading screen after yes.
    virtual void RenderLeaving() = 0;

private:
    int m_nUpdatesToAction;
};

class GS_Confirm_BackToMain : public GS_Confirm_Pause {
public:
    GS_Confirm_BackToMain();

protected:
    void Act() override;
    void RenderLeaving() override;
};

class GS_Confirm_RestartMission : public GS_Confirm_Pause {
public:
    GS_Confirm_RestartMission();

protected:
    void Act() override;
    void RenderLeaving() override;
};

class GS_Confirm_ReloadCheckpoint : public GS_Confirm_Pause {
public:
    GS_Confirm_ReloadCheckpoint();

protected:
    void Act() override;
    void RenderLeaving() override;
};
