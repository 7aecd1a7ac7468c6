// The NPC's state steps of attacks and endings: throws and the crossbow, the axe
// heavy's blows, dying and fading out, the stealth kill and the leap kill, the
// shield guard's bash and broken shield, the sniper and the grenadier.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/HumanCombat.h"
#include "Game.h"
#include "GameStates/GS_ChangeClothes.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
typedef HumanState S;
typedef HumanStateSteps St;
typedef ZabrinState Z;

// Animation ids for SetAnim and Plays on this NPC; the A_HERO_* ids are started on the hero
// instead, through StartAnimSequence.
enum {
    A_IDLE = 1, A_GUARD = 101, A_CROSSBOW_IDLE = 161, A_CROSSBOW_RELOAD = 168, A_CROSSBOW_SHOOT = 169,
    A_DYING_ON_GROUND = 227, A_AXE_ATTACK2 = 261, A_AXE_BACK_TO_IDLE = 262, A_AXE_PULL_OUT = 264,
    A_AXE_COUNTER = 265, A_GET_UP = 272, A_AXE_STUCK = 283, A_THROW_DAGGER = 329, A_KILLED_FROM_BEHIND = 339,
    A_KILLED_FROM_BEHIND_END = 340, A_SILENT_KILL_COUNTER = 342, A_SILENT_KILL_IDLE = 62, A_SHIELD_BASH = 347,
    A_SHIELD_BASH_END = 348, A_HERO_THROWN = 207, A_HERO_BLOCK_AXE_A = 374, A_HERO_BLOCK_AXE_B = 375
};
const int LOOP = CActorHuman::ANIM_LOOP;
// Frames (1/1024) at which things leave the hand.
enum { STONE_FRAME = 8192, DAGGER_FRAME = 5120, ARROW_FRAME = 3072, CROSSBOW_ON_BACK_FRAME = 4096,
       // STONE_FRAME 8192 is frame 8 in Frame's 1/1024 units. HERO_HURT_FRAME is compared with the
       // hero's GetBaseCurrentFrame in AxeHurt, so it counts whole frames.
       BOMB_FRAME = 8192, HERO_HURT_FRAME = 8 };
// Carried objects and placeholders.
enum { OBJ_CROSSBOW = 0, OBJ_AXE = 1, OBJ_SHIELD = 2, PH_HANDS = 1, PH_BACK = 5, PH_ARROW = 7 };
// AIM_HEIGHT and TAR_AIM_HEIGHT are cm added to the target's or the tar's z. The TRAIL_* values
// pick the trail kind passed to Level::AddTrail.
enum { AIM_HEIGHT = 120, TAR_AIM_HEIGHT = 40, TRAIL_PLAIN = 0, TRAIL_FIRE = 4 };
// SND_AXE_COUNTER has the same id, 172, as SND_AXE1_NEAR.
enum { SND_SHOOT_FIRST = 144, SND_SHOOT_LAST = 146, SND_AXE_HURT = 118, SND_AXE1_FAR = 170, SND_AXE1_NEAR = 172,
       SND_AXE2_FAR = 171, SND_AXE2_NEAR = 173, SND_AXE_COUNTER = 172 };
// The axe heavy: the far test of its swing sound, the reach of its blows, the
// counter behind it.
enum { AXE_FAR_SQR = 26243, AXE_RANGE = 300, AXE_DAMAGE = -40, AXE_COUNTER_DAMAGE = -30, AXE_HEIGHT = 179,
       // Squared distances are compared with `>` or `<=`. "> 26243" holds from 162 cm on, because
       // 162² = 26244. "<= 22499" holds under 150 cm, because 150² = 22500. The counter circle is
       // centred AXE_COUNTER_OFFSET cm along the NPC's local +y, turned by its heading.
       AXE_COUNTER_OFFSET = 100, AXE_COUNTER_SQR = 22499 };
