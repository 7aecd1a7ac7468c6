/*
 * Runs the combat ring one NPC at a time. For slot i and hero position H, UpdateCombatant tracks
 * sight and the alarm, the stuck countdown and every reason to give up. An NPC that gives up walks
 * back to m_ResumePos and leaves once it is there; otherwise the NPC goes to UpdateEngaged (taking
 * turns to attack) or UpdateClosingIn (running in, then taking ring spots). Per-NPC state lives in
 * m_Combatants, indexed like m_Actors. HandleLevelCollision cancels the avoidance walk when the
 * hero is close and in view.
 */
#include "Actors/Behaviours/CCombatBehaviour.h"

#include "Actors/Behaviours/CombatRing.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

using namespace CombatRing;

namespace {
// Squared distances (cm): an engaged guard stops following beyond 350 cm, an
// archer beyond 300 cm; a free guard runs beyond 450 cm, stops within 160 cm,
// runs rather than walks beyond 200 cm and engages within 500 cm.
const long long D2_DISENGAGE = 122500, D2_ARCHER_DISENGAGE = 90000, D2_RUN_AT_HERO = 202500, D2_STOP = 25599,
                D2_RUN = 40000, D2_ENGAGE = 250000;
// Height differences (cm): engaged guards follow within 150, free guards run
// beyond 100, attacks start within 149.
const int DZ_DISENGAGE = 150, DZ_RUN_AT_HERO = 100, DZ_ATTACK = 149;
// The hero blends into a crowd.
const u32 HERO_IN_CROWD = 4;
// ATTACK_WAIT is the en-garde count that must be passed before an attack. RUN_JITTER is the
// largest random bearing added on a run. Sight rays start RAY_HEIGHT cm above the feet. LOS_AXIS
// bounds each axis before the squared test.
const int ATTACK_WAIT = 10, RUN_JITTER = 512, RAY_HEIGHT = 100, LOS_AXIS = 199;
// One below 200², so exactly 200 cm counts as out of reach.
const long long LOS_D2 = 39999;

bool IsShieldGuard(const CActorHuman* n)
{
    return n->m_actorType == NPC_KIND_SHIELD;
}

bool IsWalkingOrRunning(const CActorHuman* n)
{
    return n->m_state == HumanState::WALK || n->m_state == HumanState::RUN;
}
} // namespace

// Only the head of the list is reached, since all ring NPCs share one object.
void CCombatBehaviour::CoolDownAll()
{
    if (m_Root)
        static_cast<CCombatBehaviour*>(m_Root)->CoolDown();
}

void CCombatBehaviour::CoolDown()
{
    // The flag makes the next UpdateCombatant of each NPC take the give-up path.
    for (int i = 0; i < m_NumActors; ++i)
        m_Combatants[i].m_bForcedCoolDown = 1;
}

// ---- the frame ----

