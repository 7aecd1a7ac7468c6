// What the running game's skill-tree and upgrades buttons open: the HUD calls
// these on a press of its rectangles (0x70000004 and 0x70000010).
#pragma once

class cGame;

// Pushes the first skill page unless a tutorial prompt or a message shows.
// True when a page was pushed.
bool OpenSkillTree(cGame* game);
// Pushes the upgrade page: in its tutorial mode when the level's upgrade
// tutorial (0x4000) runs, else unless a tutorial prompt or a message shows.
// Nothing while the screen fades or the hero has no health left.
bool OpenUpgrades(cGame* game);
