// CDefaultBehaviour: the NPC's script of category 2, run action by action. Waits
// and scripted animations end through the NPC's state-finished notification; the
// actions that finish at once run on in the same frame, up to a cap per start.
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "Storage/StoragePack.h"

CDefaultBehaviour::CDefaultBehaviour()
    : m_bHeroInsideWPArea(0), m_timer(0), m_state(IDLE), m_HintFall(0), m_HintJump(0), m_bActionPending(0),
      m_UnreachableWP(-1)
{
}

void CDefaultBehaviour::Init()
{
    CBaseBehaviour::Init();
    m_state = IDLE;
    m_HintFall = 0;
    m_HintJump = 0;
    m_timer = 0;
    m_bHeroInsideWPArea = 0;
    m_bActionPending = 0;
    m_UnreachableWP = -1;
}

int CDefaultBehaviour::StartCurrentScript()
{
    if (CActorHuman* n = GetActor(0)) {
        n->crtAction = 0;
        n->crtTime = 0;
    }
    m_state = PLAY_SCRIPT;
    return StartAction();
}

int CDefaultBehaviour::StartAction()
{
    CActorHuman* n = GetActor(0);
    m_bActionPending = 0;
    for (int instant = 0;; ++instant) {
        SCRIPT* script = n ? n->m_script : nullptr;
        if (!script || !script->pActions || n->crtAction < 0 || n->crtAction >= script->nActions) {
            m_state = IDLE;
            return 1;
        }
        if (instant >= MAX_INSTANT_ACTIONS) {
            m_bActionPending = 1;
            return 0;
        }
        const SCRIPT_ACTION& action = script->pActions[n->crtAction];
        auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
        bool switched = false;
        switch (action.type) {
        case OP_WAIT:
            n->ActionWait(P(1), P(0));
            return 0;
        case OP_PLAY_ANIM:
            n->ActionPlayAnim(P(0), action.nParams > 1 && P(1) == 1 ? CActorHuman::ANIM_LOOP
                                                                     : CActorHuman::ANIM_ONCE);
            return 0;
        case OP_PLAY_ANIM_STACKED:
            n->ActionPlayAnimWithStack(P(0));
            return 0;
        case OP_SILENT_KILL_TARGET:
            if (P(1) != 0)
                n->addActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET);
            else
                n->clearActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET);
            return 0;
        case OP_COMBAT_SWITCH:
            if (action.nParams > 0 && P(0) == 0) {
                n->m_ScriptSelBehaviour = 0;
                n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
            } else {
                n->m_ScriptSelBehaviour = CActorHuman::BEHAVIOUR_COMBAT;
            }
            break;
        case OP_IGNORE_ALARM:
            if (action.nParams > 0)
                n->m_IgnoreAlarm = (u8)P(0);
            break;
        default:
            n->RunOneTimeAction(script, n->crtAction);
            // A switch to another script (or this one again) goes on with the
            // first action of the new script rather than skipping it.
            switched = action.type == CActorHuman::OP_SWITCH_SCRIPT && P(0) >= 0 && n->ScriptByIndex(P(0));
            break;
        }
        // An action may have handed the NPC to another behaviour (through the
        // level's scripts): this script is no longer ours to run.
        if (GetActor(0) != n || n->m_CurrentBehaviour != this)
            return 1;
        if (!switched)
            n->crtAction++;
        n->crtTime = 0;
    }
}

int CDefaultBehaviour::StateFinishedCallback()
{
    if (m_state != PLAY_SCRIPT)
        return 0;
    CActorHuman* n = GetActor(0);
    if (n && !m_bActionPending) {
        n->crtAction++;
        n->crtTime = 0;
    }
    return StartAction();
}

int CDefaultBehaviour::RunAction(int nAction)
{
    CActorHuman* n = GetActor(0);
    SCRIPT* script = n ? n->m_script : nullptr;
    if (!script || nAction < 0 || nAction >= script->nActions) {
        m_state = IDLE;
        return 1;
    }
    return m_bActionPending ? StartAction() : 0;
}

bool CDefaultBehaviour::SaveBehaviour(StoragePack* p)
{
    p->WriteS32(m_timer);
    p->WriteU8((u8)m_state);
    p->WriteU8(m_HintFall);
    p->WriteU8(m_HintJump);
    return true;
}

int CDefaultBehaviour::LoadBehaviour(StoragePack* p)
{
    m_timer = p->ReadS32();
    const int state = p->ReadU8();
    m_HintFall = p->ReadU8();
    m_HintJump = p->ReadU8();
    if (state >= NUM_STATES)
        return -1;
    m_state = state;
    // The action index is not part of the record: the NPC's script starts again
    // from the action it holds (its first) in the next frame.
    m_bActionPending = state == PLAY_SCRIPT ? 1 : 0;
    return 0;
}
