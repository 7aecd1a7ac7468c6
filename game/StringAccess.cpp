// The game object's string manager as the rest of the game reaches it.
#include "Game.h"
#include "common/StringManager.h"

u16* GetString(int id)
{
    if (!g_pGame || !g_pGame->m_pStringManager)
        return nullptr;
    return g_pGame->m_pStringManager->GetString(id);
}


// Left-handed controls keep the same texts.
int GetLeftHandedStringId(int str_id)
{
    return str_id;
}
