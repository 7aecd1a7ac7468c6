// The per-state steps of the states that wait for their animation and need no
// weapon: dying, death and failure, a hit reaction, the supply box, the bash run,
// the upgrade cheers, the chest and the debug flying mode.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "WideFormat.h"

namespace {
using Z = ZabrinState;

enum {
    SUPPLY_MESSAGE_STRING = 155,
    SUPPLY_MESSAGE_FRAMES = 23,
    SUPPLY_MESSAGE_FACE = 10,
    BASH_REACH_CM = 150,
    NPC_KNOCKED_ANIM = 350,
};

// What a supply box of each content gives: the weapon, the cap a box fills up
// to, the step, and the name string of the plural (the singular is one less).
struct SupplyRule {
    int content;
    int weapon;
    int cap;
    int step;
    int pluralString;
};
const SupplyRule SUPPLY_RULES[] = {
    { 4096, CActorHero::WEAPON_DAGGERS, 15, 5, 149 },
    { 2048, CActorHero::WEAPON_CROSSBOW, 15, 5, 147 },
    { 8192, CActorHero::WEAPON_BOMB, 5, 1, 151 },
    { 16384, CActorHero::WEAPON_SMOKE_BOMB, 5, 1, 153 },
};
} // namespace

void CActorHero::UpdateDying()
{
    if (m_bIsAnimEnded)
        StartDeathSequence();
}

// The death sequence's clock: the level restarts the mission when it reaches 0.
void CActorHero::UpdateDeathClock()
{
    if (m_timer >= 1)
        --m_timer;
}

void CActorHero::UpdateBackToIdle()
{
    if (!m_bIsAnimEnded)
        return;
    SetIdleAnim(ZabrinAnim::IDLE_WAIT);
    SetState(Z::IDLE);
}

int CActorHero::TakeFromSupplyBox(SupplyBox& box)
{
    for (const SupplyRule& rule : SUPPLY_RULES) {
        if (box.m_objectsInCrateType != rule.content)
            continue;
        int& uses = m_weaponNumUses[rule.weapon];
        if (uses < 0)
            uses = 0;
        if (uses >= rule.cap)
            return 0;
        const int added = uses + rule.step > rule.cap ? rule.cap - uses : rule.step;
        uses += added;
        return added;
    }
    return 0;
}

void CActorHero::SayTakenFromSupplyBox(int count, int nameString)
{
    Level* level = GetLevel();
    if (!level)
        return;
    __wsprintf(level->m_tempMessageString, Level::MSG_BUFFER, "%S %d %S", getString(SUPPLY_MESSAGE_STRING), count,
               getString(nameString));
    level->Message_Set(level->m_tempMessageString, false, SUPPLY_MESSAGE_FACE, false);
    level->m_messageTimer = SUPPLY_MESSAGE_FRAMES;
}

void CActorHero::UpdateUseSupplyBox()
{
    if (m_pAnimation && m_pAnimation->GetCurrentFrame() >= 1024 && m_targetActor &&
        m_targetActor->GetActorType() == ACTOR_TYPE_SUPPLY_BOX) {
        SupplyBox& box = *static_cast<SupplyBox*>(m_targetActor);
        const int added = TakeFromSupplyBox(box);
        // A box that adds nothing (the count is at its cap) says nothing.
        if (added > 0) {
            int name = 0;
            for (const SupplyRule& rule : SUPPLY_RULES)
                if (rule.content == box.m_objectsInCrateType)
                    name = added == 1 ? rule.pluralString - 1 : rule.pluralString;
            SayTakenFromSupplyBox(added, name);
        }
        if (box.m_numObjects != SupplyBox::UNLIMITED && box.m_numObjects > 0)
            --box.m_numObjects;
        m_targetActor = nullptr;
    }
    UpdateBackToIdle();
}

void CActorHero::UpdateBashRun()
{
    if (m_bIsAnimEnded) {
        SetIdleAnim(ZabrinAnim::IDLE_WAIT);
        SetState(Z::IDLE);
        return;
    }
    if (!m_victim || m_victim->GetActorType() != ACTOR_TYPE_HUMAN)
        return;
    const int dx = m_victim->position.x - position.x;
    const int dy = m_victim->position.y - position.y;
    if (dx < -BASH_REACH_CM || dx > BASH_REACH_CM || dy < -BASH_REACH_CM || dy > BASH_REACH_CM)
        return;
    CActorHuman* npc = static_cast<CActorHuman*>(m_victim);
    npc->SetState(HumanState::SHIELDGUY_HIT);
    npc->SetAnim(NPC_KNOCKED_ANIM, ANIM_MODE);
    m_victim = nullptr;
}

void CActorHero::UpdateCheerOrChest()
{
    if (m_state == Z::UPGRADE_CHEER_SWORD)
        SwordShow();
    if (!m_bIsAnimEnded)
        return;
    SetIdleState();
    SetIdleAnim(ZabrinAnim::IDLE_WAIT);
}

void CActorHero::UpdateStartOpenChest()
{
    if (!m_bIsAnimEnded)
        return;
    SetState(Z::OPEN_CHEST);
    SetAnim(ZabrinAnim::OPENCHEST_TO_IDLE, ANIM_MODE);
}

void CActorHero::UpdateGhost()
{
    if (m_bIsAnimEnded)
        SetAnim(ZabrinAnim::GHOST_IDLE, ANIM_MODE);
    G3DXVECTOR3 pos, spd;
    Integrate(pos, spd);
    spd.x = spd.x * 3 / 4;
    spd.y = spd.y * 3 / 4;
    spd.z = spd.z * 3 / 4;
    const int length = FXSqrt64((uint64_t)((int64_t)spd.x * spd.x + (int64_t)spd.y * spd.y) >> 16);
    if (length > GHOST_MAX_SPEED) {
        const int scale = (int)(((long long)GHOST_MAX_SPEED << 16) / length);
        spd.x = FXMul(spd.x, scale);
        spd.y = FXMul(spd.y, scale);
    }
    if (spd.z > GHOST_MAX_SPEED)
        spd.z = GHOST_MAX_SPEED;
    else if (spd.z < -GHOST_MAX_SPEED)
        spd.z = -GHOST_MAX_SPEED;
    m_vPos = pos;
    m_vSpd = spd;
}
