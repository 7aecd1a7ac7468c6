/*
 * These are the yes-or-no dialogs of the skill shop, drawn over the level. GS_Confirm_Skill moves
 * the base dialog's buttons into a no/yes row and draws the skill backdrop. It also draws a price
 * box when the cost is positive, and buttons that look pressed under the current touch. On yes,
 * the life and sword confirmations apply the upgrade, take the orbs, make an idle hero cheer and
 * swap themselves for the matching congratulation. The congratulation hides yes and no and shows a
 * centred ok. Every button closes its dialog, with sounds played through the level.
 */
#include "menu/skills/GS_Confirm_Skill.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "Level/Level.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/skills/SkillIds.h"
#include "menu/skills/gxSkillMenu.h"

namespace {
enum {
    BUTTON_Y = 252,
    NO_CX = 110,
    YES_CX = 370,
    OK_CX = 240,
    OK_HIDDEN_X = 580,
    OK_HIDDEN_Y = 420,
    ANSWERS_HIDDEN_X = 580,
    ANSWERS_HIDDEN_Y = 320,
    BACKDROP_Y = 20,
    PRICE_Y = 155,
    QUESTION_Y = 208,
    CONGRATS_Y = 160,
    CONGRATS_W = 460,
    CONGRATS_LINE_SPACING = 4,
    FRAME_SLOT_FULL = 11,
    FRAME_SLOT_NEW = 12,
    FRAME_SLOT_EMPTY = 13,
    HEALTH_SLOTS = 8,
    HEALTH_SLOTS_X = 140,
    HEALTH_SLOTS_STEP = 24,
    HEALTH_SLOTS_Y = 76,
    FRAME_SWORD_SIZING = 15,
    SWORDS_Y = 64,
    SWORD_LEFT_CX = 200,
    SWORD_RIGHT_CX = 280,
    SECOND_SWORD_COST = 150,
    NUMBER_SIZE = 16,
    ANIM_MODE_LOOP = 17,
};
const int BUTTON_IDS[3] = {CONFIRM_ITEM_YES, CONFIRM_ITEM_NO, CONFIRM_ITEM_OK};

CActorHero* Hero()
{
    // Returns null when there is no game or no level, so each use of the hero below checks for it.
    return g_pGame && g_pGame->pLevel ? g_pGame->pLevel->HeroActor() : nullptr;
}

void TakeOrbs(int cost)
{
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    if (!profile || cost <= 0)
        return;
    // The total is clamped at 0: with 100 orbs, a cost of 150 leaves 0 and a cost of 40 leaves 60.
    // Costs of 0 or less take nothing.
    profile->m_nTotalOrbs = (u16)(profile->m_nTotalOrbs > cost ? profile->m_nTotalOrbs - cost : 0);
}

// The hero cheers over an upgrade only when standing idle, in or out of combat.
void Cheer(CActorHero* hero, ZabrinState::_enum cheer)
{
    if (hero && (hero->m_state == ZabrinState::IDLE || hero->m_state == ZabrinState::COMBAT_IDLE)) {
        hero->SetState(cheer);
        hero->SetAnim(ZabrinAnim::IDLE_VICTORY_IDLE, ANIM_MODE_LOOP);
    }
}

void ButtonSize(int& w, int& h)
{
    int rc[4];
    MenuFrameRect(SLOT_SKILL_BUTTONS, FRAME_SKILL_BUTTON, rc);
    // MenuFrameRect measures the frame drawn at (0, 0), so its x2 and y2 serve as the width and
    // height.
    w = rc[2];
    h = rc[3];
}
} // namespace

GS_Confirm_Skill::GS_Confirm_Skill(int cost) : gxConfirmMsg(nullptr, nullptr, nullptr), m_nCost(cost) {}

int GS_Confirm_Skill::Create()
{
    // The base Create builds the items, rectangles and labels. Its yes/no column is then
    // rearranged into a row centred at y 252, with no on the left and yes on the right, and the
    // selection moves to yes (item 0). For a 100x40 button, no spans x 60..160 and yes spans x
    // 320..420.
    if (gxConfirmMsg::Create() != 0)
        return -1;
    int w, h;
    ButtonSize(w, h);
    AdjustRectangle(CONFIRM_ITEM_NO, NO_CX - w / 2, BUTTON_Y - h / 2, w, h);
    AdjustRectangle(CONFIRM_ITEM_YES, YES_CX - w / 2, BUTTON_Y - h / 2, w, h);
    AdjustRectangle(CONFIRM_ITEM_OK, OK_HIDDEN_X, OK_HIDDEN_Y, 0, 0);
    SetSelectedItem(0);
    return 0;
}

