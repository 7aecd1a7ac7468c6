// CActorHuman: sight and hearing, the per-frame alarm stance of guards and archers
// from the hero and this frame's incidents, the civilians' scare, and the small
// geometric questions the hero asks (crossbow aim, lock-on, pickpocketing).
// Distances are compared squared in 64 bits: no square roots in the frame pass.
#include <climits>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

typedef ZabrinState Z;

namespace {
// Frames: an awake guard escalates past this aggression, a suspicious one calms
// down past this curiosity; a civilian that sees a death stays scared this long.
enum { AGGRESSION_FRAMES = 30, CALM_DOWN_FRAMES = 40, SCARED_FRAMES = 300 };
// Crossbow and lock-on range, cm, and the crossbow's half cone.
enum { TARGET_RANGE = 2500, AIM_HALF_ANGLE = 1023 };
// The "jump" among the guards' minor events is the hero's state 11 by value:
// the wall run. A guard who sees the hero run up a wall grows suspicious; an
// ordinary jump (state 7) in view is no event.
enum { HERO_STATE_MINOR_JUMP = Z::WALL_RUN };

long long Square(int v) { return (long long)v * v; }

int SqrtOf(long long n) { return FSqrtI(n > (long long)UINT_MAX ? UINT_MAX : (unsigned)n); }

// One step of the alarm stance: suspicion turns aggressive, anything else suspicious.
E_Stance::_enum SteppedStance(E_Stance::_enum s)
{
    return s == E_Stance::STANCE_SUSPICIOUS ? E_Stance::STANCE_AGGRESSIVE : E_Stance::STANCE_SUSPICIOUS;
}

bool IsSwordWalk(int s)
{
    return s == Z::COMBAT_WALK || s == Z::COMBAT_RUN || s == Z::COMBAT_RUN_SHEATH || s == Z::COMBAT_RUN_UNSHEATH ||
           s == Z::COMBAT_WALK_UNSHEATH;
}

bool IsMinorHeroEvent(int s)
{
    return s == HERO_STATE_MINOR_JUMP || s == Z::ROPE_IDLE || s == Z::KICK || s == Z::COMBAT_UNSHEATH ||
           s == Z::CROSSBOW_IDLE_TAKE_OUT;
}

bool IsMajorHeroEvent(int s)
{
    return s == Z::QUORVANATE || s == Z::COMBAT_ATTACK || s == Z::SILENT_KILL_ATTACK || s == Z::CROSSBOW_IDLE_SHOOT;
}

// What a sleeping guard does not hear.
bool IsQuietForSleepers(int s)
{
    switch (s) {
    case Z::IDLE:
    case Z::WALK:
    case Z::BEAM_TOP:
    case Z::BEAM_BALANCE_LOST:
    case Z::BEAM_BALANCING:
    case Z::HANGWALL_PULL_UP:
    case Z::LADDER_IDLE:
    case Z::LADDER_CLIMB:
    case Z::LADDER_GET_DOWN:
    case Z::QUORVANATE:
    case Z::HAWK_QUORVANATE:
    case Z::COMBAT_IDLE:
        return true;
    default:
        return s >= Z::SILENT_KILL_ATTACK && s <= Z::SILENT_KILL_HIT;
    }
}

int GlobalAlarm(Level* level)
{
    return level && level->m_pAlarmManager ? level->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
}

Vector3d HeroCm(const CActorHero* hero)
{
    Vector3d p;
    p.Init(HumanUnits::CmFromFx(hero->m_vPos.x), HumanUnits::CmFromFx(hero->m_vPos.y),
           HumanUnits::CmFromFx(hero->m_vPos.z));
    return p;
}
// The NPC's script on first sight of the hero, run once.
void RunSightScript(CActorHuman& h, Level* level)
{
    if (h.m_ScriptOnSight <= 0)
        return;
    const int script = h.m_ScriptOnSight;
    h.m_ScriptOnSight = -1;
    if (level)
        level->RunScript(script, 0, 0);
}
} // namespace

int CActorHuman::GetDistToTarget() const
{
    return SqrtOf(Square(m_targetX - position.x) + Square(m_targetY - position.y));
}

int CActorHuman::GetDistToTarget3D() const
{
    return SqrtOf(Square(m_targetX - position.x) + Square(m_targetY - position.y) + Square(m_targetZ - position.z));
}

int CActorHuman::CheckVisibility(int X, int Y, int Z, int sound) const
{
    const bool sleepy = getActorFlag(ACTOR_FLAG_SLEEPY);
    if (sleepy && !(m_isFrustrumVisible && m_IsVisible))
        return PERCEIVED_NONE;
    const int dx = X - position.x, dy = Y - position.y, dz = Z - position.z;
    if (dz > VISIBILITY_HEIGHT || dz < -VISIBILITY_HEIGHT)
        return PERCEIVED_NONE;
    const long long d2 = Square(dx) + Square(dy);
    if (d2 > Square(VISIBILITY_RADIUS))
        return PERCEIVED_NONE;
    const int a = AngleDiff(dx, dy, dir);
    if (a >= -VISIBILITY_ANGLE / 2 && a <= VISIBILITY_ANGLE / 2)
        return PERCEIVED_SEEN;
    if (!sound)
        return PERCEIVED_NONE;
    // A sleeper hears across its whole sight radius (AUDIBILITY_RADIUS_SLEEPY).
    if (sleepy || d2 <= Square(AUDIBILITY_RADIUS))
        return PERCEIVED_HEARD;
    return PERCEIVED_NONE;
}

