// The script actions on the mission's human NPCs (list 1) and the spawning of a
// waiting NPC at a waypoint. An NPC is addressed by the waypoint it was placed at
// (its initial waypoint): "all" actions change every NPC placed there, in list
// order, "first" actions only the first of them; a negative address does nothing.
// Every waypoint a script names is checked against the mission's table.
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"

namespace {

// Type codes that RunNPCAction switches on. For most of them p0 is the initial waypoint that
// addresses the NPCs, but spawn and group state read p0 differently.
enum {
    ACT_NPC_DEATH_SCRIPT = 99, ACT_SPAWN_NPC = 107, ACT_GROUP_STATE = 112, ACT_NPC_COMBAT_SWITCH = 218, ACT_NPC_QUORVANABLE = 306,
    ACT_NPC_PICKPOCKETABLE = 309, ACT_NPC_SCALE = 320, ACT_NPC_BEHAVIOUR = 321, ACT_NPC_UNDRESSABLE = 324,
    ACT_NPC_REMOVE = 318, ACT_NPC_LOW_HEALTH_SCRIPT = 331, ACT_NPC_NO_DAMAGE = 332, ACT_NPC_SLEEPY = 333, ACT_NPC_NO_GRAB = 334,
    ACT_NPC_MAX_HEALTH = 335, ACT_YSEL_IDLE = 336, ACT_NPC_THROW_DAGGER = 339, ACT_NPC_SILENT_KILL = 342,
    ACT_NPC_HEALTH = 344, ACT_NPC_IGNORES_MISSILES = 347, ACT_NPC_RUN_SCRIPT_AT = 501, ACT_NPC_MOVE_TO_WP = 507,
    ACT_NPC_ANIM = 508, ACT_NPC_DIR = 509, ACT_NPC_SWORD = 510, ACT_NPC_COMBAT_ON_SIGHT = 674,
    ACT_NPC_CAN_TRIGGER_ALARM = 675, ACT_NPC_SCRIPT_ON_SIGHT = 676, ACT_NPC_AREA_BOUND = 677,
    ACT_NPC_IGNORE_ALARM = 678, ACT_NPC_AGGRESSION = 679,
};
// Kind masks the behaviour actions pass over: archers, snipers and grenadiers
// (0x148) keep their own fight; archers and shield guards (0x48) their behaviour.
enum { KINDS_KEEP_FIGHT = 0x148, KINDS_KEEP_BEHAVIOUR = 0x48 };
// SpawnNPC compares WP_SPAWN_POOL with the waypoint's type. Only a fade argument equal to FADE_IN
// starts an NPC invisible, with FADE_IN_STEP as its transparency step.
enum { WP_SPAWN_POOL = 7, A_IDLE = 1, A_ONCE = 1, FADE_IN = 1, FADE_IN_STEP = 128 };

// Maps a script's on/off parameter onto one actor flag of a single NPC: true sets the flag, false
// clears it.
void SwitchFlag(CActorHuman* npc, u32 flag, bool on)
{
    if (on)
        npc->addActorFlag(flag);
    else
        npc->clearActorFlag(flag);
}

} // namespace

// Scans the human list in order and returns the first non-null NPC placed at wp. With two NPCs
// placed at waypoint 5, only the one with the lower list index is found. A negative wp or a
// missing list gives null.
CActorHuman* Level::GetActorNPCByInitialWaypontID(int wp)
{
    if (wp < 0 || !actors[ACTOR_TYPE_HUMAN])
        return nullptr;
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++) {
        CActor* a = actors[ACTOR_TYPE_HUMAN][i];
        if (a && a->m_initialWaypointID == wp)
            return static_cast<CActorHuman*>(a);
    }
    return nullptr;
}