// Fading out: the step per frame at normal speed, and opaque.
enum { FADE_STEP = 512, NORMAL_STEP = 787 };
// The shield bash reach.
enum { BASH_DZ = 50, BASH_DXY = 120, BASH_SQR = 14399, BASH_ANGLE = 681, BASH_DAMAGE = -30, SHIELD_ALARM_BEHIND = -50 };
// The grenadier's throw (16.16 metres per frame).
enum { BOMB_SPEED_Y = -65536, BOMB_SPEED_Z = 16384 };

// False for a null hero, so callers need no separate null test.
bool HeroIn(const CActorHero* hero, int state)
{
    return hero && hero->m_state == state;
}

// Null for a null actor or for any actor that is not a level object.
LevelObject* AsLevelObject(CActor* a)
{
    return a && a->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT ? static_cast<LevelObject*>(a) : nullptr;
}

// The reach test of the sword combat; without it no blow lands.
bool TryToHurtZabrin(CActorHuman& h, int damage, int type, int range)
{
    return g_pHumanCombat && g_pHumanCombat->TryToHurtZabrin(&h, damage, type, range);
}

void UpdateCombatPosition(CActorHuman& h)
{
    if (g_pHumanCombat)
        g_pHumanCombat->UpdateCombatPosition(&h);
}

// The blow of both axe swings: a blocking hero blocks, any other is knocked down.
void AxeBlow(CActorHuman& h)
{
    CActorHero* hero = St::TheHero();
    // The first call passes zero damage and so only decides whether the hero is in reach. The
    // block test runs next, and the -40 blow is dealt only when the hero is not blocking.
    if (!hero || !TryToHurtZabrin(h, 0, DAMAGE_FROM_AXEGUY, AXE_RANGE))
        return;
    // A hero waiting to block or already blocking is put into COMBAT_BLOCK and plays the two-part
    // axe block.
    if (hero->m_state == Z::COMBAT_BLOCK_WAIT || hero->m_state == Z::COMBAT_BLOCK) {
        hero->SetState(Z::COMBAT_BLOCK);
        hero->StartAnimSequence(A_HERO_BLOCK_AXE_A, A_HERO_BLOCK_AXE_B, -1, -1);
        return;
    }
    TryToHurtZabrin(h, AXE_DAMAGE, DAMAGE_FROM_AXEGUY, AXE_RANGE);
    St::KnockHeroDown(*hero);
}

int SquaredDistanceToHero(const CActorHuman& h)
{
    CActorHero* hero = St::TheHero();
    if (!hero)
        return 0;
    const long long dx = hero->position.x - h.position.x, dy = hero->position.y - h.position.y;
    const long long d = dx * dx + dy * dy;
    // The squared distance is clamped to INT_MAX so it fits the int return. For example, 50000 cm
    // on both axes gives 5e9, which becomes 2147483647. Without a hero the result is 0, so
    // AxeAttack treats the hero as near.
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : (int)d;
}
} // namespace

// ---- throws and the crossbow ----

void HumanStateSteps::ThrowStone(H& h)
{
    // `ended` is taken before the release test, so the last frame can both throw and end the
    // state.
    const int ended = h.SetNextFrame(1, 0);
    // m_throw_executed is not cleared here, so at most one stone leaves per throw. It flies on the
    // first frame at or after 8192.
    if (!h.m_throw_executed && Frame(h) >= STONE_FRAME) {
        h.RotateTowards(h.m_target_pos.x, h.m_target_pos.y);
        Level* level = TheLevel();
        if (LevelObject* stone = h.ThrowStoneAt(h.m_target_pos))
            if (level)
                stone->m_trail = level->AddTrail(h.dir, stone->position, TRAIL_PLAIN);
        h.m_throw_executed = 1;
    }
    // The NPC returns to idle only once the stone is out and the animation has ended.
    if (h.m_throw_executed && ended) {
        h.SetAnim(A_IDLE, LOOP);
        h.ActionSetIdle(true);
    }
}

void HumanStateSteps::ThrowDagger(H& h)
{
    // Unlike the stone, the dagger state goes to IDLE when the animation ends whether or not the
    // dagger was thrown. No animation is set here.
    const int ended = h.SetNextFrame(1, 0);
    if (!h.m_throw_executed && Frame(h) >= DAGGER_FRAME) {
        h.NPCThrowDagger();
        h.m_throw_executed = 1;
    }
    if (ended)
        h.SetState(S::IDLE);
}