bool CCombatBehaviour::UpdateCombatant(int i, const Vector3d& H)
{
    CActorHuman* n = m_Actors[i];
    Combatant& c = m_Combatants[i];
    Level* level = TheLevel();
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    const long long d2 = HorizontalD2(n->position, H.x, H.y);

    // Sight: every frame a ring NPC sees the hero the alarm is at its top.
    const bool inCrowd = hero && (hero->m_movement_flags & HERO_IN_CROWD);
    // A hero hidden in a crowd counts as unseen. Unseen frames add to the give-up counter; a
    // sighting zeroes it.
    if (inCrowd || n->CheckVisibility(H.x, H.y, H.z, 0) == CActorHuman::PERCEIVED_NONE) {
        ++c.m_CoolDownTimer;
    } else {
        if (level)
            level->TriggerAllarm();
        c.m_CoolDownTimer = 0;
    }

    // The stuck timer counts down; the frame it reaches 0 the NPC leaves the ring, and false
    // reports that it has left.
    if (c.m_StuckRecTimer > 0 && --c.m_StuckRecTimer == 0) {
        Leave(n);
        return false;
    }

    // Only shield guards are leashed: more than 600 cm from where they joined.
    const bool leashed = IsShieldGuard(n) && HorizontalD2(c.m_ResumePos, n->position.x, n->position.y) >
                                                 (long long)SHIELD_LEASH * SHIELD_LEASH;
    // A running stuck countdown also counts as giving up. The NPC sheathes its sword, walks home
    // whenever it stands idle, and leaves once it is within HOME_REACHED_D2 of home.
    if (c.m_bForcedCoolDown || c.m_StuckRecTimer != 0 || c.m_CoolDownTimer > GIVE_UP_FRAMES || leashed) {
        c.m_bCloseCombatEngaged = 0;
        if (n->HasSwordOut())
            n->ActionSheathSword();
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
    // While the hero is off the ground, on a wall or dying, no NPC stays engaged; each goes back
    // to closing in.
    if (!ShouldTestForJumpFall())
        c.m_bCloseCombatEngaged = 0;
    if (c.m_bCloseCombatEngaged)
        UpdateEngaged(i, H, d2);
    else
        UpdateClosingIn(i);
    return true;
}

void CCombatBehaviour::UpdateEngaged(int i, const Vector3d& H, long long d2)
{
    CActorHuman* n = m_Actors[i];
    Combatant& c = m_Combatants[i];
    CActorHero* hero = TheLevel() ? TheLevel()->HeroActor() : nullptr;
    const bool shield = IsShieldGuard(n);
    // The square below is taken in 64 bits.
    const long long r = shield ? (int)SHIELD_ATTACK_RADIUS : (int)MAX_ATTACK_RADIUS;

    if (d2 > r * r) {
        const bool archer = n->m_actorType == NPC_KIND_ARCHER;
        // Example: an archer at 320 cm (d2 = 102400) gives up, since that exceeds 90000, while a
        // guard at the same distance keeps following up to 350 cm.
        if (d2 > D2_DISENGAGE || (archer && d2 > D2_ARCHER_DISENGAGE) || Abs(H.z - n->position.z) > DZ_DISENGAGE) {
            if (archer) {
                n->ActionSheathSword();
                n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
            }
            // After an archer has left, record i belongs to the NPC moved into its
            // slot; that NPC waits for the next frame.
            m_Combatants[i].m_bCloseCombatEngaged = 0;
            return;
        }
        // The counter is not reset here, so once it passes SPOT_EVERY the walk is re-issued every
        // frame until something else resets it.
        if (++c.m_CombatantsTime > SPOT_EVERY)
            n->ActionWalkTo(H.x, H.y, H.z);
        return;
    }

    if (n->IsIdleOnGround()) {
        c.m_CombatantsTime = LevelRand(0, 10);
        if (hero)
            n->ActionLookAt(hero->position.x, hero->position.y);
        // A non-shield guard first draws its sword; a shield guard goes straight on to its turn.
        if (!shield && !n->HasSwordOut()) {
            n->ActionUnsheathSword();
        } else if (hero && hero->m_opponent && hero->m_opponent != n) {
            // The hero fights another: wait your turn.
            n->m_EnGardeTimer = 0;
        } else if (n->m_EnGardeTimer > ATTACK_WAIT && hero && Abs(n->position.z - hero->position.z) <= DZ_ATTACK) {
            if (shield)
                n->ShieldGuyTryToAttack();
            else
                n->ActionAttackHero();
            // With others in the ring, the en-garde timer restarts at a random -25 to -10 instead
            // of 0.
            n->m_EnGardeTimer = m_NumActors > 1 ? LevelRand(-25, -10) : 0;
            c.m_CombatantsTime = LevelRand(10, 50);
        }
    } else if (IsWalkingOrRunning(n)) {
        if (shield)
            n->ShieldGuyTryToAttack();
        c.m_CombatantsTime = LevelRand(0, 10);
        n->ActionLookAt(H.x, H.y);
    }
}

void CCombatBehaviour::UpdateClosingIn(int i)
{
    CActorHuman* n = m_Actors[i];
    Combatant& c = m_Combatants[i];
    CActorHero* hero = TheLevel() ? TheLevel()->HeroActor() : nullptr;
    int tx, ty, tz;
    GetTargetXYZ(tx, ty, tz);
    const int dx = n->position.x - tx, dy = n->position.y - ty;
    const long long dt2 = (long long)dx * dx + (long long)dy * dy;

    // More than 100 cm of height or 450 cm of distance: the NPC runs straight at the target. Its
    // ring bearing is recomputed with up to 512 of jitter.
    if (Abs(n->position.z - tz) > DZ_RUN_AT_HERO || dt2 > D2_RUN_AT_HERO) {
        c.m_CombatantsDir = BearingOf(dx, dy, GameRand(0, RUN_JITTER));
        n->ActionRunTo(tx, ty, tz);
    } else if (c.m_CombatantsTime > SPOT_EVERY) {
        int sx, sy;
        RingSpot(tx, ty, c.m_CombatantsDir, c.m_CombatantsDist, sx, sy);
        n->ActionWalkTo(sx, sy, n->position.z);
        c.m_CombatantsDir += LevelRand(-SPOT_JITTER, SPOT_JITTER);
        c.m_CombatantsDist = IsShieldGuard(n) ? LevelRand(SHIELD_DIST_MIN, SHIELD_DIST_MAX)
                                              : LevelRand(RING_DIST_MIN, RING_DIST_MAX);
        c.m_CombatantsTime = LevelRand(SPOT_TIME_MIN, SPOT_TIME_MAX);
        SpreadAngles();
    }
    // 25599 is one below 160², so the NPC halts only inside 160 cm.
    if (dt2 <= D2_STOP)
        n->ActionSetIdle(false);
    if (n->IsIdleOnGround()) {
        if (hero)
            n->ActionLookAt(hero->position.x, hero->position.y);
        if (!n->HasSwordOut())
            n->ActionUnsheathSword();
        // Engagement starts within 500 cm, and only while the hero is on the ground.
        if (dt2 <= D2_ENGAGE && ShouldTestForJumpFall())
            c.m_bCloseCombatEngaged = 1;
    } else if (IsWalkingOrRunning(n)) {
        // The pace follows the distance. Example: 180 cm gives d2 = 32400, which is above 25599
        // and not above 40000, so the NPC walks.
        if (dt2 <= D2_STOP)
            n->ActionSetIdle(false);
        else if (dt2 > D2_RUN)
            n->ActionRun();
        else
            n->ActionWalk();
    }
    // The spot counter runs only while the hero is grounded, so ring moves pause when he leaves
    // the ground.
    if (ShouldTestForJumpFall())
        ++c.m_CombatantsTime;
}

// ---- event handlers ----

void CCombatBehaviour::HandleLevelCollision(int EvSrcIdx, int X, int Y)
{
    CActorHuman* n = GetActor(EvSrcIdx);
    if (!n)
        return;
    // An NPC in a combat state gets no avoidance walk, only its walk commands unlocked.
    if (CActorHuman::IsCombatState(n->m_state)) {
        n->UnLockWalkCommands();
        return;
    }
    CBaseBehaviour::HandleLevelCollision(EvSrcIdx, X, Y);
    CActorHero* hero = TheLevel() ? TheLevel()->HeroActor() : nullptr;
    // Only a collision that just started an avoidance walk is checked further.
    if (!m_IsResolvingCollision[EvSrcIdx] || !hero)
        return;
    const int dx = hero->position.x - n->position.x, dy = hero->position.y - n->position.y;
    // A cheap per-axis box test comes first, then the circle of just under 200 cm.
    if (Abs(dx) > LOS_AXIS || Abs(dy) > LOS_AXIS || (long long)dx * dx + (long long)dy * dy > LOS_D2)
        return;
    // The hero in plain sight and reach: no need to walk round anything.
    Vector3d from(n->position.x, n->position.y, n->position.z + RAY_HEIGHT);
    Vector3d to(hero->position.x, hero->position.y, hero->position.z + RAY_HEIGHT);
    CActor* hit = nullptr;
    // A ray that hits nothing, the hero or the NPC itself counts as a clear view. The avoidance
    // walk is dropped and the NPC faces the hero.
    if (n->CheckRayCollisions(from, to, &hit, 0) == 0 || hit == hero || hit == n) {
        n->UnLockWalkCommands();
        n->ActionLookAt(hero->position.x, hero->position.y);
        m_IsResolvingCollision[EvSrcIdx] = 0;
    }
}

