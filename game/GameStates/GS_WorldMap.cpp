/*
 * Moves the horse icon across the world map before a level loads, then waits for a tap. The
 * constructor picks the map animation for the current level, and Create loads the map sprite and
 * adds one continue button. Each update advances a frame timer and places the icon by
 * interpolation in SetHorsePos. When the last frame ends, a counter fires the continue action. The
 * first continue turns the button into a full-screen prompt. The second frees the sprite and
 * changes to level loading.
 */
#include "GameStates/GS_WorldMap.h"

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "common/StringManager.h"

namespace {
enum {
    SLOT_WORLD_MAP = 43,
    PROMPT_DELAY = 25,
    MODULE_FROM = 2,
    MODULE_TO = 3,
    STRING_LOADING = 1036,
    STRING_PROMPT = 1024,
    FONT_TITLE = 32,
    FONT_PROMPT = 3,
    FIRST_LEVEL_WITH_EAST = 7,
};
} // namespace

GS_WorldMap::GS_WorldMap()
    : m_worldMapFrame(0), m_worldMapAnim(0), m_worldMapAnimNoFrames(0), m_counter(-1), m_nFrameBlinkCounter(0),
      m_nState(STATE_TRAVELLING), m_animFrameStartTime(0), m_iconPosX(0), m_iconPosY(0)
{
    const int level = pGame ? pGame->nCurrentLevel : -1;
    // A level outside 0..NUM_LEVELS-1, or a negative table entry, uses animation 0.
    const int anim = level >= 0 && level < NUM_LEVELS ? WORLD_MAP_ANIMS[level] : -1;
    m_worldMapAnim = (u8)(anim < 0 ? 0 : anim);
}

int GS_WorldMap::Create()
{
    CreateRects(1);
    AddRectangle(RECT_ID_WORLDMAP_CONTINUE, 380, 260, 100, 60);
    // Marks the map sprite as needed before refreshing, so the refresh loads it.
    pGame->nSpriteNeeded[SLOT_WORLD_MAP] = 1;
    if (pGame->refreshSprites() < 0)
        return -1;
    Sprite* map = pGame->HudSprite(SLOT_WORLD_MAP);
    // Holds the last frame index. Without a sprite it is -1, so the u8 frame 0 is already past it
    // and Update never animates.
    m_worldMapAnimNoFrames = map ? map->GetNoAFrames(m_worldMapAnim) - 1 : -1;
    m_animFrameStartTime = 0;
    m_nFrameBlinkCounter = 0;
    m_nState = STATE_TRAVELLING;
    return 0;
}

int GS_WorldMap::SetHorsePos()
{
    Sprite* map = pGame->HudSprite(SLOT_WORLD_MAP);
    if (!map || m_worldMapFrame > m_worldMapAnimNoFrames)
        return -1;
    const int anim = m_worldMapAnim, frame = m_worldMapFrame;
    const int x2 = map->GetAFrameModulePosX(anim, frame, MODULE_FROM), y2 = map->GetAFrameModulePosY(anim, frame, MODULE_FROM);
    const int x3 = map->GetAFrameModulePosX(anim, frame, MODULE_TO), y3 = map->GetAFrameModulePosY(anim, frame, MODULE_TO);
    const int time = map->GetAFrameTime(anim, frame);
    if (time == 0) {
        m_iconPosX = x2;
        m_iconPosY = y2;
        return 0;
    }
    // Linear interpolation over the frame's time: with x2 100, x3 140, time 10 and 5 elapsed, the
    // icon is at 100+5*40/10 = 120.
    m_iconPosX = x2 + m_animFrameStartTime * (x3 - x2) / time;
    m_iconPosY = y2 + m_animFrameStartTime * (y3 - y2) / time;
    return 0;
}

void GS_WorldMap::Update()
{
    Sprite* map = pGame->HudSprite(SLOT_WORLD_MAP);
    if (pGame->_keysPressed & Key_DS_A) {
        // The A key jumps to the last frame and arms a 25-update delay before the continue action.
        m_worldMapFrame = (u8)(m_worldMapAnimNoFrames < 0 ? 0 : m_worldMapAnimNoFrames);
        m_counter = PROMPT_DELAY;
    }
    if (map && m_worldMapFrame <= m_worldMapAnimNoFrames) {
        // A frame advances only once its timer exceeds the frame time, so a frame of time t lasts
        // t+1 updates (timer 0..t).
        if (map->GetAFrameTime(m_worldMapAnim, m_worldMapFrame) < m_animFrameStartTime) {
            ++m_worldMapFrame;
            m_animFrameStartTime = 0;
            // Past the last frame, a counter of 1 reaches 0 in the decrement below, so continue
            // fires in this same update.
            if (m_worldMapFrame > m_worldMapAnimNoFrames)
                m_counter = 1;
        }
        SetHorsePos();
        ++m_animFrameStartTime;
    }
    // The counter starts at -1, so it is counted down only after it has been armed with a positive
    // value.
    if (m_counter > 0 && --m_counter == 0)
        OnMouseAction(RECT_ID_WORLDMAP_CONTINUE);
}

void GS_WorldMap::OnMouseAction(int id)
{
    if (id != RECT_ID_WORLDMAP_CONTINUE)
        return;
    if (m_nState == STATE_TRAVELLING) {
        // The first continue spreads the button over the whole screen, so the next tap anywhere
        // loads the level.
        AdjustRectangle(RECT_ID_WORLDMAP_CONTINUE, 0, 0, 480, 320);
        m_nState = STATE_PROMPT;
        return;
    }
    cGame* game = pGame;
    // Releases the map sprite before leaving, undoing the flag set in Create.
    game->nSpriteNeeded[SLOT_WORLD_MAP] = 0;
    game->refreshSprites();
    game->ChangeState(new GS_LoadLevel(false, 0, false, true));
}

void GS_WorldMap::Render()
{
    if (Sprite* font = pGame->getFont(FONT_TITLE))
        font->DrawString(STRING_LOADING, 240, 40, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (Sprite* map = pGame->HudSprite(SLOT_WORLD_MAP)) {
        // From level 7 on, the frames of the eastern part are drawn as well.
        const bool east = pGame->nCurrentLevel >= FIRST_LEVEL_WITH_EAST;
        const int lang = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : 0;
        map->PaintFrame(0, 0, 0, 0);
        if (east)
            map->PaintFrame(1, 0, 0, 0);
        // Language frames: language 0 draws frame 6 and, in the east, frame 7; language 1 draws
        // frames 8 and 9.
        map->PaintFrame(2 * (lang + 3), 0, 0, 0);
        if (east)
            map->PaintFrame(2 * lang + 7, 0, 0, 0);
        map->PaintFrame(3, m_iconPosX, m_iconPosY, 0);
        map->PaintFrame(4, m_iconPosX, m_iconPosY, 0);
    }
    if (m_nState == STATE_PROMPT) {
        // Bit 2 of the render count blinks the prompt: shown for four renders, hidden for four.
        if (!(m_nFrameBlinkCounter & 4))
            if (Sprite* font = pGame->getFont(FONT_PROMPT))
                font->DrawString(STRING_PROMPT, 240, 160, ANCHOR_HCENTER);
        ++m_nFrameBlinkCounter;
    }
}