void HumanStateSteps::CrossbowIdle(H& h)
{
    // This step only advances the animation and never changes state.
    h.SetNextFrame(1, 0);
}

void HumanStateSteps::CrossbowTakeOut(H& h)
{
    // The crossbow moves to the hands only when the take-out animation ends.
    if (!h.SetNextFrame(1, 0))
        return;
    h.SetAnim(A_CROSSBOW_IDLE, LOOP);
    h.SetState(S::CROSSBOW_IDLE);
    MoveObject(h, OBJ_CROSSBOW, PH_HANDS);
}

void HumanStateSteps::CrossbowPutBack(H& h)
{
    const int ended = h.SetNextFrame(1, 0);
    // Every frame from 4096 on moves the crossbow to the back again until the animation ends.
    if (Frame(h) >= CROSSBOW_ON_BACK_FRAME)
        MoveObject(h, OBJ_CROSSBOW, PH_BACK);
    if (ended) {
        h.SetAnim(A_IDLE, LOOP);
        h.SetState(S::IDLE);
    }
}

void HumanStateSteps::CrossbowShoot(H& h)
{
    CActor* target = h.m_target_actor;
    // A restored checkpoint keeps no target: the archer lowers the crossbow.
    if (!target) {
        h.SetAnim(A_CROSSBOW_IDLE, LOOP);
        h.SetState(S::CROSSBOW_IDLE);
        return;
    }
    // The aim point is recomputed every frame, 120 cm above the target, so it follows a moving
    // target.
    h.m_target_pos = target->position + Vector3d(0, 0, AIM_HEIGHT);
    h.RotateTowards(h.m_target_pos.x, h.m_target_pos.y);
    // Once frame 3072 is reached, the arrow leaves and the state becomes CROSSBOW_IDLE_SHOOT_FLY,
    // so this release runs once per shot.
    if (Frame(h) >= ARROW_FRAME) {
        if (g_pHumanCombat)
            g_pHumanCombat->LockOnHeroTarget(&h, CActorDummy::ARROW_IMPULSE_H);
        const CActorHero* hero = target->GetActorType() == ACTOR_TYPE_HERO ? static_cast<CActorHero*>(target) : nullptr;
        const Tar* tar = hero ? hero->m_tarpitAttached : nullptr;
        // A fire arrow is shot only at the hero, only while tar is attached to the hero, and only
        // when this archer may shoot fire arrows. The aim then moves to the tar.
        const bool fire = tar && h.Archer_CanShootFireArrows();
        if (fire)
            h.m_target_pos = tar->position + Vector3d(0, 0, TAR_AIM_HEIGHT);
        Level* level = TheLevel();
        if (LevelObject* arrow = AsLevelObject(h.ThrowObjectAt(h.m_target_pos, CActorDummy::KIND_ARROW, PH_ARROW))) {
            // A pooled arrow that burned before flies plain unless lit again.
            if (fire)
                arrow->SetBurningArrow();
            else
                arrow->m_parameter = 0;
            if (level)
                arrow->m_trail = level->AddTrail(h.dir, arrow->position, fire ? TRAIL_FIRE : TRAIL_PLAIN);
        }
        if (level)
            Sound(level->getRand(SND_SHOOT_FIRST, SND_SHOOT_LAST));
        h.SetState(S::CROSSBOW_IDLE_SHOOT_FLY);
    }
    // The animation is advanced here on every shooting frame, including the release frame.
    CrossbowShootFly(h);
}

void HumanStateSteps::CrossbowShootFly(H& h)
{
    // When an animation ends, shoot leads to reload, and reload leads to crossbow idle.
    if (!h.SetNextFrame(1, 0))
        return;
    if (Plays(h, A_CROSSBOW_SHOOT)) {
        h.SetAnim(A_CROSSBOW_RELOAD, LOOP);
    } else if (Plays(h, A_CROSSBOW_RELOAD)) {
        h.SetAnim(A_CROSSBOW_IDLE, LOOP);
        h.SetState(S::CROSSBOW_IDLE);
    }
}

