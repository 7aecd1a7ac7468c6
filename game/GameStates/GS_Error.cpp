/*
 * Draws a fixed error text each Update and reports the start-up failure at most once, guarded by
 * the static s_bReported. The constructor resets that flag and the noted load failure. Create
 * calls Report, which logs the failure and shows it in a message box that blocks until the player
 * answers.
 */
#include "GameStates/GS_Error.h"

#include "Game.h"
#include "LoadFailure.h"
#include "Sprite.h"
#include "osp/Log.h"
#include "osp/UiControls.h"

#include <cstdio>

namespace {
const u16 ERROR_TEXT[] = {'E', 'r', 'r', 'o', 'r', '!', '!', '!', 0};
const int ERROR_FONT = 3;
// Shared by every instance and by the static Report and WasReported.
bool s_bReported = false;
} // namespace

GS_Error::GS_Error()
{
    s_bReported = false;
    ClearLoadFailure();
}

int GS_Error::Create()
{
    Report();
    return 0;
}

void GS_Error::Update()
{
    Sprite* font = pGame ? pGame->getFont(ERROR_FONT) : nullptr;
    if (font)
        font->DrawPage(ERROR_TEXT, 240, 130, ANCHOR_HCENTER);
}

void GS_Error::Report()
{
    if (s_bReported)
        return;
    s_bReported = true;
    const char* failure = LoadFailureText();
    char text[1536];
    // Longer failure text is truncated to the 1536-byte buffer; an empty one gets the generic
    // phrase.
    snprintf(text, sizeof(text), "The game cannot start: %s.", failure[0] ? failure : "a start-up step failed");
    // A missing file was logged where it was looked for: it is named once.
    if (LoadFailureWasMissing())
        AppLogException("The game cannot start: a file it needs is missing (logged above).");
    else
        AppLogException("%s", text);
    Osp::Ui::Controls::MessageBox box;
    int answer = 0;
    // If the box cannot be built, the report stays in the log only.
    if (!Osp::Base::IsFailed(box.Construct("Quorvans", text, Osp::Ui::Controls::MSGBOX_STYLE_OK)))
        box.ShowAndWait(answer);
}

bool GS_Error::WasReported() { return s_bReported; }
