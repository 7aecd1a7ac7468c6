/*
 * Shows the weapon choice as an overlay on the scene. The constructor makes six empty touch
 * rectangles and draws once. Each render paints the background effect and the panel, and moves the
 * rectangles of the shown entries into a grid. A tap passes the chosen weapon's toggle key to the
 * running game through CRunStateQueries, then pops back.
 */
#include "GameStates/GS_WeaponSelect.h"

#include "Actors/Hero/CActorHero.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameQueries.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Sprite.h"

namespace {
enum {
    SLOT_HUD = 26,
    FRAME_PANEL = 32,
    FRAME_ENTRY = 33,
    STRING_TITLE = 1151,
    STRING_FIRST_LABEL = 1152,
    FONT_TITLE = 6,
    FONT_LABEL = 4,
    ENTRY_X = 73,
    ENTRY_Y = 34,
    ENTRY_STEP = 113,
    ENTRIES_PER_ROW = 3,
    WEAPON_NONE = 5,
};

CActorHero* Hero()
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    return level ? level->HeroActor() : nullptr;
}
} // namespace

GS_WeaponSelect::GS_WeaponSelect()
{
    // A width of 0 gives x2 = x-1, so FindRect cannot hit an entry until DrawWeaponSelection sizes
    // its rectangle.
    if (CreateRects(NUM_ENTRIES))
        for (int i = 0; i < NUM_ENTRIES; ++i)
            AddRectangle(RECT_ID_WEAPON_FIRST + i, 0, 0, 0, 0);
    // The first render captures the frozen scene the running game asked for.
    Render();
}

GS_WeaponSelect::~GS_WeaponSelect()
{
    g_bDrawInTexture = false;
}

void GS_WeaponSelect::Render()
{
    if (!pGame)
        return;
    pGame->PaintLevelBackgroundEffect(false);
    DrawWeaponSelection();
    g_bDrawInTexture = false;
}

void GS_WeaponSelect::DrawWeaponSelection()
{
    Sprite* hud = pGame->HudSprite(SLOT_HUD);
    CActorHero* hero = Hero();
    if (!hud || !hero)
        return;
    int w = 0, h = 0;
    hud->ComputeFrameWH(FRAME_PANEL, w, h);
    // Centres the panel on the 480x320 screen; a 400-wide panel gives x0 = 40. The title sits
    // halfway down the top margin.
    const int x0 = (480 - w) / 2, y0 = (320 - h) / 2;
    hud->PaintFrame(FRAME_PANEL, x0, y0, 0);
    if (Sprite* font = pGame->getFont(FONT_TITLE))
        font->DrawString(STRING_TITLE, 240, y0 / 2, ANCHOR_HCENTER);
    Sprite* labels = pGame->getFont(FONT_LABEL);
    int shown = 0;
    for (int i = 0; i < NUM_ENTRIES; ++i) {
        // Weapons without uses are skipped and take no grid slot. Entries at or past NUM_WEAPONS
        // are always shown.
        if (i < CActorHero::NUM_WEAPONS && hero->m_weaponNumUses[i] == 0)
            continue;
        // The position comes from the count of entries shown, not from i: three per row, 113
        // apart. The fourth shown entry (shown = 3) starts the second row at y0+34+113.
        const int x = x0 + ENTRY_X + (shown % ENTRIES_PER_ROW) * ENTRY_STEP;
        const int y = y0 + ENTRY_Y + (shown / ENTRIES_PER_ROW) * ENTRY_STEP;
        ++shown;
        AdjustRectangle(RECT_ID_WEAPON_FIRST + i, x, y, ENTRY_SIZE, ENTRY_SIZE);
        const int fx = CTouchPad::GetX(0), fy = CTouchPad::GetY(0);
        const bool lit = CTouchPad::IsPadTouched() && fx >= x && fx < x + ENTRY_SIZE && fy >= y && fy < y + ENTRY_SIZE;
        // Each entry has two frames: entry i uses 33+2i normally and 34+2i while finger 0 is
        // inside it.
        hud->PaintFrame(FRAME_ENTRY + 2 * i + (lit ? 1 : 0), x, y, 0);
        if (labels)
            labels->DrawString(STRING_FIRST_LABEL + i, x + ENTRY_SIZE / 2, y + ENTRY_SIZE, ANCHOR_HCENTER | ANCHOR_BOTTOM);
    }
}

void GS_WeaponSelect::OnMouseAction(int id)
{
    CActorHero* hero = Hero();
    CRunStateQueries* run = CRunStateQueries::Current();
    // Only the six ids from RECT_ID_WEAPON_FIRST to RECT_ID_LAST_WEAPON do anything. A tap outside
    // them, id -1 included, leaves the overlay open.
    if (!hero || id < RECT_ID_WEAPON_FIRST || id > RECT_ID_LAST_WEAPON)
        return;
    const int selected = hero->m_selectedWeapon;
    int toggle = -1;
    if (id == RECT_ID_LAST_WEAPON) {
        const int previous = hero->m_lastSelectedWeapon;
        // The previous weapon is toggled only if a weapon other than WEAPON_NONE is selected, and
        // the previous index is in range and still has uses.
        if (selected != WEAPON_NONE && previous >= 0 && previous < CActorHero::NUM_WEAPONS &&
            hero->m_weaponNumUses[previous] != 0)
            toggle = previous;
    } else {
        const int w = id - RECT_ID_WEAPON_FIRST;
        // Tapping the weapon already selected, or one without uses, closes the overlay with no
        // key.
        if (w != selected && hero->m_weaponNumUses[w] != 0)
            toggle = w;
    }
    if (toggle >= 0 && run)
        run->SetKeyToTrigger(KEY_TOGGLE_DAGGERS << toggle);
    g_bUpdate = true;
    pGame->PopState();
}
