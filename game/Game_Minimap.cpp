// The mission's map as the map screens show it: the map picture scrolled to the
// hero, with an icon for each flagged NPC and one for the hero. Level positions
// (cm) become map pixels through the area the level descriptor gives the map.
#include "Game.h"

#include "Actors/CActor.h"
#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CTouchPad.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Sprite.h"

namespace {
// MAP_TOP is the screen row of the map's top edge. NPC icons are clamped between ICON_TOP and the
// map height plus ICON_BOTTOM_MARGIN. Above 10 percent global alarm, the alarm marker frame is
// used.
enum {
    MAP_TOP = 144,
    ICON_TOP = 150,
    ICON_BOTTOM_MARGIN = 138,
    FRAME_HERO_ICON = 0,
    FRAME_MARKER = 45,
    FRAME_MARKER_ALARM = 47,
    ALARM_MARKER_PERCENT = 10,
    KNIGHT_CATEGORY = 3,
};
// These are actor flag bits tested on each NPC: shown on the map, alert icon, and target icon.
const u32 FLAG_ON_MAP = 0x80000000u;
const u32 FLAG_ICON_ALERT = 0x10000;
const u32 FLAG_ICON_TARGET = 0x40000;

bool IsKnight(const CActorHuman* npc)
{
    return npc->m_category == KNIGHT_CATEGORY && npc->m_appearence == CLOTHES_KNIGHT;
}

// The icon of an NPC by its kind bits.
int NpcIconFrame(const CActorHuman* npc)
{
    // For example, kind 64 gives frame 2 when alerted, 5 for a knight, 4 in group behaviour and 1
    // otherwise.
    switch (npc->m_actorType) {
    case 2:
    case 64:
    case 256:
        if (npc->getActorFlag(FLAG_ICON_ALERT))
            return 2;
        return IsKnight(npc) ? 5 : (npc->IsInGroupBehavior ? 4 : 1);
    case 8:
        return 2;
    case 4:
    case 16:
    case 32:
    case 1024:
        return 3;
    case 128:
        return 52;
    default:
        return 4;
    }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Icons are clamped by this half width so that a whole icon stays inside the 480-pixel screen.
int HalfFrameWidth(Sprite* s, int frame)
{
    int rc[4] = { 0, 0, 0, 0 };
    s->ComputeFrameRect(rc, frame, 0, 0, 0, 0, 0);
    return (rc[2] - rc[0]) / 2;
}
} // namespace

int cGame::Minimap_GetObjectX(int levelX)
{
    // The area comes from the level descriptor: an empty one places everything at 0.
    if (m_minimapAreaW == 0)
        return 0;
    // The 64-bit product keeps large maps from overflowing. For example, with area x 1000, area
    // width 4000 and map width 800, level x 3000 gives 2000*800/4000 = 400.
    return (int)((long long)(levelX - m_minimapAreaX) * m_minimapWidth / m_minimapAreaW);
}

int cGame::Minimap_GetObjectY(int levelY)
{
    if (m_minimapAreaH == 0)
        return 0;
    return (int)((long long)(levelY - m_minimapAreaY) * m_minimapHeight / m_minimapAreaH);
}

void cGame::Minimap_PaintReal()
{
    CActorHero* hero = pLevel ? pLevel->HeroActor() : nullptr;
    Sprite* map = HudSprite(m_minimapSpriteID);
    if (!hero || !map)
        return;
    // The hero's 16.16 metres in cm.
    const int hx = Minimap_GetObjectX((int)((long long)hero->m_vPos.x * 100 >> 16));
    const int hy = Minimap_GetObjectY((int)((long long)hero->m_vPos.y * 100 >> 16));
    // The 480-pixel window is centred on the hero and clamped to the map. With a map 800 wide and
    // the hero at 700, the window starts at 460, which is clamped to 320; a map narrower than 480
    // starts at 0.
    int mapDrawX = hx - 240;
    if (mapDrawX > m_minimapWidth - 480)
        mapDrawX = m_minimapWidth - 480;
    if (mapDrawX < 0)
        mapDrawX = 0;
    map->PaintFrame(0, -mapDrawX, MAP_TOP, 0);
    // Frame 1 is drawn over the map only for level 1 mission 3 and for level 11.
    if ((nCurrentLevel == 1 && nCurrentMission == 3) || nCurrentLevel == 11)
        map->PaintFrame(1, -mapDrawX, MAP_TOP, 0);
    // Level 6 mission 2 shows the map with no icons.
    if (!(nCurrentLevel == 6 && nCurrentMission == 2))
        Minimap_PaintActorIcons(hx, hy, mapDrawX);
}

void cGame::Minimap_PaintActorIcons(int heroMinimapX, int heroMinimapY, int mapDrawX)
{
    Sprite* icons = HudSprite(m_InterfaceSpriteID);
    if (!icons || !pLevel)
        return;
    CActor* picked = pLevel->m_pickedActor;
    const int yMax = m_minimapHeight + ICON_BOTTOM_MARGIN;
    const int alarm = pLevel->m_pAlarmManager ? pLevel->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    const int marker = alarm > ALARM_MARKER_PERCENT ? FRAME_MARKER_ALARM : FRAME_MARKER;
    for (int i = 0; i < pLevel->nb_of_actors[ACTOR_TYPE_HUMAN] && pLevel->actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(pLevel->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !(npc->getActorFlags() & FLAG_ON_MAP) || npc->IsDying())
            continue;
        int x = Minimap_GetObjectX(npc->position.x) - mapDrawX;
        // NPCs outside the visible window are skipped, not clamped.
        if (x < 0 || x > 480)
            continue;
        // Map y grows upward, so it is subtracted from the map height before MAP_TOP is added.
        const int y = Clamp(m_minimapHeight - Minimap_GetObjectY(npc->position.y) + MAP_TOP, ICON_TOP, yMax);
        int frame = NpcIconFrame(npc);
        // Targeted or picked NPCs take frame 3, whatever their kind.
        if (npc == pLevel->m_YselsTarget || npc == pLevel->m_pickedActor || npc->getActorFlag(FLAG_ICON_TARGET))
            frame = 3;
        const int e = HalfFrameWidth(icons, frame);
        x = Clamp(x, e, 480 - e);
        icons->PaintFrame(frame, x, y, 0);
        icons->PaintFrame(marker, x, y, 0);
    }
    const int e = HalfFrameWidth(icons, FRAME_HERO_ICON);
    const int x = Clamp(heroMinimapX - mapDrawX, e, 480 - e);
    const int y = Clamp(m_minimapHeight - heroMinimapY + MAP_TOP, ICON_TOP, yMax);
    icons->PaintFrame(FRAME_HERO_ICON, x, y, 0);
    pLevel->m_checkForYselsTargetNPC = 0;
    // A shot is flagged when the picked actor is still the one read at the start and touch 0 has
    // its first touch.
    if (pLevel->m_pickedActor == picked && CTouchPad::IsFirstTouch(0))
        pLevel->m_targetShoot = 1;
}
