// CActorHuman: taking damage (who is spared, the loss, the low-health script, the
// cries and the death path of each kind of damage), and the NPC side of the
// hero's crowd questions and of the commands' damage seam.
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/HeroCrowd.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/HumanCombat.h"
#include "Actors/Human/HumanDamage.h"
#include "Level/Level.h"

namespace {
typedef HumanState S;
typedef HumanStateSteps St;

// Kinds that shrug off arrows and daggers: axe and charger heavies, shield
// guards, the sniper and the sword master.
enum { KINDS_MISSILE_PROOF = NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SHIELD | NPC_KIND_SNIPER |
                             NPC_KIND_SWORDMASTER };
enum { A_HIT_BY_DAGGER = 149, A_DEATH = 64, A_CRUSHED = 103, A_DYING_ON_GROUND = 227 };
enum { OFF_BALANCE_DRAW = 599, AXE_CRY_DRAW = 69 };
enum {
    SND_CIVILIAN_MALE_FIRST = 130, SND_CIVILIAN_MALE_LAST = 132, SND_FEMALE_FIRST = 133, SND_FEMALE_LAST = 135,
    SND_SWORD_DEATH_FIRST = 103, SND_SWORD_DEATH_LAST = 104, SND_DAGGER_DEATH_FIRST = 101,
    SND_DAGGER_DEATH_LAST = 102, SND_ARROW_DEATH_FIRST = 99, SND_ARROW_DEATH_LAST = 100, SND_FALL_DEATH = 74,
    SND_DEATH_FIRST = 70, SND_DEATH_LAST = 73
};
// Cries of a man who survives an axe blow.
const int AXE_CRIES[5] = {103, 104, 82, 83, 84};

void CivilianCry(CActorHuman& h, Level& level, int distance)
{
    if (!h.IsOneOfTypes(NPC_KIND_CIVILIAN))
        return;
    if (h.IsFemale())
        St::Sound(level.getRand(SND_FEMALE_FIRST, SND_FEMALE_LAST));
    else
        St::Sound1D(level.getRand(SND_CIVILIAN_MALE_FIRST, SND_CIVILIAN_MALE_LAST), distance);
}

void HurtCry(CActorHuman& h, Level& level, DamageTypes type, int distance)
{
    switch (type) {
    case DAMAGE_DAGGER:
        h.StartAnimSequence(A_HIT_BY_DAGGER, -1, -1, -1);
        if (h.m_category == 2 || h.m_category == 3)
            h.SetState(S::COMBAT_HIT);
        else
            h.SetState(level.getRand(0, 1000) <= OFF_BALANCE_DRAW ? S::COMBAT_HIT_TO_UNBALANCED : S::COMBAT_HIT);
        CivilianCry(h, level, distance);
        break;
    case DAMAGE_FALL:
    case DAMAGE_COMBAT_TRIP: break;
    case DAMAGE_FROM_AXEGUY:
        if (level.getRand(0, 100) > AXE_CRY_DRAW)
            break;
        if (h.IsFemale())
            St::Sound(level.getRand(SND_FEMALE_FIRST, SND_FEMALE_LAST));
        else
            St::Sound1D(AXE_CRIES[level.getRand(0, 4)], distance);
        break;
    default: CivilianCry(h, level, distance); break;
    }
}

void DeathCry(CActorHuman& h, Level& level, DamageTypes type, int distance)
{
    if (h.IsFemale()) {
        // Her state machine lays the body down.
        St::Sound(level.getRand(SND_FEMALE_FIRST, SND_FEMALE_LAST));
        return;
    }
    switch (type) {
    case DAMAGE_SWORD:
    case DAMAGE_FROM_AXEGUY:
        // The blow has put him into its knock-down already.
        St::Sound1D(level.getRand(SND_SWORD_DEATH_FIRST, SND_SWORD_DEATH_LAST), distance);
        break;
    case DAMAGE_DAGGER:
        St::Sound1D(level.getRand(SND_DAGGER_DEATH_FIRST, SND_DAGGER_DEATH_LAST), distance);
        h.ActionBeginDeathSeq(A_DEATH, 0);
        break;
    case DAMAGE_ARROW:
        St::Sound1D(level.getRand(SND_ARROW_DEATH_FIRST, SND_ARROW_DEATH_LAST), distance);
        h.ActionBeginDeathSeq(A_DEATH, 0);
        break;
    case DAMAGE_FALL:
        St::Sound1D(SND_FALL_DEATH, distance);
        h.ActionBeginDeathSeq(A_DEATH, 0);
        break;
    case DAMAGE_COMBAT_TRIP:
        St::Sound1D(SND_FALL_DEATH, distance);
        h.ActionFadeAndDie(0, 0);
        break;
    case DAMAGE_AXEGUY_SPECIAL_HURT:
        St::Sound1D(SND_FALL_DEATH, distance);
        h.ActionBeginDeathSeq(A_DYING_ON_GROUND, 0);
        break;
    case DAMAGE_CRUSH:
        St::Sound1D(level.getRand(SND_DEATH_FIRST, SND_DEATH_LAST), distance);
        h.ActionBeginDeathSeq(A_CRUSHED, 0);
        break;
    default:
        St::Sound1D(level.getRand(SND_DEATH_FIRST, SND_DEATH_LAST), distance);
        h.ActionBeginDeathSeq(A_DEATH, 0);
        break;
    }
}

CActorHuman* AsHuman(CActor* a)
{
    return a && a->GetActorType() == ACTOR_TYPE_HUMAN ? static_cast<CActorHuman*>(a) : nullptr;
}

// The NPC side of the hero's contact with the crowd.
class HumanCrowd : public IHeroCrowd {
public:
    bool IsInCombat(CActor* npc) override
    {
        CActorHuman* h = AsHuman(npc);
        return h && h->IsInCombat();
    }
    bool IsDying(CActor* npc) override
    {
        CActorHuman* h = AsHuman(npc);
        return h && h->IsDying();
    }
    bool IsPushedFall(CActor* npc) override
    {
        CActorHuman* h = AsHuman(npc);
        return h && h->m_state == S::PUSHED_FALL;
    }
    void ActionCurious(CActor* npc) override
    {
        if (CActorHuman* h = AsHuman(npc))
            h->ActionCurious();
    }
    void ActionPushFall(CActor* npc, int dir) override
    {
        if (CActorHuman* h = AsHuman(npc))
            h->ActionPushFall(dir);
    }
    void ActionThrowDown(CActor* npc, int dir) override
    {
        if (CActorHuman* h = AsHuman(npc))
            h->ActionThrowDown(dir);
    }
    CActor* GetSniper() override
    {
        Level* level = St::TheLevel();
        return level ? level->m_Ysel : nullptr;
    }
};

// Where the NPC's own commands hand on their damage (a hard landing).
class HumanDamage : public IHumanDamage {
public:
    void ActionTakeDamage(CActorHuman* npc, int ammount, DamageTypes type) override
    {
        if (npc)
            npc->ActionTakeDamage(ammount, type);
    }
};

HumanCrowd s_crowd;
HumanDamage s_damage;
} // namespace

