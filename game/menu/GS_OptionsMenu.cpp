/*
 * Builds the front end's settings lists and the pause menu's reduced list from static tables whose
 * first values are string ids, and each id is both the entry's label and the action it sends. An
 * entry that opens another screen goes through OpenAfterBlink. The first call, made while the menu
 * is idle, starts the base menu's blink, and the call that follows it pushes the screen built by
 * NewOptionsScreen. Toggles such as joystick snapping and hints flip a value in the game or the
 * profile and relabel their own item at once. Each Create builds its list, sets the labels that
 * depend on the current settings, then hands over to ShowList.
 */
#include "menu/GS_OptionsMenu.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "common/StringManager.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_ConfirmResetProfile.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_OptionsSounds.h"
#include "menu/GS_PageMenu.h"
#include "menu/GS_SelectLanguage.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    TOP = 90,
    TOP_GAME_OPTIONS = 122,
    STRING_OPTIONS_TITLE = 1037,
    STRING_DIFFICULTY_TITLE = 88,
    CREDITS_TITLE = 0xB000,
    CREDITS_FIRST = 0xB001,
    CREDITS_LAST = 0xB0AE,
};

// Table order fixes the item index: the relabelling code below reaches entries by index, not by
// id.
const MenuListEntry ROOT_ENTRIES[] = {
    {OPTIONS_ITEM_GAME, 6}, {OPTIONS_ITEM_LANGUAGE, 8}, {OPTIONS_ITEM_SOUNDS, 8}, {OPTIONS_ITEM_INFO, 9}};
// Index 2 is the joystick entry, which GS_OptionsGameOptions relabels through m_pItems[2].
const MenuListEntry GAME_ENTRIES[] = {
    {OPTIONS_ITEM_RESET, 6}, {OPTIONS_ITEM_DIFFICULTY, 9}, {OPTIONS_ITEM_JOYSTICK, 8}};
const MenuListEntry INFO_ENTRIES[] = {{OPTIONS_ITEM_HELP, 6}, {OPTIONS_ITEM_CREDITS, 9}};
// Index 1 is the hints entry and index 2 the joystick entry, both relabelled by index in
// GS_InGameOptions.
const MenuListEntry INGAME_ENTRIES[] = {
    {OPTIONS_ITEM_SOUNDS, 8}, {OPTIONS_ITEM_HINTS, 8}, {OPTIONS_ITEM_JOYSTICK, 8}};

// The screen an options entry opens, or null for an id that opens none.
gxGameState* NewOptionsScreen(int id)
{
    switch (id) {
    case OPTIONS_ITEM_GAME:
        return new GS_OptionsGameOptions();
    case OPTIONS_ITEM_LANGUAGE:
        return new GS_SelectLanguage();
    case OPTIONS_ITEM_SOUNDS:
        return new GS_OptionsSounds(false);
    case OPTIONS_ITEM_INFO:
        return new GS_OptionsInfo();
    case OPTIONS_ITEM_DIFFICULTY:
        return new GS_ChooseDifficulty(GetString(STRING_DIFFICULTY_TITLE), true);
    case OPTIONS_ITEM_CREDITS:
        // The credits run from CREDITS_FIRST to CREDITS_LAST inclusive, 0xB0AE - 0xB001 + 1 = 174
        // string pages, which GS_PageMenu::PageCount then caps at PAGE_MENU_MAX_PAGES.
        return new GS_PageMenu(CREDITS_TITLE, CREDITS_FIRST, CREDITS_LAST, 1);
    case OPTIONS_ITEM_RESET:
        return new GS_ConfirmResetProfile();
    case OPTIONS_ITEM_HELP:
        return new GS_HelpMenu(false);
    default:
        return nullptr;
    }
}

// Linear scan; a count of 0 finds nothing.
bool Contains(const int* ids, int count, int id)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

// The snapping switch of the joystick and the label that shows it.
void ToggleJoystickSnapping(cGame* game, TMenuItem& item)
{
    // Any non-zero value counts as on and becomes 0, so the field only ever holds 0 or 1 after a
    // toggle.
    game->m_joyBehaviour = game->m_joyBehaviour ? 0 : 1;
    item.text = GetString(game->m_joyBehaviour ? OPTIONS_LABEL_JOYSTICK_SNAPPED : OPTIONS_ITEM_JOYSTICK);
}

int JoystickLabel(cGame* game)
{
    return game->m_joyBehaviour ? OPTIONS_LABEL_JOYSTICK_SNAPPED : OPTIONS_ITEM_JOYSTICK;
}

// An entry of ids blinks first and opens its screen when called again after the blink.
template <int N> void OpenAfterBlink(gxMainMenu* menu, cGame* game, const int (&ids)[N], int id, int flags)
{
    // Ids outside the caller's list are ignored, so a list entry handled elsewhere, or not at all,
    // opens nothing here.
    if (!Contains(ids, N, id))
        return;
    // The base class is called by its qualified name so the menu's own DoAction override is not
    // entered again. When the menu is idle this starts the blink; a call in any other state pushes
    // the screen.
    if (menu->GetMenuState() == MAIN_MENU_IDLE)
        menu->gxMainMenu::DoAction(id, flags);
    else
        game->PushState(NewOptionsScreen(id));
}
} // namespace

