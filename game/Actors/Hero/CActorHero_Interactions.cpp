// What the hero can do with the people and things next to it: the search that
// fills the candidate table (m_interactionableActors) and shows the context icon,
// the action and kick keys that start the first move that applies, the start of
// the stealth kills and the message after one, the silent-kill victim search, and
// the small geometric tests these share. The moves continue in their state steps.
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Minigames/CMinigame_Pickpocketing.h"

using Z = ZabrinState;
using H = HumanState;

namespace {

// Angles here are in 1/4096 of a turn, as the & 4095 masks show, so QUARTER_TURN is 90 degrees;
// ANY_DIRECTION and EVERY_WAY are both above 2047, which makes IsInRange skip its angle test
// entirely.
enum {
    // Context icons.
    ICON_BOX = 2, ICON_KICK = 3, ICON_PICKPOCKET = 4, ICON_STEALTH_KILL = 5, ICON_INTERROGATE = 6,
    ICON_SILENT_KILL = 7, ICON_SUPPLY_BOX = 8, ICON_GRAPPLING_POINT = 19, ICON_HOOK_NPC = 20, ICON_GRAB = 23,
    // Reaches (cm) and squared distances (cm²).
    STEALTH_REACH = 400, STEALTH_GROUND_D2 = 22499, PICKPOCKET_REACH = 150, INTERROGATE_REACH = 170,
    OBJECT_REACH = 170, SUPPLY_REACH = 120, DYING_REACH = 150, HEIGHT_REACH = 50, HOOK_TUTORIAL_D2 = 144399,
    // SILENT_KILL_D2 equals 170², matching SILENT_KILL_REACH; SILENT_KILL_NONE only has to exceed
    // it so the first qualifying victim beats the starting best.
    SILENT_KILL_REACH = 170, SILENT_KILL_D2 = 28900, SILENT_KILL_HEIGHT = 30, SILENT_KILL_NONE = 500000,
    // INTERROGATION_BLOCK_D2 is 300² - 1, so another human strictly within 300 cm blocks an
    // interrogation; HOOK_TUTORIAL_D2 is likewise 380² - 1.
    INTERROGATION_BLOCK_D2 = 89999, SILENT_KILL_BEHIND = 40, INTERROGATION_AHEAD = 64,
    // Boxes and crates.
    BOX_STACK_STEP = 100, BOX_STACK_REACH = 40, CRATE_PROBE_BACK = 129, CRATE_SIDE_LIMIT = 80,
    CRATE_PUSH_BASE = 208,
    // Angles.
    ANY_DIRECTION = 2048, QUARTER_TURN = 1024, EVERY_WAY = 4096,
    // Supply boxes: the most a box tops up, the refusal message.
    MAX_DAGGERS_TAKEN = 14, MAX_BOLTS_TAKEN = 14, MAX_BOMBS_TAKEN = 4, STR_CANNOT_CARRY = 154,
    CANNOT_CARRY_FACE = 10, CANNOT_CARRY_FRAMES = 23,
    // Kinds and flags.
    KIND_KICKABLE = 0x20, KIND_KICK_GRAB = 0x80000, INTERROGATION_ZONE_TYPE = 3, INTERROGATION_ZONE_FLAG = 4,
    KINDS_GUARD_OR_ARCHER = NPC_KIND_GUARD | NPC_KIND_ARCHER, KIND_INTERROGABLE = NPC_KIND_CIVILIAN2,
    // Levels from which the silent kill is offered while standing without the sword.
    FIRST_LEVEL_SILENT_KILL_IDLE = 2,
    // The pickpocketing minigame.
    PICKPOCKET_ICON_FRAMES = 5, PICKPOCKET_CONFIG = 6, PICKPOCKET_ROUNDS = 4, PICKPOCKET_TIME = 192,
    // Sounds, tutorial, messages.
    SND_KICK = 90, SND_LEAP_KILL = 97, TUTORIAL_HOOK_NPC = 1024, LEAP_SLOW_MOTION = 50, KILL_MESSAGE_FRAMES = 75
};

// StartQuorvanateMessage picks the index with getRand(0, 9), so this table's ten entries and that
// range must stay in step.
const int c_quorvanateMessages[10] = {63, 64, 65, 66, 67, 68, 69, 70, 71, 72};

// Converts centimetres to the 16.16 fixed-point metres used by m_vPos, e.g. 150 cm gives 150 *
// 65536 / 100 = 98304; the 64-bit product keeps large coordinates from overflowing before the
// division, which truncates.
GFIXED CmToFx(int cm)
{
    return (GFIXED)((long long)cm * 65536 / 100);
}

// Yields null both for a null actor and for one of another type, so callers test a single pointer
// before using human-only methods.
CActorHuman* AsHuman(CActor* a)
{
    return a && a->GetActorType() == ACTOR_TYPE_HUMAN ? static_cast<CActorHuman*>(a) : nullptr;
}

// The heading from one position to another.
int HeadingTo(const Vector3d& from, const Vector3d& to)
{
    // Masking keeps the result in 0..4095, so it can be stored straight into dir or m_dir.
    return AngleDiff(to.x - from.x, to.y - from.y, 0) & 4095;
}

// (0, d, 0) turned by heading h: d > 0 behind, d < 0 ahead.
Vector3d Turned(int d, int h)
{
    Vector3d v(0, d, 0);
    v.RotateZ(h);
    return v;
}

} // namespace

