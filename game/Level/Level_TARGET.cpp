// Crossbow aiming (the aim point against the NPCs and the world, the dotted line
// and the reticle) and the two full-screen overlays: the red damage flash and
// the tunnel vision of the leap kill and the sword duel.
#include "Actors/CActorDummy.h"
#include "Game.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/RigidWorld.h"
#include "Sprite.h"

namespace {

// Hero states the overlays look at.
enum {
    HAWK_QUORVANATE = 33,
    SG_QTE2_START2_GOOD = 76,
    SG_QTE2_SUCCESS = 78,
    DEAD = 103,
    FAILURE = 104,
};

enum {
    // Reticle size: camera distance clamped to 700..1500 cm, frames 0..4 (+6
    // when the line of fire reaches the picked actor); dots are frame base + 5.
    RETICLE_NEAR = 700,
    RETICLE_FAR = 1500,
    RETICLE_ON_TARGET = 6,
    RETICLE_DOT = 5,
    // The dots stay inside this part of the screen.
    DOTS_MIN_X = 22,
    DOTS_MAX_X = 457,
    DOTS_MIN_Y = 16,
    DOTS_MAX_Y = 303,
    DOTS_SKIPPED = 2,
    STEP_SHIFT = 12,
    // Damage overlay: a hit fades it out over 20 frames; below 20 percent health it pulses.
    DAMAGE_FRAMES = 20,
    DAMAGE_LOW_PERCENT = 20,
    PULSE_SPAN = 128,
    PULSE_BASE = 93,
    // Tunnel overlay steps per frame.
    TUNNEL_DYING_STEP = 255 / 50,
    TUNNEL_DUEL_STEP = 255 / 60,
    TUNNEL_STEP = 255 / 25,
    TUNNEL_FADE_STEP = 21,
};

// Centimetres to a 16.16 fixed value of metres, worked out in 64 bits so large coordinates don't
// overflow: 150 cm gives 98304, that is 1.5 × 65536.
int CmToGFixed(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// The reverse of CmToGFixed, dropping the fraction: 98304 gives 150 again, but a round trip can
// lose up to a centimetre.
int GFixedToCm(int v)
{
    return (int)(((long long)v * 100) >> 16);
}

G3DXVECTOR3 ToGFixed(const Vector3d& v)
{
    return G3DXVECTOR3(CmToGFixed(v.x), CmToGFixed(v.y), CmToGFixed(v.z));
}

// Squares are summed in 64 bits and clamped to the largest 32-bit unsigned value before the square
// root, so very far points all read the same distance.
int Distance(const Vector3d& a, int bx, int by, int bz)
{
    const long long dx = a.x - bx, dy = a.y - by, dz = a.z - bz;
    const long long d = dx * dx + dy * dy + dz * dz;
    return (int)FSqrtI(d > 0xFFFFFFFFll ? 0xFFFFFFFFu : (unsigned)d);
}

// Frame 0 or 1 of the overlay sprite over the screen with an alpha 0..255.
void PaintOverlay(cGame* game, int frame, int alpha, u32 colour)
{
    Sprite* overlays = game && game->pSprites ? game->pSprites[Level::SPRITE_SLOT_OVERLAYS] : nullptr;
    if (!overlays)
        return;
    // Alpha goes in the top byte and the colour's RGB in the low 24 bits.
    overlays->SetBlendColor(((u32)(alpha & 0xFF) << 24) | (colour & 0xFFFFFF));
    overlays->PaintFrame(frame, 0, 0, 0);
    // Put back opaque white so later paints of the same sprite are not tinted.
    overlays->SetBlendColor(0xFFFFFFFF);
}

} // namespace

// Without pLib3D the screen vector is left as it was, so the caller keeps the previous frame's
// projection.
void Level::ComputeScreenPosition(Vector3d& world, Vector3d& screen)
{
    if (pLib3D)
        pLib3D->GetScreenPosition(world.x, world.y, world.z, &screen.x, &screen.y);
}

// Each frame this keeps the crossbow aim for DrawTarget. With the crossbow selected but not in its
// aim animation it returns at once, so the picked and target actors of earlier frames stay.
// Without the crossbow, or when the picked actor is inactive or dying, it clears them. Otherwise
// it turns the hero toward the picked actor, lets ComputeTargetWorldPos correct the aim point
// against the world and the NPCs, then projects the chest and the aim point to the screen.
void Level::UpdateTarget1()
{
    CActorDummy* hero = m_pHero ? m_pHero->GetCharacter() : nullptr;
    m_useTarget = hero && m_pHero->GetSelectedWeapon() == WEAPON_CROSSBOW;
    if (m_useTarget && m_pHero->GetCurrentAnim() != ANIM_CROSSBOW_AIM)
        return;
    CActor* picked = m_pickedActor;
    if (!m_useTarget || !picked || !picked->getActorFlag(ACTOR_FLAG_ACTIVE) || IsDying(picked)) {
        m_pickedActor = nullptr;
        m_targetActor = nullptr;
        m_targetShoot = 0;
        return;
    }
    m_targetPos = picked->position;
    m_targetPos.z += TARGET_HIGH;
    // The heading turns the hero's tables: keep it in 0..4095.
    m_pHero->SetAimDirection(AngleDiff(m_targetPos.x - hero->position.x, m_targetPos.y - hero->position.y, 0) & 4095);
    // The heading above uses the picked actor's raised position. This call may then replace
    // m_targetPos with a wall hit, an NPC's position or a near-plane point.
    ComputeTargetWorldPos();
    Vector3d chest = hero->position;
    chest.z += TARGET_HIGH;
    ComputeScreenPosition(chest, m_heroScreenPos);
    Vector3d aim = m_targetPos;
    aim.z += TARGET_HIGH;
    ComputeScreenPosition(aim, m_targetScreenPos);
}

// The ray runs from the hero's chest to m_targetPos in fixed units. A world hit takes precedence
// over an NPC hit without comparing their distances. m_targetActor is set only when an NPC is hit
// and the world is not, and DrawTarget compares it with the picked actor to choose the on-target
// frames.
void Level::ComputeTargetWorldPos()
{
    CActorDummy* hero = m_pHero ? m_pHero->GetCharacter() : nullptr;
    m_targetActor = nullptr;
    if (!hero || !pRigidWorld)
        return;
    Vector3d chest = hero->position;
    chest.z += TARGET_HIGH;
    const G3DXVECTOR3 from = ToGFixed(chest), to = ToGFixed(m_targetPos);
    G3DXVECTOR3 npcHit;
    CActor* npc = IntersectsRayActors(from, to, ACTOR_TYPE_HUMAN, npcHit, 0);
    CollisionPoint worldHit;
    const int hitWorld = pRigidWorld->IntersectsRay(from, to, worldHit);
    if (hitWorld) {
        m_targetPos = Vector3d(GFixedToCm(worldHit.x), GFixedToCm(worldHit.y), GFixedToCm(worldHit.z));
    } else if (npc) {
        m_targetPos = npc->position;
        m_targetActor = npc;
    } else if (pCamera) {
        Vector3d atNear;
        // Only a result of 2 moves the aim to the near-plane intersection. Any other result leaves
        // m_targetPos where it was.
        if (pCamera->Intersect_RayWithNearPlane(hero->position, m_targetPos, atNear) == 2)
            m_targetPos = atNear;
    }
}

void Level::DrawTarget()
{
    CActorDummy* hero = m_pHero ? m_pHero->GetCharacter() : nullptr;
    if (!m_useTarget || !m_pickedActor || !hero || m_pHero->GetCurrentAnim() != ANIM_CROSSBOW_AIM)
        return;
    Sprite* marks = pGame && pGame->pSprites ? pGame->pSprites[SPRITE_SLOT_TARGET] : nullptr;
    if (!marks || !pCamera)
        return;
    // ComputeHitPoint later subtracts the screen centre from these to turn the sight line toward
    // the reticle.
    m_targetDX = m_targetScreenPos.x;
    m_targetDY = m_targetScreenPos.y;

    int d = Distance(m_targetPos, pCamera->posX(), pCamera->posY(), pCamera->posZ());
    d = d < RETICLE_NEAR ? RETICLE_NEAR : (d > RETICLE_FAR ? RETICLE_FAR : d);
    // The distance is clamped to 700..1500 and mapped to frames: 700 gives 0, 1100 gives (5500 −
    // 3500) / 800 = 2, and 1500 gives 5, which the next line caps at 4.
    const int size = (5 * d - 3500) / 800;
    const int base = m_targetActor == m_pickedActor ? RETICLE_ON_TARGET : 0;
    const int reticle = base + (size < 4 ? size : 4);

    Vector3d chest = hero->position;
    chest.z += TARGET_HIGH;
    // One dot per TARGET_POINTS_INTERVAL of chest-to-target distance, at least one so the step
    // division below never divides by zero.
    int n = Distance(chest, m_targetPos.x, m_targetPos.y, m_targetPos.z) / TARGET_POINTS_INTERVAL;
    if (n < 1)
        n = 1;
    // Steps keep 12 fractional bits, so short lines still advance. For example, 100 pixels over n
    // = 30 is (100 << 12) / 30 = 13653, about 3.33 pixels per dot.
    const int stepX = ((m_targetScreenPos.x - m_heroScreenPos.x) << STEP_SHIFT) / n;
    const int stepY = ((m_targetScreenPos.y - m_heroScreenPos.y) << STEP_SHIFT) / n;
    int x = m_heroScreenPos.x << STEP_SHIFT, y = m_heroScreenPos.y << STEP_SHIFT;
    int dots = 0;
    for (int j = 0; j <= n; ++j, x += stepX, y += stepY) {
        const int px = x >> STEP_SHIFT, py = y >> STEP_SHIFT;
        const bool last = j == n;
        // The first three points, j = 0..2, sit over the hero and are skipped. On a short line
        // with n ≤ 2 the last point is still handled.
        if (j <= DOTS_SKIPPED && !last)
            continue;
        // The line stops at the target or at the first point outside the dots box. The reticle
        // goes there if at least one dot was drawn. If the end was reached with no dots it goes on
        // the hero's screen position, and a line that leaves the box before any dot draws nothing.
        if (last || px < DOTS_MIN_X || px > DOTS_MAX_X || py < DOTS_MIN_Y || py > DOTS_MAX_Y) {
            if (dots > 0)
                marks->PaintFrame(reticle, px, py, 0);
            else if (last)
                marks->PaintFrame(reticle, m_heroScreenPos.x, m_heroScreenPos.y, 0);
            return;
        }
        marks->PaintFrame(base + RETICLE_DOT, px, py, 0);
        ++dots;
    }
}

void Level::DrawDamageEffect()
{
    const int alpha = DamageEffectAlpha();
    if (alpha > 0)
        PaintOverlay(pGame, 0, alpha, 0xFFFFFF);
}

// The timer is decremented on every call, so calling this more than once a frame speeds up both
// the fade and the pulse. Above low health, a timer of 20 gives 255, 10 gives 128 and 0 or below
// gives 0.
int Level::DamageEffectAlpha()
{
    CActorDummy* hero = m_pHero ? m_pHero->GetCharacter() : nullptr;
    if (IsCutscenePlaying() || !hero)
        return 0;
    const int state = m_pHero->getState();
    const int hp = hero->GetHealthPoints();
    if (state == DEAD || state == FAILURE || hp < 1)
        return 0;
    int alpha;
    // The health fraction is compared in 64 bits: with a maximum of 500, 99 points pulses and 100
    // does not.
    if ((long long)hp * 100 < (long long)hero->GetMaxHealthPoints() * DAMAGE_LOW_PERCENT && !m_pHero->IsDying()) {
        // The timer runs from 20 down to −20 and is then reset to 20, a 41-frame cycle. Its
        // absolute value gives alpha 221 at the ends and 93 in the middle.
        if (m_damageEffectTimer < -DAMAGE_FRAMES)
            m_damageEffectTimer = DAMAGE_FRAMES;
        const int t = m_damageEffectTimer < 0 ? -m_damageEffectTimer : m_damageEffectTimer;
        alpha = t * PULSE_SPAN / DAMAGE_FRAMES + PULSE_BASE;
    } else {
        alpha = m_damageEffectTimer < 0 ? 0 : 255 - (DAMAGE_FRAMES - m_damageEffectTimer) * 255 / DAMAGE_FRAMES;
    }
    --m_damageEffectTimer;
    return alpha;
}

// The tunnel alpha climbs while the hero is in one of the three states: 5 a frame when dying
// (black), 4 in the duel's start state, 10 otherwise (white). This reaches 255 in 51, 64 or 26
// frames. After that it falls by 21 a frame, which clears 255 in 13 frames, and keeps the last
// colour while it fades.
void Level::DrawTunelEffect()
{
    const int state = m_pHero ? m_pHero->getState() : -1;
    const bool wanted = m_pHero && !IsCutscenePlaying() &&
                        (state == HAWK_QUORVANATE || state == SG_QTE2_START2_GOOD || state == SG_QTE2_SUCCESS);
    if (wanted) {
        const bool dying = m_pHero->IsDying();
        m_fadeAlphaEffectColor = dying ? 0x000000 : 0xFFFFFF;
        const int step = dying ? TUNNEL_DYING_STEP : (state == SG_QTE2_START2_GOOD ? TUNNEL_DUEL_STEP : TUNNEL_STEP);
        m_fadeAlphaEffect = m_fadeAlphaEffect + step > 255 ? 255 : m_fadeAlphaEffect + step;
    } else if (m_fadeAlphaEffect > 0) {
        m_fadeAlphaEffect -= TUNNEL_FADE_STEP;
        if (m_fadeAlphaEffect < 0)
            m_fadeAlphaEffect = 0;
    }
    if (m_fadeAlphaEffect > 0)
        PaintOverlay(pGame, 1, m_fadeAlphaEffect, (u32)m_fadeAlphaEffectColor);
}
