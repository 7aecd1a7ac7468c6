// Waypoint triggers: once per frame the level tests every trigger waypoint of the
// mission against the hero, the props, the carried object and the NPCs, hands the
// script of each one that fires to the interpreter, keeps the hero's auto-crouch
// and auto-walk zones and kills NPCs standing in kill zones.
#include "Actors/CActor.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

namespace {

// Trigger flag bits of a waypoint.
enum : s32 {
    WPF_DISABLED = 0x1,
    WPF_NO_NPC = 0x10,
    WPF_HERO_IN = 0x4,
    WPF_HERO_OUT = 0x20,
    WPF_TIMED = 0x40,
    WPF_PROP_IN = 0x80,
    WPF_KILL_ZONE = 0x200,
    WPF_HERO_KICK = 0x400,
    WPF_HERO_PICK_UP = 0x800,
    WPF_NO_PROP = 0x1000,
    WPF_FADE_OUT = 0x2000,
};
enum { WP_TRIGGER = 4, WP_AUTO_CROUCH = 26, WP_AUTO_WALK = 27 };
enum { AREA_CIRCLE = 1, AREA_BOX = 2 };
// Kinds of movable props, of NPCs that keep a volume occupied and of NPCs a kill
// zone takes.
enum { KIND_MOVABLE_PROP = 0x80, KIND_CARRY_PROP = 0x1, NPC_KINDS_PRESENT = 1402, NPC_KINDS_KILLABLE = 0x14A };
enum { PROP_HALF_MIN = 5, NPC_HALF_MIN = 50, ANY_ANGLE = 4096, NPC_HEIGHT = 180 };
// Script actions that show a speaker face, and the cutscene action that does.
enum { ACT_MESSAGE = 304, ACT_CUTSCENE = 104, CUT_MESSAGE = 40, FACE_SPRITE_0 = 44, SPRITE_MESSAGE_BOX = 54 };

int Abs(int v) { return v < 0 ? -v : v; }

// The waypoint's property, or 0 when it has fewer.
int Prop(const WAYPOINT& wp, int i) { return i < wp.nProps && wp.pProps ? wp.pProps[i] : 0; }

// Floor and ceiling of the trigger volume: property 2 is a signed height.
void Volume(const WAYPOINT& wp, int& zLow, int& zHigh)
{
    // A negative height hangs the volume below the waypoint: with z = 100 and h = −50 the volume
    // spans 50..100.
    const int h = Prop(wp, 2);
    zLow = h < 0 ? wp.z + h : wp.z;
    zHigh = h < 0 ? wp.z : wp.z + h;
}

} // namespace

// The hero is the first actor of the hero list. Returns null when that list is empty or missing.
CActorHero* Level::HeroActor()
{
    if (nb_of_actors[ACTOR_TYPE_HERO] < 1 || !actors[ACTOR_TYPE_HERO])
        return nullptr;
    return static_cast<CActorHero*>(actors[ACTOR_TYPE_HERO][0]);
}

// The margin widens both shapes and the last argument is ignored. A circle tests the squared
// distance strictly, and a box tests x against radius1 and y against radius2 strictly. Any other
// area mode contains no point.
bool Level::IsInsideWaypointArea(int x, int y, WAYPOINT& wp, int margin, int)
{
    const int dx = wp.x - x, dy = wp.y - y;
    if (wp.areaMode == AREA_CIRCLE) {
        // In 64 bits: far points of 16-bit coordinates square past 32 bits.
        const long long r = margin + wp.radius1;
        return (long long)dx * dx + (long long)dy * dy < r * r;
    }
    if (wp.areaMode == AREA_BOX)
        return Abs(dx) < margin + wp.radius1 && Abs(dy) < margin + wp.radius2;
    return false;
}