// Measures the vector from position2 to position1. The per-axis box test rejects far actors
// cheaply before the 64-bit squared distance, e.g. maxDist 170 and v = (120, 130) passes the box
// but 14400 + 16900 = 31300 > 28900 fails. The angle is checked against dir only when maxAngle is
// 2047 or less.
BOOL CActorHero::IsInRange(Vector3d position1, Vector3d position2, int dir, int maxAngle, int maxDist, int maxDistZ)
{
    const Vector3d v = position1 - position2;
    if (std::abs(v.z) > maxDistZ || std::abs(v.x) > maxDist || std::abs(v.y) > maxDist)
        return false;
    if ((long long)v.x * v.x + (long long)v.y * v.y > (long long)maxDist * maxDist)
        return false;
    if (maxAngle > 2047)
        return true;
    return std::abs(AngleDiff(v.x, v.y, dir)) <= maxAngle;
}

BOOL CActorHero::IsBehind(int dir1, int dir2)
{
    // Bit 11 of dir1 - dir2 - 1024 is set exactly when dir1 - dir2 (mod 4096) lies in 3072..4095
    // or 0..1023, i.e. the two headings differ by less than a quarter turn. For example, 100 and 0
    // give -924, whose shift gives -1 and bit 1; 2048 and 0 give 1024 >> 11 = 0.
    return ((dir1 - dir2 - 1024) >> 11) & 1;
}

// Two passes. The target must lie strictly inside the radius1 circle of a waypoint that has both
// the zone type and the zone flag. After that, no other active human may stand within 300 cm of
// it. A null target, no level or an unloaded resource returns false.
bool CActorHero::CheckInterrogationZone(CActorHuman* target)
{
    Level* level = GetLevel();
    if (!target || !level || !level->m_bResourceLoaded)
        return false;
    const CGameResource& res = level->m_gameResource;
    bool inZone = false;
    // The !inZone condition ends the scan at the first containing zone, and a null waypoint array
    // ends it at once.
    for (int i = 0; i < res.m_nWaypoints && res.m_waypoints && !inZone; ++i) {
        const WAYPOINT& wp = res.m_waypoints[i];
        if (wp.type != INTERROGATION_ZONE_TYPE || !(wp.flags & INTERROGATION_ZONE_FLAG))
            continue;
        const long long dx = wp.x - target->position.x, dy = wp.y - target->position.y;
        // Strict comparison: a target exactly on the circle counts as outside.
        inZone = dx * dx + dy * dy < (long long)wp.radius1 * wp.radius1;
    }
    if (!inZone)
        return false;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN] && level->actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActor* a = level->actors[ACTOR_TYPE_HUMAN][i];
        if (!a || a == target || !a->IsActive())
            continue;
        const long long dx = a->position.x - target->position.x, dy = a->position.y - target->position.y;
        if (dx * dx + dy * dy <= INTERROGATION_BLOCK_D2)
            return false;
    }
    return true;
}