// Activates a waiting NPC at waypoint iwID (child icID) and returns 0. It returns SPAWN_REFUSED
// for a null NPC, a non-NPC type, an unloaded resource or an out-of-table waypoint, and passes on
// any negative code from SetTypeAndAppearence.
int Level::SpawnNPC(CActorHuman* npc, int type, int appearance, int iwID, int icID, int fade)
{
    if (!npc || !IsNPCWaypointType(type) || !m_bResourceLoaded || iwID < 0 || iwID >= m_gameResource.m_nWaypoints)
        return SPAWN_REFUSED;
    const WAYPOINT& wp = m_gameResource.m_waypoints[iwID];
    npc->addActorFlag(ACTOR_FLAG_ACTIVE);
    const int r = npc->SetTypeAndAppearence(type, appearance);
    if (r < 0) {
        // A half-made NPC must not join the mission's frames.
        npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
        return r;
    }
    npc->SetAnim(A_IDLE, CActorHuman::ANIM_LOOP);
    npc->SetState(HumanState::IDLE);
    // All three waypoint fields start at iwID, so later "all" and "first" actions address this NPC
    // by its spawn waypoint.
    npc->wID = npc->wtID = npc->m_initialWaypointID = iwID;
    npc->cID = icID;
    // Only fade value 1 starts at transparency 0 with step 128. Any other value, such as 0 or 2,
    // shows the NPC fully opaque at once.
    if (fade == FADE_IN) {
        npc->m_transparencyValueStep = FADE_IN_STEP;
        npc->m_transparencyValue = 0;
    } else {
        npc->m_transparencyValueStep = 0;
        npc->m_transparencyValue = CActor::FADE_OPAQUE;
    }
    // A child the waypoint does not have places the NPC on the waypoint itself.
    const bool onChild = icID >= 0 && icID < wp.nChildren && wp.pChildren;
    // Only x and y come from the child; z always comes from the waypoint, and CorrectHeight then
    // adjusts it.
    npc->position.Init(onChild ? wp.pChildren[icID].x : wp.x, onChild ? wp.pChildren[icID].y : wp.y, wp.z);
    npc->CorrectHeight();
    npc->RotateToTarget(0);

    // There are three starts. A grenadier idles with its own behaviour. On a spawn-pool waypoint
    // the NPC takes its next advance waypoint if there is one. Anywhere else the AI state is reset
    // and the waypoint's script runs.
    if (npc->m_actorType == NPC_KIND_GRENADIER) {
        npc->ActionSetIdle(true);
        npc->SetBehaviour(CActorHuman::BEHAVIOUR_GRENADIER);
    } else if (wp.type == WP_SPAWN_POOL) {
        const int next = npc->GetAdvanceWP();
        if (next >= 0)
            npc->SelectWP(next);
        npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    } else {
        npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        npc->m_ai_state = 0;
        npc->ExecuteScript(wp.script);
    }
    return 0;
}