// Returns non-zero when the waypoint's condition holds this frame. It also updates the auto-crouch
// and auto-walk latches and counts down timed triggers. Disabled waypoints and kill zones never
// fire here; UpdateTrigger handles kill zones itself.
int Level::CheckTrigger(int nWP)
{
    if (!m_bResourceLoaded || nWP < 0 || nWP >= m_gameResource.m_nWaypoints)
        return 0;
    WAYPOINT& wp = m_gameResource.m_waypoints[nWP];
    if (wp.flags & (WPF_DISABLED | WPF_KILL_ZONE))
        return 0;
    CActorHero* hero = HeroActor();
    if (!hero)
        return 0;
    const Vector3d& hp = hero->position;

    // A zone latches on when the hero enters its area within HERO_HEIGHT vertically. Only the
    // waypoint that latched it can release it, and only once the hero leaves the area widened by
    // ZONE_HYSTERESIS, so standing on the edge does not toggle it. While an object is carried, the
    // latches are not touched.
    if ((wp.type == WP_AUTO_CROUCH || wp.type == WP_AUTO_WALK) && !hero->m_attachedObject) {
        bool& on = wp.type == WP_AUTO_CROUCH ? m_AutoCrouch : m_AutoWalk;
        int& owner = wp.type == WP_AUTO_CROUCH ? m_AutoCrouchWP : m_AutoWalkWP;
        if (on) {
            if (owner == nWP && !IsInsideWaypointArea(hp.x, hp.y, wp, ZONE_HYSTERESIS, -1))
                on = false;
        } else if (IsInsideWaypointArea(hp.x, hp.y, wp, 0, -1) && Abs(wp.z - hp.z) < HERO_HEIGHT) {
            on = true;
            owner = nWP;
        }
    }
    // After updating an auto zone, only trigger waypoints go on to fire.
    if (wp.type != WP_TRIGGER)
        return 0;
    int zLow, zHigh;
    Volume(wp, zLow, zHigh);

    // PROP_IN fires when a movable or carryable prop is inside, and NO_PROP fires when none is. A
    // flat volume uses PROP_HALF_MIN as the vertical half-height.
    if (wp.flags & (WPF_PROP_IN | WPF_NO_PROP)) {
        const int h = (zHigh - zLow) / 2;
        const int half = h ? h : PROP_HALF_MIN;
        const int testZ = zLow + h;
        const int fire = (wp.flags & WPF_PROP_IN) ? 1 : 0;
        CActor* carried = hero->m_attachedObject;
        if (carried && (carried->m_actorType & (KIND_MOVABLE_PROP | KIND_CARRY_PROP))) {
            int ox, oy;
            // The carried prop's position is the hero's position plus its hold offsets, turned by
            // the hero's heading.
            hero->ConvertAnimOffsetsToWorldCoord(ox, oy, hero->m_dir,
                                                 hero->m_attachedObjectOffsetX + hero->m_attachedObjectPhX,
                                                 hero->m_attachedObjectOffsetY + hero->m_attachedObjectPhY, 512);
            const int px = hp.x + ox, py = hp.y + oy;
            const int pz = hp.z + hero->m_attachedObjectOffsetZ + hero->m_attachedObjectPhZ;
            const bool inside = Abs(pz - zLow - half) < half && IsInsideWaypointArea(px, py, wp, 0, -1);
            if ((carried->m_actorType & KIND_MOVABLE_PROP) && inside)
                return fire;
            // A carry-kind prop inside blocks NO_PROP. Under PROP_IN such a prop in the hands does
            // not count, since the loop below skips it.
            if ((wp.flags & WPF_NO_PROP) && (carried->m_actorType & KIND_CARRY_PROP) && inside)
                return 0;
        }
        for (int i = 0; i < nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; i++) {
            CActor* a = actors[ACTOR_TYPE_LEVEL_OBJECT][i];
            if (!a || a == carried || !a->IsActive() || a->getActorFlag(ACTOR_FLAG_DESTROYED))
                continue;
            if (static_cast<LevelObject*>(a)->m_state == DESTROIED)
                continue;
            if (!(a->m_actorType & (KIND_MOVABLE_PROP | KIND_CARRY_PROP)))
                continue;
            if (Abs(a->position.z - testZ) <= half && IsInsideWaypointArea(a->position.x, a->position.y, wp, 0, -1))
                return fire;
        }
        // No prop found: PROP_IN gives 0 and NO_PROP gives 1.
        return fire ? 0 : 1;
    }

    // Fires unless the actor FindActorAroundPoint returns around the volume's centre also stands
    // inside the area. A box searches with its larger side as the radius.
    if (wp.flags & WPF_NO_NPC) {
        const int h = (zHigh - zLow) / 2;
        const int half = h ? h : NPC_HALF_MIN;
        const int radius = wp.areaMode == AREA_BOX ? (wp.radius1 > wp.radius2 ? wp.radius1 : wp.radius2) : wp.radius1;
        Vector3d centre(wp.x, wp.y, zLow + h);
        CActor* npc = hero->FindActorAroundPoint(centre, 0, ACTOR_TYPE_HUMAN, NPC_KINDS_PRESENT, radius, ANY_ANGLE,
                                                 half, 0);
        return !npc || !IsInsideWaypointArea(npc->position.x, npc->position.y, wp, 0, -1);
    }

    const int state = hero->m_state;
    const int height = (state == ZabrinState::CROUCH || state == ZabrinState::CROUCH_ROLL) ? HERO_CROUCH_HEIGHT
                                                                                           : HERO_HEIGHT;
    // The hero's vertical extent must meet the volume: with a volume of 0..200 and a standing hero
    // at z = 150, 150 ≤ 200 and 330 ≥ 0 overlap.
    const bool overlaps = zHigh >= hp.z && hp.z + height >= zLow;
    // Without overlap, only timed and hero-out triggers are tested further.
    if (!overlaps && !(wp.flags & (WPF_TIMED | WPF_HERO_OUT)))
        return 0;
    const bool inArea = IsInsideWaypointArea(hp.x, hp.y, wp, 0, -1);
    // The flags are tested in this order, and the first one set decides the result.
    if (wp.flags & WPF_HERO_IN)
        return inArea;
    if (wp.flags & WPF_HERO_OUT)
        return !overlaps || !inArea;
    if (wp.flags & WPF_HERO_KICK)
        return inArea && state == ZabrinState::KICK;
    if (wp.flags & WPF_HERO_PICK_UP)
        return inArea && state == ZabrinState::PICK_UP_CRATE;
    // The timer counts down on each check whatever the hero does. With 2 it becomes 1, 0, then −1,
    // and the fourth check fires, as does every check after it.
    if (wp.flags & WPF_TIMED) {
        if (wp.timer < 0)
            return 1;
        wp.timer--;
    }
    return 0;
}

