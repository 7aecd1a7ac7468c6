/*
 * Runs the pause menu. Create builds one row for each entry in ITEM_IDS, stacks the enabled rows
 * from y 80 down, and places a back button sized from its sprite frame in the bottom-left corner.
 * Input arrives through Update (the start key), OnMouseAction (the back rectangle) and DoAction
 * (the entries). OnBack unwinds to the game and calls DoResume on the state left on top, but only
 * when that state is a run state.
 */
#include "menu/GS_InGameMenu.h"

#include "Game.h"
#include "GameStates/GS_Run.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "LevelDescriptor.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/GS_ConfirmPause.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    NUM_ITEMS = 6,
    NUM_RECTS = 9,
    ITEM_X = 134,
    ITEM_TOP = 80,
    FRAME_BACK_BUTTON = 39,
    STRING_PAUSE_TITLE = 56,
    JUMP_LOCK_FRAMES = 5,
};

// Order here sets the row order. Each id also serves as the entry's string id and its rectangle
// id.
const int ITEM_IDS[NUM_ITEMS] = { PAUSE_ITEM_RESTART, PAUSE_ITEM_RELOAD, PAUSE_ITEM_OPTIONS,
                                  PAUSE_ITEM_HELP, PAUSE_ITEM_MAIN_MENU, PAUSE_ITEM_HIDDEN };
} // namespace

GS_InGameMenu::GS_InGameMenu()
{
    if (pGame)
        pGame->IsInGameMenu = true;
}

GS_InGameMenu::~GS_InGameMenu()
{
    if (pGame)
        pGame->IsInGameMenu = false;
}

int GS_InGameMenu::Create()
{
    // Error codes: -432 when the rectangle store cannot be created, -1 when the items cannot.
    if (!CreateRects(NUM_RECTS))
        return -432;
    if (CreateItems(NUM_ITEMS) != 0)
        return -1;
    for (int i = 0; i < NUM_ITEMS; ++i) {
        m_pItems[i].id = (u32)ITEM_IDS[i];
        m_pItems[i].flags = ITEM_IDS[i] == PAUSE_ITEM_HIDDEN ? MENU_ITEM_DISABLED : 0;
        m_pItems[i].value = 0;
        m_pItems[i].text = GetString(ITEM_IDS[i]);
        // Rectangles start at x 480 with zero size. Only enabled rows are moved and sized below,
        // so the disabled hidden entry keeps a size of zero and cannot be tapped.
        if (!AddRectangle(ITEM_IDS[i], 480, 0, 0, 0))
            return -6;
    }
    int y = ITEM_TOP;
    for (int i = 0; i < NUM_ITEMS; ++i) {
        if (m_pItems[i].flags & MENU_ITEM_DISABLED)
            continue;
        AdjustRectangle(ITEM_IDS[i], ITEM_X, y, LIST_W, LIST_H);
        // With five enabled entries the rows sit at y 80, 80+LIST_STEP, up to 80+4*LIST_STEP.
        y += LIST_STEP;
    }
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_BACK_BUTTON, rc);
    const int w = rc[2] - rc[0], h = rc[3] - rc[1];
    // y is 320 minus the frame's height, so the button's bottom edge lands at y 320.
    if (!AddRectangle(RECT_ID_BACK, 20, 320 - h, w, h))
        return -234;
    SetSelectedItem(0);
    MenuStopAllSounds();
    MenuPlaySound(SOUND_MENU_CONFIRM);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    gxMainMenu::Resume();
    return 0;
}

void GS_InGameMenu::Update()
{
    // The start key closes the menu before the base update can handle the rest of this frame's
    // input.
    if (pGame->_keysPressed & Key_DS_START) {
        OnBack();
        return;
    }
    gxMainMenu::Update();
}

