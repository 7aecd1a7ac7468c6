/*
 * Lists the three difficulties. Hard stays locked unless cheats are on or the profile has unlocked
 * it; keys step over locked items, and the mouse hovers only on unflagged ones. DoAction either
 * stores the selection index as the profile's difficulty and leaves the list open (settings mode),
 * or clears the campaign, sets the first level and mission and hands over to the intro cutscene.
 * Render draws each item itself, except while the menu is opening or dispatching, when gxMainMenu
 * draws them.
 */
#include "menu/GS_ChooseDifficulty.h"

#include "Level/Level.h"
#include "menu/GS_VideoCutscene.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
// Keys skip every item with a flag: locked difficulties as well as disabled ones.
const u32 ANY_ITEM_FLAG = 0xFFFFFFFFu;
// Four rectangles: one per difficulty plus back.
enum { RECT_CAPACITY = 4, LIST_TOP = 122 };
// Label string ids also serve as item ids and rectangle ids, so a rectangle id found in
// OnMouseEnter matches its item by id, and DoAction checks ids against these labels.
const int DIFFICULTY_LABELS[DIFFICULTY_COUNT] = {DIFFICULTY_EASY_LABEL, DIFFICULTY_NORMAL_LABEL, DIFFICULTY_HARD_LABEL};
} // namespace

GS_ChooseDifficulty::GS_ChooseDifficulty(u16* szTitle, bool bFromOptions) : m_bFromOptionsMenu(bFromOptions)
{
    m_szMenuTitle = szTitle;
}

int GS_ChooseDifficulty::Create()
{
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    if (CreateItems(DIFFICULTY_COUNT) != 0)
        return -1;
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    // With no profile and cheats off, hard stays locked.
    bool hardOpen = pGame->g_cheatsEnabled || (profile && profile->IsHardModeUnlocked());
    for (int i = 0; i < DIFFICULTY_COUNT; ++i) {
        m_pItems[i].id = (u32)DIFFICULTY_LABELS[i];
        m_pItems[i].text = GetString(DIFFICULTY_LABELS[i]);
        // Added with zero size here. Create then calls Resume, whose LayOutList(LIST_TOP) runs
        // once every item and rectangle exists.
        AddRectangle(DIFFICULTY_LABELS[i], 0, 0, 0, 0);
    }
    // Only hard can be locked; index 2 is hard by DIFFICULTY_LABELS' order.
    if (!hardOpen)
        m_pItems[2].flags = MENU_ITEM_LOCKED;
    if (!AddRectangle(RECT_ID_BACK, BACK_RECT_X, BACK_RECT_Y, BACK_RECT_W, BACK_RECT_H))
        return -20;
    Resume();
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    return 0;
}

void GS_ChooseDifficulty::Resume()
{
    LayOutList(LIST_TOP);
    gxMainMenu::Resume();
}

void GS_ChooseDifficulty::OnMenuUp()
{
    // Steps over any item with nonzero flags, so with hard locked a step down from normal does not
    // land on hard.
    StepSelection(-1, ANY_ITEM_FLAG);
}

void GS_ChooseDifficulty::OnMenuDown()
{
    StepSelection(1, ANY_ITEM_FLAG);
}

void GS_ChooseDifficulty::OnMouseEnter(int rectId, bool pressed)
{
    for (int i = 0; i < m_nItems; ++i) {
        // Matches the item by id. A flagged item, locked or disabled, ends the search without
        // taking the hover.
        if ((int)m_pItems[i].id == rectId) {
            if (m_pItems[i].flags == 0)
                m_nCrtHover = i;
            return;
        }
    }
}

void GS_ChooseDifficulty::OnMouseAction(int rectId)
{
    if (rectId == RECT_ID_BACK) {
        MenuPlaySound(SOUND_MENU_BACK);
        OnBack();
        return;
    }
    gxMainMenu::OnMouseAction(rectId);
}

