// The running mission's 2D overlay: the health bar with its life slots, the
// tutorial panel, and the weapon, upgrades and skill-tree buttons. A button's
// touch rectangle is opened each time the button is drawn; the running game
// collapses it again every update, so a button answers only while shown.
#include "Game.h"

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "GameQueries.h"
#include "GameStates/gxGameState.h"
#include "Level/CAlarmManager.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"

namespace {
enum {
    SLOT_HUD = 26,
    SLOT_TUTORIAL_CLOSE = 75,
    FRAME_BAR_FRAME = 15,
    FRAME_LIFE_SLOT = 16,
    FRAME_LIFE_LOST = 17,
    FRAME_BAR = 18,
    FRAME_WEAPON_BUTTON = 19,
    FRAME_UPGRADES = 45,
    FRAME_UPGRADES_LIT = 81,
    FRAME_SKILL_TREE = 46,
    FRAME_DIGIT_0 = 25,
    FRAME_TUTORIAL_CLOSE = 4,
    LIFE_SLOT_X = 36,
    LIFE_SLOT_Y = 11,
    LIFE_SLOT_STEP = 22,
    LIFE_SLOT_WIDTH = 20,
    BAR_X = 40,
    BAR_CLIP_BOTTOM = 100,
    WEAPON_BUTTON_X = 40,
    WEAPON_BUTTON_Y = 50,
    WEAPON_COUNT_Y = 106,
    BUTTON_SIZE = 56,
    UPGRADES_X = 424,
    SKILL_TREE_X = 368,
    FONT_HUD = 4,
    TUTORIAL_WRAP = 200,
    TUTORIAL_UPGRADE = 0x4000,
    TUTORIAL_UPGRADE_READY = 2048,
    TUTORIAL_NO_CLOSE = 1024,
    TUTORIAL_CROSSBOW = 32,
    TUTORIAL_WEAPON_CHOICE = 4096,
    WEAPON_NONE = 5,
    SKILL_BITS = 0x0FFFFFFF,
    // The bar's own record of the health: 0..120 units, at least 5 while alive,
    // and the frames of the glow that follows a change.
    BAR_UNITS = 120,
    BAR_UNITS_ALIVE = 5,
    GLOW_FRAMES = 16,
};

const u32 COLOUR_ALARM = 0xFF0000;
const u32 COLOUR_PANEL = 0xAA000000;

// Text of a tutorial prompt, 0 for none.
int TutorialString(int tutorial)
{
    // Each tutorial value is a single bit; a combination of bits or an unknown value shows
    // nothing.
    switch (tutorial) {
    case 4: return 159;
    case 32: return 161;
    case 64: return 162;
    case 128: return 5128;
    case 512: return 160;
    case 1024: return 163;
    case 2048: return 164;
    case 4096: return 172;
    case 8192: return 173;
    case 0x4000: return 174;
    default: return 0;
    }
}

bool FingerInside(int x, int y, int w, int h)
{
    if (!CTouchPad::IsPadTouched())
        return false;
    const int fx = CTouchPad::GetX(0), fy = CTouchPad::GetY(0);
    // Only finger 0 is tested, and the box is half open, e.g. x 40 with w 56 takes 40 through 95.
    return fx >= x && fx < x + w && fy >= y && fy < y + h;
}

// Frames 0..7 of every 8 (or 16) light a blinking button for their first half.
bool BlinkOn(int counter, int mask, int lit) { return (counter & mask) <= lit; }
} // namespace

Sprite* cGame::HudSprite(int slot)
{
    // An out-of-range slot and a missing sprite table both give null, so callers test a single
    // pointer.
    return slot >= 0 && slot < NUM_SPRITE_SLOTS && pSprites ? pSprites[slot] : nullptr;
}

void cGame::Minimap_ResetCurrentHP()
{
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    if (!hero)
        return;
    const int hp = hero->GetHealthPoints(), max = hero->GetMaxHealthPoints();
    // Scales health to 120 units, e.g. 30 of 100 hit points gives 36; 2 of 100 gives 2, raised to
    // 5 so a living hero never shows an empty record.
    int units = max > 0 ? hp * BAR_UNITS / max : 0;
    units = units < 0 ? 0 : units > BAR_UNITS ? (int)BAR_UNITS : units;
    if (hp > 0 && units < BAR_UNITS_ALIVE)
        units = BAR_UNITS_ALIVE;
    // A change starts a 16-frame glow, green on a gain and red on a loss, and restarts its frame
    // count.
    if (hp != m_nPrevHP) {
        m_nLifeBarGlowGreen = hp > m_nPrevHP ? (s8)GLOW_FRAMES : 0;
        m_nLifeBarGlowRed = hp < m_nPrevHP ? (s8)GLOW_FRAMES : 0;
        m_nLifeBarGlowF = 0;
    }
    m_nCurrentBarHP = units;
    m_nPrevHP = hp;
}

