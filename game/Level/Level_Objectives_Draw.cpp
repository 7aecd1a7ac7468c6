// What the objectives and the shared effect objects draw: the 2D overlays (boss
// icon, interaction prompt, up-screen timer), the 3D icons with the off-screen
// arrow, and the sword sparkles, block sparkles, dizzy stars and fairy dust.
#include <GLES/gl.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/ZabrinState.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "SceneObject.h"
#include "Sprite.h"

namespace {

// SCREEN_CX and SCREEN_CY are the screen centre that the arrow's screen offsets are measured from.
// The timer frame runs from TIMER_FRAME_FIRST across TIMER_STEPS frames.
enum {
    SPRITE_SLOT_INTERFACE = 30,
    BOSS_BLINK_BIT = 4,
    INTERACTION_BUTTON = 4,
    POP_IN_FRAMES = 3,
    SND_INTERACTION_FIRST = 106,
    SND_INTERACTION_LAST = 108,
    INTERACTION_SHOWN_MIN = 4,
    INTERACTION_DROP_AFTER = 5,
    TIMER_FRAME_FIRST = 37,
    TIMER_STEPS = 16,
    TIMER_X = 446,
    TIMER_Y = 60,
    ARROW_AFTER_FRAMES = 29,
    ARROW_TRANSPARENCY = 31,
    ARROW_CHEST = 150,
    ARROW_VERTICAL_FROM = 600,
    ARROW_DISTANCE = 400, // cm ahead of the camera
    ARROW_SCALE = 64,
    ARROW_BOB = 8,
    SCREEN_CX = 240,
    SCREEN_CY = 160,
    FIRST_ANIMATED_ICON = 3,
    LAST_ANIMATED_ICON = 8,
    SPARKLE_SCALE = 192,
    SPARKLE_SCALE_TYPE1 = 128,
};

// Objects without an animation, and null objects, are left alone.
void NextFrame(StaticSceneObject* o)
{
    if (o && o->GetAnimation())
        o->GetAnimation()->SetNextFrame(1);
}

// Whole frames of an object's current animation.
int WholeFrames(StaticSceneObject* o)
{
    CAniMgr* a = o ? o->GetAnimation() : nullptr;
    // The frame count is fixed-point, so shifting by FRAME_SHIFT gives whole frames. A missing
    // object or animation gives 0.
    return a ? a->GetFramesCount() >> CAniMgr::FRAME_SHIFT : 0;
}

} // namespace

