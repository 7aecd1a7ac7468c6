/*
 * Runs each shield guard of the ring for one frame. A hero within 1000 cm raises the alarm;
 * farther off, each frame counts toward giving up. A guard that is stuck or has given up walks
 * back to where it joined and leaves there. An engaged guard only turns toward the hero. A free
 * guard walks at the hero, or circles a ring spot, until it stands idle close enough to engage. In
 * combat states, level collisions only unlock walk commands.
 */
#include "Actors/Behaviours/CShieldGuyBehavior.h"

#include "Actors/Behaviours/CombatRing.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

using namespace CombatRing;

namespace {
// Squared distances (cm): the hero counts as near within 1000 cm, an engaged
// guard lets go beyond 800 cm, a free guard walks at the hero beyond 450 cm and
// engages within 500 cm.
const long long D2_NEAR = 1000000, D2_DISENGAGE = 640000, D2_WALK_AT_HERO = 202500, D2_ENGAGE = 250000;
const int DZ_WALK_AT_HERO = 100, WALK_JITTER = 512;
} // namespace

bool CShieldGuyBehavior::UpdateCombatant(int i, const Vector3d& H)
{
    CActorHuman* n = m_Actors[i];
    Combatant& c = m_Combatants[i];
    Level* level = TheLevel();
    // Plane distance only; height plays no part in the nearness test.
    const long long d2 = HorizontalD2(n->position, H.x, H.y);

    // Proximity in place of sight.
    if (d2 > D2_NEAR) {
        ++c.m_CoolDownTimer;
    } else {
        if (level)
            level->TriggerAllarm();
        c.m_CoolDownTimer = 0;
    }
    if (c.m_StuckRecTimer > 0)
        --c.m_StuckRecTimer;
    // Going home overrides everything. The guard walks to m_ResumePos whenever idle and leaves
    // within HOME_REACHED_D2, returning false because the list has changed.
    if (c.m_StuckRecTimer != 0 || c.m_CoolDownTimer > GIVE_UP_FRAMES) {
        if (n->IsIdleOnGround())
            n->ActionWalkTo(c.m_ResumePos.x, c.m_ResumePos.y, c.m_ResumePos.z);
        if (HorizontalD2(c.m_ResumePos, n->position.x, n->position.y) <= HOME_REACHED_D2) {
            Leave(n);
            return false;
        }
        return true;
    }
    if (!ActorReadyForActions(i))
        return true;

    if (c.m_bCloseCombatEngaged) {
        // Engaged shield guards of this ring only face the hero; they never attack.
        if (d2 > D2_DISENGAGE) {
            c.m_bCloseCombatEngaged = 0;
        } else if (n->IsIdleOnGround() || n->m_state == HumanState::WALK || n->m_state == HumanState::RUN) {
            c.m_CombatantsTime = LevelRand(0, 10);
            n->ActionLookAt(H.x, H.y);
        }
        return true;
    }

    int tx, ty, tz;
    GetTargetXYZ(tx, ty, tz);
    const int dx = n->position.x - tx, dy = n->position.y - ty;
    const long long dt2 = (long long)dx * dx + (long long)dy * dy;
    // More than 100 cm of height or more than 450 cm away sends the guard straight at the target;
    // e.g. 300 cm off but 150 cm higher still walks there.
    if (Abs(n->position.z - tz) > DZ_WALK_AT_HERO || dt2 > D2_WALK_AT_HERO) {
        c.m_CombatantsDir = BearingOf(dx, dy, GameRand(-WALK_JITTER, WALK_JITTER));
        n->ActionWalkTo(tx, ty, tz);
    } else if (c.m_CombatantsTime > SPOT_EVERY) {
        int sx, sy;
        RingSpot(tx, ty, c.m_CombatantsDir, c.m_CombatantsDist, sx, sy);
        n->ActionWalkTo(sx, sy, n->position.z);
        c.m_CombatantsDir += LevelRand(-SPOT_JITTER, SPOT_JITTER);
        c.m_CombatantsDist = LevelRand(RING_DIST_MIN, RING_DIST_MAX);
        c.m_CombatantsTime = LevelRand(SPOT_TIME_MIN, SPOT_TIME_MAX);
        SpreadAngles();
    }
    if (n->IsIdleOnGround()) {
        // Walking starts beyond 450 cm but engaging is allowed up to 500 cm, so a guard that stops
        // just inside the walk limit can engage.
        if (dt2 <= D2_ENGAGE) {
            n->ActionLookAt(H.x, H.y);
            c.m_bCloseCombatEngaged = 1;
        }
    } else if (n->m_state == HumanState::WALK || n->m_state == HumanState::RUN) {
        n->ActionWalk();
    }
    ++c.m_CombatantsTime;
    return true;
}

// ---- event handlers ----

void CShieldGuyBehavior::HandleLevelCollision(int EvSrcIdx, int X, int Y)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return;
    if (CActorHuman::IsCombatState(n->m_state)) {
        n->UnLockWalkCommands();
        return;
    }
    CBaseBehaviour::HandleLevelCollision(EvSrcIdx, X, Y);
}