// ---- the axe heavy ----

void HumanStateSteps::AxeIdle(H& h)
{
    // The idle loop restarts each time it ends.
    if (h.SetNextFrame(1, 0))
        h.SetAnim(A_IDLE, LOOP);
}

void HumanStateSteps::AxeAttack(H& h, bool first)
{
    // Everything below runs only when a swing animation ends. The end of the first swing starts
    // the second, and the end of the second returns to AXEGUY_IDLE.
    if (!h.SetNextFrame(1, 0))
        return;
    // Far is 162 cm or more. It picks the _FAR or _NEAR swing sound.
    const bool far = SquaredDistanceToHero(h) > AXE_FAR_SQR;
    if (first) {
        h.SetAnim(A_AXE_ATTACK2, LOOP);
        h.SetState(S::AXEGUY_ATTACK2);
        Sound(far ? SND_AXE1_FAR : SND_AXE1_NEAR);
    } else {
        h.SetAnim(A_AXE_BACK_TO_IDLE, LOOP);
        h.SetState(S::AXEGUY_IDLE);
        Sound(far ? SND_AXE2_FAR : SND_AXE2_NEAR);
    }
    // A blow is tried at the end of each swing.
    AxeBlow(h);
}

void HumanStateSteps::AxeStuckIdle(H& h)
{
    if (h.SetNextFrame(1, 0))
        h.SetAnim(A_AXE_STUCK, LOOP);
    // A count already run out (or restored below 0) pulls the axe out as well.
    if (--h.m_timerUnbalanced <= 0) {
        h.SetAnim(A_AXE_PULL_OUT, LOOP);
        h.SetState(S::AXEGUY_IDLE);
        return;
    }
    CActorHero* hero = TheHero();
    if (!hero)
        return;
    // The counter needs the hero within 179 cm up or down and inside the 150 cm circle set by
    // AXE_COUNTER_OFFSET.
    const int dz = hero->position.z - h.position.z;
    Vector3d behind(0, AXE_COUNTER_OFFSET, 0);
    behind.RotateZ(h.dir);
    behind += h.position;
    const long long dx = hero->position.x - behind.x, dy = hero->position.y - behind.y;
    if (dz <= AXE_HEIGHT && dz >= -AXE_HEIGHT && dx * dx + dy * dy <= AXE_COUNTER_SQR) {
        h.SetAnim(A_AXE_COUNTER, LOOP);
        h.SetState(S::AXEGUY_ATTACK3_COUNTER);
        Sound(SND_AXE_COUNTER);
        h.m_nDetachedAxe = H::AXE_JUST_STRUCK;
        CActorDummy::s_bSaveAttachedObjTM = 1;
    }
}

void HumanStateSteps::AxeCounter(H& h)
{
    if (!h.SetNextFrame(1, 0))
        return;
    h.SetAnim(A_AXE_STUCK, LOOP);
    h.SetState(S::AXEGUY_ATTACK3_IDLE);
    // The heading is turned half a turn (2048 of 4096) for the reach test only, then restored. For
    // example, dir 1000 is tested as 3048.
    const int heading = h.dir;
    h.dir = (heading + 2048) & 4095;
    const bool hit = TryToHurtZabrin(h, AXE_COUNTER_DAMAGE, DAMAGE_FROM_AXEGUY, AXE_RANGE);
    h.dir = heading;
    CActorHero* hero = TheHero();
    if (hit && hero)
        KnockHeroDown(*hero);
    // The axe returns to the hands after each counter, whether it hit or missed.
    h.m_nDetachedAxe = H::AXE_IN_HANDS;
    MoveObject(h, OBJ_AXE, PH_HANDS);
}