// Only writes IA_SILENT_KILL, and only on success; the caller has already cleared the slot. Among
// qualifying NPCs the closest in the plane wins, and ties keep the one found first because of the
// strict < below.
BOOL CActorHero::FindSilentKillVictim()
{
    Level* level = GetLevel();
    if (IsMovementFlagOn(MOVE_MONK_BLEND) || !level || !level->actors[ACTOR_TYPE_HUMAN])
        return false;
    CActorHuman* best = nullptr;
    long long bestD2 = SILENT_KILL_NONE;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = AsHuman(level->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !npc->IsActive() || npc->IsDying() || npc->getActorFlag(ACTOR_FLAG_DESTROYED))
            continue;
        // Besides guards and archers, any NPC carrying the silent-kill-target flag qualifies.
        if (!npc->IsOneOfTypes(KINDS_GUARD_OR_ARCHER) && !npc->getActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET))
            continue;
        const int s = npc->GetState();
        // Skips NPCs that cannot take damage, are held alive by a script, are already in a
        // silent-kill sequence, or are fighting.
        if (npc->getActorFlag(ACTOR_FLAG_NO_DAMAGE) || s == H::DO_NOT_DIE_YET || s == H::SILENT_KILL_HIT ||
            s == H::SILENT_KILL_IDLE || s == H::SILENT_KILL_COUNTER || npc->IsInCombat())
            continue;
        const Vector3d v = npc->position - position;
        if (std::abs(v.z) > SILENT_KILL_HEIGHT || std::abs(v.x) > SILENT_KILL_REACH ||
            std::abs(v.y) > SILENT_KILL_REACH)
            continue;
        const long long d2 = (long long)v.x * v.x + (long long)v.y * v.y;
        if (d2 > SILENT_KILL_D2)
            continue;
        // Both conditions make the hero stand behind the NPC and look at it: IsBehind says the two
        // face within a quarter turn of each other, and the angle test says the NPC lies within a
        // quarter turn of the hero's facing.
        if (IsBehind(m_dir, npc->dir) && std::abs(AngleDiff(v.x, v.y, m_dir)) <= QUARTER_TURN && d2 < bestD2) {
            best = npc;
            bestD2 = d2;
        }
    }
    if (!best)
        return false;
    m_interactionableActors[IA_SILENT_KILL] = best;
    return true;
}

// ---- the search ----

// Step 7 for a carryable box: the box to lift (the upper of two), or null.
static CActor* LiftableBox(CActorHero& hero, CActor* box)
{
    // Looks for another box 100 cm above c, within 40 cm of that point in any direction and 50 cm
    // in height.
    auto above = [&](CActor* c) {
        return hero.FindActorAroundPoint(c->position + Vector3d(0, 0, BOX_STACK_STEP), 0, ACTOR_TYPE_LEVEL_OBJECT,
                                         LevelObject::KIND_BOX, BOX_STACK_REACH, EVERY_WAY, HEIGHT_REACH, false);
    };
    // With two stacked boxes, the upper one is lifted whichever one the hero is next to. With
    // three, the middle box still has one above it, so null comes back and nothing is lifted.
    if (CActor* upper = above(box))
        box = upper;
    return above(box) ? nullptr : box;
}

// Step 7 for a pushable crate: whether the hero stands square behind it on ground
// at least as high as its own.
static bool CrateInPushPosition(CActorHero& hero, const CActor* crate)
{
    // The hero's heading rounded to the nearest quarter turn, e.g. m_dir 3900 gives (4412 >> 10) &
    // 3 = 0.
    const int q = ((hero.m_dir + 512) >> 10) & 3;
    // Probes 129 cm from the crate, opposite the quadrant's angle4 direction; the ground there
    // must not lie below the hero's feet.
    const Vector3d p = crate->position - Vector3d(CRATE_PROBE_BACK * angle4_dx[q], CRATE_PROBE_BACK * angle4_dy[q], 0);
    if (hero.GetGroundZ(CmToFx(p.x), CmToFx(p.y), hero.m_vPos.z) < hero.m_vPos.z)
        return false;
    const Vector3d& c = crate->position;
    const Vector3d& h = hero.position;
    // The same rounded quadrant as q, as a heading (0, 1024, 2048, 3072). Each case requires the
    // crate to lie beyond the hero along that axis and less than 80 cm off it sideways; 3072 falls
    // to the default.
    switch ((hero.m_dir + 512) & 0xC00) {
    case 0: return c.y < h.y && std::abs(h.x - c.x) < CRATE_SIDE_LIMIT;
    case 2048: return c.y > h.y && std::abs(h.x - c.x) < CRATE_SIDE_LIMIT;
    case 1024: return c.x > h.x && std::abs(h.y - c.y) < CRATE_SIDE_LIMIT;
    default: return c.x < h.x && std::abs(h.y - c.y) < CRATE_SIDE_LIMIT;
    }
}