// Returns true for every NPC action type it handles and false for any other type. result is
// written only when a spawn fails. A parameter beyond nParams reads as 0 through P.
bool Level::RunNPCAction(SCRIPT_ACTION& action, int& result)
{
    auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
    // n is 0 when there is no human list, so every scan below does nothing.
    const int n = actors[ACTOR_TYPE_HUMAN] ? nb_of_actors[ACTOR_TYPE_HUMAN] : 0;
    auto npcAt = [&](int i) { return static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][i]); };
    const int at = P(0);
    // Every NPC placed at p0, in list order.
    auto forAll = [&](auto&& f) {
        // Testing at >= 0 in the loop condition is what makes a negative address change nothing.
        for (int i = 0; at >= 0 && i < n; i++)
            if (CActorHuman* npc = npcAt(i); npc && npc->m_initialWaypointID == at)
                f(npc);
    };
    // The first NPC placed at p0.
    auto first = [&] { return GetActorNPCByInitialWaypontID(at); };
    // Gives the waypoint for an index inside the loaded table and null otherwise. The same call
    // both validates an index and supplies coordinates.
    auto waypoint = [&](int w) -> WAYPOINT* {
        return m_bResourceLoaded && w >= 0 && w < m_gameResource.m_nWaypoints ? &m_gameResource.m_waypoints[w]
                                                                              : nullptr;
    };

    switch (action.type) {
    case ACT_NPC_DEATH_SCRIPT:
        forAll([&](CActorHuman* npc) { npc->m_actorScript = P(1); });
        return true;
    case ACT_SPAWN_NPC:
        // Only the first inactive NPC in list order is spawned, with p0..p4 as type, appearance,
        // waypoint, child and fade. If every NPC is already active, nothing happens and result is
        // left untouched.
        for (int i = 0; i < n; i++) {
            CActorHuman* npc = npcAt(i);
            if (npc && !npc->IsActive()) {
                const int r = SpawnNPC(npc, P(0), P(1), P(2), P(3), P(4));
                if (r < 0)
                    result = r;
                break;
            }
        }
        return true;
    case ACT_NPC_COMBAT_SWITCH:
        forAll([&](CActorHuman* npc) {
            if (npc->IsOneOfTypes(KINDS_KEEP_FIGHT))
                return;
            // A missing p1 switches combat on rather than taking P's default of 0. An explicit p1
            // of 0 drops the script selection and returns the NPC to default behaviour.
            if (action.nParams < 2 || P(1) != 0) {
                npc->m_ScriptSelBehaviour = CActorHuman::BEHAVIOUR_COMBAT;
            } else {
                npc->m_ScriptSelBehaviour = 0;
                npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
            }
        });
        return true;
    case ACT_NPC_BEHAVIOUR:
        forAll([&](CActorHuman* npc) {
            if (npc->IsOneOfTypes(KINDS_KEEP_BEHAVIOUR))
                return;
            // The script-selected behaviour is cleared, and p1 becomes the NPC's behaviour
            // directly.
            npc->m_ScriptSelBehaviour = 0;
            npc->SetBehaviour(P(1));
        });
        return true;
    case ACT_NPC_QUORVANABLE:
        forAll([&](CActorHuman* npc) { npc->m_canBeQuorvanated = P(1) != 0; });
        return true;
    case ACT_NPC_HEALTH:
        forAll([&](CActorHuman* npc) { npc->SetHealthPoints(P(1)); });
        return true;
    case ACT_NPC_PICKPOCKETABLE:
    case ACT_NPC_NO_GRAB:
    case ACT_NPC_SILENT_KILL:
    case ACT_NPC_SLEEPY:
    case ACT_NPC_UNDRESSABLE:
    case ACT_NPC_IGNORES_MISSILES: {
        // All six flag actions share one path. The type picks the flag, and only the first NPC at
        // p0 changes: the flag is set when p1 is non-zero and cleared when it is 0.
        const u32 flag = action.type == ACT_NPC_PICKPOCKETABLE ? ACTOR_FLAG_PICKPOCKETABLE
                         : action.type == ACT_NPC_NO_GRAB      ? ACTOR_FLAG_NO_GRAB
                         : action.type == ACT_NPC_SILENT_KILL  ? ACTOR_FLAG_SILENT_KILL_TARGET
                         : action.type == ACT_NPC_SLEEPY       ? ACTOR_FLAG_SLEEPY
                         : action.type == ACT_NPC_UNDRESSABLE  ? ACTOR_FLAG_UNDRESSABLE
                                                               : ACTOR_FLAG_IGNORES_MISSILES;
        if (CActorHuman* npc = first())
            SwitchFlag(npc, flag, P(1) != 0);
        return true;
    }
    case ACT_NPC_NO_DAMAGE:
        // Unlike the flag actions above, no-damage changes every NPC placed at p0.
        forAll([&](CActorHuman* npc) { SwitchFlag(npc, ACTOR_FLAG_NO_DAMAGE, P(1) != 0); });
        return true;
    case ACT_NPC_MAX_HEALTH:
        if (CActorHuman* npc = first()) {
            // The current health is also set to p1, so the NPC stands at its new maximum.
            npc->SetMaxHealthPoints(P(1));
            npc->SetHealthPoints(P(1));
        }
        return true;
    case ACT_NPC_REMOVE:
        forAll([&](CActorHuman* npc) {
            // Only a p1 of exactly 1 fades the NPC out. Any other value, 2 included, kills it at
            // once.
            if (P(1) == 1)
                npc->ActionFadeAndDie(1, 0);
            else
                npc->Die(1, 0);
        });
        return true;
    case ACT_NPC_SCALE:
        // The scale comes from p3: 100 gives 32, 50 gives 16, and 3 truncates to 0.
        forAll([&](CActorHuman* npc) { npc->m_nScale = P(3) * 32 / 100; });
        return true;
    case ACT_NPC_LOW_HEALTH_SCRIPT:
        // The narrowing to signed char means values outside -128..127 wrap; 200 is stored as -56.
        forAll([&](CActorHuman* npc) { npc->m_activateScriptPercentage = (signed char)P(1); });
        return true;
    case ACT_NPC_COMBAT_ON_SIGHT:
        forAll([&](CActorHuman* npc) { npc->m_isCombatOnSight = (u8)P(1); });
        return true;
    case ACT_NPC_CAN_TRIGGER_ALARM:
        forAll([&](CActorHuman* npc) { npc->m_CanTriggerAllarm = (u8)P(1); });
        return true;
    case ACT_NPC_SCRIPT_ON_SIGHT:
        forAll([&](CActorHuman* npc) { npc->m_ScriptOnSight = P(1); });
        return true;
    case ACT_NPC_AREA_BOUND: {
        // A waypoint outside the table leaves the NPCs' areas as they are.
        WAYPOINT* area = waypoint(P(1));
        // A negative p1 passes this check with a null area, which clears the bound of every NPC at
        // p0.
        if (P(1) >= 0 && !area)
            return true;
        forAll([&](CActorHuman* npc) { npc->m_AreaBound = area; });
        return true;
    }
    case ACT_NPC_IGNORE_ALARM:
        forAll([&](CActorHuman* npc) { npc->m_IgnoreAlarm = (u8)P(1); });
        return true;
    case ACT_NPC_AGGRESSION:
        forAll([&](CActorHuman* npc) { npc->m_AgressionLevel = P(1); });
        return true;
    case ACT_YSEL_IDLE:
        if (m_Ysel)
            m_Ysel->SetState(HumanState::IDLE);
        return true;
    case ACT_NPC_THROW_DAGGER: {
        const WAYPOINT* target = waypoint(P(1));
        // The scan stops at the first NPC in the list that is already throwing, whatever its
        // waypoint. NPCs after it get no throw this time, while matching NPCs before it have
        // already started one.
        for (int i = 0; target && at >= 0 && i < n; i++) {
            CActorHuman* npc = npcAt(i);
            if (!npc)
                continue;
            if (npc->GetState() == HumanState::HUMAN_THROW_DAGGER)
                break;
            if (npc->m_initialWaypointID == at)
                npc->ActionThrowDagger(target->x, target->y, target->z);
        }
        return true;
    }
    case ACT_NPC_RUN_SCRIPT_AT:
        // This matches the NPC's current waypoint and child (wID, cID) rather than its initial
        // waypoint, and only among active NPCs. p2 is the script that runs.
        for (int i = 0; at >= 0 && P(1) >= 0 && i < n; i++) {
            CActorHuman* npc = npcAt(i);
            if (npc && npc->IsActive() && npc->wID == at && npc->cID == P(1))
                npc->ExecuteScript(P(2));
        }
        return true;
    case ACT_NPC_MOVE_TO_WP: {
        CActorHuman* npc = first();
        const WAYPOINT* w = waypoint(P(1));
        if (npc && w) {
            // Only the first NPC at p0 moves. Its initial waypoint is unchanged, so later actions
            // still address it by p0.
            npc->wID = P(1);
            npc->position.Init(w->x, w->y, w->z);
            npc->CorrectHeight();
            const int next = npc->GetAdvanceWP();
            if (next >= 0)
                npc->SelectWP(next);
            npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        }
        return true;
    }
    case ACT_NPC_ANIM:
        if (CActorHuman* npc = first())
            npc->SetAnim(P(1), A_ONCE);
        return true;
    case ACT_NPC_DIR:
        // p1 is scaled from 360 parts to 4096: 90 gives 1024 and 45 gives 512.
        if (CActorHuman* npc = first())
            npc->dir = P(1) * 4096 / 360;
        return true;
    case ACT_NPC_SWORD:
        if (CActorHuman* npc = first()) {
            if (P(1) != 0)
                npc->SwordShow();
            else
                npc->SwordHide();
        }
        return true;
    case ACT_GROUP_STATE:
        // Both parameters go to SetGroupsState unchanged; here p0 is not an NPC address.
        SetGroupsState(P(0), P(1));
        return true;
    default:
        // The scripted stealth kill (341) is the hero's action.
        return false;
    }
}
