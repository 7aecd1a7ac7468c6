/*
 * Runs the title screen. Create prepares the more-games menu, measures the smoke strip and builds
 * three list entries with icons and three corner rectangles, and Resume relabels, greys and
 * positions the rows. Each Update runs the base menu unless the exit prompt is up, and advances
 * fade_timer so that the options or more-games state is pushed a few frames after its button is
 * tapped. Render scrolls the smoke and then draws either the prompt or the list, corner buttons
 * and logo. Both input paths, OnMouseAction for rectangles and DoAction for entries, are ignored
 * while fade_timer or exitButtonTimer is running.
 */
#include "menu/GS_MainMenu.h"

#include "GameStates/GS_LoadLevel.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "Storage/StorageMgr.h"
#include "common/StringManager.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_MissionMenu.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/KivMenu.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "src/Quorvans_Delmar.h"

// A global, so it outlives any one title-screen object. OpenExitPrompt sets it and the prompt's no
// button clears it.
int ExitConfirmation = 0;

namespace {
enum {
    // Three entries plus options, more games and exit come from Create, and yes and no from
    // OpenExitPrompt: 8 in all.
    RECT_CAPACITY = 8,
    ITEM_COUNT = 3,
    ITEM_X = 199,
    ITEM_W = 226,
    ICON_X = 224,
    LABEL_X = 242,
    // fade_timer starts at 1 on a tap and grows once per Update. It passes 4 when it reaches 5,
    // four updates later, and the state is pushed then.
    CORNER_WAIT = 4,
    SMOKE_STEP = 2,
    PROMPT_Y = 175,
    PROMPT_YES_X = 160,
    PROMPT_NO_X = 320,
    FRAME_PLAY_BOX = 66,
    FRAME_PLAY_BOX_LIT = 67,
    FRAME_LOGO_FIRST = 68,
    FRAME_EXIT = 92,
    FRAME_EXIT_PRESSED = 91,
    FRAME_OPTIONS = 49,
    FRAME_OPTIONS_PRESSED = 50,
    FRAME_MORE_GAMES = 51,
    FRAME_MORE_GAMES_PRESSED = 52,
    STRING_EXIT_QUESTION = 1160,
    STRING_YES = 1050,
    STRING_NO = 1051,
    STRING_NEW_GAME_TITLE = 86,
    PROMPT_BAND_COLOR = 0x55000000,
    // Flash frames before a menu push and after the play entry.
    FLASH_OPTIONS = 4,
    FLASH_PLAY = 6,
};

// id is both the string id and the rectangle id. icon is a sheet frame index kept in the item's
// value. y and h are the row's position and height.
struct MainItem {
    int id;
    int icon;
    int y;
    int h;
};
const MainItem MAIN_ITEMS[ITEM_COUNT] = {
    {MAIN_ITEM_PLAY, 9, 142, 41},
    {MAIN_ITEM_COMBAT_MOVIES, 6, 197, 37},
    {MAIN_ITEM_MISSIONS, 7, 242, 37},
};
} // namespace

GS_MainMenu::GS_MainMenu() : x_offset_smoke(0), x_max_smoke(0), fade_timer(0), fade_option_selected(0), exitButtonTimer(0) {}

int GS_MainMenu::Create()
{
    // Distinct failure codes: -11 rectangles, -1 items, -6 an entry's rectangle, -20 options, -21
    // more games.
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    KivMenu::initKiv();
    fade_timer = 0;
    int rc[4];
    MenuFrameRect(SLOT_TITLE_SMOKE, 0, rc);
    // The width of the smoke frame sets how far the strip scrolls before it wraps.
    x_max_smoke = rc[2] - rc[0];
    x_offset_smoke = 0;
    if (CreateItems(ITEM_COUNT) != 0)
        return -1;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = MAIN_ITEMS[i].id;
        m_pItems[i].value = MAIN_ITEMS[i].icon;
        // Entries start with zero size; Resume gives them their rows.
        if (!AddRectangle(MAIN_ITEMS[i].id, 0, 0, 0, 0))
            return -6;
    }
    if (!AddRectangle(MAIN_RECT_OPTIONS, 0, 250, 70, 70))
        return -20;
    if (!AddRectangle(MAIN_RECT_MORE_GAMES, 410, 265, 70, 55))
        return -21;
    Resume();
    // Selection is put before the first entry so that the step down starts from there.
    m_nCrtSelection = -1;
    OnMenuDown();
    // The exit corner is added last, after the rows exist.
    AddRectangle(MAIN_RECT_EXIT, 440, 0, 40, 40);
    return 0;
}

