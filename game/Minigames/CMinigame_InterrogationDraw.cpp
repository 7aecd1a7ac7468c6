// The interrogation minigame's drawing on the 480x320 screen.
#include "Game.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "Minigames/MinigameCommon.h"
#include "Sprite.h"

namespace {
// Label frames start at 17, the same value as FRAME_HIT: a circle numbered n shows frame 17 + n.
// FRAME_HELP_RESTART and FRAME_HELP_BACK are the frames Minigame_Update tests taps against.
enum {
    FRAME_PENDING = 15, FRAME_MISSED = 16, FRAME_HIT = 17, FRAME_LABEL0 = 17, FRAME_BAR_END = 36,
    FRAME_HELP_ICON = 55, FRAME_HINT0 = 39, HINT_FRAMES = 12, FRAME_RESULT_WIN = 0, FRAME_RESULT_LOSE = 1,
    FRAME_COUNTDOWN0 = 2, FRAME_HELP_RESTART = 53, FRAME_HELP_BACK = 54,
    BAR_WIDTH = 523, BAR_END_OFFSET = 44, COLOR_RADIUS = 35, RESULT_FONT = 4,
    STR_PAGE1 = 97, STR_PAGE2 = 98, STR_PRACTICE = 99, STR_EARLY = 100, STR_LATE = 101, STR_PRACTICE_OK = 102,
    STR_TEXT = 107, STR_TIMEBAR = 108, STR_LAST = 109, STR_HELP = 110,
};
} // namespace

// The width scales value/max to BAR_WIDTH pixels: 450 of 900 frames gives 450 x 523 / 900 = 261.
// The 64-bit product keeps value x 523 from overflowing int, and a max of 0 or less draws nothing.
void CMinigameInterrogation::Minigame_PaintTimeBar(int value, int max)
{
    if (max <= 0)
        return;
    const int w = (int)((long long)value * BAR_WIDTH / max);
    Minigame::PaintTimeBar(w, BAR_END_OFFSET, MINIGAME_SLOT_INTERROGATION_UI, FRAME_BAR_END, false);
}

// Draws the ring oldest first. Hit and missed circles show only their mark; pending ones show the
// base frame, a ring at their current radius and their number.
void CMinigameInterrogation::Minigame_PaintPointsOnScreen()
{
    for (int i = 0; i < m_nbPointsOnScreen; i++) {
        const int slot = RingSlot(i);
        const CIRCLE& c = m_circleSettings[m_pointsOnScreenIDX[slot]];
        if (m_pointsStatus[slot] == PT_HIT) {
            Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_HIT, c.positionX, c.positionY);
            continue;
        }
        if (m_pointsStatus[slot] == PT_MISSED) {
            Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_MISSED, c.positionX, c.positionY);
            continue;
        }
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_PENDING, c.positionX, c.positionY);
        // Red turning yellow while too large to tap, green once it can be tapped.
        int red = 0, green = 255;
        if (c.currentRadius >= COLOR_RADIUS) {
            red = 255;
            if (c.initialRadius > COLOR_RADIUS)
                green = (int)(255.0f - (float)(c.currentRadius - COLOR_RADIUS) * 255.0f /
                                           (float)(c.initialRadius - COLOR_RADIUS));
            if (green < 0)
                green = 0;
        }
        // Opaque 0xAARRGGBB with no blue.
        const u32 color = 0xFF000000u | (u32)red << 16 | (u32)green << 8;
        if (g_lib3DGL)
            g_lib3DGL->DrawCircle(c.positionX, c.positionY, c.currentRadius, (int)color, 1.5f);
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_LABEL0 + c.number, c.positionX, c.positionY);
    }
}

void CMinigameInterrogation::Minigame_PaintTutorialIcon()
{
    // The help icon shows only outside the tutorial, like the help corner that UpdateCircles
    // checks.
    if (!m_isTutorial)
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION, FRAME_HELP_ICON, MINIGAME_SCREEN_W, MINIGAME_SCREEN_H);
}

void CMinigameInterrogation::PaintBlinkingTouch(int y)
{
    // Blinks: shown on 8 frames of every 16.
    if (pGame && (pGame->_nFrameCounter & 15) < 8)
        Minigame::PaintText(pGame, MINIGAME_STR_TOUCH, 240, y);
}

