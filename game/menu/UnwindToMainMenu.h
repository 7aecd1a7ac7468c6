// Leaving a mission or the end screens for the main menu: every state above the
// main menu is popped; a stack without one gets a new main menu.
#pragma once

class GS_MainMenu;

GS_MainMenu* UnwindToMainMenu();
