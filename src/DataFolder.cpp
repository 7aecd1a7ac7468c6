#include "src/Quorvans_Delmar.h"

#include "osp/Io.h"
#include "osp/Log.h"
#include "osp/UiControls.h"

#include <cstdio>

// The fonts are in the data folder: without it the game could not even write on
// its screen that it cannot start, and a window would stay black. The platform's
// message box names the folder instead.
bool Quorvans_Delmar::DataFolderIsThere()
{
    char folder[Osp::Io::MAX_GAME_PATH * 2];
    if (!Osp::Io::DataFolderIsMissing(folder, sizeof(folder)))
        return true;
    char text[sizeof(folder) + 160];
    snprintf(text, sizeof(text),
             "The game cannot start: its data folder \"%s\" does not exist. Start it with --res and the folder that "
             "holds its data.",
             folder);
    AppLogException("%s", text);
    Osp::Ui::Controls::MessageBox box;
    int answer = 0;
    if (!Osp::Base::IsFailed(box.Construct("Quorvans", text, Osp::Ui::Controls::MSGBOX_STYLE_OK)))
        box.ShowAndWait(answer);
    return false;
}