void CMinigameInterrogation::Render()
{
    if (!pGame)
        return;
    // The background comes first, then the state's layer, then the pause button on top.
    if (m_currentBackgroundFrame != NO_BACKGROUND)
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION, m_currentBackgroundFrame, 0, 0);
    switch (m_minigameState) {
    case ST_COUNTDOWN:
        Minigame_PaintTimeBar(1, 1);
        // The timer counts from 0 to 21, so frames 2 to 12 show, each for two frames.
        Minigame::PaintFrame(pGame->m_321goSpriteID, (m_minigameTimer >> 1) + FRAME_COUNTDOWN0, 240, 160);
        break;
    case ST_PLAY:
        // Play adds the time bar, then shares the circle drawing with the guided sequence.
        Minigame_PaintTimeBar(m_minigameTimer, (int)m_minigameTime);
        [[fallthrough]];
    case ST_TUT_GUIDED:
    case ST_TUT_GUIDED_END:
        Minigame_PaintPointsOnScreen();
        Minigame_PaintTutorialIcon();
        break;
    case ST_RESULT: {
        Minigame::PaintFrame(pGame->m_321goSpriteID,
                             m_minigameStatus == STATUS_SUCCESS ? FRAME_RESULT_WIN : FRAME_RESULT_LOSE, 0, 0);
        Sprite* font = pGame->getFont(RESULT_FONT);
        if (font && (pGame->_nFrameCounter & 15) < 8)
            font->DrawWrappedPage(MINIGAME_STR_TOUCH, 240, 305, MINIGAME_SCREEN_W, ANCHOR_HCENTER | ANCHOR_BOTTOM);
        break;
    }
    case ST_INTRO:
        PaintBlinkingTouch(160);
        break;
    case ST_TUT_PAGE1:
        Minigame::PaintText(pGame, STR_PAGE1, 240, 160);
        PaintBlinkingTouch(316);
        break;
    case ST_TUT_PAGE2:
        Minigame::PaintText(pGame, STR_PAGE2, 240, 58);
        PaintBlinkingTouch(316);
        Minigame_PaintPointsOnScreen();
        break;
    case ST_TUT_PRACTICE:
        // The prompt shows once the pending practice circle is below 35, the size at which a tap
        // passes.
        if (m_nbPointsOnScreen > 0 && m_pointsStatus[RingSlot(0)] == PT_PENDING &&
            m_circleSettings[m_pointsOnScreenIDX[RingSlot(0)]].currentRadius < 35)
            Minigame::PaintText(pGame, STR_PRACTICE, 240, 58);
        Minigame_PaintPointsOnScreen();
        break;
    case ST_TUT_EARLY:
    case ST_TUT_LATE:
    case ST_TUT_PRACTICE_OK:
        // The string follows the state: ST_TUT_EARLY 7, ST_TUT_LATE 8 and ST_TUT_PRACTICE_OK 9
        // give STR_EARLY, STR_LATE and STR_PRACTICE_OK, numbered 100 to 102.
        Minigame::PaintText(pGame, STR_EARLY + (m_minigameState - ST_TUT_EARLY), 240, 58);
        Minigame_PaintPointsOnScreen();
        PaintBlinkingTouch(316);
        break;
    case ST_TUT_TEXT:
    case ST_TUT_LAST:
        Minigame::PaintText(pGame, m_minigameState == ST_TUT_TEXT ? STR_TEXT : STR_LAST, 240, 160);
        PaintBlinkingTouch(316);
        break;
    case ST_TUT_TIMEBAR:
        // Scaled against 150, the TIMEBAR_DEMO value the timer loops from.
        Minigame_PaintTimeBar(m_minigameTimer, 150);
        Minigame::PaintText(pGame, STR_TIMEBAR, 240, 160);
        // Each hint frame holds for two frames, cycling through twelve from FRAME_HINT0.
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION, ((pGame->_nFrameCounter >> 1) % HINT_FRAMES) + FRAME_HINT0,
                             240, 10);
        break;
    case ST_HELP:
        // The bar stays at the time play stopped on, since help does not tick the clock.
        Minigame_PaintTimeBar(m_minigameTimer, (int)m_minigameTime);
        Minigame::PaintText(pGame, STR_HELP, 240, 140);
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_HELP_RESTART, 240, 160);
        Minigame::PaintFrame(MINIGAME_SLOT_INTERROGATION_UI, FRAME_HELP_BACK, 240, 160);
        break;
    default:
        break;
    }
    Minigame::PaintPauseButton();
}