void cGame::Lifebar_Paint()
{
    // The glow and health bookkeeping of the bar changes nothing drawn: only the bar.
    if (m_nLifeBarGlowGreen > 0 || m_nLifeBarGlowRed > 0) {
        ++m_nLifeBarGlowF;
        if (m_nLifeBarGlowGreen > 0)
            --m_nLifeBarGlowGreen;
        if (m_nLifeBarGlowRed > 0)
            --m_nLifeBarGlowRed;
    }
    Minimap_PaintHealthBar();
}

void cGame::Minimap_PaintHealthBar()
{
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    Sprite* hud = HudSprite(SLOT_HUD);
    // A slot of zero or less draws nothing, which also keeps every division below from dividing by
    // zero.
    const int slot = GetLifeSlotHP();
    if (!hero || !hud || slot <= 0)
        return;
    const int hp = hero->GetHealthPoints();
    const bool blinking = hero->m_nBlinkTimer > 0;
    // While the hero blinks after a hit, the slots and the bar are sized by the previous health,
    // so the lost part can flash.
    const int shown = blinking ? hero->m_nPrevHealthPoints : hp;
    const int full = hp / slot;
    const int rest = shown - full * slot;
    // Slots to draw, e.g. slot 20, hp 45 and shown 70 give 2 full slots and 4 drawn.
    const int count = full + rest / slot + (rest > 0 ? 1 : 0);

    // The width follows the 22-pixel slot step, e.g. shown 45 with slot 20 gives 49 less 5, which
    // is 44 pixels; the floor of 3 keeps a living hero's bar visible.
    float w = (float)(shown * 22 / slot) - (rest == 0 ? 1.0f : 5.0f);
    if (w < 3 && hp > 0)
        w = 3;
    // The clip shows only the left part of the full bar frame, and is then restored to the whole
    // screen.
    hud->SetClipRect(0, 0, BAR_X + (int)w, BAR_CLIP_BOTTOM);
    hud->PaintFrame(FRAME_BAR, BAR_X, 0, SPRITE_CLIP);
    hud->SetClipRect(0, 0, 480, 320);

    const int alarm = pLevel->m_pAlarmManager ? pLevel->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    // Any alarm tints the bar's frame red until the blend colour is reset.
    if (alarm != 0)
        hud->SetColor(COLOUR_ALARM);
    hud->PaintFrame(FRAME_BAR_FRAME, 0, 0, 0);
    hud->ResetBlendColor();

    for (int i = 0; i < count; ++i) {
        const int x = LIFE_SLOT_X + LIFE_SLOT_STEP * i;
        if (x >= 480)
            break; // a health far beyond the screen's slots
        if (i < full) {
            hud->PaintFrame(FRAME_LIFE_SLOT, x, LIFE_SLOT_Y, 0);
            continue;
        }
        // Health that falls inside this slot, drawn as a share of its 20 pixels, e.g. 5 of a
        // 40-point slot fills 2 pixels.
        const int h = hp - i * slot;
        const int from = h > 0 ? h * LIFE_SLOT_WIDTH / slot : 0;
        if (h > 0) {
            hud->SetClipRect(x, 0, x + from, 320);
            hud->PaintFrame(FRAME_LIFE_SLOT, x, LIFE_SLOT_Y, SPRITE_CLIP);
        }
        if (blinking) {
            // The lost span runs from the current fill to the previous health, capped at one slot,
            // and shows red for 4 frames out of every 8.
            int lost = shown - i * slot;
            if (lost > slot)
                lost = slot;
            const int to = lost * LIFE_SLOT_WIDTH / slot;
            if (to > from) {
                hud->SetClipRect(x + from, 0, x + to, 320);
                const bool red = (hero->m_nBlinkTimer & 7) <= 3;
                if (red)
                    hud->SetColor(COLOUR_ALARM);
                hud->PaintFrame(red ? FRAME_LIFE_SLOT : FRAME_LIFE_LOST, x, LIFE_SLOT_Y, SPRITE_CLIP);
                hud->ResetBlendColor();
            }
        }
        hud->SetClipRect(0, 0, 480, 320);
    }
    // The blink timer is counted down here, so it only runs down while the bar is drawn.
    if (hero->m_nBlinkTimer > 0)
        --hero->m_nBlinkTimer;
}