// Clears every slot, then tries the steps in priority order. Each step that fills a slot and sets
// an icon returns, except a liftable box, so a box slot can coexist with a kick object or supply
// box found later. With the monk blend on, all slots stay empty and no icon is set.
void CActorHero::SearchForInteractionableActors()
{
    for (CActor*& a : m_interactionableActors)
        a = nullptr;
    Level* level = GetLevel();
    if (IsMovementFlagOn(MOVE_MONK_BLEND) || !level)
        return;

    // 1. Stealth kill: the first NPC that may be killed in reach, ground or leap.
    if (CActor* npc = FindActor(ACTOR_TYPE_HUMAN, FIND_QUORVANABLE, STEALTH_REACH, ANY_DIRECTION, HEIGHT_REACH, false)) {
        const long long dx = npc->position.x - position.x, dy = npc->position.y - position.y;
        // Worked numbers: an NPC at dx = 100, dy = 100 gives 20000 ≤ 22499 and goes to
        // IA_STEALTH_KILL; one at dx = 150, dy = 0 gives 22500 and becomes a leap kill, up to the
        // 400 cm reach.
        m_interactionableActors[dx * dx + dy * dy <= STEALTH_GROUND_D2 ? IA_STEALTH_KILL : IA_LEAP_KILL] = npc;
        level->SetInteraction(ICON_STEALTH_KILL);
        return;
    }
    // 2. Silent kill from behind: with the sword out, or also without it from level 2.
    const int levelNumber = g_pGame ? g_pGame->GetCurrentLevel() : 0;
    if ((m_state == Z::COMBAT_IDLE || (m_state == Z::IDLE && levelNumber >= FIRST_LEVEL_SILENT_KILL_IDLE)) &&
        FindSilentKillVictim()) {
        level->SetInteraction(ICON_SILENT_KILL);
        return;
    }
    // 3. A grappling point in reach.
    if ((m_interactionableActors[IA_GRAPPLING_POINT] = FindGrapplingPoint(nullptr)) != nullptr) {
        level->SetInteraction(ICON_GRAPPLING_POINT);
        return;
    }
    // 4. An NPC the hook can pull.
    if (CActorHuman* npc = FindGHookOpponent()) {
        m_interactionableActors[IA_HOOK_NPC] = npc;
        const long long dx = npc->position.x - position.x, dy = npc->position.y - position.y;
        // 144399 is 380² - 1, so the tutorial is started only when the pulled NPC is closer than
        // 380 cm.
        if (dx * dx + dy * dy <= HOOK_TUTORIAL_D2)
            level->StartTutorial(TUTORIAL_HOOK_NPC);
        level->SetInteraction(ICON_HOOK_NPC);
        return;
    }
    // 5. Pickpocketing.
    if (CActorHuman* npc = AsHuman(
            FindActor(ACTOR_TYPE_HUMAN, FIND_FLAG_101, PICKPOCKET_REACH, ANY_DIRECTION, HEIGHT_REACH, false))) {
        // Pickpocketing is offered only while the hero idles, walks or runs.
        if (npc->IsInPickpocketableState() && (m_state == Z::IDLE || m_state == Z::WALK || m_state == Z::RUN)) {
            m_interactionableActors[IA_PICKPOCKET] = npc;
            level->SetInteraction(ICON_PICKPOCKET);
            return;
        }
    }
    // 6. Interrogation.
    if (CActorHuman* npc = AsHuman(
            FindActor(ACTOR_TYPE_HUMAN, KIND_INTERROGABLE, INTERROGATE_REACH, QUARTER_TURN, HEIGHT_REACH, false))) {
        if (CheckInterrogationZone(npc)) {
            m_interactionableActors[IA_INTERROGATE] = npc;
            level->SetInteraction(ICON_INTERROGATE);
            return;
        }
    }
    // 7. Level objects: a box to lift does not end the walk.
    const int objects = level->actors[ACTOR_TYPE_LEVEL_OBJECT] ? level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] : 0;
    for (int i = 0; i < objects; ++i) {
        CActor* a = level->actors[ACTOR_TYPE_LEVEL_OBJECT][i];
        if (!a || !a->IsActive() || a->getActorFlag(ACTOR_FLAG_DESTROYED))
            continue;
        LevelObject* o = static_cast<LevelObject*>(a);
        switch (o->m_actorType) {
        case LevelObject::KIND_BOX:
        case LevelObject::KIND_CRATE: {
            // Only the first idle box or crate in range is taken. The angle is measured around dir
            // rounded to the nearest eighth turn, e.g. dir 700 gives 956 & 0xE00 = 512.
            if (m_interactionableActors[IA_LIFT_BOX] || m_interactionableActors[IA_PUSH_CRATE] ||
                o->m_state != LevelObjectState::IDLE ||
                !IsInRange(o->position, position, (dir + 256) & 0xE00, QUARTER_TURN, OBJECT_REACH, HEIGHT_REACH))
                break;
            if (o->m_actorType == LevelObject::KIND_BOX) {
                LevelObject* box = static_cast<LevelObject*>(LiftableBox(*this, o));
                if (!box)
                    break;
                m_interactionableActors[IA_LIFT_BOX] = box;
                box->m_displayMesh = 1;
                box->SetAnim(0, ANIM_MODE);
                level->SetInteraction(ICON_BOX);
                // Break rather than return: the loop goes on so a kick object or, later, a supply
                // box can still be found; further boxes and crates are skipped by the slot check.
                break;
            }
            if (!CrateInPushPosition(*this, o))
                break;
            m_interactionableActors[IA_PUSH_CRATE] = o;
            o->m_displayMesh = 1;
            o->SetAnim(0, ANIM_MODE);
            level->SetInteraction(ICON_BOX);
            return;
        }
        case LevelObject::KIND_BREAKABLE:
        case KIND_KICKABLE:
        case KIND_KICK_GRAB:
            // Kick targets use the unrounded m_dir and keep only the first match.
            if (m_interactionableActors[IA_KICK_OBJECT] ||
                !IsInRange(o->position, position, m_dir, QUARTER_TURN, OBJECT_REACH, HEIGHT_REACH))
                break;
            m_interactionableActors[IA_KICK_OBJECT] = o;
            level->SetInteraction(o->m_actorType == KIND_KICK_GRAB ? ICON_GRAB : ICON_KICK);
            return;
        default: break;
        }
    }
    // 8. A supply box that still holds something.
    if (SupplyBox* box = static_cast<SupplyBox*>(
            FindActor(ACTOR_TYPE_SUPPLY_BOX, FIND_ALL, SUPPLY_REACH, QUARTER_TURN, HEIGHT_REACH, false))) {
        // A box is offered if it is unlimited or holds at least one object; an empty box falls
        // through to step 9.
        if (box->m_numObjects == SupplyBox::UNLIMITED || box->m_numObjects >= 1) {
            m_interactionableActors[IA_SUPPLY_BOX] = box;
            level->SetInteraction(ICON_SUPPLY_BOX);
            return;
        }
    }
    // 9. An NPC held back from dying by a script.
    if (CActorHuman* npc = AsHuman(
            FindActor(ACTOR_TYPE_HUMAN, FIND_FLAG_102, DYING_REACH, ANY_DIRECTION, HEIGHT_REACH, false))) {
        // Both the flag and the DO_NOT_DIE_YET state are required; this step sets no return
        // because it is the last.
        if (npc->getActorFlag(FLAG_QUERY_102) && npc->GetState() == H::DO_NOT_DIE_YET) {
            m_interactionableActors[IA_DYING_NPC] = npc;
            level->SetInteraction(ICON_GRAB);
        }
    }
}

