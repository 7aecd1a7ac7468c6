// CActorHuman: the NPC's own script actions. A script of category 2 is handed to
// the default behaviour, which runs it action by action over many frames and
// passes the actions it does not handle itself back here; a script of any other
// category runs all its actions at once, in order, in the frame it is started.
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "Level/Level.h"
#include "osp/Log.h"

namespace {
enum { CATEG_STEPPED = 2, A_IDLE = 1 };
// How deep ExecuteScript calls are nested right now (one game thread).
int s_scriptNesting = 0;
} // namespace

SCRIPT* CActorHuman::ScriptByIndex(int index) const
{
    // A missing level or resource gives null, as does a negative index.
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    // A non-negative last argument selects by index; past the table gives null.
    return res && index >= 0 ? res->GetScript(8, -1, index) : nullptr;
}

int CActorHuman::ExecuteScript(int ScriptId)
{
    // Index 0 and negative ids are never run from here, although ScriptByIndex accepts 0. Every
    // path returns 0.
    if (ScriptId <= 0)
        return 0;
    SCRIPT* script = ScriptByIndex(ScriptId);
    if (!script)
        return 0;
    // The counter bounds chains where an action starts another script through ExecuteScript. It is
    // raised only while the start call is on the stack.
    if (s_scriptNesting >= MAX_SCRIPT_NESTING) {
        AppLogException("Script %d is started from scripts nested %d deep; it is not run", ScriptId,
                        s_scriptNesting);
        return 0;
    }
    ++s_scriptNesting;
    if (script->categ == CATEG_STEPPED) {
        // m_script is set before the behaviour switch so that the default behaviour finds it. The
        // script is started only if the switch actually left a default behaviour in place.
        m_script = script;
        SetBehaviour(BEHAVIOUR_DEFAULT);
        if (m_CurrentBehaviour && m_CurrentBehaviour->GetBehaviourType() == BEHAVIOUR_DEFAULT)
            static_cast<CDefaultBehaviour*>(m_CurrentBehaviour)->StartCurrentScript();
    } else {
        // One-shot scripts run every action in order within this call. Actions RunOneTimeAction
        // does not handle return false and are skipped.
        for (int i = 0; i < script->nActions; ++i)
            RunOneTimeAction(script, i);
    }
    --s_scriptNesting;
    return 0;
}

// Returns false for a bad script or index and for an opcode not handled here. Otherwise it returns
// true, even when the action had no effect, such as an invalid waypoint.
bool CActorHuman::RunOneTimeAction(SCRIPT* script, int iAction)
{
    if (!script || !script->pActions || iAction < 0 || iAction >= script->nActions)
        return false;
    const SCRIPT_ACTION& action = script->pActions[iAction];
    // A shorter parameter list than the opcode needs reads as zeros.
    auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    auto waypoint = [&](int w) -> WAYPOINT* {
        // Gives null for a negative or out-of-table waypoint index, or when the resource has no
        // waypoint table.
        return res && res->m_waypoints && w >= 0 && w < res->m_nWaypoints ? &res->m_waypoints[w] : nullptr;
    };

    switch (action.type) {
    case OP_SWITCH_SCRIPT:
        if (P(0) >= 0) {
            if (SCRIPT* next = ScriptByIndex(P(0))) {
                m_script = next;
                // Resetting crtAction makes a stepped run continue from the new script's first
                // action. An unknown index leaves the current script and position untouched.
                crtAction = 0;
            }
        }
        return true;
    case OP_MOVE_TYPE:
        m_move_type = P(0);
        // Any nonzero move type runs; only 0 walks.
        if (P(0) != 0)
            ActionRun();
        else
            ActionWalk();
        return true;
    case OP_STOP_SAFETY_RUN:
        m_runningToSafety = 0;
        m_move_type = 0;
        return true;
    case OP_CORRECT_HEIGHT:
        // Only a parameter of exactly 1 turns height correction on.
        m_bCorrectHeight = P(0) == 1;
        return true;
    case OP_SCRIPT_SPEED:
        m_scriptSpeed.Init(P(0), P(1), P(2));
        return true;
    case OP_SET_POSITION:
        position.Init(P(0), P(1), P(2));
        return true;
    case OP_MOVE_BY:
        position.Init(position.x + P(0), position.y + P(1), position.z + P(2));
        return true;
    case OP_SELECT_WP:
        SelectWP(P(0));
        return true;
    case OP_TELEPORT_TO_WP:
        // The NPC is moved only when the waypoint exists; otherwise the action does nothing.
        if (WAYPOINT* w = waypoint(P(0))) {
            SelectWP(P(0));
            position.Init(w->x, w->y, w->z);
        }
        return true;
    case OP_HINT_JUMP:
        if (m_CurrentBehaviour)
            m_CurrentBehaviour->ScriptHintJump();
        return true;
    case OP_HINT_FALL:
        if (m_CurrentBehaviour)
            m_CurrentBehaviour->ScriptHintFall();
        return true;
    case OP_AI_STATE:
        m_ai_state = P(0);
        // With fewer than two parameters the wait becomes -1, unlike an explicit 0 given as the
        // second parameter.
        frames2Wait = action.nParams < 2 ? -1 : P(1);
        return true;
    case OP_RESTART_IDLE:
        if (P(0) == 1)
            SetAnim(A_IDLE, ANIM_LOOP);
        return true;
    case OP_DIE:
        // Parameter 1 fades out and dies; any other value dies at once.
        if (P(0) == 1)
            ActionFadeAndDie(1, 0);
        else
            Die(1, 0);
        return true;
    case OP_LEVEL_SCRIPT:
        if (Level* level = TheLevel())
            level->RunScript(P(0), -1, 0);
        return true;
    case OP_NOT_PUSHABLE:
        if (P(0) == 1)
            addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
        else
            clearActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
        // This opcode always clears the hero-push blocking bit, whatever the parameter, unlike the
        // next opcode, which sets both bits together.
        clearActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH);
        return true;
    case OP_NOT_PUSHABLE_BLOCKS_HERO:
        if (P(0) == 1)
            addActorFlag(ACTOR_FLAG_NOT_PUSHABLE | ACTOR_FLAG_BLOCKS_HERO_PUSH);
        else
            clearActorFlag(ACTOR_FLAG_NOT_PUSHABLE | ACTOR_FLAG_BLOCKS_HERO_PUSH);
        return true;
    case OP_COMBAT_ON_SIGHT:
        m_isCombatOnSight = (u8)P(0);
        return true;
    case OP_CAN_TRIGGER_ALARM:
        m_CanTriggerAllarm = (u8)P(0);
        return true;
    case OP_AREA_BOUND:
        // A negative index removes the bound. A non-negative index outside the waypoint table
        // keeps the previous bound.
        if (P(0) < 0)
            m_AreaBound = nullptr;
        else if (WAYPOINT* w = waypoint(P(0)))
            m_AreaBound = w;
        return true;
    case OP_SCRIPT_ON_SIGHT:
        m_ScriptOnSight = P(0);
        return true;
    default:
        return false;
    }
}
