// The settings lists: the options root of the front end, the game options, the
// information menu (help and credits) and the reduced options of the pause menu.
// Entries that open another screen blink first; toggles act at once. Leaving a
// settings list with back saves the profile.
#pragma once
#include "menu/gxMainMenu.h"

enum {
    OPTIONS_ITEM_GAME = 1039,
    OPTIONS_ITEM_LANGUAGE = 1032,
    OPTIONS_ITEM_SOUNDS = 1042,
    OPTIONS_ITEM_INFO = 1040,
    OPTIONS_ITEM_RESET = 1054,
    OPTIONS_ITEM_DIFFICULTY = 87,
    OPTIONS_ITEM_JOYSTICK = 1158,
    OPTIONS_LABEL_JOYSTICK_SNAPPED = 1159,
    OPTIONS_ITEM_HELP = 1041,
    OPTIONS_ITEM_CREDITS = 1030,
    OPTIONS_ITEM_HINTS = 1061,
    OPTIONS_LABEL_HINTS_OFF = 1062,
};

// What the settings lists share: taps act on the list, back saves the profile
// and leaves.
class GS_OptionsList : public gxMainMenu {
public:
    void OnMouseAction(int rectId) override { ListMouseAction(rectId); }
    void OnBack() override;

protected:
    // The last steps of Create, once the list is built and labelled: selects
    // the first entry, paints the menu background when asked and shows the list.
    int ShowList(bool paintBackground);
};

class GS_OptionsMenu : public GS_OptionsList {
public:
    int Create() override;
    void Resume() override;
    void Render() override;
    void DoAction(int id, int flags) override;
};

class GS_OptionsGameOptions : public GS_OptionsList {
public:
    int Create() override;
    void Render() override;
    void DoAction(int id, int flags) override;
};

// Leaving it saves nothing: nothing in it changes the profile.
class GS_OptionsInfo : public GS_OptionsList {
public:
    int Create() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void OnBack() override;
};

class GS_InGameOptions : public GS_OptionsList {
public:
    int Create() override;
    void Render() override;
    void DoAction(int id, int flags) override;
};