void CActorHuman::RegisterSeams()
{
    // An answer registered already (a test's recorder) stays.
    if (!g_pHeroCrowd)
        g_pHeroCrowd = &s_crowd;
    if (!g_pHumanDamage)
        g_pHumanDamage = &s_damage;
    if (!g_pHumanCombat)
        g_pHumanCombat = HumanSwordCombat();
}

void CActorHuman::ActionHurt(int anim)
{
    if (IsBusy())
        return;
    if (m_state == S::COMBAT_HIT) {
        m_nextHitAnim = anim;
        return;
    }
    m_nextHitAnim = -1;
    StartAnimSequence(anim, -1, -1, -1);
    SetState(S::COMBAT_HIT);
}

void CActorHuman::ActionTakeDamage(int ammount, DamageTypes type)
{
    if (getActorFlag(ACTOR_FLAG_NO_DAMAGE) || !IsActive())
        return;
    if (IsOneOfTypes(KINDS_MISSILE_PROOF) && (type == DAMAGE_ARROW || type == DAMAGE_DAGGER))
        return;
    if (m_canBeQuorvanated)
        return;
    if (type == DAMAGE_CRUSH)
        ammount = GetHealthPoints();
    if (GetHealthPoints() <= 0 || ammount == 0)
        return;
    if (!IsOneOfTypes(NPC_KIND_CIVILIAN))
        AddHealthPoints(-ammount);

    Level* level = TheLevel();
    if (m_activateScriptPercentage > 0 && m_actorScript != -1) {
        // Hits above the threshold pass silently; the one that crosses it runs
        // the script once, and later hits take the normal path.
        if (m_activateScriptPercentage > GetHealthProcent()) {
            m_activateScriptPercentage = -1;
            if (level)
                level->RunScript(m_actorScript, 0, 0);
        }
        return;
    }
    if (!level)
        return;
    const int distance = St::HeroDistance(*this);
    if (GetHealthPoints() > 0)
        HurtCry(*this, *level, type, distance);
    else
        DeathCry(*this, *level, type, distance);
}