void HumanStateSteps::AxeHurt(H& h)
{
    CActorHero* hero = TheHero();
    if (hero && hero->m_pAnimation && hero->m_pAnimation->GetBaseCurrentFrame() == HERO_HURT_FRAME)
        Sound(SND_AXE_HURT);
    if (!h.SetNextFrame(1, 0))
        return;
    // ActionTakeDamage may change the state. If the NPC is still in AXEGUY_HURT it gets up, and
    // otherwise the axe is hidden.
    h.ActionTakeDamage(100, DAMAGE_AXEGUY_SPECIAL_HURT);
    if (h.m_state == S::AXEGUY_HURT) {
        h.SetAnim(A_GET_UP, LOOP);
        h.SetState(S::AXEGUY_IDLE);
    } else {
        h.ObjectHide(OBJ_AXE);
    }
}

// ---- dying ----

void HumanStateSteps::FallToDeath(H& h)
{
    // The death sequence starts when the fall animation ends. Until then the combat position is
    // updated.
    if (h.SetNextFrame(1, 0))
        h.ActionBeginDeathSeq(A_DYING_ON_GROUND, 0);
    else
        UpdateCombatPosition(h);
}

void HumanStateSteps::Dying(H& h)
{
    // The incident is raised on every dying frame, before the end-of-animation test.
    Incident(h, EAlarmIncidentTypes::IT_DECOR_DIE, h.position);
    if (!h.SetNextFrame(1, 0))
        return;
    // A kill from behind first plays its end animation once. The branches below run when that
    // animation ends.
    if (Plays(h, A_KILLED_FROM_BEHIND)) {
        h.SetAnim(A_KILLED_FROM_BEHIND_END, H::ANIM_ONCE);
        return;
    }
    CActorHero* hero = TheHero();
    const bool leapKill = HeroIn(hero, Z::HAWK_QUORVANATE);
    // Not undressable and no leap kill means fade out. Undressable means the flag is cleared and
    // the clothes change is pushed only if the hero is neither dead nor failed. A leap kill on a
    // body that is not undressable waits in DO_NOT_DIE_YET.
    if (!h.getActorFlag(ACTOR_FLAG_UNDRESSABLE) && !leapKill) {
        h.ActionFadeAndDie(0, 0);
    } else if (h.getActorFlag(ACTOR_FLAG_UNDRESSABLE)) {
        h.clearActorFlag(ACTOR_FLAG_UNDRESSABLE);
        if (hero && !HeroIn(hero, Z::DEAD) && !HeroIn(hero, Z::FAILURE) && g_pGame)
            g_pGame->PushState(new GS_ChangeClothes(&h));
    } else {
        h.m_canBeQuorvanated = 0;
        h.SetState(S::DO_NOT_DIE_YET);
    }
}

void HumanStateSteps::DoNotDieYet(H& h)
{
    // Fade-out waits while the body is undressable or the hero is still in the leap kill.
    if (h.getActorFlag(ACTOR_FLAG_UNDRESSABLE) || HeroIn(TheHero(), Z::HAWK_QUORVANATE))
        return;
    h.ActionFadeAndDie(0, 1);
    Level* level = TheLevel();
    // The script id is cleared before RunScript so it runs at most once.
    if (h.m_actorScript != -1 && level) {
        const int script = h.m_actorScript;
        h.m_actorScript = -1;
        level->RunScript(script, 0, 0);
    }
}

void HumanStateSteps::Fade(H& h)
{
    // Every fade state except FADE_DIE_BY_SCRIPT raises a curious incident each frame.
    if (h.m_state != S::FADE_DIE_BY_SCRIPT)
        Incident(h, EAlarmIncidentTypes::IT_GUARD_CURIOUS, h.position);
    h.ObjectHide(OBJ_CROSSBOW);
    if (h.m_transparencyValue > 0) {
        // The step scales with the frame step. For example, 393 gives 393 × 512 / 787 = 255.
        const int step = g_frameIncrement == NORMAL_STEP ? FADE_STEP : g_frameIncrement * FADE_STEP / NORMAL_STEP;
        h.m_transparencyValue = (short)(h.m_transparencyValue - step);
    }
    if (h.m_transparencyValue > 0)
        return;
    // Transparency is reset to opaque before Die, whichever Die call follows.
    h.m_transparencyValue = CActor::FADE_OPAQUE;
    h.m_transparencyValueStep = 0;
    if (h.m_state == S::FADE_DIE_BY_SCRIPT)
        h.Die(1, 0);
    else
        h.Die(0, h.m_state == S::FADE_DIE ? 1 : 0);
}