bool CActorHuman::CheckInRange(CActor* actor)
{
    m_bCanBeShot = false;
    if (!actor || !m_IsVisible || !m_isFrustrumVisible || IsDying())
        return false;
    const int dx = position.x - actor->position.x, dy = position.y - actor->position.y;
    if (Square(dx) + Square(dy) > Square(TARGET_RANGE))
        return false;
    m_AngleToHero = AngleDiff(dx, dy, actor->dir);
    if (m_AngleToHero < -AIM_HALF_ANGLE || m_AngleToHero > AIM_HALF_ANGLE)
        return false;
    m_bCanBeShot = true;
    return true;
}

bool CActorHuman::CanBeTarget() const
{
    const CActorHero* hero = TheHero();
    if (!hero || !m_IsVisible || !m_isFrustrumVisible || IsDying())
        return false;
    return Square(hero->position.x - position.x) + Square(hero->position.y - position.y) <= Square(TARGET_RANGE);
}

bool CActorHuman::IsInPickpocketableState() const
{
    return m_state != HumanState::ANGRY && m_state != HumanState::SUSPICIOUS && !IsInCombat();
}

void CActorHuman::AddIncident(EAlarmIncidentTypes::_enum IType, int X, int Y, int Z) const
{
    Level* level = TheLevel();
    if (m_CanTriggerAllarm && level && level->m_pAlarmManager)
        level->m_pAlarmManager->AddIncident(IType, X, Y, Z);
}

void CActorHuman::UpdateAlarmLevel()
{
    if (IsOneOfTypes(NPC_KIND_GUARD | NPC_KIND_ARCHER)) {
        if (!IsDying())
            CheckForComotions();
        return;
    }
    if (!IsOneOfTypes(NPC_KIND_CIVILIAN))
        return;
    Level* level = TheLevel();
    const CAlarmManager* alarm = level ? level->m_pAlarmManager : nullptr;
    for (int i = 0; alarm && i < alarm->GetNumIncidents(); ++i) {
        EAlarmIncidentTypes::_enum type = EAlarmIncidentTypes::IT_MINOR;
        int x = 0, y = 0, z = 0;
        alarm->GetIncident(i, type, x, y, z);
        if (type == EAlarmIncidentTypes::IT_DECOR_DIE && CheckVisibility(x, y, z, 0) != PERCEIVED_NONE)
            m_IsSCared = SCARED_FRAMES;
    }
}