void GS_MainMenu::RefreshItemFlags()
{
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    bool noMovie = true, noLevel = true;
    if (profile) {
        // Combat movies are greyed while no movie is unlocked (index 0 or below). Missions are
        // greyed while pack 0 has 3 or fewer items or no level is unlocked. Without a profile both
        // stay greyed; for example, a pack size of 4 with unlocked level 0 enables missions.
        profile->RefreshLastUnlockedCombatMovie();
        noMovie = profile->m_lastUnlockedCombatMovie <= 0;
        int packSize = pGame->pStoreManager ? pGame->pStoreManager->PackSize(0) : 0;
        noLevel = packSize <= 3 || profile->GetUnlockedLevel() < 0;
    }
    auto setDisabled = [](TMenuItem& item, bool disabled) {
        // Sets or clears only the disabled bit and keeps the other flags.
        item.flags = disabled ? (item.flags | MENU_ITEM_DISABLED) : (item.flags & ~(u32)MENU_ITEM_DISABLED);
    };
    // Indices 1 and 2 follow the order of MAIN_ITEMS; the play entry is never greyed here.
    setDisabled(m_pItems[1], noMovie);
    setDisabled(m_pItems[2], noLevel);
}

void GS_MainMenu::Resume()
{
    // Entries flagged as raw labels keep the text they already have.
    for (int i = 0; i < m_nItems; ++i)
        if (!(m_pItems[i].flags & MENU_ITEM_RAW_LABEL))
            m_pItems[i].text = GetString((int)m_pItems[i].id);
    RefreshItemFlags();
    // Rows are given their geometry on every Resume, which also undoes the zero sizes set by
    // OpenExitPrompt.
    for (int i = 0; i < ITEM_COUNT; ++i)
        AdjustRectangle(MAIN_ITEMS[i].id, ITEM_X, MAIN_ITEMS[i].y, ITEM_W, MAIN_ITEMS[i].h);
    gxMainMenu::Resume();
}

void GS_MainMenu::Update()
{
    // While the prompt is up the list gets no base update, but fade_timer still counts.
    if (!ExitConfirmation)
        gxMainMenu::Update();
    if (fade_timer > 0)
        ++fade_timer;
    if (fade_timer > CORNER_WAIT) {
        fade_timer = 0;
        // Any other fade_option_selected pushes nothing, and the timer is simply reset.
        if (fade_option_selected == MAIN_RECT_OPTIONS)
            pGame->PushState(new GS_OptionsMenu());
        else if (fade_option_selected == MAIN_RECT_MORE_GAMES)
            pGame->PushState(new KivMenu());
    }
}

