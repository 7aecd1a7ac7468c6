// CActorHuman: the NPC's record in the checkpoint. A plain run of typed fields
// with no tags or lengths, so the reader follows the writer field by field; the
// level writes every NPC of list 1 in order and reads them back in the same
// order into the freshly initialised mission. Whatever a record names (set-up
// type, state, waypoint, actor, script, behaviour) is checked against that
// mission, and a record that does not fit is refused.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StoragePack.h"

namespace {
typedef HumanState H;
enum { WP_SPAWN_POOL = 7, CHILD_FLAG_OCCUPIED = 0x2 };

bool HasThrowTarget(int state)
{
    return state == H::THROW_STONE_AT || state == H::CROSSBOW_IDLE_SHOOT;
}

// Group behaviours rebuild their members themselves.
bool IsGroupBehaviour(int type)
{
    return type == CActorHuman::BEHAVIOUR_GROUP || type == CActorHuman::BEHAVIOUR_TRAP_WALL ||
           type == CActorHuman::BEHAVIOUR_TRAP_STONES;
}

void WriteVector(StoragePack* p, const G3DXVECTOR3& v)
{
    p->WriteS32(v.x);
    p->WriteS32(v.y);
    p->WriteS32(v.z);
}

void ReadVector(StoragePack* p, G3DXVECTOR3& v)
{
    v.x = p->ReadS32();
    v.y = p->ReadS32();
    v.z = p->ReadS32();
}

void WriteCm(StoragePack* p, const Vector3d& v)
{
    p->WriteS32(v.x);
    p->WriteS32(v.y);
    p->WriteS32(v.z);
}

void ReadCm(StoragePack* p, Vector3d& v)
{
    const int x = p->ReadS32(), y = p->ReadS32(), z = p->ReadS32();
    v.Init(x, y, z);
}
} // namespace

bool CActorHuman::SaveHuman(StoragePack* p)
{
    p->WriteU32(m_flags);
    if (!IsActive())
        return true;
    p->WriteS32(m_OrgType);
    p->WriteS32(m_OrgAppearence);
    SaveActorDummy(p);
    p->WriteS8((s8)m_move_type);
    p->WriteS32(m_activateScriptPercentage);
    p->WriteS32(m_actorScript);
    p->WriteS32(m_ScriptOnSight);
    p->WriteS8((s8)m_AgressionLevel);
    p->WriteU8(m_stance);
    p->WriteU8(m_isCombatOnSight);
    p->WriteU8(m_CanTriggerAllarm);
    p->WriteU8(m_IgnoreAlarm);
    p->WriteS16((s16)m_curious_timer);
    p->WriteS16((s16)m_AgressionTimer);
    p->WriteS32(m_AreaBound ? m_AreaBound->id : -1);
    WriteCm(p, position);
    WriteVector(p, m_vSpd);
    WriteVector(p, m_vAcc);
    p->WriteS32(dir);
    p->WriteU8(m_state);
    if (m_state == H::PUSHED_FALL) {
        p->WriteS32(FallSpeed);
        p->WriteU8(IsGHookFall);
    }
    p->WriteS32(wID);
    p->WriteS32(wtID);
    p->WriteS32(cID);
    p->WriteS32(m_initialWaypointID);
    p->WriteS16(m_transparencyValueStep);
    p->WriteS16(m_transparencyValue);
    p->WriteS32(m_ai_state);
    p->WriteU8(m_canBeQuorvanated);
    if (m_pAnimation)
        m_pAnimation->SaveAnimState(p);
    const int behaviour = m_CurrentBehaviour ? m_CurrentBehaviour->GetBehaviourType() : BEHAVIOUR_NONE;
    p->WriteU8((u8)behaviour);
    if (behaviour == BEHAVIOUR_DEFAULT)
        m_CurrentBehaviour->SaveBehaviour(p);
    if (HasThrowTarget(m_state)) {
        p->WriteU8(m_throw_executed);
        WriteCm(p, m_target_pos);
        p->WriteS32(m_target_actor ? m_target_actor->GetActorType() : -1);
        if (m_target_actor)
            p->WriteS32(m_target_actor->GetActorId());
    }
    p->WriteU8(m_AnimStackSize);
    for (int i = 0; i < m_AnimStackSize && i < ANIM_STACK_SIZE; ++i)
        p->WriteU16(m_AnimStack[i]);
    p->WriteS32(m_targetX);
    p->WriteS32(m_targetY);
    p->WriteS32(m_targetZ);
    p->WriteS32(m_nScale);
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    p->WriteS32(res ? res->GetScriptID(m_script) : -1);
    if (m_state == H::LADDER_CLIMB) {
        // A climb without its box writes empty bounds, which name no box.
        const AABOX bb = m_ladder_box ? m_ladder_box->bb : AABOX{};
        const int bounds[6] = {bb.minX, bb.maxX, bb.minY, bb.maxY, bb.minZ, bb.maxZ};
        for (int v : bounds)
            p->WriteS32(v);
    }
    return true;
}

