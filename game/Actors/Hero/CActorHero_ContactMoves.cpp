// The steps of the hero's other contact moves: the grab that opens the
// interrogation minigame, the kick and what it breaks, the stumble after a failed
// push through the crowd, and the two moves against the charging enemy.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Minigames/CMinigame_Interrogation.h"

namespace {
using Z = ZabrinState;
using A = ZabrinAnim;

enum {
    // Where the grab leaves the hero before the minigame (16.16 metres, in the
    // hero's own frame before the turn).
    GRAB_FRONT_SIDE = 16384,   // 0.25 m
    GRAB_FRONT_BACK = -72089,  // -1.1 m
    GRAB_OTHER_BACK = -22937,  // -0.35 m
    // KICK_C hits from its sixth frame on.
    KICK_C_HIT_FRAME = 6,
    SND_KICK_IMPACT = 89,
    CG_ONGROUND_FRAMES = 40
};

// Kind bits of the level objects a kick destroys, and of those that break
// without the impact sound.
const int KICK_DESTROYS = 0x80022;
const int KICK_SILENT = 0x80020;

} // namespace

void CActorHero::UpdateInterrogation()
{
    const int anim = GetCurrentAnim();
    if (anim == A::INT_ZABRIN_GRAB_IDLE || !m_bIsAnimEnded)
        return;
    const bool front = anim == A::INT_ZABRIN_GRAB_FRONT;
    G3DXVECTOR3 local(front ? GRAB_FRONT_SIDE : 0, front ? GRAB_FRONT_BACK : GRAB_OTHER_BACK, 0);
    G3DXVECTOR3 step;
    G3DXVec3RotateZ(&step, &local, m_dir);
    m_vPos.x += step.x;
    m_vPos.y += step.y;
    if (front) {
        m_dir = (m_dir + 2048) & 4095;
        m_desired_dir = (m_desired_dir + 2048) & 4095;
    }
    SetAnim(A::INT_ZABRIN_GRAB_IDLE, ANIM_MODE);

    // The minigame reads the victim from m_victim and returns both to idle. A
    // failed allocation is not pushed: the stack would be cleared for the error state.
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    CMinigameInterrogation* minigame =
        profile ? new CMinigameInterrogation(profile->m_interrogationConfiguration) : nullptr;
    if (minigame) {
        g_pGame->PushState(minigame);
        return;
    }
    // No minigame to play: the pair let go of each other as after a failed one.
    if (CActorHuman* victim = HumanVictim()) {
        victim->SetState(HumanState::IDLE);
        victim->SetAnim(A::IDLE_WAIT, CActorHuman::ANIM_LOOP);
    }
    m_victim = nullptr;
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::UpdateKick()
{
    const bool windUp = GetCurrentAnim() == A::KICK_C && m_pAnimation &&
                        (m_pAnimation->GetCurrentFrame() >> 10) < KICK_C_HIT_FRAME;
    if (!windUp) {
        KickPushEnnemiesAway(0);
        KickTargetObject();
    }
    if (!m_bIsAnimEnded)
        return;
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::KickTargetObject()
{
    // The interaction's target may be an NPC: only level objects break.
    if (!m_targetActor || m_targetActor->GetActorType() != ACTOR_TYPE_LEVEL_OBJECT)
        return;
    LevelObject* object = static_cast<LevelObject*>(m_targetActor);
    if (object->getActorFlag(ACTOR_FLAG_DESTROYED) || !(object->m_actorType & KICK_DESTROYS))
        return;
    if (!(object->m_actorType & KICK_SILENT))
        PlayHeroSound(SND_KICK_IMPACT);
    object->Destroy();
    m_targetActor = nullptr;
}

void CActorHero::UpdatePushFail()
{
    if (!m_bIsAnimEnded)
        return;
    m_vSpd = G3DXVECTOR3();
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
}

void CActorHero::UpdateChargerMove()
{
    if (!UpdateAnimSequence(m_bIsAnimEnded))
        return;
    if (m_state == Z::CG_KILL_SUCCESS) {
        SetState(Z::COMBAT_IDLE);
        SetAnim(A::SW_IDLE, ANIM_MODE);
    } else {
        SetAnim(A::ONGROUND_TO_CGDM3, ANIM_MODE);
        SetState(Z::COMBAT_ONGROUND);
        m_timer = CG_ONGROUND_FRAMES;
    }
}