void GS_MainMenu::Render()
{
    Sprite* background = MenuSprite(SLOT_TITLE_BACKGROUND);
    Sprite* smoke = MenuSprite(SLOT_TITLE_SMOKE);
    // Nothing is drawn this frame if either title sprite is missing.
    if (!background || !smoke)
        return;
    if (m_nMenuState == MAIN_MENU_IDLE)
        MenuKeepMusic(SOUND_TITLE_MUSIC);
    background->PaintFrame(0, 0, 0, 0);
    smoke->PaintFrame(0, x_offset_smoke, 0, 0);
    // Smoke wraps seamlessly. A copy drawn at offset o is followed by the offset dropping to o-2,
    // so next+2 equals o plus the width: the second copy starts exactly where the first ends. With
    // a width of 480 the offset resets to 0 once it reaches -480.
    x_offset_smoke -= SMOKE_STEP;
    int next = x_offset_smoke + x_max_smoke;
    if (next >= 0 && next <= 480)
        smoke->PaintFrame(0, next + SMOKE_STEP, 0, 0);
    // Frames 1 and 2 of the background are layered over the smoke.
    background->PaintFrame(1, 0, 0, 0);
    background->PaintFrame(2, 0, 0, 0);
    if (x_offset_smoke <= -x_max_smoke)
        x_offset_smoke = 0;

    // The prompt replaces the list, corner buttons and logo, while the smoke keeps moving.
    if (ExitConfirmation) {
        PaintExitPrompt();
        return;
    }
    int px = CTouchPad::GetX(0), py = CTouchPad::GetY(0);
    MenuPaintFrame(SLOT_MENU_SHEET, IsInRect(MAIN_RECT_EXIT, px, py) ? FRAME_EXIT_PRESSED : FRAME_EXIT, 440, 0);
    // The no button set this timer. On the next Render the menu is rebuilt, with hover cleared and
    // rows restored by Resume, and nothing else is drawn that frame.
    if (exitButtonTimer == 1) {
        ReinitMenu();
        m_nCrtHover = -1;
        fade_timer = 0;
        exitButtonTimer = 0;
        Resume();
        return;
    }
    exitButtonTimer = 0;

    // Opening and dispatch use the base animation; every other state uses this class's list
    // painter.
    if (m_nMenuState == MAIN_MENU_OPENING || m_nMenuState == MAIN_MENU_DISPATCH)
        gxMainMenu::Render();
    else
        PaintItems();

    if (RectEntry* options = FindRect(MAIN_RECT_OPTIONS)) {
        bool in = px >= options->x1 && px <= options->x2 && py >= options->y1 && py <= options->y2;
        MenuPaintFrame(SLOT_MENU_SHEET, in ? FRAME_OPTIONS_PRESSED : FRAME_OPTIONS, options->x1, options->y1);
    }
    MenuPaintFrame(SLOT_MENU_SHEET, IsInRect(MAIN_RECT_MORE_GAMES, px, py) ? FRAME_MORE_GAMES_PRESSED : FRAME_MORE_GAMES,
                   480, 320);
    int lang = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : 0;
    // An out-of-range language falls back to 0. Logo frames are consecutive, so language 2 uses
    // frame 70.
    if (lang < 0 || lang >= StringManager::NUM_LANGUAGES)
        lang = 0;
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_LOGO_FIRST + lang, 0, 0);
}

void GS_MainMenu::PaintItems()
{
    Sprite* sheet = MenuSprite(SLOT_MENU_SHEET);
    for (int i = 0; i < m_nItems; ++i) {
        RectEntry* r = ItemRect(i);
        if (!r)
            continue;
        const TMenuItem& item = m_pItems[i];
        int cy = r->y1 + r->Height() / 2;
        bool raw = (item.flags & MENU_ITEM_RAW_LABEL) != 0;
        // The hovered row blinks between its lit box and the end-menu animation, and its icon is
        // drawn in both cases.
        if (i == m_nCrtHover) {
            if (HoverLitThisStep()) {
                // The play row, the first entry, has its own box frames because it is taller (41
                // against 37).
                MenuPaintFrame(SLOT_MENU_SHEET, i == 0 ? (int)FRAME_PLAY_BOX_LIT : (int)FRAME_ITEM_BOX_LIT, r->x1, r->y1);
                if (!raw)
                    MenuDrawString(FONT_ITEM, item.text, LABEL_X, cy - 1, ANCHOR_VCENTER);
            } else {
                DrawEndMenuAnim();
            }
            MenuPaintFrame(SLOT_MENU_SHEET, item.value, ICON_X, cy);
            continue;
        }
        bool greyed = (item.flags & MENU_ITEM_DISABLED) != 0;
        // The box and icon of a greyed entry are drawn with the sheet's greyed alpha, and its text
        // with the greyed text alpha. Alpha goes back to opaque after each draw so that the next
        // row is not dimmed.
        if (sheet && greyed)
            sheet->SetAlpha(ALPHA_GREYED_BOX);
        MenuPaintFrame(SLOT_MENU_SHEET, i == 0 ? (int)FRAME_PLAY_BOX : (int)FRAME_ITEM_BOX, r->x1, r->y1);
        if (sheet)
            sheet->SetAlpha(ALPHA_OPAQUE);
        if (!raw)
            MenuDrawString(FONT_ITEM, item.text, LABEL_X, cy - 1, ANCHOR_VCENTER, greyed ? ALPHA_GREYED_TEXT : ALPHA_OPAQUE);
        if (sheet && greyed)
            sheet->SetAlpha(ALPHA_GREYED_BOX);
        MenuPaintFrame(SLOT_MENU_SHEET, item.value, ICON_X, cy);
        if (sheet)
            sheet->SetAlpha(ALPHA_OPAQUE);
    }
}