void CActorHuman::CheckForComotions()
{
    if (getActorFlag(ACTOR_FLAG_SLEEPY)) {
        CheckForComotionsSleepy();
        return;
    }
    if (m_actorType == NPC_KIND_ARCHER)
        return;
    if (m_IgnoreAlarm) {
        m_curious_timer = 0;
        m_stance = E_Stance::STANCE_NORMAL;
        return;
    }

    Level* level = TheLevel();
    int minor = 0, major = 0;
    bool alarmed = false;
    const CAlarmManager* alarm = level ? level->m_pAlarmManager : nullptr;
    for (int i = 0; alarm && i < alarm->GetNumIncidents(); ++i) {
        EAlarmIncidentTypes::_enum type = EAlarmIncidentTypes::IT_MINOR;
        int x = 0, y = 0, z = 0;
        alarm->GetIncident(i, type, x, y, z);
        // An aggressive guard anywhere in the level counts, seen or not.
        if (type == EAlarmIncidentTypes::IT_GUARD_AGGRESSIVE) {
            alarmed = true;
            continue;
        }
        if (CheckVisibility(x, y, z, 0) == PERCEIVED_NONE)
            continue;
        switch (type) {
        case EAlarmIncidentTypes::IT_GUARD_CURIOUS: m_stance = E_Stance::STANCE_SUSPICIOUS; break;
        case EAlarmIncidentTypes::IT_DECOR_DIE:
            if (m_stance == E_Stance::STANCE_NORMAL)
                m_stance = E_Stance::STANCE_SUSPICIOUS;
            else
                ++major;
            break;
        case EAlarmIncidentTypes::IT_MINOR: ++minor; break;
        case EAlarmIncidentTypes::IT_MAJOR: ++major; break;
        default: break;
        }
    }
    if (GlobalAlarm(level) > 0)
        alarmed = true;

    CActorHero* hero = TheHero();
    bool perceived = false;
    int s = -1;
    if (hero) {
        s = hero->m_state;
        const bool loud = s != Z::IDLE && s != Z::WALK && s != Z::COMBAT_IDLE;
        const Vector3d h = HeroCm(hero);
        perceived = CheckVisibility(h.x, h.y, h.z, loud) != PERCEIVED_NONE &&
                    !hero->IsMovementFlagOn(CActorHero::MOVE_MONK_BLEND);
    }

    if (perceived) {
        if (m_AgressionLevel == 0)
            m_AgressionTimer = 0;
        else if (m_AgressionLevel == 1 && s != Z::IDLE && s != Z::WALK)
            ++m_AgressionTimer;
        else if (m_AgressionLevel == 2 && s != Z::IDLE)
            ++m_AgressionTimer;
        if (m_AgressionTimer > AGGRESSION_FRAMES) {
            m_AgressionTimer = 0;
            m_curious_timer = 0;
            m_stance = SteppedStance(m_stance);
        }
        RunSightScript(*this, level);
        // A hero walking calmly in view lets a suspicious guard calm down.
        if (s == Z::WALK)
            ++m_curious_timer;
        else
            m_curious_timer = 0;
        if (IsSwordWalk(s)) {
            m_stance = SteppedStance(m_stance);
            m_curious_timer = 0;
        }
        if (alarmed || m_isCombatOnSight) {
            m_stance = E_Stance::STANCE_AGGRESSIVE;
            m_curious_timer = 0;
        } else if (s != m_last_hero_state) {
            if (IsMinorHeroEvent(s))
                ++minor;
            else if (IsMajorHeroEvent(s))
                ++major;
            m_last_hero_state = s;
        }
    } else {
        m_last_hero_state = -1;
        ++m_curious_timer;
    }

    // The timers restart only when the guard calms down, so that the aggression
    // timer can climb past its threshold outside combat.
    if (!IsInCombat() && m_stance == E_Stance::STANCE_SUSPICIOUS && m_curious_timer > CALM_DOWN_FRAMES) {
        m_stance = E_Stance::STANCE_NORMAL;
        m_curious_timer = 0;
        m_AgressionTimer = 0;
    }

    if (major > 0)
        m_stance = E_Stance::STANCE_AGGRESSIVE;
    else if (minor > 0 && m_stance != E_Stance::STANCE_AGGRESSIVE)
        m_stance = SteppedStance(m_stance);
}

void CActorHuman::CheckForComotionsSleepy()
{
    Level* level = TheLevel();
    const bool alarmed = GlobalAlarm(level) > 0;
    CActorHero* hero = TheHero();
    int v = PERCEIVED_NONE;
    int s = -1;
    if (hero) {
        s = hero->m_state;
        const Vector3d h = HeroCm(hero);
        v = CheckVisibility(h.x, h.y, h.z, !IsQuietForSleepers(s));
        if (hero->IsMovementFlagOn(CActorHero::MOVE_MONK_BLEND))
            v = PERCEIVED_NONE;
    }

    if (v != PERCEIVED_NONE) {
        const bool moving = s != Z::IDLE && s != Z::WALK;
        if (v == PERCEIVED_SEEN || moving)
            ++m_AgressionTimer;
        int threshold;
        if (v == PERCEIVED_SEEN) {
            threshold = m_stance == E_Stance::STANCE_NORMAL ? ALARM_TM_SLEEPY_SUSP_FRONT : ALARM_TM_SLEEPY_ATTACK_FRONT;
        } else {
            threshold = ALARM_TM_SLEEPY_ATTACK_BACK;
            // A noise behind a calm sleeper that has stirred wakes it at once. The
            // noise itself has just stirred it (the count above), so the first loud
            // noise heard wakes a calm sleeper in that same frame.
            if (m_stance == E_Stance::STANCE_NORMAL && m_AgressionTimer > 0)
                m_AgressionTimer = ALARM_TM_SLEEPY_ATTACK_BACK + 1;
        }
        if (m_AgressionTimer > threshold) {
            m_AgressionTimer = 0;
            m_curious_timer = 0;
            m_stance = m_stance == E_Stance::STANCE_SUSPICIOUS && !m_IgnoreAlarm ? E_Stance::STANCE_AGGRESSIVE
                                                                                 : E_Stance::STANCE_SUSPICIOUS;
        }
        RunSightScript(*this, level);
        if (alarmed || m_isCombatOnSight) {
            m_stance = E_Stance::STANCE_AGGRESSIVE;
            m_curious_timer = 0;
        }
    } else {
        m_last_hero_state = -1;
        ++m_curious_timer;
        if (m_AgressionTimer > 0)
            --m_AgressionTimer;
    }

    if (!IsInCombat() && m_curious_timer > ALARM_COOL_DOWN_CURIOUS_SLEEPY) {
        if (m_stance == E_Stance::STANCE_AGGRESSIVE && m_actorType != NPC_KIND_ARCHER)
            m_stance = E_Stance::STANCE_SUSPICIOUS;
        else if (m_stance == E_Stance::STANCE_SUSPICIOUS)
            m_stance = E_Stance::STANCE_NORMAL;
        m_curious_timer = 0;
        m_AgressionTimer = 0;
    }
}
