// CActor: searches for actors around a point, and what explosions and smoke do to
// the actors nearby.
#include <cstdint>

#include "Actors/ActorLevel.h"
#include "Actors/CActor.h"
#include "Lib3D/GX_Math.h"

// Level-object kinds that an explosion destroys.
static const int EXPLODING_OBJECT_KINDS[] = {2, 32, 64, 0x8000};
// NPC kinds that stand explosions and smoke: sniper, axe heavy, charger heavy,
// sword master and shield guard.
static const int HARDY_NPC_KINDS = 0x80 | 0x10 | 0x20 | 0x400 | 0x40;
// The damage an explosion does.
static const int EXPLOSION_DAMAGE = 1000;
// Half extents of the smoke area.
static const int SMOKE_HALF_X = 250, SMOKE_HALF_Y = 65;

bool CActor::IsCandidate(const CActor* a) const
{
    return a && a != this && a->IsActive() && !a->getActorFlag(ACTOR_FLAG_DESTROYED);
}

bool CActor::InRange(const Vector3d& d, int maxDistance, int maxZ)
{
    if (Abs(d.z) > maxZ || Abs(d.x) > maxDistance || Abs(d.y) > maxDistance)
        return false;
    return d.x * d.x + d.y * d.y <= maxDistance * maxDistance;
}

CActor* CActor::FindActor(int actorType, int kind, int maxDistance, int maxAngle, int maxZDistance,
                          signed char bGetNearest)
{
    return FindActorAroundPoint(position, dir, actorType, kind, maxDistance, maxAngle, maxZDistance, bGetNearest);
}

CActor* CActor::FindActorAroundPoint(Vector3d pos, int _dir, int actorType, int kind, int maxDistance, int maxAngle,
                                     int maxZDistance, signed char bGetNearest)
{
    if (!pLevel)
        return nullptr;
    CActor* best = nullptr;
    int bestDist = 2 * maxDistance * maxDistance;
    const int n = pLevel->GetActorsCount(actorType);
    for (int i = 0; i < n; ++i) {
        CActor* a = pLevel->GetActor(actorType, i);
        if (!IsCandidate(a))
            continue;
        if (actorType == ACTOR_TYPE_HUMAN && kind != FIND_FLAG_102 && pLevel->IsDying(a))
            continue;
        bool accepted;
        switch (kind) {
        case FIND_ALL: accepted = true; break;
        case FIND_QUORVANABLE: accepted = a->m_canBeQuorvanated != 0; break;
        case FIND_FLAG_101: accepted = a->getActorFlag(FLAG_QUERY_101); break;
        case FIND_FLAG_102: accepted = a->getActorFlag(FLAG_QUERY_102); break;
        default: accepted = (kind & a->m_actorType) != 0; break;
        }
        if (!accepted)
            continue;
        const Vector3d d = a->position - pos;
        if (!InRange(d, maxDistance, maxZDistance))
            continue;
        if (maxAngle <= 2047) {
            // Rounded down to a multiple of 256: -255 becomes -256, +255 becomes 0.
            const int angle = AngleDiff(d.x, d.y, _dir) & ~0xFF;
            if (Abs(angle) > maxAngle)
                continue;
        }
        if (!bGetNearest)
            return a;
        const int dist = d.x * d.x + d.y * d.y;
        if (dist < bestDist) {
            bestDist = dist;
            best = a;
        }
    }
    return best;
}

bool CActor::IsExplosionTarget(const CActor* npc) const
{
    return IsCandidate(npc) && (npc->m_actorType & HARDY_NPC_KINDS) == 0 &&
           !npc->getActorFlag(FLAG_IGNORES_EXPLOSIONS);
}