void cGame::Minimap_Paint()
{
    m_NeedsMinimapUpdate = 0;
    if (!pLevel)
        return;
    if (nCurrentLevel == 0)
        return;
    // During a cutscene neither the tutorial panel nor the buttons are drawn, so no button
    // rectangle is opened.
    if (pLevel->IsCutscenePlaying()) {
        Minimap_PaintCutsceneInterface();
        return;
    }
    PaintTutorialPanel();
    Minimap_PaintButtons();
}

// The cutscene draws its own interface (its skip label, from its update): the
// HUD adds nothing to it, neither the tutorial panel nor the buttons.
void cGame::Minimap_PaintCutsceneInterface() {}

void cGame::PaintTutorialPanel()
{
    const int str = TutorialString(pLevel->m_nTutorialActive);
    Sprite* font = getFont(FONT_HUD);
    if (!str || !font)
        return;
    // A prompt whose text is missing still gets its panel and close button, so
    // that the player can end it.
    static const u16 NO_TEXT[1] = { 0 };
    const u16* text = getString(str);
    if (!text)
        text = NO_TEXT;
    s16 sizes[Sprite::WRAP_TABLE_SIZE];
    const int lines = font->WrapText(text, sizes, TUTORIAL_WRAP, Sprite::WRAP_TABLE_SIZE);
    const int lang = m_pStringManager ? m_pStringManager->GetLanguage() : 0;
    // The panel is measured with the font's own spacing; the Japanese page is
    // only drawn tighter.
    const int h = lines * font->GetLineHeight() + (lines - 1) * font->GetLineSpacing() + 10;
    // Centred and raised by 20, with 20 more below the text, e.g. 2 lines of height 16 and spacing
    // 2 give h 44, top 118 and a fill 84 tall.
    const int top = ((320 - h) >> 1) - 20;
    if (g_lib3DGL) {
        g_lib3DGL->setColor(COLOUR_PANEL);
        g_lib3DGL->fillRect(0, top, 480, h + 40);
        g_lib3DGL->setColor(0xFFFFFFFF);
    }
    if (lang == 5)
        font->SetLineSpacing(4);
    font->DrawWrappedPage(text, 240, 160, TUTORIAL_WRAP, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (lang == 5)
        font->RevertLineSpacing();
    if (pLevel->m_nTutorialActive == TUTORIAL_NO_CLOSE)
        return;
    Sprite* close = HudSprite(SLOT_TUTORIAL_CLOSE);
    if (!close)
        return;
    // The drawn frame is offset by the language index; the touch rectangle is measured on the base
    // frame.
    close->PaintFrame(FRAME_TUTORIAL_CLOSE + lang, 480, top + 4, 0);
    int rc[4];
    close->ComputeFrameRect(rc, FRAME_TUTORIAL_CLOSE, 480, top + 4, 0, 0, 0);
    if (!CTouchPad::IsPadTouched())
        return;
    const int fx = CTouchPad::GetX(0), fy = CTouchPad::GetY(0);
    // Tested while drawing, so the panel closes as soon as the finger is inside, without waiting
    // for a release.
    if (fx >= rc[0] && fx <= rc[2] && fy >= rc[1] && fy <= rc[3]) {
        pLevel->m_nTutorialActive = 0;
        if (pLevel->m_pGameCamera)
            pLevel->m_pGameCamera->SetState(0);
    }
}

int cGame::getWeaponName(int idWeapon)
{
    static const int NAMES[] = {21, 24, 16, 22, 23};
    const int count = (int)(sizeof(NAMES) / sizeof(NAMES[0]));
    // An id out of range, such as WEAPON_NONE, gets string 15.
    return idWeapon >= 0 && idWeapon < count ? NAMES[idWeapon] : 15;
}

void cGame::Minimap_PaintButtons()
{
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    Sprite* hud = HudSprite(SLOT_HUD);
    if (!hero || !hud || hero->IsDying())
        return;
    gxGameState* top = CurrentState();
    const int tutorial = pLevel->m_nTutorialActive;

    bool anyWeapon = false;
    // Any nonzero count, including -1, which shows no digit, makes the weapon button appear.
    for (int w = 0; w < CActorHero::NUM_WEAPONS; ++w)
        anyWeapon = anyWeapon || hero->m_weaponNumUses[w] != 0;
    if (anyWeapon) {
        CRunStateQueries* run = CRunStateQueries::Current();
        // Returning here also skips the upgrades and skill-tree buttons while the choice is open.
        if (run && run->IsWeaponChoiceOpen())
            return;
        if (top)
            top->AdjustRectangle(RECT_ID_WEAPON_BUTTON, WEAPON_BUTTON_X, WEAPON_BUTTON_Y, BUTTON_SIZE, BUTTON_SIZE);
        bool lit = FingerInside(WEAPON_BUTTON_X, WEAPON_BUTTON_Y, BUTTON_SIZE, BUTTON_SIZE);
        // With no finger down, these two tutorials blink the button, lit for 7 frames of every 16.
        if (!CTouchPad::IsPadTouched() && (tutorial == TUTORIAL_CROSSBOW || tutorial == TUTORIAL_WEAPON_CHOICE))
            lit = BlinkOn(_nFrameCounter, 15, 6);
        const int selected = hero->m_selectedWeapon;
        // Each weapon has a pair of frames, unlit then lit, e.g. weapon 2 lit uses frame 24.
        hud->PaintFrame(FRAME_WEAPON_BUTTON + 2 * selected + (lit ? 1 : 0), WEAPON_BUTTON_X, WEAPON_BUTTON_Y, 0);
        // No weapon selected has no count; the digit frames show 0 to 9.
        if (selected < CActorHero::NUM_WEAPONS && hero->m_weaponNumUses[selected] != -1) {
            int uses = hero->m_weaponNumUses[selected];
            // A count above 9 shows 9, and a negative count other than -1 shows 0.
            uses = uses < 0 ? 0 : (uses > 9 ? 9 : uses);
            if (Sprite* icons = HudSprite(m_InterfaceSpriteID))
                icons->PaintFrame(FRAME_DIGIT_0 + uses, WEAPON_BUTTON_X, WEAPON_COUNT_Y, 0);
        }
    }

    // The upgrades and skill-tree buttons need no running fade, a living hero and no active
    // message.
    const bool canOpen = m_fadeScreen == 0 && hero->GetHealthPoints() > 0 && pLevel->m_isMessageActive == 0;
    CPlayerProfile* profile = m_pPlayerProfile;
    if (canOpen && (tutorial == 0 || tutorial == TUTORIAL_UPGRADE)) {
        if (top)
            top->AdjustRectangle(RECT_ID_UPGRADES, UPGRADES_X, 0, BUTTON_SIZE, BUTTON_SIZE);
        bool lit = FingerInside(UPGRADES_X, 0, BUTTON_SIZE, BUTTON_SIZE);
        const int orbs = profile ? profile->m_nTotalOrbs : 0;
        const int swordCost = GetNextSwordUpgradeCost(), lifeCost = GetNextLifeUpgradeCost();
        bool glow = tutorial == TUTORIAL_UPGRADE;
        // Being able to afford either next upgrade makes the button blink and starts the ready
        // tutorial; a cost of 0 or less never counts.
        if ((swordCost > 0 && orbs >= swordCost) || (lifeCost > 0 && orbs >= lifeCost)) {
            glow = true;
            pLevel->StartTutorial(TUTORIAL_UPGRADE_READY);
        }
        if (glow && BlinkOn(_nFrameCounter, 7, 3))
            lit = true;
        hud->PaintFrame(lit ? FRAME_UPGRADES_LIT : FRAME_UPGRADES, 430, 11, 0);
        if (Sprite* font = getFont(FONT_HUD)) {
            u16 text[16];
            __wsprintf(text, 16, "%d", orbs);
            font->DrawString(text, 447, 28, ANCHOR_HCENTER | ANCHOR_VCENTER);
        }
    }

    if (canOpen && pLevel->m_nTutorialActive == 0) {
        if (top)
            top->AdjustRectangle(RECT_ID_SKILL_TREE, SKILL_TREE_X, 0, BUTTON_SIZE, BUTTON_SIZE);
        bool lit = FingerInside(SKILL_TREE_X, 0, BUTTON_SIZE, BUTTON_SIZE);
        // Blinks while any unlocked skill within the low 28 bits has not been visited, lit for 4
        // frames of every 8.
        const u32 unvisited = profile ? (profile->m_nUnlockedSkills & ~profile->m_nVisitedSkills & SKILL_BITS) : 0;
        if (unvisited && BlinkOn(_nFrameCounter, 7, 3))
            lit = true;
        hud->PaintFrame(FRAME_SKILL_TREE + (lit ? 1 : 0), 373, 10, 0);
    }
}