void GS_Confirm_Skill::UseCongratulationLayout()
{
    int w, h;
    ButtonSize(w, h);
    // Yes and no get a zero-size rectangle off screen, which leaves ok as the only button that can
    // be hit or seen.
    AdjustRectangle(CONFIRM_ITEM_YES, ANSWERS_HIDDEN_X, ANSWERS_HIDDEN_Y, 0, 0);
    AdjustRectangle(CONFIRM_ITEM_NO, ANSWERS_HIDDEN_X, ANSWERS_HIDDEN_Y, 0, 0);
    AdjustRectangle(CONFIRM_ITEM_OK, OK_CX - w / 2, BUTTON_Y - h / 2, w, h);
}

void GS_Confirm_Skill::PlaySound(int id)
{
    PlayLevelSound(pGame ? pGame->pLevel : nullptr, id);
}

void GS_Confirm_Skill::OnMouseAction(int rectId)
{
    // Taps are handled here rather than through the items. No goes through OnBack and plays the
    // back sound, and no answer byte is written.
    if (rectId == CONFIRM_ITEM_YES)
        OnYes();
    else if (rectId == CONFIRM_ITEM_NO)
        OnBack();
    else if (rectId == CONFIRM_ITEM_OK)
        OnOk();
}

void GS_Confirm_Skill::OnBack()
{
    PlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

void GS_Confirm_Skill::OnYes()
{
    PlaySound(SOUND_MENU_CONFIRM);
    pGame->PopState();
}

void GS_Confirm_Skill::OnOk()
{
    PlaySound(SOUND_MENU_CONFIRM);
    pGame->PopState();
}

void GS_Confirm_Skill::ForceTerminate()
{
    if (pGame->pLevel)
        pGame->pLevel->ClearMission(0, true);
}

void GS_Confirm_Skill::Render()
{
    MenuPaintFrame(SLOT_SKILL_BACKDROP, FRAME_SKILL_BACKDROP, 0, BACKDROP_Y);
    Sprite* font = MenuFont(FONT_SKILL);
    // The price box is centred at (240, 155). The digits are centred inside it, and the price
    // label ends 2 pixels left of the box's left edge.
    if (m_nCost > 0) {
        int rc[4];
        MenuFrameRect(SLOT_SKILL_BUTTONS, FRAME_PRICE_BOX, rc);
        MenuPaintFrame(SLOT_SKILL_BUTTONS, FRAME_PRICE_BOX, 240 - rc[2] / 2, PRICE_Y - rc[3] / 2);
        if (font) {
            u16 price[NUMBER_SIZE];
            // Sixteen u16 units hold any int in decimal, with its sign and the terminator.
            __wsprintf(price, NUMBER_SIZE, "%d", m_nCost);
            font->DrawString(price, 240, PRICE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
            font->DrawString(STRING_PRICE, 238 - rc[2] / 2, PRICE_Y, ANCHOR_RIGHT | ANCHOR_VCENTER);
        }
    }
    u16 tx = 0, ty = 0;
    const bool touched = CTouchPad::GetCurrentTouch(&tx, &ty, 0);
    for (int id : BUTTON_IDS) {
        RectEntry* r = FindRect(id);
        if (!r)
            continue;
        // The pressed look is worked out every frame from the live touch, edges included. The tap
        // itself is handled in OnMouseAction.
        const bool pressed = touched && tx >= r->x1 && tx <= r->x2 && ty >= r->y1 && ty <= r->y2;
        MenuPaintFrame(SLOT_SKILL_BUTTONS, pressed ? FRAME_SKILL_BUTTON_PRESSED : FRAME_SKILL_BUTTON, r->x1, r->y1);
        MenuDrawString(FONT_SKILL_DIALOG, GetString(id), (r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}

void GS_Confirm_Skill::PaintHealthSlots(int& flickerframe)
{
    CActorHero* hero = Hero();
    // Full slots are max health divided by one slot's health, and the next slot, the one an
    // upgrade would add, flickers. With 3 full slots, slots 0..2 are full, slot 3 flickers and
    // slots 4..7 are empty; with 8 or more, no slot flickers.
    const int count = hero ? hero->GetMaxHealthPoints() / GetLifeSlotHP() : 0;
    for (int i = 0; i < HEALTH_SLOTS; ++i) {
        int frame = FRAME_SLOT_EMPTY;
        if (i < count) {
            frame = FRAME_SLOT_FULL;
        } else if (i == count) {
            frame = flickerframe >= 4 ? FRAME_SLOT_NEW : FRAME_SLOT_FULL;
            // flickerframe is passed by reference and advances by 1 only when the flicker slot is
            // drawn. It cycles 0..7, so the slot switches look every four renders.
            flickerframe = (flickerframe + 1) & 7;
        }
        MenuPaintFrame(SLOT_SKILL_BUTTONS, frame, HEALTH_SLOTS_X + HEALTH_SLOTS_STEP * i, HEALTH_SLOTS_Y);
    }
}

void GS_Confirm_Skill::PaintSwords(int leftFrame, int rightFrame)
{
    int rc[4];
    MenuFrameRect(SLOT_SKILL_BUTTONS, FRAME_SWORD_SIZING, rc);
    // Frame 15 is used only to measure the width for centring both sword frames at x 200 and 280.
    MenuPaintFrame(SLOT_SKILL_BUTTONS, leftFrame, SWORD_LEFT_CX - rc[2] / 2, SWORDS_Y);
    MenuPaintFrame(SLOT_SKILL_BUTTONS, rightFrame, SWORD_RIGHT_CX - rc[2] / 2, SWORDS_Y);
}

void GS_Confirm_Skill::DrawDialogText(int stringId, bool wrapped)
{
    Sprite* font = MenuFont(FONT_SKILL_DIALOG);
    if (!font)
        return;
    if (!wrapped) {
        font->DrawString(stringId, 240, QUESTION_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
        return;
    }
    // The spacing is changed only around the wrapped page and reverted afterwards, so other text
    // drawn with this font keeps its spacing.
    font->SetLineSpacing(CONGRATS_LINE_SPACING);
    font->DrawWrappedPage(stringId, 240, CONGRATS_Y, CONGRATS_W, ANCHOR_HCENTER | ANCHOR_VCENTER);
    font->RevertLineSpacing();
}

void GS_Confirm_UpgradeLife::Render()
{
    // The level background is drawn first, then the dialog, then the health slots on top.
    pGame->PaintLevelBackgroundEffect(false);
    GS_Confirm_Skill::Render();
    PaintHealthSlots(flickerframe);
    DrawDialogText(STRING_UPGRADE_LIFE_QUESTION, false);
}

void GS_Confirm_UpgradeLife::OnYes()
{
    CActorHero* hero = Hero();
    if (!hero) {
        OnBack();
        return;
    }
    // Max health grows by one slot and the hero is refilled to the new maximum. Without a hero the
    // dialog closes on the back path and takes no orbs.
    hero->SetMaxHealthPoints(hero->GetMaxHealthPoints() + GetLifeSlotHP());
    hero->SetHealthPoints(hero->GetMaxHealthPoints());
    TakeOrbs(m_nCost);
    Cheer(hero, ZabrinState::UPGRADE_CHEER);
    PlaySound(SOUND_MENU_CONFIRM);
    pGame->ChangeState(new GS_Congrats_UpgradeLife(0));
}

void GS_Confirm_UpgradeSword::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    GS_Confirm_Skill::Render();
    // Costs below 150 draw sword frames 29 and 30; any other cost draws 31 and 32.
    if (m_nCost < SECOND_SWORD_COST)
        PaintSwords(29, 30);
    else
        PaintSwords(31, 32);
    DrawDialogText(STRING_UPGRADE_SWORD_QUESTION, false);
}

void GS_Confirm_UpgradeSword::OnYes()
{
    CActorHero* hero = Hero();
    // The sword is hidden while the upgrade counter rises and shown again only if it was out, so
    // its visibility stays as it was.
    const bool swordOut = hero && hero->HasSwordOut();
    if (hero)
        hero->SwordHide();
    if (CPlayerProfile* profile = pGame->m_pPlayerProfile)
        ++profile->m_nSwordUpgrade;
    if (swordOut)
        hero->SwordShow();
    TakeOrbs(m_nCost);
    Cheer(hero, ZabrinState::UPGRADE_CHEER_SWORD);
    PlaySound(SOUND_MENU_CONFIRM);
    // The cost is passed on, and the congratulation picks its sword frames from it.
    pGame->ChangeState(new GS_Congrats_UpgradeSword(m_nCost));
}

void GS_Congrats_UpgradeLife::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    // The layout is reapplied on every render, before the base Render draws the buttons at their
    // rectangles.
    UseCongratulationLayout();
    GS_Confirm_Skill::Render();
    PaintHealthSlots(flickerframe);
    DrawDialogText(STRING_UPGRADE_LIFE_DONE, true);
}

GS_Congrats_UpgradeSword::GS_Congrats_UpgradeSword(int cost) : GS_Confirm_Skill(cost)
{
    // The cost is stored negated so that the base Render's positive-cost test skips the price box.
    // The constructor also renders once right away.
    m_nCost = -cost;
    flickerframe = 0;
    Render();
}

void GS_Congrats_UpgradeSword::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    UseCongratulationLayout();
    GS_Confirm_Skill::Render();
    // The threshold is -149: costs up to 149 (stored as, for example, -100) draw frames 28 and 31,
    // and costs of 150 or more draw frames 30 and 33.
    if (m_nCost >= -(SECOND_SWORD_COST - 1))
        PaintSwords(28, 31);
    else
        PaintSwords(30, 33);
    DrawDialogText(STRING_UPGRADE_SWORD_DONE, true);
}