void GS_MainMenu::PaintExitPrompt()
{
    // The translucent band is drawn only when the 3D library exists; the colour is then set back
    // to white.
    if (g_lib3DGL) {
        g_lib3DGL->setColor(PROMPT_BAND_COLOR);
        g_lib3DGL->fillRect(0, 115, 480, 50);
        g_lib3DGL->setColor(0xFFFFFFFF);
    }
    MenuDrawString(FONT_ITEM, GetString(STRING_EXIT_QUESTION), 240, 140, ANCHOR_HCENTER | ANCHOR_VCENTER);
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_DIALOG_BUTTON, rc);
    // cx and cy are the middle of the dialog button frame; the buttons are drawn at cx plus each
    // button's x.
    int cx = (rc[0] + rc[2]) / 2, cy = (rc[1] + rc[3]) / 2;
    RectEntry* last = GetLastRect();
    // A button is lit when the rectangle GetLastRect reports is that button.
    bool yesLit = last && last->id == MAIN_RECT_EXIT_YES;
    bool noLit = last && last->id == MAIN_RECT_EXIT_NO;
    // The button art is drawn mirrored, which centres it on its rectangle.
    MenuPaintFrame(SLOT_MENU_SHEET, yesLit ? FRAME_DIALOG_BUTTON_LIT : FRAME_DIALOG_BUTTON, cx + PROMPT_YES_X, PROMPT_Y,
                   0x11);
    MenuPaintFrame(SLOT_MENU_SHEET, noLit ? FRAME_DIALOG_BUTTON_LIT : FRAME_DIALOG_BUTTON, cx + PROMPT_NO_X, PROMPT_Y,
                   0x11);
    // Labels sit at the fixed yes and no x positions, level with the middle of the buttons.
    MenuDrawString(FONT_ITEM, GetString(STRING_YES), PROMPT_YES_X, cy + PROMPT_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    MenuDrawString(FONT_ITEM, GetString(STRING_NO), PROMPT_NO_X, cy + PROMPT_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
}

void GS_MainMenu::OpenExitPrompt()
{
    ExitConfirmation = 1;
    // List rectangles are reduced to zero size so that taps cannot reach the list under the
    // prompt.
    for (int i = 0; i < ITEM_COUNT; ++i)
        AdjustRectangle(MAIN_ITEMS[i].id, 0, 0, 0, 0);
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_DIALOG_BUTTON, rc);
    int w = rc[2], h = rc[3];
    // Once added the two buttons stay; a later prompt uses them again.
    if (!FindRect(MAIN_RECT_EXIT_YES))
        AddRectangle(MAIN_RECT_EXIT_YES, PROMPT_YES_X - w / 2, PROMPT_Y, w, h);
    if (!FindRect(MAIN_RECT_EXIT_NO))
        AddRectangle(MAIN_RECT_EXIT_NO, PROMPT_NO_X - w / 2, PROMPT_Y, w, h);
}