// ---- the action and kick keys ----

// Rule 3: the hero steps 40 cm behind the NPC, both facing the same way.
static void StartSilentKill(CActorHero& hero, CActorHuman* npc)
{
    hero.m_victim = npc;
    hero.SetState(Z::SILENT_KILL_ATTACK);
    hero.SetAnim(ZabrinAnim::KILL_BACK_ZABRIN, CActor::ANIM_MODE);
    npc->SetState(H::SILENT_KILL_HIT);
    npc->SetAnim(ZabrinAnim::KILL_BACK_NPC, CActor::ANIM_MODE);
    // Both actors take the heading from the hero to the NPC, so they end up facing the same way.
    const int h = HeadingTo(hero.position, npc->position);
    hero.m_dir = hero.m_desired_dir = h;
    npc->dir = h;
    const Vector3d p = npc->position + Turned(SILENT_KILL_BEHIND, h);
    // Only m_vPos is moved, converted from centimetres with CmToFx; position itself is not written
    // here.
    hero.m_vPos = G3DXVECTOR3(CmToFx(p.x), CmToFx(p.y), CmToFx(p.z));
}

// Rule 6: the NPC is grabbed 64 cm ahead of the hero, from the front or from behind.
static void StartInterrogation(CActorHero& hero, CActorHuman* npc)
{
    hero.m_victim = npc;
    // True when the hero and NPC headings differ by less than a quarter turn. For example, both at
    // 0 give 2048 + 5120 = 7168, whose 2048 bit is set. It must be computed before the headings
    // are overwritten just below.
    const bool fromBehind = (((((hero.m_dir + 2048) & 4095) - npc->dir + 4096 + 1024) & 2048) == 2048);
    const int h = HeadingTo(hero.position, npc->position);
    hero.m_dir = hero.m_desired_dir = h;
    npc->dir = h;
    // Only x and y are moved, so the NPC keeps its own height.
    const Vector3d ahead = hero.position + Turned(-INTERROGATION_AHEAD, h);
    npc->position.x = ahead.x;
    npc->position.y = ahead.y;
    hero.SetState(Z::INTERROGATION);
    hero.SetAnim(fromBehind ? ZabrinAnim::INT_ZABRIN_GRAB_BACK : ZabrinAnim::INT_ZABRIN_GRAB_FRONT,
                 CActor::ANIM_MODE);
    npc->SetAnim(fromBehind ? ZabrinAnim::INT_NPC_GRAB_BACK : ZabrinAnim::INT_NPC_GRAB_FRONT, CActor::ANIM_MODE);
    npc->ActionInterrogate();
}

