// Whether the player has chosen a language: read from the profile when the strings
// are first loaded, set for good by the first choice.
#pragma once
#include "common/Types.h"

// 1 when the profile held a valid language at start-up, or once one was chosen.
extern u8 g_bLanguageWasSelected;

// The profile's language (0..5) and sets g_bLanguageWasSelected; 0, with the flag
// cleared, when the profile holds none.
int GetOwnerLanguage();