void GS_MainMenu::OnMouseAction(int rectId)
{
    // Input is ignored during a corner-button delay or a pending rebuild.
    if (fade_timer > 0 || exitButtonTimer > 0)
        return;
    if (ExitConfirmation) {
        // Yes exits and starts the timer. No clears the prompt flag and arms the rebuild in
        // Render. The tap is still passed to the base handler.
        if (rectId == MAIN_RECT_EXIT_YES) {
            ExitGame();
            fade_timer = 1;
        } else if (rectId == MAIN_RECT_EXIT_NO) {
            exitButtonTimer = 1;
            ExitConfirmation = 0;
            fade_timer = 1;
        }
        gxMenu::OnMouseAction(rectId);
        return;
    }
    switch (rectId) {
    case MAIN_RECT_OPTIONS:
        MenuPlaySound(SOUND_MENU_CONFIRM);
        fade_option_selected = MAIN_RECT_OPTIONS;
        // Options get a flash of 4 frames; the actual push waits for Update. This case returns
        // without calling the base handler, unlike more games.
        pGame->StartFade(FLASH_OPTIONS);
        fade_timer = 1;
        return;
    case MAIN_RECT_MORE_GAMES:
        MenuPlaySound(SOUND_MENU_CONFIRM);
        fade_option_selected = MAIN_RECT_MORE_GAMES;
        fade_timer = 1;
        break;
    case MAIN_RECT_EXIT:
        OpenExitPrompt();
        break;
    default:
        break;
    }
    gxMenu::OnMouseAction(rectId);
}

bool GS_MainMenu::IsCampaignContinuable()
{
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    if (!profile)
        return false;
    if (profile->CanContinue())
        return true;
    // Without an explicit continue point, the campaign counts as continuable only when pack 0 has
    // more than 3 items and the profile has a campaign in progress.
    return pGame->pStoreManager && pGame->pStoreManager->PackSize(0) > 3 && profile->IsCampaignInProgress();
}

void GS_MainMenu::ContinueCampaign()
{
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    if (!profile)
        return;
    // Level and mission are taken from the profile before loading restores the checkpoint.
    pGame->nCurrentLevel = profile->GetContinueLevel();
    pGame->nCurrentMission = profile->GetContinueMission();
    pGame->StartLevelLoad_RestoreFromCheckpoint(0);
    pGame->PushState(new GS_LoadLevel(true, 0, false, true));
}

void GS_MainMenu::DoAction(int id, int flags)
{
    if (fade_timer > 0 || exitButtonTimer > 0)
        return;
    // While the prompt is up, only yes and no act; every other id is ignored.
    if (ExitConfirmation) {
        if (id == MAIN_RECT_EXIT_YES) {
            ExitGame();
        } else if (id == MAIN_RECT_EXIT_NO) {
            exitButtonTimer = 1;
            ExitConfirmation = 0;
        }
        return;
    }
    // The first call, while idle, lets the base class handle the entry and adds a fade: a screen
    // fade when play can continue, otherwise a flash of 6 frames. The real action runs on a later
    // call, after the menu has left idle.
    if (m_nMenuState == MAIN_MENU_IDLE) {
        gxMainMenu::DoAction(id, flags);
        CPlayerProfile* profile = pGame->m_pPlayerProfile;
        if (id == MAIN_ITEM_PLAY && profile && profile->CanContinue())
            pGame->InitFadeScreen(1, 0, 1, 2);
        else
            pGame->StartFade(FLASH_PLAY);
        return;
    }
    switch (id) {
    case MAIN_ITEM_PLAY:
        // Play continues the campaign when it can; otherwise it starts the new-game difficulty
        // choice.
        if (IsCampaignContinuable())
            ContinueCampaign();
        else
            pGame->PushState(new GS_ChooseDifficulty(GetString(STRING_NEW_GAME_TITLE), false));
        break;
    case MAIN_RECT_EXIT:
        OpenExitPrompt();
        break;
    case MAIN_ACTION_CONFIRM_NEW_GAME:
        // The new-game confirmation is shown only when there is a campaign it would replace.
        if (IsCampaignContinuable())
            pGame->PushState(new GS_Confirm_NewGame());
        else
            pGame->PushState(new GS_ChooseDifficulty(GetString(STRING_NEW_GAME_TITLE), false));
        break;
    case MAIN_ACTION_CONTINUE:
        ContinueCampaign();
        break;
    case MAIN_RECT_OPTIONS:
        pGame->PushState(new GS_OptionsMenu());
        break;
    case MAIN_ITEM_COMBAT_MOVIES:
        pGame->PushState(new CombatTutorial(0, 0));
        break;
    case MAIN_ITEM_MISSIONS:
        pGame->PushState(new GS_MissionMenu());
        break;
    default:
        break;
    }
}