// Rule 8: the hero lines up with the crate on the push axis.
static void LockOnToCrate(CActorHero& hero, LevelObject* crate)
{
    hero.m_targetActor = crate;
    // Rounds to the nearest quarter turn; masking with 3072 already keeps it in 0..3072.
    hero.m_dir = hero.m_desired_dir = (hero.m_dir + 512) & 3072;
    int gap;
    // Facing along y (0 or 2048) puts the hero on the crate's x; otherwise on its y. The gap is
    // then the distance along the push axis.
    if (hero.m_dir == 0 || hero.m_dir == 2048) {
        hero.position.x = crate->position.x;
        gap = std::abs(hero.position.y - crate->position.y);
    } else {
        hero.position.y = crate->position.y;
        gap = std::abs(hero.position.x - crate->position.x);
    }
    hero.SetState(Z::LOCK_ON_TO_PUSHABLE_CRATE);
    hero.SetAnim(ZabrinAnim::CRATE_PUSH_LOCK, CActor::ANIM_MODE);
    crate->DisableCollision();
    // For example, a gap of 150 cm gives 208 - 150 = 58.
    hero.m_pushCrateAddDistance = CRATE_PUSH_BASE - gap;
    hero.m_victim = nullptr;
}

bool CActorHero::StartPickpocketing(CActorHuman* npc)
{
    Level* level = GetLevel();
    if (!g_pGame || !level)
        return false;
    // A state that could not be made is never pushed: the stack would be cleared.
    CPickpocketMiniGame* game =
        new CPickpocketMiniGame(PICKPOCKET_CONFIG, PICKPOCKET_ROUNDS, npc, this, PICKPOCKET_TIME, 1);
    if (!game)
        return false;
    m_victim = npc;
    level->m_interactionIcon = -1;
    level->m_nInteractionFr = PICKPOCKET_ICON_FRAMES;
    g_pGame->PushState(game);
    return true;
}