// The profile is saved only when one is loaded, before the state is popped.
void GS_OptionsList::OnBack()
{
    if (pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->SaveProfile();
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

// Always returns 0, which Create passes on as success.
int GS_OptionsList::ShowList(bool paintBackground)
{
    SetSelectedItem(0);
    if (paintBackground)
        MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    Resume();
    return 0;
}

int GS_OptionsMenu::Create()
{
    // A non-zero code from BuildList is returned unchanged and the list is not shown.
    int rc = BuildList(ROOT_ENTRIES, 4, 5, TOP);
    if (rc != 0)
        return rc;
    return ShowList(true);
}

void GS_OptionsMenu::Resume()
{
    // Every label is read again from its id each time the list is resumed, so it shows the string
    // table as it stands when another screen returns.
    for (int i = 0; i < m_nItems; ++i)
        m_pItems[i].text = GetString((int)m_pItems[i].id);
    gxMainMenu::Resume();
}

void GS_OptionsMenu::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    PaintListScreen(SLOT_MENU_BACKGROUND, STRING_OPTIONS_TITLE, false);
}

void GS_OptionsMenu::DoAction(int id, int flags)
{
    static const int ids[] = {OPTIONS_ITEM_GAME,       OPTIONS_ITEM_LANGUAGE, OPTIONS_ITEM_SOUNDS, OPTIONS_ITEM_INFO,
                              OPTIONS_ITEM_DIFFICULTY, OPTIONS_ITEM_CREDITS,  OPTIONS_ITEM_RESET};
    OpenAfterBlink(this, pGame, ids, id, flags);
}

int GS_OptionsGameOptions::Create()
{
    int rc = BuildList(GAME_ENTRIES, 3, 4, TOP_GAME_OPTIONS);
    if (rc != 0)
        return rc;
    // The item would otherwise carry its id's default label; this shows the snapped label when
    // snapping is on.
    m_pItems[2].text = GetString(JoystickLabel(pGame));
    return ShowList(true);
}

void GS_OptionsGameOptions::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    PaintListScreen(SLOT_MENU_BACKGROUND, OPTIONS_ITEM_GAME, false);
}

void GS_OptionsGameOptions::DoAction(int id, int flags)
{
    if (id == OPTIONS_ITEM_JOYSTICK) {
        // The toggle acts only when the menu is idle, so a press during a blink or dispatch
        // changes nothing.
        if (m_nMenuState != MAIN_MENU_IDLE)
            return;
        ToggleJoystickSnapping(pGame, m_pItems[2]);
        m_nCrtHover = -1;
        return;
    }
    static const int ids[] = {OPTIONS_ITEM_RESET, OPTIONS_ITEM_DIFFICULTY};
    OpenAfterBlink(this, pGame, ids, id, flags);
}

int GS_OptionsInfo::Create()
{
    int rc = BuildList(INFO_ENTRIES, 2, 4, TOP);
    if (rc != 0)
        return rc;
    return ShowList(true);
}

void GS_OptionsInfo::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    PaintListScreen(SLOT_MENU_BACKGROUND, OPTIONS_ITEM_INFO, true);
}

void GS_OptionsInfo::DoAction(int id, int flags)
{
    static const int ids[] = {OPTIONS_ITEM_HELP, OPTIONS_ITEM_CREDITS};
    OpenAfterBlink(this, pGame, ids, id, flags);
}

// Unlike the other lists, it pops without saving the profile.
void GS_OptionsInfo::OnBack()
{
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

int GS_InGameOptions::Create()
{
    int rc = BuildList(INGAME_ENTRIES, 3, 4, TOP);
    if (rc != 0)
        return rc;
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    // With no profile loaded the hints entry reads as off.
    m_pItems[1].text = GetString(profile && profile->m_hintsOn ? OPTIONS_ITEM_HINTS : OPTIONS_LABEL_HINTS_OFF);
    m_pItems[2].text = GetString(JoystickLabel(pGame));
    // No menu background is painted: this list is drawn over the frozen game scene.
    return ShowList(false);
}

void GS_InGameOptions::Render()
{
    PaintListScreen(SLOT_FROZEN_SCENE, STRING_OPTIONS_TITLE, true);
}

void GS_InGameOptions::DoAction(int id, int flags)
{
    switch (id) {
    case OPTIONS_ITEM_HINTS:
        // Hints flip only when a profile is loaded, but the hover index is reset to -1 either way.
        if (CPlayerProfile* profile = pGame->m_pPlayerProfile) {
            MenuPlaySound(SOUND_MENU_CONFIRM);
            profile->m_hintsOn = profile->m_hintsOn ? 0 : 1;
            m_pItems[1].text = GetString(profile->m_hintsOn ? OPTIONS_ITEM_HINTS : OPTIONS_LABEL_HINTS_OFF);
        }
        m_nCrtHover = -1;
        break;
    case OPTIONS_ITEM_JOYSTICK:
        MenuPlaySound(SOUND_MENU_CONFIRM);
        // The setting flips only when idle, yet the joystick is given the current value on every
        // call, so a call in another state reapplies the unchanged setting.
        if (m_nMenuState == MAIN_MENU_IDLE) {
            ToggleJoystickSnapping(pGame, m_pItems[2]);
            m_nCrtHover = -1;
        }
        if (pGame->m_pInputJoystick)
            pGame->m_pInputJoystick->EnableSnapping(pGame->m_joyBehaviour != 0);
        break;
    case OPTIONS_ITEM_SOUNDS:
        if (m_nMenuState == MAIN_MENU_IDLE) {
            gxMainMenu::DoAction(id, flags);
        } else {
            // Pushed with true, so the sounds screen stops all sounds when it is destroyed.
            pGame->PushState(new GS_OptionsSounds(true));
            m_nCrtHover = -1;
        }
        break;
    default:
        break;
    }
}
