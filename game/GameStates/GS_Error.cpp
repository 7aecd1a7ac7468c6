#include "GameStates/GS_Error.h"

void GS_Error::Update()
{
    // The message is drawn with the game's fonts once they are loaded.
}