void CActorHero::UseSupplyBox(SupplyBox* box)
{
    m_attachedObject = nullptr;
    m_targetActor = box;
    // The hero turns toward the box before any branch, so even a refusal leaves it facing the box.
    m_dir = m_desired_dir = HeadingTo(position, box->position);
    bool take;
    switch (box->m_objectsInCrateType) {
    // A torch box skips the carry limits entirely.
    case LevelObject::KIND_TORCH:
        SetState(Z::TAKE_TORCH_FROM_BOX);
        SetAnim(ZabrinAnim::TORCH_PICK_UP, ANIM_MODE);
        m_victim = nullptr;
        return;
    // The limit is inclusive: with 14 bolts the box is still used.
    case LevelObject::KIND_ARROW: take = m_weaponNumUses[WEAPON_CROSSBOW] <= MAX_BOLTS_TAKEN; break;
    case LevelObject::KIND_DAGGER: take = m_weaponNumUses[WEAPON_DAGGERS] <= MAX_DAGGERS_TAKEN; break;
    case LevelObject::KIND_BOMB: take = m_weaponNumUses[WEAPON_BOMB] <= MAX_BOMBS_TAKEN; break;
    case LevelObject::KIND_SMOKE_BOMB: take = m_weaponNumUses[WEAPON_SMOKE_BOMB] <= MAX_BOMBS_TAKEN; break;
    default: take = false; break;
    }
    if (take) {
        SetState(Z::USE_SUPPLY_BOX);
        SetAnim(ZabrinAnim::PICK_UP_OBJECT_FROM_CRATE, ANIM_MODE);
    } else if (Level* level = GetLevel()) {
        level->Message_Set(STR_CANNOT_CARRY, false, CANNOT_CARRY_FACE, false);
        level->m_messageTimer = CANNOT_CARRY_FRAMES;
    }
    m_victim = nullptr;
}

// The action key tries the slots in the same priority as the search. The kick key skips straight
// to the kick object and then to the plain kick, which needs an idle animation, no active message
// and an expired m_dontKickTimer. With the action key and no slot filled, the call does nothing.
void CActorHero::HandleActionKey(bool doKick)
{
    if (IsMovementFlagOn(MOVE_MONK_BLEND))
        return;
    CActor** c = m_interactionableActors;
    if (!doKick) {
        if (c[IA_STEALTH_KILL]) {
            StartQuorvanate(c[IA_STEALTH_KILL], false);
            return;
        }
        if (c[IA_LEAP_KILL]) {
            StartQuorvanate(c[IA_LEAP_KILL], true);
            return;
        }
        if (CActorHuman* npc = AsHuman(c[IA_SILENT_KILL])) {
            StartSilentKill(*this, npc);
            return;
        }
        // Grappling-point and hook-NPC slots are not read here; a true return from
        // TryToUseGrapplingHook ends the key handling.
        if (TryToUseGrapplingHook())
            return;
        if (CActorHuman* npc = AsHuman(c[IA_PICKPOCKET])) {
            StartPickpocketing(npc);
            return;
        }
        if (CActorHuman* npc = AsHuman(c[IA_INTERROGATE])) {
            StartInterrogation(*this, npc);
            return;
        }
        if (LevelObject* box = static_cast<LevelObject*>(c[IA_LIFT_BOX])) {
            m_targetActor = box;
            SetState(Z::PICK_UP_CRATE);
            box->DisableCollision();
            m_victim = nullptr;
            // A box 100 cm below the lifted one means it is the top of a stack, which picks the
            // other pick-up animation.
            const bool onBox = FindActorAroundPoint(box->position - Vector3d(0, 0, BOX_STACK_STEP), 0,
                                                    ACTOR_TYPE_LEVEL_OBJECT, LevelObject::KIND_BOX, BOX_STACK_REACH,
                                                    EVERY_WAY, HEIGHT_REACH, false) != nullptr;
            SetAnim(onBox ? ZabrinAnim::PICK_UP_TOP_BOX : ZabrinAnim::CRATE_PICK_UP, ANIM_MODE);
            return;
        }
        if (c[IA_PUSH_CRATE]) {
            LockOnToCrate(*this, static_cast<LevelObject*>(c[IA_PUSH_CRATE]));
            return;
        }
    }
    if (CActor* object = c[IA_KICK_OBJECT]) {
        PlayHeroSound(SND_KICK);
        SetState(Z::KICK);
        SetAnim(object->m_actorType == KIND_KICK_GRAB ? ZabrinAnim::KICK_GRAB : ZabrinAnim::KICK_C, ANIM_MODE);
        m_attachedObject = nullptr;
        m_targetActor = object;
        m_victim = nullptr;
        return;
    }
    // Reached by the kick key, or by the action key when no supply box is in the table; the action
    // key then simply returns.
    if (doKick || !c[IA_SUPPLY_BOX]) {
        Level* level = GetLevel();
        const int anim = GetCurrentAnim();
        const bool idleAnim = (m_state == Z::IDLE && (anim == ZabrinAnim::IDLE_WAIT || anim == ZabrinAnim::TIRED_IDLE)) ||
                              (m_state == Z::COMBAT_IDLE && anim == ZabrinAnim::SW_IDLE);
        if (doKick && level && level->m_isMessageActive == 0 && m_dontKickTimer <= 0 && idleAnim) {
            PlayHeroSound(SND_KICK);
            SetState(Z::KICK);
            SetAnim(ZabrinAnim::KICK_C, ANIM_MODE);
        }
        return;
    }
    UseSupplyBox(static_cast<SupplyBox*>(c[IA_SUPPLY_BOX]));
}