void CActor::KillNpcAfterExplosion(int maxDistance, int maxZDist)
{
    if (!pLevel)
        return;
    const int objects = pLevel->GetActorsCount(ACTOR_TYPE_LEVEL_OBJECT);
    for (int i = 0; i < objects; ++i) {
        CActor* o = pLevel->GetActor(ACTOR_TYPE_LEVEL_OBJECT, i);
        if (!IsCandidate(o))
            continue;
        bool explodes = false;
        for (int k : EXPLODING_OBJECT_KINDS)
            explodes = explodes || o->m_actorType == k;
        if (explodes && InRange(o->position - position, maxDistance, maxZDist))
            pLevel->Destroy(o);
    }
    const int npcs = pLevel->GetActorsCount(ACTOR_TYPE_HUMAN);
    for (int i = 0; i < npcs; ++i) {
        CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
        if (!IsExplosionTarget(npc) || !InRange(npc->position - position, maxDistance, maxZDist))
            continue;
        pLevel->ActionTakeDamage(npc, EXPLOSION_DAMAGE, DAMAGE_STONE);
        pLevel->TriggerAllarm();
    }
}

// Whether the segment a-b meets the closed rectangle, by clipping the segment's
// parameter range against each slab with integer cross-multiplication (no
// division, so vertical and horizontal segments need no special case).
static bool SegmentMeetsRect(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY)
{
    // The parameter range [lo, hi] of t in 0..1 is kept as fractions loN/loD, hiN/hiD
    // with positive denominators.
    int64_t loN = 0, loD = 1, hiN = 1, hiD = 1;
    const int64_t p0[2] = {ax, ay}, dd[2] = {bx - ax, by - ay}, mins[2] = {minX, minY}, maxs[2] = {maxX, maxY};
    for (int k = 0; k < 2; ++k) {
        const int64_t d = dd[k];
        if (d == 0) {
            if (p0[k] < mins[k] || p0[k] > maxs[k])
                return false;
            continue;
        }
        // Entry and exit parameters of the slab: (min - p0) / d and (max - p0) / d.
        int64_t enN = mins[k] - p0[k], exN = maxs[k] - p0[k], den = d;
        if (den < 0) {
            den = -den;
            enN = -enN;
            exN = -exN;
            const int64_t t = enN;
            enN = exN;
            exN = t;
        }
        // lo = max(lo, enN / den); hi = min(hi, exN / den).
        if (enN * loD > loN * den) {
            loN = enN;
            loD = den;
        }
        if (exN * hiD < hiN * den) {
            hiN = exN;
            hiD = den;
        }
        if (loN * hiD > hiN * loD)
            return false;
    }
    return true;
}

bool SmokeSegmentReaches(int heroX, int heroY, int npcX, int npcY, int minX, int minY, int maxX, int maxY)
{
    // Both beyond the same side: the segment cannot meet the rectangle.
    if ((heroY < minY && npcY < minY) || (heroY > maxY && npcY > maxY) || (heroX < minX && npcX < minX) ||
        (heroX > maxX && npcX > maxX))
        return false;
    if (heroX >= minX && heroX <= maxX && heroY >= minY && heroY <= maxY)
        return true;
    return SegmentMeetsRect(heroX, heroY, npcX, npcY, minX, minY, maxX, maxY);
}

void CActor::FreezeNpcAfterExplosion(int maxDistance, int maxZDist)
{
    if (!pLevel)
        return;
    const CActor* hero = pLevel->GetActor(ACTOR_TYPE_HERO, 0);
    if (!hero)
        return;
    const int minX = position.x - SMOKE_HALF_X, maxX = position.x + SMOKE_HALF_X;
    const int minY = position.y - SMOKE_HALF_Y, maxY = position.y + SMOKE_HALF_Y;
    const int npcs = pLevel->GetActorsCount(ACTOR_TYPE_HUMAN);
    for (int i = 0; i < npcs; ++i) {
        CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
        if (!IsExplosionTarget(npc) || !InRange(npc->position - position, maxDistance, maxZDist))
            continue;
        if (SmokeSegmentReaches(hero->position.x, hero->position.y, npc->position.x, npc->position.y, minX, minY,
                                maxX, maxY))
            pLevel->SmokeBombCough(npc);
    }
}
