// The pieces the two fighting rings share.
#include "Actors/Behaviours/CombatRing.h"

#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace CombatRing {
namespace {
using HumanUnits::CmFromFx;

// 1.8 m (16.16) above the hero: where the ground below him is looked for.
const int GROUND_PROBE_UP = 117964;
// Drops (16.16 m) the NPC follows the hero down, and a hurt NPC trips over.
const int TRIP_DROP = 500;

CActorHero* Hero()
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    return level ? level->HeroActor() : nullptr;
}

// Bearings run 0..4095. When one is in the top quarter and the other in the bottom quarter, the
// low one is lifted by a full turn so the gap is measured across zero. For example, x=4000 and
// y=100 gives y=4196 and x-y=-196, which counts as close.
bool Wraps(int& x, int& y)
{
    if (x >= 3072 && y <= 1024)
        y += 4096;
    if (y >= 3072 && x <= 1024)
        x += 4096;
    return x - y >= -(SPREAD_MIN_GAP - 1) && x - y <= SPREAD_MIN_GAP - 1;
}
} // namespace

Level* TheLevel()
{
    return g_pGame ? g_pGame->pLevel : nullptr;
}

int LevelRand(int lo, int hi)
{
    Level* level = TheLevel();
    // Without a level the draw is skipped and `lo` comes back.
    return level ? level->getRand(lo, hi) : lo;
}

int GameRand(int lo, int hi)
{
    return g_pGame ? g_pGame->getRand(lo, hi) : lo;
}

bool HeroCm(Vector3d& h)
{
    const CActorHero* hero = Hero();
    if (!hero) {
        h.Init(0, 0, 0);
        return false;
    }
    h.Init(CmFromFx(hero->m_vPos.x), CmFromFx(hero->m_vPos.y), CmFromFx(hero->m_vPos.z));
    return true;
}

void GetTargetXYZ(int& X, int& Y, int& Z)
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    const CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero) {
        X = Y = Z = 0;
        return;
    }
    X = CmFromFx(hero->m_vPos.x);
    Y = CmFromFx(hero->m_vPos.y);
    // The ground lookup starts GROUND_PROBE_UP above the hero; only Z is the ground, while X and Y
    // stay his own position.
    Z = CmFromFx(level->GetGroundZ(hero->m_vPos.x, hero->m_vPos.y, hero->m_vPos.z + GROUND_PROBE_UP));
}

void RingSpot(int cx, int cy, int bearing, int dist, int& x, int& y)
{
    // The offset is dist times the sine and cosine shifted right 12 bits; y is subtracted, so a
    // larger cosine moves the spot toward smaller y.
    x = cx + ((dist * Sinus(bearing)) >> 12);
    y = cy - ((dist * Cosinus(bearing)) >> 12);
}

int BearingOf(int dx, int dy, int jitter)
{
    // Adds a quarter turn (1024) and the jitter; % keeps the dividend's sign, so a negative sum
    // stays negative.
    return (Atan2i(dx, dy) + 1024 + jitter) % 4096;
}

long long HorizontalD2(const Vector3d& a, int x, int y)
{
    // 64-bit, because squared cm distances pass the int range beyond about 46340 cm.
    const long long dx = a.x - x, dy = a.y - y;
    return dx * dx + dy * dy;
}

void Leave(CActorHuman* npc)
{
    npc->m_stance = E_Stance::STANCE_NORMAL;
    npc->ActionSetIdle(true);
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
}