// The sweep starts at firstWP. That waypoint's script resumes at startAction, and every later one
// starts at action 0. Always returns 0.
int Level::UpdateTrigger(int firstWP, int startAction)
{
    if (!m_bResourceLoaded)
        return 0;
    // A second cutscene would cut the first one short and lose the rest of its
    // script: while one plays, a trigger whose script asks for another waits for
    // the sweep that resumes at the cutscene's end. Every other trigger runs.
    const int n = m_gameResource.m_nWaypoints;
    for (int i = firstWP < 0 ? 0 : firstWP; i < n; i++) {
        if (!CheckTrigger(i))
            continue;
        const int script = m_gameResource.m_waypoints[i].script;
        const int start = i == firstWP ? startAction : 0;
        if (IsCutscenePlaying() && AsksForCutscene(script, start))
            continue;
        RunScript(script, i, start);
    }

    // The auto zones are fed in as held L and R keys, so the hero's key handling later in the
    // frame sees them. Each sweep sets these bits to follow the zones, overriding what the pad
    // set.
    if (pGame) {
        if (m_AutoCrouch)
            pGame->_keysCurrent |= Key_DS_L;
        else
            pGame->_keysCurrent &= ~Key_DS_L;
        if (m_AutoWalk)
            pGame->_keysCurrent |= Key_DS_R;
        else
            pGame->_keysCurrent &= ~Key_DS_R;
    }

    // The count is clamped to the ID array's size, and IDs outside the waypoint table are skipped.
    const int nKill = m_killNPCTriggerNum < (int)MAX_KILL_TRIGGERS ? (int)m_killNPCTriggerNum : (int)MAX_KILL_TRIGGERS;
    for (int k = 0; k < nKill; k++) {
        const int idx = m_killNPCTriggerIDs[k];
        if (idx < 0 || idx >= n)
            continue;
        WAYPOINT& wp = m_gameResource.m_waypoints[idx];
        if (wp.flags & WPF_DISABLED)
            continue;
        int zLow, zHigh;
        Volume(wp, zLow, zHigh);
        for (int i = 0; i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++) {
            CActor* a = actors[ACTOR_TYPE_HUMAN][i];
            if (!a || !a->IsActive() || a->getActorFlag(ACTOR_FLAG_DESTROYED) ||
                !(a->m_actorType & NPC_KINDS_KILLABLE))
                continue;
            // The NPC's height range, from its feet up to NPC_HEIGHT, must meet the volume.
            if (zHigh < a->position.z || a->position.z + NPC_HEIGHT < zLow)
                continue;
            if (!IsInsideWaypointArea(a->position.x, a->position.y, wp, 0, -1) || IsDying(a))
                continue;
            CActorDummy* npc = static_cast<CActorDummy*>(a);
            if (npc->HasSwordOut())
                npc->SwordHide();
            // A fade-out zone makes the NPC fade and die. Otherwise it takes damage equal to its
            // current health.
            if (wp.flags & WPF_FADE_OUT)
                static_cast<CActorHuman*>(a)->ActionFadeAndDie(1, 0);
            else
                ActionTakeDamage(a, npc->GetHealthPoints(), DAMAGE_UNKNOWN);
        }
    }
    return 0;
}

// Marks as needed the message box sprite and the face sprite of every speaker named in parameter 2
// of message actions. This covers scripts and the cutscenes they start. Faces outside the sprite
// slots are skipped. The count returned includes repeats of the same face.
int Level::FindUsedMsgFaces()
{
    if (!pGame || !m_bResourceLoaded)
        return 0;
    int marks = 0;
    auto mark = [&](int face) {
        const int slot = FACE_SPRITE_0 + face;
        if (slot < 0 || slot >= NUM_SPRITE_SLOTS)
            return;
        pGame->nSpriteNeeded[slot] = 1;
        marks++;
    };
    pGame->nSpriteNeeded[SPRITE_MESSAGE_BOX] = 1;
    for (int s = 0; s < m_gameResource.m_nScripts; s++) {
        SCRIPT* script = m_gameResource.GetScript(8, -1, s);
        for (int a = 0; script && a < script->nActions; a++) {
            const SCRIPT_ACTION& act = script->pActions[a];
            if (act.type == ACT_MESSAGE && act.nParams > 2) {
                mark(act.pParams[2]);
            } else if (act.type == ACT_CUTSCENE && act.nParams > 0 && act.pParams[0] >= 0 &&
                       act.pParams[0] < m_gameResource.m_nCutscenes) {
                const CUTSCENE& cut = m_gameResource.m_pCutscenes[act.pParams[0]];
                for (int c = 0; c < cut.nActions; c++)
                    if (cut.pActions[c].type == CUT_MESSAGE && cut.pActions[c].nParams > 2)
                        mark(cut.pActions[c].pParams[2]);
            }
        }
    }
    return marks;
}
