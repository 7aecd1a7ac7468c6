/*
 * Runs the upgrade page as a three-item menu: the disabled orb counter, plus the life and sword
 * items, whose tap opens a message or a purchase dialog. Prices come from GetNextLifeUpgradeCost
 * and GetNextSwordUpgradeCost at each draw, so the page follows purchases made in the dialogs. In
 * tutorial mode m_nTutStep, m_nCrtSelection and m_nBlinkIdx advance together, one item per step,
 * menu input is ignored, and the step after the last closes the page through OnBack. m_nCnt counts
 * frames for the blink.
 */
#include "menu/skills/GS_SkillTree_StepC.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/skills/GS_Confirm_Skill.h"
#include "menu/skills/GS_Message_Skill.h"
#include "menu/skills/SkillIds.h"

namespace {
enum {
    RECT_CAPACITY = 5,
    FRAME_ORBS = 14,
    FRAME_LIFE = 17,
    FRAME_SWORD_FIRST = 15,
    FRAME_SWORD_LEVEL_0 = 28,
    FRAME_SWORD_LEVEL_1 = 30,
    FRAME_SWORD_LEVEL_2 = 32,
    TUTORIAL_BAND_Y = 144,
    TUTORIAL_BAND_H = 125,
    TUTORIAL_TEXT_Y = 206,
    TUTORIAL_HINT_Y = 302,
    TUTORIAL_TEXT_W = 470,
    NUMBER_SIZE = 16,
};

const unsigned TUTORIAL_BAND_COLOUR = 0xDD000000u, COLOUR_WHITE = 0xFFFFFFFFu;

struct UpgradeItemLayout {
    int id, flags, frame, cx, cy, sizingFrame;
};
// Each rectangle is centred on (cx, cy) and sized from sizingFrame's bounds; frame becomes the
// item's value, the icon drawn.
const UpgradeItemLayout LAYOUT[UPGRADE_ITEM_COUNT] = {
    {UPGRADE_ITEM_ORBS, MENU_ITEM_DISABLED, FRAME_ORBS, 240, 40, FRAME_ORBS},
    {UPGRADE_ITEM_LIFE, 0, FRAME_LIFE, 116, 80, FRAME_SWORD_FIRST},
    {UPGRADE_ITEM_SWORD, 0, FRAME_SWORD_FIRST, 364, 80, FRAME_LIFE},
};

CPlayerProfile* Profile()
{
    return g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
}
} // namespace

GS_SkillTree_StepC::GS_SkillTree_StepC(bool bTutorial)
    : m_nTutStep(bTutorial ? 0 : -1), m_nBlinkIdx(bTutorial ? 0 : -1), m_nCnt(0)
{
}

GS_SkillTree_StepC::~GS_SkillTree_StepC()
{
    g_bDrawInTexture = false;
}

int GS_SkillTree_StepC::SwordFrameForCost(int cost)
{
    // 75 gives frame 28, 150 frame 30, and any other price, including a negative one, frame 32.
    return cost == 75 ? FRAME_SWORD_LEVEL_0 : cost == 150 ? FRAME_SWORD_LEVEL_1 : FRAME_SWORD_LEVEL_2;
}

int GS_SkillTree_StepC::Create()
{
    m_nFlags = MENU_FLAG_VERTICAL;
    // Five rectangles: the three items, back and one spare.
    if (!CreateRects(RECT_CAPACITY))
        return -1;
    if (CreateItems(UPGRADE_ITEM_COUNT) != 0)
        return -2;
    PlayLevelSound(SOUND_MENU_CONFIRM);
    for (int i = 0; i < UPGRADE_ITEM_COUNT; ++i) {
        const UpgradeItemLayout& l = LAYOUT[i];
        TMenuItem& item = m_pItems[i];
        item = TMenuItem();
        item.id = (u32)l.id;
        item.flags = (u32)l.flags;
        item.value = l.frame;
        item.text = GetString(l.id);
        int rc[4];
        MenuFrameRect(SLOT_SKILL_BUTTONS, l.sizingFrame, rc);
        const int w = rc[2] - rc[0], h = rc[3] - rc[1];
        // A failure for item i returns -10 - i, so -10, -11 or -12.
        if (!AddRectangle(l.id, l.cx - w / 2, l.cy - h / 2, w, h))
            return -10 - i;
    }
    if (!AddRectangle(SKILL_RECT_BACK, 0, SKILL_BUTTON_Y, SKILL_BUTTON_W, SKILL_BUTTON_H))
        return -6;
    SetSelectedItem(0);
    // From item 0, the base menu's up move and then its down move settle the selection.
    OnMenuUp();
    OnMenuDown();
    if (m_nTutStep >= 0) {
        // The tutorial restarts at item 0 with that item blinking, as each step moves both
        // selection and blink on by one.
        SetSelectedItem(0);
        m_nBlinkIdx = 0;
    }
    Render();
    return 0;
}

void GS_SkillTree_StepC::Update()
{
    ++m_nCnt;
    if (m_nTutStep < 0)
        gxMenu::Update();
    else if (pGame->_keysPressed & Key_DS_A)
        AdvanceTutorial();
}

void GS_SkillTree_StepC::OnMouseAction(int rectId)
{
    // In the tutorial every tap, wherever it lands, advances.
    if (m_nTutStep >= 0)
        AdvanceTutorial();
    else
        gxSkillMenu::OnMouseAction(rectId);
}

