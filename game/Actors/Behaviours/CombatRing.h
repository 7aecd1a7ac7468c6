// What the combat ring and the shield guards' ring share: the hero as the
// ring's centre, the spot at a bearing and distance from it, spreading the
// bearings of neighbours standing too close, joining and leaving, and the
// movement-event handlers that chase the hero up, down and over walls.
#pragma once
#include "Lib3D/Vector.h"

class CActor;
class CActorHuman;
class CBaseBehaviour;
class Level;
struct CollisionPoint;

namespace CombatRing {
enum {
    RING_DIST_MIN = 150, RING_DIST_MAX = 200, JOIN_JITTER = 341, SPOT_JITTER = 128, SPOT_TIME_MIN = 5,
    SPOT_TIME_MAX = 50, SPOT_EVERY = 20, SPREAD_MIN_GAP = 256, SPREAD_EXTRA = 256, SPREAD_TIME = 50,
    GIVE_UP_FRAMES = 120, HOME_REACHED_D2 = 29 * 29, STUCK_RETREAT_FRAMES = 50, SIDE_STEP = 200,
    FOLLOW_HEIGHT = 40
};

// The running level, or null; draws of the level's and of the game's generator
// (the same generator; `lo` without a game).
Level* TheLevel();
int LevelRand(int lo, int hi);
int GameRand(int lo, int hi);
// The hero's physics position in cm; false (and 0s) without a level or hero.
bool HeroCm(Vector3d& h);
// X, Y: the hero's position; Z: the ground below him (cm). 0s without a level or hero.
void GetTargetXYZ(int& X, int& Y, int& Z);
// The point at `bearing` (heading units) and `dist` cm from (cx, cy).
void RingSpot(int cx, int cy, int bearing, int dist, int& x, int& y);
// The bearing of the point (dx, dy) cm from the centre, jittered and wrapped
// (remainder with the sign of the dividend).
int BearingOf(int dx, int dy, int jitter);
long long HorizontalD2(const Vector3d& a, int x, int y);
// STANCE_NORMAL, idle, back to the default behaviour (which removes it from the ring).
void Leave(CActorHuman* npc);

// Bearings closer than 256 to a neighbour's (by bearing order, around the
// circle) are pushed 256..512 away; every record whose bearing changed gets
// `SPREAD_TIME` in its placement timer, so it takes the new spot at once.
template <class R> void SpreadAngles(R* recs, int n);
void SpreadBearings(int* bearings, int n);

// The shared event handlers (i: the NPC's index in `b`).
void HandleActorCollision(CBaseBehaviour& b, int i, CActor* ColAct);
void HandleNearFallEvent(CBaseBehaviour& b, int i, int DeltaZ);
void HandleWallCollision(CBaseBehaviour& b, int i, CollisionPoint* Point, int Dir);
void HandleLadderTouch(CBaseBehaviour& b, int i, CollisionPoint* Point, int Dir);
void HandleWallHang(CBaseBehaviour& b, int i);
bool ShouldFall(CBaseBehaviour& b, int i);
bool ShouldClimb(CBaseBehaviour& b, int i);

template <class R> void SpreadAngles(R* recs, int n)
{
    if (n < 3 || n > 16)
        return;
    int a[16];
    for (int k = 0; k < n; ++k)
        a[k] = recs[k].m_CombatantsDir;
    int order[16];
    for (int k = 0; k < n; ++k)
        order[k] = k;
    // Sorted ascending by bearing, carrying the record indices.
    for (int pass = 0; pass < n - 1; ++pass)
        for (int k = 0; k + 1 < n - pass; ++k)
            if (a[k] > a[k + 1]) {
                const int t = a[k];
                a[k] = a[k + 1];
                a[k + 1] = t;
                const int o = order[k];
                order[k] = order[k + 1];
                order[k + 1] = o;
            }
    SpreadBearings(a, n);
    for (int k = 0; k < n; ++k) {
        R& r = recs[order[k]];
        if (r.m_CombatantsDir != a[k]) {
            r.m_CombatantsDir = a[k] % 4096;
            r.m_CombatantsTime = SPREAD_TIME;
        }
    }
}
} // namespace CombatRing
