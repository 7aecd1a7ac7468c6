/*
 * Shows mission selection as one page per level, with a picture, a name and a row of mission
 * buttons. Arrows or a horizontal swipe change the page. The new page starts offset by 480 in
 * xscroll and eases back to 0 over stepscroll Render calls, while the neighbouring page is drawn
 * beside it. Create flags each level's entry from the profile's next level and adds the back and
 * arrow rectangles plus two rows of zero-sized button rectangles, which AdjustMissionsRectangles
 * lays out on every frame. Touch handlers try a swipe first and fall back to gxMenu. Tapping an
 * open mission loads it through DoAction.
 */
#include "menu/GS_MissionMenu.h"

#include "GameStates/GS_LoadLevel.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameSprites.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "osp/Io.h"

namespace {
enum {
    RECT_CAPACITY = 13,
    SLOT_LEVEL_PICTURES = 22,
    FRAME_PICTURE_FRAME = 13,
    FRAME_MISSION_BUTTON = 58,
    FRAME_MISSION_BUTTON_PRESSED = 59,
    FRAME_LEFT_ARROW = 19,
    FRAME_RIGHT_ARROW = 21,
    STRING_TITLE = 1038,
    STRING_LEVEL_LABEL = 1071,
    STRING_LEVEL_NAME = 1086,
    BUTTON_GAP = 15,
    BUTTON_Y = 238,
    PICTURE_Y = 150,
    NAME_Y = 72,
    ARROW_SIZE = 42,
    BAND_TOP = 86,       // exclusive
    BAND_BOTTOM = 213,   // inclusive
    MAX_DIM = 30,        // percent
    LABEL_LENGTH = 6,
};
} // namespace

// Picks the page beside the current one during a slide: the previous page when xscroll is
// positive, the next when negative, with wraparound. With count 3, selection 0 and a positive
// xscroll give 2, and selection 2 with a negative xscroll gives 0. An xscroll of 0 gives -1.
int getNeighbouringMissionpack(int xscroll, int selection, int count)
{
    if (xscroll > 0)
        return selection - 1 < 0 ? count - 1 : selection - 1;
    if (xscroll < 0)
        return selection + 1 >= count ? 0 : selection + 1;
    return -1;
}

GS_MissionMenu::GS_MissionMenu()
    : gxMenu(0), m_nPrevSel(0), m_nTransitionStep(0), m_nArrowCnt(0), m_selectedMission(-1), xscroll(0), xoffset(-1),
      xinit(0), xend(0), xcurrent(0), stepscroll(0), doScroll(false), x_arrow_offset(0), x_arrow_direction(1),
      m_nLevelsInData(MISSION_MENU_LEVELS)
{
}

// Levels 3, 4, 5, 10, 11 and 12 use fixed counts, other levels from 0 to 13 read NUMBER_MISSIONS,
// and any other level has 0 missions.
int GS_MissionMenu::GetNumMissions(int level)
{
    switch (level) {
    case 3:
        return 3;
    case 4:
    case 5:
    case 12:
        return 2;
    case 10:
    case 11:
        return 1;
    default:
        return level >= 0 && level < 14 ? NUMBER_MISSIONS[level] : 0;
    }
}

int GS_MissionMenu::CountLevelsInData()
{
    int count = 0;
    // Counts level files from index 1 up and stops at the first missing one: with files 1, 2 and 3
    // present and 4 missing it returns 3.
    while (g_pGame && count < MISSION_MENU_LEVELS && Osp::Io::GameFileExists(g_pGame->levelsFileName[count + 1]))
        ++count;
    return count;
}

int GS_MissionMenu::NextLevel() const
{
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    const int next = profile ? profile->GetNextLevel() : 1;
    // The profile's next level is capped at the number of levels found, and capped at 1 when fewer
    // than two were found. A next level of 5 with 3 levels found gives 3; with no profile the
    // result is 1.
    const int last = m_nLevelsInData > 1 ? m_nLevelsInData : 1;
    return next < last ? next : last;
}