// ---- stealth kills ----

void CActorHero::StartQuorvanate(CActor* victim, BOOL hawk)
{
    CActorHuman* npc = AsHuman(victim);
    if (!npc)
        return;
    // Clears speed and horizontal acceleration so the kill starts from rest.
    m_vSpd = G3DXVECTOR3();
    m_vAcc.x = m_vAcc.y = 0;
    m_victim = npc;
    const int h = HeadingTo(position, npc->position);
    // The leap path neither damages the victim nor starts its animation here.
    if (hawk) {
        m_dir = m_desired_dir = h;
        SetState(Z::HAWK_QUORVANATE);
        SetAnim(ZabrinAnim::IDLE_TO_JUMP_PREP3, ANIM_MODE);
        PlayHeroSound(SND_LEAP_KILL);
        if (Level* level = GetLevel())
            level->SetSlowMotionTarget(LEAP_SLOW_MOTION, false);
        return;
    }
    SetState(Z::QUORVANATE);
    m_dir = m_desired_dir = h;
    static const int victimAnims[4] = {ZabrinAnim::KILL_FRONT_NPC, ZabrinAnim::KILL_LEFT_NPC,
                                       ZabrinAnim::KILL_BACK_NPC, ZabrinAnim::KILL_RIGHT_NPC};
    static const int heroAnims[4] = {ZabrinAnim::KILL_FRONT_ZABRIN, ZabrinAnim::KILL_LEFT_ZABRIN,
                                     ZabrinAnim::KILL_BACK_ZABRIN, ZabrinAnim::KILL_RIGHT_ZABRIN};
    // Quadrant of the hero's heading relative to the NPC's reversed heading. Equal headings give
    // (2048 + 512) & 0xC00 = 2048, so q = 2 and the back animations play; opposite headings give q
    // = 0, the front ones.
    const int q = ((dir + 2048 - npc->dir + 4096 + 512) & 0xC00) >> 10;
    npc->ActionBeginDeathSeq(victimAnims[q], false);
    // Health is zeroed after the death sequence is started, within the same call.
    npc->SetHealthPoints(0);
    SetAnim(heroAnims[q], ANIM_MODE);
}

void CActorHero::StartQuorvanateMessage()
{
    Level* level = GetLevel();
    if (!level)
        return;
    // The kill message cannot be skipped and stays for 75 frames.
    level->Message_Set(c_quorvanateMessages[level->getRand(0, 9)], true, 0, false);
    level->m_messageTimer = KILL_MESSAGE_FRAMES;
    level->m_bMsgSkippable = 0;
}
