// Debug cheats: hidden hold zones switch a cheat mode and, within it, god mode and
// an unlock-all; the overlay shows them with the frame rate and the faces drawn.
#pragma once

enum { CHEAT_TIMERS = 5, CHEAT_STRING_SIZE = 15 };

extern bool cheatsIsTouched;
extern int cheatsTimer[CHEAT_TIMERS];
extern char cheatsString[CHEAT_STRING_SIZE];
extern bool g_bCheatGodMode;
extern bool g_bCheatGhostMode;
extern bool g_bCheatUnlock;
