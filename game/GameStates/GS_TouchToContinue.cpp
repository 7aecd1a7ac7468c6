/*
 * Waits on a title screen for a tap. Each update steps a 15-step animation counter and a blink
 * clock, and checks for a tap. Render draws one of three animation modules and shows the prompt
 * only in the early part of each blink period. A tap plays a sound and replaces this state with
 * the main menu.
 */
#include "GameStates/GS_TouchToContinue.h"

#include "CTouchPad.h"
#include "Game.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "menu/GS_MainMenu.h"

namespace {
const int ANIM_SLOT = 18;
const int ANIM_FIRST_MODULE = 12;
const int PROMPT_STRING = 1024;
const int PROMPT_FONT = 3;
const int SOUND_CONFIRM = 109;
} // namespace

GS_TouchToContinue::GS_TouchToContinue() : gxMenu(1), m_module(0), touchFlashInitTime(0), touchFlashCurrentTime(0)
{
}

void GS_TouchToContinue::Update()
{
    // The counter runs 0..14 and Render maps it to a module offset of m_module*3/15: steps 0-4
    // give 0, 5-9 give 1 and 10-14 give 2.
    m_module = (m_module + 1) % ANIM_STEPS;
    int now = cGame::GetTime();
    touchFlashCurrentTime = now;
    // The unsigned difference also restarts the period when the clock reads earlier than its
    // start.
    if ((u32)(now - touchFlashInitTime) > (u32)FLASH_PERIOD)
        touchFlashInitTime = touchFlashCurrentTime = now;
    if (CTouchPad::GetTap(0))
        DoAction(0, 0);
}

void GS_TouchToContinue::Render()
{
    Sprite* sheet = pGame->pSprites ? pGame->pSprites[ANIM_SLOT] : nullptr;
    if (sheet)
        sheet->PaintModule(ANIM_FIRST_MODULE + m_module * 3 / ANIM_STEPS, 220, 150, 41, 37, 0, 1, 1);
    Sprite* font = pGame->getFont(PROMPT_FONT);
    // The prompt shows while at most 1500 has elapsed of the period, which restarts after 1999, so
    // it is hidden for the rest.
    if (font && (u32)(touchFlashCurrentTime - touchFlashInitTime) <= (u32)FLASH_SHOWN)
        font->DrawPage(PROMPT_STRING, 240, 196, ANCHOR_HCENTER);
}

void GS_TouchToContinue::DoAction(int, int)
{
    if (pGame->pSoundManager)
        pGame->pSoundManager->playSound(SOUND_CONFIRM, 3);
    gxGameState* menu = new GS_MainMenu();
    if (menu)
        menu->SetGame(pGame);
    pGame->ChangeState(menu);
}