int CActorHuman::LoadHuman(StoragePack* p)
{
    const u32 flags = p->ReadU32();
    setActorFlags(flags);
    if (!(flags & ACTOR_FLAG_ACTIVE))
        return 0;

    // The set-up clears the NPC bits of the flag word: the saved word goes back after it.
    const int orgType = p->ReadS32();
    const int orgAppearance = p->ReadS32();
    if (SetTypeAndAppearence(orgType, orgAppearance) < 0)
        return ERR_RECORD;
    setActorFlags(flags);
    if (LoadActorDummy(p) != 0)
        return ERR_RECORD;

    m_move_type = p->ReadS8();
    m_activateScriptPercentage = (signed char)p->ReadS32();
    m_actorScript = p->ReadS32();
    m_ScriptOnSight = p->ReadS32();
    m_AgressionLevel = p->ReadS8();
    const int stance = p->ReadU8();
    if (stance > E_Stance::STANCE_AGGRESSIVE)
        return ERR_RECORD;
    m_stance = (E_Stance::_enum)stance;
    m_isCombatOnSight = p->ReadU8();
    m_CanTriggerAllarm = p->ReadU8();
    m_IgnoreAlarm = p->ReadU8();
    m_curious_timer = p->ReadS16();
    m_AgressionTimer = p->ReadS16();

    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    const int nWP = res && res->m_waypoints ? res->m_nWaypoints : 0;
    // Waypoint id 0 is an area like any other.
    m_AreaBound = nullptr;
    const int areaId = p->ReadS32();
    if (areaId >= 0) {
        m_AreaBound = res ? res->WaypointById(areaId) : nullptr;
        if (!m_AreaBound)
            return ERR_RECORD;
    }

    ReadCm(p, position);
    ReadVector(p, m_vSpd);
    ReadVector(p, m_vAcc);
    dir = p->ReadS32();
    const int state = p->ReadU8();
    if (state >= H::LAST_STATE)
        return ERR_RECORD;
    m_state = (H::_enum)state;
    FallSpeed = 0;
    IsGHookFall = 0;
    if (m_state == H::PUSHED_FALL) {
        FallSpeed = p->ReadS32();
        IsGHookFall = p->ReadU8();
    }

    // The claim the NPC holds since its creation goes; the saved one comes back.
    ReleaseWP();
    wID = p->ReadS32();
    wtID = p->ReadS32();
    cID = p->ReadS32();
    m_initialWaypointID = p->ReadS32();
    auto waypointOrNone = [&](int w) { return w >= -1 && w < nWP; };
    if (!waypointOrNone(wID) || !waypointOrNone(wtID) || !waypointOrNone(m_initialWaypointID))
        return ERR_RECORD;
    // A child slot the waypoint lacks (a script may spawn an NPC on one) holds
    // no claim, as in the running mission.
    WAYPOINT* claimed = wID >= 0 ? &res->m_waypoints[wID] : nullptr;
    if (claimed && claimed->pChildren && cID >= 0 && cID < claimed->nChildren) {
        claimed->pChildren[cID].flags |= CHILD_FLAG_OCCUPIED;
        claimed->pChildren[cID].actorId = (s16)actor_id;
    }

    m_transparencyValueStep = p->ReadS16();
    m_transparencyValue = p->ReadS16();
    m_ai_state = p->ReadS32();
    m_canBeQuorvanated = p->ReadU8();
    if (m_pAnimation)
        m_pAnimation->LoadAnimState(p);

    if (wID >= 0 && res->m_waypoints[wID].type == WP_SPAWN_POOL) {
        const int next = GetAdvanceWP();
        if (next >= 0)
            SelectWP(next);
    }

    const int behaviour = p->ReadU8();
    if (behaviour > BEHAVIOUR_GRENADIER)
        return ERR_RECORD;
    if (behaviour == BEHAVIOUR_NONE || IsGroupBehaviour(behaviour)) {
        // A group member waits for its group to take it back.
        if (m_CurrentBehaviour && m_CurrentBehaviour->GetBehaviourType() != behaviour)
            SetBehaviour((CBaseBehaviour*)nullptr);
    } else {
        SetBehaviour(behaviour);
    }
    IsInGroupBehavior = m_CurrentBehaviour && IsGroupBehaviour(behaviour) ? 1 : 0;
    if (behaviour == BEHAVIOUR_DEFAULT) {
        if (m_CurrentBehaviour && m_CurrentBehaviour->GetBehaviourType() == BEHAVIOUR_DEFAULT) {
            if (m_CurrentBehaviour->LoadBehaviour(p) != 0)
                return ERR_RECORD;
        } else {
            // No behaviour could be made: its block is passed over so that the
            // fields after it stay in step.
            p->ReadS32();
            p->Skip(3);
        }
    }

    m_target_actor = nullptr;
    if (HasThrowTarget(m_state)) {
        m_throw_executed = p->ReadU8();
        ReadCm(p, m_target_pos);
        const int targetClass = p->ReadS32();
        if (targetClass != -1) {
            const int index = p->ReadS32();
            if (targetClass < 0 || targetClass >= NUM_ACTOR_TYPES || !pLevel || index < 0 ||
                index >= pLevel->GetActorsCount(targetClass))
                return ERR_RECORD;
            m_target_actor = pLevel->GetActor(targetClass, index);
            if (!m_target_actor)
                return ERR_RECORD;
        }
    }

    const int stacked = p->ReadU8();
    if (stacked > ANIM_STACK_MAX)
        return ERR_RECORD;
    m_AnimStackSize = (u8)stacked;
    for (int i = 0; i < stacked; ++i)
        m_AnimStack[i] = p->ReadU16();
    m_targetX = p->ReadS32();
    m_targetY = p->ReadS32();
    m_targetZ = p->ReadS32();
    m_nScale = p->ReadS32();

    // The action index is not saved: the NPC keeps the one it has (0 for the
    // freshly built NPCs of a checkpoint load).
    const int script = p->ReadS32();
    m_script = nullptr;
    if (script != -1) {
        m_script = ScriptByIndex(script);
        if (!m_script)
            return ERR_RECORD;
    }

    m_ladder_box = nullptr;
    if (m_state == H::LADDER_CLIMB) {
        AABOX bb;
        int* bounds[6] = {&bb.minX, &bb.maxX, &bb.minY, &bb.maxY, &bb.minZ, &bb.maxZ};
        for (int* v : bounds)
            *v = p->ReadS32();
        RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
        m_ladder_box = world ? world->GetAABox(bb) : nullptr;
    }
    return 0;
}
