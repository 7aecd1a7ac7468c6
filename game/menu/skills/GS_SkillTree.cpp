/*
 * Builds the two skill pages as menus. Create makes one item and one rectangle per skill, marking
 * as locked each skill whose bit is clear in the profile's unlocked mask, and adds the back and
 * next rectangles. Update records the selected unlocked skill as visited, which stops its blink,
 * and the shoulder keys switch pages: page A always leads to page B, and page B always leads back
 * to page A. Render paints highlights beneath the page art and lock overlays above it, then the
 * selected skill's text and the buttons.
 */
#include "menu/skills/GS_SkillTree.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/skills/SkillIds.h"

namespace {
enum {
    FRAME_SKILL_POSITIONS = 2,   // slot 76: one module per skill bit
    FRAME_SKILL_SELECTED = 8,
    FRAME_SKILL_LOCKED = 9,
    PAGE_B_FIRST_SKILL = 11,
    PAGE_TITLE_X = 80,
    PAGE_TITLE_Y = 40,
    TEXT_X = 346,
    NAME_Y = 40,
    LOCKED_TEXT_Y = 160,
    DESCRIPTION_Y = 154,
    DESCRIPTION_W = 140,
    DESCRIPTION_LINE_SPACING = 2,
    PAGE_B_BITS = 0x1F800,       // skill bits 11..16
};

CPlayerProfile* Profile()
{
    // Null when there is no game; every caller then treats all skills as locked and unvisited.
    return g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
}
} // namespace

GS_SkillTree_StepA::GS_SkillTree_StepA(int page) : m_currentPage((u8)page), m_isPaletteSet(0) {}

GS_SkillTree_StepA::~GS_SkillTree_StepA()
{
    // Resets the flag that OpenSkillTree sets before pushing page A.
    g_bDrawInTexture = false;
}

int GS_SkillTree_StepA::SkillItemId(int page, int index)
{
    // Page B ids follow the skill bit directly: index 2 gives 13.
    if (page != 0)
        return PAGE_B_FIRST_SKILL + index;
    // On page A indices 7 and 8 trade ids, so index 7 gets id 8; every other index keeps its own.
    return index == 7 ? 8 : index == 8 ? 7 : index;
}

int GS_SkillTree_StepA::Create()
{
    m_isPaletteSet = 0;
    PlayLevelSound(SOUND_MENU_CONFIRM);
    const int count = m_currentPage ? SKILL_PAGE_B_COUNT : SKILL_PAGE_A_COUNT;
    // Room for one rectangle per skill plus back and next.
    if (!CreateRects(count + 2))
        return -1;
    if (CreateItems(count) != 0)
        return -2;
    CPlayerProfile* profile = Profile();
    // The profile's skill status is refreshed only when page A is built.
    if (m_currentPage == 0 && profile)
        profile->UpdateSkillsStatus();
    const u32 unlocked = profile ? profile->m_nUnlockedSkills : 0;
    Sprite* pages = MenuSprite(SLOT_SKILL_PAGES);
    for (int i = 0; i < count; ++i) {
        TMenuItem& item = m_pItems[i];
        item = TMenuItem();
        item.id = (u32)SkillItemId(m_currentPage, i);
        // value is the skill bit (0..10 on page A, 11..16 on page B). It picks the position
        // module, the strings and the unlocked and visited bits, while id only names the
        // rectangle.
        item.value = m_currentPage ? PAGE_B_FIRST_SKILL + i : i;
        item.flags = (unlocked & (1u << item.value)) ? 0 : SKILL_ITEM_LOCKED;
        const int x = pages ? pages->GetFrameModuleX(FRAME_SKILL_POSITIONS, item.value) : 0;
        const int y = pages ? pages->GetFrameModuleY(FRAME_SKILL_POSITIONS, item.value) : 0;
        if (!AddRectangle((int)item.id, x, y, SKILL_ICON_SIZE, SKILL_ICON_SIZE))
            return -5;
    }
    if (!AddRectangle(SKILL_RECT_BACK, 0, SKILL_BUTTON_Y, SKILL_BUTTON_W, SKILL_BUTTON_H))
        return -6;
    if (!AddRectangle(SKILL_RECT_NEXT, SKILL_NEXT_X, SKILL_BUTTON_Y, SKILL_BUTTON_W, SKILL_BUTTON_H))
        return -7;
    // The first unlocked skill is selected; if all are locked, item 0 is.
    int selection = 0;
    for (int i = 0; i < count; ++i) {
        if (m_pItems[i].flags == 0) {
            selection = i;
            break;
        }
    }
    SetSelectedItem(selection);
    // Draws once so the page shows before its first Update.
    Render();
    return 0;
}

TMenuItem* GS_SkillTree_StepA::SelectedItem()
{
    if (m_nCrtSelection < 0 || m_nCrtSelection >= m_nItems)
        return nullptr;
    return &m_pItems[m_nCrtSelection];
}