void SpreadBearings(int* a, int n)
{
    for (int k = 0; k < n; ++k) {
        const int prev = k == 0 ? n - 1 : k - 1;
        const int next = k == n - 1 ? 0 : k + 1;
        // Neighbours are cyclic: the first record's previous is the last. A value written for one
        // neighbour is compared again once that neighbour's turn comes.
        int x = a[k] % 4096, y = a[prev] % 4096;
        // The new value may fall below 0 or above 4095; later reads take it % 4096. For example,
        // a[k]=1000 and a[prev]=900 gives a[prev]=744..488.
        if (Wraps(x, y))
            a[prev] = x - SPREAD_MIN_GAP - GameRand(0, SPREAD_EXTRA);
        // Reloaded because Wraps may have lifted x by a full turn.
        x = a[k] % 4096;
        y = a[next] % 4096;
        if (Wraps(x, y))
            a[next] = x + SPREAD_MIN_GAP + GameRand(0, SPREAD_EXTRA);
    }
}

// ---- event handlers ----

bool ShouldFall(CBaseBehaviour& b, int i)
{
    const CActorHuman* n = b.GetActor(i);
    int x, y, z;
    GetTargetXYZ(x, y, z);
    // The NPC's height is compared with the ground below the hero, with a 40 cm margin; without a
    // hero that ground counts as 0.
    return n && z < n->position.z - FOLLOW_HEIGHT;
}

bool ShouldClimb(CBaseBehaviour& b, int i)
{
    const CActorHuman* n = b.GetActor(i);
    int x, y, z;
    GetTargetXYZ(x, y, z);
    return n && z > n->position.z + FOLLOW_HEIGHT;
}

void HandleActorCollision(CBaseBehaviour& b, int i, CActor* ColAct)
{
    CActorHuman* n = b.GetActor(i);
    if (!n || !ColAct)
        return;
    // In combat, bumping into its own opponent only frees the walk commands; any other actor is
    // ignored.
    if (CActorHuman::IsCombatState(n->m_state)) {
        if (ColAct == n->m_opponent)
            n->UnLockWalkCommands();
        return;
    }
    b.HandleLevelCollision(i, ColAct->position.x, ColAct->position.y);
}

void HandleNearFallEvent(CBaseBehaviour& b, int i, int DeltaZ)
{
    CActorHuman* n = b.GetActor(i);
    if (!n)
        return;
    if (n->IsBeingHurt() && DeltaZ > TRIP_DROP) {
        bool trips = true;
        // Only guards of category 3 (a draw of at most 9) or category 2 (at most 14) may keep
        // their footing; every other hurt NPC trips.
        if (n->m_actorType == NPC_KIND_GUARD && (n->m_category == 3 || n->m_category == 2)) {
            const int roll = GameRand(0, 100);
            trips = roll <= (n->m_category == 3 ? 9 : 14);
        }
        if (trips)
            n->ActionCombatTripBack();
        // A hurt NPC never jumps or falls here, whether it tripped or not.
        return;
    }
    if (!CBaseBehaviour::ShouldTestForJumpFall())
        return;
    // Climbing wins over falling. A fall is taken only when the drop is within NEAR_FALL_LIMIT.
    if (ShouldClimb(b, i) && !n->IsInert())
        n->ActionJump();
    else if (ShouldFall(b, i) && DeltaZ <= CBaseBehaviour::NEAR_FALL_LIMIT)
        n->ActionFall();
}

void HandleWallCollision(CBaseBehaviour& b, int i, CollisionPoint* Point, int Dir)
{
    CActorHuman* n = b.GetActor(i);
    if (n && ShouldClimb(b, i))
        n->ActionWallRun(Point, Dir);
    else
        b.CBaseBehaviour::HandleWallCollision(i, Point, Dir);
}

void HandleLadderTouch(CBaseBehaviour& b, int i, CollisionPoint* Point, int Dir)
{
    CActorHuman* n = b.GetActor(i);
    if (n && ShouldClimb(b, i))
        n->ActionUseLadder(Point, Dir);
    else
        b.CBaseBehaviour::HandleLadderTouch(i, Point, Dir);
}

void HandleWallHang(CBaseBehaviour& b, int i)
{
    // Any wall hang is climbed, with no height test.
    if (CActorHuman* n = b.GetActor(i))
        n->ActionClimb();
}
} // namespace CombatRing
