// Wipes the profile and the stored checkpoint after a yes.
#pragma once
#include "menu/gxConfirmMsg.h"

class GS_ConfirmResetProfile : public gxConfirmMsg {
public:
    GS_ConfirmResetProfile();

    void OnYes() override;
};