// Besides painting, this runs the interaction prompt's frame counting, so each call advances the
// prompt's timing. The timer frame is 37 plus progress times 16 over the maximum. For example, 8
// of 32 gives 37 + 128/32 = 41. A timer equal to its maximum draws nothing, so the frame stays
// between 37 and 52.
void Level::DrawObjectives()
{
    Sprite* sprite = pGame && pGame->pSprites ? pGame->pSprites[SPRITE_SLOT_INTERFACE] : nullptr;

    // 1. The boss icon blinks and bobs.
    if (m_bBossIconOn && sprite) {
        // The BOSS_BLINK_BIT test flips every 4 frames. Frames 0 to 3 paint one image, and frames
        // 4 to 7 paint the next image 2 pixels lower.
        if (pGame->_nFrameCounter & BOSS_BLINK_BIT)
            sprite->PaintFrame(m_nBossIconUsed, m_nBossIconX, m_nBossIconY, 0);
        else
            sprite->PaintFrame(m_nBossIconUsed + 1, m_nBossIconX, m_nBossIconY + 2, 0);
    }

    // 2. The interaction prompt on action button 4.
    m_nPrevInteractionIcon = m_interactionIcon;
    ++m_nInteractionFr;
    if (m_interactionIcon == -1) {
        if (pGame)
            pGame->togleKeyZone(INTERACTION_BUTTON, false, true);
        ++m_nLastValidCount;
    } else {
        // The button zone turns on only after more than POP_IN_FRAMES frames, letting the prompt
        // pop in first.
        if (m_nInteractionFr > POP_IN_FRAMES && pGame)
            pGame->togleKeyZone(INTERACTION_BUTTON, true, true);
        // The sound plays only on the prompt's first frame, picked at random from the interaction
        // sounds.
        if (m_nInteractionFr == 1)
            playSound(getRand(SND_INTERACTION_FIRST, SND_INTERACTION_LAST), 0);
    }

    // 3. The prompt stays while the hero handles a crate or a torch, else it
    // drops a few frames after the last request.
    ++m_nLastValidCount;
    const int state = m_pHero ? m_pHero->getState() : -1;
    // Any hero state from PICK_UP_CRATE to THROW_TORCH keeps the zone on, whatever the counters
    // say.
    if (state >= ZabrinState::PICK_UP_CRATE && state <= ZabrinState::THROW_TORCH) {
        if (pGame)
            pGame->togleKeyZone(INTERACTION_BUTTON, true, true);
    } else if (m_nInteractionFr > INTERACTION_SHOWN_MIN && m_nLastValidCount > INTERACTION_DROP_AFTER) {
        // The prompt drops once it has shown for more than 4 frames and over 5 counts have passed
        // without a request.
        m_interactionIcon = -1;
        if (pGame)
            pGame->togleKeyZone(INTERACTION_BUTTON, false, true);
    }

    // 4. The up-screen timer's progress.
    if (sprite && m_nUpScreenMaxTime > 0 && m_nUpScreenTimer < m_nUpScreenMaxTime && m_nUpScreenTimer >= 0)
        sprite->PaintFrame(TIMER_FRAME_FIRST + m_nUpScreenTimer * TIMER_STEPS / m_nUpScreenMaxTime, TIMER_X, TIMER_Y,
                           0);
}

void Level::DrawObjectives3D()
{
    if (IsCutscenePlaying() || !pLib3D)
        return;
    glClear(GL_DEPTH_BUFFER_BIT); // the icons draw over the scene
    const bool hints = pGame && pGame->m_pPlayerProfile && pGame->m_pPlayerProfile->m_hintsOn;
    // The loop is bounded by both the active count and the on-screen maximum.
    for (int i = 0; i < m_activeObjectives && i < MAX_ICONS_ON_SCREEN; ++i) {
        if (StaticSceneObject* icon = Get3DIcon(objectiveIconFrame[i])) {
            icon->setTranslation(objectiveX[i], objectiveY[i], objectiveZ[i]);
            icon->Render(pLib3D, SceneObject::RF_CULL);
            icon->ClearNeedSaveFlag();
        }
        // The arrow is drawn only for icons clamped to the screen edge that have shown for more
        // than ARROW_AFTER_FRAMES, and only when hints are on.
        if (!(objectiveDrawFrame[i] & ICON_CLAMPED) || objectiveTimer[i] <= ARROW_AFTER_FRAMES || !hints ||
            !m_objective_arrow || !m_pHero || !pCamera)
            continue;

        // The arrow's direction: from the hero's chest toward the marked point.
        const Vector3d& hero = m_pHero->GetPosition();
        Vector3d dir(objectiveX[i] - hero.x, objectiveY[i] - hero.y, 0);
        const int dz = objectiveZ[i] - (hero.z + ARROW_CHEST);
        // The arrow tilts only for targets high above the chest. With the hero at z 0, a target at
        // z 800 gives dz 650, which tilts it. A target at z 700 gives dz 550, so the arrow stays
        // flat.
        if (dz > ARROW_VERTICAL_FROM)
            dir.z = dz;
        // A zero y is nudged to 1, so Normalize never gets a zero vector.
        if (dir.y == 0)
            dir.y = 1;
        dir.Normalize();

        // Its place: ahead of the camera, turned toward the icon's screen offset.
        Vector3d pos = SightPoint(ARROW_DISTANCE, (objectivePX[i] & ~ICON_CLAMPED) - SCREEN_CX,
                                  objectivePY[i] - SCREEN_CY);
        pos.z += Sinus(m_objective_timer / 2) * ARROW_BOB / 4096;

        CMatrix44* m = m_objective_arrow->GetMatrix();
        // The matrix is rebuilt from `dir` on each draw before scaling, so the scale does not
        // build up across frames.
        m->LoadFromNormalOZ(dir);
        m->Scale(ARROW_SCALE);
        m_objective_arrow->setTranslation(pos);
        m_objective_arrow->m_transparencyValue = ARROW_TRANSPARENCY;
        m_objective_arrow->Render(pLib3D, SceneObject::RF_CULL);
        m_objective_arrow->ClearNeedSaveFlag();
    }
    // Icons 3 to 8 advance one step per call, after all icons have drawn.
    if (m_icon_objects)
        for (int icon = FIRST_ANIMATED_ICON; icon <= LAST_ANIMATED_ICON; ++icon)
            NextFrame(m_icon_objects[icon]);
}