void GS_ChooseDifficulty::DoAction(int id, int flags)
{
    // Does nothing for a selection outside the list or for a locked item.
    if (m_nCrtSelection < 0 || m_nCrtSelection >= m_nItems || (m_pItems[m_nCrtSelection].flags & MENU_ITEM_LOCKED))
        return;
    // Only the three difficulty ids act; any other id returns before the confirm sound plays.
    if (id != DIFFICULTY_EASY_LABEL && id != DIFFICULTY_NORMAL_LABEL && id != DIFFICULTY_HARD_LABEL)
        return;
    MenuPlaySound(SOUND_MENU_CONFIRM);
    CPlayerProfile* profile = pGame->m_pPlayerProfile;
    if (!profile)
        return;
    if (m_bFromOptionsMenu) {
        // The selection index is the difficulty: 0 easy, 1 normal, 2 hard, by the list's order. In
        // settings mode the list stays open.
        profile->m_nDifficulty = (u8)m_nCrtSelection;
        return;
    }
    // The difficulty is written after Clear(false), so it survives whatever Clear resets.
    profile->Clear(false);
    pGame->nCurrentLevel = 1;
    pGame->nCurrentMission = 0;
    profile->m_nDifficulty = (u8)m_nCrtSelection;
    // The opening movie leads into the first mission.
    if (Level* level = pGame->pLevel) {
        level->m_nextLevel = 1;
        level->m_nextMission = 0;
    }
    pGame->ChangeState(new GS_VideoCutscene("game_intro_ds", SOUND_INTRO_MUSIC, -1));
}

void GS_ChooseDifficulty::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    MenuDrawString(FONT_TITLE, m_szMenuTitle, TITLE_X, TITLE_Y, ANCHOR_HCENTER);
    // While the menu is opening or dispatching, gxMainMenu draws the items over the title and
    // frames already painted above.
    if (m_nMenuState == MAIN_MENU_OPENING || m_nMenuState == MAIN_MENU_DISPATCH) {
        gxMainMenu::Render();
        return;
    }
    Sprite* sheet = MenuSprite(SLOT_MENU_SHEET);
    // Gives -1 when there is no profile; that matches no index, so no item is lit as current.
    int difficulty = pGame->m_pPlayerProfile ? pGame->m_pPlayerProfile->m_nDifficulty : -1;
    for (int i = 0; i < m_nItems; ++i) {
        const TMenuItem& item = m_pItems[i];
        RectEntry* r = ItemRect(i);
        if (!r || (item.flags & MENU_ITEM_DISABLED))
            continue;
        // The label is centred on its box, one pixel higher.
        int labelY = r->y1 + r->Height() / 2 - 1;
        if (i == m_nCrtHover) {
            // The hovered item is drawn lit only when HoverLitThisStep says so; otherwise
            // DrawEndMenuAnim draws it.
            if (HoverLitThisStep()) {
                MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX_LIT, r->x1, r->y1);
                MenuDrawString(FONT_ITEM, item.text, LIST_LABEL_X, labelY, ANCHOR_VCENTER);
            } else {
                DrawEndMenuAnim();
            }
        } else if (item.flags & MENU_ITEM_LOCKED) {
            if (sheet)
                sheet->SetAlpha(ALPHA_GREYED_BOX);
            MenuPaintFrame(SLOT_MENU_SHEET, FRAME_ITEM_BOX, r->x1, r->y1);
            if (sheet)
                sheet->SetAlpha(ALPHA_OPAQUE);
            MenuDrawString(FONT_ITEM, item.text, LIST_LABEL_X, labelY, ANCHOR_VCENTER, ALPHA_GREYED_TEXT);
        } else {
            // Only in settings mode is the stored difficulty lit, so the list shows the current
            // choice.
            bool current = m_bFromOptionsMenu && i == difficulty;
            MenuPaintFrame(SLOT_MENU_SHEET, current ? FRAME_ITEM_BOX_LIT : FRAME_ITEM_BOX, r->x1, r->y1);
            MenuDrawString(FONT_ITEM, item.text, LIST_LABEL_X, labelY, ANCHOR_VCENTER);
        }
    }
    PaintSoftButtons();
}