bool GS_MissionMenu::IsMissionOpen(int level, int mission)
{
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    if (!profile)
        return false;
    int next = profile->GetNextLevel();
    // Earlier levels are fully open, and the next level only up to its next mission. With next
    // level 2 and next mission 1, missions 0 and 1 of level 2 are open and mission 2 is not.
    // Without a profile nothing is open.
    return level < next || (level == next && mission <= profile->GetNextMission());
}

int GS_MissionMenu::Create()
{
    doScroll = false;
    if (CreateItems(MISSION_MENU_LEVELS) != 0)
        return -2;
    m_nLevelsInData = CountLevelsInData();
    int next = NextLevel();
    for (int i = 0; i < MISSION_MENU_LEVELS; ++i) {
        m_pItems[i] = TMenuItem();
        m_pItems[i].id = i;
        m_pItems[i].text = GetString(STRING_LEVEL_LABEL + i);
        m_pItems[i].value = STRING_LEVEL_NAME + i;
        // Entry i stands for level i+1. With a next level of 3, entries 0 to 2 are enabled and the
        // rest are disabled.
        m_pItems[i].flags = i + 1 > next ? MENU_ITEM_DISABLED : 0;
    }
    m_nCrtSelection = 0;
    m_nPrevSel = 0;
    m_nTransitionStep = 0;
    if (!AddRectangle(MISSION_RECT_BACK, 20, 280, 100, 40))
        return -20;
    if (!AddRectangle(MISSION_RECT_PREVIOUS, 20, 160, ARROW_SIZE, ARROW_SIZE))
        return -21;
    if (!AddRectangle(MISSION_RECT_NEXT, 418, 160, ARROW_SIZE, ARROW_SIZE))
        return -22;
    // Twice a row's worth, so two rows can be laid out during a slide. Failure codes count down
    // from -25, so button 3 gives -28.
    for (int i = 0; i < 2 * MISSION_MENU_MAX_BUTTONS; ++i)
        if (!AddRectangle(MISSION_RECT_BUTTON + i, 0, 0, 0, 0))
            return -25 - i;
    m_selectedMission = -1;
    xoffset = -1;
    xscroll = 0;
    x_arrow_offset = 0;
    x_arrow_direction = 1;
    // Rendering here lays out the mission button rectangles before the first tap arrives.
    Render();
    return 0;
}

void GS_MissionMenu::OnMenuUp()
{
    MenuPlayClick();
    StepSelection(-1);
}

void GS_MissionMenu::OnMenuDown()
{
    MenuPlayClick();
    StepSelection(1);
}

void GS_MissionMenu::DoAction(int id, int flags)
{
    // The select key before any mission button was tapped picks nothing.
    int level = m_nCrtSelection + 1;
    // The mission is checked again here, since the select key can also reach this method.
    if (m_selectedMission < 0 || !IsMissionOpen(level, m_selectedMission))
        return;
    MenuPlaySound(SOUND_MENU_CONFIRM);
    pGame->nCurrentLevel = level;
    pGame->nCurrentMission = m_selectedMission;
    pGame->StartLevelLoad(level, m_selectedMission);
    // The loading state replaces this menu instead of being pushed above it.
    pGame->ChangeState(new GS_LoadLevel(true, 0, false, true));
}

