// Sprite slots, frames, fonts and rectangles shared by the skill and upgrade screens.
#pragma once

enum {
    SLOT_SKILL_BACKDROP = 26,    // frame 32: the dark panel over the frozen scene
    SLOT_SKILL_PAGES = 76,       // pages, skill positions, the upgrade screen frame
    SLOT_SKILL_BUTTONS = 78,     // buttons, upgrade icons, health slots, swords
    FONT_SKILL = 4,
    FONT_SKILL_DIALOG = 6,
};

enum {
    FRAME_SKILL_BACKDROP = 32,
    FRAME_UPGRADE_SCREEN = 10,   // slot 76
    FRAME_UPGRADE_PANEL = 21,    // slot 78
    FRAME_SKILL_BUTTON = 26,     // slot 78, 27 pressed
    FRAME_SKILL_BUTTON_PRESSED = 27,
    FRAME_PRICE_BOX = 14,        // slot 78, also the orb counter
};

enum {
    SKILL_RECT_BACK = 0x70000000,
    SKILL_RECT_NEXT = 0x70000003,
    SKILL_BUTTON_Y = 289,
    SKILL_BUTTON_W = 75,
    SKILL_BUTTON_H = 31,
    SKILL_NEXT_X = 405,
};

// Strings of the skill screens.
enum {
    STRING_SKILL_PAGE_TITLE = 5,     // + page
    STRING_MISSING_ORBS = 8,         // format with the missing orbs
    STRING_UPGRADE_LIFE_QUESTION = 9,
    STRING_UPGRADE_LIFE_DONE = 10,
    STRING_UPGRADE_SWORD_QUESTION = 11,
    STRING_UPGRADE_SWORD_DONE = 12,
    STRING_PRICE = 13,
    STRING_NOTHING_TO_BUY = 14,
    STRING_SKILL_NAME_FIRST = 15,    // + skill bit
    STRING_SKILL_TEXT_FIRST = 35,    // + skill bit
    STRING_SKILL_LOCKED_TEXT = 52,
    STRING_SKILL_LOCKED_NAME = 53,
    STRING_UPGRADE_TUTORIAL_FIRST = 168,
    STRING_UPGRADE_TUTORIAL_HINT = 171,
    STRING_SKILL_BACK = 1053,
};
