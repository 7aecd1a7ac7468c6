// CActorHuman: whether the hero's crossbow can aim at this NPC.
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
// 25 m, squared in centimetres.
const long long CROSSBOW_RANGE2 = 6250000;
const int QUARTER_TURN = 1023;

// An NPC counts as in view only when both visibility flags are set and it is not dying. Both range
// checks below share this gate.
bool InView(const CActorHuman& npc)
{
    return npc.m_IsVisible && npc.m_isFrustrumVisible && !npc.IsDying();
}
} // namespace

// m_bCanBeShot is cleared first, so every early return leaves it false. Range uses the squared
// horizontal distance in 64-bit, which needs no square root and cannot overflow int. Height is
// ignored.
bool CActorHuman::CheckInRange(CActor* hero)
{
    m_bCanBeShot = false;
    if (!hero || !InView(*this))
        return false;
    const int dx = position.x - hero->position.x, dy = position.y - hero->position.y;
    if ((long long)dx * dx + (long long)dy * dy > CROSSBOW_RANGE2)
        return false;
    // m_AngleToHero is stored even when the facing test then fails, so it is up to date whenever
    // the NPC is in range.
    m_AngleToHero = AngleDiff(dx, dy, hero->dir);
    m_bCanBeShot = m_AngleToHero >= -QUARTER_TURN && m_AngleToHero <= QUARTER_TURN;
    return m_bCanBeShot;
}

// Uses the same gates as CheckInRange, but finds the hero through the level and skips the facing
// test. It leaves m_bCanBeShot and m_AngleToHero untouched.
bool CActorHuman::CanBeTarget()
{
    Level* level = CActorHero::GetLevel();
    CActor* hero = level ? level->m_pHero ? level->m_pHero->GetCharacter() : nullptr : nullptr;
    if (!hero || !InView(*this))
        return false;
    const int dx = position.x - hero->position.x, dy = position.y - hero->position.y;
    return (long long)dx * dx + (long long)dy * dy <= CROSSBOW_RANGE2;
}