void GS_MissionMenu::OnBack()
{
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

// Worked slide, assuming 4 steps: xscroll -480 moves by 120 on each Render, through -360, -240 and
// -120, and reaches 0, since every step divides the distance left by the steps left.
void GS_MissionMenu::SlidePage(int offset)
{
    xinit = 0;
    xscroll += offset;
    xoffset = xscroll;
    xcurrent = 0;
    stepscroll = MISSION_SLIDE_STEPS;
    doScroll = false;
}

void GS_MissionMenu::OnMouseAction(int rectId)
{
    if (rectId == MISSION_RECT_BACK) {
        OnBack();
    } else if (rectId == MISSION_RECT_PREVIOUS || rectId == MISSION_RECT_NEXT) {
        // Arrows do nothing while only one level is reachable or a slide is still running.
        if (NextLevel() <= 1 || stepscroll != 0)
            return;
        if (rectId == MISSION_RECT_PREVIOUS) {
            OnMenuUp();
            SlidePage(-480);
        } else {
            OnMenuDown();
            SlidePage(480);
        }
    } else if (rectId >= MISSION_RECT_BUTTON && rectId < MISSION_RECT_BUTTON + MISSION_MENU_MAX_BUTTONS) {
        // Only the current row's buttons fall in this range; the neighbour row cannot be tapped.
        m_selectedMission = rectId - MISSION_RECT_BUTTON;
        if (IsMissionOpen(m_nCrtSelection + 1, m_selectedMission))
            DoAction(0, 0);
    } else {
        gxMenu::OnMouseAction(rectId);
    }
}

bool GS_MissionMenu::SwipeDown(int x, int y)
{
    RectEntry* l = FindRect(MISSION_RECT_PREVIOUS);
    RectEntry* r = FindRect(MISSION_RECT_NEXT);
    if (NextLevel() <= 1 || !l || !r)
        return false;
    // A swipe must start inside the band below the title and between the arrows. If the left arrow
    // spans 20..62, the bound is (20+62+42)/2 = 62, which is its right edge.
    if (!(y > BAND_TOP && y <= BAND_BOTTOM && x > (l->x1 + l->x2 + ARROW_SIZE) / 2 && x < (r->x1 + r->x2 - ARROW_SIZE) / 2))
        return false;
    doScroll = true;
    xoffset = xinit = xcurrent = x;
    xscroll = 0;
    return true;
}

bool GS_MissionMenu::SwipeDrag(int x)
{
    if (!doScroll)
        return false;
    xcurrent = x;
    // A single step makes the next Render move xscroll the whole way to the finger, so the page
    // tracks the drag.
    stepscroll = 1;
    return true;
}

bool GS_MissionMenu::SwipeUp()
{
    if (!doScroll)
        return false;
    int d = xcurrent - xinit;
    // A drag beyond the threshold changes page. For example, after a drag of +100, xscroll becomes
    // 100-480 = -380 and then eases to 0. A shorter drag resets xcurrent to the start point, and
    // the page eases back to where it began.
    if (d > MISSION_SWIPE_DISTANCE) {
        OnMenuUp();
        xinit = 0;
        xoffset = xscroll = xscroll - 480;
    } else if (d < -MISSION_SWIPE_DISTANCE) {
        OnMenuDown();
        xinit = 0;
        xoffset = xscroll = xscroll + 480;
    }
    xcurrent = xinit;
    stepscroll = MISSION_SLIDE_STEPS;
    doScroll = false;
    return true;
}

void GS_MissionMenu::ProcessOnMouseButtonDown()
{
    // Touches outside the swipe band go to the base handler.
    if (!SwipeDown(CTouchPad::GetX(0), CTouchPad::GetY(0)))
        gxMenu::ProcessOnMouseButtonDown();
}

void GS_MissionMenu::ProcessOnMouseDrag()
{
    if (!SwipeDrag(CTouchPad::GetX(0)))
        gxMenu::ProcessOnMouseDrag();
}

void GS_MissionMenu::ProcessOnMouseButtonUp()
{
    if (!SwipeUp())
        gxMenu::ProcessOnMouseButtonUp();
}

void GS_MissionMenu::Update()
{
    if (m_nTransitionStep != 0) {
        // A running transition counts toward 0 by one per update, and the previous selection
        // follows the current one meanwhile.
        m_nTransitionStep += m_nTransitionStep > 0 ? -1 : 1;
        m_nPrevSel = m_nCrtSelection;
    }
    ++m_nArrowCnt;
    // The back key pops and deletes this state inside the framework's update.
    cGame* game = pGame;
    gxMenu::Update();
    if (game->CurrentState() != this)
        return;
    // Direction of a change: search forward from the old selection for the next enabled entry. If
    // that entry is the new selection the step is -2, otherwise +2. With three entries enabled, 0
    // to 1 gives -2, and 0 to 2 (a wrap backward) gives +2.
    if (m_nCrtSelection != m_nPrevSel && m_nTransitionStep == 0) {
        int after = m_nPrevSel;
        for (int tries = 0; tries < m_nItems; ++tries) {
            after = (after + 1) % m_nItems;
            if (!(m_pItems[after].flags & MENU_ITEM_DISABLED))
                break;
        }
        m_nTransitionStep = m_nCrtSelection == after ? -2 : 2;
    }
    // The arrows bob between 0 and 10 pixels, one pixel per update, and reverse at each end.
    x_arrow_offset += x_arrow_direction;
    if (x_arrow_offset > 10) {
        x_arrow_offset = 10;
        x_arrow_direction = -1;
    } else if (x_arrow_offset < 0) {
        x_arrow_offset = 0;
        x_arrow_direction = 1;
    }
}

void GS_MissionMenu::LayoutRow(int firstId, int level, int base)
{
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_MISSION_BUTTON, rc);
    int w = rc[2], h = rc[3];
    int n = GetNumMissions(level);
    if (n > MISSION_MENU_MAX_BUTTONS)
        n = MISSION_MENU_MAX_BUTTONS;
    // The row is centred on half of base, shifted by xscroll. With 3 buttons 100 wide and base 480
    // the first x is (480-300-30)/2 = 75. Base 1440 centres the row one screen to the right, and
    // -480 one screen to the left.
    int first = xscroll + ((base - n * w - (n - 1) * BUTTON_GAP) >> 1);
    for (int i = 0; i < n; ++i)
        AdjustRectangle(firstId + i, first + i * (w + BUTTON_GAP), BUTTON_Y, w, h);
}