// A slot counter of 0 means the slot is free; otherwise the counter is the slot's frame position.
// Sword sparkles take their frame from the counter in DrawEffectObjects, while block sparkles set
// theirs here.
void Level::UpdateEffectObjects()
{
    NextFrame(m_dizzy_stars);
    StaticSceneObject* sword[3] = {m_attack_sparkles1, m_attack_sparkles2, m_attack_sparkles3};
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        if (!m_attack_sparkles_used[i])
            continue;
        const int type = m_attack_sparkles_type[i];
        StaticSceneObject* o = type < 3 ? sword[type] : nullptr;
        // A slot is freed when its counter minus 1 reaches the whole frames. With 10 frames, a
        // slot started at 1 climbs to 11 and is freed on the update that reads 11. Types above 2
        // have no object and are freed at once.
        if (!o || !o->GetAnimation() || m_attack_sparkles_used[i] - 1 >= WholeFrames(o))
            m_attack_sparkles_used[i] = 0;
        else
            ++m_attack_sparkles_used[i];
    }
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        if (!m_block_sparkles_used[i])
            continue;
        if (m_block_sparkles)
            m_block_sparkles->SetFrame((m_block_sparkles_used[i] - 1) << CAniMgr::FRAME_SHIFT);
        if (!m_block_sparkles || m_block_sparkles_used[i] > WholeFrames(m_block_sparkles))
            m_block_sparkles_used[i] = 0;
        else
            ++m_block_sparkles_used[i];
    }
}

// Each busy slot reuses the one shared object of its type. Frame, scale and position are set again
// before each render.
void Level::DrawEffectObjects()
{
    if (!pLib3D)
        return;
    StaticSceneObject* sword[3] = {m_attack_sparkles1, m_attack_sparkles2, m_attack_sparkles3};
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        const int type = m_attack_sparkles_type[i];
        StaticSceneObject* o = type < 3 ? sword[type] : nullptr;
        if (!m_attack_sparkles_used[i] || !o)
            continue;
        o->SetFrame(m_attack_sparkles_used[i] << CAniMgr::FRAME_SHIFT);
        o->SetScale(type == 1 ? SPARKLE_SCALE_TYPE1 : SPARKLE_SCALE);
        o->setTranslation(m_attack_sparkles_position[i]);
        o->Render(pLib3D, SceneObject::RF_CULL);
        o->ClearNeedSaveFlag();
    }
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        if (!m_block_sparkles_used[i] || !m_block_sparkles)
            continue;
        m_block_sparkles->SetScale(SPARKLE_SCALE);
        m_block_sparkles->setTranslation(m_block_sparkles_position[i]);
        m_block_sparkles->Render(pLib3D, SceneObject::RF_CULL);
        m_block_sparkles->ClearNeedSaveFlag();
    }
}

// All six parts advance together, so the second and third blue orbs keep the frame offsets they
// were given when made.
void Level::UpdateFairyDust()
{
    NextFrame(m_FairyDustBottomPart);
    NextFrame(m_FairyDustBlueOrb);
    NextFrame(m_FairyDustBlueOrb2);
    NextFrame(m_FairyDustBlueOrb3);
    NextFrame(m_FairyDustRedOrb);
    NextFrame(m_FairyDustRedCenter);
}