// ---- the stealth kill and the leap kill ----

void HumanStateSteps::SilentKillHit(H& h)
{
    // Until the hit animation ends, only the combat position is updated.
    if (!h.SetNextFrame(0, 0)) {
        UpdateCombatPosition(h);
        return;
    }
    h.SetState(S::SILENT_KILL_IDLE);
    h.SetAnim(A_SILENT_KILL_IDLE, LOOP);
    // 32 frames of idle follow. SilentKillIdle counts them down.
    h.m_timer = 32;
}

void HumanStateSteps::SilentKillIdle(H& h)
{
    // Starting at 32, the 32nd call brings the timer to 0 and starts the counter.
    if (--h.m_timer < 1) {
        h.SetState(S::SILENT_KILL_COUNTER);
        h.SetAnim(A_SILENT_KILL_COUNTER, LOOP);
    }
}

void HumanStateSteps::SilentKillCounter(H& h)
{
    if (!h.SetNextFrame(0, 0)) {
        UpdateCombatPosition(h);
        return;
    }
    FaceHero(h);
    h.SetState(S::IDLE);
    h.SetAnim(A_GUARD, LOOP);
    // An archer that survives the counter joins the combat ring with a sword.
    if (h.m_actorType == NPC_KIND_ARCHER)
        BecomeSwordGuard(h);
}

void HumanStateSteps::WaitQuorvanate(H& h)
{
    CActorHero* hero = TheHero();
    // Without a hero, the animation does not advance and the state does not change.
    if (!hero)
        return;
    h.SetNextFrame(1, 0);
    // The NPC returns to idle as soon as the hero leaves HAWK_QUORVANATE.
    if (hero->m_state != Z::HAWK_QUORVANATE)
        h.ActionSetIdle(true);
}

// ---- the shield guard ----

void HumanStateSteps::ShieldAttack(H& h)
{
    if (!h.SetNextFrame(0, 0))
        return;
    // The end of the bash-end animation returns the NPC to idle and drops its opponent. The end of
    // the bash itself tests for a hit below.
    if (Plays(h, A_SHIELD_BASH_END)) {
        h.ActionSetIdle(true);
        h.ResetOpponent();
        return;
    }
    if (!Plays(h, A_SHIELD_BASH))
        return;
    if (CActorHero* hero = TheHero()) {
        const int dx = hero->position.x - h.position.x, dy = hero->position.y - h.position.y;
        const int dz = hero->position.z - h.position.z;
        const int angle = AngleDiff(dx, dy, h.dir);
        // The box test runs first and short-circuits, so dx * dx + dy * dy is only computed for
        // values within ±120 and stays well inside int range.
        if (Abs(dz) <= BASH_DZ && Abs(dx) <= BASH_DXY && Abs(dy) <= BASH_DXY && dx * dx + dy * dy <= BASH_SQR &&
            Abs(angle) <= BASH_ANGLE) {
            // The hero's three heading fields are set to AngleDiff(dx, dy, 0) plus a half turn.
            const int away = (AngleDiff(dx, dy, 0) + 2048) & 4095;
            hero->m_dir = hero->m_desired_dir = hero->dir = away;
            hero->SetState(Z::COMBAT_HIT_TO_GROUND);
            hero->StartAnimSequence(A_HERO_THROWN, -1, -1, -1);
            hero->HurtZabrin(BASH_DAMAGE, DAMAGE_UNKNOWN);
        }
    }
    // The bash end plays whether or not the hero was hit.
    h.SetAnim(A_SHIELD_BASH_END, LOOP);
}