void GS_MissionMenu::AdjustMissionsRectangles()
{
    // Every button is reset to zero size first, so buttons from a previous layout or a longer row
    // cannot be tapped.
    for (int i = 0; i < 2 * MISSION_MENU_MAX_BUTTONS; ++i)
        AdjustRectangle(MISSION_RECT_BUTTON + i, 0, 0, 0, 0);
    LayoutRow(MISSION_RECT_BUTTON, m_nCrtSelection + 1, 480);
    if (xscroll != 0) {
        int neighbour = getNeighbouringMissionpack(xscroll, m_nCrtSelection, NextLevel());
        LayoutRow(MISSION_RECT_NEIGHBOUR, neighbour + 1, xscroll <= 0 ? 1440 : -480);
    }
}

void GS_MissionMenu::RenderSelectionBar()
{
    AdjustMissionsRectangles();
    int level = m_nCrtSelection + 1;
    int n = GetNumMissions(level);
    if (n > MISSION_MENU_MAX_BUTTONS)
        n = MISSION_MENU_MAX_BUTTONS;
    bool touched = CTouchPad::IsPadTouched();
    // With no touch the point is -1,-1, so no button appears pressed.
    int px = touched ? CTouchPad::GetX(0) : -1, py = touched ? CTouchPad::GetY(0) : -1;
    Sprite* sheet = MenuSprite(SLOT_MENU_SHEET);
    Sprite* font = MenuFont(FONT_ITEM);
    u16 label[LABEL_LENGTH + 1];
    auto drawButton = [&](RectEntry* r, int lvl, int mission, bool open) {
        if (!r)
            return;
        // Bounds are strict, and only open buttons show a pressed frame; closed buttons are drawn
        // dimmed.
        bool pressed = open && px > r->x1 && px < r->x2 && py > r->y1 && py < r->y2;
        if (sheet && !open)
            sheet->SetAlpha(ALPHA_GREYED_BOX);
        MenuPaintFrame(SLOT_MENU_SHEET, pressed ? FRAME_MISSION_BUTTON_PRESSED : FRAME_MISSION_BUTTON, r->x1, r->y1);
        if (sheet)
            sheet->SetAlpha(ALPHA_OPAQUE);
        // The label holds at most its first six characters.
        __wsprintf(label, LABEL_LENGTH + 1, "%d - %d", lvl, mission + 1);
        if (font) {
            int w = 0, h = 0;
            font->GetStringSize(label, &w, &h);
            // The label is centred on the button using its measured size; missions are numbered
            // from 1.
            MenuDrawString(FONT_ITEM, label, r->x1 + r->Width() / 2 - w / 2, r->y1 + r->Height() / 2 - h / 2, 0,
                           open ? ALPHA_OPAQUE : ALPHA_GREYED_TEXT);
        }
    };
    for (int i = 0; i < n; ++i)
        drawButton(FindRect(MISSION_RECT_BUTTON + i), level, i, IsMissionOpen(level, i));
    if (xscroll != 0) {
        int neighbour = getNeighbouringMissionpack(xscroll, m_nCrtSelection, NextLevel()) + 1;
        int n2 = GetNumMissions(neighbour);
        for (int i = 0; i < n2 && i < MISSION_MENU_MAX_BUTTONS; ++i)
            drawButton(FindRect(MISSION_RECT_NEIGHBOUR + i), neighbour, i, true);
    }
}

