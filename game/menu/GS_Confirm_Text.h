// A message box without buttons that closes on a touch or the select key.
#pragma once
#include "GameStates/gxMenu.h"

class GS_Confirm_Text : public gxMenu {
public:
    // Neither text is owned; the title may be null.
    GS_Confirm_Text(u16* title, u16* message);

    void Update() override;
    void Render() override;

protected:
    u16* m_szTitle;
    u16* m_szMessage;
};
