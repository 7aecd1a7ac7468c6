/*
 * Runs the disguise change as a two-phase fade. Update lowers m_nBrightness by one per frame from
 * 0 to DARKEST, TakeClothes then swaps the hero's look and switches to brightening, and Update
 * raises the value back to 0 before rendering once more and popping the state. Render draws the
 * scene through drawScene3D(false) and covers it with black whose alpha grows with the distance of
 * m_nBrightness from 0.
 */
#include "GameStates/GS_ChangeClothes.h"

#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"

namespace {
enum { HERO_IDLE_ANIM = 1 };
} // namespace

GS_ChangeClothes::GS_ChangeClothes(CActorHuman* pVictim)
    : m_nBrightness(0), m_nState(STATE_DARKENING), m_pVictim(pVictim)
{
    Render();
}

void GS_ChangeClothes::Update()
{
    Level* level = pGame ? pGame->pLevel : nullptr;
    if (level && level->m_isMessageActive) {
        // A message cannot be skipped during the change.
        level->m_bMsgSkippable = 0;
        level->m_skipMessageTimer = 0;
    }
    if (m_nState == STATE_DARKENING) {
        // Darkening takes 16 frames (0, -1, ... -16); the frame that finds -16 takes the clothes
        // instead of decrementing.
        if (m_nBrightness > DARKEST)
            --m_nBrightness;
        else
            TakeClothes();
        return;
    }
    // Brightening climbs from -16 back to 0 in 16 frames, and the frame that finds 0 renders and
    // pops.
    if (m_nBrightness < 0) {
        ++m_nBrightness;
        return;
    }
    Render();
    if (pGame)
        pGame->PopState();
}

void GS_ChangeClothes::TakeClothes()
{
    // The level frame below may replace this state: nothing of it is touched after.
    m_nState = STATE_BRIGHTENING;
    Level* level = pGame ? pGame->pLevel : nullptr;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    CActorHuman* victim = m_pVictim;
    // The range check keeps the g_clothes_table index valid; with a bad appearance the hero stays
    // as he is, but the victim still fades.
    if (hero && victim && victim->m_appearence >= 0 && victim->m_appearence < CLOTHES_COUNT) {
        const APPEARENCE& look = g_clothes_table[victim->m_appearence];
        hero->m_appearence = victim->m_appearence;
        hero->m_startMesh = (u8)look.mesh_start;
        // The end mesh is start plus count, e.g. start 12 and 3 meshes give 12 and 15; both are
        // truncated to u8.
        hero->m_endMesh = (u8)(look.mesh_start + look.mesh_num);
        hero->m_victim = nullptr;
        hero->UpdateAppearanceTexture();
        hero->SetIdleAnim(HERO_IDLE_ANIM);
        hero->SetState(ZabrinState::IDLE);
    }
    if (victim)
        victim->ActionFadeAndDie(0, 1);
    if (level)
        level->update();
}

void GS_ChangeClothes::Render()
{
    if (pGame)
        pGame->drawScene3D(false);
    if (!g_lib3DGL)
        return;
    const int shade = m_nBrightness < 0 ? -m_nBrightness : m_nBrightness;
    // Example: brightness -16 gives shade 16 and alpha 16 * 15 = 240 in the top byte over zero
    // RGB, an almost opaque black; brightness 0 gives a transparent fill.
    g_lib3DGL->setColor((u32)(shade * OVERLAY_ALPHA_STEP) << 24);
    g_lib3DGL->fillRect(0, 0, 480, 320);
    // White is restored so later drawing is not tinted by the overlay colour.
    g_lib3DGL->setColor(0xFFFFFFFF);
}