void GS_MissionMenu::Render()
{
    int next = NextLevel();
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(SLOT_SCREEN_BACKGROUND, 0, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(STRING_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (stepscroll > 0) {
        // Easing step: a is the remaining distance divided by the steps left, applied to both
        // xscroll and xoffset.
        int a = (xcurrent - xoffset) / stepscroll;
        xscroll += a;
        xoffset += a;
        --stepscroll;
    }
    int neighbour = getNeighbouringMissionpack(xscroll, m_nCrtSelection, next);
    // The neighbour picture sits one screen right of the current one (xscroll+720) while xscroll
    // is 0 or less, and one screen left otherwise.
    int neighbourX = xscroll <= 0 ? xscroll + 720 : xscroll - 240;
    if (Sprite* pictures = MenuSprite(SLOT_LEVEL_PICTURES)) {
        if (xscroll != 0) {
            int dim = xscroll < 0 ? -xscroll : xscroll;
            if (dim > MAX_DIM)
                dim = MAX_DIM;
            // Dimming is capped at 30 percent: xscroll -480 gives alpha 70*255/100 = 178, and
            // xscroll 10 gives 229.
            pictures->SetAlpha((u8)((100 - dim) * 255 / 100));
        }
        pictures->PaintFrame(m_nCrtSelection, xscroll + 240, PICTURE_Y, 0);
        pictures->PaintFrame(FRAME_PICTURE_FRAME, xscroll + 240, PICTURE_Y, 0);
        if (neighbour >= 0)
            pictures->PaintFrame(neighbour, neighbourX, PICTURE_Y, 0);
        pictures->PaintFrame(FRAME_PICTURE_FRAME, xscroll + 240, PICTURE_Y, 0);
        // Clears the alpha set above for later draws of the picture sprite.
        pictures->ResetBlendColor();
    }
    if (m_nCrtSelection >= 0 && m_nCrtSelection < m_nItems)
        MenuDrawString(FONT_SMALL, GetString(m_pItems[m_nCrtSelection].value), xscroll + 239, NAME_Y,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    RenderSelectionBar();
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    // Arrows appear only when more than one level is reachable, each centred in its rectangle.
    if (next > 1) {
        int rc[4];
        const int arrows[2][2] = {{MISSION_RECT_PREVIOUS, FRAME_LEFT_ARROW}, {MISSION_RECT_NEXT, FRAME_RIGHT_ARROW}};
        for (const auto& a : arrows) {
            RectEntry* r = FindRect(a[0]);
            MenuFrameRect(SLOT_MENU_SHEET, a[1], rc);
            if (r)
                MenuPaintFrame(SLOT_MENU_SHEET, a[1], (r->x1 + r->x2 - rc[2]) >> 1, (r->y1 + r->y2 - rc[3]) >> 1);
        }
    }
    PaintSoftButtons();
}