void GS_SkillTree_StepC::AdvanceTutorial()
{
    ++m_nTutStep;
    // Step 1 thus selects and blinks the life item, and step 2 the sword.
    ++m_nCrtSelection;
    ++m_nBlinkIdx;
    // The third advance reaches step 3 and leaves the page.
    if (m_nTutStep >= UPGRADE_TUTORIAL_STEPS)
        OnBack();
}

void GS_SkillTree_StepC::DoAction(int id, int flags)
{
    // The orb counter has no action.
    if (id != UPGRADE_ITEM_LIFE && id != UPGRADE_ITEM_SWORD)
        return;
    const bool life = id == UPGRADE_ITEM_LIFE;
    const int cost = life ? GetNextLifeUpgradeCost() : GetNextSwordUpgradeCost();
    // The page is drawn once more before the next state is pushed.
    Render();
    CPlayerProfile* profile = Profile();
    const int orbs = profile ? profile->m_nTotalOrbs : 0;
    // A negative price means nothing is left to buy; the message still gets 0 for its format.
    if (cost < 0)
        pGame->PushState(new GS_Message_Skill(GetString(STRING_NOTHING_TO_BUY), 0));
    else if (orbs < cost)
        pGame->PushState(new GS_Message_Skill(GetString(STRING_MISSING_ORBS), cost - orbs));
    else if (life)
        pGame->PushState(new GS_Confirm_UpgradeLife(cost));
    else
        pGame->PushState(new GS_Confirm_UpgradeSword(cost));
}

void GS_SkillTree_StepC::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    MenuPaintFrame(SLOT_SKILL_PAGES, FRAME_UPGRADE_SCREEN, 0, 0);
    MenuPaintFrame(SLOT_SKILL_BUTTONS, FRAME_UPGRADE_PANEL, 0, 10);
    if (m_nItems > 2)
        m_pItems[2].value = SwordFrameForCost(GetNextSwordUpgradeCost());
    for (int i = 0; i < m_nItems && i < (int)m_Rects.Length(); ++i) {
        // The blinking item is skipped on frames 4..7 of every 8; outside the tutorial the index
        // is -1 and nothing is skipped.
        if (i == m_nBlinkIdx && (m_nCnt & 7) > 3)
            continue;
        DrawItem(i);
    }
    pGame->Minimap_PaintReal();
    if (m_nTutStep < 0) {
        // Only outside the tutorial are the buttons drawn.
        PaintButtons(false);
        return;
    }
    if (g_lib3DGL) {
        g_lib3DGL->setColor(TUTORIAL_BAND_COLOUR);
        // The band spans the whole 480-pixel width, from y 144 to 269.
        g_lib3DGL->fillRect(0, TUTORIAL_BAND_Y, 480, TUTORIAL_BAND_H);
        g_lib3DGL->setColor(COLOUR_WHITE);
    }
    if (Sprite* font = MenuFont(FONT_SKILL)) {
        // Clamped to the last text, so a draw after the third step shows step 2's string.
        const int step = m_nTutStep < UPGRADE_TUTORIAL_STEPS ? m_nTutStep : UPGRADE_TUTORIAL_STEPS - 1;
        font->DrawWrappedPage(STRING_UPGRADE_TUTORIAL_FIRST + step, 240, TUTORIAL_TEXT_Y, TUTORIAL_TEXT_W,
                              ANCHOR_HCENTER | ANCHOR_VCENTER);
        font->DrawWrappedPage(STRING_UPGRADE_TUTORIAL_HINT, 240, TUTORIAL_HINT_Y, TUTORIAL_TEXT_W,
                              ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}

void GS_SkillTree_StepC::DrawItem(int i)
{
    const RectEntry* r = m_Rects[i];
    const TMenuItem& item = m_pItems[i];
    // The hovered item uses the next frame, its lit icon.
    MenuPaintFrame(SLOT_SKILL_BUTTONS, item.value + (i == m_nCrtHover ? 1 : 0), r->x1, r->y1);
    Sprite* font = MenuFont(FONT_SKILL);
    if (!font)
        return;
    u16 number[NUMBER_SIZE];
    // Item 0, the orb counter, shows the profile's total orbs centred in its rectangle, or 0
    // without a profile.
    if (i == 0) {
        CPlayerProfile* profile = Profile();
        __wsprintf(number, NUMBER_SIZE, "%d", profile ? (int)profile->m_nTotalOrbs : 0);
        font->DrawString(number, r->x1 + r->Width() / 2, r->y1 + r->Height() / 2, ANCHOR_HCENTER | ANCHOR_VCENTER);
        return;
    }
    const int cx = (r->x1 + r->x2) / 2;
    if (item.text)
        font->DrawPage(item.text, cx, r->y2 + 2, ANCHOR_HCENTER);
    const int cost = item.id == UPGRADE_ITEM_LIFE ? GetNextLifeUpgradeCost() : GetNextSwordUpgradeCost();
    // No price is drawn when the cost is zero or negative.
    if (cost > 0) {
        __wsprintf(number, NUMBER_SIZE, "%d", cost);
        font->DrawPage(number, cx, r->y1 - font->GetLineHeight() - 2, ANCHOR_HCENTER);
    }
}
