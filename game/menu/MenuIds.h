// Sounds, sprite slots, fonts and frames shared by the front-end menus.
#pragma once

enum {
    SOUND_TITLE_MUSIC = 0,
    SOUND_MENU_CLICK_FIRST = 106,
    SOUND_MENU_CLICK_LAST = 108,
    SOUND_MENU_CONFIRM = 109,
    SOUND_MENU_BACK = 110,
    SOUND_INTRO_MUSIC = 47,
};

enum {
    SLOT_MENU_BACKGROUND = 15,
    SLOT_SCREEN_BACKGROUND = 16,
    SLOT_LOADING_BACKGROUND = 17,
    SLOT_MENU_SHEET = 18,
    SLOT_TITLE_BACKGROUND = 19,
    SLOT_TITLE_SMOKE = 20,
    SLOT_FROZEN_SCENE = 21,
    SLOT_HELP_BUTTONS = 78,
};

enum {
    FONT_BUTTON = 4,
    FONT_ITEM = 6,
    FONT_SMALL = 7,
    FONT_TITLE = 9,
    FONT_MESSAGE_TITLE = 32,
    FONT_MESSAGE = 3,
};

// Frames of the menu sheet (slot 18).
enum {
    FRAME_ITEM_BOX = 0,
    FRAME_ITEM_BOX_LIT = 1,
    FRAME_ITEM_BOX_BLINK = 2,
    FRAME_SCREEN_FRAME = 60,
    FRAME_DIALOG_FRAME = 63,
    FRAME_DIALOG_BUTTON = 64,
    FRAME_DIALOG_BUTTON_LIT = 65,
};

enum {
    ALPHA_GREYED_BOX = 178,
    ALPHA_GREYED_TEXT = 68,
    ALPHA_OPAQUE = 255,
};

// The usual list layout: boxes at x 131, 226 x 37, 45 pixels apart.
enum {
    LIST_X = 131,
    LIST_W = 226,
    LIST_H = 37,
    LIST_STEP = 45,
    LIST_ICON_X = 150,
    LIST_LABEL_X = 174,
    TITLE_X = 240,
    TITLE_Y = 40,
};

// The back button of the list screens.
enum { BACK_RECT_X = 20, BACK_RECT_Y = 295, BACK_RECT_W = 68, BACK_RECT_H = 25 };