bool GS_SkillTree_StepA::IsUnlocked(const TMenuItem& item) const
{
    CPlayerProfile* profile = Profile();
    return profile && (profile->m_nUnlockedSkills & (1u << item.value));
}

bool GS_SkillTree_StepA::IsVisited(const TMenuItem& item) const
{
    CPlayerProfile* profile = Profile();
    return profile && (profile->m_nVisitedSkills & (1u << item.value));
}

bool GS_SkillTree_StepA::PageBHasNews()
{
    CPlayerProfile* profile = Profile();
    return profile && (profile->m_nUnlockedSkills & ~profile->m_nVisitedSkills & PAGE_B_BITS);
}

void GS_SkillTree_StepA::Update()
{
    // After Resume nothing is selected, and nothing counts as seen.
    TMenuItem* selected = SelectedItem();
    CPlayerProfile* profile = Profile();
    // Marking happens on every frame the skill stays selected; locked skills never become visited.
    if (selected && profile && IsUnlocked(*selected))
        profile->m_nVisitedSkills |= 1u << selected->value;
    const int pressed = pGame->_keysPressed;
    // The shoulder keys are tested first, so on a frame with L or R the base menu's input is not
    // handled.
    if (pressed & Key_DS_L)
        PrevState();
    else if (pressed & Key_DS_R)
        NextState();
    else
        gxMenu::Update();
}

void GS_SkillTree_StepA::DoAction(int id, int flags)
{
    // A tap only selects; the select key turns the page.
    if (!(flags & MENU_ACTION_FROM_TOUCH))
        NextState();
}

void GS_SkillTree_StepA::NextState()
{
    pGame->ChangeState(new GS_SkillTree_StepB());
}

void GS_SkillTree_StepA::PrevState()
{
    pGame->ChangeState(new GS_SkillTree_StepB());
}

void GS_SkillTree_StepB::NextState()
{
    pGame->ChangeState(new GS_SkillTree_StepA(0));
}

void GS_SkillTree_StepB::PrevState()
{
    pGame->ChangeState(new GS_SkillTree_StepA(0));
}

void GS_SkillTree_StepA::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    MenuPaintFrame(SLOT_SKILL_BACKDROP, FRAME_SKILL_BACKDROP, 0, 0);
    MenuDrawString(FONT_SKILL, GetString(STRING_SKILL_PAGE_TITLE + m_currentPage), PAGE_TITLE_X, PAGE_TITLE_Y, ANCHOR_VCENTER);
    const int rects = (int)m_Rects.Length();
    // True for 4 of every 8 frames (counter values 0..3 mod 8).
    const bool blinkOn = (pGame->_nFrameCounter & 7) <= 3;
    // Rectangles were added in item order, so rectangle i belongs to item i.
    for (int i = 0; i < m_nItems && i < rects; ++i) {
        const RectEntry* r = m_Rects[i];
        if (i == m_nCrtSelection)
            MenuPaintFrame(SLOT_SKILL_PAGES, FRAME_SKILL_SELECTED, r->x1, r->y1);
        if (IsUnlocked(m_pItems[i]) && !IsVisited(m_pItems[i]) && blinkOn)
            MenuPaintFrame(SLOT_SKILL_PAGES, FRAME_SKILL_SELECTED, r->x1, r->y1);
    }
    // The page art (frame 0 or 1) goes over the highlights, and the lock overlays then go over the
    // page.
    MenuPaintFrame(SLOT_SKILL_PAGES, m_currentPage, 0, 0);
    for (int i = 0; i < m_nItems && i < rects; ++i)
        if (m_pItems[i].flags & SKILL_ITEM_LOCKED)
            MenuPaintFrame(SLOT_SKILL_PAGES, FRAME_SKILL_LOCKED, m_Rects[i]->x1, m_Rects[i]->y1);
    DrawSkillText(SelectedItem());
    // The next button animates only on page A, and only while page B has unlocked skills not yet
    // seen.
    PaintButtons(m_currentPage == 0 && PageBHasNews());
}

void GS_SkillTree_StepA::DrawSkillText(const TMenuItem* item)
{
    Sprite* font = MenuFont(FONT_SKILL);
    if (!font || !item)
        return;
    // Locked skills show the shared locked name and text, not their own.
    if (item->flags & SKILL_ITEM_LOCKED) {
        font->DrawPage(STRING_SKILL_LOCKED_NAME, TEXT_X, NAME_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
        font->DrawPage(STRING_SKILL_LOCKED_TEXT, TEXT_X, LOCKED_TEXT_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
        return;
    }
    font->DrawString(STRING_SKILL_NAME_FIRST + item->value, TEXT_X, NAME_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    // The description's spacing is set for this draw only and reverted after it, so other text
    // drawn with the font keeps its spacing.
    font->SetLineSpacing(DESCRIPTION_LINE_SPACING);
    font->DrawWrappedPage(STRING_SKILL_TEXT_FIRST + item->value, TEXT_X, DESCRIPTION_Y, DESCRIPTION_W,
                          ANCHOR_HCENTER | ANCHOR_VCENTER);
    font->RevertLineSpacing();
}