void HumanStateSteps::ShieldHit(H& h)
{
    if (!h.SetNextFrame(0, 0)) {
        UpdateCombatPosition(h);
        return;
    }
    // When the broken-shield animation ends, the shield is hidden and the NPC takes the WP_GUARD
    // appearance. The major incident is placed 50 cm along its local -y.
    h.ObjectHide(OBJ_SHIELD);
    h.SetTypeAndAppearence(H::WP_GUARD, 0);
    Vector3d behind(0, SHIELD_ALARM_BEHIND, 0);
    behind.RotateZ(h.dir);
    Incident(h, EAlarmIncidentTypes::IT_MAJOR, h.position + behind);
    if (g_pHumanCombat)
        g_pHumanCombat->ShieldGuyTriggerAlarm(&h, h.position.x, h.position.y, h.position.z);
    h.SetAnim(A_GET_UP, LOOP);
    h.SetState(S::IDLE);
}

// ---- the sniper and the grenadier ----

void HumanStateSteps::SnipeIdle(H& h)
{
    Level* level = TheLevel();
    // A sniper target turns the NPC toward it, starts the throw and turns off minimap targeting.
    if (level && level->m_YselsTarget) {
        h.SetAnim(A_THROW_DAGGER, LOOP);
        h.SetState(S::YSEL_SNIPE_SHOOT);
        level->m_canTargetMinimapNPC = 0;
        h.RotateTowards(level->m_YselsTarget->position.x, level->m_YselsTarget->position.y);
    }
    h.SetNextFrame(1, 0);
}

void HumanStateSteps::SnipeShoot(H& h)
{
    const int ended = h.SetNextFrame(1, 0);
    Level* level = TheLevel();
    // The target is cleared after the throw, so only one dagger leaves per target.
    if (level && level->m_YselsTarget && Frame(h) >= DAGGER_FRAME) {
        h.Ysel_ThrowDagger();
        level->m_YselsTarget = nullptr;
    }
    // When the animation ends, the sniping cycle restarts whether or not a dagger was thrown.
    if (ended)
        h.Ysel_StartSniping();
}

void HumanStateSteps::ThrowBomb(H& h)
{
    const int ended = h.SetNextFrame(1, 0);
    // Only an attached level object is thrown. It is detached after the throw, so each bomb leaves
    // once.
    LevelObject* bomb = AsLevelObject(h.m_attachedObject);
    if (bomb && Frame(h) >= BOMB_FRAME) {
        // The hand's placeholder is in the model's frame: turned once by the heading.
        // The skeleton is shared, so this NPC's frame is built before it is read.
        Vector3d hand(0, 0, 0);
        if (h.m_pAnimation)
            h.m_pAnimation->BuildFrame();
        h.PlaceholderPosition(h.m_attachedObjectPH, hand);
        hand.RotateZ(h.dir);
        G3DXVECTOR3 speed(0, BOMB_SPEED_Y, BOMB_SPEED_Z);
        // The launch speed is turned by the heading, like the hand offset, so the bomb leaves
        // along the NPC's facing.
        G3DXVec3RotateZ(&speed, &speed, h.dir);
        bomb->m_parameter = 0;
        bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
        bomb->m_vSpd = speed;
        bomb->m_vAcc = G3DXVECTOR3(0, 0, -LevelObject::GRAVITY);
        bomb->dir = h.dir;
        bomb->m_state = THROWN;
        bomb->m_parent = &h;
        bomb->position = h.position + hand;
        // The cm position and the 16.16 m_vPos are both set from the same point so that they
        // agree.
        bomb->m_vPos = G3DXVECTOR3(FXFromCm(bomb->position.x), FXFromCm(bomb->position.y), FXFromCm(bomb->position.z));
        h.m_attachedObject = nullptr;
    }
    if (ended)
        h.ActionSetIdle(true);
}

void HumanStateSteps::GetOutSword(H& h)
{
    if (!h.SetNextFrame(0, 0))
        return;
    // The NPC takes the WP_GUARD appearance and the combat behaviour only when the unsheathing
    // animation ends.
    h.SetTypeAndAppearence(H::WP_GUARD, 8);
    h.SetAnim(A_IDLE, LOOP);
    h.SetState(S::IDLE);
    h.SetBehaviour(H::BEHAVIOUR_COMBAT);
    if (g_pHumanCombat)
        g_pHumanCombat->ActionUnsheathSword(&h);
}