void GS_InGameMenu::Render()
{
    MenuPaintFrame(SLOT_FROZEN_SCENE, 0, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(STRING_PAUSE_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    // The list is drawn here only while idle or closing; other states use the base drawing.
    if (m_nMenuState == MAIN_MENU_IDLE || m_nMenuState == MAIN_MENU_CLOSING) {
        for (int i = 0; i < m_nItems; ++i) {
            RectEntry* r = ItemRect(i);
            if (!r || (m_pItems[i].flags & MENU_ITEM_DISABLED))
                continue;
            const int cy = r->y1 + r->Height() / 2 - 1;
            // On steps where the hovered row is not lit, the end-menu animation is drawn in place
            // of its box, which makes the row blink.
            if (i == m_nCrtHover && !HoverLitThisStep()) {
                DrawEndMenuAnim();
                continue;
            }
            MenuPaintFrame(SLOT_MENU_SHEET, i == m_nCrtHover ? FRAME_ITEM_BOX_LIT : FRAME_ITEM_BOX, r->x1, r->y1);
            // Centred on the entry's box (its rectangle's middle, not the screen's).
            MenuDrawString(FONT_ITEM, m_pItems[i].text, r->x1 + r->Width() / 2, cy, ANCHOR_HCENTER | ANCHOR_VCENTER);
        }
        PaintSoftButtons();
    } else {
        gxMainMenu::Render();
    }
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}

void GS_InGameMenu::OnMouseAction(int rectId)
{
    if (rectId == RECT_ID_BACK) {
        // The flag is cleared before OnBack; the destructor clears it again later.
        pGame->IsInGameMenu = false;
        OnBack();
        return;
    }
    gxMenu::OnMouseAction(rectId);
}

void GS_InGameMenu::DoAction(int id, int flags)
{
    // Captured before any call can change the menu state.
    const bool idle = m_nMenuState == MAIN_MENU_IDLE;
    // Restart and reload clear the flag on both calls, but the pause music is stopped only on the
    // idle call.
    if (id == PAUSE_ITEM_RESTART || id == PAUSE_ITEM_RELOAD) {
        pGame->IsInGameMenu = false;
        if (idle)
            StopSound();
    }
    // While idle the base class handles the entry. The sub-state below is pushed only on a later
    // call, made once the menu has left idle.
    if (idle) {
        gxMainMenu::DoAction(id, flags);
        return;
    }
    switch (id) {
    case PAUSE_ITEM_RESTART:
        pGame->PushState(new GS_Confirm_RestartMission());
        break;
    case PAUSE_ITEM_RELOAD:
        pGame->PushState(new GS_Confirm_ReloadCheckpoint());
        break;
    case PAUSE_ITEM_OPTIONS:
        pGame->PushState(new GS_InGameOptions());
        break;
    case PAUSE_ITEM_HELP:
        pGame->PushState(new GS_HelpMenu(true));
        break;
    case PAUSE_ITEM_MAIN_MENU:
        pGame->PushState(new GS_Confirm_BackToMain());
        break;
    default:
        break;
    }
}

void GS_InGameMenu::StopSound()
{
    LevelDescriptor* desc = pGame->GetLevelDescriptor();
    const int mission = pGame->nCurrentMission;
    // Nothing is stopped when there is no descriptor or sound manager, or the mission lies outside
    // 0..MAX_MISSIONS-1.
    if (!desc || mission < 0 || mission >= LevelDescriptor::MAX_MISSIONS || !pGame->pSoundManager)
        return;
    const int music = desc->levelAudio[mission][LevelDescriptor::AUDIO_PAUSE_SOUND];
    // -1 in the audio row means the mission has no pause sound.
    if (music != -1)
        pGame->pSoundManager->stopSound(music, 0);
}

void GS_InGameMenu::OnBack()
{
    // After the base OnBack, only this cached pointer is used and no member of this object is
    // touched.
    cGame* game = pGame;
    StopSound();
    MenuPlaySound(SOUND_MENU_BACK);
    gxMenu::OnBack();
    if (game->pLevel)
        game->pLevel->m_jumpDisabledTimer = JUMP_LOCK_FRAMES;
    // Asks the game to redraw the minimap once play resumes.
    game->m_NeedsMinimapUpdate = 1;
    gxGameState* top = game->CurrentState();
    // The top state's kind is checked before the static_cast; a state of any other kind is not
    // resumed.
    if (top && top->isKindOf(STATE_KIND_RUN))
        static_cast<GS_Run*>(top)->DoResume();
}
